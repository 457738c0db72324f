// Records of the three people texts of the host app: the user's own location, the friends'
// locations with their trails, and the pictures of everyone. Times are milliseconds since
// 1970-01-01 00:00 UTC.
#pragma once

#include "engine/io/JsonRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace skimap {

/// The user's own location.
struct LocationRo {
  float lat = 0;               ///< latitude, degrees
  float lon = 0;               ///< longitude, degrees
  float accuracy = 0;          ///< uncertainty radius, metres
  std::int64_t timeNanos = 0;  ///< time of the fix; read as milliseconds by the map
};
SKIMAP_RECORD(LocationRo, lat, lon, accuracy, timeNanos)

/// One point of a friend's recent track.
struct TrailLocationRo {
  float lat = 0;          ///< latitude, degrees
  float lon = 0;          ///< longitude, degrees
  float accuracy = 0;     ///< uncertainty radius, metres
  std::int64_t time = 0;  ///< time of the point, milliseconds
};
SKIMAP_RECORD(TrailLocationRo, lat, lon, accuracy, time)

/// One friend's location.
struct FriendLocationRo {
  std::string name;                    ///< display name and key of every per-friend table
  float lat = 0;                       ///< latitude, degrees
  float lon = 0;                       ///< longitude, degrees
  std::string lastSeen;                ///< decimal text of the last fix's time, milliseconds
  float accuracy = 0;                  ///< uncertainty radius, metres
  std::vector<TrailLocationRo> trail;  ///< recent track, newest point first
};
SKIMAP_RECORD(FriendLocationRo, name, lat, lon, lastSeen, accuracy, trail)

/// The friends' locations.
struct FriendLocationsRo {
  std::vector<FriendLocationRo> locations;  ///< one entry per friend, in the host's order
};
SKIMAP_RECORD(FriendLocationsRo, locations)

/// One friend's picture.
struct PictureRo {
  std::string name;     ///< the friend's name as in the friends text
  std::string picture;  ///< Base64 text of a JPEG image; may be empty
};
SKIMAP_RECORD(PictureRo, name, picture)

/// The pictures of the user and the friends.
struct PicturesRo {
  std::string myPicture;           ///< the user's own picture, Base64 JPEG; may be empty
  std::vector<PictureRo> pictures;  ///< one entry per friend
};
SKIMAP_RECORD(PicturesRo, myPicture, pictures)

}  // namespace skimap
