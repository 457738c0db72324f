// The crash reporter's log callback and its hand-over from other threads to the main thread.
#include "bridge/ExceptionHandler.h"

#include "bridge/AppCommunication.h"
#include "engine/core/Engine.h"

#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace skimap {

namespace {

// Exceptions logged on other threads wait here for the main thread. Class-wide, so that an
// entry still waiting when the scene reloads reaches the next scene's handler and counts
// toward the restart rule.
class PendingExceptions {
 public:
  static PendingExceptions& instance() {
    static PendingExceptions queue;
    return queue;
  }
  void push(const engine::LogEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
  }
  std::vector<engine::LogEntry> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(entries_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<engine::LogEntry> entries_;
};

}  // namespace

// Shared by the component and its log callback. The callback may still run on another thread
// after the component has gone (the log calls callbacks outside its lock), so it holds only
// this, never the component itself.
struct ExceptionHandler::Inbox {
  std::thread::id mainThread = std::this_thread::get_id();
  engine::Ref<ExceptionHandler> owner;  // read on the main thread only

  void receive(const engine::LogEntry& entry) {
    if (entry.type != engine::LogType::Exception) return;
    ExceptionHandler* handler = std::this_thread::get_id() == mainThread ? owner.get() : nullptr;
    if (handler) {
      handler->HandleException(entry.text, entry.stackTrace, entry.type);
    } else {
      PendingExceptions::instance().push(entry);
    }
  }
};

ExceptionHandler::ExceptionHandler() : Component(kUpdate), inbox_(std::make_shared<Inbox>()) {
  inbox_->owner = this;
}

ExceptionHandler::~ExceptionHandler() {
  if (callbackId_ != 0) engine::Log::removeCallback(callbackId_);
}

void ExceptionHandler::awake() {
  if (!comms) throw std::logic_error("ExceptionHandler needs its AppCommunication (comms)");
  appCommunication = comms->getAppCommunicationService();
  inbox_->mainThread = std::this_thread::get_id();
}

void ExceptionHandler::onEnable() {
  if (callbackId_ != 0) return;
  callbackId_ = engine::Log::addCallback([inbox = inbox_](const engine::LogEntry& entry) { inbox->receive(entry); });
}

void ExceptionHandler::onDisable() {
  if (callbackId_ == 0) return;
  engine::Log::removeCallback(callbackId_);
  callbackId_ = 0;
}

void ExceptionHandler::update() {
  for (const engine::LogEntry& entry : PendingExceptions::instance().take())
    HandleException(entry.text, entry.stackTrace, entry.type);
}

void ExceptionHandler::HandleException(const std::string& condition, const std::string& stackTrace,
                                       engine::LogType type) {
  if (type != engine::LogType::Exception) return;
  try {
    appCommunication->mapCrashed(condition, stackTrace);
  } catch (const std::exception& error) {
    // The report failed: neither restart nor quit for this exception. Logged as an error so
    // that the handler does not see it again.
    engine::Log::error(std::string("Crash report to the host app failed: ") + error.what());
    return;
  }
  if (restartCount > 0) {
    engine::Log::info("Second issue, destroying map " + condition + " " + stackTrace);
    engine().requestQuit();
    return;
  }
  engine::Log::info("First issue, Attempting scene restart: " + condition + " " + stackTrace);
  ++restartCount;
  // Between frames (while a scene is being built, or a host message is handled) a reload
  // would run at once, inside the code that failed; it runs before the next frame instead, so
  // that the failed scene does no more work.
  if (engine().inFrame()) {
    engine().reloadScene();
  } else {
    engine().reloadSceneBeforeNextFrame();
  }
}

}  // namespace skimap
