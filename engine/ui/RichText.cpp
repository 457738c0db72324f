// Rich-text markup parsing and lenient UTF-8 decoding.
#include "engine/ui/RichText.h"

#include <charconv>
#include <optional>
#include <string>

namespace engine {

// Turns marked-up UTF-8 into styled characters in one forward pass. At a '<', parseRichText hands
// the text up to the next '>' to StyleStack::apply, which either changes the open styles, so that
// the tag disappears, or refuses it, so that the '<' stays an ordinary character. Other characters
// go through decodeCodepoint and get the styles open at that point. decodeCodepoint needs an
// offset inside the text and moves it by at least one byte, which is what ends the loop.
char32_t decodeCodepoint(std::string_view text, std::size_t& offset) {
  constexpr char32_t kReplacement = 0xFFFD;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(offset);
  int length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++offset;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++offset;
    return kReplacement;
  }
  if (offset + static_cast<std::size_t>(length) > text.size()) {
    ++offset;
    return kReplacement;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(offset + static_cast<std::size_t>(i));
    // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: C3 41
    // gives U+FFFD and then 'A'.
    if ((next & 0xC0) != 0x80) {
      ++offset;
      return kReplacement;
    }
    // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (next & 0x3F);
  }
  // Refuses overlong forms, surrogates and values beyond Unicode: C0 AF decodes to 0x2F, below the
  // two-byte minimum 0x80.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++offset;
    return kReplacement;
  }
  offset += static_cast<std::size_t>(length);
  return cp;
}

namespace {

// A tag's value may stand in single or double quotes.
std::string_view unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::optional<float> parseSize(std::string_view value) {
  value = unquote(value);
  float size = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  // The number must fill the whole value, so "12px" is refused; !(size > 0) also turns away NaN,
  // which size <= 0 would let through.
  if (error != std::errc() || end != value.data() + value.size() || !(size > 0)) return std::nullopt;
  return size;
}

std::optional<Color> parseColor(std::string_view value) {
  value = unquote(value);
  if (value.empty() || value.front() != '#' || (value.size() != 7 && value.size() != 9)) return std::nullopt;
  int channels[4] = {0, 0, 0, 255};
  // Seven characters give three rounds and nine give four, so alpha stays 255 without its digits:
  // "#FF8000" becomes 255, 128, 0, 255.
  for (std::size_t i = 0; i * 2 + 1 < value.size(); ++i) {
    const char* first = value.data() + 1 + i * 2;
    const auto [end, error] = std::from_chars(first, first + 2, channels[i], 16);
    if (error != std::errc() || end != first + 2) return std::nullopt;
  }
  return Color::fromBytes(channels[0], channels[1], channels[2], channels[3]);
}

// The styles open at a point of the text.
class StyleStack {
 public:
  explicit StyleStack(const BaseStyle& base) : base_(base) {}

  // Applies the tag (the text between '<' and '>'); false when it is not a tag we know.
  bool apply(std::string_view tag) {
    if (tag == "b") return ++bold_, true;
    if (tag == "/b") return bold_ > 0 ? (--bold_, true) : false;
    if (tag == "/size") return pop(sizes_);
    if (tag == "/color") return pop(colors_);
    if (tag.starts_with("size=")) {
      const auto size = parseSize(tag.substr(5));
      if (size) sizes_.push_back(*size);
      return size.has_value();
    }
    if (tag.starts_with("color=")) {
      const auto color = parseColor(tag.substr(6));
      if (color) colors_.push_back(*color);
      return color.has_value();
    }
    return false;
  }

  StyledChar style(char32_t cp) const {
    StyledChar c;
    c.codepoint = cp;
    c.size = sizes_.empty() ? base_.size : sizes_.back();
    c.bold = base_.bold || bold_ > 0;
    c.hasColor = !colors_.empty();
    if (c.hasColor) c.color = colors_.back();
    return c;
  }

 private:
  template <class T>
  static bool pop(std::vector<T>& stack) {
    if (stack.empty()) return false;
    stack.pop_back();
    return true;
  }

  BaseStyle base_;
  // Bold is a count, and sizes and colours have a stack each, so tags of different kinds may close
  // in any order.
  int bold_ = 0;
  std::vector<float> sizes_;
  std::vector<Color> colors_;
};

}  // namespace

std::vector<StyledChar> parseRichText(std::string_view text, bool rich, const BaseStyle& base) {
  std::vector<StyledChar> out;
  // A character takes at least one byte, so the byte count is an upper bound.
  out.reserve(text.size());
  StyleStack styles(base);
  std::size_t offset = 0;
  while (offset < text.size()) {
    if (rich && text[offset] == '<') {
      const std::size_t close = text.find('>', offset + 1);
      // A refused tag costs only its '<': in "<<b>" the first try is "<b", which fails, and the
      // second '<' then opens bold.
      if (close != std::string_view::npos && styles.apply(text.substr(offset + 1, close - offset - 1))) {
        offset = close + 1;
        continue;
      }
    }
    out.push_back(styles.style(decodeCodepoint(text, offset)));
  }
  return out;
}

}  // namespace engine
