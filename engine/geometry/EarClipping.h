// Ear-clipping triangulation of simple polygons (one outline, no holes), used for the flat
// ground polygons of settlements. Start with triangulateGroundPolygon: it takes world
// vertices and returns triangles that face up whatever the outline's orientation.
#pragma once

#include "engine/math/MathTypes.h"

#include <span>
#include <vector>

namespace engine {

/// Turning sense in a 2D plot whose first axis points right and second axis points up.
enum class Winding { CounterClockwise, Clockwise };

/// Triangulates a simple polygon given by its outline, in either orientation, by ear clipping.
///
/// Returns index triples into `outline`, every triangle wound as `winding` asks. An outline of
/// n distinct corners gives n - 2 triangles. Consecutive duplicate points (also a last point
/// repeating the first) are skipped; a point on a straight stretch of the outline is used by a
/// neighbouring triangle where possible and otherwise left out, so that no triangle has zero
/// area. Fewer than three points, or an outline without area, give an empty result. A
/// self-intersecting outline still terminates, but its triangles are unspecified. O(n^2).
std::vector<int> triangulatePolygon(std::span<const Vec2> outline, Winding winding);

/// Triangulates an outline that lies in the ground plane (its x and z; y is ignored) so that
/// every triangle (a, b, c) faces up: the cross product (b - a) x (c - a) points to +y.
///
/// Seen in a plot of the x/z plane with x to the right and z upwards, these triangles turn
/// clockwise; seen from above in the left-handed, y-up world, where front faces turn clockwise
/// on screen, they are front faces. It is the winding of the engine's grid meshes, whose cell
/// (row c, column d) with n = c (K + 1) + d has the triangles (n, n + K + 1, n + 1) and
/// (n + 1, n + K + 1, n + K + 2).
std::vector<int> triangulateGroundPolygon(std::span<const Vec3> outline);

}  // namespace engine
