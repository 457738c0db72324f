// Glyph bitmaps rendered ahead on a worker thread. Rendering a glyph with FreeType costs tens of
// microseconds; a frame that first shows a few hundred labels would pay it on the drawing
// thread, just before the labels appear. The UI system asks for the glyphs of every text that
// changed before the frame is drawn, and the renderer's glyph atlas takes the bitmaps when it
// meets the glyphs. A glyph the worker has not started yet is taken back and rendered by the
// atlas at once, so that a worker held up on a busy machine never holds up the frame. The atlas
// still places every glyph itself, in the order it meets them, so the atlas and the text drawn
// from it are the same as without the worker.
//
// The worker has font faces of its own (a FreeType face is used by one thread only).
#pragma once

#include "engine/resources/GlyphRasterizer.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace engine {

/// A glyph of a font file at a pixel size.
struct GlyphKey {
  /// Largest em size glyphs are rendered at, pixels.
  static constexpr int kMaxPixelSize = 256;
  /// The whole pixel size glyphs of an em size in pixels are rendered at.
  static int pixelSizeFor(float pixels) { return std::clamp(int(std::lround(pixels)), 1, kMaxPixelSize); }

  std::string font;        ///< font file path
  char32_t codepoint = 0;  ///< the character
  int pixelSize = 14;      ///< em size in pixels
  friend auto operator<=>(const GlyphKey&, const GlyphKey&) = default;
};

/// The bitmap the atlas shows for a glyph: the character's, else the font's "?", else none.
struct PreparedGlyph {
  bool drawn = false;  ///< false when the font has neither the character nor "?"
  GlyphBitmap bitmap;  ///< the bitmap, when drawn
};

/// The glyph's bitmap as the atlas shows it (see PreparedGlyph); throws what the rasterizer throws.
PreparedGlyph renderShownGlyph(const GlyphRasterizer& face, char32_t codepoint, int pixelSize);

/// Glyphs asked for ahead and rendered on a worker thread.
class PreparedGlyphs {
 public:
  PreparedGlyphs() = default;
  ~PreparedGlyphs();
  PreparedGlyphs(const PreparedGlyphs&) = delete;
  PreparedGlyphs& operator=(const PreparedGlyphs&) = delete;

  /// Queues the glyphs not asked for before for rendering on the worker.
  void prepare(const std::vector<GlyphKey>& keys);
  /// The prepared glyph, once, waiting while the worker renders it; nullopt when it was never
  /// asked for, was taken already, could not be rendered (its font file unreadable) or was not
  /// started yet (it is then left to the caller).
  std::optional<PreparedGlyph> take(const GlyphKey& key);
  /// Waits until the worker has rendered every glyph queued.
  void wait();

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<GlyphKey> queue_;                  // in the order asked for
  std::set<GlyphKey> queued_;                   // waiting and not taken back
  std::optional<GlyphKey> rendering_;           // on the worker now
  std::set<GlyphKey> asked_;                    // ever queued
  std::map<GlyphKey, PreparedGlyph> ready_;     // rendered, not taken yet
  std::map<std::string, std::unique_ptr<GlyphRasterizer>> faces_;  // the worker's only
  bool stopping_ = false;
  std::thread worker_;  // started with the first request
};

}  // namespace engine
