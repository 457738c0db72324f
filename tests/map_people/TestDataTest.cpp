// The people on the desktop test data source: the log lines of missing people files, and the
// bundled area's user and friends as they were recorded.
#include "bridge/AppCommunication.h"
#include "bridge/ExceptionHandler.h"
#include "bridge/FakeAppCommunicationServiceImpl.h"
#include "bridge/FakeDataSource.h"
#include "engine/core/Camera.h"
#include "engine/device/Device.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiServices.h"
#include "labels/VisibilityChecker.h"
#include "people/FriendAndMeUpdater.h"
#include "people/FriendPlate.h"
#include "scene/MapScene.h"
#include "tests/map_bridge/MapFixture.h"
#include "tests/support/LogRecorder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace skimap::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;

// When the bundled people were recorded (the area tool's --now).
constexpr std::int64_t kRecordedAt = 1798000000000;

// The map on the desktop test data source of a data folder, with its clock at a given time.
class TestDataPeopleTest : public ::testing::Test {
 protected:
  explicit TestDataPeopleTest(std::int64_t utcStart = kRecordedAt)
      : engine_({.screenWidth = 1280, .screenHeight = 800, .dpi = 160,
                 .clock = std::make_shared<engine::ManualClock>(utcStart)}) {
    engine::Log::setEchoToStderr(false);
    engine::installUi(engine_).device.setPlatform(engine::Platform::LinuxEditor);
    ExceptionHandler::restartCount = 0;
    AppCommunication::useService(std::make_shared<FakeAppCommunicationServiceImpl>());
  }
  ~TestDataPeopleTest() override {
    FakeDataSource::PUSHED_FRIENDS_LOCATIONS.reset();
    AppCommunication::useService(nullptr);
    FakeDataSource::applicationDataPath.clear();
  }

  /// Loads the map on a data folder and steps until its area is shown (or the frames run out).
  void runOn(const fs::path& dataPath) {
    FakeDataSource::applicationDataPath = dataPath;
    engine_.loadScene(addMapScene(engine_));
    for (int i = 0; i < 600; ++i) {
      engine_.step(1.0 / 60);
      const CreateTerrain* hub = CreateTerrain::Instance;
      if (hub && hub->firstInitDone && !hub->IsLoadingInProgress() && i > 30) break;
    }
  }
  FriendAndMeUpdater& people() const { return *CreateTerrain::Instance->friendAndMeUpdater; }
  /// The last-seen text of a person key's plate, or "<no plate>".
  std::string lastSeenOf(const std::string& key) const {
    const FriendPlate* plate = nullptr;
    if (key == FriendAndMeUpdater::KEY_USER_PIC) {
      plate = plateOf(people().myLocationPlate);
    } else if (const auto found = people().friendNamesToPlates.find(key); found != people().friendNamesToPlates.end()) {
      plate = plateOf(found->second);
    }
    return plate ? plate->friendLastSeen->text() : "<no plate>";
  }

  LogRecorder log_;
  engine::Engine engine_;
};

TEST_F(TestDataPeopleTest, MissingPeopleFilesLogTheirLines) {
  const fs::path root = fs::temp_directory_path() / ("skimap-people-" + std::to_string(::getpid()));
  fs::create_directories(root / "Editor" / "FakeDataSource");
  std::ofstream(root / "Editor" / "FakeDataSource" / "steyr.json", std::ios::binary) << areaJson();
  runOn(root);
  fs::remove_all(root);
  const std::vector<std::string> errors = log_.texts(engine::LogType::Error);
  EXPECT_THAT(errors, Contains("No json file for own location for area steyr in /Editor/FakeDataSource/"));
  EXPECT_THAT(errors, Contains("No json file for friend locations for area steyr in /Editor/FakeDataSource/"));
  EXPECT_THAT(errors, Contains("No user pictures json file in /Editor/FakeDataSource/"));
  EXPECT_EQ(plateOf(people().myLocationPlate), nullptr);
  EXPECT_TRUE(people().friendNamesToPlates.empty());
}

