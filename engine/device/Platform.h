// The platform the map runs on, and how a build finds out which one it was made for. This header
// includes nothing, so that the detection can be checked by preprocessing it for phone targets
// on a desktop machine.
//
// Order matters: Android also defines __linux__, and iOS also defines __APPLE__, so the phones
// are asked first. On Apple systems TargetConditionals.h (of the SDK) tells iOS from macOS; a
// compiler without the SDK at hand still tells them apart by its deployment-target macro.
#pragma once

#if defined(__APPLE__) && defined(__has_include)
#if __has_include(<TargetConditionals.h>)
#include <TargetConditionals.h>
#endif
#endif

namespace engine {

/// The platform the map runs on.
enum class Platform {
  WindowsEditor,  ///< desktop development run on Windows
  OSXEditor,      ///< desktop development run on macOS
  LinuxEditor,    ///< desktop development run on Linux
  WindowsPlayer,  ///< a desktop build on Windows
  OSXPlayer,      ///< a desktop build on macOS
  LinuxPlayer,    ///< a desktop build on Linux
  Android,        ///< an Android phone or tablet
  IPhonePlayer,   ///< an iPhone or iPad
  Other,          ///< anything else
};

/// Name of a platform ("Android", "LinuxEditor", ...).
const char* platformName(Platform platform);

/// The platform this code was built for: Android or iPhone on a phone, else the desktop
/// development run of the system.
constexpr Platform buildPlatform() {
#if defined(__ANDROID__)
  return Platform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE)
  return TARGET_OS_IPHONE ? Platform::IPhonePlayer : Platform::OSXEditor;
#elif defined(__APPLE__) && defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
  return Platform::IPhonePlayer;
#elif defined(__APPLE__)
  return Platform::OSXEditor;
#elif defined(_WIN32)
  return Platform::WindowsEditor;
#elif defined(__linux__)
  return Platform::LinuxEditor;
#else
  return Platform::Other;
#endif
}

}  // namespace engine
