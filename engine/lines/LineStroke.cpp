// Stroke vertices: four quad corners per segment, three join vertices per bend of a filled
// line, four square corners per point of a points line.
#include "engine/lines/LineStroke.h"

#include <algorithm>

namespace engine {
namespace {

template <class T>
T entry(const std::vector<T>& values, std::size_t index, T fallback) {
  if (values.empty()) return fallback;
  return values[std::min(index, values.size() - 1)];
}

class StrokeBuilder {
 public:
  explicit StrokeBuilder(LineStroke& stroke) : s_(stroke), points_(stroke.points) {
    s_.vertices.clear();
    s_.u.clear();
    s_.indices.clear();
  }

  void buildPoints() {
    s_.vertices.reserve(points_.size() * 4);
    s_.u.reserve(points_.size() * 4);
    s_.indices.reserve(points_.size() * 6);
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const auto first = std::uint32_t(s_.vertices.size());
      for (const auto& [x, y] : {std::pair{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}) {
        LineStrokeVertex v = at(i, i, i, i, StrokeRole::PointCorner);
        v.sideX = std::int8_t(x);
        v.sideY = std::int8_t(y);
        add(v, {0, 0});
      }
      addQuad(first);
    }
  }

  void buildContinuous() {
    const std::size_t n = points_.size();
    if (n < 2) return;
    const std::vector<float> u = worldFractions();
    const std::size_t joins = s_.joins == LineJoins::Fill ? n - 2 : 0;
    s_.vertices.reserve(4 * (n - 1) + 3 * joins);
    s_.u.reserve(4 * (n - 1) + 3 * joins);
    s_.indices.reserve(6 * (n - 1) + 3 * joins);
    const std::uint8_t weld = s_.joins == LineJoins::Weld ? kStrokeWeld : 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const std::size_t before = i > 0 ? i - 1 : i, after = i + 2 < n ? i + 2 : i + 1;
      const auto first = std::uint32_t(s_.vertices.size());
      for (const int side : {-1, 1}) {
        LineStrokeVertex v = at(before, i, i + 1, i, StrokeRole::SegmentStart);
        v.sideX = std::int8_t(side);
        v.flags = std::uint8_t(weld | (i > 0 ? kStrokeHasNeighbour : 0));
        add(v, {u[i], u[i + 1]});
      }
      for (const int side : {-1, 1}) {
        LineStrokeVertex v = at(i, i + 1, after, i, StrokeRole::SegmentEnd);
        v.sideX = std::int8_t(side);
        v.flags = std::uint8_t(weld | (i + 2 < n ? kStrokeHasNeighbour : 0));
        add(v, {u[i + 1], u[i]});
      }
      addQuad(first);
      if (s_.joins == LineJoins::Fill && i > 0) addJoin(i, u[i]);
    }
  }

 private:
  // A vertex at point `anchor` between `before` and `after`, in the width and colour of
  // `segment`.
  LineStrokeVertex at(std::size_t before, std::size_t anchor, std::size_t after, std::size_t segment,
                      StrokeRole role) const {
    LineStrokeVertex v;
    v.before = points_[before];
    v.anchor = points_[anchor];
    v.after = points_[after];
    v.halfWidth = entry(s_.widths, segment, 1.0f) * 0.5f;
    v.color = entry(s_.colors, segment, Color32{});
    v.role = role;
    v.segment = std::uint32_t(segment);
    return v;
  }

  // The triangle over the bend at point i, between segments i - 1 and i.
  void addJoin(std::size_t i, float u) {
    const auto first = std::uint32_t(s_.vertices.size());
    LineStrokeVertex centre = at(i - 1, i, i + 1, i - 1, StrokeRole::JoinCentre);
    centre.segment = std::uint32_t(i);
    add(centre, {u, u});
    LineStrokeVertex before = at(i - 1, i, i + 1, i - 1, StrokeRole::JoinBefore);
    before.segment = std::uint32_t(i);
    add(before, {u, u});
    add(at(i - 1, i, i + 1, i, StrokeRole::JoinAfter), {u, u});
    s_.indices.insert(s_.indices.end(), {first, first + 1, first + 2});
  }

