// The trail of a running replay, drawn on the terrain: a line through the kept points in the
// friend's ring colour, following the ground between them, removed when the replay ends.
#include "replay/Replay.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/lines/Line.h"
#include "people/FriendPlate.h"
#include "terrain/CreateTerrain.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace skimap {
namespace {

// Pieces of the drawn trail per grid step of the terrain: enough to follow the ground between
// two trail points; and at most this many per segment, so that a long trail stays cheap.
constexpr float kPiecesPerGridStep = 2;
constexpr int kMaxPiecesPerSegment = 64;

// The trail from the oldest point to the newest, with points added between the kept ones at
// the terrain's height so that the line lies on the ground rather than cutting through it.
std::vector<engine::Vec3> groundPath(const CreateTerrain& hub, const std::vector<TrailLocationRo>& points,
                                     const std::vector<engine::Vec3>& world, float height) {
  std::vector<engine::Vec3> path;
  for (std::size_t i = points.size(); i-- > 0;) {
    if (i + 1 == points.size()) {
      path.push_back(hub.GetWorldPosFromLatLon(points[i].lat, points[i].lon, height));
      continue;
    }
    const TrailLocationRo& from = points[i + 1];
    const TrailLocationRo& to = points[i];
    const float length = glm::distance(world[i + 1], world[i]);
    const float grid = std::max(hub.stretchFactorTerrain, 1e-3f);
    const int pieces =
        std::clamp(static_cast<int>(std::ceil(length / grid * kPiecesPerGridStep)), 1, kMaxPiecesPerSegment);
    for (int k = 1; k <= pieces; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(pieces);
      path.push_back(hub.GetWorldPosFromLatLon(from.lat + (to.lat - from.lat) * t, from.lon + (to.lon - from.lon) * t,
                                               height));
    }
  }
  return path;
}

}  // namespace

void Replay::drawTrail() {
  removeTrail();
  const CreateTerrain* hub = terrain.get();
  if (!hub || usedTrailData.size() < 2) return;
  const std::vector<engine::Vec3> path = groundPath(*hub, usedTrailData, WorldPositions, trailHeight);
  engine::Line& line = engine::Line::create(engine(), "ReplayTrail", static_cast<int>(path.size()), trailParent.get());
  line.setPoints(path);
  line.kind = engine::LineKind::Continuous;
  line.joins = engine::LineJoins::Fill;
  line.texture = hub->lineTexture;
  // The width is given for a screen of 160 dots per inch; denser screens get a wider line.
  line.setWidth(trailWidth * std::max(1.0f, engine().screen().dpi / 160.0f));
  const FriendPlate* plate = plateObj.get();
  line.setColor(plate ? plate->ringColor : engine::Color{0.13f, 0.46f, 0.84f, 1});
  line.draw3D();
  trailLine = line;
}

void Replay::removeTrail() {
  if (engine::Line* line = trailLine.get()) line->sceneObject().destroy();
  trailLine = nullptr;
}

}  // namespace skimap
