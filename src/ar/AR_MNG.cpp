// The augmented-reality mode: switching, the host's two texts, the device camera, the standpoint.
#include "ar/AR_MNG.h"

#include "ar/AR_Camera3D.h"
#include "ar/AR_Sliders.h"
#include "bridge/AppCommunication.h"
#include "camera/MyCameraController.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/io/JsonRecord.h"
#include "labels/MarkerManager.h"
#include "people/FriendAndMeUpdater.h"
#include "terrain/CreateTerrain.h"

namespace skimap {
namespace {

// Near clipping distance in the mode, world units: labels and lines a few metres away stay
// in view from the eye-height standpoint.
constexpr float kARNearClipping = 0.05f;
// Largest field of view a perspective camera can take, degrees.
constexpr float kMaxFieldOfView = 179;

// The component of a slider handle, when the handle is set.
template <class Slider>
Slider* sliderOf(const engine::Ref<engine::SceneObject>& handle) {
  engine::SceneObject* object = handle.get();
  return object ? object->getComponent<Slider>() : nullptr;
}

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.get()) o->setActive(active);
}

// The first camera that the manager may open: the named one, or without a name the first that
// does not face the user.
const engine::DeviceCamera* chooseCamera(const std::vector<engine::DeviceCamera>& cameras, const std::string& name) {
  for (const engine::DeviceCamera& camera : cameras) {
    if (name.empty() ? !camera.frontFacing : camera.name == name) return &camera;
  }
  return nullptr;
}

}  // namespace

AR_MNG::AR_MNG() : engine::Component(kUpdate) {}

AR_MNG::~AR_MNG() {
  if (Instance == this) Instance = nullptr;
}

void AR_MNG::awake() {
  Instance = this;
  if (AppCommunication* bridge = comms.get()) appCommunication = bridge->getAppCommunicationService();
  if (engine::SceneObject* cam3D = Cam3D.get()) Cam3DScr = cam3D->getComponent<AR_Camera3D>();
  if (const engine::Camera* camera = mainCamera()) {
    origFieldOfView = camera->fieldOfView;
    origClipping = camera->nearClipPlane;
  }
  showSliders(false);
}

void AR_MNG::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AR_MNG::update() {
  if (!AR_OnOff) return;
  if (AR_Camera3D* cam3D = Cam3DScr.get()) cam3D->ARCamera_Update();
}

engine::Camera* AR_MNG::mainCamera() const { return engine().mainCamera(); }

// ---- switching -------------------------------------------------------------------------

void AR_MNG::SetARmode(bool isOn) {
  if (!initialized) InitializeCamera();
  if (!camAvailable || isOn == AR_OnOff) return;
  AR_OnOff = isOn;
  if (isOn) {
    switchOn();
  } else {
    switchOff();
  }
}

void AR_MNG::ButtonOnOffPressed() { SetARmode(!AR_OnOff); }

void AR_MNG::switchOn() {
  CreateTerrain* hub = CreateTerrain::Instance;
  FriendAndMeUpdater* people = hub ? hub->friendAndMeUpdater.get() : nullptr;
  if (AR_Camera3D* cam3D = Cam3DScr.get()) cam3D->TurnARCameraOn();
  if (people) people->DeactivateFriendsMenu();
  if (hub) hub->MoveLinesDown(true);
  if (MarkerManager* labels = hub ? hub->markerManager.get() : nullptr) labels->SwitchPoiNameLabelsOnOff(true);
  SetFieldOfView(webCamFieldOfView);
  SetCameraClipping(kARNearClipping);
  showSky(false);
  if (people) people->ShowHideMenu(false);
  showSliders(true);
  resetSliderHandles();
  if (MyCameraController* controller = MyCameraController::Instance) controller->SetEnabled(false);
  if (people) people->UpdateMyLocation();
}

void AR_MNG::switchOff() {
  CreateTerrain* hub = CreateTerrain::Instance;
  FriendAndMeUpdater* people = hub ? hub->friendAndMeUpdater.get() : nullptr;
  SetFieldOfView(origFieldOfView);
  if (AR_Camera3D* cam3D = Cam3DScr.get()) cam3D->TurnARCameraOff();
  if (hub) hub->MoveLinesDown(false);
  if (MarkerManager* labels = hub ? hub->markerManager.get() : nullptr) labels->SwitchPoiNameLabelsOnOff(false);
  SetCameraClipping(origClipping);
  showSky(true);
  if (people) people->ShowHideMenu(true);
  showSliders(false);
  if (MyCameraController* controller = MyCameraController::Instance) controller->SetEnabled(true);
  if (people) people->UpdateMyLocation();
  // The labels were last sorted and clustered for the standpoint view; like the end of a flight,
  // the camera's jump back has the label layer settle and sort them again for the map's view.
  if (MarkerManager* labels = hub ? hub->markerManager.get() : nullptr) labels->UpdateLabels();
}

