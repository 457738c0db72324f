// The label layer's scene objects and templates.
//
// Every template keeps its graphics off the root that carries the visibility checker: hiding a
// label deactivates the objects of its graphics, and the root's visibility task must keep
// running to show it again.
//
// The look: slope plates are badges in the rating colour with the short name in bold white;
// long names run along the slope in the rating colour on a white ribbon; lift markers show the
// type icon in white on a dark round badge with a white rim and the state dot at the upper
// right; points of interest show their dark type icon on a white badge with an orange ring, and
// a cluster of them an orange badge with its count; city and peak names sit on soft white
// plates, the peak's above a pointer at the summit.
// The badges and plates carry a soft drop shadow baked into their sprites, so that they stand
// off snow and forest alike.
#include "scene/LabelLayerScene.h"
#include "scene/UiParts.h"

#include "bridge/AppCommunication.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "labels/CityLabel.h"
#include "labels/FakeFogElement.h"
#include "labels/HybridLift.h"
#include "labels/LiftState.h"
#include "labels/MarkerManager.h"
#include "labels/MountainLabel.h"
#include "labels/PisteLabel.h"
#include "labels/POICluster.h"
#include "labels/POILabel.h"
#include "terrain/CreateTerrain.h"
#include "ui/ButtonPOI.h"
#include "ui/ButtonPOICluster.h"
#include "ui/Button_LiftLabel.h"

#include <string>

namespace skimap {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using ui_parts::element;
using ui_parts::image;

// The sprites the templates show; null ones draw plain rectangles.
struct LabelSprites {
  const engine::Sprite* roundedRect = nullptr;
  const engine::Sprite* disc = nullptr;
  const engine::Sprite* ring = nullptr;
  const engine::Sprite* pointer = nullptr;
  const engine::Sprite* transparent = nullptr;
  const engine::Sprite* chair = nullptr;
  const engine::Sprite* gondola = nullptr;

