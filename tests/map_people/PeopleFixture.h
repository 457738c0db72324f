// The map scene on a scripted host with the people texts the tests set: own location,
// friends and pictures built from small helpers, and access to the plates.
#pragma once

#include "engine/core/Camera.h"
#include "engine/device/Device.h"
#include "engine/io/Base64.h"
#include "engine/io/ImageCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "people/FriendAndMeUpdater.h"
#include "people/FriendPlate.h"
#include "tests/map_bridge/MapFixture.h"

#include <turbojpeg.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace skimap::testing {

/// A friend of a friends text.
struct TestFriend {
  /// A friend at a position, last seen at a time (empty: the current time), with a trail.
  TestFriend(std::string name, float lat = 47.39f, float lon = 10.86f, std::string lastSeen = {}, int trailPoints = 0)
      : name(std::move(name)), lat(lat), lon(lon), lastSeen(std::move(lastSeen)), trailPoints(trailPoints) {}
  std::string name;      ///< the name
  float lat;             ///< latitude
  float lon;             ///< longitude
  std::string lastSeen;  ///< decimal text; empty: the current time
  int trailPoints;       ///< points of the trail
  float accuracy = 10;   ///< metres
};

/// The texture a plate shows.
inline const engine::Texture* pictureShown(const FriendPlate& plate) { return plate.friendImage->texture().get(); }

/// The map with people (see the file comment).
class PeopleTest : public MapTest {
 protected:
  // The test area's boundary (areaJson of MapFixture.h).
  static constexpr float kTop = 47.45352f, kBottom = 47.32528f, kLeft = 10.79417f, kRight = 10.93877f;

  /// Loads the map on a platform and takes over the test area.
  void startMap(engine::Platform platform = engine::Platform::Android) {
    engine_.system<engine::Device>()->setPlatform(platform);
    loadMap();
    takeOver(areaJson());
  }

  /// Delivers a host message with a text to the host bridge object.
  void deliverMessage(const std::string& method, const std::string& text) {
    ASSERT_EQ(object("AppCommunication")->sendMessage(method, text), 1) << method;
  }

  /// The people component.
  FriendAndMeUpdater& people() const { return *hub().friendAndMeUpdater; }
  /// The current time of the people component, milliseconds.
  std::int64_t now() const { return static_cast<std::int64_t>(people().currentTimeMillis()); }

  /// An own location text.
  static std::string ownJson(float lat, float lon, float accuracy = 12, std::int64_t time = 0) {
    return engine::recordToJson(LocationRo{lat, lon, accuracy, time});
  }
  /// A friends text.
  std::string friendsJson(const std::vector<TestFriend>& friends) const {
    FriendLocationsRo record;
    for (const TestFriend& f : friends) {
      FriendLocationRo entry{f.name, f.lat, f.lon, f.lastSeen.empty() ? std::to_string(now()) : f.lastSeen,
                             f.accuracy, {}};
      for (int i = 0; i < f.trailPoints; ++i) entry.trail.push_back({f.lat, f.lon, f.accuracy, now() - i * 1000});
      record.locations.push_back(entry);
    }
    return engine::recordToJson(record);
  }

  /// The plate object of a friend, or null.
  engine::SceneObject* friendPlateObject(const std::string& name) const {
    const auto found = people().friendNamesToPlates.find(name);
    return found == people().friendNamesToPlates.end() ? nullptr : livePlate(found->second);
  }
  /// The FriendPlate of a friend, or null.
  FriendPlate* friendPlate(const std::string& name) const {
    engine::SceneObject* object = friendPlateObject(name);
    return object ? object->getComponent<FriendPlate>() : nullptr;
  }
  /// The own plate's FriendPlate, or null.
  FriendPlate* ownPlate() const { return plateOf(people().myLocationPlate); }
};

/// A small JPEG of one colour, as Base64 text.
inline std::string jpegBase64(std::uint8_t r, std::uint8_t g, std::uint8_t b, int side = 16) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = r, rgba[i + 1] = g, rgba[i + 2] = b, rgba[i + 3] = 255;
  const std::unique_ptr<void, decltype(&tjDestroy)> encoder(tjInitCompress(), &tjDestroy);
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  EXPECT_EQ(tjCompress2(encoder.get(), rgba.data(), side, 0, side, TJPF_RGBA, &jpeg, &size, TJSAMP_444, 95, 0), 0);
  std::string text = engine::base64Encode(std::span<const std::uint8_t>(jpeg, size));
  tjFree(jpeg);
  return text;
}

}  // namespace skimap::testing
