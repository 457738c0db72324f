// The command injector's task.
#include "bridge/CommandInjector.h"

#include "bridge/FakeDataSource.h"
#include "records/CommandRo.h"

namespace skimap {

void CommandInjector::start() { task_ = startTask(InjectCommands(), "InjectCommands"); }

engine::Task CommandInjector::InjectCommands() {
  for (;;) {
    // Waiting first means the first command, a pause by default, comes five seconds after the
    // start.
    co_await engine::waitSeconds(5);
    CommandRo command;
    command.command = running ? "pause" : "resume";
    command.data1 = friendName;
    // Overwrites the slot, so a command not yet fetched is replaced, not queued.
    FakeDataSource::MAP_COMMAND = engine::recordToJson(command);
    running = !running;
  }
}

}  // namespace skimap
