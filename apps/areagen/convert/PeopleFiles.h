// The texts that accompany an area in the test data: the user's own location, the friends'
// locations with trails, the pictures of both, and a lift states message.
//
// Five friends: three seen recently on the pistes (two of them close together), one last seen
// 40 minutes ago (beyond the usual 15-minute cut-off) and one outside the area. Times are
// counted back from a given "now", so the texts are repeatable.
#pragma once

#include <cstdint>
#include <string>

#include "apps/areagen/convert/AreaModel.h"

namespace skimap::areagen {

/// The four JSON texts.
struct PeopleFiles {
  std::string ownLocation;       ///< {"lat","lon","accuracy","timeNanos"}
  std::string friendsLocations;  ///< {"locations":[{"name","lat","lon","lastSeen","accuracy","trail"}]}
  std::string pictures;          ///< {"myPicture","pictures":[{"name","picture"}]}
  std::string liftStates;        ///< {"states":[{"id","state"}]}
};

/// Age of the stale friend's last fix, beyond the 15-minute cut-off.
inline constexpr std::int64_t kStaleFriendAgeMillis = 40 * 60 * 1000;

/// Makes the texts for an area that has at least one lift or slope segment.
PeopleFiles makePeopleFiles(const AreaModel& area, std::int64_t nowMillis);

}  // namespace skimap::areagen
