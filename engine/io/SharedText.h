// A text that may be a part of a larger buffer shared with others, so that a large string read
// out of a document (the elevation payload of an area JSON, say) can point into the document
// instead of being copied out of it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

/// Read-only text that owns its bytes or shares them with the buffer it points into; copies
/// share the bytes, so copying one never copies the text.
class SharedText {
 public:
  /// The empty text.
  SharedText() = default;
  /// Takes over `text`, moving its bytes without copying them (its spare capacity stays too).
  SharedText(std::string text)  // NOLINT(google-explicit-constructor): strings assign as before
      : owner_(std::make_shared<const std::string>(std::move(text))), view_(*owner_) {}
  /// The part `view` of the buffer `owner`; `view` must lie within `*owner`.
  SharedText(std::shared_ptr<const std::string> owner, std::string_view view)
      : owner_(std::move(owner)), view_(view) {}

  /// Replaces the text by `text`, taken over as by the constructor.
  SharedText& operator=(std::string text) { return *this = SharedText(std::move(text)); }

  /// The text.
  std::string_view view() const { return view_; }
  /// The text, for everything that reads a string_view.
  operator std::string_view() const { return view_; }  // NOLINT(google-explicit-constructor)
  /// True for the empty text.
  bool empty() const { return view_.empty(); }
  /// Length in bytes.
  std::size_t size() const { return view_.size(); }
  /// Makes the text empty and lets go of its buffer.
  void clear() { *this = SharedText(); }

  /// The buffer the text lies in (null for the empty text made by default).
  const std::shared_ptr<const std::string>& owner() const { return owner_; }
  /// Bytes that may be read from the text's start: up to the end of the owner's capacity, which
  /// lets a parser that reads a little past the end work in place.
  std::size_t readableBytes() const {
    if (!owner_) return view_.size();
    return owner_->capacity() - static_cast<std::size_t>(view_.data() - owner_->data());
  }

  /// Same bytes as another text (a SharedText, a std::string, a literal).
  friend bool operator==(const SharedText& a, std::string_view b) { return a.view_ == b; }

 private:
  std::shared_ptr<const std::string> owner_;
  std::string_view view_;
};

}  // namespace engine
