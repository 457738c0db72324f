// Log lines to a file.
#include "apps/skimap/LogFile.h"

#include <sstream>
#include <stdexcept>

namespace skimap {

// Copies log entries to a file through a callback into write(), which holds the mutex for a whole
// entry so that lines from different threads do not mix.
LogFile::LogFile(const std::filesystem::path& path) : out_(path, std::ios::trunc) {
  if (!out_) throw std::runtime_error("cannot write the log file \"" + path.string() + "\"");
  callback_ = engine::Log::addCallback([this](const engine::LogEntry& entry) { write(entry); });
}

// The callback captures this, so it must go before the members do.
LogFile::~LogFile() { engine::Log::removeCallback(callback_); }

void LogFile::write(const engine::LogEntry& entry) {
  const std::lock_guard lock(mutex_);
  out_ << engine::logTypeName(entry.type) << ": " << entry.text << '\n';
  if (!entry.stackTrace.empty()) {
    std::istringstream lines(entry.stackTrace);
    for (std::string line; std::getline(lines, line);) out_ << "    " << line << '\n';
  }
  out_.flush();
}

}  // namespace skimap
