// The hub of the map: one component that waits for the host app's area, takes it over (terrain,
// start view, content build), shows the finished map, redraws lines, reacts to focus and polls
// for a new area or a queued command. Every other component reaches it through Instance.
//
// The implementation is spread over files by topic:
//   CreateTerrain.cpp            lifecycle: creation, waiting, takeover, loading state, polling,
//                                reload, focus, per-frame work
//   CreateTerrainForwarding.cpp  forwarding to the label layer and the other components
//   CreateTerrainCommands.cpp    the host commands
//   CreateTerrainElevation.cpp   the elevation payload and the terrain heightmap
//   CreateTerrainMapping.cpp     latitude/longitude <-> world <-> screen conversions
//   CreateTerrainPeople.cpp      the calls into the people component
//
// A new area is never loaded into a running scene: a changed area id or hash reloads the whole
// scene, which starts again from waiting. Components that the hub calls but that a scene may
// lack (label layer, people, highlighting, popups, replay, layer menu, line visibility) are
// skipped while their reference is not set.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/math/MathTypes.h"
#include "records/AreaRo.h"
#include "records/ElevationDataRo.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Line;
class ResourceStore;
class TexturePreload;
struct Material;
class SceneObject;
class Terrain;
class TerrainData;
struct Texture;
}  // namespace engine

namespace skimap {

class AppCommunication;
class AppCommunicationService;
struct Lift;
struct SettlementArea;
struct Slope;
class FriendAndMeUpdater;
class LineVisibilityChecker;
class LocalizedStringProvider;
class MarkerManager;
class SlopeAndLiftManager;

/// A component told when the map is hidden (an area starts loading) or shown.
class MapListener {
 public:
  virtual ~MapListener() = default;
  /// False when an area starts loading, true when the map is shown.
  virtual void MapChangedEnabledState(bool enabled) = 0;
};

/// The hub component (see the file comment).
class CreateTerrain : public engine::Component {
 public:
  /// A line object of the map (slope, lift, street or station points).
  using LineRef = engine::Ref<engine::Line>;

  /// The hub of the current scene, set when it is created.
  static inline CreateTerrain* Instance = nullptr;
  /// Digest of the last area text whose parse error was logged; kept across scene reloads so
  /// that one broken text is explained once, not at every restart.
  static inline std::size_t lastUnparsedAreaDigest = 0;

  /// Height above the terrain at which lift lines are laid, world units.
  static constexpr float LineToFloor_Lifts = 0.2f;
  /// Height above the terrain at which street lines are laid, world units.
  static constexpr float LineToFloor_Streets = 0.9f;
  /// Height above the terrain at which slope lines are laid, world units.
  static constexpr float LineToFloor_Slopes = 0.3f;

  CreateTerrain();
  ~CreateTerrain() override;

  // ---- tuning --------------------------------------------------------------------------
  /// Once the limit below which all lines were redrawn while the camera moved; kept for scenes
  /// that set it. Lines keep their pixel width on the GPU, so a camera move redraws none.
  std::int32_t fastDrawLinesIfGreaterThan = 250;
  /// Divisor of the terrain size handed to the terrain, and its detail resolution per patch.
  std::int32_t resolutionPerPatch = 16;
  /// Lower limit (exclusive) of coded water values.
  std::int32_t waterConstant = 20000;
  /// Lower limit (exclusive) of coded forest values.
  std::int32_t forestMarker = 100000;

  // ---- scale of the current area -------------------------------------------------------
  /// Height of the start camera above the terrain; (max - min) / 15 once an area is loaded.
  float startingCameraHeight = 61;
  /// World units per grid step; the boundary's width in degrees of longitude / 0.14.
  float stretchFactorTerrain = 2;
  /// World units per metre of elevation; 1 / 15 once an area is loaded.
  float OneHeightMeter = 1;

  // ---- boundary of the current area, degrees -------------------------------------------
  float topLat = 0;     ///< northern edge
  float bottomLat = 0;  ///< southern edge
  float rightLon = 0;   ///< eastern edge
  float leftLon = 0;    ///< western edge
  float widthLon = 0;   ///< rightLon - leftLon
  float heightLat = 0;  ///< topLat - bottomLat

