// The one-shot job that turns a loaded area into map content.
//
// The hub creates a job after an area has become the terrain, fills in its inputs and runs
// it from the end of that frame on (buildForHub does both). StartLoad decodes the point lists
// into map features and paints the terrain's splat weights; FinishLoad then replaces the
// previous build's content, hands the weights to the terrain, builds the slope, lift and street
// lines, the settlement polygons and label anchors, the entry-point patches, and calls the hub
// back. The whole build runs on the main thread: StartLoad in one piece, or buildForHub in
// slices over frames behind the loading screen. Without a hub (tests, tools)
// the steps that call it are left out and everything else is built.
//
// The implementation is spread over files by topic:
//   UpdateSlopesAndLiftsJob.cpp           construction, inputs from the hub, StartLoad, FinishLoad
//   UpdateSlopesAndLiftsJob.Features.cpp  area records to map features (point lists decoded)
//   UpdateSlopesAndLiftsJob.Geometry.cpp  terrain-hugging position lists, cable sag, half-length point
//   UpdateSlopesAndLiftsJob.Painting.cpp  base land cover and slope surfaces in the splat weights
//   UpdateSlopesAndLiftsJob.Lines.cpp     slope, lift, street and railway lines, station marks
//   UpdateSlopesAndLiftsJob.Areas.cpp     settlement polygons, peak and POI anchors, entry-point patches
#pragma once

#include "content/ContentBuildReport.h"
#include "content/Lift.h"
#include "content/PointList.h"
#include "content/SettlementArea.h"
#include "content/Slope.h"
#include "content/SplatWeights.h"
#include "content/Street.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/lines/LineGeometry.h"
#include "engine/math/MathTypes.h"
#include "engine/mesh/Mesh.h"
#include "engine/terrain/TerrainData.h"
#include "records/AreaRo.h"
#include "records/ElevationDataRo.h"
#include "records/LatLonRo.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class Line;
class ResourceStore;
class SceneObject;
struct Material;
struct Texture;
}  // namespace engine

namespace skimap {

class CreateTerrain;
class SlopeAndLiftManager;

/// A latitude/longitude rectangle, degrees; the whole globe by default.
struct GeoBox {
  float bottomLat = -std::numeric_limits<float>::infinity();  ///< southern edge
  float topLat = std::numeric_limits<float>::infinity();      ///< northern edge
  float leftLon = -std::numeric_limits<float>::infinity();    ///< western edge
  float rightLon = std::numeric_limits<float>::infinity();    ///< eastern edge
};

/// Builds the map content of one area (see the file comment).
class UpdateSlopesAndLiftsJob {
 public:
  /// A line object of the map.
  using LineRef = engine::Ref<engine::Line>;

  /// The point at half the path length of a line and the two line points around it.
  struct MiddleLineResult {
    engine::Vec3 start{0};   ///< line point before the middle
    engine::Vec3 end{0};     ///< line point after the middle
    engine::Vec3 middle{0};  ///< the point at half the path length
    MiddleLineResult() = default;
    /// A result from its three points, in this order.
    MiddleLineResult(const engine::Vec3& start_, const engine::Vec3& end_, const engine::Vec3& middle_)
        : start(start_), end(end_), middle(middle_) {}
  };

  /// A corner of a slope outline as a heightmap cell: x is the row, z the column.
  struct MapPointInt {
    std::int32_t x = 0;  ///< row, north to south
    std::int32_t z = 0;  ///< column, west to east
  };

  /// Row crossings of one column, for each column from the outline's smallest to its largest.
  using ScanLines = std::vector<std::vector<std::int32_t>>;

  /// Lift type whose cable is drawn sagging between its stations.
  static constexpr std::string_view kHighGondola = "HIGHGONDOLA";
  /// Lift type whose cable is drawn sagging between its stations.
  static constexpr std::string_view kZipLine = "ZIP";
  /// Largest gap, in degrees, between consecutive points after filler points are added.
  static constexpr float kMaxPointGapDegrees = 0.001f;
  /// Most filler points between two points: more than the diagonal of the widest boundary
  /// accepted (five degrees a side) needs.
  static constexpr int kMaxFillerPointsPerPair = 10000;
  /// Number of points of a sagging cable.
  static constexpr int kCablePointCount = 21;
  /// Deepest sag of a cable at its middle is this times the square root of one half.
  static constexpr float kCableSag = 7.0f;
  /// Names of the scene objects that group one build's content.
  static constexpr std::string_view kSlopesGroup = "Slopes";
  static constexpr std::string_view kLiftsGroup = "Lifts";                      ///< lift lines
  static constexpr std::string_view kStreetsGroup = "Streets";                  ///< street and railway lines
  static constexpr std::string_view kSettlementAreasGroup = "SettlementAreas";  ///< settlement polygons
  static constexpr std::string_view kEntryPointAreasGroup = "EntryPointAreas";  ///< entry-point patches

