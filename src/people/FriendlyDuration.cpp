// Last-seen texts from ages in seconds.
#include "people/FriendlyDuration.h"

#include <cmath>
#include <cstdint>

namespace skimap {
namespace {

// A whole number of units, the unit glued to it and the last word after one blank: "12m ago".
std::string agoText(std::int64_t count, const std::string& unit, const LocalizationRo& words) {
  return std::to_string(count) + unit + " " + words.ago;
}

std::int64_t wholePart(double value) { return static_cast<std::int64_t>(std::trunc(value)); }

}  // namespace

std::string friendlyDuration(double ageSeconds, const LocalizationRo& words) {
  const double s = ageSeconds;
  if (!(s >= 15)) return words.justNow;  // also a time in the future
  if (s < 60) return agoText(s < 30 ? 15 : (s < 45 ? 30 : 45), words.second, words);
  const double m = s / 60;
  if (m < 55) return agoText(wholePart(m), words.minute, words);
  if (m < 90) return agoText(1, words.hour, words);
  return agoText(wholePart(m / 60), words.hour, words);
}

}  // namespace skimap
