// The viewer's map clock.
#include "apps/skimap/MapClock.h"

#include "bridge/FakeDataSource.h"
#include "engine/io/JsonRecord.h"

#include <fstream>
#include <sstream>

namespace skimap {
namespace {

// The one key of an area record the clock needs.
struct AreaTimeRo {
  std::int64_t updatedTime = 0;  ///< when the area data was made, milliseconds since 1970
};
SKIMAP_RECORD(AreaTimeRo, updatedTime)

}  // namespace

std::optional<std::int64_t> recordingTime(const std::filesystem::path& dataPath) {
  const std::filesystem::path file = dataPath / "Editor" / "FakeDataSource" / (FakeDataSource::AREA_ID + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  const std::optional<AreaTimeRo> area = engine::tryParseRecord<AreaTimeRo>(text.str());
  // The field starts at 0, so zero or less counts as no recording time and mapClockStart() moves
  // on to the machine's clock.
  if (!area || area->updatedTime <= 0) return std::nullopt;
  return area->updatedTime;
}

std::int64_t mapClockStart(const ViewerOptions& options) {
  // An explicit start wins before the area file is even opened.
  if (options.utcStart) return *options.utcStart;
  if (const std::optional<std::int64_t> recorded = recordingTime(options.dataPath)) return *recorded;
  return engine::SystemClock().utcMillis();
}

// Both kinds of clock begin at the same start; they differ in how time moves on. The manual one
// stands still until it is advanced, which keeps headless runs independent of the machine's speed.
std::shared_ptr<engine::Clock> makeMapClock(const ViewerOptions& options) {
  const std::int64_t start = mapClockStart(options);
  if (options.headless) return std::make_shared<engine::ManualClock>(start);
  return std::make_shared<engine::ShiftedSystemClock>(start);
}

}  // namespace skimap
