// The reports of the test bridges, which have no host app to send them to: they go to the
// engine's log instead.
#pragma once

#include <string>

namespace skimap::fake_host {

/// Logs that the back key has no effect without a host app.
void logBackTouched();
/// Logs a text the map forwards to the host's log.
void logMessage(const std::string& message);
/// Logs a crash report as two errors: "Map crashed! " + message, then the stack trace.
void logMapCrashed(const std::string& message, const std::string& stackTrace);

}  // namespace skimap::fake_host
