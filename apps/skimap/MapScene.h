// The viewer's way into the test data source that answers the map on the desktop: the folder of
// an area's files, its command slot, which plays the host's command queue, and the people texts
// that the host pushed by message.
#pragma once

#include <filesystem>
#include <string>

namespace skimap {

/// Points the test data source at the folder and id of one area's files (the viewer's --area),
/// before the map is made.
void useAreaFiles(const std::filesystem::path& folder, const std::string& id);

/// Puts a command JSON into the test data source's command slot, as the host's queue would.
void putHostCommand(const std::string& json);

/// Records the text of a host message that pushes the own or the friends' locations as the
/// host's current one, which the test data source answers the map's polls with from then on;
/// other messages change nothing.
void recordPushedHostText(const std::string& method, const std::string& text);

}  // namespace skimap
