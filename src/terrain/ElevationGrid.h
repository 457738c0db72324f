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

/// Room for one value in the grid JSON: the longest 32-bit integer ("-2147483648") and its
/// separator with a blank (", ").
inline constexpr std::size_t kMaxElevationValueBytes = 13;

/// Largest inflated grid JSON taken from an elevation payload: the largest grid that the map
/// accepts, every value written at full length, and room for the other members. Follows from
/// kMaxElevationGridSide, so that every grid of a legal size can arrive (about 208 MiB).
inline constexpr std::size_t kMaxElevationPayloadBytes =
    static_cast<std::size_t>(kMaxElevationGridSide) * kMaxElevationGridSide * kMaxElevationValueBytes + 4096;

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
