// Screen-width line geometry. Each point is taken into the camera's frame once; a segment's
// direction on screen gives its sideways pixel normal, and that normal, scaled by half the
// width and by the world size of one pixel at the point's depth, is turned back into a world
// offset along the camera's right and up axes. Offsets perpendicular to the view axis keep
// each vertex at its point's depth, so the depth test against the terrain stays exact.
#include "engine/lines/LineGeometry.h"

#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color32 Color32::from(const Color& color) {
  const auto byte = [](float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
  };
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

LineView::LineView(const Camera& camera) {
  const Quat rotation = camera.transform().rotation();
  position = camera.transform().position();
  right = rotation * Vec3{1, 0, 0};
  up = rotation * Vec3{0, 1, 0};
  forward = rotation * Vec3{0, 0, 1};
  focal = float(camera.pixelHeight()) / (2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
  centerX = float(camera.pixelWidth()) * 0.5f;
  centerY = float(camera.pixelHeight()) * 0.5f;
  nearDepth = camera.nearClipPlane;
}

namespace {

// A point of the line in the camera's frame.
struct ViewPoint {
  Vec3 world;
  float z;
};

// A point with its depth and, when in front of the near plane, its screen position.
struct Projected {
  Vec3 world;
  float z;
  Vec2 screen;
};

// One segment after clipping against the near plane.
struct Segment {
  bool visible = false;
  bool clippedStart = false, clippedEnd = false;  // an end was moved onto the near plane
  ViewPoint a{}, b{};
  Vec2 screenA{0}, screenB{0};
  Vec2 normal{0};       // unit left normal on screen
  float halfWidth = 0;  // pixels
  float uA = 0, uB = 0;
  Color32 color;
};

template <class T>
T entry(std::span<const T> values, std::size_t index, T fallback) {
  if (values.empty()) return fallback;
  return values[std::min(index, values.size() - 1)];
}

// Cuts the segment p-q to depths >= near; false when nothing is left.
bool clipToNear(ViewPoint& p, ViewPoint& q, float nearDepth, bool& clippedP, bool& clippedQ) {
  clippedP = p.z < nearDepth;
  clippedQ = q.z < nearDepth;
  if (clippedP && clippedQ) return false;
  if (clippedP || clippedQ) {
    ViewPoint& behind = clippedP ? p : q;
    const ViewPoint& front = clippedP ? q : p;
    const float share = (front.z - nearDepth) / (front.z - behind.z);
    behind.world = front.world + (behind.world - front.world) * share;
    behind.z = nearDepth;
  }
  return true;
}

class Builder {
 public:
  Builder(std::span<const Vec3> points, const LineStyle& style, const Camera& camera, LineMesh& out)
      : points_(points), style_(style), view_(camera), out_(out) {}

  void buildPoints() {
    reserveOutput();
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const float z = view_.depth(points_[i]);
      if (z < view_.nearDepth) continue;
      const float half = entry(style_.widths, i, 1.0f) * 0.5f;
      const Color32 color = entry(style_.colors, i, Color32{});
      const Vec3 across = view_.offset({1, 0}, half, z), upward = view_.offset({0, 1}, half, z);
      const std::uint32_t first = addVertex({points_[i] - across - upward, {0, 0}, color});
      addVertex({points_[i] - across + upward, {0, 1}, color});
      addVertex({points_[i] + across - upward, {1, 0}, color});
      addVertex({points_[i] + across + upward, {1, 1}, color});
      addQuad(first);
    }
  }

  // Cuts the output arrays to what was written.
  void finish() {
    out_.vertices.resize(vertexCount_);
    out_.indices.resize(indexCount_);
  }

  void buildContinuous() {
    reserveOutput();
    if (points_.size() < 2) return;
    makeSegments();
    for (std::size_t i = 0; i < segments_.size(); ++i) emitSegment(i);
  }

  // u at the (clipped) start and end of every segment.
  void textureU(std::vector<Vec2>& out) {
    out.clear();
    if (points_.size() < 2) return;
    makeSegments();
    for (const Segment& s : segments_) out.push_back({s.uA, s.uB});
  }

 private:
  void makeSegments() {
    // Depth and screen position of every point once; segments reuse them unless clipped.
    projected_.resize(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const float z = view_.depth(points_[i]);
      projected_[i] = {points_[i], z, z >= view_.nearDepth ? view_.screen(points_[i], z) : Vec2{0}};
    }
    segments_.resize(points_.size() - 1);
    const bool stretched = style_.textureScale <= 0;
    const float totalLength = stretched ? worldLength() : 0.0f;
    const float perLength = totalLength > 0 ? 1.0f / totalLength : 1.0f;
    float u = 0;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
      Segment& s = segments_[i];
      const Projected& p = projected_[i];
      const Projected& q = projected_[i + 1];
      s = Segment{};
      s.a = {p.world, p.z};
      s.b = {q.world, q.z};
      s.halfWidth = entry(style_.widths, i, 1.0f) * 0.5f;
      s.color = entry(style_.colors, i, Color32{});
      s.visible = clipToNear(s.a, s.b, view_.nearDepth, s.clippedStart, s.clippedEnd);
      float pixels = 0;
      if (s.visible) {
        s.screenA = s.clippedStart ? view_.screen(s.a.world, s.a.z) : p.screen;
        s.screenB = s.clippedEnd ? view_.screen(s.b.world, s.b.z) : q.screen;
        const Vec2 along = s.screenB - s.screenA;
        pixels = glm::length(along);
        s.visible = pixels > 1e-6f;
        if (s.visible) s.normal = Vec2{-along.y, along.x} / pixels;
      }
      if (stretched) {
        // The fraction of the line's world length, also at an end moved onto the near plane.
        const float length = glm::distance(p.world, q.world);
        s.uA = (u + (s.clippedStart ? glm::distance(p.world, s.a.world) : 0.0f)) * perLength;
        s.uB = (u + (s.clippedEnd ? glm::distance(p.world, s.b.world) : length)) * perLength;
        u += length;
      } else {
        s.uA = u;
        u += pixels / (style_.textureScale * 2.0f * s.halfWidth);
        s.uB = u;
      }
    }
  }

  float worldLength() const {
    float length = 0;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) length += glm::distance(points_[i], points_[i + 1]);
    return length;
  }

  // Both neighbours meet unclipped at the point between segment i and i + 1.
  bool joined(std::size_t i) const {
    if (i + 1 >= segments_.size()) return false;
    const Segment& s = segments_[i];
    const Segment& t = segments_[i + 1];
    return s.visible && t.visible && !s.clippedEnd && !t.clippedStart;
  }

  // Sideways screen offset of a segment's corner at one end: the plain normal, or the mitre
  // direction shared with the neighbour for welded joins.
  Vec2 cornerDirection(std::size_t i, bool atEnd) const {
    const Segment& s = segments_[i];
    if (style_.joins != LineJoins::Weld) return s.normal;
    const bool hasNeighbour = atEnd ? joined(i) : (i > 0 && joined(i - 1));
    if (!hasNeighbour) return s.normal;
    const Segment& other = segments_[atEnd ? i + 1 : i - 1];
    const Vec2 sum = s.normal + other.normal;
    const float sumLength = glm::length(sum);
    if (sumLength < 1e-4f) return s.normal;  // the line turns straight back
    const Vec2 mitre = sum / sumLength;
    return mitre * std::min(1.0f / glm::dot(mitre, s.normal), kMitreLimit);
  }

  void emitSegment(std::size_t i) {
    const Segment& s = segments_[i];
    if (!s.visible) return;
    const Vec2 startDirection = cornerDirection(i, false), endDirection = cornerDirection(i, true);
    const Vec3 offsetA = view_.offset(startDirection, s.halfWidth, s.a.z);
    const Vec3 offsetB = view_.offset(endDirection, s.halfWidth, s.b.z);
    const std::uint32_t first = addVertex({s.a.world - offsetA, {s.uA, 0}, s.color});
    addVertex({s.a.world + offsetA, {s.uA, 1}, s.color});
    addVertex({s.b.world - offsetB, {s.uB, 0}, s.color});
    addVertex({s.b.world + offsetB, {s.uB, 1}, s.color});
    addQuad(first);
    if (style_.joins == LineJoins::Fill && i > 0 && joined(i - 1)) fillJoin(i, previousQuad_, first);
    previousQuad_ = first;
  }

  // The triangle over the outer gap at the bend before segment i: from the bend point to the
  // end corner of the previous quad and the start corner of this one on the outer side.
  void fillJoin(std::size_t i, std::uint32_t previousQuad, std::uint32_t quad) {
    const Segment& s = segments_[i - 1];
    const Segment& t = segments_[i];
    const Vec2 d1 = s.screenB - s.screenA, d2 = t.screenB - t.screenA;
    const float turn = d1.x * d2.y - d1.y * d2.x;
    if (std::abs(turn) < 1e-9f) return;
    const std::uint32_t centre = addVertex({s.b.world, {s.uB, 0.5f}, s.color});
    // A left turn opens the gap on the right (the quads' right corners, 2 and 0), a right turn
    // on the left (3 and 1); each order below turns clockwise on screen.
    if (turn > 0) addTriangle(centre, quad, previousQuad + 2);
    else addTriangle(centre, previousQuad + 3, quad + 1);
  }

  void addQuad(std::uint32_t first) {
    addTriangle(first, first + 1, first + 2);
    addTriangle(first + 2, first + 1, first + 3);
  }

  // The output arrays are sized once for the most the line can need (what it needs when all of
  // it is in view), written by index and cut to what was written at the end: no growth checks
  // per vertex, and a redraw of the same line reuses the memory as it is.
  void reserveOutput() {
    const std::size_t n = points_.size();
    std::size_t quads = n, joins = 0;
    if (style_.kind == LineKind::Continuous) {
      quads = n > 0 ? n - 1 : 0;
      joins = style_.joins == LineJoins::Fill && n > 2 ? n - 2 : 0;
    }
    out_.vertices.resize(4 * quads + joins);
    out_.indices.resize(6 * quads + 3 * joins);
  }
  std::uint32_t addVertex(const LineVertex& vertex) {
    out_.vertices[vertexCount_] = vertex;
    return std::uint32_t(vertexCount_++);
  }
  void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t* at = out_.indices.data() + indexCount_;
    at[0] = a;
    at[1] = b;
    at[2] = c;
    indexCount_ += 3;
  }
  std::span<const Vec3> points_;
  const LineStyle& style_;
  LineView view_;
  LineMesh& out_;
  std::vector<Projected> projected_;
  std::vector<Segment> segments_;
  std::uint32_t previousQuad_ = 0;
  std::size_t vertexCount_ = 0;
  std::size_t indexCount_ = 0;
};

}  // namespace

void buildLineGeometry(std::span<const Vec3> worldPoints, const LineStyle& style, const Camera& camera,
                       LineMesh& out) {
  Builder builder(worldPoints, style, camera, out);
  if (style.kind == LineKind::Points) builder.buildPoints();
  else builder.buildContinuous();
  builder.finish();
}

void segmentTextureU(std::span<const Vec3> worldPoints, const LineStyle& style, const Camera& camera,
                     std::vector<Vec2>& out) {
  LineMesh unused;
  Builder(worldPoints, style, camera, unused).textureU(out);
}

}  // namespace engine
