// The label layer: every slope plate, lift marker, name label and point-of-interest marker on
// the label canvas, their creation from the content build, their placement on screen after
// every camera move, and the sorting that draws nearer name labels above farther ones and hides
// the ones a nearer label overlaps.
//
// The implementation is spread over files by topic:
//   MarkerManager.cpp          creation, the frame step (touch work, settling, placement), the
//                              map listener and the view-change marks
//   MarkerManagerSorting.cpp   sorting and overlap resolution, hiding on touch
//   MarkerManagerPlates.cpp    slope plates, lift markers, lift type icons, lift states
//   MarkerManagerNames.cpp     settlement and peak name labels
//   MarkerManagerPOIs.cpp      point-of-interest markers, their clusters and highlights
//
// The label sets (all, touch-hidden, lifts) are only ever added to within one scene, except the
// lift set, which each lift build empties: every area change reloads the whole scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Rotation.h"
#include "terrain/CreateTerrain.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Canvas;
class SceneObject;
struct Sprite;
}  // namespace engine

namespace skimap {

class AppCommunication;
class AppCommunicationService;
class POICluster;
class POILabel;
struct POIRo;
struct Label;
struct Lift;
struct MountainPeakRo;
struct Segment;
struct SettlementArea;
struct Slope;
class VisibilityChecker;

/// The label layer (see the file comment).
class MarkerManager : public engine::Component, public MapListener {
 public:
  /// A checker kept by the label sets; null once its plate is destroyed.
  using CheckerRef = engine::Ref<VisibilityChecker>;
  /// Settle counter value that runs touch-down, then touch-up work in the next frames.
  static constexpr std::int32_t kSettleFrames = 2;
  /// Name of a lift marker's name label, hidden but while the lift is highlighted.
  static constexpr const char* kLiftNameLabel = "LiftName";
  /// Delay of the extra sort after the map is shown or hidden, seconds.
  static constexpr float kSortDelayAfterMapChange = 0.3f;
  /// Screen dots per inch per pixel of the short-name plates' least segment length.
  static constexpr float kDpiPerThresholdPixel = 4.7f;

  MarkerManager();
  ~MarkerManager() override;

  // ---- set in the scene ----------------------------------------------------------------
  engine::Template pisteMarkerPrefab;        ///< short-name slope plate
  engine::Template slopeNamePrefab;          ///< long-name slope plate
  engine::Template liftMarkerPrefab;         ///< lift marker
  engine::Template liftHybridMarkerPrefab;   ///< lift marker of a "HYBRID" lift
  engine::Template cityNamePrefab;           ///< settlement name label
  engine::Template mountainNamePrefab;       ///< peak name label
  engine::Template poiNamePrefab;            ///< point-of-interest name label
  engine::Template POIPrefab;                ///< point-of-interest marker
  engine::Template POIClusterPrefab;         ///< cluster icon
  engine::Ref<engine::SceneObject> canvas;   ///< the label canvas, parent of every plate
  engine::Ref<AppCommunication> comms;       ///< holder of the host bridge service
  engine::Ref<CreateTerrain> terrain;        ///< the map hub
  const engine::Sprite* dragLiftIcon = nullptr;     ///< "DRAG"
  const engine::Sprite* chairLiftIcon = nullptr;    ///< "CHAIR"
  const engine::Sprite* gondolaIcon = nullptr;      ///< gondolas and every other type
  const engine::Sprite* zipIcon = nullptr;          ///< "ZIP"
  const engine::Sprite* trainIcon = nullptr;        ///< "TRAIN"
  const engine::Sprite* highGondolaIcon = nullptr;  ///< "HIGHGONDOLA"
  const engine::Sprite* materialIcon = nullptr;     ///< "MATERIAL"
  const engine::Sprite* sprPOIHut = nullptr;          ///< "hut", "lodge"
  const engine::Sprite* sprPOIToilet = nullptr;       ///< "toilet"
  const engine::Sprite* sprPOIParking = nullptr;      ///< "parking"
  const engine::Sprite* sprPOIOther = nullptr;        ///< every other type
  const engine::Sprite* sprPOIMore = nullptr;         ///< "more"
  const engine::Sprite* sprPOIBus = nullptr;          ///< "busstop"
  const engine::Sprite* sprPOITrain = nullptr;        ///< "trainstop"
  const engine::Sprite* sprPOIWebcam = nullptr;       ///< "webcam"
  const engine::Sprite* sprPOIRental = nullptr;       ///< "rental"
  const engine::Sprite* sprPOISchool = nullptr;       ///< "school"
  const engine::Sprite* sprPOITicketoffice = nullptr; ///< "ticketoffice", "ticketshop"

