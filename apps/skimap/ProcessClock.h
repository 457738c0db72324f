// How long the viewer process has been running, from the kernel's record of its start (so the
// time before main, loading the program and its libraries, counts too).
#pragma once

namespace skimap {

/// Milliseconds since this process started, at the kernel's clock-tick resolution (usually
/// 10 ms); negative when /proc cannot tell.
double millisecondsSinceProcessStart();

}  // namespace skimap
