// The English texts of the test data sources.
#include "bridge/EnglishStrings.h"

namespace skimap {

LocalizationRo englishStrings(std::string_view webcamAltitude) {
  LocalizationRo s;
  s.loading = "Loading area...";
  s.justNow = "Just now";
  s.ago = "ago";
  s.minute = "m";
  s.hour = "h";
  s.second = "s";
  s.bookNowOnline = "book now online";
  s.details = "Details";
  s.poweredBy = "powered by";
  s.moreThan9POIs = "more than 9 POIs";
  s.gondola = "gondola";
  s.chair = "chair";
  s.highgondola = "highgondola";
  s.train = "train";
  s.material = "material";
  s.drag = "drag";
  s.hybrid = "hybrid";
  s.zip = "zip";
  s.unknown = "unknown";
  s.forPrep = "for";
  s.people = "people";
  s.myself = "my self";
  // Copies the view, so the record does not depend on the caller's buffer. The %@ stays in the
  // text as it is.
  s.webcamAltitude = std::string(webcamAltitude);
  return s;
}

std::string englishStringsJson(std::string_view webcamAltitude) {
  // The test data sources call this while their static strings are initialised, so it must not
  // rely on other globals that are set up at run time.
  return engine::recordToJson(englishStrings(webcamAltitude));
}

}  // namespace skimap
