// The viewer's way into the test data source that answers the map on the desktop: its command
// slot, which plays the host's command queue.
#pragma once

#include <string>

namespace skimap {

/// Puts a command JSON into the test data source's command slot, as the host's queue would.
void putHostCommand(const std::string& json);

}  // namespace skimap
