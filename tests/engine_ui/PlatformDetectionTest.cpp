// The platform a build detects, checked by compiling the detection for other targets with clang:
// phones also define the desktop macros (__linux__ on Android, __APPLE__ on iOS), so a wrong
// order would give them the desktop run and its test data source.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct TargetCase {
  const char* target;    ///< clang's --target
  bool withAppleSdk;     ///< TargetConditionals.h on the include path, as in an Xcode build
  const char* platform;  ///< the expected engine::Platform value
};

/// Compiles a static_assert of the detected platform for the target; returns clang's output,
/// empty when the assertion holds.
std::string compileDetection(const TargetCase& c) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "skimap-platform-detection";
  std::filesystem::create_directories(dir);
  const std::filesystem::path source = dir / (std::string(c.target) + (c.withAppleSdk ? "-sdk" : "") + ".cpp");
  std::ofstream(source) << "#include \"engine/device/Platform.h\"\n"
                        << "static_assert(engine::buildPlatform() == engine::Platform::" << c.platform << ");\n";
  std::string command = std::string(SKIMAP_CLANGXX) + " -std=c++20 -nostdinc++ -fsyntax-only --target=" + c.target +
                        " -I" SKIMAP_SOURCE_DIR;
  if (c.withAppleSdk) command += " -I" SKIMAP_SOURCE_DIR "/tests/engine_ui/apple-sdk";
  command += " " + source.string() + " 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "could not run " + command;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  if (pclose(pipe) != 0 && output.empty()) output = "clang failed: " + command;
  return output;
}

class PlatformDetectionTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(PlatformDetectionTest, EachTargetGetsItsOwnPlatform) {
  EXPECT_EQ(compileDetection(GetParam()), "") << GetParam().target << " should be " << GetParam().platform;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, PlatformDetectionTest,
    ::testing::Values(TargetCase{"aarch64-linux-android", false, "Android"},
                      TargetCase{"armv7a-linux-androideabi", false, "Android"},
                      TargetCase{"arm64-apple-ios", true, "IPhonePlayer"},
                      TargetCase{"arm64-apple-ios", false, "IPhonePlayer"},
                      TargetCase{"x86_64-apple-ios-simulator", true, "IPhonePlayer"},
                      TargetCase{"arm64-apple-macos", true, "OSXEditor"},
                      TargetCase{"arm64-apple-macos", false, "OSXEditor"},
                      TargetCase{"x86_64-linux-gnu", false, "LinuxEditor"},
                      TargetCase{"x86_64-pc-windows-msvc", false, "WindowsEditor"}));

}  // namespace
