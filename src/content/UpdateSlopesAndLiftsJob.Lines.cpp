// Lines of the content build: a line per slope segment in its rating's colour, per lift in the
// lift colour, per road in grey and per railway dashed, each a smooth curve through the
// feature's positions drawn once in 3D with a width in screen pixels. The lower and upper
// stations of all lifts share two point lines that redraw themselves every frame.
#include "content/UpdateSlopesAndLiftsJob.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/lines/Line.h"
#include "records/AreaValueSets.h"
#include "terrain/CreateTerrain.h"

#include <optional>
#include <string>

namespace skimap {

using engine::Color;
using engine::Line;
using engine::LineJoins;
using engine::Vec3;

namespace {

// Widths in screen pixels: dots per inch divided by these, or fixed.
constexpr float kSlopeDpiDivisor = 46;
constexpr float kStreetDpiDivisor = 35;
constexpr float kRailwayDpiDivisor = 69;
constexpr float kLiftWidth = 4;
constexpr float kStationWidth = 5.6f;
// Slope lines let the ground show through a little; roads are a translucent grey.
constexpr float kSlopeAlpha = 0.7f;
constexpr Color kStreetColor{0.3f, 0.3f, 0.3f, 0.7f};
// The dash pattern repeats every six line widths.
constexpr float kRailwayTextureScale = 6;
constexpr std::string_view kRailwayNamePrefix = "Eisenbahn: ";
// Density assumed when the device reports none (0), so that lines keep a width.
constexpr float kFallbackDpi = 160;

float screenDpi(const engine::Engine& engine) {
  const float dpi = engine.screen().dpi;
  return dpi > 0 ? dpi : kFallbackDpi;
}

}  // namespace

engine::Line& UpdateSlopesAndLiftsJob::newLine(std::string name, const engine::Texture* texture, float width,
                                               LineJoins joins, std::span<const Vec3> positions) {
  const int n = static_cast<int>(positions.size());
  Line& line = Line::create(engine_, std::move(name), 2 * n + 1);
  // 2n segments over the n - 1 pieces: a smooth curve through every position.
  line.makeCatmullRom(positions, 2 * n);
  line.texture = texture;
  line.setWidth(width);
  line.kind = engine::LineKind::Continuous;
  line.joins = joins;
  return line;
}

void UpdateSlopesAndLiftsJob::registerLine(Line& line) {
  line.draw3D();
  allLines->push_back(line);
}

engine::Line& UpdateSlopesAndLiftsJob::AddSlopeSegmentForPoints(const Slope& slope, const Segment& segment,
                                                                const Color& color, float width) {
  Line& line = newLine(slope.name, lineTexture, width, LineJoins::Fill, segment.points);
  line.setColor(color);
  registerLine(line);
  return line;
}

void UpdateSlopesAndLiftsJob::AddLiftLineForPoints(Lift& lift, const Color& color, float width,
                                                   std::vector<Vec3>& liftStartBlobs,
                                                   std::vector<Vec3>& liftEndBlobs) {
  Line& line = newLine(lift.name, lineTexture, width, LineJoins::Fill, lift.points);
  line.setColor(color);
  registerLine(line);
  liftStartBlobs.push_back(lift.points.front());
  liftEndBlobs.push_back(lift.points.back());
  lift.line = line;
}

void UpdateSlopesAndLiftsJob::AddStreetLineForPoints(Street& street, const Color& color, float width) {
  Line& line = newLine(street.name, lineTexture, width, LineJoins::Weld, street.points);
  line.setColor(color);
  registerLine(line);
  street.line = line;
}

void UpdateSlopesAndLiftsJob::AddTrainLineForPoints(Street& street, float width) {
  Line& line = newLine(std::string(kRailwayNamePrefix) + street.name, dashTexture, width, LineJoins::Weld,
                       street.points);
  line.textureScale = kRailwayTextureScale;
  registerLine(line);
  street.line = line;
}

engine::Line& UpdateSlopesAndLiftsJob::stationLine(std::string name, std::span<const Vec3> stations) {
  Line& line = Line::create(engine_, std::move(name), static_cast<int>(stations.size()));
  line.setPoints(stations);
  line.texture = liftLineEnd;
  line.kind = engine::LineKind::Points;
  line.joins = LineJoins::None;
  line.setWidth(kStationWidth);
  line.draw3DAuto();
  return line;
}

void UpdateSlopesAndLiftsJob::CreateLinesForSlopesAndLifts(bool northAmerica) {
  const float dpi = screenDpi(engine_);
  engine::SceneObject& slopesGroup = createGroup(kSlopesGroup);
  // Without a hub the slopes take the colours a hub starts with.
  std::optional<CreateTerrain> defaultColours;
  if (!createTerrain) defaultColours.emplace();
  const CreateTerrain& colours = createTerrain ? *createTerrain : *defaultColours;
  int segmentCount = 0;
  for (const auto& slope : slopes) {
    slope->lines.assign(slope->segments.size(), {});
    const Color rating = colours.GetColourForRating(slope->rating);
    for (std::size_t i = 0; i < slope->segments.size(); ++i) {
      Line& line =
          AddSlopeSegmentForPoints(*slope, slope->segments[i], rating.withAlpha(kSlopeAlpha), dpi / kSlopeDpiDivisor);
      line.sceneObject().setParent(&slopesGroup);
      slope->lines[i] = line;
      ++segmentCount;
    }
  }

  const Color liftColor = northAmerica ? liftColorNa : liftColorNormal;
  std::vector<Vec3> lowerStations;
  std::vector<Vec3> upperStations;
  engine::SceneObject& liftsGroup = createGroup(kLiftsGroup);
  int liftCount = 0;
  for (const auto& lift : lifts) {
    if (lift->points.size() < 2) continue;
    AddLiftLineForPoints(*lift, liftColor, kLiftWidth, lowerStations, upperStations);
    lift->line->sceneObject().setParent(&liftsGroup);
    ++liftCount;
  }

  Line& starts = stationLine("starts", lowerStations);
  Line& ends = stationLine("ends", upperStations);
  Lift::starts = starts;
  Lift::ends = ends;

  if (inDesktopRun()) {
    engine::Log::info("Added " + std::to_string(liftCount) + " lifts");
    engine::Log::info("Added " + std::to_string(slopes.size()) + " slopes");
    engine::Log::info("Added " + std::to_string(segmentCount) + " segments");
  }

  allBlobs->push_back(starts);
  allBlobs->push_back(ends);
  Lift::all = lifts;
  Slope::all = slopes;
}

void UpdateSlopesAndLiftsJob::CreateStreets() {
  const float dpi = screenDpi(engine_);
  engine::SceneObject& streetsGroup = createGroup(kStreetsGroup);
  for (const auto& street : streets) {
    if (street->points.size() < 2 || street->type == StreetValue::Tunnel) continue;
    if (street->category == StreetValue::Eisenbahn) {
      AddTrainLineForPoints(*street, dpi / kRailwayDpiDivisor);
    } else {
      AddStreetLineForPoints(*street, kStreetColor, dpi / kStreetDpiDivisor);
    }
    street->line->sceneObject().setParent(&streetsGroup);
  }
}

}  // namespace skimap
