// A layer menu button: what switching it does to the map's content.
#include "camera/MenuButton.h"

#include "camera/MyCameraController.h"
#include "content/Lift.h"
#include "content/Slope.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/lines/Line.h"
#include "engine/ui/Image.h"
#include "labels/VisibilityChecker.h"
#include "records/AreaRo.h"
#include "terrain/CreateTerrain.h"

namespace skimap {
namespace {

// Alpha of a switched-off slope rating's lines and icon.
constexpr float kOffSlopeAlpha = 0.2f;
// Colour of a switched-off lift type's lines.
constexpr engine::Color kOffLiftColour{0, 0, 0, 0.1f};

// References to markers that no longer exist are skipped.
void forceHidden(const engine::Ref<VisibilityChecker>& marker, bool hidden) {
  if (VisibilityChecker* m = marker.get()) m->ForceHidden(hidden);
}

// A colour change shows at the line's next draw; drawn now, the switch answers in this frame.
void recolour(const engine::Ref<engine::Line>& line, const engine::Color& colour) {
  if (engine::Line* l = line.get()) {
    l->setColor(colour);
    l->draw3D();
  }
}

}  // namespace

const char* toString(MenuButton::Type type) {
  switch (type) {
    case MenuButton::Type::Lift: return "Lift";
    case MenuButton::Type::Slope: return "Slope";
    case MenuButton::Type::POI: return "POI";
  }
  // Reached only by a value outside the enumeration, for instance one cast from an integer.
  return "?";
}

// The log line shows the state before the press; the toggle follows it.
void MenuButton::onPointerDown(const engine::PointerEvent& /*event*/) {
  engine::Log::info(std::string(toString(buttonType)) + " " + std::to_string(rating) + " " + type + " " +
                    (isActive ? "True" : "False"));
  SetActive(!isActive);
}

void MenuButton::SetActive(bool active) {
  isActive = active;
  showMark(active);
  switch (buttonType) {
    case Type::Slope: setSlopesActive(active); break;
    case Type::POI: setPoisActive(active); break;
    case Type::Lift: setLiftsActive(active); break;
  }
  // The camera may be at rest, so nothing else would announce a change. UpdateView makes the
  // labels check their visibility now and marks the lines for the next sweep. It comes last so
  // that these checks meet the new state.
  if (MyCameraController* controller = MyCameraController::Instance) controller->UpdateView();
}

// Unlike SetActive, this touches neither lines nor markers and does not refresh the view, so
// building a menu of many buttons stays cheap.
void MenuButton::MarkActive() {
  isActive = true;
  showMark(true);
  if (buttonType == Type::Slope) tintIcon(slopeColour(true));
}

// Child 2 is the mark; a button with fewer children simply shows none.
void MenuButton::showMark(bool active) {
  if (sceneObject().childCount() > 2) sceneObject().child(2).setActive(active);
}

void MenuButton::tintIcon(const engine::Color& colour) {
  if (sceneObject().childCount() > 1)
    if (auto* icon = sceneObject().child(1).getComponent<engine::Image>()) icon->setColor(colour);
}

// The off colour keeps the rating's red, green and blue and changes only the alpha, so a faded
// slope can still be told by its colour. Without a hub the base colour is white.
engine::Color MenuButton::slopeColour(bool active) const {
  const engine::Color colour = CreateTerrain::Instance ? CreateTerrain::Instance->GetColourForRating(rating)
                                                       : engine::Color{1, 1, 1, 1};
  return active ? colour : colour.withAlpha(kOffSlopeAlpha);
}

// Switching off treats the two kinds of content differently: lines stay on the map, faded, while
// markers are forced hidden. Empty slope entries are skipped, and the icon is tinted even when no
// slope has this rating.
void MenuButton::setSlopesActive(bool active) {
  const engine::Color colour = slopeColour(active);
  for (const auto& slope : Slope::all) {
    if (!slope || slope->rating != rating) continue;
    for (const auto& line : slope->lines) recolour(line, colour);
    for (const auto& marker : slope->markers) forceHidden(marker, !active);
  }
  tintIcon(colour);
}

void MenuButton::setPoisActive(bool active) {
  // The list is reached through a pointer that can be null; the button then changes only its own
  // mark.
  if (!POIRo::all) return;
  for (const POIRo& poi : *POIRo::all)
    if (poi.type == type) forceHidden(poi.marker, !active);
}

// Lifts are matched by their type string, not by rating. Their lines are drawn black, opaque when
// on and at alpha 0.1 when off, and the button's icon is not tinted.
void MenuButton::setLiftsActive(bool active) {
  const engine::Color colour = active ? engine::Color{0, 0, 0, 1} : kOffLiftColour;
  for (const auto& lift : Lift::all) {
    if (!lift || lift->liftType != type) continue;
    recolour(lift->line, colour);
    forceHidden(lift->marker, !active);
  }
}

}  // namespace skimap
