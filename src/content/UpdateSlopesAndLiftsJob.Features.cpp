// Map features from the area records: every point list is decoded, lines with fewer than two
// points are left out, and each line becomes a terrain-hugging position list laid at its
// group's height above the ground.
#include "content/UpdateSlopesAndLiftsJob.h"

#include "terrain/CreateTerrain.h"

#include <string>

namespace skimap {

namespace {

// Puts the half-length point of a lift's or segment's points, and the two points around it,
// into its middle fields.
template <class Feature>
void setMiddleOfLine(Feature& feature) {
  const UpdateSlopesAndLiftsJob::MiddleLineResult middle = UpdateSlopesAndLiftsJob::middleOfLine(feature.points);
  feature.middle = middle.middle;
  feature.middleStart = middle.start;
  feature.middleEnd = middle.end;
}

}  // namespace

std::vector<std::shared_ptr<Lift>> UpdateSlopesAndLiftsJob::getInternalLiftReps(const std::vector<LiftRo>& records) const {
  std::vector<std::shared_ptr<Lift>> result;
  result.reserve(records.size());
  for (const LiftRo& record : records) {
    const std::vector<LatLonRo> decoded = decompressPointList(record.points);
    if (decoded.size() < 2) continue;
    auto lift = std::make_shared<Lift>();
    lift->id = record.id;
    lift->points = getPointsWithFillerPointsIfNeeded(decoded, CreateTerrain::LineToFloor_Lifts, record.liftType);
    setMiddleOfLine(*lift);
    lift->name = record.name;
    lift->shortName = record.shortName;
    lift->liftType = record.liftType;
    lift->capacity = record.capacity;
    result.push_back(std::move(lift));
  }
  return result;
}

std::vector<std::shared_ptr<Slope>> UpdateSlopesAndLiftsJob::getInternalSlopeReps(
    const std::vector<SlopeRo>& records) const {
  std::vector<std::shared_ptr<Slope>> result;
  result.reserve(records.size());
  for (const SlopeRo& record : records) {
    Slope::loadedRatings.insert(record.rating);
    auto slope = std::make_shared<Slope>();
    slope->id = record.id;
    slope->shortName = record.shortName;
    slope->name = record.name;
    slope->rating = record.rating;
    slope->isConnector = record.isConnector;
    for (std::size_t i = 0; i < record.segments.size(); ++i) {
      const std::vector<LatLonRo> decoded = decompressPointList(record.segments[i]);
      if (decoded.size() < 2) continue;
      Segment segment;
      // The index counts skipped lists too, so an id names the same piece in every build.
      segment.id = record.id + "-" + std::to_string(i);
      segment.points = getPointsWithFillerPointsIfNeeded(decoded, CreateTerrain::LineToFloor_Slopes, {});
      setMiddleOfLine(segment);
      slope->segments.push_back(std::move(segment));
    }
    result.push_back(std::move(slope));
  }
  return result;
}

std::vector<std::shared_ptr<Street>> UpdateSlopesAndLiftsJob::getInternalStreetReps(
    const std::vector<StreetRo>& records) const {
  std::vector<std::shared_ptr<Street>> result;
  result.reserve(records.size());
  for (const StreetRo& record : records) {
    const std::vector<LatLonRo> decoded = decompressPointList(record.points);
    if (decoded.size() < 2) continue;
    auto street = std::make_shared<Street>();
    street->id = record.id;
    street->points = getPointsForStreets(decoded, CreateTerrain::LineToFloor_Streets);
    street->name = record.name;
    street->shortName = record.shortName;
    street->category = record.category;
    street->type = record.type;
    result.push_back(std::move(street));
  }
  return result;
}

std::vector<std::shared_ptr<SettlementArea>> UpdateSlopesAndLiftsJob::getInternalSettlementAreaReps(
    const std::vector<SettlementAreaRo>& records) {
  std::vector<std::shared_ptr<SettlementArea>> result;
  result.reserve(records.size());
  for (const SettlementAreaRo& record : records) {
    auto area = std::make_shared<SettlementArea>();
    area->id = record.id;
    area->name = record.name;
    area->subName = record.subName;
    area->renderStrategy = renderStrategyFromString(record.renderStrategy);
    area->shape = decompressPointList(record.polygon.outer);
    result.push_back(std::move(area));
  }
  return result;
}

}  // namespace skimap
