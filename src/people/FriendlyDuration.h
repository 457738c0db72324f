// Last-seen texts: how long ago a position was taken, as a short localised text such as
// "Just now", "30s ago", "12m ago" or "3h ago". Seconds come in steps of 15; there is no unit
// above hours, so two days read as "48h ago".
#pragma once

#include "records/LocalizationRo.h"

#include <string>

namespace skimap {

/// The last-seen text of an age in seconds (negative: a time in the future, "just now").
std::string friendlyDuration(double ageSeconds, const LocalizationRo& words);

}  // namespace skimap
