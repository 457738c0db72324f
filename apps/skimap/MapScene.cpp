// The test data source's command slot.
#include "apps/skimap/MapScene.h"

#include "bridge/FakeDataSource.h"

namespace skimap {

void putHostCommand(const std::string& json) { FakeDataSource::MAP_COMMAND = json; }

}  // namespace skimap