TEST_F(TestDataPeopleTest, TheBundledPeopleReadAsRecorded) {
  runOn(fs::path(SKIMAP_SOURCE_DIR) / "data");
  ASSERT_TRUE(CreateTerrain::Instance->firstInitDone);
  EXPECT_EQ(lastSeenOf(FriendAndMeUpdater::KEY_USER_PIC), "15s ago");
  EXPECT_EQ(lastSeenOf("Anna"), "2m ago");
  EXPECT_EQ(lastSeenOf("Ben"), "5m ago");
  EXPECT_EQ(lastSeenOf("Chiara"), "1m ago");
  EXPECT_EQ(lastSeenOf("David"), "40m ago") << "older than the cut-off, shown on desktop runs";
  EXPECT_EQ(lastSeenOf("Elif"), "<no plate>") << "outside the area";
  EXPECT_NE(plateOf(people().friendNamesToPlates.at("Anna"))->friendImage->texture(), people().silhouette)
      << "the bundled pictures decode";
}


TEST_F(TestDataPeopleTest, AJumpToAFarFriendPushedByMessageEndsWithTheFriendInSight) {
  runOn(fs::path(SKIMAP_SOURCE_DIR) / "data");
  ASSERT_TRUE(CreateTerrain::Instance->firstInitDone);
  // Zoe stands beyond a ridge from the start view; a slope rises between her and the spot the
  // flight would stand off at from that side.
  const float lat = 42.5690f, lon = 1.7300f;
  const std::string zoe = R"({"locations":[{"name":"Zoe","lat":42.5690,"lon":1.7300,"lastSeen":")" +
                          std::to_string(kRecordedAt - 10000) + R"(","accuracy":8.0,"trail":[]}]})";
  // A host that pushes a friends text answers the following polls with it.
  FakeDataSource::PUSHED_FRIENDS_LOCATIONS = zoe;
  ASSERT_EQ(engine_.find("AppCommunication")->sendMessage("MsgFromApp_Friend_Locations", zoe), 1);
  for (int i = 0; i < 60; ++i) engine_.step(1.0 / 60);
  FakeDataSource::MAP_COMMAND = R"({"command":"jumpToFriend","data1":"Zoe","data2":"","data3":""})";
  for (int i = 0; i < 240; ++i) engine_.step(1.0 / 60);  // past the 3 s friends poll

  const auto found = people().friendNamesToPlates.find("Zoe");
  ASSERT_NE(found, people().friendNamesToPlates.end());
  engine::SceneObject* plate = livePlate(found->second);
  ASSERT_NE(plate, nullptr);
  const CreateTerrain& hub = *CreateTerrain::Instance;
  const engine::Camera& camera = *engine_.mainCamera();
  const engine::Vec3 anchor = hub.GetWorldPosFromLatLon(lat, lon, people().plateHeight);
  const engine::Vec3 raised = hub.downHillPointFrom(anchor, 50) + engine::Vec3{0, 20, 0};
  EXPECT_NEAR(glm::distance(camera.transform().position(), raised), 60, 0.05f) << "the framing distance";
  const engine::Vec3 onScreen = plate->transform().position();
  EXPECT_NEAR(onScreen.x, 640, 2);
  EXPECT_NEAR(onScreen.y, 400, 2);
  EXPECT_GT(onScreen.z, 0);
  const auto* checker = plate->getComponent<VisibilityChecker>();
  ASSERT_NE(checker, nullptr);
  EXPECT_TRUE(checker->isVisible) << "the terrain does not hide her";
  EXPECT_EQ(people().selectedFriendName, "Zoe");
  // Not just over the crest: a small pan of the camera keeps her in sight.
  engine_.mainCamera()->transform().setPosition(camera.transform().position() + engine::Vec3{3, -3, 3});
  for (int i = 0; i < 60; ++i) engine_.step(1.0 / 60);
  EXPECT_TRUE(checker->isVisible) << "after a small pan";
}

}  // namespace
}  // namespace skimap::testing
