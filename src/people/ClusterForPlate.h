// Grouping of friends whose plates fall on nearly the same spot of the screen.
//
// Each friend of the list, in list order, seeds a group unless an earlier group took it; every
// later friend not yet grouped joins when its screen point (x, y and depth) lies closer to the
// seed's than the threshold plus 5 pixels per member the group has at that moment. Distances
// are always measured from the seed, so a group does not creep along a chain of friends. A
// group of two or more is ordered by last-seen time, longest unseen first, and gives each
// member its place on the group's staircase; the user joins the first group (or single
// friend) whose seed lies within the same grown threshold of the user's screen point.
#pragma once

#include "engine/math/MathTypes.h"
#include "records/LocationRo.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skimap {

/// One grouped friend: the group's mean position, this friend's place in it and the group.
struct ClusterForPlate {
  float lat = 0;                   ///< the group's mean latitude
  float lon = 0;                   ///< the group's mean longitude
  std::int32_t position = 0;       ///< this friend's index in the group's order, from 0
  std::int32_t memberCount = 0;    ///< the group's size, at least 2
  std::vector<std::string> names;  ///< the members' names in the group's order

  bool operator==(const ClusterForPlate&) const = default;
};

/// The order of a group's members: by "lastSeen", longest unseen first.
///
/// Two times that both read as decimal integers compare as numbers, which for the usual
/// 13-digit millisecond texts is the same as comparing the texts; anything else compares as
/// text. Equal times give 0: the grouping then keeps the friends' list order.
struct FriendLocationOrdering {
  /// Negative when x comes first, positive when y does, 0 for equal times.
  int Compare(const FriendLocationRo& x, const FriendLocationRo& y) const;
  /// True when x comes strictly before y.
  bool operator()(const FriendLocationRo& x, const FriendLocationRo& y) const { return Compare(x, y) < 0; }
};

/// The result of one grouping pass.
struct FriendGrouping {
  std::map<std::string, ClusterForPlate> clusterHolder;  ///< every friend of a group of two or more
  engine::Vec3 clusteredUserLoc{0};  ///< (group lat, group lon, 2) when the user joined, else zero
};

/// Groups the friends by their screen points (one per friend, in list order) with the base
/// threshold in pixels; userPoint is the user's screen point when there is an own location.
FriendGrouping groupFriends(const std::vector<FriendLocationRo>& friends, const std::vector<engine::Vec3>& screenPoints,
                            const std::optional<engine::Vec3>& userPoint, float threshold);

}  // namespace skimap
