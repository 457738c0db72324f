// The texts the map shows, in the user's language: read once from the host app's localisation
// JSON when the component is created, so a language change shows after the next map reload.
// A null or malformed localisation JSON throws when the component is created; the crash
// reporter handles it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "records/LocalizationRo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skimap {

class AppCommunication;

/// Localised texts of the host app (see the file comment).
class LocalizedStringProvider : public engine::Component {
 public:
  engine::Ref<AppCommunication> comms;  ///< the host bridge component, set in the scene
  LocalizationRo strings;               ///< the parsed texts

  /// Reads the texts from the host.
  void awake() override;

  const std::string& loading() const { return strings.loading; }              ///< "Loading area..."
  const std::string& justNow() const { return strings.justNow; }              ///< "Just now"
  const std::string& ago() const { return strings.ago; }                      ///< "ago"
  const std::string& minute() const { return strings.minute; }                ///< "m"
  const std::string& hour() const { return strings.hour; }                    ///< "h"
  const std::string& second() const { return strings.second; }                ///< "s"
  const std::string& bookNowOnline() const { return strings.bookNowOnline; }  ///< "book now online"
  const std::string& details() const { return strings.details; }              ///< "Details"
  const std::string& poweredBy() const { return strings.poweredBy; }          ///< "powered by"
  const std::string& moreThan9POIs() const { return strings.moreThan9POIs; }  ///< "more than 9 POIs"
  const std::string& gondola() const { return strings.gondola; }              ///< "gondola"
  const std::string& chair() const { return strings.chair; }                  ///< "chair"
  const std::string& highgondola() const { return strings.highgondola; }      ///< "highgondola"
  const std::string& train() const { return strings.train; }                  ///< "train"
  const std::string& material() const { return strings.material; }            ///< "material"
  const std::string& drag() const { return strings.drag; }                    ///< "drag"
  const std::string& hybrid() const { return strings.hybrid; }                ///< "hybrid"
  const std::string& zip() const { return strings.zip; }                      ///< "zip"
  const std::string& unknown() const { return strings.unknown; }              ///< "unknown"
  const std::string& forPrep() const { return strings.forPrep; }              ///< "for"
  const std::string& people() const { return strings.people; }                ///< "people"
  const std::string& myself() const { return strings.myself; }                ///< "my self"
  const std::string& webcamAltitude() const { return strings.webcamAltitude; }  ///< "webcam altitude: %@"

  /// The text of a lift type; any type that is not a member name gives the gondola text.
  const std::string& GetLiftTypeTranslation(std::string_view liftType) const;
  /// The lift popup's type line: the type text, followed by " for N people" when the capacity
  /// is greater than 0 ("chair for 4 people").
  std::string LiftTypeAndCapacityLine(std::string_view liftType, std::int32_t capacity) const;
};

/// Parses a localisation JSON; a null text throws engine::JsonSyntaxError like a malformed one.
LocalizationRo parseLocalization(const std::optional<std::string>& json);

}  // namespace skimap