  // ---- terrain textures, loaded at the first area --------------------------------------
  const engine::Texture* snowTexture = nullptr;       ///< "snow"
  const engine::Texture* snowTextureNrm = nullptr;    ///< "snow_NRM2"
  const engine::Texture* forestTexture = nullptr;     ///< "forest_texture3"
  const engine::Texture* forestTextureNrm = nullptr;  ///< "forest_texture_NRM"
  const engine::Texture* waterTexture = nullptr;      ///< "water"
  const engine::Texture* waterTextureNrm = nullptr;   ///< "water_NRM"
  const engine::Texture* cityTexture = nullptr;       ///< "city"

  // ---- set in the scene ----------------------------------------------------------------
  engine::Ref<engine::SceneObject> loadingTextBG;  ///< the loading screen
  engine::Ref<engine::SceneObject> loadingText;    ///< its text line
  engine::Ref<engine::SceneObject> areaNameText;   ///< its area-name line
  engine::Ref<MarkerManager> markerManager;        ///< the label layer
  engine::Ref<FriendAndMeUpdater> friendAndMeUpdater;    ///< the people component
  engine::Ref<SlopeAndLiftManager> slopeAndLiftManager;  ///< the highlighting component
  engine::Ref<LocalizedStringProvider> stringProvider;   ///< the localised strings
  engine::Ref<AppCommunication> comms;                   ///< the host bridge component
  const engine::Texture* lineTexture = nullptr;   ///< texture of slope and street lines
  const engine::Texture* dashTexture = nullptr;   ///< texture of dashed lines
  const engine::Texture* liftLineEnd = nullptr;   ///< station mark of lift lines
  engine::Material* terrainMaterial = nullptr;    ///< the terrain's custom material
  engine::Color greenPisteColor = engine::Color::fromBytes(14, 255, 12, 255);   ///< rating 0
  engine::Color bluePisteColor = engine::Color::fromBytes(0, 0, 255, 255);      ///< rating 1
  engine::Color redPisteColor = engine::Color::fromBytes(255, 56, 56, 255);     ///< rating 2
  engine::Color blackPisteColor = engine::Color::fromBytes(0, 0, 0, 255);       ///< rating 3
  engine::Color routePisteColor = engine::Color::fromBytes(233, 111, 12, 255);  ///< rating 4 (ski route)
  engine::ResourceStore* resources = nullptr;     ///< where the terrain textures are loaded from
  /// Builds the content of the current area, a stepped task started at the end of the
  /// takeover frame: the UpdateSlopesAndLiftsJob by default. Without one the terrain alone is
  /// the finished map.
  std::function<engine::Task(CreateTerrain&)> contentBuild;

  // ---- found or taken when created -----------------------------------------------------
  engine::Ref<LineVisibilityChecker> lineVisibilityChecker;  ///< per-line visibility, same object
  std::shared_ptr<AppCommunicationService> appCommunication;  ///< the host bridge
  engine::Ref<engine::SceneObject> cameraGO;                  ///< the main camera's object
  std::uint32_t heightLayerMask = 0;                          ///< mask of "LayerWithHeight"

  // ---- the current area ----------------------------------------------------------------
  std::shared_ptr<AreaRo> area;                      ///< the area taken over (shared with the content build)
  std::string areaName;                              ///< area->name
  std::string loadingTextString;                     ///< the localised loading text
  std::shared_ptr<ElevationDataRo> elevationDataRo;  ///< the decoded grid of the area
  engine::Ref<engine::Terrain> terrain;              ///< the terrain component
  std::shared_ptr<engine::TerrainData> terrainData;  ///< the terrain's data

  // ---- lines ---------------------------------------------------------------------------
  std::vector<LineRef> allLines;               ///< every slope, lift and street line
  std::vector<LineRef> allLinesNeedingRedraw;  ///< lines to redraw in the next frame
  std::vector<LineRef> allBlobs;               ///< the station point lines

