// The people component's lifecycle: creation, focus and the polling tasks, the last-seen
// texts, the age test and the clean-up before an area change.
//
// Polling runs only while the app has focus: the own location every 2 s (on Android; other
// platforms take it once per focus gain and otherwise from the host's messages), friends and
// pictures every 3 s, last-seen texts every 15 s. Unchanged texts are recognised by comparing
// the whole text with the last one taken, before any parsing.
#include "people/FriendAndMeUpdater.h"

#include "bridge/AppCommunication.h"
#include "bridge/AppCommunicationService.h"
#include "bridge/LocalizedStringProvider.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "labels/VisibilityChecker.h"
#include "ar/AR_MNG.h"
#include "people/FriendPlate.h"
#include "people/FriendlyDuration.h"
#include "replay/Replay.h"

#include <charconv>
#include <stdexcept>

namespace skimap {
namespace {

// Seconds between two steps of the polling tasks.
constexpr double kOwnLocationPeriod = 2;
constexpr double kFriendsPeriod = 3;
constexpr double kPicturesPeriod = 3;
constexpr double kTimingsPeriod = 15;
// Wall-clock ticks (100 ns) per millisecond.
constexpr double kTicksPerMilli = 10000;

void destroyObject(const engine::Ref<engine::SceneObject>& object) {
  if (engine::SceneObject* o = object.get()) o->destroy();
}

}  // namespace

engine::SceneObject* livePlate(const engine::Ref<engine::SceneObject>& plate) {
  engine::SceneObject* object = plate.get();
  return object && !object->destroyed() ? object : nullptr;
}

FriendPlate* plateOf(const engine::Ref<engine::SceneObject>& plate) {
  engine::SceneObject* object = livePlate(plate);
  return object ? object->getComponent<FriendPlate>() : nullptr;
}

VisibilityChecker* checkerOf(const engine::Ref<engine::SceneObject>& plate) {
  engine::SceneObject* object = livePlate(plate);
  return object ? object->getComponent<VisibilityChecker>() : nullptr;
}

std::optional<std::int64_t> parseLastSeen(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  // One optional sign, then digits only (from_chars itself takes a minus sign only).
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

FriendAndMeUpdater::FriendAndMeUpdater() : Component(kLateUpdate) {
  answer("CheckForLocationUpdates", [this] { CheckForLocationUpdates(); });
  answer<std::string>("zoomToFriend", [this](const std::string& name) { zoomToFriend(name); });
  // A touch on the map closes the row, but not the touch that lands on the menu itself: that
  // one is the menu's own (a picture, a scroll button or the menu button).
  answer("closeFriendsMenu", [this] {
    if (!pressOnMenuLayer()) closeFriendsMenu();
  });
  answer("DeactivateFriendsMenu", [this] { DeactivateFriendsMenu(); });
  answer<bool>("ShowHideMenu", [this](const bool& show) { ShowHideMenu(show); });
}

FriendAndMeUpdater::~FriendAndMeUpdater() = default;

// ---- creation ----------------------------------------------------------------------------

void FriendAndMeUpdater::awake() {
  if (!comms) throw std::logic_error("FriendAndMeUpdater needs its AppCommunication (comms)");
  appCommunication = comms->getAppCommunicationService();
  setMenuEnabled(false);  // greyed until buttons exist
  ReplayButtonVisible = appCommunication->GetShowReplayButton();
  // Minutes to milliseconds in 64 bits: a cut-off of more than 24 days must not wrap around.
  fifteenMinutesMillis = static_cast<float>(std::int64_t{appCommunication->GetCutoffDurationInMinutes()} * 60000);
  updateSprites();
  if (CreateTerrain* hub = terrain.get()) hub->AddMapListener(this);
  const float dpi = engine().screen().dpi;
  clusterHeightDelta = dpi / clusterHeightDeltaFactor;
  clusterThreshold = dpi / clusterThresholdFactor;
}

void FriendAndMeUpdater::start() {
  // A phone reports the focus of the running app when the map starts; the engine reports
  // only changes, so the first frame counts as that first focus gain.
  if (engine().hasFocus()) focusGained();
}

void FriendAndMeUpdater::onDestroy() {
  if (CreateTerrain* hub = terrain.get()) hub->RemoveMapListener(this);
}

// ---- focus and polling -------------------------------------------------------------------

void FriendAndMeUpdater::onApplicationFocus(bool focus) {
  if (focus) {
    focusGained();
  } else {
    focusLost();
  }
}

void FriendAndMeUpdater::focusGained() {
  (void)startTask(RetakeAfterFocus(), "RetakeAfterFocus");  // runs once; its handle is not kept
  ResetMyStoredLocation();
  ResetFriendsStoredLocation();
  if (runningPlatform(engine()) == engine::Platform::Android) {
    ownLocationTask_.stop();
    ownLocationTask_ = startTask(PollOwnLocation(), "PollOwnLocation");
  } else if (hasMainCamera()) {
    CheckForMyLocationUpdate();
  }
  friendsTask_.stop();
  friendsTask_ = startTask(PollFriends(), "PollFriends");
  picturesTask_.stop();
  picturesTask_ = startTask(PollPictures(), "PollPictures");
  timingsTask_.stop();
  timingsTask_ = startTask(UpdateTimings(), "UpdateTimings");
  clusterTask_.stop();
  clusterTask_ = startTask(CheckClusters(), "CheckFriendCluster");
}

void FriendAndMeUpdater::focusLost() {
  for (engine::TaskHandle* task : {&ownLocationTask_, &friendsTask_, &picturesTask_, &timingsTask_, &clusterTask_}) {
    task->stop();
    task->reset();
  }
}

engine::Task FriendAndMeUpdater::RetakeAfterFocus() {
  co_await engine::endOfFrame();
  if (updateSprites()) {
    // New pictures: take both location texts again, even unchanged, so the plates show them.
    myFriendsLastLocations = "";
    myLastLocation = "";
  }
  CheckForFriendsLocationUpdate();
  CheckForMyLocationUpdate();
}

engine::Task FriendAndMeUpdater::PollOwnLocation() {
  for (;;) {
    if (hasMainCamera()) CheckForMyLocationUpdate();
    co_await engine::waitSeconds(kOwnLocationPeriod);
    co_await engine::endOfFrame();
  }
}

engine::Task FriendAndMeUpdater::PollFriends() {
  for (;;) {
    if (hasMainCamera()) CheckForFriendsLocationUpdate();
    co_await engine::waitSeconds(kFriendsPeriod);
    co_await engine::endOfFrame();
  }
}

engine::Task FriendAndMeUpdater::PollPictures() {
  // The first check after a focus gain is the retake's, at the end of this frame: were it
  // taken here, the retake would find the pictures unchanged and leave the plates showing
  // the old ones.
  for (;;) {
    co_await engine::waitSeconds(kPicturesPeriod);
    co_await engine::endOfFrame();
    if (hasMainCamera()) (void)updateSprites();
  }
}

engine::Task FriendAndMeUpdater::UpdateTimings() {
  for (;;) {
    UpdateTimingsStep();
    co_await engine::waitSeconds(kTimingsPeriod);
  }
}

FriendAndMeUpdater::TaskStates FriendAndMeUpdater::runningTasks() const {
  return {ownLocationTask_.running(), friendsTask_.running(), picturesTask_.running(), timingsTask_.running(),
          clusterTask_.running()};
}

void FriendAndMeUpdater::CheckForLocationUpdates() {
  CheckForMyLocationUpdate();
  CheckForFriendsLocationUpdate();
}

void FriendAndMeUpdater::CheckForMyLocationUpdate() {
  if (!replayRunning()) SetMyLocationWithJSON(appCommunication->GetMyLocationJson());
}

void FriendAndMeUpdater::CheckForFriendsLocationUpdate() {
  if (!replayRunning()) SetFriendsLocationsWithJSON(appCommunication->GetFriendsLocationJson());
}

void FriendAndMeUpdater::ResetMyStoredLocation() {
  if (AR_MNG* ar = AR_MNG::Instance) ar->ResetLocation();
  if (!hasMainCamera()) return;
  if (FriendPlate* plate = plateOf(myLocationPlate)) plate->ResetCurrLocation();
}

void FriendAndMeUpdater::ResetFriendsStoredLocation() {
  if (!hasMainCamera() || !lastFriendLocationsRo) return;
  for (const FriendLocationRo& friendLocation : lastFriendLocationsRo->locations) {
    const auto found = friendNamesToPlates.find(friendLocation.name);
    if (found == friendNamesToPlates.end()) continue;
    if (FriendPlate* plate = plateOf(found->second)) plate->ResetCurrLocation();
  }
}

bool FriendAndMeUpdater::hasMainCamera() const { return engine().mainCamera() != nullptr; }

// A running trail replay pauses the location polls.
bool FriendAndMeUpdater::replayRunning() const { return Replay::running(); }

bool FriendAndMeUpdater::arModeOn() const { return AR_MNG::ModeOn(); }

// ---- times -------------------------------------------------------------------------------

double FriendAndMeUpdater::currentTimeMillis() const {
  return static_cast<double>(engine().wallTicks() - epochStart) / kTicksPerMilli;
}

double FriendAndMeUpdater::staleLimitMillis() const {
  // Desktop development runs show recorded test data whose times lie in the past.
  if (AppCommunication::usesTestBridge(runningPlatform(engine()))) return 0;
  return currentTimeMillis() - fifteenMinutesMillis;
}

bool FriendAndMeUpdater::IsTooOld(std::int64_t t) const { return static_cast<double>(t) <= staleLimitMillis(); }

std::string FriendAndMeUpdater::convertToFriendlyDuration(std::int64_t millis) const {
  const double ageSeconds = (currentTimeMillis() - static_cast<double>(millis)) / 1000;
  const LocalizedStringProvider* strings = stringProvider.get();
  return friendlyDuration(ageSeconds, strings ? strings->strings : LocalizationRo{});
}

void FriendAndMeUpdater::UpdateTimingsStep() {
  if (myLastLocation && !myLastLocation->empty() && lastLocationRo) {
    if (FriendPlate* own = plateOf(myLocationPlate))
      own->SetupPlateLastSeen(convertToFriendlyDuration(lastLocationRo->timeNanos));
  }
  if (!lastFriendLocationsRo) return;
  for (const FriendLocationRo& friendLocation : lastFriendLocationsRo->locations) {
    const auto found = friendNamesToPlates.find(friendLocation.name);
    if (found == friendNamesToPlates.end()) continue;
    FriendPlate* plate = plateOf(found->second);
    const std::optional<std::int64_t> lastSeen = parseLastSeen(friendLocation.lastSeen);
    if (plate && lastSeen) plate->SetupPlateLastSeen(convertToFriendlyDuration(*lastSeen));
  }
}

// ---- area change -------------------------------------------------------------------------

void FriendAndMeUpdater::mapAreaChanging() {
  destroyObject(myLocationPlate);
  myLocationPlate = nullptr;
  if (engine::SceneObject* button = friendMenu.get()) button->setActive(false);
  HideScrollers();
  destroyMenuButtons();
  for (const auto& [name, plate] : friendsActive) destroyObject(plate);
  for (const auto& [name, plate] : friendNamesToPlates) destroyObject(plate);
  friendsActive.clear();
  friendNamesToPlates.clear();
  myLastLocation = "";
  lastFriendLocationsRo.reset();
  myFriendsLastLocations = "";
}

}  // namespace skimap
