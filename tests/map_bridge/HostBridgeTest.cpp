// The bridge component: which implementation each platform gets, the stored lift states
// message, the host's named messages and the commands they carry.
#include "MapFixture.h"

#include "bridge/FakeAppCommunicationServiceImpl.h"
#include "bridge/FakeDataSource.h"
#include "capi/CallbackBridge.h"

#include <filesystem>
#include <functional>
#include <random>

namespace skimap::testing {
namespace {

// One platform and the bridge `init` must pick for it: `testBridge` true expects a
// `FakeAppCommunicationServiceImpl`, false expects the very object that the registered factory
// returns.
struct PlatformCase {
  engine::Platform platform;
  bool testBridge;
};

// The service and the factory are class-wide state that outlives a test. Each test therefore
// starts without a service, because `init` keeps one that is already there.
class PlatformChoiceTest : public ::testing::TestWithParam<PlatformCase> {
 protected:
  PlatformChoiceTest() {
    AppCommunication::useService(nullptr);
    AppCommunication::setProductionFactory([this] { return production_; });
  }
  // The factory lambda captures `this`, so it has to be unregistered before the fixture goes;
  // otherwise a later `init` could call into a destroyed object.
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
  // For the editor rows Android would select the other bridge, so an unchanged pointer shows that
  // a second `init` does not choose again.
  AppCommunication::init(engine::Platform::Android);  // created once, never replaced
  EXPECT_EQ(AppCommunication::appCommunicationService, service);
}

// The split is between editors and everything else: `LinuxPlayer` gets the host bridge although
// `LinuxEditor` gets the test bridge.
INSTANTIATE_TEST_SUITE_P(Platforms, PlatformChoiceTest,
                         ::testing::Values(PlatformCase{engine::Platform::LinuxEditor, true},
                                           PlatformCase{engine::Platform::WindowsEditor, true},
                                           PlatformCase{engine::Platform::OSXEditor, true},
                                           PlatformCase{engine::Platform::Android, false},
                                           PlatformCase{engine::Platform::IPhonePlayer, false},
                                           PlatformCase{engine::Platform::LinuxPlayer, false}));

// With no factory registered, `init` still leaves a service object rather than null. Its host
// calls throw `HostCallError`, while `inDebug` answers false without throwing.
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

// A message and the text that must be stored after it. A `message` of `nullopt` is sent as an
// empty `MessageArg`, which differs from sending an empty string.
struct LiftStatesCase {
  const char* name;
  std::optional<std::string> message;
  std::string stored;
};

class LiftStatesMessageTest : public MapTest, public ::testing::WithParamInterface<LiftStatesCase> {};

// The rows pin the limit between two and three characters: "{}" clears the store, "{ }" is kept
// unchanged.
TEST_P(LiftStatesMessageTest, StoresLongMessagesAndClearsOnShortOnes) {
  loadMap();
  // A text is stored beforehand so that an empty result proves the message cleared it, not merely
  // that nothing was stored.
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
  // The pointer is taken before the pause, because `findWithTag` does not return the camera object
  // once it is inactive.
  engine::SceneObject* camera = engine_.findWithTag("MainCamera");
  auto* bridge = engine_.find("AppCommunication");
  bridge->sendMessage("MsgFromApp_JumpTo", std::string(R"({"command":"pause","data1":"","data2":"","data3":""})"));
  EXPECT_FALSE(camera->activeSelf());
  const int checks = host_->calls("GetAreaId");
  stepSeconds(2.5);
  EXPECT_GE(host_->calls("GetAreaId"), checks + 2);
  // The resume command is queued at the host instead of sent as a message, so it can only arrive
  // through the polling. The camera coming back thus shows that a paused map still fetches
  // commands; checks come about once a second, so 1.5 s covers one.
  host_->commands.push_back(R"({"command":"resume"})");
  stepSeconds(1.5);
  EXPECT_TRUE(camera->activeSelf());
}

// "Pause" with a capital counts as unknown, since command names are case-sensitive. If any of
// these texts had paused the map, `findWithTag` would no longer find the camera.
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
  // Replacing the content build lets the command arrive in the middle of loading. The replacement
  // must end the load itself, as `takeOver` steps until loading is over. The locals captured by
  // reference stay alive because the build runs within that call.
  hub().contentBuild = [&](CreateTerrain& building) -> engine::Task {
    building.DoCommandExecution(std::string(R"({"command":"pause"})"));
    cameraActiveAfterCommand = engine_.findWithTag("MainCamera") != nullptr;
    building.SetLoading(false);
    building.loadingJobFinished();
    co_return;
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

// The host's area text is copied once on its way in (by the bridge, with room for the parser);
// from there the elevation payload stays where that copy holds it: the area record points into
// it, and the grid is decoded from it.
TEST_F(MapTest, TheElevationPayloadIsReadWhereTheHostsTextHoldsIt) {
  AreaRo area = engine::parseRecord<AreaRo>(areaJson());
  std::mt19937 random(5);
  std::string grid = "{\"width\":64,\"height\":64,\"metres\":[";
  // Random heights from 1000 to 1699 compress poorly, which keeps the payload large after gzip;
  // the fixed seed makes it the same on each run.
  for (int i = 0; i < 64 * 64; ++i) grid += (i ? "," : "") + std::to_string(1000 + random() % 700);
  area.elevation = engine::base64Encode(engine::gzipCompress(grid + "]}"));
  // The 8 x 8 grid of `areaJson` is replaced by 64 x 64 to reach this size; a shorter payload ends
  // the test here.
  ASSERT_GE(area.elevation.size(), engine::kSharedStringMinimum);
  loadMap();
  takeOver(engine::recordToJson(area));

  const std::string_view handed = host_->handedAreaJson;
  const std::string_view payload = hub().area->elevation.view();
  EXPECT_EQ(payload, area.elevation.view());
  // The two pointers may belong to different buffers, where the built-in `<=` gives no specified
  // result. `std::less_equal` orders any two pointers, so the range check is valid even when it
  // fails.
  const std::less_equal<const char*> notAfter;
  EXPECT_TRUE(notAfter(handed.data(), payload.data()) && notAfter(payload.data() + payload.size(), handed.data() + handed.size()))
      << "the payload was copied out of the host's text";
  // A width of 64 rather than 8 shows that the grid was decoded from the replaced payload.
  ASSERT_NE(hub().elevationDataRo, nullptr);
  EXPECT_EQ(hub().elevationDataRo->width, 64);
}

// Each way a host's area text comes in makes one copy of it, with the spare room that lets the
// parser read it in place (so that it is not copied again into a padded buffer).
TEST(HostTexts, EveryWayInHandsTheAreaTextWithTheParsersRoom) {
  // The text is taken by reference and checked directly on the returned value, since copying a
  // `std::string` need not preserve its spare capacity.
  const auto roomy = [](const std::optional<std::string>& text) {
    return text && !text->empty() && text->capacity() >= text->size() + engine::kJsonTextPadding;
  };
  // The C callback table: the host sets the text inside its callback.
  skimap_bridge table{};
  // The lambda captures nothing, so it converts to the plain function pointer the C table needs.
  table.get_area_json = [](void*, skimap_text* out) { return static_cast<int>(skimap_text_set(out, R"({"name":"Testalp"})")); };
  capi::CallbackBridge callbacks(table);
  EXPECT_TRUE(roomy(callbacks.GetAreaJson()));
  // The test data source of the desktop viewer reads the area file.
  FakeDataSource::applicationDataPath = std::filesystem::path(SKIMAP_SOURCE_DIR) / "data";
  FakeAppCommunicationServiceImpl files;
  EXPECT_TRUE(roomy(files.GetAreaJson()));
  // The path is static, so it is cleared to keep later tests from inheriting this data folder.
  FakeDataSource::applicationDataPath.clear();
}

}  // namespace
}  // namespace skimap::testing
