// The crash reporter: listens to the engine's log on every thread, reports each logged
// exception to the host app, and recovers once by restarting the map's scene; a second
// exception in the same process quits the map. Other log entries are ignored.
//
// An exception logged on another thread is queued and handled on the main thread at the next
// frame, so that the report, the restart and the quit all happen where the map runs. The queue
// outlives scene reloads: an entry still waiting when the scene reloads is handled by the next
// scene's handler.
#pragma once

#include "bridge/AppCommunicationService.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace skimap {

class AppCommunication;

/// The crash reporter (see the file comment).
class ExceptionHandler : public engine::Component {
 public:
  /// Restarts caused by an exception in this process; survives scene reloads, never reset.
  static inline std::int32_t restartCount = 0;

  engine::Ref<AppCommunication> comms;                        ///< the host bridge component, set in the scene
  std::shared_ptr<AppCommunicationService> appCommunication;  ///< the host bridge, taken when created

  ExceptionHandler();
  ~ExceptionHandler() override;

  /// Takes the host bridge.
  void awake() override;
  /// Starts listening to the log of all threads.
  void onEnable() override;
  /// Stops listening.
  void onDisable() override;
  /// Handles the exceptions that other threads logged since the last frame.
  void update() override;

  /// The log callback: reports an exception, then restarts the scene the first time and quits
  /// the second time. Runs on the main thread.
  void HandleException(const std::string& condition, const std::string& stackTrace, engine::LogType type);

 private:
  struct Inbox;
  std::shared_ptr<Inbox> inbox_;
  int callbackId_ = 0;
};

}  // namespace skimap
