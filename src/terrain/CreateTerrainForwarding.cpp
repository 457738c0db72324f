// The hub's forwarding to the other components of the map: the label layer's plates, markers
// and labels, lift states, the capping distance and the host's log.
#include "content/Lift.h"
#include "content/SettlementArea.h"
#include "content/Slope.h"
#include "records/AreaValueSets.h"
#include "terrain/CreateTerrain.h"

#include "bridge/AppCommunicationService.h"

namespace skimap {

engine::Color CreateTerrain::GetColourForRating(std::int32_t rating) const {
  switch (rating) {
    case SlopeRating::Blue: return bluePisteColor;
    case SlopeRating::Red: return redPisteColor;
    case SlopeRating::Black: return blackPisteColor;
    case SlopeRating::Route: return routePisteColor;
    default: return greenPisteColor;
  }
}

// The label layer's forwarders: a scene without the label layer has nothing to hand over.

void CreateTerrain::createPistePlates(std::vector<std::shared_ptr<Slope>>&) {}

void CreateTerrain::createLiftPlates(std::vector<std::shared_ptr<Lift>>&) {}

void CreateTerrain::createCityLabels(std::vector<std::shared_ptr<SettlementArea>>&) {}

void CreateTerrain::createPeakLabels(std::vector<MountainPeakRo>&) {}

void CreateTerrain::createPOIs(std::vector<POIRo>&) {}

engine::SceneObject* CreateTerrain::GetLiftLabelGoByID(const std::string&) { return nullptr; }

void CreateTerrain::SetCappingDistance() {}

void CreateTerrain::SetLiftStates(const std::string&) {}

void CreateTerrain::LogIt(const std::string& logMessage) { appCommunication->log(logMessage); }

}  // namespace skimap
