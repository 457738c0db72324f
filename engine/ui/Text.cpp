// Texts: settings, fonts through the UiSystem, and the cached layout.
#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiSystem.h"

#include <stdexcept>

namespace engine {

// Holds a text's settings and lays it out on demand. Setters mark the layout stale and tell the UI
// system, if there is one; the work waits until layoutIn is called, which parses the markup,
// fetches the fonts and keeps the result. A text can therefore be set up before the UI system is
// installed, but computing its layout without one throws.
void Text::invalidate() {
  dirty_ = true;
  if (UiSystem* ui = engine().system<UiSystem>()) ui->textChanged(*this);
}

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  invalidate();
}

void Text::setFontName(std::string name) {
  fontName_ = std::move(name);
  invalidate();
}

void Text::setFontSize(int size) {
  const int clamped = size < 1 ? 1 : size;
  if (clamped == fontSize_) return;
  fontSize_ = clamped;
  invalidate();
}

void Text::setFontStyle(FontStyle style) {
  style_ = style;
  invalidate();
}

void Text::setAlignment(TextAnchor alignment) {
  alignment_ = alignment;
  invalidate();
}

void Text::setRichText(bool rich) {
  richText_ = rich;
  invalidate();
}

void Text::setLineSpacing(float factor) {
  lineSpacing_ = factor;
  invalidate();
}

void Text::setHorizontalOverflow(HorizontalOverflow overflow) {
  horizontal_ = overflow;
  invalidate();
}

void Text::setVerticalOverflow(VerticalOverflow overflow) {
  vertical_ = overflow;
  invalidate();
}

const Font& Text::face(bool bold) const {
  UiSystem* ui = engine().system<UiSystem>();
  if (!ui) throw std::logic_error("Text \"" + sceneObject().name() + "\" needs the UI system: call installUi(engine) first");
  return ui->font(bold ? fontName_ + "-Bold" : fontName_);
}

const TextLayout& Text::layout() const { return layoutIn(rectTransform().rect()); }

const TextLayout& Text::layoutIn(const Rect& box) const {
  // The box is relative to the pivot, so moving the element keeps the cached layout while a new
  // size or pivot replaces it.
  if (!dirty_ && box == laidOutBox_) return layout_;
  const BaseStyle base{static_cast<float>(fontSize_), style_ == FontStyle::Bold};
  TextLayoutParams params;
  params.rect = box;
  params.alignment = alignment_;
  params.wrap = horizontal_ == HorizontalOverflow::Wrap;
  params.truncate = vertical_ == VerticalOverflow::Truncate;
  params.lineSpacing = lineSpacing_;
  params.baseSize = base.size;
  // A bold tag is accepted only as exactly "<b>", so this search misses none, and the bold face is
  // not requested for texts without it.
  const bool needsBold = base.bold || (richText_ && text_.find("<b>") != std::string::npos);
  const Font& regular = face(false);
  layout_ = layoutText(parseRichText(text_, richText_, base), params, regular, needsBold ? face(true) : regular);
  // Set only after the layout succeeded: if a font throws, the next call tries again.
  dirty_ = false;
  laidOutBox_ = box;
  return layout_;
}

}  // namespace engine
