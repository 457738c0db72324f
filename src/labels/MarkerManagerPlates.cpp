// Slope plates, lift markers, lift type icons and lift states.
#include "bridge/AppCommunication.h"
#include "bridge/AppCommunicationService.h"
#include "content/Lift.h"
#include "content/Slope.h"
#include "engine/core/SceneObject.h"
#include "engine/io/JsonRecord.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "labels/FakeFogElement.h"
#include "labels/LiftState.h"
#include "labels/MarkerManager.h"
#include "labels/PisteLabel.h"
#include "labels/ShouldShowDecider.h"
#include "labels/VisibilityChecker.h"
#include "records/HostMessageRecords.h"
#include "ui/Button_LiftLabel.h"

#include <algorithm>
#include <stdexcept>

namespace skimap {
namespace {

// Width of a long-name plate for its text's preferred width, canvas units.
constexpr float kLongNameWidthFactor = 1.05f;
// Also the whole width of a plate whose template has no active text. A text 100 units wide gives
// 100 * 1.05 + 10 = 115.
constexpr float kLongNameWidthMargin = 10;
constexpr float kLongNamePlateHeight = 20;
// A short-name badge is as wide as its text plus this margin, and at least as wide as high.
constexpr float kShortNameMargin = 12;

// The n-th active component of a kind on the plate's root and below, in hierarchy order.
template <class T>
T* nthInPlate(const engine::SceneObject& plate, std::size_t n) {
  // Counts from 0 and gives null when there are too few. The position in the hierarchy decides
  // which element is filled, so adding, moving or deactivating a text or image in a template can
  // shift the result.
  const std::vector<T*> found = plate.getComponentsInChildren<T>();
  return n < found.size() ? found[n] : nullptr;
}

// Unlike texts and images, which may be absent, the checker is required: the label sets and the
// slope's or lift's marker link refer to it. A template without one therefore throws.
VisibilityChecker& checkerOf(const engine::SceneObject& plate) {
  auto* checker = plate.getComponent<VisibilityChecker>();
  if (!checker) throw std::logic_error("plate template \"" + plate.name() + "\" has no VisibilityChecker");
  return *checker;
}

// The first tint element starts from the colour; the plate is tinted again at once, so that it
// never shows the template's colour until its first visibility test.
void giveFirstFogElementOwnColour(VisibilityChecker& checker, const engine::Color& colour) {
  // A plate without tint elements is left as it is.
  if (checker.fakeFogElmnts.empty()) return;
  if (FakeFogElement* first = checker.fakeFogElmnts.front().get()) first->SetOwnColor(colour);
  checker.CheckFakeFog();
}

// Makes a badge as wide as its text needs.
void fitBadgeToText(engine::Image& badge, const engine::Text& text) {
  // The height stays and only the width changes. At height 20, a text 10 wide gives 22, while a
  // text 5 wide would give 17 and is raised to 20. The width comes from the text, not from the old
  // width, so repeated calls do not add up.
  engine::RectTransform& rect = badge.rectTransform();
  const float height = rect.size().y;
  rect.setSize({std::max(height, text.preferredWidth() + kShortNameMargin), height});
}

// Writes a lift's name into its (hidden) name label and fits the label's plate to it.
void showNameOn(engine::SceneObject& nameLabel, const std::string& name) {
  // The true argument includes inactive objects; without it the text of the hidden label would not
  // be found.
  auto* text = nameLabel.getComponentInChildren<engine::Text>(true);
  if (!text) return;
  text->setText(name);
  if (auto* plate = nameLabel.getComponent<engine::Image>()) fitBadgeToText(*plate, *text);
}

}  // namespace

// ---- slope plates ----------------------------------------------------------------------

void MarkerManager::createPistePlates(const std::vector<std::shared_ptr<Slope>>& newSlopes) {
  slopes = newSlopes;
  destroyAll(allPistePlates);
  // The map refers to the plates just destroyed, so it is emptied along with them and refilled by
  // the two add methods.
  pisteEntityMap.clear();
  // A screen of 470 dots per inch gives a threshold of 100 pixels, so the least segment length
  // keeps about the same physical size on every screen.
  const float showThreshold = engine().screen().dpi / kDpiPerThresholdPixel;
  for (const std::shared_ptr<Slope>& slope : slopes) {
    std::vector<engine::Ref<VisibilityChecker>> markers;
    if (!slope->isConnector) {
      // Each segment gets its own plate, so a slope of four segments shows its name in up to four
      // places. The short name alone decides which kind is built.
      for (const Segment& segment : slope->segments) {
        markers.emplace_back(slope->shortName.empty() ? addLongNamePlate(slope, segment)
                                                      : addShortNamePlate(slope, segment, showThreshold));
      }
    }
    // Assigned for connectors too: their empty list replaces whatever markers the slope held
    // before.
    slope->markers = std::move(markers);
  }
}

VisibilityChecker* MarkerManager::addShortNamePlate(const std::shared_ptr<Slope>& slope, const Segment& segment,
                                                    float showThreshold) {
  engine::SceneObject& plate = instantiateOnCanvas(pisteMarkerPrefab);
  allPistePlates.emplace_back(&plate);
  // If a segment id repeats, the map keeps the latest plate, while allPistePlates holds both, so
  // both are destroyed at the next build.
  pisteEntityMap[segment.id] = &plate;
  plate.setAsFirstSibling();

  VisibilityChecker& checker = checkerOf(plate);
  checker.SetLocation(segment.middle);
  // The decider keeps the slope alive through its segment pointer.
  checker.SetShouldShowDecider(std::make_unique<SlopeShouldShowDecider>(
      std::shared_ptr<const Segment>(slope, &segment), showThreshold, DistanceForCapping));
  checker.WithinCapping(DistanceForCapping);
  addToAllSet(checker);

  // Without a map hub the plate gets a default-constructed colour instead of failing.
  const engine::Color rating = terrain ? terrain->GetColourForRating(slope->rating) : engine::Color{};
  engine::Text* text = nthInPlate<engine::Text>(plate, 0);
  // The text must be set before the badge is fitted below, because the fit measures it.
  if (text) text->setText(slope->shortName);
  if (engine::Image* badge = nthInPlate<engine::Image>(plate, 0)) {
    badge->setColor(rating);
    if (text) fitBadgeToText(*badge, *text);
  }
  checker.FakeFog(true);
  giveFirstFogElementOwnColour(checker, rating);
  return &checker;
}

VisibilityChecker* MarkerManager::addLongNamePlate(const std::shared_ptr<Slope>& slope, const Segment& segment,
                                                   float /*showThreshold*/) {
  engine::SceneObject& plate = instantiateOnCanvas(slopeNamePrefab);
  allPistePlates.emplace_back(&plate);
  pisteEntityMap[segment.id] = &plate;

  const engine::Color rating = terrain ? terrain->GetColourForRating(slope->rating) : engine::Color{};
  float labelWidth = kLongNameWidthMargin;
  if (engine::Text* text = nthInPlate<engine::Text>(plate, 0)) {
    text->setColor(rating);
    text->setText(slope->name);
    // Measured after setText, since the preferred width depends on the text.
    labelWidth = text->preferredWidth() * kLongNameWidthFactor + kLongNameWidthMargin;
  }
  if (auto* rect = engine::RectTransform::of(plate)) rect->setSize({labelWidth, kLongNamePlateHeight});

  VisibilityChecker& checker = checkerOf(plate);
  checker.SetLocation(segment.middle);
  // This decider takes the plate's width where the short-name one takes the screen threshold, so
  // it can be built only after the text has been measured.
  checker.SetShouldShowDecider(std::make_unique<SlopeNameShouldShowDecider>(
      std::shared_ptr<const Segment>(slope, &segment), labelWidth, DistanceForCapping));
  checker.WithinCapping(DistanceForCapping);
  checker.FakeFog(true);
  giveFirstFogElementOwnColour(checker, rating);
  addToAllSet(checker);
  return &checker;
}

// ---- lift markers ----------------------------------------------------------------------

void MarkerManager::createLiftMarkers(const std::vector<std::shared_ptr<Lift>>& newLifts, bool /*isNorthAmerican*/) {
  lifts = newLifts;
  destroyAll(allLiftMarkers);
  liftEntityMap.clear();
  // Its members belonged to the markers just destroyed. The loop below fills the set again, one
  // checker per lift.
  visibilityCheckersLifts.clear();
  // While the host switches lift plates off, the markers are still built, but their deciders get a
  // capping distance of 0.
  const bool disabled = appCommunication && appCommunication->GetDisableLiftPlates();
  for (const std::shared_ptr<Lift>& lift : lifts) {
    engine::SceneObject& marker = instantiateOnCanvas(lift->liftType == "HYBRID" ? liftHybridMarkerPrefab : liftMarkerPrefab);
    allLiftMarkers.emplace_back(&marker);
    liftEntityMap[lift->id] = &marker;

    const engine::Sprite* icon = GetSpriteForLift(lift->liftType);
    // The type icon goes to the third active image of the marker, so the template must keep that
    // order.
    if (engine::Image* typeImage = nthInPlate<engine::Image>(marker, 2)) typeImage->setSprite(icon);

    VisibilityChecker& checker = checkerOf(marker);
    checker.SetLocation(lift->middle);
    checker.SetShouldShowDecider(std::make_unique<LiftShouldShowDecider>(lift, disabled ? 0 : DistanceForCapping));
    addToAllSet(checker);
    visibilityCheckersLifts.emplace_back(&checker);
    checker.FakeFog(true);
    // GetLiftLabelGoByID finds the marker through this link, not through liftEntityMap.
    lift->marker = &checker;

    if (auto* state = marker.getComponent<LiftState>()) state->HideState();
    if (auto* button = marker.getComponentInChildren<Button_LiftLabel>()) button->SetData(lift, icon);
    if (engine::SceneObject* nameLabel = liftNameLabelOf(marker)) showNameOn(*nameLabel, lift->name);
  }
}

engine::SceneObject* MarkerManager::liftNameLabelOf(const engine::SceneObject& marker) {
  if (marker.childCount() == 0) return nullptr;
  const engine::SceneObject& first = marker.child(0);
  return first.childCount() > 0 ? &first.child(0) : nullptr;
}

// The match is exact. "HYBRID" has no case here, so such a lift gets its own template but the
// gondola icon.
const engine::Sprite* MarkerManager::GetSpriteForLift(const std::string& type) const {
  if (type == "DRAG") return dragLiftIcon;
  if (type == "CHAIR") return chairLiftIcon;
  if (type == "ZIP") return zipIcon;
  if (type == "TRAIN") return trainIcon;
  if (type == "HIGHGONDOLA") return highGondolaIcon;
  if (type == "MATERIAL") return materialIcon;
  return gondolaIcon;
}

// Stops at the first lift with the id, even if its marker is gone. With a repeated id this gives
// the first lift's marker, whereas liftEntityMap holds the last one's.
engine::SceneObject* MarkerManager::GetLiftLabelGoByID(const std::string& id) const {
  for (const std::shared_ptr<Lift>& lift : lifts) {
    if (lift->id != id) continue;
    VisibilityChecker* marker = lift->marker.get();
    return marker ? &marker->sceneObject() : nullptr;
  }
  return nullptr;
}

// ---- lift states -----------------------------------------------------------------------

void MarkerManager::SetLiftStates(const std::string& commandJson) {
  // An empty text returns before parsing, so it neither throws nor switches any indicator off.
  if (commandJson.empty()) return;
  LiftStatesRo message;
  // The handler for syntax errors must stay first: the first matching handler wins, and the
  // general one would swallow the error that has to reach the caller.
  try {
    message = engine::parseRecord<LiftStatesRo>(commandJson);
  } catch (const engine::JsonSyntaxError&) {
    throw;  // not JSON at all: a fault of the host app, for the crash reporter
  } catch (const engine::JsonError&) {
    return;  // JSON, but not a lift states record: nothing changes
  }
  // A message is the full list of states, not a change to it. If A and B are on and the message
  // names B and C, both with markers, then B is updated, C is added, and A, missing from seen, is
  // removed and switched off below.
  std::vector<std::string> seen;
  for (const LiftStateRo& entry : message.states) {
    const auto found = liftEntityMap.find(entry.id);
    engine::SceneObject* marker = found == liftEntityMap.end() ? nullptr : found->second.get();
    // An id without a living marker is not added to seen, so if it was in LiftWithStates the loop
    // below drops it.
    if (!marker) continue;
    if (auto* state = marker->getComponentInChildren<LiftState>(true)) state->SetState(entry.state);
    if (std::find(LiftWithStates.begin(), LiftWithStates.end(), entry.id) == LiftWithStates.end())
      LiftWithStates.push_back(entry.id);
    seen.push_back(entry.id);
  }
  // Runs from the back, so erasing an entry shifts only entries already handled.
  for (std::size_t i = LiftWithStates.size(); i-- > 0;) {
    // A copy, because the id is still needed after the erase, when a reference to the entry would
    // no longer be valid.
    const std::string id = LiftWithStates[i];
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    LiftWithStates.erase(LiftWithStates.begin() + static_cast<std::ptrdiff_t>(i));
    const auto found = liftEntityMap.find(id);
    // The id has already been dropped from the list here; without a marker there is just no
    // indicator to switch off.
    if (found == liftEntityMap.end()) continue;
    if (engine::SceneObject* marker = found->second.get())
      if (auto* state = marker->getComponentInChildren<LiftState>(true)) state->SwitchStateOff();
  }
}

}  // namespace skimap