  explicit LabelSprites(engine::ResourceStore* store)
      : roundedRect(ui_parts::sprite(store, "ui/rounded_rect_shadowed")),
        disc(ui_parts::sprite(store, "ui/disc_shadowed")),
        ring(ui_parts::sprite(store, "ui/ring")),
        pointer(ui_parts::sprite(store, "ui/pointer")),
        transparent(ui_parts::sprite(store, "ui/transparent")),
        chair(ui_parts::sprite(store, "icons/lift/CHAIR")),
        gondola(ui_parts::sprite(store, "icons/lift/GONDOLA")) {}
};

// Colours of the label layer.
constexpr Color kLabelInk = Color::fromBytes(28, 40, 56);       // dark text on white plates
constexpr Color kLiftBadge = Color::fromBytes(24, 52, 92);      // lift marker badge
constexpr Color kPointerInk = Color::fromBytes(40, 52, 66);     // the peak's pointer
constexpr Color kWhite{1, 1, 1, 1};

// Font sizes, canvas units (the name labels size their fonts by distance).
constexpr int kShortNameFont = 13;
constexpr int kLongNameFont = 12;
constexpr int kCityNameFont = 15;
constexpr int kPeakNameFont = 12;
constexpr int kAltitudeFont = 7;
constexpr int kPoiNameFont = 8;

// A shadowed sprite's shape fills 3/4 of its square; its plates are that much larger than
// what shows, by this margin on each side (canvas units at the plates' slice scale).
constexpr float kBadgeShadowMargin = 4;

// ---- building blocks -------------------------------------------------------------------

SceneObject& stretched(SceneObject& parent, const char* name, float margin = 0) {
  SceneObject& object = parent.createChild(name);
  auto& rect = object.addComponent<engine::RectTransform>();
  rect.setAnchors({0, 0}, {1, 1});
  rect.setOffsetMin({-margin, -margin});
  rect.setOffsetMax({margin, margin});
  return object;
}

// A nine-sliced plate: the sprite's borders keep their size at the given slice scale.
engine::Image& plate(SceneObject& object, const engine::Sprite* sprite, Color colour, float pixelsPerUnit) {
  engine::Image& img = image(object, sprite, colour);
  if (sprite) {
    img.setType(engine::ImageType::Sliced);
    img.setPixelsPerUnit(pixelsPerUnit);
  }
  return img;
}

engine::Text& text(SceneObject& object, int fontSize, Color colour, bool bold) {
  auto& t = object.addComponent<engine::Text>();
  t.setFontSize(fontSize);
  t.setColor(colour);
  t.setFontStyle(bold ? engine::FontStyle::Bold : engine::FontStyle::Normal);
  t.setAlignment(engine::TextAnchor::MiddleCenter);
  t.setHorizontalOverflow(engine::HorizontalOverflow::Overflow);
  t.setVerticalOverflow(engine::VerticalOverflow::Overflow);
  t.setRichText(false);
  t.setRaycastTarget(false);
  return t;
}

void fog(SceneObject& object, const char* type) { object.addComponent<FakeFogElement>().Type = type; }

SceneObject& labelRoot(engine::Engine& engine, SceneObject* parent, const char* name, Vec2 size) {
  SceneObject& root = engine.createObject(name, parent);
  root.addComponent<engine::RectTransform>().setSize(size);
  return root;
}

// ---- slope plates ----------------------------------------------------------------------

SceneObject& shortNamePlate(engine::Engine& engine, SceneObject* parent, const LabelSprites& sprites) {
  SceneObject& root = labelRoot(engine, parent, "PisteMarker", {28, 28});
  root.addComponent<PisteLabel>();
  SceneObject& badge = element(root, "Badge", {28, 28});
  plate(badge, sprites.roundedRect, kWhite, 2);
  fog(badge, "lighten");
  SceneObject& name = stretched(badge, "ShortName");
  text(name, kShortNameFont, kWhite, true);
  return root;
}

SceneObject& longNamePlate(engine::Engine& engine, SceneObject* parent, const LabelSprites& sprites) {
  SceneObject& root = labelRoot(engine, parent, "SlopeName", {60, 20});
  root.addComponent<PisteLabel>();
  SceneObject& ribbon = stretched(root, "Ribbon", kBadgeShadowMargin);
  plate(ribbon, sprites.roundedRect, kWhite.withAlpha(0.92f), 2);
  SceneObject& name = stretched(root, "LongName");
  text(name, kLongNameFont, kLabelInk, true);
  fog(name, "TextLighten");
  return root;
}

// The invisible tap area over a whole marker (its alpha never changes).
SceneObject& tapArea(SceneObject& root, const LabelSprites& sprites, Vec2 size) {
  SceneObject& tap = element(root, VisibilityChecker::kInvisibleButtonName, size);
  image(tap, sprites.transparent, kWhite.withAlpha(0)).setRaycastTarget(true);
  return tap;
}

// ---- lift markers ----------------------------------------------------------------------

SceneObject& liftMarker(engine::Engine& engine, SceneObject* parent, const LabelSprites& sprites, bool hybrid) {
  SceneObject& root = labelRoot(engine, parent, hybrid ? "LiftHybridMarker" : "LiftMarker", {32, 32});
  root.addComponent<VisibilityChecker>();
  auto& state = root.addComponent<LiftState>();

  SceneObject& badge = element(root, "Badge", {40, 40});
  image(badge, sprites.disc, kLiftBadge);
  fog(badge, "lighten");
  // The lift's name over the badge, shown while the lift is highlighted: the badge's first
  // child (MarkerManager::liftNameLabelOf). Hidden when built, so the plate's own graphics
  // (those the visibility checker fades) leave it out.
  SceneObject& name = element(badge, MarkerManager::kLiftNameLabel, {60, 18}, {0, 30});
  plate(name, sprites.roundedRect, kWhite.withAlpha(0.92f), 2);
  text(stretched(name, "Name"), kLongNameFont, kLabelInk, true);
  name.setActive(false);
  image(element(root, "Rim", {31, 31}, {0, 0.8f}), sprites.ring, kWhite);
  SceneObject& icon = element(root, "Icon", {21, 21}, {0, 0.8f});
  image(icon, sprites.gondola, kWhite);

  SceneObject& dot = element(root, "State", {14, 14}, {11, 11});
  image(dot, sprites.disc, kWhite);
  fog(dot, "lighten");
  state.myStateGO = dot;
  state.origSprite = sprites.disc;
  state.transparentSpr = sprites.transparent;

  tapArea(root, sprites, {34, 34}).addComponent<Button_LiftLabel>();

  if (hybrid) {
    // On the root, not on the icon's object: hiding the graphics must not end the alternation.
    auto& alternate = root.addComponent<HybridLift>();
    alternate.iconGO = icon;
    alternate.icon1 = sprites.chair;
    alternate.icon2 = sprites.gondola;
    alternate.Autostart = true;
  }
  return root;
}

// ---- name labels -----------------------------------------------------------------------

SceneObject& cityLabel(engine::Engine& engine, SceneObject* parent, const LabelSprites& sprites) {
  SceneObject& root = labelRoot(engine, parent, "CityName", {10, 10});
  auto& city = root.addComponent<CityLabel>();
  SceneObject& namePlate = element(root, "BackingMaskName", {60, 24});
  city.imgBackingMaskName = plate(namePlate, sprites.roundedRect, kWhite.withAlpha(0.8f), 4);
  city.txtName = text(element(root, "Name", {60, 24}), kCityNameFont, kLabelInk, true);
  SceneObject& subPlate = element(root, "BackingMaskSubName", {50, 20}, {0, -16});
  city.imgBackingMaskSubName = plate(subPlate, sprites.roundedRect, kWhite.withAlpha(0.8f), 4);
  SceneObject& sub = element(root, "SubName", {50, 20}, {0, -16});
  city.txtSubName = text(sub, kCityNameFont, kLabelInk, false);
  subPlate.setActive(false);
  sub.setActive(false);
  return root;
}

// A pointer whose tip touches the anchor, under a name (and for peaks the altitude).
void pointerAtAnchor(SceneObject& root, const LabelSprites& sprites) {
  image(element(root, "Pointer", {10, 10}, {0, 4}), sprites.pointer, kPointerInk);
}

SceneObject& mountainLabel(engine::Engine& engine, SceneObject* parent, const LabelSprites& sprites) {
  SceneObject& root = labelRoot(engine, parent, "MountainName", {10, 10});
  root.addComponent<MountainLabel>();
  pointerAtAnchor(root, sprites);
  plate(element(root, "BackingMaskName", {60, 20}, {0, 26.7f}), sprites.roundedRect, kWhite.withAlpha(0.85f), 4);
  text(element(root, "Name", {60, 20}, {0, 26.7f}), kPeakNameFont, kLabelInk, true);
  plate(element(root, "BackingMaskAltitude", {30, 12}, {0, 11}), sprites.roundedRect, kWhite.withAlpha(0.85f), 4);
  text(element(root, "Altitude", {30, 12}, {0, 11}), kAltitudeFont, kLabelInk, false);
  return root;
}

SceneObject& poiNameLabel(engine::Engine& engine, SceneObject* parent, const LabelSprites& sprites) {
  SceneObject& root = labelRoot(engine, parent, "PoiName", {10, 10});
  root.addComponent<PoiNameLabel>();
  pointerAtAnchor(root, sprites);
  plate(element(root, "BackingMaskName", {60, 18}, {0, 14}), sprites.roundedRect, kWhite.withAlpha(0.85f), 4);
  text(element(root, "Name", {60, 18}, {0, 14}), kPoiNameFont, kLabelInk, true);
  return root;
}

// ---- points of interest ----------------------------------------------------------------

constexpr Color kPoiRing = Color::fromBytes(226, 108, 34);   // warm orange: points, not lifts
constexpr Color kFlash = Color::fromBytes(255, 214, 0);      // highlight of a flashing point
constexpr int kClusterFont = 13;

SceneObject& poiMarker(engine::Engine& engine, SceneObject* parent, const LabelSprites& sprites) {
  SceneObject& root = labelRoot(engine, parent, "POI", {28, 28});
  auto& marker = root.addComponent<POILabel>();
  SceneObject& badge = element(root, "Badge", {36, 36});
  image(badge, sprites.disc, kWhite);
  fog(badge, "darkenWhite");
  image(element(root, "Ring", {27, 27}, {0, 0.7f}), sprites.ring, kPoiRing);
  SceneObject& icon = element(root, "Icon", {18, 18}, {0, 0.7f});
  marker.imgIcon = image(icon, nullptr, kLabelInk);
  auto& iconFog = icon.addComponent<FakeFogElement>();
  iconFog.Type = "lighten";
  iconFog.SetOwnColor(kLabelInk);
  SceneObject& flash = element(root, "FlashOverlay", {34, 34}, {0, 0.7f});
  marker.imgFlashOverlay = image(flash, sprites.ring, kFlash);
  flash.setActive(false);
  tapArea(root, sprites, {36, 36}).addComponent<ButtonPOI>();
  return root;
}

SceneObject& poiCluster(engine::Engine& engine, SceneObject* parent, const LabelSprites& sprites) {
  SceneObject& root = labelRoot(engine, parent, "POICluster", {30, 30});
  auto& cluster = root.addComponent<POICluster>();
  SceneObject& normal = element(root, "ClusterPOI", {40, 40});
  image(normal, sprites.disc, kPoiRing);
  fog(normal, "lighten");
  cluster.clusterPOI = normal;
  SceneObject& flash = element(root, "ClusterFlashOverlay", {40, 40});
  image(flash, sprites.disc, kFlash);
  cluster.clusterFlashOverlay = flash;
  flash.setActive(false);
  SceneObject& count = element(root, "Count", {30, 30}, {0, 0.8f});
  engine::Text& countText = text(count, kClusterFont, kWhite, true);
  countText.setRichText(true);
  tapArea(root, sprites, {40, 40}).addComponent<ButtonPOICluster>();
  return root;
}

// The sprite of a built-in icon "icons/<folder>/<name>", or null without resources.
const engine::Sprite* iconSprite(engine::ResourceStore* store, const char* folder, const char* name) {
  return ui_parts::sprite(store, std::string("icons/") + folder + "/" + name);
}

void setPoiIcons(MarkerManager& labels, engine::ResourceStore* store) {
  const auto icon = [store](const char* type) { return iconSprite(store, "poi", type); };
  labels.sprPOIHut = icon("hut");
  labels.sprPOIToilet = icon("toilet");
  labels.sprPOIParking = icon("parking");
  labels.sprPOIOther = icon("other");
  labels.sprPOIMore = icon("more");
  labels.sprPOIBus = icon("busstop");
  labels.sprPOITrain = icon("trainstop");
  labels.sprPOIWebcam = icon("webcam");
  labels.sprPOIRental = icon("rental");
  labels.sprPOISchool = icon("school");
  labels.sprPOITicketoffice = icon("ticketoffice");
}

void setLiftIcons(MarkerManager& labels, engine::ResourceStore* store) {
  const auto icon = [store](const char* type) { return iconSprite(store, "lift", type); };
  labels.dragLiftIcon = icon("DRAG");
  labels.chairLiftIcon = icon("CHAIR");
  labels.gondolaIcon = icon("GONDOLA");
  labels.zipIcon = icon("ZIP");
  labels.trainIcon = icon("TRAIN");
  labels.highGondolaIcon = icon("HIGHGONDOLA");
  labels.materialIcon = icon("MATERIAL");
}

}  // namespace

