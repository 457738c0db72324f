// The people on the map: the user's own plate with its accuracy ring and one plate per friend.
// The component takes the host app's three people texts (own location, friends' locations,
// pictures), pulled by polling tasks while the app has focus or pushed by the host's messages,
// keeps the friends that are inside the area and recent enough, and builds, moves and removes
// the plates on the item canvas. It also keeps the selection of one person, flies the camera
// to a person, groups friends whose plates would overlap, runs the friends menu, and hides
// everyone while an area loads.
//
// The implementation is spread over files by topic:
//   FriendAndMeUpdater.cpp          creation, focus and the polling tasks, last-seen texts,
//                                   the area change, the per-frame repositioning
//   FriendAndMeUpdaterOwn.cpp       the own location text, the own plate, the accuracy ring
//   FriendAndMeUpdaterFriends.cpp   the friends text, its filter, the friend plates,
//                                   selection, the flight to a person, the map's loading state
//   FriendAndMeUpdaterPictures.cpp  the picture table and the decoding of pictures
//   FriendAndMeUpdaterClusters.cpp  the grouping of friends close together on screen
//   FriendAndMeUpdaterMenu.cpp      the friends menu: its row of picture buttons, paging,
//                                   opening and closing
//
// Person key: a friend's name, or KEY_USER_PIC (" userPic") for the user. Times are
// milliseconds since 1970-01-01 00:00 UTC.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/math/MathTypes.h"
#include "people/ClusterForPlate.h"
#include "records/LocationRo.h"
#include "terrain/CreateTerrain.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
class SceneObject;
struct Texture;
}  // namespace engine

namespace skimap {

class AppCommunication;
class AppCommunicationService;
class FriendButton;
class FriendMenuBG;
class FriendPlate;
class LocalizedStringProvider;
class VisibilityChecker;

/// The people component (see the file comment).
class FriendAndMeUpdater : public engine::Component, public MapListener {
 public:
  /// The user's person key: a leading blank, then userPic.
  static constexpr const char* KEY_USER_PIC = " userPic";

  FriendAndMeUpdater();
  ~FriendAndMeUpdater() override;

  // ---- tuning --------------------------------------------------------------------------
  /// The age limit in milliseconds; replaced at creation by the host's cut-off.
  float fifteenMinutesMillis = 900000;
  /// Seconds of the flight to a person.
  float flyDuration = 1.5f;
  /// Height above the terrain, world units, at which plates and rings are anchored.
  float plateHeight = 0.4f;
  /// Divisor of the screen density for the grouping distance.
  float clusterThresholdFactor = 3;
  /// Divisor of the screen density for the stacking step of a group.
  float clusterHeightDeltaFactor = 6.3f;
  /// Colour of the own plate's ring.
  engine::Color userRingColour = engine::Color::fromBytes(0, 113, 8, 255);

  // ---- set in the scene ----------------------------------------------------------------
  engine::Ref<LocalizedStringProvider> stringProvider;  ///< the localised strings
  engine::Ref<CreateTerrain> terrain;                   ///< the hub (mapping and lifecycle)
  engine::Ref<AppCommunication> comms;                  ///< the host bridge component
  engine::Ref<engine::SceneObject> itemCanvas;          ///< the canvas that parents every plate
  std::shared_ptr<const engine::Texture> silhouette;    ///< shown without a usable picture
  engine::Template myLocationPlateTemplate;             ///< copied for the own plate
  engine::Template friendPlateTemplate;                 ///< copied for each friend plate
  engine::Template friendButtonTemplate;                ///< copied for each friends menu button
  /// The friends menu button; its icon (its last image) is white at alpha 0.5 while the
  /// menu is disabled and opaque white while enabled.
  engine::Ref<engine::SceneObject> friendMenu;
  engine::Ref<engine::SceneObject> GO_FriendMenuBG;     ///< the menu's strip, with FriendMenuBG
  engine::Ref<engine::SceneObject> topLevelItemCanvas;  ///< the menu's screen layer
  engine::Ref<engine::SceneObject> topLevelItemCanvasTransform;  ///< parent of the picture buttons
  engine::Ref<engine::SceneObject> GOscrollerLeft;      ///< scroll button to the left
  engine::Ref<engine::SceneObject> GOscrollerRight;     ///< scroll button to the right

  // ---- taken when created --------------------------------------------------------------
  std::shared_ptr<AppCommunicationService> appCommunication;  ///< the host bridge

