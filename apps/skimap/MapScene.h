// The viewer's way into the test data source that answers the map on the desktop: the folder of
// an area's files, and its command slot, which plays the host's command queue.
#pragma once

#include <filesystem>
#include <string>

namespace skimap {

/// Points the test data source at the folder and id of one area's files (the viewer's --area),
/// before the map is made.
void useAreaFiles(const std::filesystem::path& folder, const std::string& id);

/// Puts a command JSON into the test data source's command slot, as the host's queue would.
void putHostCommand(const std::string& json);

}  // namespace skimap
