// Log lines of the test bridges' reports.
#include "bridge/FakeHostReports.h"

#include "engine/core/Log.h"

namespace skimap::fake_host {

// Turns the reports of the test bridges into engine log lines, at info level for the back key and
// forwarded messages and at error level for a crash.
void logBackTouched() { engine::Log::info("Back key touched on the map: no host app here to close it"); }

void logMessage(const std::string& message) { engine::Log::info(message); }

void logMapCrashed(const std::string& message, const std::string& stackTrace) {
  engine::Log::error("Map crashed! " + message);
  engine::Log::error(stackTrace);
}

}  // namespace skimap::fake_host
