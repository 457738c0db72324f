// Draw-call planning of the canvas pass: a grid of the pieces planned so far answers which
// later call a new piece would have to be drawn before.
#include "engine/gl/CanvasBatches.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

constexpr float kCellSize = 64;  // screen pixels; a label covers one to a few cells
// Added around every box, so that the rounding of the vertex transform never lets two pieces
// that share a pixel look apart.
constexpr float kMargin = 0.5f;

// The cell of a coordinate, clamped to [0, count - 1]; NaN gives cell 0.
int cellOf(float value, int count) {
  const float cell = std::floor(value / kCellSize);
  if (!(cell >= 0)) return 0;
  return cell < float(count) ? int(cell) : count - 1;
}

bool sameClip(bool clippedA, const Rect& a, bool clippedB, const Rect& b) {
  return clippedA == clippedB && (!clippedA || a == b);
}

bool samePiece(const CanvasPieceKey& a, const CanvasPieceKey& b) {
  return a.texture == b.texture && a.coverage == b.coverage && sameClip(a.clipped, a.clip, b.clipped, b.clip);
}

// The slot of the call that the piece's texture goes into.
std::uint32_t& slotFor(CanvasBatchKey& batch, const CanvasPieceKey& piece) {
  return piece.coverage ? batch.glyphs : batch.image;
}

bool canTake(CanvasBatchKey batch, const CanvasPieceKey& piece) {
  const std::uint32_t slot = slotFor(batch, piece);
  return (slot == 0 || slot == piece.texture) && sameClip(batch.clipped, batch.clip, piece.clipped, piece.clip);
}

}  // namespace

void CanvasBatches::begin(float screenWidth, float screenHeight) {
  keys_.clear();
  latest_.clear();
  columns_ = std::max(1, int(std::ceil(std::max(screenWidth, 1.0f) / kCellSize)));
  rows_ = std::max(1, int(std::ceil(std::max(screenHeight, 1.0f) / kCellSize)));
  cells_.resize(std::size_t(columns_) * std::size_t(rows_));
  for (std::vector<Entry>& entries : cells_) entries.clear();
}

void CanvasBatches::cellRange(const CanvasBox& box, int& x0, int& y0, int& x1, int& y1) const {
  x0 = cellOf(box.min.x, columns_);
  x1 = std::max(x0, cellOf(box.max.x, columns_));
  y0 = cellOf(box.min.y, rows_);
  y1 = std::max(y0, cellOf(box.max.y, rows_));
}

int CanvasBatches::latestOverlapping(const CanvasBox& box, int above) const {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cellRange(box, x0, y0, x1, y1);
  int latest = -1;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      for (const Entry& entry : cell(x, y)) {
        if (entry.batch > latest && entry.box.touches(box)) latest = entry.batch;
        if (latest > above) return latest;
      }
    }
  }
  return latest;
}

int CanvasBatches::latestBinding(const CanvasPieceKey& piece) const {
  for (const Latest& latest : latest_)
    if (samePiece(latest.piece, piece)) return latest.batch;
  return -1;
}

void CanvasBatches::remember(const CanvasPieceKey& piece, int batch) {
  for (Latest& latest : latest_) {
    if (samePiece(latest.piece, piece)) {
      latest.batch = std::max(latest.batch, batch);
      return;
    }
  }
  latest_.push_back({piece, batch});
}

int CanvasBatches::add(const CanvasPieceKey& piece, const CanvasBox& box) {
  const CanvasBox grown{box.min - kMargin, box.max + kMargin};
  // The last call is drawn after everything planned so far; an earlier one that binds the
  // piece's texture will do when no later call overlaps the piece.
  int batch = int(keys_.size()) - 1;
  if (batch < 0 || !canTake(keys_.back(), piece)) {
    const int earlier = latestBinding(piece);
    if (earlier >= 0 && latestOverlapping(grown, earlier) <= earlier) {
      batch = earlier;
    } else {
      batch = int(keys_.size());
      keys_.push_back({.image = 0, .glyphs = 0, .clipped = piece.clipped, .clip = piece.clip});
    }
  }
  slotFor(keys_[std::size_t(batch)], piece) = piece.texture;
  remember(piece, batch);

  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cellRange(grown, x0, y0, x1, y1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) cell(x, y).push_back({grown, batch});
  return batch;
}

}  // namespace engine::gl
