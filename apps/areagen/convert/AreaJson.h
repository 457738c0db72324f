// Writing an area model as the area JSON that the map reads.
#pragma once

#include <string>

#include "apps/areagen/convert/AreaModel.h"

namespace skimap::areagen {

/// The area JSON text: records with the map's key names, point lists and the elevation
/// payload encoded, positions rounded to six decimals. An attribution, when the model has
/// one, is written as the extra root key "attribution", which the map's reader ignores.
std::string writeAreaJson(const AreaModel& area);

/// A value rounded to six decimals, as written for every position.
double roundedDegrees(double degrees);

}  // namespace skimap::areagen
