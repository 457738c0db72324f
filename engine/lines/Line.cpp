// Line: point storage, per-segment widths and colours, drawing and the automatic redraw.
#include "engine/lines/Line.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/geometry/CatmullRom.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Redraws its object's line in every late update; attached by Line::draw3DAuto.
class LineAutoDrawer : public Component {
 public:
  LineAutoDrawer() : Component(kLateUpdate) {}
  void lateUpdate() override {
    // Until its deferred destruction ends it, a stopped drawer may still be called once.
    if (Line* line = sceneObject().getComponent<Line>(); line && line->drawsAuto()) line->draw3D();
  }
};

}  // namespace

Line& Line::create(Engine& engine, std::string name, int pointCount, SceneObject* parent) {
  SceneObject& object = engine.createObject(std::move(name), parent);
  return object.addComponent<Line>(pointCount);
}

Line::Line(int pointCount) {
  // The clamp comes before the cast because a negative count turned into std::size_t would ask for
  // an enormous vector.
  points_.assign(std::size_t(std::max(pointCount, 0)), Vec3{0});
  fitSegments();
}

Line::~Line() = default;

const std::string& Line::name() const { return sceneObject().name(); }

// ---- points ------------------------------------------------------------------------------

void Line::setPoints(std::span<const Vec3> points) {
  // The given span must not view this line's own storage, since assign overwrites or reallocates
  // what it would be reading. Spans handed out earlier by points() are stale after this call.
  points_.assign(points.begin(), points.end());
  fitSegments();
}

void Line::resizePoints(int count) {
  points_.resize(std::size_t(std::max(count, 0)), Vec3{0});
  fitSegments();
}

void Line::makeCatmullRom(std::span<const Vec3> positions, int segments) {
  if (segments < 1) throw std::invalid_argument("a Catmull-Rom fill needs at least one segment, got " + std::to_string(segments));
  if (positions.empty()) throw std::invalid_argument("a Catmull-Rom fill needs at least one position");
  // Both checks run before this resize, so a rejected call leaves the line as it was. Four
  // segments give five points, and the curve is written straight into the storage.
  points_.resize(std::size_t(segments) + 1);
  fillCatmullRom(positions, points_);
  fitSegments();
}

Vec3 Line::worldPoint(int index) const {
  if (index < 0 || index >= pointCount()) {
    throw std::out_of_range("line \"" + name() + "\" has no point " + std::to_string(index));
  }
  return transform().transformPoint(points_[std::size_t(index)]);
}

std::vector<Vec3> Line::worldPoints() const {
  // The matrix is fetched once for the whole line, where worldPoint() goes through the transform
  // for each call.
  const Mat4 toWorld = transform().localToWorld();
  std::vector<Vec3> out;
  out.reserve(points_.size());
  for (const Vec3& p : points_) out.push_back(Vec3(toWorld * Vec4(p, 1)));
  return out;
}

// ---- widths and colours ------------------------------------------------------------------

int Line::segmentCount() const {
  if (kind == LineKind::Points) return pointCount();
  return std::max(pointCount() - 1, 0);
}

// Keeps one width and colour per segment; segments that appear take the line's last
// whole-line values.
void Line::fitSegments() {
  // Sized for the larger of the two kinds, so switching the kind keeps every segment's values.
  const std::size_t count = points_.size();
  // resize keeps the entries that survive and drops the rest: a line cut from 5 points to 3 and
  // grown back to 5 gets lineWidth_ again for entries 3 and 4, not the widths set there before.
  widths_.resize(count, lineWidth_);
  colors_.resize(count, lineColor_);
}

int Line::checkedSegment(int segment) const {
  const int count = segmentCount();
  // Segment 0 of a line without segments is answered with -1 instead of a throw, so the getters
  // can fall back to the whole-line value while the setters reject it. A continuous line with one
  // point has 0 segments: width(0) returns lineWidth_, width(1) throws.
  if (segment == 0 && count == 0) return -1;
  if (segment < 0 || segment >= count) {
    throw std::out_of_range("line \"" + name() + "\" has no segment " + std::to_string(segment) + " (it has " +
                            std::to_string(count) + ")");
  }
  return segment;
}