  /// A job working in the engine's scene; sets the two lift colours.
  explicit UpdateSlopesAndLiftsJob(engine::Engine& engine);
  UpdateSlopesAndLiftsJob(const UpdateSlopesAndLiftsJob&) = delete;
  UpdateSlopesAndLiftsJob& operator=(const UpdateSlopesAndLiftsJob&) = delete;

  /// A job whose inputs are the hub's: its area, grid, terrain, textures, line lists and
  /// highlighting component.
  static std::unique_ptr<UpdateSlopesAndLiftsJob> fromHub(CreateTerrain& hub);
  /// The content build of the hub's area, a stepped task started at the end of the takeover
  /// frame. While the loading screen is up (a new area), the build goes in four slices at the
  /// ends of the next four frames, so that no frame carries it all: the features, the
  /// painting, the weights and the lines, then the rest of FinishLoad with the hand-over (the
  /// loading screen covers the lines until then; everything else appears in the frame the map
  /// is shown, as in one piece). A rebuild of the shown map runs in one piece.
  static engine::Task buildForHub(CreateTerrain& hub);
  /// The content build of the hub's area in one piece: fromHub, then StartLoad.
  static void runForHub(CreateTerrain& hub);

  // ---- inputs set by the hub -------------------------------------------------------------
  std::shared_ptr<const ElevationDataRo> elevationDataRo;  ///< the decoded elevation grid
  std::shared_ptr<AreaRo> area;                 ///< the parsed area; its peaks and POIs get labels
  std::vector<LineRef>* allLines;  ///< the hub's list of slope, lift and street lines (or the job's own)
  std::vector<LineRef>* allBlobs;  ///< the hub's list of station point lines (or the job's own)
  std::shared_ptr<engine::TerrainData> terrainData;  ///< the terrain, which gets the splat weights
  const engine::Texture* snowTexture = nullptr;       ///< splat layer 1
  const engine::Texture* snowTextureNrm = nullptr;    ///< its normal map
  const engine::Texture* forestTexture = nullptr;     ///< splat layer 0
  const engine::Texture* forestTextureNrm = nullptr;  ///< its normal map
  const engine::Texture* waterTexture = nullptr;      ///< splat layer 2
  const engine::Texture* waterTextureNrm = nullptr;   ///< its normal map
  const engine::Texture* cityTexture = nullptr;       ///< splat layer 3 (never weighted)
  float topLat = 0;     ///< northern edge of the area boundary, degrees
  float bottomLat = 0;  ///< southern edge, degrees
  float rightLon = 0;   ///< eastern edge, degrees
  float leftLon = 0;    ///< western edge, degrees
  const engine::Texture* lineTexture = nullptr;  ///< texture of slope, lift and street lines
  const engine::Texture* liftLineEnd = nullptr;  ///< texture of the station marks
  const engine::Texture* dashTexture = nullptr;  ///< texture of railway lines
  std::int32_t terrainAlphaMapWidth = 0;    ///< splat-map columns of the terrain
  std::int32_t terrainAlphaMapHeight = 0;   ///< splat-map rows of the terrain
  std::int32_t terrainHeightMapWidth = 0;   ///< heightmap samples per side (grid width + 1)
  std::int32_t terrainHeightMapHeight = 0;  ///< heightmap samples per side (grid height + 1)
  float stretchFactor = 1;                  ///< world units per heightmap sample
  CreateTerrain* createTerrain = nullptr;   ///< the hub, called back during the build (optional)
  bool isNorthAmerican = false;             ///< "US" or "CA": lifts are drawn red
  SlopeAndLiftManager* slopeAndLiftManager = nullptr;  ///< the highlighting component (optional)
  engine::ResourceStore* resources = nullptr;          ///< materials by name (none: no material)
  float oneHeightMeter = 1;                 ///< world units per metre of elevation
  float entryPointHighlightRadius = 0;      ///< patch side in world units without a hub (a hub asks the host)

  // ---- working fields --------------------------------------------------------------------
  std::vector<std::shared_ptr<Lift>> lifts;                      ///< the area's lifts
  std::vector<std::shared_ptr<Slope>> slopes;                    ///< the area's slopes
  std::vector<std::shared_ptr<Street>> streets;                  ///< the area's streets and railways
  std::vector<std::shared_ptr<SettlementArea>> settlementAreas;  ///< the area's settlements
  std::uint32_t heightLayerMask = 0;       ///< the layer "LayerWithHeight", set when the job starts
  std::int32_t terrainAlphaMapLayers = 4;  ///< splat layers painted
  std::vector<engine::SplatLayer> splats;  ///< the four layer descriptions
  SplatmapData splatmapData;               ///< splat weights [column, row, layer]
  engine::Color liftColorNormal;           ///< lift lines outside North America: black
  engine::Color liftColorNa;               ///< lift lines in North America: (192, 14, 14)
  /// What the build skipped or found odd; logged as one warning at its end. Filled also by
  /// the const conversion steps, hence mutable.
  mutable ContentBuildReport report;

