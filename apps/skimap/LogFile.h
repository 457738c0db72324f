// --log FILE: a copy of every engine log line (type and text, the stack text of exceptions
// indented below) in a file, written from whichever thread logged it.
#pragma once

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

namespace skimap {

/// Appends every log entry to a file while it exists.
class LogFile {
 public:
  /// Opens (truncates) the file and registers the log callback; throws std::runtime_error when
  /// the file cannot be opened.
  explicit LogFile(const std::filesystem::path& path);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

 private:
  void write(const engine::LogEntry& entry);

  std::mutex mutex_;
  std::ofstream out_;
  int callback_ = -1;
};

}  // namespace skimap
