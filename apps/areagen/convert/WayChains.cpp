// Chaining of ways.
#include "apps/areagen/convert/WayChains.h"

#include <algorithm>
#include <map>

namespace skimap::areagen {
namespace {

// Grows each chain from the first unused way in input order, first at its back and then at its
// front, looking up neighbours by end node. A way is marked used when it is taken, so it lands in
// one chain only and the loops end even where ways form a ring.
struct Chain {
  Path points;
  std::int64_t front = 0;
  std::int64_t back = 0;
};

}  // namespace

std::vector<Path> chainWays(const std::vector<const OsmWay*>& ways) {
  std::multimap<std::int64_t, std::size_t> byEnd;
  for (std::size_t i = 0; i < ways.size(); ++i) {
    // Ways left out of this index are never joined to another.
    if (ways[i]->nodeIds.size() < 2 || ways[i]->closed()) continue;
    byEnd.emplace(ways[i]->nodeIds.front(), i);
    byEnd.emplace(ways[i]->nodeIds.back(), i);
  }
  std::vector<bool> used(ways.size(), false);
  const auto takeAt = [&](std::int64_t node) -> const OsmWay* {
    const auto [from, to] = byEnd.equal_range(node);
    // Where several ways meet, the earliest unused one in the input wins, as equal keys keep their
    // insertion order.
    for (auto it = from; it != to; ++it) {
      if (!used[it->second]) {
        used[it->second] = true;
        return ways[it->second];
      }
    }
    return nullptr;
  };

  std::vector<Path> chains;
  for (std::size_t i = 0; i < ways.size(); ++i) {
    if (used[i] || ways[i]->points.size() < 2) continue;
    used[i] = true;
    Chain chain{ways[i]->points, ways[i]->nodeIds.front(), ways[i]->nodeIds.back()};
    if (!ways[i]->closed()) {
      while (const OsmWay* next = takeAt(chain.back)) {
        Path add = next->points;
        const bool forward = next->nodeIds.front() == chain.back;
        if (!forward) std::reverse(add.begin(), add.end());
        // The first point is the shared node and is already there: A-B plus C-B, reversed to B-C,
        // gives A-B-C.
        chain.points.insert(chain.points.end(), add.begin() + 1, add.end());
        chain.back = forward ? next->nodeIds.back() : next->nodeIds.front();
      }
      while (const OsmWay* previous = takeAt(chain.front)) {
        Path add = previous->points;
        const bool forward = previous->nodeIds.back() == chain.front;
        if (!forward) std::reverse(add.begin(), add.end());
        chain.points.insert(chain.points.begin(), add.begin(), add.end() - 1);
        chain.front = forward ? previous->nodeIds.front() : previous->nodeIds.back();
      }
    }
    chains.push_back(std::move(chain.points));
  }
  return chains;
}

}  // namespace skimap::areagen
