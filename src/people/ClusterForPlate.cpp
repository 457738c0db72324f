// The grouping pass over the friends' screen points (see the header).
#include "people/ClusterForPlate.h"

#include "people/FriendAndMeUpdater.h"

#include <algorithm>

namespace skimap {
namespace {

// Pixels the grouping distance grows by for every member a group has.
constexpr float kGrowthPerMember = 5;
// Third component of clusteredUserLoc: marks the value as set.
constexpr float kUserGroupedMark = 2;

// The grouping distance of a group of count members.
float reach(float threshold, int count) { return kGrowthPerMember * static_cast<float>(count) + threshold; }

}  // namespace

// Numbers decide when both texts parse: "999" comes before "1000", while a text comparison would
// put "1000" first. The result is always -1, 0 or 1.
int FriendLocationOrdering::Compare(const FriendLocationRo& x, const FriendLocationRo& y) const {
  const std::optional<std::int64_t> a = parseLastSeen(x.lastSeen);
  const std::optional<std::int64_t> b = parseLastSeen(y.lastSeen);
  if (a && b) return *a < *b ? -1 : (*a > *b ? 1 : 0);
  const int c = x.lastSeen.compare(y.lastSeen);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

FriendGrouping groupFriends(const std::vector<FriendLocationRo>& friends, const std::vector<engine::Vec3>& screenPoints,
                            const std::optional<engine::Vec3>& userPoint, float threshold) {
  FriendGrouping result;
  // With lists of unequal length, the surplus entries are ignored.
  const std::size_t n = std::min(friends.size(), screenPoints.size());
  std::vector<bool> grouped(n, false);
  bool userJoined = false;
  for (std::size_t seed = 0; seed < n; ++seed) {
    if (grouped[seed]) continue;
    const engine::Vec3& P = screenPoints[seed];
    std::vector<std::size_t> members{seed};
    double latSum = friends[seed].lat;
    double lonSum = friends[seed].lon;
    for (std::size_t j = seed + 1; j < n; ++j) {
      // The reach grows while the list is scanned. With a threshold of 40 it is 45 for the seed
      // alone and 50 for two members, so a friend at distance 47 is passed over before the second
      // member joins and accepted after. Friends passed over are not tried again for this seed,
      // but may seed or join a later group.
      if (grouped[j] || glm::distance(P, screenPoints[j]) >= reach(threshold, static_cast<int>(members.size())))
        continue;
      members.push_back(j);
      latSum += friends[j].lat;
      lonSum += friends[j].lon;
    }
    const int count = static_cast<int>(members.size());
    // A friend without a group keeps its own coordinates, which the user takes over when joining
    // it.
    float lat = friends[seed].lat;
    float lon = friends[seed].lon;
    if (count > 1) {
      // Equal times keep the list order.
      std::stable_sort(members.begin(), members.end(),
                       [&](std::size_t x, std::size_t y) { return FriendLocationOrdering{}(friends[x], friends[y]); });
      std::vector<std::string> names;
      for (const std::size_t member : members) names.push_back(friends[member].name);
      lat = static_cast<float>(latSum / count);
      lon = static_cast<float>(lonSum / count);
      // After the sort k is the place in the group, 0 for the longest unseen. Every member carries
      // the same mean position, count and names.
      for (int k = 0; k < count; ++k) {
        grouped[members[k]] = true;
        result.clusterHolder[friends[members[k]].name] = {lat, lon, k, count, names};
      }
    }
    // Uses the final count: with a threshold of 40 and three members the user must be closer than
    // 55 to the seed. The user does not enlarge the count or shift the mean.
    if (!userJoined && userPoint && glm::distance(P, *userPoint) < reach(threshold, count)) {
      result.clusteredUserLoc = {lat, lon, kUserGroupedMark};
      userJoined = true;
    }
  }
  return result;
}

}  // namespace skimap
