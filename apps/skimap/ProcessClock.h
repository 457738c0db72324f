// How long the viewer process has been running, from the kernel's record of its start (so the
// time before main, loading the program and its libraries, counts too).
#pragma once

#include <string>

namespace skimap {

/// Milliseconds since this process started, at the kernel's clock-tick resolution (usually
/// 10 ms); negative when /proc cannot tell.
double millisecondsSinceProcessStart();

/// Logs "<what> after N ms", N counted from the process start (nothing when /proc cannot tell).
void logTimeSinceProcessStart(const std::string& what);

}  // namespace skimap
