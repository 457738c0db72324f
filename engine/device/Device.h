// Device services: what the map asks of the phone besides the screen and touches. The host (or
// the desktop viewer, or a test) sets every value; the map reads them through
// engine.system<Device>(). Nothing here talks to hardware: on a phone the host app owns the
// sensors and hands their readings over, so tests and the desktop run can set the same values.
//
//   - screen: width, height and dpi are the engine's screen (setScreen changes it; canvases
//     follow from the next frame);
//   - platform: the running platform, set by the app (by default the process's platform: the
//     one the code was built for, unless the host declared another, see setProcessPlatform);
//   - full-screen flag;
//   - compass: enabled flag (the map switches it on) and the headings the host reports;
//   - gyroscope: whether the device has one, its enabled flag and attitude;
//   - device cameras: their names and facing, and opening one as a picture source for a
//     requested size (not started until played; the host feeds its frames as a texture);
//   - location service: the user's permission, start/stop by the map, the status (the host
//     reports Running or Failed) and the last fix.
#pragma once

#include "engine/core/Engine.h"
#include "engine/device/Platform.h"
#include "engine/math/MathTypes.h"
#include "engine/resources/Texture.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Compass readings.
struct CompassState {
  bool enabled = false;        ///< the map asked for headings
  float trueHeading = 0;       ///< degrees clockwise from geographic north, [0, 360)
  float magneticHeading = 0;   ///< degrees clockwise from magnetic north, [0, 360)
  float headingAccuracy = 0;   ///< degrees of possible error (0: unknown)
};

/// Gyroscope readings.
struct GyroscopeState {
  bool supported = false;       ///< the device has a gyroscope
  bool enabled = false;         ///< the map switched it on
  Quat attitude{1, 0, 0, 0};    ///< the device's orientation in space
  Vec3 rotationRate{0};         ///< radians per second about the device's axes
};

/// A camera of the device.
struct DeviceCamera {
  std::string name;          ///< name the platform gives it
  bool frontFacing = false;  ///< true when it faces the user
};

/// A device camera opened as a picture source.
class CameraSource {
 public:
  /// A source for the camera with a requested picture size.
  CameraSource(DeviceCamera camera, int requestedWidth, int requestedHeight)
      : camera_(std::move(camera)), requestedWidth_(requestedWidth), requestedHeight_(requestedHeight) {}

  /// The camera.
  const DeviceCamera& camera() const { return camera_; }
  /// Requested picture width in pixels.
  int requestedWidth() const { return requestedWidth_; }
  /// Requested picture height in pixels.
  int requestedHeight() const { return requestedHeight_; }
  /// True between play() and stop().
  bool playing() const { return playing_; }
  /// Starts delivering pictures.
  void play() { playing_ = true; }
  /// Stops delivering pictures.
  void stop() { playing_ = false; }
  /// The latest picture (null until the host delivers one).
  const std::shared_ptr<const Texture>& frame() const { return frame_; }
  /// Clockwise degrees the picture must be turned to stand upright (0, 90, 180, 270).
  int rotationAngle() const { return rotationAngle_; }
  /// True when the picture arrives mirrored top to bottom.
  bool verticallyMirrored() const { return mirrored_; }
  /// The host delivers a picture with its orientation (kept only while playing).
  void deliverFrame(std::shared_ptr<const Texture> picture, int rotationAngle = 0, bool verticallyMirrored = false) {
    if (!playing_) return;
    frame_ = std::move(picture);
    rotationAngle_ = rotationAngle;
    mirrored_ = verticallyMirrored;
  }

 private:
  DeviceCamera camera_;
  int requestedWidth_;
  int requestedHeight_;
  bool playing_ = false;
  std::shared_ptr<const Texture> frame_;
  int rotationAngle_ = 0;
  bool mirrored_ = false;
};

/// State of the location service.
enum class LocationStatus { Stopped, Initializing, Running, Failed };

/// One position fix of the location service.
struct LocationFix {
  double latitude = 0;           ///< degrees
  double longitude = 0;          ///< degrees
  float altitude = 0;            ///< metres
  float horizontalAccuracy = 0;  ///< metres
  std::int64_t utcMillis = 0;    ///< time of the fix
};