void AR_MNG::showSliders(bool show) {
  setActive(BentSlider, show);
  setActive(HeightSlider, show);
  setActive(FovSlider, show);
}

void AR_MNG::resetSliderHandles() {
  if (AR_SliderHandle* tilt = sliderOf<AR_SliderHandle>(BentSliderHandle)) tilt->ResetPosition();
  if (AR_HeightSlider* height = sliderOf<AR_HeightSlider>(HeightSliderHandle)) height->ResetPosition();
  if (AR_FovSlider* fov = sliderOf<AR_FovSlider>(FovSliderHandle)) fov->ResetPosition();
}

// In the mode the sky is cleared to transparent, so that whatever the host puts under the
// map's surface (the device camera's preview) shows where no terrain is drawn. The cleared
// colour is black as well: the map's surface holds colours premultiplied by their alpha.
void AR_MNG::showSky(bool opaque) {
  engine::Camera* camera = mainCamera();
  if (!camera) return;
  if (opaque) {
    camera->backgroundColor.a = skyAlpha_;
  } else {
    skyAlpha_ = camera->backgroundColor.a;
    camera->backgroundColor.a = 0;
  }
}

// ---- the host's texts ------------------------------------------------------------------

void AR_MNG::SetARmodeJson(const std::optional<std::string>& AR_dataStr) {
  if (!AR_dataStr || AR_dataStr->empty()) return;
  std::optional<AugmentedRealityRo> parsed = engine::tryParseRecord<AugmentedRealityRo>(*AR_dataStr);
  if (!parsed) return;
  AR_data = *parsed;
  if (InArea) SetARmode(parsed->isOn);
}

void AR_MNG::SetVideoConfiguration(const std::optional<std::string>& vid_dataStr) {
  if (!vid_dataStr || vid_dataStr->empty()) return;
  std::optional<VideoConfigurationRo> parsed = engine::tryParseRecord<VideoConfigurationRo>(*vid_dataStr);
  if (!parsed) return;
  vid_data = *parsed;
  webCamName = parsed->name;
  webCamFieldOfView = static_cast<float>(parsed->fieldOfView);
  if (AR_OnOff) SetFieldOfView(webCamFieldOfView);
}

// ---- camera settings -------------------------------------------------------------------

void AR_MNG::SetFieldOfView(float fov) {
  // A perspective projection needs an angle between 0 and 180 degrees; anything else (a video
  // configuration without a field of view gives 0) keeps the current one.
  if (!(fov > 0 && fov <= kMaxFieldOfView)) return;
  if (engine::Camera* camera = mainCamera()) camera->fieldOfView = fov;
  if (AR_Camera3D* cam3D = Cam3DScr.get()) cam3D->SetOwnFieldOfView(fov);
}

void AR_MNG::SetCameraClipping(float cl) {
  if (engine::Camera* camera = mainCamera()) camera->nearClipPlane = cl;
}

bool AR_MNG::InitializeCamera() {
  initialized = true;
  const engine::Device* device = engine().system<engine::Device>();
  if (!device || device->cameras().empty()) {
    engine::Log::info("No camera detected");
    camAvailable = false;
    return false;
  }
  const engine::DeviceCamera* camera = chooseCamera(device->cameras(), webCamName);
  if (!camera) {
    engine::Log::info("Unable to find back camera");
    return false;
  }
  backCam = device->openCamera(camera->name, device->screenWidth(), device->screenHeight());
  if (AR_Camera3D* cam3D = Cam3DScr.get()) cam3D->Init();
  camAvailable = true;
  return true;
}

// ---- the standpoint --------------------------------------------------------------------

engine::Vec3 AR_MNG::GetMyLocation() const {
  if (InArea) return myPos;
  const CreateTerrain* hub = CreateTerrain::Instance;
  return hub ? hub->GetMapCenterPoint(1) : engine::Vec3{0};
}

void AR_MNG::NewLocation(bool isin, const engine::Vec3& pos) {
  InArea = isin;
  myPos = pos;
}

void AR_MNG::ResetLocation() {
  InArea = false;
  myPos = engine::Vec3{0};
}

}  // namespace skimap
