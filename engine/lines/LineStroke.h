// The camera-independent form of a line that the renderer's vertex shader expands to its
// pixel width for the current camera every frame: what Line::draw3D builds and the renderer
// uploads, once per change of the line. Start with buildLineStroke.
//
// Every vertex stands at one point of the line (its anchor) and carries the points before and
// after it, so the shader can find, from the camera of the frame, the directions on screen of
// the segments that meet at the anchor. Its role says which corner it is:
//  - a quad corner at the start or at the end of its segment, on the segment's right or left
//    side (seen along the line on screen); a welded join moves it to the mitre with the
//    neighbouring segment;
//  - a corner or the centre of the triangle that fills the outer gap at a bend (filled joins);
//    the shader puts the corners on whichever side the bend turns away from, and drops the
//    triangle where the line runs straight on or is cut by the near plane there;
//  - a corner of the square drawn at every point of a points line.
// The shader cuts segments at the near plane, leaves out segments of zero length on screen and
// reproduces buildLineGeometry's triangles (LineGeometry.h, which also describes widths,
// texture coordinates and joins). The one camera-dependent input besides the camera itself is
// the texture u of lines with a texture scale, which grows with the length on screen: for
// those the renderer recomputes `u` when the view changes (strokeScreenU).
#pragma once

#include "engine/lines/LineGeometry.h"
#include "engine/math/MathTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Camera;
struct Texture;

/// What a stroke vertex is (LineStroke.h).
enum class StrokeRole : std::uint8_t {
  SegmentStart = 0,  ///< quad corner at the start of the segment from the anchor to `after`
  SegmentEnd = 1,    ///< quad corner at the end of the segment from `before` to the anchor
  JoinBefore = 2,    ///< filled join: corner of the segment before the bend
  JoinAfter = 3,     ///< filled join: corner of the segment after the bend
  JoinCentre = 4,    ///< filled join: the bend point itself
  PointCorner = 5,   ///< corner of a points line's square
};

/// Flags of a stroke vertex.
enum StrokeFlags : std::uint8_t {
  kStrokeHasNeighbour = 1,  ///< a quad corner whose anchor has a segment on its other side
  kStrokeWeld = 2,          ///< a quad corner of a welded line
};

/// One vertex of a stroke (52 bytes, tightly packed; u lives apart, in LineStroke::u).
struct LineStrokeVertex {
  Vec3 before{0};       ///< the point before the anchor (the anchor itself at a line's start)
  Vec3 anchor{0};       ///< the line point the vertex stands at (world)
  Vec3 after{0};        ///< the point after the anchor (the anchor itself at a line's end)
  float halfWidth = 0;  ///< half the width of its segment, pixels
  Color32 color;        ///< colour of its segment
  StrokeRole role = StrokeRole::SegmentStart;  ///< which corner it is
  std::int8_t sideX = 0;  ///< -1 right, +1 left of its segment; points: -1 left, +1 right
  std::int8_t sideY = 0;  ///< points: -1 below, +1 above
  std::uint8_t flags = 0;  ///< StrokeFlags
  std::uint32_t segment = 0;  ///< its segment (point for points lines); the one after a join's bend
};
static_assert(sizeof(LineStrokeVertex) == 52, "the renderer uploads LineStrokeVertex arrays as they are");

/// A run of a stroke's triangles with the box its vertices stay near, so that the renderer can
/// leave out the parts of a long line that lie outside the view.
struct StrokePiece {
  std::uint32_t firstIndex = 0;  ///< its first index in LineStroke::indices
  std::uint32_t indexCount = 0;  ///< its indices, three per triangle
  Bounds bounds;                 ///< box around the anchors of its vertices (world)
  float reach = 0;               ///< how far, in pixels, a vertex may stand off its anchor
};

/// Triangles per StrokePiece: small enough that a line partly in view gives little unseen
/// vertex work, large enough that the per-frame test of the pieces stays cheap.
inline constexpr std::uint32_t kStrokePieceTriangles = 32;

/// A line's stroke: its source (world points and style) and what the renderer uploads.
struct LineStroke {
  // ---- source: what the line looked like when it was drawn --------------------------------
  std::vector<Vec3> points;           ///< world points
  std::vector<float> widths;          ///< pixels per segment (per point for the points kind)
  std::vector<Color32> colors;        ///< colour per segment (per point for the points kind)
  LineKind kind = LineKind::Continuous;  ///< continuous or points
  LineJoins joins = LineJoins::None;     ///< joins of a continuous line
  float textureScale = 0;                ///< line widths per texture repetition; 0 stretches once
  const Texture* texture = nullptr;      ///< the line's texture, or none for plain colour

  // ---- built -----------------------------------------------------------------------------
  std::vector<LineStrokeVertex> vertices;  ///< the stroke's vertices
  /// Texture u per vertex: (u at the anchor, u at the other end of its segment); the shader
  /// interpolates between them where the near plane cuts the segment. With a texture scale
  /// (screenU) both hold the u of the vertex's corner for the view it was last computed for.
  std::vector<Vec2> u;
  std::vector<std::uint32_t> indices;  ///< triangles, three indices each
  Bounds bounds;                       ///< box around the points (world)
  float maxHalfWidth = 0;              ///< half the widest segment's width, pixels
  std::vector<StrokePiece> pieces;     ///< the triangles in runs of kStrokePieceTriangles, in order

  /// The style part of the source, as the geometry builder takes it.
  LineStyle style() const { return {kind, joins, textureScale, widths, colors}; }
  /// True when u follows the length on screen and must be recomputed when the view changes.
  bool screenU() const { return kind == LineKind::Continuous && textureScale > 0; }
};

/// Builds the vertices, u and indices of `stroke` from its source, replacing what they held.
/// Widths and colours follow buildLineGeometry's rule for missing entries.
void buildLineStroke(LineStroke& stroke);

/// The u of every vertex of a stroke with a texture scale for a camera (stroke.screenU());
/// writes one entry per vertex into `out`. `scratch` keeps memory between calls.
void strokeScreenU(const LineStroke& stroke, const Camera& camera, std::span<Vec2> out, std::vector<Vec2>& scratch);

}  // namespace engine