  // ---- state ---------------------------------------------------------------------------
  std::shared_ptr<AppCommunicationService> appCommunication;  ///< the host bridge service
  std::vector<std::shared_ptr<Slope>> slopes;  ///< slopes of the current area
  std::vector<std::shared_ptr<Lift>> lifts;    ///< lifts of the current area
  std::vector<std::shared_ptr<Label>> labelsSettlementAreas;  ///< settlement labels placed
  std::vector<std::shared_ptr<Label>> labelsPeaks;            ///< peak labels placed
  std::vector<std::shared_ptr<Label>> labelsPOIs;             ///< point-of-interest markers placed
  std::vector<std::shared_ptr<Label>> labelsPOInames;         ///< point-of-interest name labels placed
  std::vector<engine::Ref<engine::SceneObject>> allPistePlates;  ///< every slope plate
  std::vector<engine::Ref<engine::SceneObject>> allLiftMarkers;  ///< every lift marker
  std::int32_t DistanceForCapping = 0;  ///< the host's capping distance, world units
  std::vector<CheckerRef> visibilityCheckers;                    ///< all set
  std::vector<CheckerRef> visibilityCheckersDisableOnMouseDown;  ///< touch-hidden set
  std::vector<CheckerRef> visibilityCheckersLifts;               ///< lift set
  std::vector<engine::Ref<POICluster>> poiClusters;              ///< current cluster icons
  std::vector<engine::Ref<POILabel>> visibilityCheckersPOIs;     ///< POI set
  std::unordered_map<std::string, engine::Ref<engine::SceneObject>> pisteEntityMap;  ///< segment id -> plate
  std::unordered_map<std::string, engine::Ref<engine::SceneObject>> liftEntityMap;   ///< lift id -> marker
  std::vector<std::string> LiftWithStates;  ///< lifts whose state indicator is on
  engine::Quat deg90Rotate = engine::angleAxis(90, {0, 0, 1});    ///< turns long-name plates
  engine::Quat deg180Rotate = engine::angleAxis(180, {0, 0, 1});  ///< keeps their text upright
  std::string lastPoiHL;                   ///< id of the point last highlighted by zoomToPoi
  std::int32_t settleCam = kSettleFrames;  ///< settle counter

  // ---- capping -------------------------------------------------------------------------
  /// Stores the host's capping distance for the plates built next.
  void SetCappingDistance(std::int32_t dist);

  // ---- slope plates and lift markers (MarkerManagerPlates.cpp) -------------------------
  /// Replaces every slope plate: short-name plates for slopes with a short name, long-name
  /// plates for the others, none for connectors.
  void createPistePlates(const std::vector<std::shared_ptr<Slope>>& newSlopes);
  /// A short-name plate for one segment of the slope.
  VisibilityChecker* addShortNamePlate(const std::shared_ptr<Slope>& slope, const Segment& segment,
                                       float showThreshold);
  /// A long-name plate for one segment of the slope (the threshold is not used).
  VisibilityChecker* addLongNamePlate(const std::shared_ptr<Slope>& slope, const Segment& segment,
                                      float showThreshold = 0);
  /// Replaces every lift marker (isNorthAmerican has no effect here).
  void createLiftMarkers(const std::vector<std::shared_ptr<Lift>>& newLifts, bool isNorthAmerican);
  /// The icon of a lift type.
  const engine::Sprite* GetSpriteForLift(const std::string& type) const;
  /// The marker object of the first lift with the id; null when none matches or none is built.
  engine::SceneObject* GetLiftLabelGoByID(const std::string& id) const;
  /// The name label of a lift marker: the first child of its first child; null when the
  /// marker has none.
  static engine::SceneObject* liftNameLabelOf(const engine::SceneObject& marker);
  /// Applies a lift states message; a text that is not JSON throws engine::JsonError.
  void SetLiftStates(const std::string& commandJson);

