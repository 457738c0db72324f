// Peak and point-of-interest name labels: their texts, plate sizes and size by distance.
#include "labels/MountainLabel.h"

#include "ar/AR_MNG.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "labels/NameLabelParts.h"

#include <algorithm>

namespace skimap {
namespace {

// Fills, sizes and switches the name labels of peaks and points of interest. SetText collects the
// child texts, plates and pointer that the other methods work on. DoVisibilityCheck takes the base
// decision first and, for a label that shows, ResizeText turns distanceToCamera into font sizes,
// plate sizes and the height of the name. SetVisible resizes too, then switches the parts
// together. Both label classes follow this path; they differ in full font size and height, the
// altitude text, and the augmented-reality condition on the point labels.
constexpr float kNamePlateMarginX = 10;
constexpr float kAltitudePlateMarginX = 5;
constexpr float kPlateMarginY = 3;
constexpr float kMaxAlpha = 0.65f;

// The shrink amount by distance: a = min(0.6, (d - 100) / 400), negative closer than 100 units.
float shrinkFor(float distance) { return std::min(0.6f, (distance - 100) / 400); }

// The order of the result matters: callers take index 0 as the name and index 1 as the altitude,
// so the texts' order under the label decides which is which.
std::vector<engine::Ref<engine::Text>> activeTexts(const engine::SceneObject& root) {
  std::vector<engine::Ref<engine::Text>> texts;
  for (engine::Text* text : root.getComponentsInChildren<engine::Text>()) texts.emplace_back(text);
  return texts;
}

// An index past the end gives null, which lets callers skip a text that the label does not have.
engine::Text* textAt(const std::vector<engine::Ref<engine::Text>>& texts, std::size_t index) {
  return index < texts.size() ? texts[index].get() : nullptr;
}

// Places the name text and its plate at a height above their anchors.
void raiseName(engine::Text* name, engine::Image* plate, float height) {
  if (name) name->rectTransform().setAnchoredPosition({0, height});
  if (plate) plate->rectTransform().setAnchoredPosition({0, height});
}

void setRectActive(engine::RectTransform* rect, bool active) {
  if (rect) rect->sceneObject().setActive(active);
}

// Reads the flags as the base check left them, so it must run after that check; a label that stays
// hidden is not resized.
bool showsAfterBaseDecision(const VisibilityChecker& label) {
  return label.isVisible && !label.hiddenByMouseDown && !label.forceHidden;
}

}  // namespace

// ---- peaks -----------------------------------------------------------------------------

MountainLabel::MountainLabel() : VisibilityChecker(SetupOnCreate::WithoutTask) {}

void MountainLabel::SetText(const std::string& newName, const std::string& altitude) {
  numberOfLabels = 2;
  childLabels = activeTexts(sceneObject());
  if (engine::Text* text = textAt(childLabels, 0)) text->setText(newName);
  imgBackingMaskName = imageNamed(sceneObject(), "BackingMaskName");
  imgBackingMaskAltitude = imageNamed(sceneObject(), "BackingMaskAltitude");
  if (engine::Text* text = textAt(childLabels, 1)) text->setText(altitude + " m");
  rtPointer = rectNamed(sceneObject(), "Pointer");
  // The plates take their size from the texts' preferred size, so this has to follow both setText
  // calls.
  UpdateMasks();
  name = newName;
}

void MountainLabel::SetLocation(const engine::Vec3& location) {
  VisibilityChecker::SetLocation(location);
  locationOnMap = location;
}

void MountainLabel::UpdateMasks() {
  if (engine::Text* text = textAt(childLabels, 0))
    sizePlateToText(imgBackingMaskName.get(), *text, kNamePlateMarginX, kPlateMarginY);
  if (engine::Text* text = textAt(childLabels, 1))
    sizePlateToText(imgBackingMaskAltitude.get(), *text, kAltitudePlateMarginX, kPlateMarginY);
}

void MountainLabel::ResizeText() {
  const float a = shrinkFor(distanceToCamera);
  // The cap holds until a reaches 0.35, at distance 240. At 300, a is 0.5 and alpha 0.5, giving
  // font sizes 9 and 5; from 340 on, a stays 0.6 and alpha 0.4, giving 7 and 4.
  alpha = std::min(kMaxAlpha, 1 - a);
  if (engine::Text* text = textAt(childLabels, 0)) text->setFontSize(scaledFontSize(18, alpha));
  if (engine::Text* text = textAt(childLabels, 1)) text->setFontSize(scaledFontSize(10, alpha));
  // Runs after the font sizes are set, because the preferred text size that the plates copy
  // depends on them.
  UpdateMasks();
  // Uses a rather than the capped alpha, so the height still changes with distance where the font
  // no longer does: 26.7 at distance 100, about 20 at 300 and about 18.7 from 340 on.
  raiseName(textAt(childLabels, 0), imgBackingMaskName.get(), (1 - 0.5f * a) * 26.7f);
}

engine::Rect MountainLabel::GetCanvasRect() const { return backingPlateRect(imgBackingMaskName.get()); }

engine::Rect MountainLabel::GetAdditionalCanvasRect() const { return backingPlateRect(imgBackingMaskAltitude.get()); }

void MountainLabel::DoVisibilityCheck() {
  VisibilityChecker::DoVisibilityCheck();
  if (showsAfterBaseDecision(*this)) ResizeText();
}

void MountainLabel::SetVisible(bool shouldShow, bool /*alreadyOffScreen*/) {
  isVisible = shouldShow;
  // Sizes the parts for the current distance before they are switched on, so they do not appear
  // with an outdated size.
  if (shouldShow) ResizeText();
  for (const engine::Ref<engine::Text>& text : childLabels) setGraphicActive(text.get(), shouldShow);
  setGraphicActive(imgBackingMaskName.get(), shouldShow);
  setGraphicActive(imgBackingMaskAltitude.get(), shouldShow);
  setRectActive(rtPointer.get(), shouldShow);
}

// ---- points of interest ----------------------------------------------------------------

PoiNameLabel::PoiNameLabel() : VisibilityChecker(SetupOnCreate::WithoutTask) {}

void PoiNameLabel::SetText(const std::string& newName) {
  numberOfLabels = 1;
  childLabels = activeTexts(sceneObject());
  if (engine::Text* text = textAt(childLabels, 0)) text->setText(newName);
  imgBackingMaskName = imageNamed(sceneObject(), "BackingMaskName");
  rtPointer = rectNamed(sceneObject(), "Pointer");
  UpdateMasks();
  name = newName;
}

void PoiNameLabel::SetLocation(const engine::Vec3& location) {
  VisibilityChecker::SetLocation(location);
  locationOnMap = location;
}

void PoiNameLabel::UpdateMasks() {
  if (engine::Text* text = textAt(childLabels, 0))
    sizePlateToText(imgBackingMaskName.get(), *text, kNamePlateMarginX, kPlateMarginY);
}

void PoiNameLabel::ResizeText() {
  const float a = shrinkFor(distanceToCamera);
  alpha = std::min(kMaxAlpha, 1 - a);
  if (engine::Text* text = textAt(childLabels, 0)) text->setFontSize(scaledFontSize(12, alpha));
  UpdateMasks();
  // The same height rule as for peaks on a base of 14: 14 at distance 100, falling to 9.8 from 340
  // on.
  raiseName(textAt(childLabels, 0), imgBackingMaskName.get(), (1 - 0.5f * a) * 14);
}

engine::Rect PoiNameLabel::GetCanvasRect() const { return backingPlateRect(imgBackingMaskName.get()); }

void PoiNameLabel::DoVisibilityCheck() {
  // Outside the augmented-reality view this returns before the base check, so the label keeps its
  // present state instead of being hidden here.
  if (!AR_MNG::ModeOn()) return;
  VisibilityChecker::DoVisibilityCheck();
  if (showsAfterBaseDecision(*this)) ResizeText();
}

void PoiNameLabel::SetVisible(bool shouldShow, bool /*alreadyOffScreen*/) {
  isVisible = shouldShow;
  if (shouldShow) ResizeText();
  for (const engine::Ref<engine::Text>& text : childLabels) setGraphicActive(text.get(), shouldShow);
  setGraphicActive(imgBackingMaskName.get(), shouldShow);
  setRectActive(rtPointer.get(), shouldShow);
}

}  // namespace skimap