  // ---- lifecycle state -----------------------------------------------------------------
  std::int32_t lastVersion = 0;              ///< slope-and-lift version of the built content
  float lastAreaChangeCheck = 0;             ///< scaled time of the last completed area check
  std::optional<std::string> lastAreaId;     ///< area id of the loaded area (nullopt: none yet)
  std::optional<std::string> lastAreaHash;   ///< area hash of the loaded area (nullopt: none yet)
  engine::TaskHandle areaChangeCoroutine;    ///< the polling task
  engine::TaskHandle liftSlopeChangeCoroutine;  ///< a second task handle that is only ever stopped
  std::vector<MapListener*> mapListeners;       ///< told when the map is hidden or shown
  std::atomic<bool> firstInitDone{false};       ///< an area has been taken over in this scene
  std::atomic<bool> loadingInProgress{false};   ///< between load start and the end of the build
  std::atomic<bool> waitingForInput{true};      ///< no area JSON received yet in this scene
  std::int32_t waitingCounter = 0;              ///< frame counter of the wait, modulo 12

  // ---- lifecycle (CreateTerrain.cpp) ---------------------------------------------------
  /// Asks the host for the area id and hash; true when both are unchanged. A change hides the
  /// map and schedules "ReloadMap" 0.01 s later.
  bool DoAreaCheck();
  /// One step of the polling task: at most once a second an area check, then a command.
  void CheckForAreaOrCommandChange();
  /// Fetches the host's queued command and executes it.
  void DoCommandCheck();
  /// Reloads the active scene by its build index.
  void ReloadMap();
  /// Takes over an area JSON: parse, boundary, terrain, start view, content build. The text is
  /// kept, not copied: the area's elevation payload points into it.
  void UpdateTerrainFromElevation(std::optional<std::string> areaData);
  /// Runs the content build of the current area at the end of this frame.
  void nextFrameSlopeAndLiftUpdate();
  /// Rebuilds the content when the host's slope-and-lift version changed.
  void CheckForSlopeOrLiftUpdate();
  /// Enters the loading state: terrain hidden, lines gone, loading screen shown.
  void LoadingStarted();
  /// Called back by the content build when everything is built.
  void loadingJobFinished();
  /// Shows the terrain and hides the loading screen.
  void ShowAllMapEntities();
  /// Applies the lift states stored by the host bridge component.
  void SetStoredLiftStates();
  /// Turns the camera towards the lift of the start entry point.
  void CorrectCameraTilt();
  /// Lowers the line groups to half a metre above the ground (true) or back (false).
  void MoveLinesDown(bool down);
  /// Registers a component to be told when the map is hidden or shown.
  void AddMapListener(MapListener* listener);
  /// Unregisters a component (a listener that is destroyed before the hub).
  void RemoveMapListener(MapListener* listener);

  // ---- state queries -------------------------------------------------------------------
  /// True between the start of an area load and the end of its content build.
  bool IsLoadingInProgress() const { return loadingInProgress.load(); }
  /// Sets the loading flag (the content build clears it).
  void SetLoading(bool nowLoading) { loadingInProgress.store(nowLoading); }
  /// True once the elevation grid of an area exists.
  bool readyForAction() const { return elevationDataRo != nullptr; }
  /// The slope colour of a rating (unknown ratings draw green).
  engine::Color GetColourForRating(std::int32_t rating) const;
  /// True when the area is North American ("US" or "CA"), which switches lift symbols.
  bool isNorthAmerican() const;
  /// Where the camera starts: position and compass bearing.
  struct StartViewChoice {
    float lat = 0;      ///< latitude, degrees
    float lon = 0;      ///< longitude, degrees
    float bearing = 0;  ///< compass bearing, degrees
  };
  /// The start view of the area: its own start position and bearing, replaced by those of the
  /// start entry point when it has entry points; the boundary's centre when the position is
  /// (0, 0).
  StartViewChoice StartView() const;
  /// The rotation of a start or entry-point view with a compass bearing: 30 degrees down,
  /// yaw bearing - 270.
  static engine::Quat StartViewRotation(float bearing);
  /// The start entry point of the area: the first with `main` after the first, else the first;
  /// null without entry points.
  const EntryPointRo* StartEntryPoint() const;

  // ---- forwarding to other components --------------------------------------------------
  /// Slope plates of the label layer.
  void createPistePlates(std::vector<std::shared_ptr<Slope>>& slopes);
  /// Lift markers of the label layer.
  void createLiftPlates(std::vector<std::shared_ptr<Lift>>& lifts);
  /// Settlement labels of the label layer.
  void createCityLabels(std::vector<std::shared_ptr<SettlementArea>>& areas);
  /// Peak labels of the label layer.
  void createPeakLabels(std::vector<MountainPeakRo>& peaks);
  /// Point-of-interest labels of the label layer.
  void createPOIs(std::vector<POIRo>& pois);
  /// The lift marker object of a lift, or null.
  engine::SceneObject* GetLiftLabelGoByID(const std::string& id);
  /// Hands the host's capping distance to the label layer.
  void SetCappingDistance();
  /// Hands lift states to the label layer unless a load is in progress.
  void SetLiftStates(const std::string& commandJson);
  /// Forwards a text to the host app's log.
  void LogIt(const std::string& logMessage);

