// The "synth" mode: a made-up valley that holds every kind of feature the map distinguishes,
// for tests and benchmarks.
//
// It has every lift type, every slope rating, connectors, slopes with and without short names
// and with surfaces, a road with a bridge, a tunnel and a gallery, a pass road, a railway,
// settlements with each label strategy, peaks, every point-of-interest type (a webcam, ones
// with details and booking, a brand, a preview picture, an unknown type), a crowd of points
// of interest at the main valley station and four entry points of which the second is the
// main one. The same seed gives the same area, to the byte.
#pragma once

#include <cstdint>

#include "apps/areagen/convert/AreaModel.h"

namespace skimap::areagen {

/// Default samples per side of the synthetic grid.
inline constexpr int kSyntheticGrid = 256;

/// Makes the synthetic area.
AreaModel makeSyntheticArea(std::uint64_t seed, int gridSize, std::int64_t nowMillis);

}  // namespace skimap::areagen