  // u of every point when the texture is stretched once over the line's world length; with
  // a texture scale the renderer replaces it for the view.
  std::vector<float> worldFractions() const {
    std::vector<float> u(points_.size(), 0.0f);
    float length = 0;
    for (std::size_t i = 1; i < points_.size(); ++i) length += glm::distance(points_[i - 1], points_[i]);
    const float perLength = length > 0 ? 1.0f / length : 1.0f;
    float running = 0;
    for (std::size_t i = 1; i < points_.size(); ++i) {
      running += glm::distance(points_[i - 1], points_[i]);
      u[i] = running * perLength;
    }
    return u;
  }

  void add(const LineStrokeVertex& vertex, Vec2 u) {
    s_.vertices.push_back(vertex);
    s_.u.push_back(u);
  }
  void addQuad(std::uint32_t first) {
    s_.indices.insert(s_.indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
  }

  LineStroke& s_;
  const std::vector<Vec3>& points_;
};

// How far a vertex of the stroke may stand off its anchor, in half widths of its segment: a
// welded corner moves out to its mitre, a points line's square reaches out to its corners.
float reachFactor(const LineStroke& stroke) {
  if (stroke.kind == LineKind::Points) return 1.41422f;
  return stroke.joins == LineJoins::Weld ? kMitreLimit : 1.0f;
}

// Cuts the triangles into pieces, each with the box of its vertices' anchors. A vertex lies at
// its anchor, at a point between its anchor and the other end of its segment (where the near
// plane cuts it), or at a screen offset from one of those; both ends of a segment are anchors
// of its quad, so the box, grown by the offset, holds every vertex of the piece.
void buildPieces(LineStroke& stroke) {
  stroke.pieces.clear();
  const float factor = reachFactor(stroke);
  const auto count = std::uint32_t(stroke.indices.size());
  for (std::uint32_t first = 0; first < count; first += 3 * kStrokePieceTriangles) {
    StrokePiece piece;
    piece.firstIndex = first;
    piece.indexCount = std::min(3 * kStrokePieceTriangles, count - first);
    const LineStrokeVertex& start = stroke.vertices[stroke.indices[first]];
    Vec3 lo = start.anchor, hi = lo;
    for (std::uint32_t k = first; k < first + piece.indexCount; ++k) {
      const LineStrokeVertex& v = stroke.vertices[stroke.indices[k]];
      lo = glm::min(lo, v.anchor);
      hi = glm::max(hi, v.anchor);
      piece.reach = std::max(piece.reach, v.halfWidth * factor);
    }
    piece.bounds = Bounds::fromMinMax(lo, hi);
    stroke.pieces.push_back(piece);
  }
}

}  // namespace

void buildLineStroke(LineStroke& stroke) {
  stroke.bounds = {};
  if (!stroke.points.empty()) {
    Vec3 lo = stroke.points.front(), hi = lo;
    for (const Vec3& p : stroke.points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    stroke.bounds = Bounds::fromMinMax(lo, hi);
  }
  stroke.maxHalfWidth = 0.5f;  // the one-pixel default
  if (!stroke.widths.empty()) stroke.maxHalfWidth = *std::max_element(stroke.widths.begin(), stroke.widths.end()) * 0.5f;
  StrokeBuilder builder(stroke);
  if (stroke.kind == LineKind::Points) builder.buildPoints();
  else builder.buildContinuous();
  buildPieces(stroke);
}

void strokeScreenU(const LineStroke& stroke, const Camera& camera, std::span<Vec2> out, std::vector<Vec2>& scratch) {
  segmentTextureU(stroke.points, stroke.style(), camera, scratch);
  if (scratch.empty()) return;
  for (std::size_t k = 0; k < stroke.vertices.size() && k < out.size(); ++k) {
    const LineStrokeVertex& v = stroke.vertices[k];
    const Vec2& segment = scratch[std::min<std::size_t>(v.segment, scratch.size() - 1)];
    float u = segment.x;  // a segment's start, and a bend (where the segment after it starts)
    if (v.role == StrokeRole::SegmentEnd) u = segment.y;
    out[k] = {u, u};
  }
}

}  // namespace engine
