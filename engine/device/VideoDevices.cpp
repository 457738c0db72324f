// Video capture devices through V4L2: open each video node, ask its capabilities, keep the
// capture devices.
#include "engine/device/VideoDevices.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#if defined(__linux__)
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

// The number N of a node named videoN, if the name is one.
std::optional<int> videoNodeNumber(const std::string& name) {
  constexpr std::string_view prefix = "video";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  int number = 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  const auto [stop, error] = std::from_chars(first, last, number);
  if (error != std::errc() || stop != last) return std::nullopt;
  return number;
}

#if defined(__linux__)

// An open file descriptor, closed at the end of its scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

int ioctlRetrying(int fd, unsigned long request, void* argument) {
  int result = 0;
  do {
    result = ::ioctl(fd, request, argument);
  } while (result < 0 && errno == EINTR);
  return result;
}

// True when the driver reports the camera as facing the user. Drivers that know where their
// sensor sits report it through the camera orientation control; others report nothing, and
// such a camera counts as not facing the user (a desktop's webcam is an external camera).
bool reportsFrontFacing(int fd) {
  v4l2_control control{};
  control.id = V4L2_CID_CAMERA_ORIENTATION;
  return ioctlRetrying(fd, VIDIOC_G_CTRL, &control) == 0 && control.value == V4L2_CAMERA_ORIENTATION_FRONT;
}

std::optional<DeviceCamera> captureDevice(const std::filesystem::path& node) {
  // Non-blocking, so that a device busy elsewhere does not hold the query up.
  Descriptor fd(::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  v4l2_capability capability{};
  if (ioctlRetrying(fd.get(), VIDIOC_QUERYCAP, &capability) != 0) return std::nullopt;
  // One device can have several nodes (metadata, output); the node's own capabilities tell.
  const std::uint32_t caps =
      (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
  if ((caps & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)) == 0) return std::nullopt;
  const char* card = reinterpret_cast<const char*>(capability.card);
  DeviceCamera camera;
  camera.name.assign(card, strnlen(card, sizeof capability.card));
  camera.frontFacing = reportsFrontFacing(fd.get());
  return camera;
}

#endif

}  // namespace

std::vector<DeviceCamera> listVideoCaptureDevices(const std::filesystem::path& deviceFolder) {
  std::vector<DeviceCamera> cameras;
#if defined(__linux__)
  std::vector<std::pair<int, std::filesystem::path>> nodes;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(deviceFolder, error)) {
    if (const std::optional<int> number = videoNodeNumber(entry.path().filename().string()))
      nodes.emplace_back(*number, entry.path());
  }
  std::sort(nodes.begin(), nodes.end());
  for (const auto& [number, node] : nodes)
    if (std::optional<DeviceCamera> camera = captureDevice(node)) cameras.push_back(std::move(*camera));
#else
  (void)deviceFolder;
  (void)videoNodeNumber;
#endif
  return cameras;
}

}  // namespace engine
