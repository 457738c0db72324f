// Shape test of elevation grids.
#include "terrain/ElevationGrid.h"

namespace skimap {

// Checks the sides' range, then squareness, then the value count, and returns a message for the
// first rule broken, so a grid with several faults reports one.
std::optional<std::string> elevationGridProblem(std::int32_t width, std::int32_t height, std::size_t valueCount) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width < 1 || height < 1 || width > kMaxElevationGridSide || height > kMaxElevationGridSide) {
    return "elevation grid of " + size + " samples rejected: each side must be from 1 to " +
           std::to_string(kMaxElevationGridSide);
  }
  if (width != height) return "elevation grid of " + size + " samples rejected: the grid must be square";
  // Relies on the range test above: negative sides would turn huge in these casts, and the product
  // now stays at or below 4097 x 4097 = 16785409, so it cannot overflow.
  const auto expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (valueCount != expected) {
    return "elevation grid of " + size + " samples rejected: it carries " + std::to_string(valueCount) +
           " values instead of " + std::to_string(expected);
  }
  return std::nullopt;
}

}  // namespace skimap