/// The device services.
class Device final : public EngineSystem {
 public:
  /// Device services of the engine (their screen is the engine's screen).
  explicit Device(Engine& engine) : engine_(engine) {}

  /// Screen width in pixels.
  int screenWidth() const { return engine_.screen().width; }
  /// Screen height in pixels.
  int screenHeight() const { return engine_.screen().height; }
  /// Screen density in dots per inch (0 when the device does not know it).
  float dpi() const { return engine_.screen().dpi; }
  /// Sets the screen's size and density (a rotation, a window resize).
  void setScreen(int width, int height, float dpi);

  /// The running platform.
  Platform platform() const { return platform_; }
  /// Sets the running platform (the app does this at start).
  void setPlatform(Platform platform) { platform_ = platform; }
  /// The platform that devices made from now on start with: buildPlatform() unless the host
  /// declared another.
  static Platform processPlatform() { return processPlatform_.load(); }
  /// The host declares the process's platform (handing the map a Java VM declares Android);
  /// devices made afterwards start with it. Safe from any thread.
  static void setProcessPlatform(Platform platform) { processPlatform_.store(platform); }
  /// True for the desktop development runs.
  bool isEditor() const;
  /// True for Android and iPhone.
  bool isMobile() const { return platform_ == Platform::Android || platform_ == Platform::IPhonePlayer; }

  /// True in full-screen mode.
  bool fullScreen() const { return fullScreen_; }
  /// Switches full-screen mode.
  void setFullScreen(bool on) { fullScreen_ = on; }

  /// The compass.
  const CompassState& compass() const { return compass_; }
  /// Switches heading updates on or off.
  void setCompassEnabled(bool enabled) { compass_.enabled = enabled; }
  /// The host reports headings (degrees, reduced to [0, 360)).
  void setHeading(float trueHeading, float magneticHeading, float accuracy = 0);

  /// The gyroscope.
  const GyroscopeState& gyroscope() const { return gyro_; }
  /// The host reports whether the device has a gyroscope.
  void setGyroscopeSupported(bool supported) { gyro_.supported = supported; }
  /// Switches the gyroscope on or off (stays off on a device without one).
  void setGyroscopeEnabled(bool enabled) { gyro_.enabled = enabled && gyro_.supported; }
  /// The host reports the attitude and rotation rate.
  void setGyroscopeReading(const Quat& attitude, const Vec3& rotationRate = Vec3{0});

  /// The device's cameras in the platform's order.
  const std::vector<DeviceCamera>& cameras() const { return cameras_; }
  /// The host reports the device's cameras.
  void setCameras(std::vector<DeviceCamera> cameras) { cameras_ = std::move(cameras); }
  /// The host reports one more camera, after the known ones.
  void addCamera(DeviceCamera camera) { cameras_.push_back(std::move(camera)); }
  /// Opens a camera by name as a picture source (not started); empty when no camera has the name.
  std::unique_ptr<CameraSource> openCamera(std::string_view name, int requestedWidth, int requestedHeight) const;

  /// True when the user allowed location services.
  bool locationEnabledByUser() const { return locationAllowed_; }
  /// The host reports the user's permission.
  void setLocationEnabledByUser(bool allowed);
  /// State of the location service.
  LocationStatus locationStatus() const { return locationStatus_; }
  /// Starts the location service: Initializing when allowed (Running once the host reports a
  /// fix or the status), Failed when the user does not allow it.
  void startLocation();
  /// Stops the location service.
  void stopLocation() { locationStatus_ = LocationStatus::Stopped; }
  /// The host reports the service's status.
  void setLocationStatus(LocationStatus status) { locationStatus_ = status; }
  /// The host reports a fix; a started service becomes Running.
  void setLocationFix(const LocationFix& fix);
  /// The last fix, if any.
  const std::optional<LocationFix>& lastLocation() const { return lastFix_; }

 private:
  Engine& engine_;
  static inline std::atomic<Platform> processPlatform_{buildPlatform()};
  Platform platform_ = processPlatform();
  bool fullScreen_ = false;
  CompassState compass_;
  GyroscopeState gyro_;
  std::vector<DeviceCamera> cameras_;
  bool locationAllowed_ = true;
  LocationStatus locationStatus_ = LocationStatus::Stopped;
  std::optional<LocationFix> lastFix_;
};

}  // namespace engine
