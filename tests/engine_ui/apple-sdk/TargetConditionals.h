// The one macro of the Apple SDK's TargetConditionals.h that the platform detection reads, with
// the values the SDK gives it: 1 when compiling for iOS (device or simulator), 0 for macOS.
#pragma once
#if defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
#define TARGET_OS_IPHONE 1
#else
#define TARGET_OS_IPHONE 0
#endif