  // ---- the two phases ----------------------------------------------------------------------
  /// The whole build: features, painting, then FinishLoad. Does nothing without an area.
  void StartLoad();
  /// Hands the results over, in a fixed order (see UpdateSlopesAndLiftsJob.cpp):
  /// FinishLines, then FinishAnchorsAndHandOver.
  void FinishLoad();
  /// StartLoad's first part, the map features; false (nothing done) without an area.
  bool ConvertFeatures();
  /// StartLoad's second part: the four layer descriptions and the painted weights.
  void PaintTerrain();
  /// FinishLoad's first part: the previous build's content goes, the capping distance, the
  /// weights to the terrain, the slope, lift and street lines, the settlement polygons.
  void FinishLines();
  /// FinishLoad's second part: anchors, plates, the end of loading, the highlighting,
  /// the entry-point patches and the hub's loadingJobFinished.
  void FinishAnchorsAndHandOver();

  // ---- map features ------------------------------------------------------------------------
  /// Lifts with at least two decoded points, in record order.
  std::vector<std::shared_ptr<Lift>> getInternalLiftReps(const std::vector<LiftRo>& records) const;
  /// One slope per record, with the segments whose point lists decode to two points or more;
  /// every rating goes into Slope::loadedRatings.
  std::vector<std::shared_ptr<Slope>> getInternalSlopeReps(const std::vector<SlopeRo>& records) const;
  /// Streets and railways with at least two decoded points, in record order.
  std::vector<std::shared_ptr<Street>> getInternalStreetReps(const std::vector<StreetRo>& records) const;
  /// One settlement area per record, with its decoded outline.
  static std::vector<std::shared_ptr<SettlementArea>> getInternalSettlementAreaReps(
      const std::vector<SettlementAreaRo>& records);

  // ---- line geometry -----------------------------------------------------------------------
  /// World position of a geographic point on the terrain surface, raised by yOffset. Outside
  /// the boundary the point is clamped onto it unless canBeOutsideOfMapBounds; the height is
  /// always found at the clamped position, and is 0 where no terrain is hit.
  engine::Vec3 GetMapVectorFromLatLon(float lat, float lon, float yOffset, bool canBeOutsideOfMapBounds) const;
  /// Inserts points between (latitude, longitude, 0) triples so that no two consecutive points
  /// are 0.001 degrees or more apart where the line runs over `over`; outside it only the
  /// given points are kept, so far points cost no work. At most kMaxFillerPointsPerPair points
  /// go between two points, and the result stops at kMaxPositionsPerLine points.
  static std::vector<engine::Vec3> addPointsToAvoidLineCuttingTerrain(std::span<const engine::Vec3> linePoints,
                                                                      const GeoBox& over = GeoBox());
  /// The area's boundary as a GeoBox.
  GeoBox boundaryBox() const { return {bottomLat, topLat, leftLon, rightLon}; }
  /// The decoded points of one feature's point list without those far outside the boundary,
  /// empty when fewer than two remain or the build holds kMaxPositionsPerBuild positions
  /// already; what was dropped goes into the report under `id`.
  std::vector<LatLonRo> decodedLinePoints(const std::string& pointList, std::string_view id) const;
  /// pointCount + 2 evenly spaced points from start (included) towards end (excluded).
  static std::vector<engine::Vec3> MakePointsBetween(const engine::Vec3& start, const engine::Vec3& end,
                                                     int pointCount);
  /// The position list of a slope segment or lift: filler points on the terrain raised by
  /// height, or a sagging cable for the lift types "HIGHGONDOLA" and "ZIP"; low end first.
  std::vector<engine::Vec3> getPointsWithFillerPointsIfNeeded(std::span<const LatLonRo> points, float height,
                                                              std::string_view liftType) const;
  /// The position list of a street: filler points on the terrain raised by height, in the
  /// order given.
  std::vector<engine::Vec3> getPointsForStreets(std::span<const LatLonRo> points, float height) const;
  /// The point at half the path length of a line of at least two points (the first point
  /// for a line of zero length).
  static MiddleLineResult middleOfLine(std::span<const engine::Vec3> points);

