// Process-wide log: a mutex-guarded list of callbacks, called outside the lock so that a
// callback may itself write to the log or (un)register callbacks.
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Turns a message into an entry stamped with the writing thread and passes it to the registered
// callbacks. Writing copies shared pointers to the callbacks under the mutex and calls them after
// it is released, so a callback removed meanwhile stays alive until its call returns.
// Registration, removal and the echo switch change the same state under the same mutex.
struct LogState {
  std::mutex mutex;
  std::map<int, std::shared_ptr<Log::Callback>> callbacks;
  int nextId = 1;
  bool echo = true;
};

LogState& state() {
  // Built on first use, so logging already works while other static objects are being constructed.
  static LogState instance;
  return instance;
}

}  // namespace

const char* logTypeName(LogType type) {
  switch (type) {
    case LogType::Log: return "log";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Assert: return "assert";
    case LogType::Exception: return "exception";
  }
  return "log";
}

void Log::write(LogType type, std::string text, std::string stackTrace) {
  LogEntry entry{type, std::move(text), std::move(stackTrace), std::this_thread::get_id()};
  std::vector<std::shared_ptr<Callback>> targets;
  bool echo = false;
  {
    std::lock_guard lock(state().mutex);
    echo = state().echo;
    // The map is ordered by id and ids count up, so callbacks run in registration order.
    for (const auto& [id, callback] : state().callbacks) targets.push_back(callback);
  }
  if (echo) std::fprintf(stderr, "[%s] %s\n", logTypeName(entry.type), entry.text.c_str());
  for (const auto& callback : targets) (*callback)(entry);
}

int Log::addCallback(Callback callback) {
  std::lock_guard lock(state().mutex);
  const int id = state().nextId++;
  state().callbacks.emplace(id, std::make_shared<Callback>(std::move(callback)));
  return id;
}

void Log::removeCallback(int id) {
  std::lock_guard lock(state().mutex);
  state().callbacks.erase(id);
}

void Log::setEchoToStderr(bool echo) {
  std::lock_guard lock(state().mutex);
  state().echo = echo;
}

}  // namespace engine
