// The wall clock the map sees in the viewer. The bundled test data is a recording: its people
// were last seen minutes before the moment it was made, and their last-seen texts ("2m ago")
// only read as recorded when the map's clock starts at that moment. So the viewer starts the
// map's wall clock at the data's recording time (the area record's updatedTime) unless told
// another start with --utc; without either it is the machine's clock. Headless runs step the
// clock by their frames; window runs let it run in real time from the start.
#pragma once

#include "apps/skimap/ViewerOptions.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace skimap {

/// The recording time of the test data in a data folder: the updatedTime of its area file
/// (milliseconds since 1970), or nullopt when there is no area file or it gives none.
std::optional<std::int64_t> recordingTime(const std::filesystem::path& dataPath);

/// Where the map's wall clock starts: --utc, else the recording time, else the machine's now.
std::int64_t mapClockStart(const ViewerOptions& options);

/// The clock of a viewer run: a manual clock for headless runs, a shifted system clock else.
std::shared_ptr<engine::Clock> makeMapClock(const ViewerOptions& options);

}  // namespace skimap
