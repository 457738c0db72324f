// The test data source's area folder and command slot.
#include "apps/skimap/MapScene.h"

#include "bridge/FakeDataSource.h"

namespace skimap {

void useAreaFiles(const std::filesystem::path& folder, const std::string& id) {
  FakeDataSource::areaFolder = folder;
  FakeDataSource::AREA_ID = id;
}

void putHostCommand(const std::string& json) { FakeDataSource::MAP_COMMAND = json; }

}  // namespace skimap
