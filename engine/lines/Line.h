// A named polyline of the map (a slope segment, a lift, a street, a row of station marks),
// drawn with a width in screen pixels. A Line is a component on its own scene object: the
// object's name is the line's name, its active flag shows or hides the line, destroying the
// object destroys the line, and parenting groups lines ("Slopes", "Lifts", "Streets").
// Start with Line::create.
//
// Points are local to the line's object (world points for a line whose ancestors sit at the
// origin); moving a parent moves the line from its next draw on. The point storage has a fixed
// size that the map fills, either point by point or with makeCatmullRom.
//
// Drawing. Nothing is built until draw3D(): it takes the points into world space and builds
// the line's stroke (LineStroke.h), which the renderer's vertex shader expands to the pixel
// width for the camera of every frame. So a line stays right while the camera moves without
// being drawn again; a draw costs only when points, widths, colours or the look changed (a draw
// of an unchanged line compares and keeps the stroke). Width, colour and texture changes take
// effect at the next draw; draw3DAuto() redraws the line in every frame's late update while it
// is active, which follows a moving parent. draw3D() also builds inactive lines, so a line
// shown later has its stroke right away. geometryFor() builds the same triangles on the CPU
// for one camera, for tests and tools.
#pragma once

#include "engine/core/Component.h"
#include "engine/lines/LineGeometry.h"
#include "engine/lines/LineStroke.h"
#include "engine/math/MathTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Engine;
class SceneObject;
struct Texture;

/// A polyline with a pixel width (see the file comment).
class Line : public Component {
 public:
  /// Creates a scene object named `name` under `parent` (nullptr: a root) holding a line with
  /// pointCount points at the origin; returns the line.
  static Line& create(Engine& engine, std::string name, int pointCount, SceneObject* parent = nullptr);

  /// A line with pointCount points at the origin (negative counts as 0).
  explicit Line(int pointCount = 0);
  ~Line() override;

  /// The line's name (its object's name).
  const std::string& name() const;

  // ---- points ----------------------------------------------------------------------------
  /// Number of points.
  int pointCount() const { return static_cast<int>(points_.size()); }
  /// The point storage, to be filled in place.
  std::span<Vec3> points() { return points_; }
  /// The points.
  std::span<const Vec3> points() const { return points_; }
  /// Replaces the points (the storage takes their count).
  void setPoints(std::span<const Vec3> points);
  /// Changes the number of points; new points lie at the origin.
  void resizePoints(int count);
  /// Fills the storage with a centripetal Catmull-Rom curve through every one of the positions,
  /// open, in `segments` segments (segments + 1 points; the storage takes that size). Throws
  /// std::invalid_argument when segments < 1 or there are no positions.
  void makeCatmullRom(std::span<const Vec3> positions, int segments);
  /// Point i in world space; throws std::out_of_range.
  Vec3 worldPoint(int index) const;
  /// All points in world space.
  std::vector<Vec3> worldPoints() const;

  // ---- look --------------------------------------------------------------------------------
  /// Texture of the line (owned by the resource store), or none for plain colour.
  const Texture* texture = nullptr;
  /// Line widths per repetition of the texture along the line; 0 stretches it once over the line.
  float textureScale = 0;
  /// Continuous or points.
  LineKind kind = LineKind::Continuous;
  /// Joins between the segments of a continuous line.
  LineJoins joins = LineJoins::None;

  /// Segments that carry a width and a colour: points - 1 for a continuous line, one per point
  /// for a points line.
  int segmentCount() const;
  /// Width in screen pixels of every segment.
  void setWidth(float pixels);
  /// Width in screen pixels of one segment; throws std::out_of_range.
  void setWidth(float pixels, int segment);
  /// Width in screen pixels of a segment (the line's width when it has no segments); throws
  /// std::out_of_range for an index beyond the segments.
  float width(int segment = 0) const;
  /// Colour of every segment (kept as 8-bit RGBA).
  void setColor(const Color& color);
  /// Colour of one segment; throws std::out_of_range.
  void setColor(const Color& color, int segment);
  /// Colour of a segment as stored (8-bit channels); throws like width().
  Color color(int segment = 0) const;

  // ---- drawing -----------------------------------------------------------------------------
  /// Builds the stroke from the line's points (in world space) and look, unless nothing
  /// changed since the last draw.
  void draw3D();
  /// Redraws the line in every frame's late update while it is active (from the frame after
  /// this call), and draws it now.
  void draw3DAuto();
  /// Ends the automatic redraw; the last geometry stays.
  void stopDrawing3DAuto();
  /// True while the line redraws itself every frame.
  bool drawsAuto() const { return autoDraw_; }

  /// Shows or hides the line (its object's active flag).
  void setActive(bool active);
  /// The line's own active flag (its object's).
  bool active() const;
  /// Destroys the line's object at the end of the frame; the line is hidden at once.
  void destroyLine();

  // ---- for the renderer ------------------------------------------------------------------
  /// The stroke of the last draw that changed something.
  const LineStroke& stroke() const { return stroke_; }
  /// Grows with every draw that changed the stroke; the renderer re-uploads when it changes.
  std::uint64_t geometryVersion() const { return version_; }
  /// Grows with every draw, changed or not.
  std::uint64_t drawCount() const { return drawCount_; }
  /// The triangles of the last drawn stroke for a camera, built on the CPU as the renderer's
  /// shader builds them (world space; LineGeometry.h).
  LineMesh geometryFor(const Camera& camera) const;

 private:
  void fitSegments();
  int checkedSegment(int segment) const;

  std::vector<Vec3> points_;
  std::vector<float> widths_;
  std::vector<Color32> colors_;
  float lineWidth_ = 1;
  Color32 lineColor_;
  bool autoDraw_ = false;
  LineStroke stroke_;
  std::vector<Vec3> worldScratch_;
  std::uint64_t version_ = 0;
  std::uint64_t drawCount_ = 0;
};

}  // namespace engine
