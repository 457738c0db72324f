// The process start from /proc/self/stat (field 22, clock ticks after boot) against the boot
// clock.
#include "apps/skimap/ProcessClock.h"

#include "engine/core/Log.h"

#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace skimap {

double millisecondsSinceProcessStart() {
  std::ifstream file("/proc/self/stat");
  std::string stat;
  std::getline(file, stat);
  // The command name (field 2) is in parentheses and may hold spaces: the fields after it
  // start behind the last ')', with the state as field 3.
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return -1;
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string field;
  for (int number = 3; number < 22 && fields >> field; ++number) {
  }
  unsigned long long startTicks = 0;
  if (!(fields >> startTicks)) return -1;
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double nowMs = double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
  return nowMs - double(startTicks) * 1e3 / double(ticksPerSecond);
}

void logTimeSinceProcessStart(const std::string& what) {
  const double ms = millisecondsSinceProcessStart();
  if (ms >= 0) engine::Log::info(what + " after " + std::to_string(std::lround(ms)) + " ms");
}

}  // namespace skimap
