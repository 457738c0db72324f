// The worker that renders glyphs ahead, and the hand-over of its bitmaps.
#include "engine/ui/PreparedGlyphs.h"

#include <exception>

namespace engine {

// Falls back to a question mark when the face lacks the character; if that is missing too, the
// result is a default PreparedGlyph.
PreparedGlyph renderShownGlyph(const GlyphRasterizer& face, char32_t codepoint, int pixelSize) {
  if (face.hasGlyph(codepoint)) return {true, face.render(codepoint, pixelSize)};
  if (codepoint != U'?' && face.hasGlyph(U'?')) return {true, face.render(U'?', pixelSize)};
  return {};
}

PreparedGlyphs::~PreparedGlyphs() {
  {
    // Setting the flag under the lock keeps the worker from missing the wake-up between its check
    // and its sleep.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void PreparedGlyphs::prepare(const std::vector<GlyphKey>& keys) {
  bool added = false;
  {
    const std::lock_guard lock(mutex_);
    for (const GlyphKey& key : keys) {
      // Keys stay in asked_ after being taken, so each is queued at most once.
      if (!asked_.insert(key).second) continue;
      queue_.push_back(key);
      queued_.insert(key);
      added = true;
    }
    if (added && !worker_.joinable()) worker_ = std::thread([this] { work(); });
  }
  if (added) changed_.notify_all();
}

std::optional<PreparedGlyph> PreparedGlyphs::take(const GlyphKey& key) {
  std::unique_lock lock(mutex_);
  // Not started yet: the caller gets nothing and the worker will skip the key, which still sits in
  // queue_.
  if (queued_.erase(key) > 0) return std::nullopt;
  // Blocks only while this very key is being rendered; other keys do not delay the caller.
  changed_.wait(lock, [&] { return rendering_ != key; });
  const auto found = ready_.find(key);
  if (found == ready_.end()) return std::nullopt;
  PreparedGlyph glyph = std::move(found->second);
  ready_.erase(found);
  return glyph;
}

void PreparedGlyphs::wait() {
  std::unique_lock lock(mutex_);
  // Tests queued_, not queue_, since queue_ may still hold keys that were taken back.
  changed_.wait(lock, [&] { return queued_.empty() && !rendering_; });
}

void PreparedGlyphs::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    const GlyphKey key = queue_.front();
    queue_.pop_front();
    if (queued_.erase(key) == 0) continue;  // taken back
    // Set under the same lock that removed the key from queued_, so take() never finds it in
    // neither state.
    rendering_ = key;
    // Rendering runs unlocked so that prepare() and take() can proceed meanwhile.
    lock.unlock();
    std::optional<PreparedGlyph> glyph;
    try {
      auto& face = faces_[key.font];
      if (!face) face = std::make_unique<GlyphRasterizer>(key.font);
      glyph = renderShownGlyph(*face, key.codepoint, key.pixelSize);
    } catch (const std::exception&) {
      // Left to the atlas, which renders it itself and reports the failure where it draws.
    }
    lock.lock();
    if (glyph) ready_.emplace(key, std::move(*glyph));
    rendering_.reset();
    changed_.notify_all();
  }
}

}  // namespace engine