void Line::setWidth(float pixels) {
  lineWidth_ = pixels;
  // Overwrites widths set for single segments too, as well as the spare last entry a continuous
  // line does not use.
  std::fill(widths_.begin(), widths_.end(), pixels);
}

void Line::setWidth(float pixels, int segment) {
  const int index = checkedSegment(segment);
  if (index < 0) throw std::out_of_range("line \"" + name() + "\" has no segments");
  // lineWidth_ stays untouched, so segments added later do not pick up this width.
  widths_[std::size_t(index)] = pixels;
}

float Line::width(int segment) const {
  const int index = checkedSegment(segment);
  return index < 0 ? lineWidth_ : widths_[std::size_t(index)];
}

void Line::setColor(const Color& color) {
  // Channels are clamped to 0..1 and rounded to 8 bits, so 0.5 is stored as 128 and color() need
  // not return exactly what was set.
  lineColor_ = Color32::from(color);
  std::fill(colors_.begin(), colors_.end(), lineColor_);
}

void Line::setColor(const Color& color, int segment) {
  const int index = checkedSegment(segment);
  if (index < 0) throw std::out_of_range("line \"" + name() + "\" has no segments");
  colors_[std::size_t(index)] = Color32::from(color);
}

Color Line::color(int segment) const {
  const int index = checkedSegment(segment);
  return (index < 0 ? lineColor_ : colors_[std::size_t(index)]).toColor();
}

// ---- drawing -----------------------------------------------------------------------------

void Line::draw3D() {
  ++drawCount_;
  const Mat4 toWorld = transform().localToWorld();
  // The matrix columns are the object's axes and its origin in world space; summing them weighted
  // by the point's coordinates equals multiplying by (p, 1).
  const Vec3 x(toWorld[0]), y(toWorld[1]), z(toWorld[2]), origin(toWorld[3]);
  worldScratch_.resize(points_.size());
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const Vec3& p = points_[i];
    worldScratch_[i] = origin + x * p.x + y * p.y + z * p.z;
  }
  const auto segments = std::size_t(segmentCount());
  // first() needs segments to be at most the vector's size. fitSegments() keeps one entry per
  // point, so a continuous line of 5 points takes the first 4.
  const std::span<const float> widths = std::span<const float>(widths_).first(segments);
  const std::span<const Color32> colors = std::span<const Color32>(colors_).first(segments);
  LineStroke& s = stroke_;
  // The version test forces the first draw to build, even for an empty line that would equal the
  // default stroke. The texture is compared by pointer, so new contents behind the same pointer do
  // not count as a change.
  const bool unchanged = version_ > 0 && s.kind == kind && s.joins == joins && s.textureScale == textureScale &&
                         s.texture == texture && std::ranges::equal(s.points, worldScratch_) &&
                         std::ranges::equal(s.widths, widths) && std::ranges::equal(s.colors, colors);
  if (unchanged) return;
  // The swap hands the new points to the stroke and keeps its old buffer as scratch for the next
  // draw, which overwrites every element.
  s.points.swap(worldScratch_);
  s.widths.assign(widths.begin(), widths.end());
  s.colors.assign(colors.begin(), colors.end());
  s.kind = kind;
  s.joins = joins;
  s.textureScale = textureScale;
  s.texture = texture;
  // Runs after all inputs are copied into the stroke, and the version grows only once it has
  // returned.
  buildLineStroke(s);
  ++version_;
}

LineMesh Line::geometryFor(const Camera& camera) const {
  LineMesh mesh;
  buildLineGeometry(stroke_.points, stroke_.style(), camera, mesh);
  return mesh;
}

void Line::draw3DAuto() {
  autoDraw_ = true;
  if (!sceneObject().getComponent<LineAutoDrawer>()) sceneObject().addComponent<LineAutoDrawer>();
  draw3D();
}

void Line::stopDrawing3DAuto() {
  autoDraw_ = false;
  if (auto* drawer = sceneObject().getComponent<LineAutoDrawer>()) drawer->destroy();
}

void Line::setActive(bool active) { sceneObject().setActive(active); }

bool Line::active() const { return sceneObject().activeSelf(); }

void Line::destroyLine() { sceneObject().destroy(); }

}  // namespace engine
