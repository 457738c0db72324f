// Groups the canvas pass's pieces (runs of triangles that read one texture under one scissor)
// into as few draw calls as the picture allows. A draw call binds one image texture and one
// glyph page, so an image and the text on it can share a call. The canvases are drawn back to
// front with blending, and only the order of pieces that cover a common pixel matters: a piece
// joins an earlier call when no piece planned into a later call overlaps it, and otherwise
// opens a new call at the end. Every pixel then sees its pieces in the same order as when they
// are drawn one call each, so the picture is the same to the bit, while labels, markers and
// icons spread over the screen draw with one call per texture instead of one per change.
//
// Overlap is tested between the pieces' screen bounding boxes (touching edges count, plus a
// margin for rounding), found through a grid of screen cells.
#pragma once

#include "engine/math/MathTypes.h"

#include <cstdint>
#include <vector>

namespace engine::gl {

/// What a piece reads: a texture, as colour (an image) or as coverage (a glyph page), and the
/// scissor it is drawn under.
struct CanvasPieceKey {
  std::uint32_t texture = 0;  ///< GL texture name
  bool coverage = false;      ///< a glyph page: its red channel is the coverage
  bool clipped = false;       ///< the scissor applies
  Rect clip;                  ///< scissor rectangle in screen pixels, when clipped
};

/// What one draw call binds.
struct CanvasBatchKey {
  std::uint32_t image = 0;   ///< image texture, 0 while no piece of the call needs one
  std::uint32_t glyphs = 0;  ///< glyph page, 0 while no piece of the call needs one
  bool clipped = false;      ///< the scissor applies
  Rect clip;                 ///< scissor rectangle in screen pixels, when clipped
};

/// Screen bounding box of a piece, corners included.
struct CanvasBox {
  Vec2 min{0};  ///< lower-left corner, screen pixels
  Vec2 max{0};  ///< upper-right corner, screen pixels

  /// True when the two boxes share a point (touching edges count).
  bool touches(const CanvasBox& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y;
  }
};

/// The draw calls of one frame of the canvas pass, planned piece by piece in drawing order.
class CanvasBatches {
 public:
  /// Forgets the last frame's plan; the screen size sets the grid's extent.
  void begin(float screenWidth, float screenHeight);
  /// Plans the next piece in drawing order and returns the index of the draw call it joins
  /// (calls are drawn by ascending index; a piece is drawn after the pieces that joined its
  /// call before it).
  int add(const CanvasPieceKey& piece, const CanvasBox& box);
  /// The key of every planned draw call, by index.
  const std::vector<CanvasBatchKey>& keys() const { return keys_; }

 private:
  struct Entry {
    CanvasBox box;
    int batch = 0;
  };
  // The latest call that binds a texture in a slot under a scissor.
  struct Latest {
    CanvasPieceKey piece;
    int batch = 0;
  };
  // The index of the latest call overlapping the box, or -1; stops early once it passes `above`.
  int latestOverlapping(const CanvasBox& box, int above) const;
  // The latest call binding what the piece reads, or -1.
  int latestBinding(const CanvasPieceKey& piece) const;
  void remember(const CanvasPieceKey& piece, int batch);
  std::vector<Entry>& cell(int x, int y) { return cells_[std::size_t(y) * std::size_t(columns_) + std::size_t(x)]; }
  const std::vector<Entry>& cell(int x, int y) const {
    return cells_[std::size_t(y) * std::size_t(columns_) + std::size_t(x)];
  }
  // The cells a box covers, clamped to the grid (boxes off the screen fall into its border cells).
  void cellRange(const CanvasBox& box, int& x0, int& y0, int& x1, int& y1) const;

  std::vector<CanvasBatchKey> keys_;
  std::vector<Latest> latest_;
  std::vector<std::vector<Entry>> cells_;  // pieces planned so far, by the cells they cover
  int columns_ = 1;
  int rows_ = 1;
};

}  // namespace engine::gl
