// The crash reporter: every logged exception is reported; the first restarts the map with the
// host bridge and the stored lift states intact, the second quits. Other entries do nothing,
// exceptions of other threads are handled on the main thread (also after a reload), a restart
// due between frames comes before the next frame, and a failing report neither restarts nor
// quits. Lift states pushed as a text that is not JSON are not met again after the restart.
#include "MapFixture.h"

#include <thread>

namespace skimap::testing {
namespace {

class CrashReporterTest : public MapTest {
 protected:
  void SetUp() override {
    loadMap();
    takeOver(areaJson());
  }
  // A host message whose text is not JSON: the command parse throws out of the handler.
  void sendBrokenCommand() {
    engine_.find("AppCommunication")->sendMessage("MsgFromApp_JumpTo", std::string(R"({"command":)"));
  }
};

TEST_F(CrashReporterTest, TheFirstExceptionRestartsKeepingBridgeAndLiftStatesTheSecondQuits) {
  const std::string states = R"({"states":[{"id":"lift-A","state":"OPEN"}]})";
  engine_.find("AppCommunication")->sendMessage("MsgFromApp_Lift_States", states);
  const auto bridge = AppCommunication::appCommunicationService;

  sendBrokenCommand();
  ASSERT_EQ(host_->reportsOf("mapCrashed").size(), 1u);
  EXPECT_NE(host_->reportsOf("mapCrashed")[0].args[0].find("JsonSyntaxError"), std::string::npos);
  EXPECT_NE(host_->reportsOf("mapCrashed")[0].args[1].find("MsgFromApp_JumpTo"), std::string::npos);
  EXPECT_EQ(ExceptionHandler::restartCount, 1);
  step(1);  // the restart happens at the end of the frame
  EXPECT_EQ(engine_.sceneLoadCount(), 2);
  EXPECT_FALSE(engine_.quitRequested());
  EXPECT_EQ(AppCommunication::appCommunicationService, bridge);
  EXPECT_EQ(AppCommunication::Get_StoredLiftStatesMsg(), states);
  step(1);
  EXPECT_TRUE(hub().firstInitDone);  // the restarted map took the area over again

  stepSeconds(30);  // however much later
  sendBrokenCommand();
  EXPECT_EQ(host_->reportsOf("mapCrashed").size(), 2u);
  EXPECT_TRUE(engine_.quitRequested());
  step(1);
  EXPECT_EQ(engine_.sceneLoadCount(), 2);
}

TEST_F(CrashReporterTest, PushedLiftStatesThatAreNotJsonAreReportedOnceAndNotMetAgainAfterTheRestart) {
  engine_.find("AppCommunication")->sendMessage("MsgFromApp_Lift_States", std::string("<html>busy</html>"));
  ASSERT_EQ(host_->reportsOf("mapCrashed").size(), 1u);
  EXPECT_EQ(AppCommunication::Get_StoredLiftStatesMsg(), "");
  stepSeconds(1);  // the restarted map takes the area over and ends its load
  EXPECT_EQ(engine_.sceneLoadCount(), 2);
  EXPECT_TRUE(hub().firstInitDone);
  EXPECT_FALSE(hub().IsLoadingInProgress());
  EXPECT_EQ(host_->reportsOf("mapCrashed").size(), 1u);
  EXPECT_FALSE(engine_.quitRequested());
}

TEST_F(CrashReporterTest, WarningsErrorsAndPlainLinesTriggerNothing) {
  engine::Log::warning("a warning");
  engine::Log::error("an error");
  engine::Log::write(engine::LogType::Assert, "an assertion");
  engine::Log::info("a line");
  step(1);
  EXPECT_TRUE(host_->reportsOf("mapCrashed").empty());
  EXPECT_EQ(engine_.sceneLoadCount(), 1);
}

TEST_F(CrashReporterTest, AnExceptionOfAnotherThreadIsHandledOnTheMainThreadAtTheNextFrame) {
  std::thread worker([] { engine::Log::write(engine::LogType::Exception, "worker failed", "  at worker"); });
  worker.join();
  EXPECT_TRUE(host_->reportsOf("mapCrashed").empty());
  step(1);
  ASSERT_EQ(host_->reportsOf("mapCrashed").size(), 1u);
  EXPECT_EQ(host_->reportsOf("mapCrashed")[0].args[0], "worker failed");
  EXPECT_EQ(engine_.sceneLoadCount(), 2);
}

TEST_F(CrashReporterTest, AnExceptionOfAnotherThreadStillQueuedAtAReloadIsHandledByTheNextScene) {
  std::thread worker([] { engine::Log::write(engine::LogType::Exception, "worker failed", "  at worker"); });
  worker.join();
  engine_.reloadScene();  // between frames: the scene is rebuilt at once, before the entry is handled
  EXPECT_EQ(engine_.sceneLoadCount(), 2);
  step(1);
  ASSERT_EQ(host_->reportsOf("mapCrashed").size(), 1u);
  EXPECT_EQ(ExceptionHandler::restartCount, 1);
  step(1);
  EXPECT_EQ(engine_.sceneLoadCount(), 3);  // it counted as the first exception: one restart
}

TEST_F(CrashReporterTest, AFailingReportNeitherRestartsNorQuits) {
  LogRecorder log;
  host_->failCrashReports = true;
  sendBrokenCommand();
  step(1);
  EXPECT_EQ(host_->reportsOf("mapCrashed").size(), 1u);
  EXPECT_EQ(ExceptionHandler::restartCount, 0);
  EXPECT_EQ(engine_.sceneLoadCount(), 1);
  EXPECT_FALSE(engine_.quitRequested());
  EXPECT_EQ(log.texts(engine::LogType::Exception).size(), 1u);  // the report's failure is no new exception
}

// An exception between frames restarts the map before the next frame: the failed scene does no
// more work (no takeover, no content build), and that frame is the new scene's first.
TEST_F(MapTest, ARestartDueBetweenFramesLeavesTheFailedSceneNoFrameOfItsOwn) {
  host_->areaJson = areaJson();
  loadMap();
  step(2);
  const int pullsOfTwoFirstFrames = host_->calls("GetAreaJson");
  ASSERT_GT(pullsOfTwoFirstFrames, 0);

  engine_.reloadScene();  // a fresh scene, then an exception before its first frame
  engine_.find("AppCommunication")->sendMessage("MsgFromApp_JumpTo", std::string(R"({"command":)"));
  ASSERT_EQ(ExceptionHandler::restartCount, 1);
  const int pulls = host_->calls("GetAreaJson");
  step(1);
  EXPECT_EQ(engine_.sceneLoadCount(), 3);
  EXPECT_TRUE(hub().firstInitDone);  // the new scene took the area over in this frame
  step(1);
  // Only the new scene pulled the area, in its first two frames, as any scene does.
  EXPECT_EQ(host_->calls("GetAreaJson") - pulls, pullsOfTwoFirstFrames);
  EXPECT_EQ(engine_.sceneLoadCount(), 3);
}

TEST_F(MapTest, ANullLocalisationTextIsReportedAsACrashWhenTheMapIsCreated) {
  host_->localizedStrings = std::nullopt;
  loadMap();
  ASSERT_EQ(host_->reportsOf("mapCrashed").size(), 1u);
  EXPECT_NE(host_->reportsOf("mapCrashed")[0].args[1].find("LocalizedStringProvider"), std::string::npos);
  EXPECT_EQ(ExceptionHandler::restartCount, 1);
  EXPECT_EQ(engine_.sceneLoadCount(), 1);  // not inside the failing build: at the next frame
  step(1);
  EXPECT_EQ(engine_.sceneLoadCount(), 2);
  EXPECT_EQ(host_->reportsOf("mapCrashed").size(), 2u);  // the host still has no strings
  EXPECT_TRUE(engine_.quitRequested());
}

}  // namespace
}  // namespace skimap::testing
