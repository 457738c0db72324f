// The viewer run: the map through the C interface and the per-frame host script.
#include "apps/skimap/MapViewer.h"

#include "apps/skimap/MapClock.h"
#include "apps/skimap/MapScene.h"
#include "apps/skimap/ProcessClock.h"
#include "capi/Attribution.h"
#include "capi/MapRegistry.h"
#include "engine/core/Log.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>

namespace skimap {

void check(skimap_result result) {
  if (result != SKIMAP_OK) throw std::runtime_error(skimap_last_error());
}

namespace {

// Touch id of the taps of --tap-at (above the ids a touch screen hands out first).
constexpr int kTapTouchId = 90;

// With --area, the test data source reads that area's folder under its id, and the credit
// comes from there.
std::string useAreaOf(const ViewerOptions& options) {
  if (options.areaFolder.empty()) return Attribution::creditFor(options.dataPath);
  useAreaFiles(options.areaFolder, options.areaId);
  return Attribution::creditIn(options.areaFolder);
}

}  // namespace

skimap_config MapViewer::configFor(const ViewerOptions& options, const std::string& dataPath, const std::string& credit) {
  // Without a bridge, the editor platform answers the map from the test data source of the data
  // folder; the credit comes from the same folder.
  skimap_config config;
  skimap_config_init(&config);
  config.width = options.width;
  config.height = options.height;
  config.dpi = options.dpi;
  config.platform = SKIMAP_PLATFORM_LINUX_EDITOR;
  config.data_dir = dataPath.c_str();
  config.credit = credit.c_str();
  return config;
}

MapViewer::MapViewer(const ViewerOptions& options, skimap_target target, int samples) : options_(options) {
  const std::string dataPath = options.dataPath.string();
  const std::string credit = useAreaOf(options);
  skimap_config config = configFor(options, dataPath, credit);
  config.target = target;
  config.samples = samples;
  config.manual_clock = target == SKIMAP_TARGET_HEADLESS ? 1 : 0;
  config.clock_start_ms = mapClockStart(options);
  check(skimap_create(&config, &map_));
  simulateSensors();
}

MapViewer::MapViewer(const ViewerOptions& options, engine::gl::RenderTarget& target,
                     std::shared_ptr<engine::Clock> clock)
    : options_(options) {
  // The same map and handle as through skimap_create, made with the caller's target.
  const std::string dataPath = options.dataPath.string();
  const std::string credit = useAreaOf(options);
  const skimap_config config = configFor(options, dataPath, credit);
  capi::MapRegistry& registry = capi::MapRegistry::instance();
  registry.reserve();
  try {
    map_ = registry.add(std::make_unique<capi::EmbeddedMap>(config, target, std::move(clock)));
  } catch (...) {
    registry.release();
    throw;
  }
  simulateSensors();
}

MapViewer::~MapViewer() { skimap_destroy(map_); }

void MapViewer::simulateSensors() {
  // A desktop has neither a back camera nor a compass: the command line stands in for them.
  for (const std::string& name : options_.deviceCameras) check(skimap_add_device_camera(map_, name.c_str(), 0));
  if (options_.heading) {
    check(skimap_set_gyroscope(map_, 1));
    check(skimap_set_heading(map_, *options_.heading, *options_.heading));
  }
}

capi::EmbeddedMap& MapViewer::embedded() const { return capi::MapRegistry::instance().use(map_); }

skimap_state MapViewer::state() const {
  skimap_state state{};
  check(skimap_get_state(map_, &state));
  return state;
}

void MapViewer::playHostEvents(long frame) {
  for (const ScheduledCommand& command : options_.commands)
    if (command.frame == frame) putHostCommand(command.json);
  for (const ScheduledMessage& message : options_.messages) {
    if (message.frame != frame) continue;
    // A host that pushes a people text answers the next polls with it.
    recordPushedHostText(message.method, message.argument);
    skimap_send_message(map_, "AppCommunication", message.method.c_str(), message.argument.c_str());
  }
  // Down and up before the same frame: the map sees the touch go down in it and lift in the next.
  for (const ScheduledTap& tap : options_.taps) {
    if (tap.frame != frame) continue;
    const float y = static_cast<float>(options_.height) - tap.y;
    check(skimap_touch(map_, kTapTouchId, SKIMAP_TOUCH_DOWN, tap.x, y));
    check(skimap_touch(map_, kTapTouchId, SKIMAP_TOUCH_UP, tap.x, y));
  }
}

void MapViewer::stepFrame(double dt) {
  const skimap_state before = state();
  playHostEvents(long(before.frames) + 1);
  check(skimap_frame(map_, dt));
  logFirstPicture(before.area_loaded != 0);
}

void MapViewer::logFirstPicture(bool areaShownBefore) {
  // The frame that hands the area over still draws the loading screen; the next one shows it.
  if (firstPictureLogged_ || !areaShownBefore || !state().drew_last_frame) return;
  firstPictureLogged_ = true;
  glFinish();  // the picture is done once the GPU (or the software rasteriser) has drawn it
  logTimeSinceProcessStart("first picture of the area");
}

}  // namespace skimap
