// The bridge component: which implementation each platform gets, the stored lift states
// message, the host's named messages and the commands they carry.
#include "MapFixture.h"

#include "bridge/FakeAppCommunicationServiceImpl.h"

namespace skimap::testing {
namespace {

struct PlatformCase {
  engine::Platform platform;
  bool testBridge;
};

class PlatformChoiceTest : public ::testing::TestWithParam<PlatformCase> {
 protected:
  PlatformChoiceTest() {
    AppCommunication::useService(nullptr);
    AppCommunication::setProductionFactory([this] { return production_; });
  }
  ~PlatformChoiceTest() override {
    AppCommunication::useService(nullptr);
    AppCommunication::setProductionFactory(nullptr);
  }
  std::shared_ptr<ScriptedHost> production_ = std::make_shared<ScriptedHost>();
};

TEST_P(PlatformChoiceTest, DesktopRunsGetTheTestBridgeAndEveryOtherPlatformTheHostBridge) {
  AppCommunication::init(GetParam().platform);
  const auto service = AppCommunication::appCommunicationService;
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(dynamic_cast<FakeAppCommunicationServiceImpl*>(service.get()) != nullptr, GetParam().testBridge);
  EXPECT_EQ(service == production_, !GetParam().testBridge);
  AppCommunication::init(engine::Platform::Android);  // created once, never replaced
  EXPECT_EQ(AppCommunication::appCommunicationService, service);
}

INSTANTIATE_TEST_SUITE_P(Platforms, PlatformChoiceTest,
                         ::testing::Values(PlatformCase{engine::Platform::LinuxEditor, true},
                                           PlatformCase{engine::Platform::WindowsEditor, true},
                                           PlatformCase{engine::Platform::OSXEditor, true},
                                           PlatformCase{engine::Platform::Android, false},
                                           PlatformCase{engine::Platform::IPhonePlayer, false},
                                           PlatformCase{engine::Platform::LinuxPlayer, false}));

TEST(PlatformChoice, APhoneWithoutRegisteredHostBridgeFailsEveryHostCallLoudly) {
  AppCommunication::useService(nullptr);
  AppCommunication::init(engine::Platform::Android);
  const auto service = AppCommunication::appCommunicationService;
  EXPECT_THROW(service->GetAreaJson(), HostCallError);
  EXPECT_THROW(service->mapCrashed("m", "s"), HostCallError);
  EXPECT_FALSE(service->inDebug());
  AppCommunication::useService(nullptr);
}

TEST_F(MapTest, EveryComponentSharesTheOneBridge) {
  loadMap();
  EXPECT_EQ(hub().appCommunication, host_);
  EXPECT_EQ(engine_.findObjectOfType<ExceptionHandler>()->appCommunication, host_);
}

struct LiftStatesCase {
  const char* name;
  std::optional<std::string> message;
  std::string stored;
};

class LiftStatesMessageTest : public MapTest, public ::testing::WithParamInterface<LiftStatesCase> {};

TEST_P(LiftStatesMessageTest, StoresLongMessagesAndClearsOnShortOnes) {
  loadMap();
  AppCommunication::Lift_States_Msg = "previous";
  engine::MessageArg arg;
  if (GetParam().message) arg = *GetParam().message;
  engine_.find("AppCommunication")->sendMessage("MsgFromApp_Lift_States", arg);
  EXPECT_EQ(AppCommunication::Get_StoredLiftStatesMsg(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LiftStatesMessageTest,
    ::testing::Values(LiftStatesCase{"Null", std::nullopt, ""}, LiftStatesCase{"Empty", std::string(), ""},
                      LiftStatesCase{"EmptyObject", std::string("{}"), ""},
                      LiftStatesCase{"ThreeCharacters", std::string("{ }"), "{ }"},
                      LiftStatesCase{"States", std::string(R"({"states":[]})"), R"({"states":[]})"}),
    [](const ::testing::TestParamInfo<LiftStatesCase>& info) { return std::string(info.param.name); });

TEST_F(MapTest, PauseAndResumeStopAndRestartDrawingWhileThePollingGoesOn) {
  loadMap();
  takeOver(areaJson());
  engine::SceneObject* camera = engine_.findWithTag("MainCamera");
  auto* bridge = engine_.find("AppCommunication");
  bridge->sendMessage("MsgFromApp_JumpTo", std::string(R"({"command":"pause","data1":"","data2":"","data3":""})"));
  EXPECT_FALSE(camera->activeSelf());
  const int checks = host_->calls("GetAreaId");
  stepSeconds(2.5);
  EXPECT_GE(host_->calls("GetAreaId"), checks + 2);
  host_->commands.push_back(R"({"command":"resume"})");
  stepSeconds(1.5);
  EXPECT_TRUE(camera->activeSelf());
}

TEST_F(MapTest, EmptyNullAndUnknownCommandsChangeNothing) {
  loadMap();
  takeOver(areaJson());
  auto* bridge = engine_.find("AppCommunication");
  for (const char* text : {"", "null", "{}", R"({"command":"Pause"})", R"({"command":"jumpToNowhere","data1":"x"})"})
    bridge->sendMessage("MsgFromApp_JumpTo", std::string(text));
  bridge->sendMessage("MsgFromApp_JumpTo", engine::MessageArg());
  EXPECT_TRUE(engine_.findWithTag("MainCamera"));
  EXPECT_TRUE(host_->reportsOf("mapCrashed").empty());
}

TEST_F(MapTest, ACommandArrivingWhileTheAreaLoadsIsDropped) {
  loadMap();
  bool cameraActiveAfterCommand = true;
  hub().contentBuild = [&](CreateTerrain& building) {
    building.DoCommandExecution(std::string(R"({"command":"pause"})"));
    cameraActiveAfterCommand = engine_.findWithTag("MainCamera") != nullptr;
    building.SetLoading(false);
    building.loadingJobFinished();
  };
  takeOver(areaJson());
  EXPECT_TRUE(cameraActiveAfterCommand);
}

TEST_F(MapTest, LogItForwardsToTheHostsLog) {
  loadMap();
  hub().LogIt("hello host");
  ASSERT_EQ(host_->reportsOf("log").size(), 1u);
  EXPECT_EQ(host_->reportsOf("log")[0].args[0], "hello host");
}

}  // namespace
}  // namespace skimap::testing