  // ---- name labels (MarkerManagerNames.cpp) --------------------------------------------
  /// Settlement name labels (the threshold has no effect).
  void addCityNamePlate(const std::vector<std::shared_ptr<SettlementArea>>& areas, float showThreshold);
  /// Peak name labels (the threshold has no effect).
  void addPeaksNamePlate(const std::vector<MountainPeakRo>& peaks, float showThreshold);

  // ---- points of interest (MarkerManagerPOIs.cpp) --------------------------------------
  /// Screen distance (pixels and depth) under which two visible markers cluster.
  static constexpr float kClusterDistance = 60;
  /// Camera distance at which a flight to a point of interest ends, world units.
  static constexpr float kPoiFlightDistance = 100;
  /// Point-of-interest markers and name labels (the threshold has no effect).
  void addPOIs(std::vector<POIRo>& pois, float showThreshold);
  /// The icon of a point-of-interest type.
  const engine::Sprite* GetSpriteForPOIType(const std::string& type) const;
  /// Rebuilds every cluster from the markers visible now.
  void CheckAndClusterPOIs();
  /// One cluster icon for the points (none when their centre projects to (0, 0, 0)).
  void CreatePOICluster(const std::vector<const POIRo*>& pois);
  /// Places every marker (and in augmented-reality mode every name label) at its anchor.
  void UpdatePositionOfPOIs();
  /// Places every cluster icon at its centre.
  void UpdatePositionOfPOIClusters();
  /// Sets every point-of-interest name label active or inactive.
  void SwitchPoiNameLabelsOnOff(bool OnOff);
  /// Flashes a point's marker and flies the camera to it; nothing for an unknown id.
  void zoomToPoi(const std::string& poiId);
  /// Stops the highlight of the point last given to zoomToPoi.
  void StopLastPoiHL();
  /// The first point of interest of the area with the id, or null.
  POIRo* GetPOIRoByID(const std::string& poiId) const;

  // ---- sorting and touch (MarkerManagerSorting.cpp) ------------------------------------
  /// Sorts the name labels by distance, draws nearer ones above, hides overlapped ones; then
  /// orders the lift markers above everything, nearest last.
  void SortAndCheckLabels();
  /// -1 when the first checker is nearer the camera than the second, else 1.
  static int CompareLabels(const VisibilityChecker& a, const VisibilityChecker& b);
  /// True when a nearer member of the touch-hidden set, not itself hidden by overlap,
  /// overlaps the member at the index.
  bool isOverlappedByOther(std::size_t index) const;
  /// Hides the name labels while a finger is down.
  void HideAdditionalLabels();
  /// Lets the next checks show the name labels again.
  void UnHideAdditionalLabels();

  // ---- view changes --------------------------------------------------------------------
  /// Marks every checker for a new test (the camera controller calls it on view changes).
  void UpdateAllVisibilityCheckers();
  /// Makes the layer settle as if a finger went down and lifted again (end of a flight).
  void UpdateLabels();
  /// Shows or hides every slope plate and lift marker, settles, and sorts 0.3 s later.
  void MapChangedEnabledState(bool enabled) override;

  // ---- engine hooks --------------------------------------------------------------------
  void awake() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  engine::SceneObject& instantiateOnCanvas(const engine::Template& prefab);
  void addToAllSet(VisibilityChecker& checker);
  void destroyAll(std::vector<engine::Ref<engine::SceneObject>>& objects);
  void destroyLabelObjects(const std::vector<std::shared_ptr<Label>>& labels);
  void dropRetiredCheckers();
  bool controllerEnabled() const;
  bool touchDownWork();
  bool touchUpWork();
  bool keyWork();
  void placeAll(const engine::Camera& camera);
  void placeSlopePlates(const engine::Camera& camera);
  void turnLongNamePlate(engine::SceneObject& plate, const Segment& segment, const engine::Camera& camera) const;
  float pixelsPerCanvasUnit() const;

  CreateTerrain* registeredWith_ = nullptr;
};

/// Places an object at the screen projection of a world anchor; deactivates it when the anchor
/// projects to exactly (0, 0, 0).
void placeOnScreen(engine::SceneObject& object, const engine::Vec3& anchor, const engine::Camera& camera);

}  // namespace skimap
