// Centripetal Catmull-Rom evaluation (Barry and Goldman's pyramid of linear blends) and the
// spreading of a segment budget over the pieces of the curve.
#include "engine/geometry/CatmullRom.h"

#include <cmath>

namespace engine {
namespace {

/// Lengths below this count as zero when comparing positions.
constexpr float kCoincident = 1e-6f;

/// Blends a towards b as t runs from ta to tb.
Vec3 blend(const Vec3& a, const Vec3& b, float ta, float tb, float t) {
  return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
}

/// The piece from p1 to p2 of the centripetal curve through p0, p1, p2, p3, at s in [0, 1].
Vec3 evaluatePiece(Vec3 p0, const Vec3& p1, const Vec3& p2, Vec3 p3, float s) {
  const float d12 = glm::distance(p1, p2);
  if (d12 <= kCoincident) return p1;
  // A neighbour on top of its end point gives no direction: mirror the piece instead.
  if (glm::distance(p0, p1) <= kCoincident) p0 = 2.0f * p1 - p2;
  if (glm::distance(p3, p2) <= kCoincident) p3 = 2.0f * p2 - p1;
  const float t0 = 0.0f;
  const float t1 = t0 + std::sqrt(glm::distance(p0, p1));
  const float t2 = t1 + std::sqrt(d12);
  const float t3 = t2 + std::sqrt(glm::distance(p2, p3));
  const float t = t1 + (t2 - t1) * s;
  const Vec3 a1 = blend(p0, p1, t0, t1, t);
  const Vec3 a2 = blend(p1, p2, t1, t2, t);
  const Vec3 a3 = blend(p2, p3, t2, t3, t);
  const Vec3 b1 = blend(a1, a2, t0, t2, t);
  const Vec3 b2 = blend(a2, a3, t1, t3, t);
  return blend(b1, b2, t1, t2, t);
}

/// Point of the whole curve on piece `piece` (from positions[piece] to positions[piece + 1]);
/// the ends get mirrored outer neighbours.
Vec3 evaluate(std::span<const Vec3> positions, std::size_t piece, float s) {
  const std::size_t last = positions.size() - 1;
  const Vec3& p1 = positions[piece];
  const Vec3& p2 = positions[piece + 1];
  const Vec3 p0 = piece == 0 ? 2.0f * p1 - p2 : positions[piece - 1];
  const Vec3 p3 = piece + 1 == last ? 2.0f * p2 - p1 : positions[piece + 2];
  return evaluatePiece(p0, p1, p2, p3, s);
}

/// Each piece gets floor or ceil of segments / pieces segments; every position is a point.
void fillThroughEveryPosition(std::span<const Vec3> positions, std::span<Vec3> out) {
  const std::size_t pieces = positions.size() - 1;
  const std::size_t segments = out.size() - 1;
  for (std::size_t piece = 0; piece < pieces; ++piece) {
    const std::size_t first = piece * segments / pieces;
    const std::size_t end = (piece + 1) * segments / pieces;
    out[first] = positions[piece];
    for (std::size_t k = first + 1; k < end; ++k) {
      out[k] = evaluate(positions, piece, float(k - first) / float(end - first));
    }
  }
  out[segments] = positions[pieces];
}

/// Fewer segments than pieces: points evenly spread in the piece parameter.
void fillEvenly(std::span<const Vec3> positions, std::span<Vec3> out) {
  const std::size_t pieces = positions.size() - 1;
  const std::size_t segments = out.size() - 1;
  for (std::size_t k = 0; k < segments; ++k) {
    const double u = double(k) * double(pieces) / double(segments);
    const auto piece = std::size_t(u);
    out[k] = evaluate(positions, piece, float(u - double(piece)));
  }
  out[segments] = positions[pieces];
}

}  // namespace

void fillCatmullRom(std::span<const Vec3> positions, std::span<Vec3> out) {
  if (positions.empty() || out.size() < 2) return;
  if (positions.size() == 1) {
    for (Vec3& p : out) p = positions.front();
  } else if (out.size() - 1 >= positions.size() - 1) {
    fillThroughEveryPosition(positions, out);
  } else {
    fillEvenly(positions, out);
  }
}

std::vector<Vec3> catmullRom(std::span<const Vec3> positions, int segments) {
  if (positions.empty() || segments < 1) return {};
  std::vector<Vec3> out(std::size_t(segments) + 1);
  fillCatmullRom(positions, out);
  return out;
}

}  // namespace engine
