// The desktop test data source and its bridge: files read anew from the data folder with the
// exact log lines for missing ones, the command slot that answers once, the canned settings,
// the command injector, and the compiled-in data of the browser-build bridge.
#include "MapFixture.h"

#include "bridge/CommandInjector.h"
#include "bridge/FakeAppCommunicationServiceImpl.h"
#include "bridge/FakeDataSource.h"
#include "bridge/FakeDataSource3V.h"
#include "bridge/FakeDataSourceWebGL.h"
#include "bridge/FakeWebGLAppCommunicationServiceImpl.h"
#include "records/CommandRo.h"
#include "records/LocalizationRo.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace skimap::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// A data folder of its own under the system's temporary folder, removed at the end.
class TestDataSourceTest : public ::testing::Test {
 protected:
  // The test name is part of the folder name, so tests with different names in one run do not see
  // each other's files.
  TestDataSourceTest() {
    engine::Log::setEchoToStderr(false);
    root_ = fs::temp_directory_path() / ("skimap-fake-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Creates missing parents as well. The name of a parameterised test contains a slash, as in
    // ".../Area", so its root lies one level deeper.
    fs::create_directories(root_ / "Editor" / "FakeDataSource");
    FakeDataSource::applicationDataPath = root_;
    // The slot is static and outlives a test; a command left there by an earlier one would
    // otherwise be answered here.
    FakeDataSource::MAP_COMMAND.clear();
  }
  // The static path is reset so that later tests do not look in the removed folder. Passing an
  // error_code keeps remove_all from reporting a failure by an exception, which would end the
  // program if it left a destructor.
  ~TestDataSourceTest() override {
    FakeDataSource::applicationDataPath.clear();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // The stream is a temporary, closed at the end of the statement, so the text is on file before
  // the bridge reads it. Opening truncates, which lets a test replace a file, and binary mode
  // keeps line ends as given.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / "Editor" / "FakeDataSource" / name, std::ios::binary) << text;
  }

  fs::path root_;
  // Constructed before the constructor body sets applicationDataPath, so the bridge has to look
  // the path up at each request and not when it is created.
  FakeAppCommunicationServiceImpl bridge_;
};

// The prefix "steyr" is the area id the bridge answers itself; the pictures file carries no area
// id. Rewriting steyr.json between two calls on the same bridge shows that the text is not cached.
TEST_F(TestDataSourceTest, ReadsTheFilesNamedAfterTheAreaIdAnewOnEveryRequest) {
  write("steyr.json", R"({"name":"first"})");
  write("steyr.location.own.json", R"({"lat":1})");
  write("steyr.location.friends.json", R"({"locations":[]})");
  write("user.pictures.json", R"({"myPicture":""})");
  EXPECT_EQ(bridge_.GetAreaJson(), R"({"name":"first"})");
  EXPECT_EQ(bridge_.GetMyLocationJson(), R"({"lat":1})");
  EXPECT_EQ(bridge_.GetFriendsLocationJson(), R"({"locations":[]})");
  EXPECT_EQ(bridge_.GetFriendPicturesJson(), R"({"myPicture":""})");
  write("steyr.json", R"({"name":"second"})");
  EXPECT_EQ(bridge_.GetAreaJson(), R"({"name":"second"})");
}

struct MissingFileCase {
  const char* name;
  // A pointer to a member function, so that one test body can run the four pulls that read a file.
  std::optional<std::string> (FakeAppCommunicationServiceImpl::*pull)();
  const char* logLine;
};

// Inherits the folder set-up and writes nothing into it, so each pull meets an existing but empty
// folder.
class MissingFileTest : public TestDataSourceTest, public ::testing::WithParamInterface<MissingFileCase> {};

TEST_P(MissingFileTest, AnswersTheEmptyTextAndLogsTheError) {
  LogRecorder log;
  // The answer is an optional, and an empty optional does not equal "". The check therefore
  // demands a text that is present and empty.
  EXPECT_EQ((bridge_.*GetParam().pull)(), "");
  EXPECT_THAT(log.texts(engine::LogType::Error), ElementsAre(GetParam().logLine));
  // The second line names the folder searched, absolute, and the file looked for.
  const std::vector<std::string> info = log.texts(engine::LogType::Log);
  ASSERT_EQ(info.size(), 1u);
  const std::string folder = std::filesystem::absolute(FakeDataSource::folder()).lexically_normal().string();
  // rfind with position 0 can match only at the start, so this tests for a prefix. The file name
  // after " for " is left open.
  EXPECT_EQ(info[0].rfind("searched " + folder + " for ", 0), 0u) << info[0];
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingFileTest,
    ::testing::Values(
        MissingFileCase{"Area", &FakeAppCommunicationServiceImpl::GetAreaJson, "No json area file in /Editor/FakeDataSource/"},
        MissingFileCase{"OwnLocation", &FakeAppCommunicationServiceImpl::GetMyLocationJson,
                        "No json file for own location for area steyr in /Editor/FakeDataSource/"},
        MissingFileCase{"Friends", &FakeAppCommunicationServiceImpl::GetFriendsLocationJson,
                        "No json file for friend locations for area steyr in /Editor/FakeDataSource/"},
        MissingFileCase{"Pictures", &FakeAppCommunicationServiceImpl::GetFriendPicturesJson,
                        "No user pictures json file in /Editor/FakeDataSource/"}),
    [](const ::testing::TestParamInfo<MissingFileCase>& info) { return std::string(info.param.name); });

// The answer equals that for a missing file; only the absence of an error line tells the two
// apart.
TEST_F(TestDataSourceTest, AnEmptyFileIsReadAsItIsWithoutAnError) {
  LogRecorder log;
  write("steyr.json", "");
  EXPECT_EQ(bridge_.GetAreaJson(), "");
  EXPECT_TRUE(log.texts(engine::LogType::Error).empty());
}

// b.json is written first, yet "*.json" gives "A": the order of names decides, not the order of
// creation. A pattern without a match gives the empty text.
TEST_F(TestDataSourceTest, AFileNamePatternTakesTheFirstMatchingFileInNameOrder) {
  write("b.json", "B");
  write("a.json", "A");
  write("a.txt", "T");
  EXPECT_EQ(FakeDataSource::getAreaFile("*.json"), "A");
  EXPECT_EQ(FakeDataSource::getAreaFile("?.txt"), "T");
  EXPECT_EQ(FakeDataSource::getAreaFile("c*"), "");
  // A plain name is the file of that name; a folder part never leads out of the folder.
  EXPECT_EQ(FakeDataSource::getAreaFile("b.json"), "B");
  EXPECT_EQ(FakeDataSource::getAreaFile("c.json"), "");
  EXPECT_EQ(FakeDataSource::getAreaFile(""), "");
  EXPECT_EQ(FakeDataSource::getAreaFile("."), "");
  // This file really exists one level above the searched folder, so the empty answer below comes
  // from refusing the path and not from a missing file.
  std::ofstream(root_ / "Editor" / "outside.json", std::ios::binary) << "O";
  EXPECT_EQ(FakeDataSource::getAreaFile("../outside.json"), "");
}

TEST_F(TestDataSourceTest, TheCommandSlotAnswersOnceThenTheEmptyText) {
  FakeDataSource::MAP_COMMAND = R"({"command":"pause"})";
  EXPECT_EQ(bridge_.GetAndClearCommandJson(), R"({"command":"pause"})");
  EXPECT_EQ(bridge_.GetAndClearCommandJson(), "");
  EXPECT_EQ(bridge_.GetAndClearCommandJson(), "");
}

TEST_F(TestDataSourceTest, AnswersTheCannedSettingsAndLogsTheReports) {
  EXPECT_EQ(bridge_.GetAreaId(), "steyr");
  EXPECT_EQ(bridge_.GetAreaJsonHash(), "123");
  EXPECT_EQ(bridge_.GetSlopeLiftVersion(), 0);
  EXPECT_EQ(bridge_.GetDistanceForCapping(), 300);
  EXPECT_EQ(bridge_.GetEntryPointHLRadius(), 400);
  EXPECT_EQ(bridge_.GetReplayAnimationDuration(), 6);
  EXPECT_TRUE(bridge_.GetShowReplayButton());
  EXPECT_FALSE(bridge_.GetDisableLiftPlates());
  EXPECT_FALSE(bridge_.GetDisableAllPois());
  EXPECT_EQ(bridge_.GetCutoffDurationInMinutes(), 15);
  EXPECT_TRUE(bridge_.inDebug());
  EXPECT_EQ(bridge_.systemLanguage(), "ullalaEN");
  EXPECT_EQ(bridge_.GetFieldOfView(), "69");
  const auto strings = engine::parseRecord<LocalizationRo>(*bridge_.GetLocalizedStringsJson());
  EXPECT_EQ(strings.loading, "Loading area...");
  EXPECT_EQ(strings.webcamAltitude, "auf %@ gelegen");

  // Recording starts after the settings have been pulled, because the exact lists below would fail
  // on any additional line. A crash report is logged as two errors, message first and then stack
  // trace; the other two reports are ordinary log lines.
  LogRecorder log;
  bridge_.kelmoToMobileApp("poi-1", "hut", true);
  bridge_.kelmoToShowWebcam("cam-2");
  bridge_.mapCrashed("boom", "  at here");
  EXPECT_THAT(log.texts(engine::LogType::Log),
              ElementsAre("sending message to Main App: poi-1 hut true", "sending message to start webview: cam-2"));
  EXPECT_THAT(log.texts(engine::LogType::Error), ElementsAre("Map crashed! boom", "  at here"));
}

TEST_F(TestDataSourceTest, TheCommandInjectorAlternatesPauseAndResumeEveryFiveSeconds) {
  engine::Engine engine({.clock = std::make_shared<engine::ManualClock>()});
  engine.construct([&] { engine.createObject("Injector").addComponent<CommandInjector>(); });
  std::vector<std::string> commands;
  // 960 frames of 1/60 s make 16 simulated seconds: commands fall due at about 5, 10 and 15 s, and
  // a fourth at 20 s lies outside.
  for (int frame = 0; frame < 60 * 16; ++frame) {
    engine.step(1.0 / 60);
    // Reading through the bridge also empties the slot. Without that, the same command would be
    // collected again on each following frame.
    if (!FakeDataSource::MAP_COMMAND.empty()) {
      commands.push_back(engine::parseRecord<CommandRo>(*bridge_.GetAndClearCommandJson()).command);
    }
  }
  EXPECT_THAT(commands, ElementsAre("pause", "resume", "pause"));
}

TEST(CompiledInTestData, TheBrowserBridgeAnswersTheBundledAreaAndItsSettings) {
  FakeWebGLAppCommunicationServiceImpl bridge;
  const AreaRo area = engine::parseRecord<AreaRo>(*bridge.GetAreaJson());
  EXPECT_FALSE(area.elevation.empty());
  EXPECT_FALSE(area.lifts.empty());
  EXPECT_EQ(bridge.GetAreaId(), "115d0c30-4baa-4ea9-a2b8-a7eaf3908c15");
  EXPECT_EQ(bridge.GetDistanceForCapping(), 460);
  EXPECT_EQ(bridge.GetEntryPointHLRadius(), 30);
  EXPECT_FALSE(bridge.inDebug());
  EXPECT_EQ(bridge.systemLanguage(), "test");
  EXPECT_EQ(engine::parseRecord<LocalizationRo>(*bridge.GetLocalizedStringsJson()).webcamAltitude,
            "webcam altitude: %@");
  EXPECT_NE(bridge.GetFriendsLocationJson()->find("locations"), std::string::npos);
  EXPECT_EQ(FakeDataSource3V::AREA_JSON, FakeDataSourceWebGL::AREA_JSON);
  FakeDataSource3V::MAP_COMMAND = "kept";  // each source has its own command slot

  // The command goes into the slot this bridge reads. The last check shows that taking it leaves
  // the other source's slot untouched.
  FakeDataSourceWebGL::MAP_COMMAND = R"({"command":"resume"})";
  EXPECT_EQ(bridge.GetAndClearCommandJson(), R"({"command":"resume"})");
  EXPECT_EQ(bridge.GetAndClearCommandJson(), "");
  EXPECT_EQ(FakeDataSource3V::MAP_COMMAND, "kept");
}

TEST(BundledTestArea, TheDesktopMapTakesOverTheBundledArea) {
  FakeDataSource::applicationDataPath = std::string(SKIMAP_SOURCE_DIR) + "/data";
  FakeAppCommunicationServiceImpl bridge;
  const std::optional<std::string> json = bridge.GetAreaJson();
  // Reset before the first assertion: there is no fixture to clean up here, and a failing ASSERT
  // returns at once, which would leave the static path set for later tests.
  FakeDataSource::applicationDataPath.clear();
  ASSERT_TRUE(json && !json->empty());
  const AreaRo area = engine::parseRecord<AreaRo>(*json);
  EXPECT_EQ(area.name, "Grandvalira");
  EXPECT_FALSE(area.entrypoints.empty());
}

}  // namespace
}  // namespace skimap::testing
