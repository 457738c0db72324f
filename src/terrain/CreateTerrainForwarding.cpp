// The hub's forwarding to the other components of the map: the label layer's plates, markers
// and labels, lift states, the capping distance and the host's log.
#include "content/Lift.h"
#include "content/SettlementArea.h"
#include "content/Slope.h"
#include "records/AreaValueSets.h"
#include "terrain/CreateTerrain.h"

#include "bridge/AppCommunication.h"
#include "bridge/AppCommunicationService.h"
#include "engine/io/JsonRecord.h"
#include "labels/MarkerManager.h"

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

void CreateTerrain::createPistePlates(std::vector<std::shared_ptr<Slope>>& slopes) {
  if (markerManager) markerManager->createPistePlates(slopes);
}

void CreateTerrain::createLiftPlates(std::vector<std::shared_ptr<Lift>>& lifts) {
  if (markerManager) markerManager->createLiftMarkers(lifts, isNorthAmerican());
}

void CreateTerrain::createCityLabels(std::vector<std::shared_ptr<SettlementArea>>& areas) {
  if (markerManager) markerManager->addCityNamePlate(areas, true);
}

void CreateTerrain::createPeakLabels(std::vector<MountainPeakRo>& peaks) {
  if (markerManager) markerManager->addPeaksNamePlate(peaks, true);
}

void CreateTerrain::createPOIs(std::vector<POIRo>& pois) {
  if (markerManager) markerManager->addPOIs(pois, true);
}

engine::SceneObject* CreateTerrain::GetLiftLabelGoByID(const std::string& id) {
  return markerManager ? markerManager->GetLiftLabelGoByID(id) : nullptr;
}

void CreateTerrain::SetCappingDistance() {
  if (markerManager) markerManager->SetCappingDistance(appCommunication->GetDistanceForCapping());
}

void CreateTerrain::SetLiftStates(const std::string& commandJson) {
  if (!markerManager || IsLoadingInProgress()) return;
  try {
    markerManager->SetLiftStates(commandJson);
  } catch (const engine::JsonSyntaxError&) {
    // Reported like every fault of the host's texts, but the stored text is not kept: the
    // restart that follows would otherwise meet it at the end of its load and quit the map.
    if (commandJson == AppCommunication::Get_StoredLiftStatesMsg()) AppCommunication::Empty_StoredLiftStatesMsg();
    throw;
  }
}

void CreateTerrain::LogIt(const std::string& logMessage) { appCommunication->log(logMessage); }

}  // namespace skimap