  // ---- terrain painting --------------------------------------------------------------------
  /// Builds the four layer descriptions and paints the base cover and the slope surfaces.
  void addTexturesToTerrain();
  /// Base cover of every cell from the elevation grid, then the slope surfaces.
  void PaintBaseTextures();
  /// Base land cover of every splat cell from the grid's marks; splatmapData must be allocated.
  /// Throws std::invalid_argument when the grid does not hold width x height values.
  void paintBaseCover(const ElevationDataRo& grid);
  /// Every slope surface of the area as clean snow with a softened edge.
  void PaintSlopes(SplatmapData& weights, SnowStrength& snowStrength) const;
  /// Marks the cells inside one slope outline in snowStrength (fewer than 3 points: none).
  void PaintSlopeFromPolygon(std::span<const LatLonRo> polygon, SnowStrength& snowStrength) const;
  /// The heightmap cells of an outline's corners.
  std::vector<MapPointInt> getPointsAsInts(std::span<const LatLonRo> points) const;
  /// The heightmap cell of a geographic point.
  MapPointInt ToMapPointInt(float lat, float lon) const;
  /// Marks the cells inside an outline of heightmap cells in snowStrength.
  static void markOutlineCells(std::span<const MapPointInt> intPoints, SnowStrength& snowStrength);
  /// For each column from minZ to maxZ, the rows at which the closed outline's edges cross
  /// it (half-open in the column), sorted.
  static void populateScanLines(std::int32_t minZ, std::int32_t maxZ, std::span<const MapPointInt> intPoints,
                                ScanLines& scanLines);
  /// Fills each pair of crossings of a column, widened by a cell on either side, with 1.
  /// scanLines[0] is the column minZ.
  static void calculateSnowPoints(std::int32_t minZ, const ScanLines& scanLines, SnowStrength& snowStrength);
  /// One softening pass that fills the inside corners of diagonal steps with newValue.
  /// heightMapResolution is the heightmap's samples per side (one more than the grid's cells).
  static void antiAliasSnow(SnowStrength& snowStrength, std::int32_t heightMapResolution, float upperLimit,
                            float lowerLimit, float newValue);
  /// Turns slope strengths into weights: clean snow above 0.6, the half-forest edge above 0.4.
  static void applySnowStrength(const SnowStrength& snowStrength, SplatmapData& weights);

  // ---- lines -------------------------------------------------------------------------------
  /// Lines of every slope segment and lift, and the two station point lines.
  void CreateLinesForSlopesAndLifts(bool northAmerica);
  /// Lines of every street and railway, tunnels left out.
  void CreateStreets();
  /// The line of one slope segment.
  engine::Line& AddSlopeSegmentForPoints(const Slope& slope, const Segment& segment, const engine::Color& color,
                                         float width);
  /// The line of a lift; also records its lower and upper station.
  void AddLiftLineForPoints(Lift& lift, const engine::Color& color, float width,
                            std::vector<engine::Vec3>& liftStartBlobs, std::vector<engine::Vec3>& liftEndBlobs);
  /// The grey line of a road.
  void AddStreetLineForPoints(Street& street, const engine::Color& color, float width);
  /// The dashed line of a railway.
  void AddTrainLineForPoints(Street& street, float width);

  // ---- polygons, anchors, patches ----------------------------------------------------------
  /// Settlement polygons and their label anchors; then the hub's settlement labels.
  void CreateSettlementAreas();
  /// Peak label anchors; then the hub's peak labels.
  void CreatePeaks();
  /// Two label anchors per point of interest and POIRo::all; then the hub's POI labels.
  void CreatePOIs();
  /// A hidden patch on the terrain around the lower station of every entry point's lift.
  void CreateEntryPointAreas();
  /// The entry-point patch mesh around a centre: (K + 1)^2 vertices 1.01 above the terrain
  /// and 2K^2 triangles facing up, K the whole part of the side.
  engine::Mesh entryPointPatch(const engine::Vec3& centre, float side) const;

 private:
  engine::Line& newLine(std::string name, const engine::Texture* texture, float width, engine::LineJoins joins,
                        std::span<const engine::Vec3> positions);
  void registerLine(engine::Line& line);
  engine::Line& stationLine(std::string name, std::span<const engine::Vec3> stations);
  engine::SceneObject& createGroup(std::string_view name);
  void destroyPreviousContent();
  engine::Material* material(std::string_view name) const;
  bool inDesktopRun() const;
  float terrainHeightAt(float x, float z) const;
  std::vector<engine::Vec3> cableBetween(const engine::Vec3& first, const engine::Vec3& last, float height) const;
  std::vector<engine::Vec3> onTerrain(std::span<const engine::Vec3> latLonPoints, float height) const;

  engine::Engine& engine_;
  std::vector<LineRef> allLinesStorage_;  // the line lists when no hub shares its own
  std::vector<LineRef> allBlobsStorage_;
};

}  // namespace skimap
