// The engine's log: entries with a type and a text, delivered to callbacks from every thread.
//
// The log is process-wide (like a platform's system log): any thread may write, and every
// registered callback receives every entry on the thread that wrote it. Entries also go to
// standard error unless that is switched off (tests switch it off to keep output short).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace engine {

/// Kind of a log entry.
enum class LogType { Log, Warning, Error, Assert, Exception };

/// Name of a log type as written to standard error: "log", "warning", "error", "assert", "exception".
const char* logTypeName(LogType type);

/// One log entry as handed to the callbacks.
struct LogEntry {
  LogType type = LogType::Log;  ///< kind of entry
  std::string text;             ///< the message
  std::string stackTrace;       ///< a stack text (exceptions); may be empty
  std::thread::id thread;       ///< the thread that wrote the entry
};

/// Process-wide, thread-safe log.
class Log {
 public:
  using Callback = std::function<void(const LogEntry&)>;

  /// Writes an entry of the given type.
  static void write(LogType type, std::string text, std::string stackTrace = {});
  /// Writes a plain log line.
  static void info(std::string text) { write(LogType::Log, std::move(text)); }
  /// Writes a warning.
  static void warning(std::string text) { write(LogType::Warning, std::move(text)); }
  /// Writes an error.
  static void error(std::string text) { write(LogType::Error, std::move(text)); }

  /// Registers a callback for entries of all threads; returns an id for removeCallback.
  static int addCallback(Callback callback);
  /// Removes a callback; entries written after the call no longer reach it.
  static void removeCallback(int id);
  /// Switches the copy of every entry to standard error on or off (on by default).
  static void setEchoToStderr(bool echo);
};

/// Registers a log callback for the lifetime of the object.
class ScopedLogCallback {
 public:
  /// Registers the callback.
  explicit ScopedLogCallback(Log::Callback callback) : id_(Log::addCallback(std::move(callback))) {}
  ~ScopedLogCallback() { Log::removeCallback(id_); }
  ScopedLogCallback(const ScopedLogCallback&) = delete;
  ScopedLogCallback& operator=(const ScopedLogCallback&) = delete;

 private:
  int id_;
};

}  // namespace engine
