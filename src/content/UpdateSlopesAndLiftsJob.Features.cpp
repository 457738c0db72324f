// Map features from the area records: every point list is decoded, lines with fewer than two
// points are left out, and each line becomes a terrain-hugging position list laid at its
// group's height above the ground.
#include "content/UpdateSlopesAndLiftsJob.h"

#include "records/AreaValueSets.h"
#include "terrain/CreateTerrain.h"

#include <algorithm>
#include <set>
#include <span>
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

// The records of one kind up to the limit; those beyond it are reported and left out.
template <class Record>
std::span<const Record> withinLimit(const std::vector<Record>& records, ContentBuildReport& report) {
  for (std::size_t i = kMaxLinesPerKind; i < records.size(); ++i) report.note(ContentBuildReport::OverLimit, records[i].id);
  return std::span(records).first(std::min(records.size(), kMaxLinesPerKind));
}

// Notes a second feature with the id of an earlier one; the map keeps both, as before.
void noteDuplicate(std::set<std::string>& seen, const std::string& id, ContentBuildReport::Kind kind,
                   ContentBuildReport& report) {
  if (!seen.insert(id).second) report.note(kind, id);
}

// Counts a line's positions into the build, noting one cut at the per-line limit.
void takeLine(const std::vector<engine::Vec3>& positions, std::string_view id, ContentBuildReport& report) {
  if (positions.size() >= kMaxPositionsPerLine) report.note(ContentBuildReport::LineCut, id);
  report.takePositions(positions.size());
}

bool isKnownRating(std::int32_t rating) { return rating >= SlopeRating::Green && rating <= SlopeRating::Route; }

}  // namespace

std::vector<LatLonRo> UpdateSlopesAndLiftsJob::decodedLinePoints(const std::string& pointList, std::string_view id) const {
  if (!report.roomForLines()) {
    report.note(ContentBuildReport::OverLimit, id);
    return {};
  }
  std::vector<LatLonRo> points = decompressPointList(pointList);
  const auto farOutside = [this](const LatLonRo& p) {
    const float u = (p.lon - leftLon) / (rightLon - leftLon);
    const float v = (p.lat - bottomLat) / (topLat - bottomLat);
    // Written so that NaN (a boundary without extent) counts as far.
    return !(u >= -kFarOutsideExtents && u <= 1 + kFarOutsideExtents && v >= -kFarOutsideExtents &&
             v <= 1 + kFarOutsideExtents);
  };
  const bool skippedFar = std::erase_if(points, farOutside) > 0;
  if (skippedFar) report.note(ContentBuildReport::FarPointsSkipped, id);
  if (points.size() < 2) {
    if (!skippedFar) report.note(ContentBuildReport::LineLeftOut, id);
    return {};
  }
  return points;
}

std::vector<std::shared_ptr<Lift>> UpdateSlopesAndLiftsJob::getInternalLiftReps(const std::vector<LiftRo>& records) const {
  std::vector<std::shared_ptr<Lift>> result;
  result.reserve(std::min(records.size(), kMaxLinesPerKind));
  std::set<std::string> ids;
  for (const LiftRo& record : withinLimit(records, report)) {
    noteDuplicate(ids, record.id, ContentBuildReport::DuplicateLiftId, report);
    const std::vector<LatLonRo> decoded = decodedLinePoints(record.points, record.id);
    if (decoded.size() < 2) continue;
    auto lift = std::make_shared<Lift>();
    lift->id = record.id;
    lift->points = getPointsWithFillerPointsIfNeeded(decoded, CreateTerrain::LineToFloor_Lifts, record.liftType);
    takeLine(lift->points, record.id, report);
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
  std::set<std::string> ids;
  std::size_t segmentsTaken = 0;
  for (const SlopeRo& record : records) {
    noteDuplicate(ids, record.id, ContentBuildReport::DuplicateSlopeId, report);
    if (!isKnownRating(record.rating)) report.note(ContentBuildReport::UnknownRating, record.id);
    Slope::loadedRatings.insert(record.rating);
    auto slope = std::make_shared<Slope>();
    slope->id = record.id;
    slope->shortName = record.shortName;
    slope->name = record.name;
    slope->rating = record.rating;
    slope->isConnector = record.isConnector;
    for (std::size_t i = 0; i < record.segments.size(); ++i) {
      // The index counts skipped lists too, so an id names the same piece in every build.
      const std::string segmentId = record.id + "-" + std::to_string(i);
      if (segmentsTaken == kMaxLinesPerKind) {
        report.note(ContentBuildReport::OverLimit, segmentId);
        continue;
      }
      ++segmentsTaken;
      const std::vector<LatLonRo> decoded = decodedLinePoints(record.segments[i], segmentId);
      if (decoded.size() < 2) continue;
      Segment segment;
      segment.id = segmentId;
      segment.points = getPointsWithFillerPointsIfNeeded(decoded, CreateTerrain::LineToFloor_Slopes, {});
      takeLine(segment.points, segmentId, report);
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
  result.reserve(std::min(records.size(), kMaxLinesPerKind));
  for (const StreetRo& record : withinLimit(records, report)) {
    const std::vector<LatLonRo> decoded = decodedLinePoints(record.points, record.id);
    if (decoded.size() < 2) continue;
    auto street = std::make_shared<Street>();
    street->id = record.id;
    street->points = getPointsForStreets(decoded, CreateTerrain::LineToFloor_Streets);
    takeLine(street->points, record.id, report);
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
