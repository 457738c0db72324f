// The localisation JSON: the texts the map shows, in the user's language, one key per text.
// A key the host leaves out stays empty, and the component showing it shows nothing there.
#pragma once

#include "engine/io/JsonRecord.h"

#include <string>

namespace skimap {

/// The host app's localised texts.
struct LocalizationRo {
  std::string loading;         ///< loading screen ("Loading area...")
  std::string justNow;         ///< age of a very recent position ("Just now")
  std::string ago;             ///< suffix of an age ("ago")
  std::string minute;          ///< minute unit ("m")
  std::string hour;            ///< hour unit ("h")
  std::string second;          ///< second unit ("s")
  std::string bookNowOnline;   ///< order button of the POI popup ("book now online")
  std::string details;         ///< not shown by the map ("Details")
  std::string poweredBy;       ///< powered-by text of the POI popup ("powered by")
  std::string moreThan9POIs;   ///< not shown by the map ("more than 9 POIs")
  std::string gondola;         ///< lift type GONDOLA and unrecognised types
  std::string chair;           ///< lift type CHAIR
  std::string highgondola;     ///< lift type HIGHGONDOLA
  std::string train;           ///< lift type TRAIN
  std::string material;        ///< lift type MATERIAL
  std::string drag;            ///< lift type DRAG
  std::string hybrid;          ///< lift type HYBRID
  std::string zip;             ///< lift type ZIP
  std::string unknown;         ///< lift type UNKNOWN
  std::string forPrep;         ///< capacity line ("for")
  std::string people;          ///< capacity line ("people")
  std::string myself;          ///< the user's own plate ("my self")
  std::string webcamAltitude;  ///< not shown by the map ("webcam altitude: %@")
};
SKIMAP_RECORD(LocalizationRo, loading, justNow, ago, minute, hour, second, bookNowOnline, details, poweredBy,
              moreThan9POIs, gondola, chair, highgondola, train, material, drag, hybrid, zip, unknown, forPrep,
              people, myself, webcamAltitude)

}  // namespace skimap
