// Text layout: line breaking, truncation and alignment of styled characters.
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Places styled characters as glyphs in a rectangle. Breaker measures each character once and
// splits the text into ranges, first without a width limit for the preferred width, then with the
// limit that applies. The ranges get their heights, truncation decides how many are shown, and
// alignment places the shown block and each line in it. Here y runs upwards, so each line's top is
// found by subtracting the height of the one before. The glyphs point to the fonts passed in,
// which must outlive the layout.
constexpr float kFitSlack = 1e-3f;  // rounding room when comparing widths and heights

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }
// U+00A0 is blank but allows no break, so it holds two words together and is still trimmed at a
// line's end.
bool allowsBreakAfter(char32_t c) { return c == U' ' || c == U'\t'; }
bool hasNoInk(char32_t c) { return isBlank(c) || c == U'\n' || c == U'\r'; }

// One line as a range of characters: [begin, end) is shown, the next line starts at next
// (after the blanks or the line break that ended this one).
struct Range {
  int begin = 0;
  int end = 0;
  int next = 0;
};

// Keeps references to the characters and fonts, which must outlive it; advances_ has one entry per
// character, at the same index.
class Breaker {
 public:
  Breaker(const std::vector<StyledChar>& chars, const Font& regular, const Font& bold)
      : chars_(chars), regular_(regular), bold_(bold) {
    advances_.reserve(chars.size());
    for (const StyledChar& c : chars) advances_.push_back(advanceOf(c));
  }

  const Font& face(const StyledChar& c) const { return c.bold ? bold_ : regular_; }
  const Font& regular() const { return regular_; }
  float advance(int i) const { return advances_[static_cast<std::size_t>(i)]; }

  std::vector<Range> lines(float maxWidth) const {
    std::vector<Range> out;
    const int n = static_cast<int>(chars_.size());
    int i = 0;
    // Ends because nextLine returns a next beyond its start. An empty text gives no line at all.
    while (i < n) {
      const Range line = nextLine(i, maxWidth);
      out.push_back(line);
      i = line.next;
      // A line break at the very end opens one more, empty line: "a\n" gives [0, 1) and [2, 2).
      if (i == n && chars_[static_cast<std::size_t>(n - 1)].codepoint == U'\n') out.push_back({n, n, n});
    }
    return out;
  }

  float width(const Range& line) const {
    float w = 0;
    for (int i = line.begin; i < line.end; ++i) w += advance(i);
    return w;
  }

 private:
  float advanceOf(const StyledChar& c) const {
    if (c.codepoint == U'\n' || c.codepoint == U'\r') return 0;
    // A tab is four spaces wide wherever it stands; there are no tab stops.
    if (c.codepoint == U'\t') return 4 * face(c).advance(U' ', c.size);
    return face(c).advance(c.codepoint, c.size);
  }

  int trimmed(int begin, int end) const {
    while (end > begin && isBlank(chars_[static_cast<std::size_t>(end - 1)].codepoint)) --end;
    return end;
  }

  Range nextLine(int start, float maxWidth) const {
    const int n = static_cast<int>(chars_.size());
    float width = 0;
    int lastBreak = -1;
    for (int j = start; j < n; ++j) {
      const char32_t c = chars_[static_cast<std::size_t>(j)].codepoint;
      if (c == U'\n') return {start, trimmed(start, j), j + 1};
      // Blanks add to the width but are not tested against it, so they may run past the edge; if
      // the line breaks there they are trimmed.
      if (allowsBreakAfter(c)) {
        width += advance(j);
        lastBreak = j;
        continue;
      }
      // With advances of 10 and a width of 30, "ab cd" reaches 30 after the blank; 'c' would make
      // 40, so the line is [0, 2) and the next starts at 3. The test j > start lets a first
      // character through even when it is wider than the line, without which the text would never
      // advance.
      if (j > start && width + advance(j) > maxWidth + kFitSlack) {
        if (lastBreak >= start) return {start, trimmed(start, lastBreak), lastBreak + 1};
        return {start, j, j};  // a word longer than the line breaks between characters
      }
      width += advance(j);
    }
    return {start, trimmed(start, n), n};
  }

  const std::vector<StyledChar>& chars_;
  const Font& regular_;
  const Font& bold_;
  std::vector<float> advances_;
};

struct LineMetrics {
  float height = 0;
  float ascent = 0;
};

