// Test helper: records every engine log entry written while it lives, from any thread.
#pragma once

#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace skimap::testing {

/// Every log entry written while it lives.
class LogRecorder {
 public:
  LogRecorder()
      : callback_([this](const engine::LogEntry& entry) {
          const std::lock_guard lock(mutex_);
          entries_.push_back(entry);
        }) {}
  /// The entries so far.
  std::vector<engine::LogEntry> entries() const {
    const std::lock_guard lock(mutex_);
    return entries_;
  }
  /// The texts of the entries of one type.
  std::vector<std::string> texts(engine::LogType type) const {
    std::vector<std::string> out;
    for (const engine::LogEntry& entry : entries())
      if (entry.type == type) out.push_back(entry.text);
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<engine::LogEntry> entries_;
  engine::ScopedLogCallback callback_;
};

}  // namespace skimap::testing
