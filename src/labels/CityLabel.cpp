// Settlement labels: which lines show, and their size and alpha by distance.
#include "labels/CityLabel.h"

#include "content/Label.h"
#include "content/SettlementArea.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "labels/NameLabelParts.h"

#include <algorithm>

namespace skimap {
namespace {

constexpr float kPlateMargin = 10;
constexpr float kSubNameFontShare = 0.75f;
constexpr float kSubNameDrop = 16;
constexpr float kMaxAlpha = 0.8f;

void setTextAlpha(engine::Text& text, float alpha) { text.setColor(text.color().withAlpha(alpha)); }

}  // namespace

CityLabel::CityLabel() : VisibilityChecker(SetupOnCreate::WithoutTask) {}

void CityLabel::SetArea(const SettlementArea& area) {
  // Only the first label record is used. An area without one still gets its texts, but its
  // location is left as it was.
  label = area.labels.empty() ? nullptr : area.labels.front();
  // Set before SetText, which reads it to decide which lines show.
  renderStrategy = area.renderStrategy;
  if (renderStrategy == RenderStrategy::Default) numberOfLabels = 2;
  SetText(area.name, area.subName);
  if (label) SetLocation(label->position);
}

void CityLabel::SetText(const std::string& newName, const std::string& newSubName) {
  alpha = 1;
  displayTxtName = renderStrategy != RenderStrategy::SubNameOnly && !newName.empty();
  name = newName;
  if (displayTxtName) {
    if (engine::Text* text = txtName.get()) text->setText(newName);
  } else {
    // SetVisible switches only the lines whose display flag is set, so a name hidden here stays
    // hidden when the label is shown again.
    setGraphicActive(txtName.get(), false);
    setGraphicActive(imgBackingMaskName.get(), false);
  }
  if (!newSubName.empty() && renderStrategy != RenderStrategy::NameOnly) {
    displayTxtSubName = true;
    if (engine::Text* text = txtSubName.get()) text->setText(newSubName);
    subName = newSubName;
    setGraphicActive(txtSubName.get(), true);
    setGraphicActive(imgBackingMaskSubName.get(), true);
  }
  SetVisible(true, false);
  // SetVisible has already resized the label with the distance known before; once the distance is
  // renewed, the sizes are worked out again.
  CalculateDistanceToCamera();
  ResizeText();
}

void CityLabel::ResizeText() {
  // Up to 190 units the cap holds alpha at 0.8, then it falls evenly to 0.5 at 325 units and stays
  // there. At 280 units m is 180 / 450 = 0.4, so alpha is 0.6.
  const float m = std::clamp((distanceToCamera - 100) / 450, 0.0f, 0.5f);
  alpha = std::min(kMaxAlpha, 1 - m);
  const engine::Color plateColour{1, 1, 1, alpha};
  if (engine::Text* text = txtName.get(); text && displayTxtName) {
    text->setFontSize(scaledFontSize(fontSize, alpha));
    // The plate is fitted to the text, so the font size has to be set first.
    sizePlateToText(imgBackingMaskName.get(), *text, kPlateMargin, kPlateMargin);
    if (engine::Image* plate = imgBackingMaskName.get()) plate->setColor(plateColour);
    setTextAlpha(*text, alpha);
  }
  if (engine::Text* text = txtSubName.get(); text && displayTxtSubName) {
    text->setFontSize(scaledFontSize(fontSize * kSubNameFontShare, alpha));
    engine::Image* plate = imgBackingMaskSubName.get();
    sizePlateToText(plate, *text, kPlateMargin, kPlateMargin);
    if (plate) plate->setColor(plateColour);
    setTextAlpha(*text, alpha);
    // The gap shrinks along with the text: 16 * 0.8 = 12.8 units below the anchor when near, 8
    // when far. Text and plate get the same offset so that they stay together.
    const engine::Vec2 below{0, -kSubNameDrop * alpha};
    text->rectTransform().setAnchoredPosition(below);
    if (plate) plate->rectTransform().setAnchoredPosition(below);
  }
}

engine::Rect CityLabel::GetCanvasRect() const { return backingPlateRect(imgBackingMaskName.get()); }

void CityLabel::DoVisibilityCheck() {
  VisibilityChecker::DoVisibilityCheck();
  // The overlap mark is still the last sort's here; a label it no longer covers is shown by the
  // base decision and must meet the distance limit all the same.
  if (!isVisible || forceHidden) return;
  // A label at exactly 500 units still shows. Going through SetVisible also clears isVisible,
  // which the base check had left true.
  if (distanceToCamera > kMaxDistance) {
    SetVisible(false, false);
  } else {
    ResizeText();
  }
}

// There is no fade, so the second argument has no effect. Sizes are brought up to date before the
// parts are activated, and isVisible is set even when neither line is displayed.
void CityLabel::SetVisible(bool shouldShow, bool /*alreadyOffScreen*/) {
  isVisible = shouldShow;
  if (shouldShow) ResizeText();
  if (displayTxtSubName) {
    setGraphicActive(imgBackingMaskSubName.get(), shouldShow);
    setGraphicActive(txtSubName.get(), shouldShow);
  }
  if (displayTxtName) {
    setGraphicActive(imgBackingMaskName.get(), shouldShow);
    setGraphicActive(txtName.get(), shouldShow);
  }
}

}  // namespace skimap