LineMetrics metricsOf(const Range& line, const std::vector<StyledChar>& chars, const Breaker& breaker,
                      const TextLayoutParams& params) {
  LineMetrics m;
  const auto take = [&](const Font& font, float size) {
    m.height = std::max(m.height, font.lineHeight(size));
    m.ascent = std::max(m.ascent, font.ascent(size));
  };
  for (int i = line.begin; i < line.end; ++i) {
    const StyledChar& c = chars[static_cast<std::size_t>(i)];
    take(breaker.face(c), c.size);
  }
  if (line.begin == line.end) {
    // An empty line is as high as the character that ended it, or the base size at the end.
    if (line.begin < static_cast<int>(chars.size())) {
      // A line of blanks only is trimmed to empty too, and takes its height from the first of
      // them.
      const StyledChar& c = chars[static_cast<std::size_t>(line.begin)];
      take(breaker.face(c), c.size);
    } else {
      take(breaker.regular(), params.baseSize);
    }
  }
  // The ascent is not scaled, so the factor changes the room below the baseline: height 20, ascent
  // 15 and factor 1.5 give height 30 with the baseline still 15 below the top.
  m.height *= params.lineSpacing;
  return m;
}

float lineStartX(const Rect& rect, float width, TextAnchor alignment) {
  switch (alignment) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      // A line wider than the rectangle sticks out equally on both sides: 140 in 100 starts at
      // rect.x - 20.
      return rect.x + (rect.width - width) * 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return rect.xMax() - width;
    default:
      return rect.x;
  }
}

float blockTop(const Rect& rect, float height, TextAnchor alignment) {
  switch (alignment) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      // For a rectangle from 0 to 100 and a block 40 high the top is 70, leaving 30 above and 30
      // below.
      return rect.y + (rect.height + height) * 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return rect.y + height;
    default:
      return rect.yMax();
  }
}

}  // namespace

TextLayout layoutText(const std::vector<StyledChar>& chars, const TextLayoutParams& params, const Font& regular,
                      const Font& bold) {
  TextLayout layout;
  layout.characterCount = static_cast<int>(chars.size());
  const Breaker breaker(chars, regular, bold);

  for (const Range& line : breaker.lines(std::numeric_limits<float>::infinity()))
    layout.preferredWidth = std::max(layout.preferredWidth, breaker.width(line));

  const float maxWidth = params.wrap ? params.rect.width : std::numeric_limits<float>::infinity();
  const std::vector<Range> ranges = breaker.lines(maxWidth);
  std::vector<LineMetrics> metrics;
  metrics.reserve(ranges.size());
  for (const Range& line : ranges) {
    metrics.push_back(metricsOf(line, chars, breaker, params));
    layout.preferredHeight += metrics.back().height;
  }

  std::size_t shown = ranges.size();
  float shownHeight = layout.preferredHeight;
  if (params.truncate) {
    shown = 0;
    shownHeight = 0;
    // Stops at the first line that does not fit, even if a later one would: three lines of 20 in a
    // height of 50 show two, with shownHeight 40, while preferredHeight stays 60. A first line
    // that is too high leaves nothing shown.
    while (shown < ranges.size() && shownHeight + metrics[shown].height <= params.rect.height + kFitSlack)
      shownHeight += metrics[shown++].height;
  }
  // Counts up to the start of the first hidden line, so blanks and line breaks that ended the last
  // shown line are included.
  layout.visibleCharacterCount = shown == ranges.size() ? layout.characterCount : ranges[shown].begin;

  float top = blockTop(params.rect, shownHeight, params.alignment);
  for (std::size_t l = 0; l < shown; ++l) {
    const Range& range = ranges[l];
    TextLine line;
    line.top = top;
    line.height = metrics[l].height;
    line.baseline = top - metrics[l].ascent;
    line.width = breaker.width(range);
    line.firstGlyph = static_cast<int>(layout.glyphs.size());
    float x = lineStartX(params.rect, line.width, params.alignment);
    for (int i = range.begin; i < range.end; ++i) {
      const StyledChar& c = chars[static_cast<std::size_t>(i)];
      const float advance = breaker.advance(i);
      // Blanks leave no glyph but still move x, so a line's glyph count can be smaller than its
      // character range.
      if (!hasNoInk(c.codepoint)) {
        layout.glyphs.push_back({c.codepoint, &breaker.face(c), c.size, {x, line.baseline}, advance, c.hasColor,
                                 c.color, static_cast<int>(l), i});
      }
      x += advance;
    }
    line.glyphCount = static_cast<int>(layout.glyphs.size()) - line.firstGlyph;
    layout.lines.push_back(line);
    top -= line.height;
  }
  return layout;
}

}  // namespace engine
