// A command of the host app's queue: a name and its argument.
#pragma once

#include "engine/io/JsonRecord.h"

#include <string>

namespace skimap {

/// One host command ("jumpToLift", "pause", ...).
struct CommandRo {
  std::string command;  ///< the command name
  std::string data1;    ///< its argument (an id or a friend's name)
  std::string data2;    ///< carried, not read
  std::string data3;    ///< carried, not read
};
SKIMAP_RECORD(CommandRo, command, data1, data2, data3)

}  // namespace skimap
