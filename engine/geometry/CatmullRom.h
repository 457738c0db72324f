// Centripetal Catmull-Rom sampling: a smooth, open curve through a list of positions, used to
// round the corners of terrain-hugging lines. Centripetal knots (spacing by the square root of
// the distance) keep the curve free of loops and cusps where positions bunch up.
#pragma once

#include "engine/math/MathTypes.h"

#include <span>
#include <vector>

namespace engine {

/// Fills `out` with points of the centripetal Catmull-Rom curve through `positions`.
///
/// The curve is open: it starts exactly at the first position and ends exactly at the last,
/// with mirrored end tangents. Its `out.size() - 1` segments are spread over the pieces between
/// consecutive positions as evenly as whole numbers allow, so that whenever there are at least
/// as many segments as pieces every position is itself one of the points (exactly, not
/// approximately). With fewer segments than pieces the points are spread evenly in the curve's
/// piece parameter and only the ends are exact. Repeated neighbouring positions are allowed:
/// a piece of zero length yields copies of its position and a repeated neighbour is replaced by
/// a mirrored one, so no point is ever NaN. With one position every point is that position;
/// with no positions, or fewer than two output points, `out` is left untouched.
void fillCatmullRom(std::span<const Vec3> positions, std::span<Vec3> out);

/// The centripetal Catmull-Rom curve through `positions` sampled into `segments` segments, that
/// is segments + 1 points (see fillCatmullRom); empty when there are no positions or fewer
/// than one segment.
std::vector<Vec3> catmullRom(std::span<const Vec3> positions, int segments);

}  // namespace engine