void buildLabelLayer(engine::Engine& engine, CreateTerrain& hub, AppCommunication& comms,
                     engine::ResourceStore* resources) {
  SceneObject& canvasObject = ui_parts::screenCanvas(engine, "LabelCanvas");

  SceneObject& layer = engine.createObject("MarkerManager");
  auto& labels = layer.addComponent<MarkerManager>();
  labels.canvas = canvasObject;
  labels.comms = comms;
  labels.terrain = hub;
  setLiftIcons(labels, resources);
  setPoiIcons(labels, resources);

  const LabelSprites sprites(resources);
  const auto templateOf = [sprites](auto build) {
    return [sprites, build](engine::Engine& e, SceneObject* parent) -> SceneObject& { return build(e, parent, sprites); };
  };
  labels.pisteMarkerPrefab = templateOf(shortNamePlate);
  labels.slopeNamePrefab = templateOf(longNamePlate);
  labels.liftMarkerPrefab = [sprites](engine::Engine& e, SceneObject* parent) -> SceneObject& {
    return liftMarker(e, parent, sprites, false);
  };
  labels.liftHybridMarkerPrefab = [sprites](engine::Engine& e, SceneObject* parent) -> SceneObject& {
    return liftMarker(e, parent, sprites, true);
  };
  labels.cityNamePrefab = templateOf(cityLabel);
  labels.mountainNamePrefab = templateOf(mountainLabel);
  labels.poiNamePrefab = templateOf(poiNameLabel);
  labels.POIPrefab = templateOf(poiMarker);
  labels.POIClusterPrefab = templateOf(poiCluster);
  hub.markerManager = labels;
}

}  // namespace skimap
