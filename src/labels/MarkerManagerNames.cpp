// Settlement and peak name labels.
#include "content/Label.h"
#include "content/SettlementArea.h"
#include "engine/core/SceneObject.h"
#include "labels/CityLabel.h"
#include "labels/MarkerManager.h"
#include "labels/MountainLabel.h"
#include "records/AreaRo.h"

#include <stdexcept>
#include <string>

namespace skimap {
namespace {

// Fetches the component that a label template must carry. A template without it throws
// std::logic_error with the object's name, so the callers can use the reference without a null
// test.
template <class Kind>
Kind& labelComponent(const engine::SceneObject& label) {
  auto* kind = label.getComponent<Kind>();
  if (!kind) throw std::logic_error("label template \"" + label.name() + "\" lacks its label component");
  return *kind;
}

}  // namespace

// Destroys the objects of the previous build first, then makes one object for each named label, so
// an area with three named labels gets three.
void MarkerManager::addCityNamePlate(const std::vector<std::shared_ptr<SettlementArea>>& areas, float /*showThreshold*/) {
  destroyLabelObjects(labelsSettlementAreas);
  std::vector<std::shared_ptr<Label>> used;
  for (const std::shared_ptr<SettlementArea>& area : areas) {
    for (const std::shared_ptr<Label>& label : area->labels) {
      // Skipped labels get no object and stay out of labelsSettlementAreas.
      if (!label || label->name.empty()) continue;
      engine::SceneObject& object = instantiateOnCanvas(cityNamePrefab);
      label->gameObject = &object;
      object.setAsFirstSibling();
      auto& city = labelComponent<CityLabel>(object);
      city.SetArea(*area);
      addToAllSet(city);
      // Membership in this set lets a touch hide the label, and lets isOverlappedByOther weigh it
      // against the other name labels.
      visibilityCheckersDisableOnMouseDown.emplace_back(&city);
      used.push_back(label);
    }
  }
  labelsSettlementAreas = std::move(used);
}

void MarkerManager::addPeaksNamePlate(const std::vector<MountainPeakRo>& peaks, float /*showThreshold*/) {
  destroyLabelObjects(labelsPeaks);
  std::vector<std::shared_ptr<Label>> used;
  for (const MountainPeakRo& peak : peaks) {
    // Only the first label of a peak counts. A peak with no labels, or with a null first one, is
    // left out.
    const std::shared_ptr<Label> label = peak.labels.empty() ? nullptr : peak.labels.front();
    if (!label) continue;
    engine::SceneObject& object = instantiateOnCanvas(mountainNamePrefab);
    label->gameObject = &object;
    object.setAsFirstSibling();
    auto& mountain = labelComponent<MountainLabel>(object);
    mountain.SetText(peak.name, std::to_string(peak.altitude));
    mountain.SetLocation(label->position);
    addToAllSet(mountain);
    visibilityCheckersDisableOnMouseDown.emplace_back(&mountain);
    used.push_back(label);
  }
  labelsPeaks = std::move(used);
}

}  // namespace skimap
