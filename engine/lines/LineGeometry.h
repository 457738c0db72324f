// The triangles of a screen-width line, built on the CPU for one camera: what the renderer
// uploads for every line. Start with buildLineGeometry.
//
// Format. Positions are world space: the renderer draws them with the same view-projection
// matrix as the terrain and depth-tests them against it, so a line behind a ridge is hidden.
// Every quad lies in a plane facing the camera at its point's view depth, offset sideways by
// half the pixel width converted to world units at that depth, so its edges project exactly
// `width` pixels apart whatever the distance. Each vertex carries a texture coordinate and an
// 8-bit RGBA colour; indices are triangles (three per triangle) into the vertices.
//
// Texture coordinates, as the engine's meshes use them: (0, 0) is the picture's lower-left
// corner and v runs up the picture. v runs across the line: 0 on its right edge, 1 on its left
// edge (seen along the line's direction on screen). u runs along it: with a texture scale
// s > 0 it grows by one every s line widths of on-screen length, so a dash pattern repeats at a
// fixed screen spacing (u is linear in screen space as built; over the map's short segments
// perspective-correct interpolation differs negligibly). With s = 0 the texture is stretched
// once over the line: u is the fraction of the line's world length.
//
// Kinds and joins. A continuous line has one quad per segment (points i and i + 1) in that
// segment's colour and width: four vertices, start right, start left, end right, end left,
// followed, for a filled join at the bend before it, by one vertex at the bend point. Filled
// joins add at every inner point the triangle from the bend point over the gap between the two
// quads' corners on the outer side of the bend; welded joins move the meeting corners of
// neighbouring quads to their common mitre point (at most kMitreLimit half widths from the
// line at sharp bends). A points line draws a square of the width centred on each point, with
// the texture whole on it and upright: four vertices, lower left (uv 0, 0), upper left (0, 1),
// lower right (1, 0), upper right (1, 1). Every triangle is wound clockwise on screen (a front
// face). Parts of the line nearer to the camera than its near plane are cut off, and segments
// of zero length on screen are left out.
#pragma once

#include "engine/lines/LineView.h"
#include "engine/math/MathTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Camera;

/// 8-bit RGBA colour, as line vertices carry it.
struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;  ///< channels

  /// The colour rounded to 8 bits per channel (channels clamped to [0, 1]).
  static Color32 from(const Color& color);
  /// The colour as floats (each channel / 255).
  Color toColor() const { return Color::fromBytes(r, g, b, a); }
  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

/// How a line is drawn.
enum class LineKind {
  Continuous,  ///< a strip of segments between consecutive points
  Points,      ///< a textured square of the line's width at every point, no segments
};

/// How consecutive segments of a continuous line meet.
enum class LineJoins {
  None,  ///< each segment is its own quad
  Fill,  ///< the outer gap at each bend is filled with a triangle
  Weld,  ///< the quads meet at their common mitre corners
};

/// One vertex of a line's built geometry (24 bytes, tightly packed).
struct LineVertex {
  Vec3 position{0};  ///< world position
  Vec2 uv{0};        ///< texture coordinate (u along the line, v across)
  Color32 color;     ///< vertex colour
};
static_assert(sizeof(LineVertex) == 24, "the renderer uploads LineVertex arrays as they are");

/// What a line looks like: the inputs of the geometry builder besides its points.
struct LineStyle {
  LineKind kind = LineKind::Continuous;  ///< continuous or points
  LineJoins joins = LineJoins::None;     ///< joins of a continuous line
  float textureScale = 0;                ///< line widths per texture repetition; 0 stretches once
  std::span<const float> widths;         ///< pixels per segment (per point for the points kind)
  std::span<const Color32> colors;       ///< colour per segment (per point for the points kind)
};

/// The built triangles of one line.
struct LineMesh {
  std::vector<LineVertex> vertices;     ///< world-space vertices
  std::vector<std::uint32_t> indices;   ///< triangles, three indices each
};

/// Sharpest mitre of a welded join, in half widths from the line's centre.
inline constexpr float kMitreLimit = 4.0f;

/// Builds the geometry of a line through world points for a camera into `out`, replacing what
/// it held (its memory is reused). widths and colors hold one entry per segment (continuous: points - 1) or per point
/// (points kind); missing entries repeat the last one given (white, 1 pixel when empty).
void buildLineGeometry(std::span<const Vec3> worldPoints, const LineStyle& style, const Camera& camera,
                       LineMesh& out);

/// Texture u at the start and at the end of every segment of a continuous line seen by a
/// camera, as buildLineGeometry gives them (also at ends moved onto the near plane); replaces
/// what `out` held. Empty for fewer than two points.
void segmentTextureU(std::span<const Vec3> worldPoints, const LineStyle& style, const Camera& camera,
                     std::vector<Vec2>& out);

}  // namespace engine
