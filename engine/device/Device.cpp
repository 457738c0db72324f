// Device services: the values the host reports, with the few rules that tie them together.
#include "engine/device/Device.h"

#include <cmath>

namespace engine {

namespace {
// Keeps the latest values reported by the host and derives a few from them. Setters overwrite the
// stored readings, with headings wrapped on the way in, while screen changes go straight to the
// engine's screen. The location status depends on the permission, the start request and whether a
// fix has been stored, in whichever order these arrive.
float normalizedHeading(float degrees) {
  const float h = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input: -90 gives -90 and becomes 270, while 725 gives 5 and stays.
  return h < 0 ? h + 360.0f : h;
}
}  // namespace

const char* platformName(Platform platform) {
  switch (platform) {
    case Platform::WindowsEditor: return "WindowsEditor";
    case Platform::OSXEditor: return "OSXEditor";
    case Platform::LinuxEditor: return "LinuxEditor";
    case Platform::WindowsPlayer: return "WindowsPlayer";
    case Platform::OSXPlayer: return "OSXPlayer";
    case Platform::LinuxPlayer: return "LinuxPlayer";
    case Platform::Android: return "Android";
    case Platform::IPhonePlayer: return "IPhonePlayer";
    case Platform::Other: return "Other";
  }
  return "Other";
}

void Device::setScreen(int width, int height, float dpi) {
  Screen& screen = engine_.screen();
  screen.width = width;
  screen.height = height;
  screen.dpi = dpi;
}

bool Device::isEditor() const {
  return platform_ == Platform::WindowsEditor || platform_ == Platform::OSXEditor || platform_ == Platform::LinuxEditor;
}

void Device::setHeading(float trueHeading, float magneticHeading, float accuracy) {
  compass_.trueHeading = normalizedHeading(trueHeading);
  compass_.magneticHeading = normalizedHeading(magneticHeading);
  compass_.headingAccuracy = accuracy;
}

void Device::setGyroscopeReading(const Quat& attitude, const Vec3& rotationRate) {
  gyro_.attitude = attitude;
  gyro_.rotationRate = rotationRate;
}

// The first camera with the name wins if several share it. The source gets its own copy of the
// description, so a later setCameras() does not affect it.
std::unique_ptr<CameraSource> Device::openCamera(std::string_view name, int requestedWidth, int requestedHeight) const {
  for (const DeviceCamera& camera : cameras_)
    if (camera.name == name) return std::make_unique<CameraSource>(camera, requestedWidth, requestedHeight);
  return nullptr;
}

void Device::setLocationEnabledByUser(bool allowed) {
  locationAllowed_ = allowed;
  // A stopped service stays Stopped. Granting permission again does not leave Failed by itself;
  // startLocation() has to be called.
  if (!allowed && locationStatus_ != LocationStatus::Stopped) locationStatus_ = LocationStatus::Failed;
}

void Device::startLocation() {
  if (locationStatus_ == LocationStatus::Running) return;
  // A fix stored earlier, even while stopped, takes the service straight to Running.
  locationStatus_ = locationAllowed_ ? (lastFix_ ? LocationStatus::Running : LocationStatus::Initializing)
                                     : LocationStatus::Failed;
}

void Device::setLocationFix(const LocationFix& fix) {
  lastFix_ = fix;
  // In any other state the fix is stored but the status stays as it is.
  if (locationStatus_ == LocationStatus::Initializing) locationStatus_ = LocationStatus::Running;
}

}  // namespace engine
