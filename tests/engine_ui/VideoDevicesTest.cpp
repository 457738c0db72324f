// The machine's video capture devices: only nodes named videoN that answer the V4L2 capability
// query as capture devices count; a folder without them gives no cameras.
#include "engine/device/VideoDevices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace engine {
namespace {

TEST(VideoDevicesTest, FilesThatAreNoCaptureDevicesGiveNoCameras) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("skimap-video-nodes-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(listVideoCaptureDevices(folder).empty()) << "an empty folder";
  // Look-alikes: a plain file with a node's name, a name without a number, another kind of node.
  for (const char* name : {"video0", "videoX", "video", "media0"}) std::ofstream(folder / name) << "not a device";
  EXPECT_TRUE(listVideoCaptureDevices(folder).empty());
  EXPECT_TRUE(listVideoCaptureDevices(folder / "missing").empty()) << "a folder that does not exist";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
