// The host bridge component: it chooses the bridge implementation once per process, hands the
// same instance to every component that asks, keeps the last lift states message, and
// receives the named messages the host app pushes (commands, positions, lift states, the
// augmented-reality switch, the camera configuration).
//
// Which implementation: on the desktop development runs (Windows, macOS and Linux) the test
// bridge over FakeDataSource; on every other platform the production bridge, which the
// platform glue registers with setProductionFactory (the JNI glue does so when the host hands
// it its JavaVM). Without a registered production bridge every host call throws
// HostCallError, so a missing glue is reported instead of passing for an empty host.
//
// Both class-wide members survive scene reloads; they belong to the process.
#pragma once

#include "bridge/AppCommunicationService.h"
#include "engine/core/Component.h"
#include "engine/device/Device.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace skimap {

/// The host bridge component (see the file comment).
class AppCommunication : public engine::Component {
 public:
  /// Makes the production bridge of a phone platform.
  using ServiceFactory = std::function<std::shared_ptr<AppCommunicationService>()>;

  /// The one bridge instance of the process; created on first use, then kept.
  static inline std::shared_ptr<AppCommunicationService> appCommunicationService;
  /// The last lift states message long enough to count; empty at start and after a short one.
  static inline std::string Lift_States_Msg;

  AppCommunication();
  /// Makes sure the bridge exists before any message arrives.
  void awake() override;

  /// The bridge (created for this engine's platform on first use).
  std::shared_ptr<AppCommunicationService> getAppCommunicationService();

  /// Creates the bridge for a platform unless one exists: the test bridge on the desktop
  /// development runs, the production bridge everywhere else.
  static void init(engine::Platform platform);
  /// True for the platforms that use the test bridge.
  static bool usesTestBridge(engine::Platform platform);
  /// Registers how the production bridge is made (platform glue, before the first scene).
  static void setProductionFactory(ServiceFactory factory);
  /// Puts a bridge in place of the current one: for hosts that embed the map with a bridge of
  /// their own, and for tests. Components take the bridge when they are created, so call this
  /// before a scene is built or reloaded.
  static void useService(std::shared_ptr<AppCommunicationService> service);

  /// The stored lift states message.
  static const std::string& Get_StoredLiftStatesMsg() { return Lift_States_Msg; }
  /// Empties the stored lift states message.
  static void Empty_StoredLiftStatesMsg() { Lift_States_Msg.clear(); }

  // ---- named messages of the host app --------------------------------------------------
  /// A command to execute now.
  void MsgFromApp_JumpTo(const std::optional<std::string>& commandJson);
  /// The user's own location (dropped during a load).
  void MsgFromApp_Own_Location(const std::optional<std::string>& commandJson);
  /// The friends' locations (dropped during a load).
  void MsgFromApp_Friend_Locations(const std::optional<std::string>& commandJson);
  /// Lift states: stored, then shown unless a load is in progress.
  void MsgFromApp_Lift_States(const std::optional<std::string>& commandJson);
  /// Ignored: the capping distance is pulled at every content build.
  void MsgFromApp_Distance_For_Capping(const std::optional<std::string>& commandJson);
  /// The augmented-reality switch (dropped during a load).
  void MsgFromApp_Augmented_Reality_Mode(const std::optional<std::string>& commandJson);
  /// The device camera's configuration (dropped during a load).
  void MsgFromApp_Video_Configuration(const std::optional<std::string>& commandJson);
  /// The user's own location, also during a load.
  void UpdateMyLocation(const std::optional<std::string>& str);
  /// The friends' locations, also during a load.
  void UpdateFriendsLocations(const std::optional<std::string>& str);
  /// Lets the camera count as moved for that many seconds of unscaled time.
  void UpdateUI(float time);

 private:
  static inline ServiceFactory productionFactory_;
};

/// The platform the engine runs on (its device's, or the build's desktop run without a device).
engine::Platform runningPlatform(const engine::Engine& engine);

/// A bridge whose every host call throws HostCallError: stands in for the production bridge
/// on a platform whose glue registered none.
std::shared_ptr<AppCommunicationService> makeMissingHostBridge(std::string reason);

}  // namespace skimap
