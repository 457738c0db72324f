// Fuzzes the whole takeover of an area without GL: the area JSON becomes records, the elevation
// payload the terrain, and the content build runs on it, in the map scene on a headless engine.
// Beyond crashes and sanitizer reports it checks the promise to the host developer: an area
// that the map does not show has said why in the log.
#include "HeadlessMap.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace skimap::fuzzing;
  const ProblemCounter problems;
  HeadlessMap map;
  map.host().areaJson = std::string(reinterpret_cast<const char*>(data), size);
  map.step(3);  // the takeover, then the content build at the end of its frame
  const skimap::CreateTerrain* hub = skimap::CreateTerrain::Instance;
  const bool shown = hub && hub->firstInitDone.load() && !hub->IsLoadingInProgress() && hub->terrainData;
  if (!shown && size > 0 && problems.count() == 0) fail("an area that is not shown was not explained in the log");
  return 0;
}
