// A text element: a string laid out in the element's rectangle with a real font (DejaVu Sans
// by default), measured through FreeType.
//
// Rich text (on by default) understands <size=N>...</size> (font size N canvas units),
// <color=#RRGGBB>, <color='#RRGGBB'> or with #RRGGBBAA ...</color> (the markup colour replaces
// the text colour's red, green and blue and multiplies its alpha) and <b>...</b> (the bold face,
// DejaVu Sans Bold). Tags nest; a tag that is malformed, unknown or closes nothing open is shown
// as written. "\n" breaks a line.
//
// Layout: lines break at "\n" and, with HorizontalWrap, before a word that would cross the
// rectangle's width (a word longer than the width breaks between characters). A line is as high
// as its largest font's line spacing times lineSpacing; the lines are aligned in the rectangle
// by the alignment. With VerticalTruncate only the lines that fit into the rectangle's height are
// shown (visibleCharacterCount() tells how many characters made it).
//
// preferredWidth() is the width of the widest line without wrapping (the advance sum of its
// characters); preferredHeight() is the height of all lines wrapped at the current width.
// Both are computed on demand and cached until the text, its settings or its size change.
#pragma once

#include "engine/resources/FontLocator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>
#include <string_view>

namespace engine {

class Font;

/// What happens to text wider than the rectangle.
enum class HorizontalOverflow { Wrap, Overflow };
/// What happens to lines below the rectangle.
enum class VerticalOverflow { Truncate, Overflow };
/// Face of the text outside markup.
enum class FontStyle { Normal, Bold };

/// A text element.
class Text final : public Graphic {
 public:
  Text() = default;

  /// The string, with markup when rich text is on.
  const std::string& text() const { return text_; }
  /// Sets the string (UTF-8; invalid bytes show as U+FFFD).
  void setText(std::string text);
  /// Name of the font (FontLocator names; its bold face is the name + "-Bold").
  const std::string& fontName() const { return fontName_; }
  /// Sets the font by name.
  void setFontName(std::string name);
  /// Font size in canvas units.
  int fontSize() const { return fontSize_; }
  /// Sets the font size (at least 1).
  void setFontSize(int size);
  /// Face outside markup.
  FontStyle fontStyle() const { return style_; }
  /// Sets the face outside markup.
  void setFontStyle(FontStyle style);
  /// Alignment in the rectangle.
  TextAnchor alignment() const { return alignment_; }
  /// Sets the alignment.
  void setAlignment(TextAnchor alignment);
  /// True when markup is interpreted.
  bool richText() const { return richText_; }
  /// Switches markup on or off.
  void setRichText(bool rich);
  /// Factor on the line spacing.
  float lineSpacing() const { return lineSpacing_; }
  /// Sets the factor on the line spacing.
  void setLineSpacing(float factor);
  /// Wrapping of long lines.
  HorizontalOverflow horizontalOverflow() const { return horizontal_; }
  /// Sets the wrapping of long lines.
  void setHorizontalOverflow(HorizontalOverflow overflow);
  /// Truncation of lines below the rectangle.
  VerticalOverflow verticalOverflow() const { return vertical_; }
  /// Sets the truncation of lines below the rectangle.
  void setVerticalOverflow(VerticalOverflow overflow);

  /// Width of the widest line without wrapping, canvas units.
  float preferredWidth() const { return layout().preferredWidth; }
  /// Height of all lines wrapped at the current width, canvas units.
  float preferredHeight() const { return layout().preferredHeight; }
  /// Characters (without markup) on the lines that are shown.
  int visibleCharacterCount() const { return layout().visibleCharacterCount; }
  /// The current layout (computed if out of date).
  const TextLayout& layout() const;
  /// The layout for the element's rectangle when the caller knows it already (the draw list).
  const TextLayout& layoutIn(const Rect& box) const;

  /// A text.
  GraphicKind kind() const override { return GraphicKind::Text; }

 private:
  // Marks the layout out of date and tells the UI system, which has the glyphs made ahead.
  void invalidate();
  const Font& face(bool bold) const;

  std::string text_;
  std::string fontName_{FontLocator::kSans};
  int fontSize_ = 14;
  FontStyle style_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
  float lineSpacing_ = 1;
  HorizontalOverflow horizontal_ = HorizontalOverflow::Wrap;
  VerticalOverflow vertical_ = VerticalOverflow::Truncate;

  mutable TextLayout layout_;
  mutable bool dirty_ = true;
  mutable Rect laidOutBox_{0, 0, -1, -1};
};

}  // namespace engine
