// Builds the augmented-reality part of the map scene.
//
// Objects:
//   "AR_MNG"        the manager
//   "Cam3D"         the standpoint camera AR_Camera3D with its own (disabled) camera, and the
//                   dummies "parentDummy" > "cameraDummy"
//   "ARCanvas"      "ARtext" (the compass text line, top centre), "BentSlider" (tilt, left
//                   edge), "HeightSlider" (right edge), "FovSlider" (bottom edge), each with
//                   its "...Handle" and track ends; hidden until the mode is on
//   "ARCameraCanvas"  "AR_CameraImg", the device camera's picture, switched off
//   "AR_button"     on "MapControlsCanvas", lower right: the desktop test switch
#include "scene/ARScene.h"

#include "ar/AR_Camera3D.h"
#include "ar/AR_CameraImg.h"
#include "ar/AR_MNG.h"
#include "ar/AR_Sliders.h"
#include "ar/AR_button.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/UiParts.h"
#include "terrain/CreateTerrain.h"

#include <stdexcept>

namespace skimap {
namespace {

using engine::SceneObject;
using engine::Vec2;

// Above the label, people and controls canvases, below the replay bar, popups and loading screen.
constexpr int kARCanvasSortOrder = 11;
// Below every other canvas: the camera picture lies under everything the map draws on screen.
constexpr int kARCameraCanvasSortOrder = -10;
// Track length of the sliders and their distance from the screen edge, canvas units.
constexpr float kTrackLength = 300;
constexpr float kTrackMargin = 44;
// Thickness of a track, side of a handle, canvas units.
constexpr float kTrackWidth = 6;
constexpr float kHandleSide = 40;
// The compass text line: its height and distance from the top, canvas units; font size.
constexpr float kTextHeight = 34;
constexpr float kTextMargin = 16;
constexpr int kTextFontSize = 20;
// The test switch: at the right edge above the data credit, clear of the compass and the layer
// menu at the top and of the sliders of the mode.
constexpr float kButtonSide = 48;
constexpr engine::Vec2 kButtonCentre{-44, 100};

constexpr engine::Color kTrackColour{0.09f, 0.15f, 0.22f, 0.7f};
constexpr engine::Color kHandleColour{1, 1, 1, 0.95f};
constexpr engine::Color kBackingColour{0.09f, 0.15f, 0.22f, 0.75f};

using ui_parts::sprite;

// A centred label of white text.
engine::Text& whiteText(SceneObject& object, const std::string& text, int fontSize) {
  auto& label = object.addComponent<engine::Text>();
  label.setText(text);
  label.setFontSize(fontSize);
  label.setAlignment(engine::TextAnchor::MiddleCenter);
  label.setColor(engine::Color{1, 1, 1, 1});
  label.setRaycastTarget(false);
  return label;
}

// A slider: its track along one axis, the two track-end markers and the handle at a place
// along the track (0 at the low end, 1 at the high end). Vertical tracks run bottom to top,
// horizontal ones left to right.
struct SliderParts {
  SceneObject* slider = nullptr;
  SceneObject* handle = nullptr;
  SceneObject* lowEnd = nullptr;
  SceneObject* highEnd = nullptr;
};

SliderParts buildSlider(SceneObject& canvas, const char* name, Vec2 anchor, Vec2 position, bool vertical, float rest,
                        engine::ResourceStore* resources) {
  SliderParts parts;
  SceneObject& slider = canvas.createChild(name);
  auto& rect = slider.addComponent<engine::RectTransform>();
  rect.setAnchors(anchor, anchor);
  rect.setPivot({0.5f, 0.5f});
  rect.setAnchoredPosition(position);
  const Vec2 along = vertical ? Vec2{0, 1} : Vec2{1, 0};
  rect.setSize(vertical ? Vec2{kHandleSide, kTrackLength} : Vec2{kTrackLength, kHandleSide});
  SceneObject& track = ui_parts::element(slider, "Track", vertical ? Vec2{kTrackWidth, kTrackLength} : Vec2{kTrackLength, kTrackWidth});
  ui_parts::image(track, sprite(resources, "ui/rounded_rect"), kTrackColour);
  const float half = kTrackLength / 2;
  parts.lowEnd = &ui_parts::element(slider, vertical ? "bottomLine" : "leftLine", {0, 0}, along * -half);
  parts.highEnd = &ui_parts::element(slider, vertical ? "upperLine" : "rightLine", {0, 0}, along * half);
  SceneObject& handle = ui_parts::element(slider, (std::string(name) + "Handle").c_str(), {kHandleSide, kHandleSide},
                                          along * ((rest * 2 - 1) * half));
  auto& disc = handle.addComponent<engine::Image>();  // takes the drag
  disc.setSprite(sprite(resources, "ui/disc_shadowed"));
  disc.setColor(kHandleColour);
  parts.slider = &slider;
  parts.handle = &handle;
  return parts;
}

template <class Slider>
Slider& verticalSlider(const SliderParts& parts, SceneObject& cam3D) {
  auto& slider = parts.handle->addComponent<Slider>();
  slider.Camera3D = cam3D;
  slider.bottomLine = *parts.lowEnd;
  slider.upperLine = *parts.highEnd;
  return slider;
}

SceneObject& buildCompassText(SceneObject& canvas) {
  SceneObject& line = canvas.createChild("ARtext");
  auto& rect = line.addComponent<engine::RectTransform>();
  rect.setAnchors({0.5f, 1}, {0.5f, 1});
  rect.setPivot({0.5f, 1});
  rect.setSize({220, kTextHeight});
  rect.setAnchoredPosition({0, -kTextMargin});
  auto& backing = line.addComponent<engine::Image>();
  backing.setColor(kBackingColour);
  backing.setRaycastTarget(false);
  SceneObject& text = ui_parts::element(line, "CompassText", {220, kTextHeight});
  whiteText(text, "compass: 0.0", kTextFontSize);
  line.setActive(false);
  return line;
}

AR_Camera3D& buildStandpointCamera(engine::Engine& engine) {
  SceneObject& object = engine.createObject("Cam3D");
  auto& own = object.addComponent<engine::Camera>();
  own.setEnabled(false);  // never a view of its own: its field of view follows the main camera's
  if (const engine::Camera* main = engine.mainCamera()) own.fieldOfView = main->fieldOfView;
  SceneObject& parentDummy = object.createChild("parentDummy");
  SceneObject& cameraDummy = parentDummy.createChild("cameraDummy");
  auto& cam3D = object.addComponent<AR_Camera3D>();
  cam3D.parentDummy = parentDummy;
  cam3D.cameraDummy = cameraDummy;
  return cam3D;
}

void buildTestSwitch(engine::Engine& engine, engine::ResourceStore* resources) {
  SceneObject* controls = engine.find("MapControlsCanvas");
  if (!controls) throw std::logic_error("the augmented-reality switch needs the on-map controls canvas \"MapControlsCanvas\"");
  SceneObject& object = controls->createChild("AR_button");
  auto& rect = object.addComponent<engine::RectTransform>();
  rect.setAnchors({1, 0}, {1, 0});
  rect.setPivot({0.5f, 0.5f});
  rect.setSize({kButtonSide, kButtonSide});
  rect.setAnchoredPosition(kButtonCentre);
  auto& disc = object.addComponent<engine::Image>();
  disc.setSprite(sprite(resources, "ui/disc_shadowed"));
  disc.setColor(kBackingColour);
  object.addComponent<engine::Button>().addListener([&object] { object.sendMessage("HitAction"); });
  object.addComponent<AR_button>();
  SceneObject& label = ui_parts::element(object, "Label", {kButtonSide, kButtonSide});
  whiteText(label, "AR", 18).setFontStyle(engine::FontStyle::Bold);
}

void buildCameraPicture(engine::Engine& engine) {
  SceneObject& canvas = ui_parts::screenCanvas(engine, "ARCameraCanvas", kARCameraCanvasSortOrder);
  SceneObject& picture = ui_parts::element(canvas, "AR_CameraImg", {0, 0});
  auto& raw = picture.addComponent<engine::RawImage>();
  raw.setRaycastTarget(false);
  picture.addComponent<AR_CameraImg>().image = raw;
  picture.setActive(false);
}

}  // namespace

void addAugmentedReality(engine::Engine& engine, CreateTerrain& hub, engine::ResourceStore* resources) {
  AR_Camera3D& cam3D = buildStandpointCamera(engine);
  SceneObject& canvas = ui_parts::screenCanvas(engine, "ARCanvas", kARCanvasSortOrder);
  cam3D.ARtextGP = buildCompassText(canvas);

  const engine::Camera* main = engine.mainCamera();
  const float fov = main ? main->fieldOfView : 60;
  const SliderParts tilt = buildSlider(canvas, "BentSlider", {0, 0.5f}, {kTrackMargin, 0}, true, 0.5f, resources);
  const SliderParts height = buildSlider(canvas, "HeightSlider", {1, 0.5f}, {-kTrackMargin, 0}, true, 0, resources);
  const SliderParts wide = buildSlider(canvas, "FovSlider", {0.5f, 0}, {0, kTrackMargin}, false, (fov - 1) / 178, resources);
  verticalSlider<AR_SliderHandle>(tilt, cam3D.sceneObject());
  verticalSlider<AR_HeightSlider>(height, cam3D.sceneObject());

  SceneObject& object = engine.createObject("AR_MNG");
  auto& manager = object.addComponent<AR_MNG>();
  manager.comms = hub.comms;
  manager.Cam3D = cam3D.sceneObject();
  manager.BentSlider = *tilt.slider;
  manager.BentSliderHandle = *tilt.handle;
  manager.HeightSlider = *height.slider;
  manager.HeightSliderHandle = *height.handle;
  manager.FovSlider = *wide.slider;
  manager.FovSliderHandle = *wide.handle;

  auto& fovSlider = wide.handle->addComponent<AR_FovSlider>();
  fovSlider.mng = manager;
  fovSlider.Camera3D = cam3D.sceneObject();
  fovSlider.leftLine = *wide.lowEnd;
  fovSlider.rightLine = *wide.highEnd;

  buildTestSwitch(engine, resources);
  buildCameraPicture(engine);
}

}  // namespace skimap