  // ---- people --------------------------------------------------------------------------
  engine::Ref<engine::SceneObject> myLocationPlate;  ///< the own plate, or none
  std::map<std::string, engine::Ref<engine::SceneObject>> friendNamesToPlates;  ///< every friend plate
  std::map<std::string, engine::Ref<engine::SceneObject>> friendsActive;  ///< plates of the current list
  std::vector<std::string> friendsPlatesToDelete;  ///< names whose plates the last update removed
  std::optional<LocationRo> lastLocationRo;        ///< the last accepted own location
  std::optional<std::string> myLastLocation;       ///< the last accepted own text; "" after an area change
  std::optional<FriendLocationsRo> lastFriendLocationsRo;  ///< the friends that passed the filter
  std::optional<std::string> myFriendsLastLocations;  ///< the last friends text taken
  std::optional<std::string> lastPictureJson;          ///< the last pictures text taken
  std::map<std::string, std::string> allUserTextureStrings;  ///< person key to Base64 JPEG
  bool showingMyLocation = false;                      ///< the own location lies in the area

  // ---- grouping ------------------------------------------------------------------------
  std::map<std::string, ClusterForPlate> clusterHolder;  ///< grouped friends by name
  std::map<std::string, engine::Vec3> screenPoints;      ///< friends' screen points of a pass
  engine::Vec3 clusteredUserLoc{0};  ///< (group lat, group lon, 2) while the user is grouped
  float clusterHeightDelta = 0;      ///< stacking step of a group, pixels
  float clusterThreshold = 0;        ///< grouping distance, pixels

  // ---- friends menu ------------------------------------------------------------------
  /// Taps on the menu button are honoured.
  bool friendMenuEnabled = true;
  /// The row of picture buttons is out.
  bool menuOpen = false;
  /// Person key to picture button, in menu order; the user's key is KEY_USER_PIC.
  std::vector<std::pair<std::string, engine::Ref<engine::SceneObject>>> currentFriendButtons;
  /// Distance between neighbouring slots, pixels; 0 until the first button is measured.
  float OneButtonDistance = 0;
  /// Number of slots across the screen; 0 until measured.
  int MenuScrolling_maxVisible = 0;
  /// Scroll offset, in slots.
  int MenuScrolling_val = 0;
  /// The row is paged with the scroll buttons.
  bool MenuScrolling_ON = false;

  // ---- selection and flight ------------------------------------------------------------
  engine::Ref<engine::SceneObject> selectedFriendPlate;  ///< the selected plate (own or friend)
  std::string selectedFriendName;  ///< the last selected friend (kept after deselection)
  std::optional<FriendLocationRo> selectedFriendLocationRo;  ///< the selected friend's record
  engine::Vec3 flyingFromPoint{0};                 ///< flight start position
  engine::Vec3 flyingToPoint{0};                   ///< flight end position
  engine::Quat flyingFromRotation{1, 0, 0, 0};     ///< flight start rotation
  engine::Quat flyingToRotation{1, 0, 0, 0};       ///< flight end rotation
  engine::Vec3 lastCameraPosition{0};              ///< camera pose at the last repositioning
  engine::Quat lastCameraRotation{1, 0, 0, 0};     ///< camera pose at the last repositioning

  // ---- host settings and time ----------------------------------------------------------
  /// Whether plates offer the replay button; replaced at creation by the host's setting.
  bool ReplayButtonVisible = true;
  /// Wall-clock ticks (100 ns since 0001-01-01) of 1970-01-01 00:00 UTC, the zero of all
  /// millisecond times.
  static constexpr std::int64_t epochStart = engine::Clock::kTicksAtUnixEpoch;

  // ---- own location (FriendAndMeUpdaterOwn.cpp) ----------------------------------------
  /// Takes a new own location text (ignored when empty, unchanged or before the elevation).
  void SetMyLocationWithJSON(const std::optional<std::string>& location);
  /// Rebuilds and places the own plate from the last accepted own location.
  void UpdateMyLocation();
  /// Size of an accuracy ring, pixels, at a screen point for an accuracy in metres.
  float CalculateAccuracyRadius(float accuracy, const engine::Vec3& screenPnt, float lat, float lon) const;
  /// Flattening of the accuracy rings by the camera's tilt: 1 looking down, 0 level.
  float CalculateAccuracyTiltFactor() const;
  /// The own record's accuracy, 0 without one.
  float GetMyAccuracy() const;