  // ---- host commands -------------------------------------------------------------------
  /// Executes one command text: null and empty texts are ignored, a text that is not JSON
  /// throws, a command during a load is dropped.
  void DoCommandExecution(const std::optional<std::string>& commandJson);
  /// Shows a lift, through its entry point when it has one.
  void JumpToLift(const std::string& id);
  /// Flies the camera to an entry point's view and makes its lift blink.
  void JumpToEntryPoint(const std::string& id);
  /// Highlights the entry point of a lift.
  void HiliteEntryPointForLift(const std::string& liftId);
  /// The host's entry-point highlight radius in world units.
  float GetEntryPointHLRadius();

  // ---- people (CreateTerrainPeople.cpp) ------------------------------------------------
  /// Flies to a friend by name (or to the user for " userPic") and selects them.
  void JumpToFriend(const std::string& name);
  /// Tells the people component that the area changes (its plates go before the reload).
  void PeopleAreaChanging();

  // ---- elevation and terrain (CreateTerrainElevation.cpp) ------------------------------
  /// Decodes an elevation payload (Base64 of gzip of the grid JSON); null when the text is
  /// not Base64-shaped.
  std::shared_ptr<ElevationDataRo> decompress(std::string_view gzipBase64);
  /// Builds the terrain from a decoded grid and enters the loading state.
  void addTerrainWithHeightMap(const ElevationDataRo& heightData);

  // ---- geographic mapping (CreateTerrainMapping.cpp) -----------------------------------
  /// World position of a geographic point, height by nearest sample (no bounds test).
  engine::Vec3 GetMapVectorFromLatLon(float lat, float lon, float yOffset) const;
  /// World position of a geographic point by ray cast; zero on or outside the boundary.
  engine::Vec3 GetWorldPosFromLatLon(float lat, float lon, float yOffset) const;
  /// The main camera's screen position of GetWorldPosFromLatLon.
  engine::Vec3 GetScreenPosFromLatLon(float lat, float lon, float offset) const;
  /// A world position raised by the interpolated terrain height under it.
  engine::Vec3 GetMapVectorFromPoint(const engine::Vec3& point) const;
  /// Terrain height at the nearest sample of a world point; 10000 off the terrain.
  float getHeightFromLocalPoint(const engine::Vec3& localPoint) const;
  /// The lowest of nine positions around a point, offset apart.
  engine::Vec3 downHillPointFrom(const engine::Vec3& point, float offset) const;
  /// True when the point lies in the boundary, edges included.
  bool pointInArea(float lat, float lon) const;
  /// GetMapVectorFromLatLon of the boundary's centre.
  engine::Vec3 GetMapCenterPoint(float yOffset) const;
  /// World units per metre of elevation.
  float GetOneHeightMeter() const { return OneHeightMeter; }

  // ---- engine hooks --------------------------------------------------------------------
  void awake() override;
  void lateUpdate() override;
  void onApplicationFocus(bool focus) override;
  void onDestroy() override;

 private:
  void handleFocus(bool focus, std::optional<std::string> areaData);
  void stopReplayAtOnce();
  // Waits for the ground textures' decoding and looks them up.
  void loadTerrainTextures(engine::TexturePreload decoding);
  engine::Task PollForAreaOrCommandChange();
  engine::Task RunContentBuildAtEndOfFrame();
  void takeOverFirstArea(std::optional<std::string> areaData);
  static std::optional<AreaRo> parseAreaText(const engine::SharedText& areaData);
  void applyStartView();
  void redrawLines();
  void destroyAllLines();
  void setTerrainEnabled(bool enabled);
  void hideLabelCanvas();
  void notifyMapListeners(bool enabled);
  void logLineDiagnostics() const;

  engine::TaskHandle contentBuildTask_;
};

}  // namespace skimap
