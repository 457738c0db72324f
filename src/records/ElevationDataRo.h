// The decoded elevation grid of an area: the JSON object inside the elevation payload.
#pragma once

#include "engine/io/JsonRecord.h"

#include <cstdint>
#include <vector>

namespace skimap {

/// Coded grid values, row by row from the northern edge, columns from the western edge.
struct ElevationDataRo {
  std::int32_t width = 0;            ///< grid columns, west to east
  std::int32_t height = 0;           ///< grid rows, north to south
  std::vector<std::int32_t> metres;  ///< width x height coded values
};
SKIMAP_RECORD(ElevationDataRo, width, height, metres)

}  // namespace skimap
