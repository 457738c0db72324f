// Joining OpenStreetMap ways that continue one another into longer lines.
#pragma once

#include <vector>

#include "apps/areagen/convert/OsmReader.h"

namespace skimap::areagen {

/// The ways joined end to end wherever one ends at a node where another starts or ends (a way
/// is turned round where needed), in input order of each chain's first way. Closed ways stay
/// alone.
std::vector<Path> chainWays(const std::vector<const OsmWay*>& ways);

}  // namespace skimap::areagen
