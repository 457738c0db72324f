// Reading and looking up the localised texts.
#include "bridge/LocalizedStringProvider.h"

#include "bridge/AppCommunication.h"
#include "records/AreaValueSets.h"

#include <stdexcept>

namespace skimap {

// Parses the host's localisation JSON once, in awake, and answers later lookups from the stored
// record. A null text is turned into the same exception type as malformed JSON, so callers have
// one kind of failure to handle.
LocalizationRo parseLocalization(const std::optional<std::string>& json) {
  if (!json) throw engine::JsonSyntaxError("the host app has no localisation JSON (null)");
  return engine::parseRecord<LocalizationRo>(*json);
}

void LocalizedStringProvider::awake() {
  if (!comms) throw std::logic_error("LocalizedStringProvider needs its AppCommunication (comms)");
  strings = parseLocalization(comms->getAppCommunicationService()->GetLocalizedStringsJson());
}

const std::string& LocalizedStringProvider::GetLiftTypeTranslation(std::string_view liftType) const {
  switch (liftTypeFromString(liftType)) {
    case LiftType::CHAIR: return chair();
    case LiftType::HIGHGONDOLA: return highgondola();
    case LiftType::TRAIN: return train();
    case LiftType::MATERIAL: return material();
    case LiftType::DRAG: return drag();
    case LiftType::HYBRID: return hybrid();
    case LiftType::ZIP: return zip();
    case LiftType::UNKNOWN: return unknown();
    // Leaves the switch for the shared return below, which also keeps the function returning a
    // text for a value without a case.
    case LiftType::GONDOLA: break;
  }
  return gondola();
}

std::string LocalizedStringProvider::LiftTypeAndCapacityLine(std::string_view liftType, std::int32_t capacity) const {
  // A copy, so that appending the capacity leaves the stored translation untouched; 0 or a
  // negative capacity gives the bare type text.
  std::string line = GetLiftTypeTranslation(liftType);
  if (capacity > 0) line += " " + forPrep() + " " + std::to_string(capacity) + " " + people();
  return line;
}

}  // namespace skimap
