// A cluster popup entry: its layout and its report.
#include "ui/POIClusterItem.h"

#include "bridge/AppCommunication.h"
#include "labels/MarkerManager.h"
#include "records/AreaRo.h"
#include "terrain/CreateTerrain.h"
#include "ui/Cluster_Popup.h"
#include "ui/PopupLayout.h"

namespace skimap {

using namespace popup_layout;

namespace {

// The dotted line's height formula counts from a line 19 units shorter than the group's span.
constexpr float kDottedLineBase = 19;
// A second line adds this much to the entry's height.
constexpr float kSecondLineRoom = 5;

// The label layer's icon of a point type.
const engine::Sprite* iconForType(const std::string& type) {
  // Without a CreateTerrain instance, or when it has no marker manager, the answer is null and the
  // caller sets a null sprite.
  const CreateTerrain* hub = CreateTerrain::Instance;
  const MarkerManager* markers = hub ? hub->markerManager.get() : nullptr;
  return markers ? markers->GetSpriteForPOIType(type) : nullptr;
}

}  // namespace

POIClusterItem::POIClusterItem() {
  answer<bool>("InformMobileApp", [this](const bool& toBooking) { InformMobileApp(toBooking); });
}

// Must run once on a fresh copy: the designed place and name height are read from the entry as it
// stands, so a second call would measure from values the first one had moved. With a name growing
// from 20 to 40 units, a second line and a distance of 60, the entry drops by 65 and the result is
// 15.
float POIClusterItem::SetLabelReference(const POIRo& poi, float distance, bool showIcon) {
  id = poi.id;
  type = poi.type;
  engine::RectTransform* rect = engine::RectTransform::of(sceneObject());
  origPos = rect ? rect->anchoredPosition3D() : engine::Vec3{0};
  origSubNamePos = designedPlace(SubNameGO);
  engine::Text* name = textOf(NameGO);
  // Has to be measured before setText replaces the template's text, as every later shift is
  // relative to it.
  origNameH = name ? name->preferredHeight() : 0;
  const float h0 = origNameH;
  if (name) name->setText(poi.name);
  // A nameless point keeps the designed line (an empty text measures no height at all).
  const float h1 = name && !poi.name.empty() ? name->preferredHeight() : h0;
  setActive(NamelessIconGO, poi.name.empty());
  if (poi.name.empty())
    if (engine::Image* image = imageOf(NamelessIconGO)) image->setSprite(iconForType(poi.type));

  float s = 0;
  if (poi.subName.empty()) {
    setActive(SubNameGO, false);
  } else {
    setActive(SubNameGO, true);
    if (engine::Text* sub = textOf(SubNameGO)) sub->setText(poi.subName);
    placeBelow(SubNameGO, origSubNamePos, (h1 - origNameH) / 3);
    s = kSecondLineRoom;
  }

  setActive(BGGO, showIcon);
  setActive(IconGO, showIcon);
  if (showIcon)
    if (engine::Image* image = imageOf(IconGO)) image->setSprite(iconForType(poi.type));

  const bool details = poi.hasDetails && runningPlatform(engine()) != engine::Platform::Android;
  if (details) {
    if (s != 0) {
      const engine::Vec3 infoPlace = designedPlace(InfoGO);
      // The integer division drops the fraction: a room of 5 moves the button down by 2.
      placeBelow(InfoGO, infoPlace, static_cast<float>(static_cast<int>(s) / 2));
    }
    if (engine::RectTransform* button = rectOf(NameBtnGO))
      button->setSize(button->size() + engine::Vec2{0, (h1 - h0) * 0.5f});
  }
  setActive(InfoGO, details);
  setActive(NameBtnGO, details);

  // The entry sinks by half of the name's share of the growth; the second line's room counts only
  // in the returned height.
  if (rect) rect->setAnchoredPosition3D({origPos.x, origPos.y - distance - (h1 - h0) * 0.25f, origPos.z});
  return (h1 - h0) * 0.5f + s;
}

void POIClusterItem::showDottedLine(float h, float t) {
  if (h <= 0) {
    setActive(dottedLineGO, false);
    return;
  }
  setActive(dottedLineGO, true);
  engine::RectTransform* line = rectOf(dottedLineGO);
  if (!line) return;
  line->setSize({line->size().x, (line->size().y + h - kDottedLineBase) * 2});
  if (t > 0) placeBelow(dottedLineGO, line->anchoredPosition3D(), t);
}

void POIClusterItem::InformMobileApp(bool toBooking) {
  // Uses the id and type stored by SetLabelReference, which must have run before; without a popup
  // instance the request is dropped.
  if (Cluster_Popup* popup = Cluster_Popup::Instance) popup->InformMobileApp(id, type, toBooking);
}

}  // namespace skimap
