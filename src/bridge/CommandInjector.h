// Plays the host app's command queue in desktop runs: every 5 seconds it puts a "pause" or,
// the next time, a "resume" command into the test data source's command slot, which the map's
// polling then fetches.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <string>

namespace skimap {

/// Alternating pause/resume commands for the test data source (see the file comment).
class CommandInjector : public engine::Component {
 public:
  bool running = true;  ///< the next command is "pause" when true, "resume" when false
  std::string friendName = "Anna";  ///< data1 of the commands (a friend of the test data)

  /// Starts the injecting task when the component first becomes active.
  void start() override;

 private:
  engine::Task InjectCommands();
  engine::TaskHandle task_;
};

}  // namespace skimap