  // ---- friends (FriendAndMeUpdaterFriends.cpp) -----------------------------------------
  /// Takes a new friends text (ignored when unchanged or before the elevation).
  void SetFriendsLocationsWithJSON(const std::optional<std::string>& locations);
  /// Builds, updates and removes the friend plates from the friends list.
  void UpdateFriendPointers();
  /// Re-anchors every friend plate at its friend's screen point.
  void UpdateFriendPointersPositions();
  /// Moves a plate to the screen point of a position at plateHeight.
  void MovePersonPointerToLocation(engine::SceneObject& personPointer, float lat, float lon, bool DoAnim);
  /// Sizes the selected friend plate's accuracy ring.
  void updateFriendAccuracy();
  /// Flattens the selected plate's accuracy ring by the camera's tilt.
  void updateFriendAccuracyTiltFactor();
  /// Selects a plate (own or friend), deselecting the previous one.
  void SelectFriendByPlate(engine::SceneObject* plate);
  /// Clears the selection (selectedFriendName stays).
  void DeselectFriend();
  /// Flies the camera to a friend by name, or to the user for KEY_USER_PIC, and selects them.
  void zoomToFriend(const std::string& friendName);
  /// Stops a running flight to a person.
  void stopZoomToFriend();
  /// Marks the people plates' visibility checkers for a new test (the camera moved).
  void UpdateAllVisibilityCheckers();
  /// Hands a selected friend's trail to the replay.
  void StartReplay(const std::string& myName, engine::SceneObject* go);
  /// Acts on the clicked friend's group; false when the friend is in no group.
  bool passClicksToCluster(const std::string& name);
  /// Hides everyone while an area loads (false) and shows and refreshes them after (true).
  void MapChangedEnabledState(bool enabled) override;

  // ---- grouping (FriendAndMeUpdaterClusters.cpp) ---------------------------------------
  /// Recomputes clusterHolder, screenPoints and clusteredUserLoc from the current view.
  void CheckFriendCluster();

  // ---- friends menu (FriendAndMeUpdaterMenu.cpp) ---------------------------------------
  /// The menu button's tap: opens or closes the row while the menu is enabled and AR is off.
  void FriendMenuClicked();
  /// Slides the row out.
  void openFriendsMenu();
  /// Slides the row back behind the menu button.
  void closeFriendsMenu();
  /// Closes the row when it is out (a replay starts, AR mode comes on).
  void DeactivateFriendsMenu();
  /// Shows or hides the whole menu layer.
  void ShowHideMenu(bool show);
  /// Rebuilds the buttons when they no longer match the people shown.
  void updateFriendButtons();
  /// Rebuilds the buttons: the user first (while shown), then every listed friend.
  void refreshFriendButtons();
  /// Creates one picture button for a person key at a slot number, marked selected or not.
  void addMenuButton(int index, const std::string& friendName, bool select);
  /// Lays the buttons into their slots and shows or hides the scroll buttons.
  void MenuScrolling_Update();
  /// Pages the row to the left.
  void Menu_ScrollLeft();
  /// Pages the row to the right.
  void Menu_ScrollRight();
  /// The picture button of a person key, or null.
  FriendButton* friendButtonOf(const std::string& personKey) const;

  // ---- polling, times, area change (FriendAndMeUpdater.cpp) ----------------------------
  /// Polls the own location, then the friends (the end of a replay calls this).
  void CheckForLocationUpdates();
  /// True for a time at or beyond the age limit.
  bool IsTooOld(std::int64_t t) const;
  /// The last-seen text of a millisecond time.
  std::string convertToFriendlyDuration(std::int64_t millis) const;
  /// The current time: milliseconds since 1970-01-01 00:00 UTC, with their fraction.
  double currentTimeMillis() const;
  /// The time at or before which a position counts as too old: the current time minus the
  /// age limit, or 0 on the desktop development runs, so that every recorded friend shows.
  double staleLimitMillis() const;
  /// Empties everything before the area changes (the scene reload follows).
  void mapAreaChanging();
  /// Refreshes every plate's last-seen text (one step of the last-seen task).
  void UpdateTimingsStep();

