// Text measurement with the real font through FreeType, rich-text markup and line layout.
#include "UiTestSupport.h"

#include "engine/resources/FontLocator.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace engine::test {
namespace {

// Advance sum of a string as FreeType reports it for a pixel size (unhinted linear advances),
// measured independently of the engine's Font.
float freetypeAdvanceSum(const std::string& fontName, const std::u32string& text, int pixelSize) {
  // An EXPECT that fails is reported but does not stop the function, so a font that cannot be
  // opened shows up as a failed expectation before the face is used.
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  EXPECT_EQ(FT_New_Face(library, FontLocator().find(fontName).string().c_str(), 0, &face), 0);
  // A width of 0 tells FreeType to use the height for both directions.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  double sum = 0;
  for (const char32_t c : text) {
    // Each load overwrites the face's one glyph slot, so the advance has to be read before the
    // next character is loaded.
    EXPECT_EQ(FT_Load_Char(face, c, FT_LOAD_NO_HINTING), 0);
    // The linear advance is 16.16 fixed point: 65536 stands for one pixel, so 589824 gives 9.0.
    // Summing fractions in double avoids rounding per glyph, and no kerning is added.
    sum += face->glyph->linearHoriAdvance / 65536.0;
  }
  // The face goes first because closing the library also destroys the faces still open in it,
  // which would leave this handle dangling.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return static_cast<float>(sum);
}

class TextTest : public UiTest {
 protected:
  // Builds a new canvas with one label on it. The default box is wide enough to keep short strings
  // on one line; tests of wrapping or alignment pass their own. The component belongs to the
  // fixture's engine, so the reference must not outlive the test.
  Text& makeText(const std::string& content, int size = 15, Vec2 box = {400, 100}) {
    SceneObject& object = makeElement(makeCanvas("Canvas").sceneObject(), "Label", box);
    Text& text = object.addComponent<Text>();
    text.setFontSize(size);
    text.setText(content);
    return text;
  }
};

TEST_F(TextTest, PreferredWidthIsFreeTypesAdvanceSumAndGrowsWithStringAndSize) {
  Text& text = makeText("Hi");
  const float shortWidth = text.preferredWidth();
  EXPECT_NEAR(shortWidth, freetypeAdvanceSum("DejaVuSans", U"Hi", 15), 0.01f);

  text.setText("Hirschberg Bahn");
  EXPECT_GT(text.preferredWidth(), shortWidth);
  EXPECT_NEAR(text.preferredWidth(), freetypeAdvanceSum("DejaVuSans", U"Hirschberg Bahn", 15), 0.01f);

  const float at15 = text.preferredWidth();
  text.setFontSize(30);
  EXPECT_NEAR(text.preferredWidth(), freetypeAdvanceSum("DejaVuSans", U"Hirschberg Bahn", 30), 0.01f);
  // Doubling the size doubles the width exactly, which would fail if advances were rounded to
  // whole pixels at each size.
  EXPECT_NEAR(text.preferredWidth(), 2 * at15, 0.01f);
}

TEST_F(TextTest, NonAsciiTextIsMeasuredByCodePoint) {
  Text& text = makeText("Zürs Überfahrt");
  EXPECT_NEAR(text.preferredWidth(), freetypeAdvanceSum("DejaVuSans", U"Zürs Überfahrt", 15), 0.01f);
  // The string has 14 code points but 16 bytes in UTF-8, since both umlauts take two bytes;
  // counting bytes would give 16.
  EXPECT_EQ(text.layout().characterCount, 14);
}

TEST_F(TextTest, SizeMarkupChangesTheMeasuredWidth) {
  Text& text = makeText("9+", 15);
  const float plain = text.preferredWidth();
  text.setText("9<size=8>+</size>");
  // Each glyph is measured at the size in force where it stands, so the expected width is the sum
  // of two separate measurements.
  const float expected = freetypeAdvanceSum("DejaVuSans", U"9", 15) + freetypeAdvanceSum("DejaVuSans", U"+", 8);
  EXPECT_NEAR(text.preferredWidth(), expected, 0.01f);
  EXPECT_LT(text.preferredWidth(), plain);
  EXPECT_EQ(text.layout().characterCount, 2);
}

TEST_F(TextTest, MarkupThatIsNotUnderstoodStaysText) {
  struct Case {
    const char* text;
    int characters;
  };
  // Markup that is rejected counts with every character of its tag: "a<size=x>b" is 1 + 8 + 1 =
  // 10, and "a<color=red>b" is 1 + 11 + 1 = 13. Accepted tags count nothing.
  const Case cases[] = {
      {"a<size=x>b", 10},     // bad size value
      {"a</size>b", 9},       // closes nothing
      {"a<i>b</i>", 9},       // unknown tag
      {"a<color=red>b", 13},  // only hexadecimal colours
      {"a < b > c", 9},       // plain angle brackets
      {"<b>x</b>", 1},        // understood
      {"<color='#666666'>x</color>", 1},
  };
  Text& text = makeText("");
  // One component is reused for all cases, so every setText must also replace the layout of the
  // case before.
  for (const Case& c : cases) {
    text.setText(c.text);
    EXPECT_EQ(text.layout().characterCount, c.characters) << c.text;
  }
}

TEST_F(TextTest, ColourMarkupReplacesRgbAndMultipliesAlpha) {
  Text& text = makeText("A<color='#666666'>B</color><color=#FF000080>C</color>");
  text.setColor({0, 0, 1, 0.5f});
  const auto& glyphs = text.layout().glyphs;
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(glyphColor(glyphs[0], text.color()), (Color{0, 0, 1, 0.5f}));
  const Color grey = glyphColor(glyphs[1], text.color());
  // 0x66 is 102, and 102 / 255 = 0.4. This tag gives no alpha, so the text's own 0.5 stays.
  EXPECT_NEAR(grey.r, 0.4f, 1e-6f);
  EXPECT_NEAR(grey.a, 0.5f, 1e-6f);
  const Color red = glyphColor(glyphs[2], text.color());
  EXPECT_EQ(red.r, 1.0f);
  // The tag's last byte 0x80 is 128, so the alpha is 0.5 * 128 / 255, about 0.251.
  EXPECT_NEAR(red.a, 0.5f * 128 / 255.0f, 1e-6f);
}

TEST_F(TextTest, BoldMarkupUsesTheBoldFace) {
  Text& text = makeText("<b>Peak</b>");
  EXPECT_NEAR(text.preferredWidth(), freetypeAdvanceSum("DejaVuSans-Bold", U"Peak", 15), 0.01f);
  EXPECT_EQ(text.layout().glyphs.front().font->name(), "DejaVuSans-Bold");
  text.setText("Peak");
  // The same word without the tag must be narrower than in bold, so the bold face does not linger
  // after the text changes.
  EXPECT_LT(text.preferredWidth(), freetypeAdvanceSum("DejaVuSans-Bold", U"Peak", 15));
}

TEST_F(TextTest, WrapsAtWordsAndGrowsThePreferredHeight) {
  Text& text = makeText("Rote Wand Express", 15, {400, 200});
  const TextLayout& one = text.layout();
  ASSERT_EQ(one.lines.size(), 1u);
  // Copied as a number, because the layout is asked for again after the rectangle changes.
  const float lineHeight = one.preferredHeight;
  EXPECT_NEAR(lineHeight, services_.ui.font("DejaVuSans").lineHeight(15), 1e-4f);

  // One unit less than the whole line needs, so exactly the last word has to move down.
  text.rectTransform().setSize({text.preferredWidth() - 1, 200});
  const TextLayout& two = text.layout();
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_NEAR(two.preferredHeight, 2 * lineHeight, 1e-3f);
  EXPECT_EQ(two.glyphs[two.lines[1].firstGlyph].codepoint, U'E');  // "Express" moved down
  EXPECT_NEAR(text.preferredWidth(), one.preferredWidth, 1e-4f);   // the unwrapped width stays

  // The rectangle is still too narrow here; the overflow mode alone brings the text back to one
  // line.
  text.setHorizontalOverflow(HorizontalOverflow::Overflow);
  EXPECT_EQ(text.layout().lines.size(), 1u);
}

TEST_F(TextTest, TruncationCountsTheCharactersShown) {
  // A one-line box shows the words that fit on its first line; the rest is cut.
  Text& text = makeText("Schlepplift Talstation Nord", 15, {120, 20});
  const TextLayout& layout = text.layout();
  ASSERT_EQ(layout.lines.size(), 1u);
  // The full count includes what is cut: 11 + 1 + 10 + 1 + 4 = 27.
  EXPECT_EQ(layout.characterCount, 27);
  EXPECT_EQ(layout.visibleCharacterCount, 12);  // "Schlepplift " (the break's blank counts)
  text.setVerticalOverflow(VerticalOverflow::Overflow);
  EXPECT_EQ(text.visibleCharacterCount(), 27);
  EXPECT_GT(text.layout().lines.size(), 1u);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
  Text& text = makeText("Hut", 20, {200, 100});  // pivot in the centre: rect x -100..100, y -50..50
  const float width = text.preferredWidth();
  const Font& font = services_.ui.font("DejaVuSans");
  struct Case {
    TextAnchor anchor;
    float x;
    float baseline;
  };
  const float lh = font.lineHeight(20), ascent = font.ascent(20);
  // The y axis points up, and a baseline lies one ascent below the top of its line. That top is at
  // 50 for the upper anchor, at lh / 2 for a line centred on 0, and at -50 + lh for a line resting
  // on the bottom edge.
  const Case cases[] = {
      {TextAnchor::UpperLeft, -100, 50 - ascent},
      {TextAnchor::MiddleCenter, -width / 2, lh / 2 - ascent},
      {TextAnchor::LowerRight, 100 - width, -50 + lh - ascent},
  };
  for (const Case& c : cases) {
    text.setAlignment(c.anchor);
    const LaidOutGlyph& first = text.layout().glyphs.front();
    EXPECT_NEAR(first.origin.x, c.x, 1e-3f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(first.origin.y, c.baseline, 1e-3f) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextTest, ExplicitLineBreaksAndInvalidBytes) {
  Text& text = makeText("A\nB\n", 15, {400, 400});
  EXPECT_EQ(text.layout().lines.size(), 3u);  // the break at the end opens an empty line
  // The literal is split because a hex escape takes every hex digit after it: "\xffb" would be
  // read as one escape that swallows the b.
  text.setText(std::string("a\xff") + "b");
  // The invalid byte counts as one character and is shown as the replacement character, with its
  // neighbours intact.
  EXPECT_EQ(text.layout().characterCount, 3);
  EXPECT_EQ(text.layout().glyphs[1].codepoint, U'\uFFFD');
}

TEST_F(TextTest, DrawListPlacesGlyphsOnScreenAtThePixelSize) {
  // Set before the frame is stepped and the draw list built, so both work with the scale 320 / 160
  // = 2.
  UiTest::engine_.screen().dpi = 320;  // canvas scale 2
  Text& text = makeText("Ab", 15, {200, 50});
  step();
  const UiDrawList list = UiDrawList::build(engine_);
  ASSERT_EQ(list.items.size(), 1u);
  const UiDrawItem& item = list.items.front();
  ASSERT_EQ(item.glyphs.size(), 2u);
  // Font size 15 times the canvas scale 2.
  EXPECT_FLOAT_EQ(item.glyphs[0].pixelSize, 30);
  // Layout origins are in the element's own units; the transform takes them to the screen, where
  // the draw list has its glyphs.
  const Vec3 expected = text.transform().transformPoint({text.layout().glyphs[1].origin, 0});
  EXPECT_NEAR(item.glyphs[1].origin.x, expected.x, 1e-3f);
  EXPECT_NEAR(item.glyphs[1].origin.y, expected.y, 1e-3f);
  // The advance is in unscaled units too, hence the factor 2 for the distance on screen.
  EXPECT_NEAR(item.glyphs[1].origin.x - item.glyphs[0].origin.x, 2 * text.layout().glyphs[0].advance, 1e-3f);
}

}  // namespace
}  // namespace engine::test
