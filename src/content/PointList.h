// The point-list encoding that carries every line and outline of an area: Base64 of one gzip
// member of the text "lat0,lon0,lat1,lon1,..." (degrees, "." as the decimal point).
#pragma once

#include "records/LatLonRo.h"

#include <string_view>
#include <vector>

namespace skimap {

/// Decodes a point list. Never fails: invalid Base64, broken or truncated gzip data, text that
/// is not UTF-8, a field that is not a finite number (an empty field included, as a trailing
/// comma gives) or an odd number of fields all yield an empty list.
std::vector<LatLonRo> decompressPointList(std::string_view gzipBase64);

}  // namespace skimap
