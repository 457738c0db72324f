// Glyphs made ahead on a worker thread: the same bitmaps as rendered on the spot (the font's "?"
// for a character it lacks), each handed over once, nothing for glyphs never asked for, whose
// font cannot be read or that the worker had not started; and the UI system asks for the glyphs
// of every changed text, at the pixel size its canvas draws them, before the frame is drawn.
#include "UiTestSupport.h"

#include "engine/resources/FontLocator.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {
namespace {

std::string sansFile() { return FontLocator().find("DejaVuSans").string(); }

void expectSameBitmap(const GlyphBitmap& a, const GlyphBitmap& b, const std::string& what) {
  EXPECT_EQ(a.width, b.width) << what;
  EXPECT_EQ(a.height, b.height) << what;
  EXPECT_EQ(a.left, b.left) << what;
  EXPECT_EQ(a.top, b.top) << what;
  EXPECT_EQ(a.advance, b.advance) << what;
  EXPECT_EQ(a.coverage, b.coverage) << what;
}

TEST(PreparedGlyphsTest, BitmapsMadeAheadAreTheOnesRenderedOnTheSpotAndComeOnce) {
  const GlyphRasterizer sans(sansFile());
  struct Case {
    char32_t codepoint;
    int pixelSize;
    char32_t shown;  // what the font renders for it
  };
  const Case cases[] = {{U'A', 14, U'A'}, {U'g', 30, U'g'}, {U'é', 9, U'é'}, {U'\U0010FFFD', 14, U'?'}};
  ASSERT_FALSE(sans.hasGlyph(U'\U0010FFFD'));
  PreparedGlyphs prepared;
  std::vector<GlyphKey> keys;
  for (const Case& c : cases) keys.push_back({sansFile(), c.codepoint, c.pixelSize});
  prepared.prepare(keys);
  prepared.prepare(keys);  // asking again queues nothing twice
  prepared.wait();
  for (const Case& c : cases) {
    const std::optional<PreparedGlyph> glyph = prepared.take({sansFile(), c.codepoint, c.pixelSize});
    ASSERT_TRUE(glyph.has_value()) << std::uint32_t(c.codepoint);
    ASSERT_TRUE(glyph->drawn);
    expectSameBitmap(glyph->bitmap, sans.render(c.shown, c.pixelSize), "U+" + std::to_string(std::uint32_t(c.codepoint)));
    EXPECT_FALSE(prepared.take({sansFile(), c.codepoint, c.pixelSize})) << "handed over twice";
  }
  EXPECT_FALSE(prepared.take({sansFile(), U'B', 14})) << "never asked for";
}

TEST(PreparedGlyphsTest, AGlyphTakenBeforeTheWorkerStartsItIsLeftToTheCaller) {
  PreparedGlyphs prepared;
  std::vector<GlyphKey> keys;
  for (int size = 8; size < 200; ++size) keys.push_back({sansFile(), U'W', size});
  prepared.prepare(keys);
  const std::optional<PreparedGlyph> last = prepared.take(keys.back());  // most likely not started
  prepared.wait();
  EXPECT_FALSE(prepared.take(keys.back())) << "rendered for nobody or handed over twice";
  EXPECT_TRUE(!last || last->drawn);
}

TEST(PreparedGlyphsTest, AGlyphOfAnUnreadableFontIsLeftToTheCaller) {
  PreparedGlyphs prepared;
  prepared.prepare({{"no/such/font.ttf", U'A', 14}, {sansFile(), U'A', 14}});
  prepared.wait();
  EXPECT_FALSE(prepared.take({"no/such/font.ttf", U'A', 14}));
  EXPECT_TRUE(prepared.take({sansFile(), U'A', 14}));  // the worker went on
}

class ChangedTextsTest : public UiTest {};

TEST_F(ChangedTextsTest, TheGlyphsOfAChangedTextAreMadeBeforeTheFrameIsDrawn) {
  SceneObject& canvas = makeCanvas("Canvas").sceneObject();
  SceneObject& label = makeElement(canvas, "Label", {300, 60});
  label.transform().setLocalScale({2, 2, 1});  // drawn at twice the font size
  Text& text = label.addComponent<Text>();
  text.setFontSize(12);
  text.setText("Ab");
  PreparedGlyphs& prepared = engine_.system<UiSystem>()->preparedGlyphs();
  EXPECT_FALSE(prepared.take({sansFile(), U'A', 24})) << "asked for before the frame";

  step();
  prepared.wait();
  EXPECT_TRUE(prepared.take({sansFile(), U'A', 24}));
  EXPECT_TRUE(prepared.take({sansFile(), U'b', 24}));

  text.setText("Ac");  // only the new character is asked for
  step();
  prepared.wait();
  EXPECT_TRUE(prepared.take({sansFile(), U'c', 24}));
  EXPECT_FALSE(prepared.take({sansFile(), U'A', 24}));
}

}  // namespace
}  // namespace engine::test
