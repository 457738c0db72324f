// The English texts of the map, as the test data sources hand them out in place of the host
// app's localisation JSON.
#pragma once

#include "records/LocalizationRo.h"

#include <string>
#include <string_view>

namespace skimap {

/// The English texts; webcamAltitude is given because the test sources differ there.
LocalizationRo englishStrings(std::string_view webcamAltitude = "webcam altitude: %@");

/// The English texts as a localisation JSON text.
std::string englishStringsJson(std::string_view webcamAltitude = "webcam altitude: %@");

}  // namespace skimap
