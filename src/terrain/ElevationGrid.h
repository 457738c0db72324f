// The elevation grid's value coding (open ground, water, forest) and the shape test that every
// grid passes before anything is sized from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace skimap {

/// Largest number of samples per side a grid may have (4096 cells plus one).
inline constexpr std::int32_t kMaxElevationGridSide = 4097;

/// Elevation in metres of a coded grid value: values up to `waterConstant` are open ground at
/// v metres, values up to `forestMarker` are water at v - waterConstant metres, larger values
/// are forest at v mod 10000 metres.
constexpr float elevationFromCode(std::int32_t v, std::int32_t waterConstant, std::int32_t forestMarker) {
  if (v <= waterConstant) return static_cast<float>(v);
  if (v <= forestMarker) return static_cast<float>(static_cast<std::int64_t>(v) - waterConstant);
  return static_cast<float>(v - v / 10000 * 10000);
}

/// Why a grid of `width` x `height` samples carrying `valueCount` values cannot become a
/// terrain, or nullopt when it can: each side must be from 1 to kMaxElevationGridSide, the
/// grid must be square, and it must carry exactly width x height values.
std::optional<std::string> elevationGridProblem(std::int32_t width, std::int32_t height, std::size_t valueCount);

}  // namespace skimap
