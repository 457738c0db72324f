// The machine's own video capture devices, for desktop runs on Linux: every /dev/videoN that
// answers the V4L2 capability query as a capture device, named by its driver's card name, and
// facing the user when its driver reports the camera's orientation as front. On a phone the host
// reports its cameras instead (Device::setCameras); elsewhere, and on a machine without cameras,
// the list is empty.
#pragma once

#include "engine/device/Device.h"

#include <filesystem>
#include <vector>

namespace engine {

/// The capture devices among the video nodes ("video0", "video1", ...) of a device folder, in
/// the order of their numbers; empty on systems without V4L2.
std::vector<DeviceCamera> listVideoCaptureDevices(const std::filesystem::path& deviceFolder = "/dev");

}  // namespace engine
