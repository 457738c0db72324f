// The test data source's area folder, command slot and pushed people texts.
#include "apps/skimap/MapScene.h"

#include "bridge/FakeDataSource.h"

namespace skimap {

void useAreaFiles(const std::filesystem::path& folder, const std::string& id) {
  FakeDataSource::areaFolder = folder;
  FakeDataSource::AREA_ID = id;
}

void putHostCommand(const std::string& json) { FakeDataSource::MAP_COMMAND = json; }

void recordPushedHostText(const std::string& method, const std::string& text) {
  if (method == "MsgFromApp_Own_Location") FakeDataSource::PUSHED_LOCATION = text;
  if (method == "MsgFromApp_Friend_Locations") FakeDataSource::PUSHED_FRIENDS_LOCATIONS = text;
}

}  // namespace skimap
