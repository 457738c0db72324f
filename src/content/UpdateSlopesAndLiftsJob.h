// The one-shot job that turns a loaded area into map content.
//
// The hub creates a job after an area has become the terrain, fills in its inputs and runs
// StartLoad at the end of that frame. StartLoad decodes the point lists into map features and
// paints the terrain's splat weights; FinishLoad then replaces the previous build's lines,
// hands the weights to the terrain, builds the slope, lift and street lines, the settlement
// polygons and label anchors, the entry-point patches, and calls the hub back. The whole build
// runs on the main thread within one frame.
//
// The implementation is spread over files by topic:
//   UpdateSlopesAndLiftsJob.cpp           construction, StartLoad, FinishLoad
//   UpdateSlopesAndLiftsJob.Features.cpp  area records to map features (point lists decoded)
//   UpdateSlopesAndLiftsJob.Geometry.cpp  terrain-hugging position lists, cable sag, half-length point
//   UpdateSlopesAndLiftsJob.Painting.cpp  base land cover and slope surfaces in the splat weights
#pragma once

#include "content/Lift.h"
#include "content/PointList.h"
#include "content/SettlementArea.h"
#include "content/Slope.h"
#include "content/SplatWeights.h"
#include "content/Street.h"
#include "engine/math/MathTypes.h"
#include "records/AreaRo.h"
#include "records/LatLonRo.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace skimap {

/// Builds the map content of one area (see the file comment).
class UpdateSlopesAndLiftsJob {
 public:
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
  /// Number of points of a sagging cable.
  static constexpr int kCablePointCount = 21;
  /// Deepest sag of a cable at its middle is this times the square root of one half.
  static constexpr float kCableSag = 7.0f;

  /// A job working in the engine's scene.
  explicit UpdateSlopesAndLiftsJob(engine::Engine& engine);

  // ---- inputs set by the hub -------------------------------------------------------------
  float topLat = 0;     ///< northern edge of the area boundary, degrees
  float bottomLat = 0;  ///< southern edge, degrees
  float rightLon = 0;   ///< eastern edge, degrees
  float leftLon = 0;    ///< western edge, degrees
  std::int32_t terrainAlphaMapWidth = 0;    ///< splat-map columns of the terrain
  std::int32_t terrainAlphaMapHeight = 0;   ///< splat-map rows of the terrain
  std::int32_t terrainHeightMapWidth = 0;   ///< heightmap samples per side (grid width + 1)
  std::int32_t terrainHeightMapHeight = 0;  ///< heightmap samples per side (grid height + 1)
  float stretchFactor = 1;                  ///< world units per heightmap sample

  // ---- working fields ----------------------------------------------------------------------
  std::vector<std::shared_ptr<Lift>> lifts;                      ///< the area's lifts
  std::vector<std::shared_ptr<Slope>> slopes;                    ///< the area's slopes
  std::vector<std::shared_ptr<Street>> streets;                  ///< the area's streets and railways
  std::vector<std::shared_ptr<SettlementArea>> settlementAreas;  ///< the area's settlements
  std::uint32_t heightLayerMask = 0;  ///< the layer "LayerWithHeight", set when the job starts
  std::int32_t terrainAlphaMapLayers = 4;  ///< splat layers painted
  SplatmapData splatmapData;          ///< splat weights [column, row, layer]

  // ---- map features -----------------------------------------------------------------------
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

  // ---- line geometry ---------------------------------------------------------------------
  /// World position of a geographic point on the terrain surface, raised by yOffset. Outside
  /// the boundary the point is clamped onto it unless canBeOutsideOfMapBounds; the height is
  /// always found at the clamped position, and is 0 where no terrain is hit.
  engine::Vec3 GetMapVectorFromLatLon(float lat, float lon, float yOffset, bool canBeOutsideOfMapBounds) const;
  /// Inserts points between (latitude, longitude, 0) triples so that no two consecutive points
  /// are 0.001 degrees or more apart.
  static std::vector<engine::Vec3> addPointsToAvoidLineCuttingTerrain(std::span<const engine::Vec3> linePoints);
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

  // ---- terrain painting ------------------------------------------------------------------
  /// Base land cover of every splat cell from the elevation grid's marks (width x height
  /// values, row by row); fills splatmapData, which must already be allocated.
  void paintBaseCover(std::span<const std::int32_t> metres, std::int32_t gridWidth, std::int32_t gridHeight);
  /// The heightmap cell of a geographic point.
  MapPointInt ToMapPointInt(float lat, float lon) const;
  /// Marks the cells inside one outline of heightmap cells in snowStrength.
  static void paintOutlineCells(std::span<const MapPointInt> intPoints, SnowStrength& snowStrength);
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
  static void applySnowStrength(const SnowStrength& snowStrength, SplatmapData& splatmapData);

 private:
  std::vector<engine::Vec3> cableBetween(const engine::Vec3& first, const engine::Vec3& last, float height) const;
  std::vector<engine::Vec3> onTerrain(std::span<const engine::Vec3> latLonPoints, float height) const;

  engine::Engine& engine_;
};

}  // namespace skimap