  // ---- pictures (FriendAndMeUpdaterPictures.cpp) ---------------------------------------
  /// Takes a new pictures text into the picture table; true when a new set was taken.
  bool updateSprites();
  /// A picture table entry as a picture: silhouette when empty or not a JPEG.
  std::shared_ptr<const engine::Texture> loadTextureFromJpegString(const std::optional<std::string>& jpegString) const;
  /// The picture of a person key (silhouette without an entry).
  std::shared_ptr<const engine::Texture> pictureOf(const std::string& personKey) const;

  // ---- engine hooks --------------------------------------------------------------------
  void awake() override;
  void start() override;
  void lateUpdate() override;
  void onApplicationFocus(bool focus) override;
  void onDestroy() override;

  /// Running state of the polling tasks (for the tests and the viewer's diagnostics).
  struct TaskStates {
    bool ownLocation = false;  ///< own-location poll
    bool friends = false;      ///< friends poll
    bool pictures = false;     ///< pictures poll
    bool timings = false;      ///< last-seen texts
    bool clusters = false;     ///< grouping of friends
  };
  /// Which polling tasks run.
  TaskStates runningTasks() const;

 private:
  // creation and focus
  void focusGained();
  void focusLost();
  engine::Task RetakeAfterFocus();
  engine::Task PollOwnLocation();
  engine::Task PollFriends();
  engine::Task PollPictures();
  engine::Task UpdateTimings();
  void CheckForMyLocationUpdate();
  void CheckForFriendsLocationUpdate();
  void ResetMyStoredLocation();
  void ResetFriendsStoredLocation();
  bool hasMainCamera() const;
  bool replayRunning() const;
  bool arModeOn() const;
  // own plate
  void buildOwnPlate(bool selected, const std::optional<engine::Vec3>& oldScreenPosition);
  void updateMyLocationPosition(bool DoAnim);
  void updateMyAccuracy(const engine::Vec3& screenPnt, float currLat, float currLon);
  void updateMyAccuracyTiltFactor();
  // friends
  std::optional<FriendLocationsRo> filterOutOfAreaOrStaleFriends(const FriendLocationsRo& friendsLocationsRo) const;
  engine::SceneObject& createFriendPlate(const FriendLocationRo& friendLocation);
  void setUpFriendPlate(FriendPlate& plate, const FriendLocationRo& friendLocation, bool created);
  void removeFriendPlatesNotListed();
  std::optional<engine::Vec3> personAnchor(const std::string& personKey) const;
  void flyToPoint(const engine::Vec3& exactPoint, const engine::Vec3& sightPoint);
  engine::Vec3 inSightOf(const engine::Vec3& sightPoint, const engine::Vec3& raised, const engine::Vec3& end) const;
  engine::Task FlyToFriend();
  void repositionAfterCameraMove();
  // grouping
  engine::Task CheckClusters();
  // friends menu
  FriendMenuBG* menuStrip() const;
  void ShowScrollers();
  void HideScrollers();
  void setMenuEnabled(bool enabled);
  void deselectMenuButtons();
  void destroyMenuButtons();
  bool pressOnMenuLayer() const;
  // pictures
  void createPictureSprites(const PicturesRo& picRo);
  void addSprite(const std::string& jpegString, const std::string& spriteKey);

  engine::TaskHandle ownLocationTask_;
  engine::TaskHandle friendsTask_;
  engine::TaskHandle picturesTask_;
  engine::TaskHandle flyTask_;
  engine::TaskHandle timingsTask_;
  engine::TaskHandle clusterTask_;
  // The plates show a grouping other than the last pass's: re-place them in the next frame
  // even when the camera stands still.
  bool groupingNotShown_ = false;
};

/// The plate object unless it is gone or destroyed (a destroyed plate counts as none).
engine::SceneObject* livePlate(const engine::Ref<engine::SceneObject>& plate);

/// The FriendPlate component of a live plate object, or null.
FriendPlate* plateOf(const engine::Ref<engine::SceneObject>& plate);

/// The visibility checker of a live plate, or null.
VisibilityChecker* checkerOf(const engine::Ref<engine::SceneObject>& plate);

/// The picture ring of a plate: the second-to-last image of the plate and its descendants in
/// hierarchy order; null for a plate with fewer than two images.
engine::Image* pictureRingOf(const engine::SceneObject& plate);

/// Parses a "lastSeen" text as a decimal 64-bit integer (optional sign); nullopt for anything
/// else, including a value beyond the 64-bit range.
std::optional<std::int64_t> parseLastSeen(const std::string& text);

}  // namespace skimap
