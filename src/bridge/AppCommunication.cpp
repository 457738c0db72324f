// The host bridge component: implementation choice and the handlers of the host's messages.
#include "bridge/AppCommunication.h"

#include "ar/AR_MNG.h"
#include "bridge/FakeAppCommunicationServiceImpl.h"
#include "camera/MyCameraController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "people/FriendAndMeUpdater.h"
#include "terrain/CreateTerrain.h"

#include <utility>

namespace skimap {
namespace {

// A host message's text: the host may pass a text, an optional text or nothing (null).
std::optional<std::string> messageText(const engine::MessageArg& arg) {
  // The any_cast attempts below match the exact stored type only, so each form a host may send
  // needs its own line.
  if (!arg.has_value()) return std::nullopt;
  if (const auto* text = std::any_cast<std::string>(&arg)) return *text;
  if (const auto* maybe = std::any_cast<std::optional<std::string>>(&arg)) return *maybe;
  if (const auto* chars = std::any_cast<const char*>(&arg)) {
    // Building a std::string from a null pointer is undefined, so a null text becomes "no text"
    // first.
    if (*chars == nullptr) return std::nullopt;
    return std::string(*chars);
  }
  // An argument of another type, such as a number sent to a text message, is reported by an
  // exception and not taken for an empty message.
  throw std::bad_any_cast();
}

// A number of seconds, sent as a number or as its decimal text.
float messageSeconds(const engine::MessageArg& arg) {
  if (const auto* f = std::any_cast<float>(&arg)) return *f;
  if (const auto* d = std::any_cast<double>(&arg)) return static_cast<float>(*d);
  if (const auto* i = std::any_cast<int>(&arg)) return static_cast<float>(*i);
  // Anything but a float, double or int is read as text: "2.5" gives 2.5 seconds, no text gives 0,
  // and an unsupported type throws from messageText.
  const std::optional<std::string> text = messageText(arg);
  if (!text) return 0;
  // std::stof throws when the text does not start with a number, which includes an empty text.
  return std::stof(*text);
}

// The hub, when it exists and reports no load in progress.
CreateTerrain* idleHub() {
  CreateTerrain* hub = CreateTerrain::Instance;
  // Callers get null both for no hub and for a busy one, so a single test drops the message in
  // either case.
  return hub && !hub->IsLoadingInProgress() ? hub : nullptr;
}

// Stands in where no production bridge is registered. Calls throw HostCallError with the stored
// reason, log and mapCrashed included; inDebug, systemLanguage and GetFieldOfView return constants
// instead.
class MissingHostBridge final : public AppCommunicationService {
 public:
  explicit MissingHostBridge(std::string reason) : reason_(std::move(reason)) {}
  std::int32_t GetSlopeLiftVersion() override { fail(); }
  std::optional<std::string> GetAreaJson() override { fail(); }
  std::optional<std::string> GetAreaJsonHash() override { fail(); }
  std::optional<std::string> GetLocalizedStringsJson() override { fail(); }
  std::optional<std::string> GetAreaId() override { fail(); }
  std::optional<std::string> GetMyLocationJson() override { fail(); }
  std::optional<std::string> GetFriendPicturesJson() override { fail(); }
  std::optional<std::string> GetFriendsLocationJson() override { fail(); }
  std::int32_t GetDistanceForCapping() override { fail(); }
  std::int32_t GetEntryPointHLRadius() override { fail(); }
  std::int32_t GetReplayAnimationDuration() override { fail(); }
  bool GetShowReplayButton() override { fail(); }
  bool GetDisableLiftPlates() override { fail(); }
  bool GetDisableAllPois() override { fail(); }
  std::int32_t GetCutoffDurationInMinutes() override { fail(); }
  std::optional<std::string> GetAndClearCommandJson() override { fail(); }
  void BackTouchedOnMap() override { fail(); }
  bool inDebug() override { return false; }
  void log(const std::string&) override { fail(); }
  void mapCrashed(const std::string&, const std::string&) override { fail(); }
  void kelmoToMobileApp(const std::string&, const std::string&, bool) override { fail(); }
  void kelmoToShowWebcam(const std::string&) override { fail(); }
  std::string systemLanguage() override { return "test"; }
  std::string GetFieldOfView() override { return "69"; }

