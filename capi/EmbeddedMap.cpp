// Set-up, frames and host events of an embedded map.
#include "capi/EmbeddedMap.h"

#include "bridge/AppCommunication.h"
#include "bridge/FakeDataSource.h"
#include "capi/CallbackBridge.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/device/VideoDevices.h"
#include "engine/gl/HostFramebuffer.h"
#include "engine/gl/OffscreenTarget.h"
#include "engine/io/ImageCodec.h"
#include "engine/ui/UiServices.h"
#include "scene/MapScene.h"
#include "terrain/CreateTerrain.h"

#include <filesystem>
#include <future>

namespace skimap::capi {
namespace {

engine::ResourceOptions resourceOptions(const skimap_config& config) {
  engine::ResourceOptions options;
  if (config.assets_dir != nullptr) {
    const std::filesystem::path assets(config.assets_dir);
    options.assetFolders = {assets};
    // Without baked ground textures the store makes them in code (slower first load).
    const std::filesystem::path ground = assets / "ground";
    options.bakedFolder = std::filesystem::is_directory(ground) ? ground : std::filesystem::path();
  }
  return options;
}

std::shared_ptr<engine::Clock> clockFor(const skimap_config& config) {
  if (config.manual_clock) {
    if (config.clock_start_ms != 0) return std::make_shared<engine::ManualClock>(config.clock_start_ms);
    return std::make_shared<engine::ManualClock>();
  }
  if (config.clock_start_ms != 0) return std::make_shared<engine::ShiftedSystemClock>(config.clock_start_ms);
  return std::make_shared<engine::SystemClock>();
}

// A headless map draws in the EGL context current on the calling thread when there is one (EGL
// displays are shared by the process, so a second context of its own would end the host's with
// it), else in a context of its own. That one is made on a worker thread, because loading the
// driver takes a good part of the creation, and nothing of the map needs GL before its target
// and renderer: the scene is built meanwhile.
std::future<std::unique_ptr<engine::gl::HeadlessContext>> startContext(const skimap_config& config, bool ownTarget) {
  if (!ownTarget || config.target != SKIMAP_TARGET_HEADLESS || eglGetCurrentContext() != EGL_NO_CONTEXT)
    return std::async(std::launch::deferred, [] { return std::unique_ptr<engine::gl::HeadlessContext>(); });
  return std::async(std::launch::async, [] {
    auto context = std::make_unique<engine::gl::HeadlessContext>();
    context->release();  // for the creating thread to make it current
    return context;
  });
}

std::unique_ptr<engine::gl::RenderTarget> makeTarget(const skimap_config& config, bool ownTarget) {
  if (!ownTarget) return nullptr;
  if (config.target == SKIMAP_TARGET_HEADLESS)
    return std::make_unique<engine::gl::OffscreenTarget>(config.width, config.height, config.samples);
  return std::make_unique<engine::gl::HostFramebuffer>(config.framebuffer, config.width, config.height);
}

// The bridge the map scene takes when it is built: the host's table, or none so that the map
// chooses by platform.
void installBridge(const skimap_config& config) {
  AppCommunication::useService(config.bridge ? std::make_shared<CallbackBridge>(*config.bridge) : nullptr);
  FakeDataSource::applicationDataPath = config.data_dir ? std::filesystem::path(config.data_dir) : std::filesystem::path();
}

// A desktop run on Linux, whose cameras are the machine's video capture devices (a phone host
// reports its own).
bool isLinuxDesktop(engine::Platform platform) {
  return platform == engine::Platform::LinuxEditor || platform == engine::Platform::LinuxPlayer;
}

}  // namespace

EmbeddedMap::EmbeddedMap(const skimap_config& config) : EmbeddedMap(config, nullptr, clockFor(config)) {}

EmbeddedMap::EmbeddedMap(const skimap_config& config, engine::gl::RenderTarget& target,
                         std::shared_ptr<engine::Clock> clock)
    : EmbeddedMap(config, &target, std::move(clock)) {}

EmbeddedMap::EmbeddedMap(const skimap_config& config, engine::gl::RenderTarget* external,
                         std::shared_ptr<engine::Clock> clock)
    : targetKind_(config.target),
      samples_(config.samples),
      contextMade_(startContext(config, external == nullptr)),
      external_(external),
      resources_(resourceOptions(config)),
      engine_({.screenWidth = config.width, .screenHeight = config.height, .dpi = config.dpi, .clock = std::move(clock)}) {
  const engine::UiServices services = engine::installUi(engine_);
  services.device.setPlatform(static_cast<engine::Platform>(config.platform));
  input_ = &services.input;
  device_ = &services.device;
  if (isLinuxDesktop(services.device.platform())) services.device.setCameras(engine::listVideoCaptureDevices());
  if (config.credit != nullptr && *config.credit != '\0') credit_.emplace(config.credit);
  installBridge(config);
  MapSceneOptions options;
  options.resources = &resources_;
  engine_.loadScene(addMapScene(engine_, std::move(options)));
  // The scene needs no GL; the target and the renderer do (it runs after the UI systems).
  context_ = contextMade_.get();
  makeCurrent();
  target_ = makeTarget(config, external == nullptr);
  renderer_ = &engine_.addSystem<engine::gl::Renderer>(engine_, current());
}

EmbeddedMap::~EmbeddedMap() {
  makeCurrent();
  // The scene goes with the engine; the bridge (and the host's user pointer in it) with the map.
}

void EmbeddedMap::makeCurrent() {
  if (context_) context_->makeCurrent();
}

void EmbeddedMap::frame(double seconds) {
  makeCurrent();
  if (credit_) credit_->ensureShown(engine_);
  engine_.step(seconds);
  if (renderer_->stats().drewFrame) {
    drawn_ = &current();
    previous_.reset();
  }
}

void EmbeddedMap::writePng(const std::string& path) {
  makeCurrent();
  const engine::gl::FramePixels frame = lastDrawnTarget().readPixels();
  engine::writePng(path, frame.width, frame.height, frame.rgba, true);
}

void EmbeddedMap::replaceHeadlessTarget(int width, int height, int samples) {
  auto target = std::make_unique<engine::gl::OffscreenTarget>(width, height, samples);
  renderer_->setTarget(*target);
  // The old target goes once a frame is drawn into the new one, unless it holds no frame.
  if (drawn_ == target_.get()) previous_ = std::move(target_);
  target_ = std::move(target);
}

void EmbeddedMap::resize(int width, int height) {
  makeCurrent();
  if (external_) {
    // A C++ host's own target keeps its size; the host resizes it.
  } else if (targetKind_ == SKIMAP_TARGET_HEADLESS) {
    replaceHeadlessTarget(width, height, samples_);
  } else {
    static_cast<engine::gl::HostFramebuffer&>(*target_).resize(width, height);
  }
  engine_.screen().width = width;
  engine_.screen().height = height;
}

void EmbeddedMap::setSamples(int samples) {
  if (external_ || targetKind_ != SKIMAP_TARGET_HEADLESS)
    throw std::invalid_argument("the host's framebuffer has the samples the host gave it");
  makeCurrent();
  samples_ = samples;
  replaceHeadlessTarget(target_->width(), target_->height(), samples);
}

void EmbeddedMap::setDpi(float dpi) { engine_.screen().dpi = dpi; }

void EmbeddedMap::setFramebuffer(unsigned framebuffer) {
  if (external_ || targetKind_ != SKIMAP_TARGET_HOST_GL) throw std::invalid_argument("a headless map draws into its own target");
  static_cast<engine::gl::HostFramebuffer&>(*target_).setFramebuffer(framebuffer);
}

void EmbeddedMap::focus(bool focused) {
  if (!focused) input_->releaseAll();
  engine_.setFocus(focused);
}

bool EmbeddedMap::sendMessage(const std::string& object, const std::string& method,
                              const std::optional<std::string>& text) {
  engine::SceneObject* target = engine_.find(object);
  if (target == nullptr) return false;
  // A null text arrives as no argument, which the host bridge's handlers read as null.
  return target->sendMessage(method, text ? engine::MessageArg(*text) : engine::MessageArg()) > 0;
}

bool EmbeddedMap::camera(skimap_camera& out) const {
  const engine::Camera* camera = engine_.mainCamera();
  if (camera == nullptr) return false;
  const engine::Vec3 position = camera->transform().position();
  const engine::Vec3 euler = camera->transform().eulerAngles();
  for (int i = 0; i < 3; ++i) {
    out.position[i] = position[i];
    out.euler[i] = euler[i];
  }
  return true;
}

skimap_state EmbeddedMap::state() const {
  skimap_state state{};
  const CreateTerrain* hub = CreateTerrain::Instance;
  state.area_loaded = hub && hub->firstInitDone.load() && !hub->IsLoadingInProgress() ? 1 : 0;
  state.quit_requested = engine_.quitRequested() ? 1 : 0;
  state.frames = engine_.time().frameCount;
  state.drew_last_frame = renderer_->stats().drewFrame ? 1 : 0;
  return state;
}

}  // namespace skimap::capi