 private:
  // Marked noreturn so that overrides with a result can consist of this call alone, without a
  // return statement.
  [[noreturn]] void fail() const { throw HostCallError(reason_); }
  std::string reason_;
};

}  // namespace

engine::Platform runningPlatform(const engine::Engine& engine) {
  const engine::Device* device = engine.system<engine::Device>();
  return device ? device->platform() : engine::Device::processPlatform();
}

std::shared_ptr<AppCommunicationService> makeMissingHostBridge(std::string reason) {
  return std::make_shared<MissingHostBridge>(std::move(reason));
}

AppCommunication::AppCommunication() {
  // Binds a message name to a handler: the argument first goes through messageText, so handlers
  // see one optional text whatever form the host sent.
  const auto text = [this](const char* name, void (AppCommunication::*handler)(const std::optional<std::string>&)) {
    answerAny(name, [this, handler](const engine::MessageArg& arg) { (this->*handler)(messageText(arg)); });
  };
  text("MsgFromApp_JumpTo", &AppCommunication::MsgFromApp_JumpTo);
  text("MsgFromApp_Own_Location", &AppCommunication::MsgFromApp_Own_Location);
  text("MsgFromApp_Friend_Locations", &AppCommunication::MsgFromApp_Friend_Locations);
  text("MsgFromApp_Lift_States", &AppCommunication::MsgFromApp_Lift_States);
  text("MsgFromApp_Distance_For_Capping", &AppCommunication::MsgFromApp_Distance_For_Capping);
  text("MsgFromApp_Augmented_Reality_Mode", &AppCommunication::MsgFromApp_Augmented_Reality_Mode);
  text("MsgFromApp_Video_Configuration", &AppCommunication::MsgFromApp_Video_Configuration);
  text("UpdateMyLocation", &AppCommunication::UpdateMyLocation);
  text("UpdateFriendsLocations", &AppCommunication::UpdateFriendsLocations);
  // Registered apart from the others because its argument is a number of seconds, not a text.
  answerAny("UpdateUI", [this](const engine::MessageArg& arg) { UpdateUI(messageSeconds(arg)); });
}

void AppCommunication::awake() { getAppCommunicationService(); }

std::shared_ptr<AppCommunicationService> AppCommunication::getAppCommunicationService() {
  // The bridge is shared by the whole process, so the platform matters only to the first caller.
  // Creating it on demand also lets another component, such as AR_MNG in its awake, ask before
  // this one has awoken.
  if (!appCommunicationService) init(runningPlatform(engine()));
  return appCommunicationService;
}

bool AppCommunication::usesTestBridge(engine::Platform platform) {
  return platform == engine::Platform::WindowsEditor || platform == engine::Platform::OSXEditor ||
         platform == engine::Platform::LinuxEditor;
}

void AppCommunication::init(engine::Platform platform) {
  // Leaving before the clear keeps the stored lift states when a scene is reloaded; they are
  // emptied only when a bridge is about to be made.
  if (appCommunicationService) return;
  Lift_States_Msg.clear();
  // Tested before the factory, so a desktop development run gets the test bridge even when a
  // production factory is registered.
  if (usesTestBridge(platform)) {
    appCommunicationService = std::make_shared<FakeAppCommunicationServiceImpl>();
  } else if (productionFactory_) {
    // A factory that returns null leaves the bridge unset, and the next request calls it again.
    appCommunicationService = productionFactory_();
  } else {
    // This bridge is kept like any other: a factory registered afterwards has no effect while it
    // is in place, because init returns at once.
    appCommunicationService = makeMissingHostBridge(
        std::string("no host bridge registered for platform ") + engine::platformName(platform) +
        " (the host app must hand the map its JavaVM before the map starts)");
  }
}

// Only stores the factory; it is called later, from init.
void AppCommunication::setProductionFactory(ServiceFactory factory) { productionFactory_ = std::move(factory); }

void AppCommunication::useService(std::shared_ptr<AppCommunicationService> service) {
  // Components that already hold the former bridge keep it alive and go on using it through their
  // own shared pointer. The stored lift states stay as they are.
  appCommunicationService = std::move(service);
}

void AppCommunication::MsgFromApp_JumpTo(const std::optional<std::string>& commandJson) {
  // Asks for the hub directly and not through idleHub, so a command is handed over during a load
  // as well.
  if (CreateTerrain* hub = CreateTerrain::Instance) hub->DoCommandExecution(commandJson);
}

void AppCommunication::MsgFromApp_Own_Location(const std::optional<std::string>& commandJson) {
  // The people component takes positions; a scene without it drops them.
  CreateTerrain* hub = idleHub();
  if (!hub || !hub->friendAndMeUpdater) return;
  hub->friendAndMeUpdater->SetMyLocationWithJSON(commandJson);
}

void AppCommunication::MsgFromApp_Friend_Locations(const std::optional<std::string>& commandJson) {
  CreateTerrain* hub = idleHub();
  if (!hub || !hub->friendAndMeUpdater) return;
  hub->friendAndMeUpdater->SetFriendsLocationsWithJSON(commandJson);
}

void AppCommunication::MsgFromApp_Lift_States(const std::optional<std::string>& commandJson) {
  // Up to two characters, such as "{}" or "[]", hold no states. Such a message empties the store,
  // and the hub is not told, so the states it was last given are not replaced from here.
  if (!commandJson || commandJson->size() <= 2) {
    Lift_States_Msg.clear();
    return;
  }
  // Stored before the hub is checked, so a message that arrives during a load is not lost: it can
  // still be read with Get_StoredLiftStatesMsg.
  Lift_States_Msg = *commandJson;
  CreateTerrain* hub = idleHub();
  if (hub && hub->friendAndMeUpdater) hub->SetLiftStates(*commandJson);
}

void AppCommunication::MsgFromApp_Distance_For_Capping(const std::optional<std::string>&) {}

void AppCommunication::MsgFromApp_Augmented_Reality_Mode(const std::optional<std::string>& commandJson) {
  // The augmented-reality manager takes the switch; a scene without it drops it.
  if (!idleHub() || !AR_MNG::Instance) return;
  // The manager stores the message and switches only while the user is in the area. One dropped by
  // the check above is not stored anywhere, so the host has to send it again after the load.
  AR_MNG::Instance->SetARmodeJson(commandJson);
}

void AppCommunication::MsgFromApp_Video_Configuration(const std::optional<std::string>& commandJson) {
  if (!idleHub() || !AR_MNG::Instance) return;
  // A new field of view applies at once while the mode is on. The camera name counts only until
  // the first switch, when the manager looks for the camera.
  AR_MNG::Instance->SetVideoConfiguration(commandJson);
}

void AppCommunication::UpdateMyLocation(const std::optional<std::string>& str) {
  // Unlike MsgFromApp_Own_Location this does not ask whether a load is in progress; the same
  // setter receives the text either way.
  CreateTerrain* hub = CreateTerrain::Instance;
  if (!hub || !hub->friendAndMeUpdater) return;
  hub->friendAndMeUpdater->SetMyLocationWithJSON(str);
}

void AppCommunication::UpdateFriendsLocations(const std::optional<std::string>& str) {
  CreateTerrain* hub = CreateTerrain::Instance;
  if (!hub || !hub->friendAndMeUpdater) return;
  hub->friendAndMeUpdater->SetFriendsLocationsWithJSON(str);
}

void AppCommunication::UpdateUI(float time) {
  // Without a camera controller in the scene the request is dropped.
  if (MyCameraController* controller = MyCameraController::Instance) controller->UpdateUI(time);
}

}  // namespace skimap
