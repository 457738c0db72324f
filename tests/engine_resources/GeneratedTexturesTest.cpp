// The generated pictures: ground textures tile seamlessly and look like their ground, normal
// maps hold unit normals, line textures have the shape the line renderer relies on, icons
// read at 32 pixels and match the icon font's published code points.
#include "engine/resources/BuiltInResources.h"
#include "engine/resources/GroundTextures.h"
#include "engine/resources/IconTextures.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/ShapeTextures.h"

#include "tests/engine_resources/SharedStoreTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace engine {
namespace {
using GeneratedTexturesTest = SharedStoreTest;

const std::vector<std::string> kGroundNames{"snow",  "snow_NRM2", "forest_texture3", "forest_texture_NRM",
                                            "water", "water_NRM", "city",            "city_NRM"};

/// Mean absolute difference of all channels between pixel (x0, y0) and (x1, y1) along a line.
double meanDifference(const Texture& t, bool acrossColumns, int a, int b) {
  // With acrossColumns, a and b are column numbers and i runs down the rows; otherwise they are
  // row numbers and i runs along the columns. Alpha is left out, and the result is in steps of 0
  // to 255.
  double sum = 0;
  const int length = acrossColumns ? t.height : t.width;
  for (int i = 0; i < length; ++i) {
    const std::uint8_t* p = acrossColumns ? t.pixel(a, i) : t.pixel(i, a);
    const std::uint8_t* q = acrossColumns ? t.pixel(b, i) : t.pixel(i, b);
    for (int c = 0; c < 3; ++c) sum += std::abs(int(p[c]) - int(q[c]));
  }
  return sum / (length * 3.0);
}

// A repeated texture puts its last column beside its first and its last row beside its first, so
// each of these pairs is compared like ordinary neighbours.
TEST_F(GeneratedTexturesTest, GroundTexturesWrapWithoutASeam) {
  for (const std::string& name : kGroundNames) {
    const Texture& t = store().texture(name);
    EXPECT_EQ(t.width, kGroundTextureSize);
    EXPECT_EQ(t.height, kGroundTextureSize);
    EXPECT_EQ(t.wrap, TextureWrap::Repeat);
    for (bool columns : {true, false}) {
      const int last = (columns ? t.width : t.height) - 1;
      // Across the wrap, neighbours differ as little as neighbours inside the picture do.
      double inside = 0;
      // Samples every 37th neighbouring pair and keeps the largest difference, so the limit
      // follows how rough the picture itself is.
      for (int i = 0; i < last; i += 37) inside = std::max(inside, meanDifference(t, columns, i, i + 1));
      const double seam = meanDifference(t, columns, last, 0);
      // The half step keeps the limit above zero for very smooth pictures. An inside difference of
      // 2.0 allows a seam of up to 3.0.
      EXPECT_LE(seam, inside * 1.25 + 0.5) << name << (columns ? " left/right" : " top/bottom");
    }
  }
}

TEST_F(GeneratedTexturesTest, NormalMapsHoldUnitNormalsThatVary) {
  for (const char* name : {"snow_NRM2", "forest_texture_NRM", "water_NRM", "city_NRM"}) {
    const Texture& t = store().texture(name);
    double sumX = 0, sumSquaresX = 0;
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) {
        const std::uint8_t* p = t.pixel(x, y);
        // Maps bytes 0 to 255 onto -1 to 1. One byte step is about 0.008, so the length tolerance
        // of 0.02 below leaves room for rounding.
        const Vec3 n = Vec3(p[0], p[1], p[2]) / 255.0f * 2.0f - 1.0f;
        ASSERT_NEAR(glm::length(n), 1.0f, 0.02f) << name << " at " << x << "," << y;
        ASSERT_GT(n.z, 0.0f) << name;
        // Running sums give the spread of x without storing the normals: the mean of the squares
        // minus the square of the mean is the variance.
        sumX += n.x;
        sumSquaresX += double(n.x) * n.x;
      }
    }
    const double count = double(t.width) * t.height;
    // A map with the same normal everywhere has a deviation of 0 and would pass the length checks
    // above, so this is the check that catches it.
    EXPECT_GT(std::sqrt(sumSquaresX / count - (sumX / count) * (sumX / count)), 0.02) << name << " is flat";
  }
}

/// Mean colour of a texture in [0, 1].
Vec3 meanColor(const Texture& t) {
  // Alpha is skipped, and dividing by the pixel count times 255 brings the mean to 0 to 1. The
  // texture must hold at least one pixel.
  Vec3 sum(0);
  for (std::size_t i = 0; i < t.rgba.size(); i += 4) sum += Vec3(t.rgba[i], t.rgba[i + 1], t.rgba[i + 2]);
  return sum / (float(t.rgba.size() / 4) * 255.0f);
}

// Compares channel means with each other and with wide limits instead of exact colours, so the
// pictures can be retuned as long as each ground keeps its hue. Forest green, for example, must
// exceed both red and blue by 40 percent.
TEST_F(GeneratedTexturesTest, GroundsHaveTheirColours) {
  const Vec3 snow = meanColor(store().texture("snow"));
  EXPECT_GT(snow.r, 0.85f);
  EXPECT_GE(snow.b, snow.r) << "slightly blue-white";
  const Vec3 forest = meanColor(store().texture("forest_texture3"));
  EXPECT_LT(forest.g, 0.4f);
  EXPECT_GT(forest.g, forest.r * 1.4f);
  EXPECT_GT(forest.g, forest.b * 1.4f);
  const Vec3 water = meanColor(store().texture("water"));
  EXPECT_GT(water.b, water.g);
  EXPECT_GT(water.g, water.r);
  const Vec3 city = meanColor(store().texture("city"));
  EXPECT_GE(city.r, city.b) << "grey-beige";
  EXPECT_LT(city.r - city.b, 0.12f);
  EXPECT_GT(city.g, 0.4f);
}

// Two calls with equal arguments must agree byte for byte; comparing baked pictures with ones made
// in code depends on this.
TEST(GroundTextures, AreDeterministic) {
  const GroundTextures a = makeGroundTextures(Ground::Water, 64, "a", "b");
  const GroundTextures b = makeGroundTextures(Ground::Water, 64, "a", "b");
  EXPECT_EQ(a.color.rgba, b.color.rgba);
  EXPECT_EQ(a.normal.rgba, b.normal.rgba);
}

// x runs along the line and y across its width, so every column must be opaque in the middle row
// and nearly clear in the first and last rows.
TEST(LineTextures, SolidLineIsAnOpaqueBandWithSoftEdgesAcrossTheWidth) {
  const Texture line = makeLineTexture("line");
  for (int x = 0; x < line.width; ++x) {
    EXPECT_EQ(line.pixel(x, line.height / 2)[3], 255);
    EXPECT_LT(line.pixel(x, 0)[3], 40);
    EXPECT_LT(line.pixel(x, line.height - 1)[3], 40);
    EXPECT_EQ(line.pixel(x, line.height / 2)[0], 255) << "white, so the line colour tints it";
  }
}

// Counts only fully opaque and fully clear pixels in the middle row. Each must exceed a third of
// the width, which leaves less than a third for soft ends.
TEST(LineTextures, DashHasAnOpaqueDashAndATransparentGapAlongTheLine) {
  const Texture dash = makeDashTexture("dash");
  const int row = dash.height / 2;
  int opaque = 0, transparent = 0;
  for (int x = 0; x < dash.width; ++x) {
    opaque += dash.pixel(x, row)[3] == 255;
    transparent += dash.pixel(x, row)[3] == 0;
  }
  EXPECT_GT(opaque, dash.width / 3);
  EXPECT_GT(transparent, dash.width / 3);
  // Repeating is what carries the dash pattern on along a line longer than one picture.
  EXPECT_EQ(dash.wrap, TextureWrap::Repeat);
  EXPECT_LT(dash.pixel(0, row)[0], 128) << "dark: railways keep the texture's own colour";
}

// The centre must be opaque and two opposite corners clear. The last check compares the point 3
// pixels from the top with the one 3 pixels from the left, which would differ on an oval.
TEST(LineTextures, StationMarkIsARoundDot) {
  const Texture mark = makeStationTexture("station");
  const int c = mark.width / 2;
  EXPECT_EQ(mark.pixel(c, c)[3], 255);
  EXPECT_EQ(mark.pixel(0, 0)[3], 0);
  EXPECT_EQ(mark.pixel(mark.width - 1, mark.height - 1)[3], 0);
  // Same radius in every direction.
  EXPECT_EQ(mark.pixel(c, 3)[3], mark.pixel(3, c)[3]);
}

/// Alpha of the icon box-filtered down to 32 x 32, in [0, 1].
std::vector<float> alphaAt32(const Texture& icon) {
  std::vector<float> alpha(32 * 32);
  // Whole source pixels per cell: a width of 128 gives 4, so 16 alphas are averaged. The icon must
  // be square and at least 32 wide, and a width that is not a multiple of 32 leaves the right and
  // bottom remainder out.
  const int step = icon.width / 32;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      float sum = 0;
      for (int dy = 0; dy < step; ++dy) {
        for (int dx = 0; dx < step; ++dx) sum += icon.pixel(x * step + dx, y * step + dy)[3];
      }
      alpha[std::size_t(y) * 32 + x] = sum / (255.0f * float(step * step));
    }
  }
  return alpha;
}

// Two measures work together: ink, the mean alpha, refuses empty and overfilled icons, while the
// count of cells above 0.9 refuses strokes so thin that they turn to grey haze when scaled down.
TEST_F(GeneratedTexturesTest, IconsHaveSolidInkAt32Pixels) {
  for (const IconRecipe& recipe : iconRecipes()) {
    const Texture& icon = store().texture(recipe.name);
    // The size is asserted first because alphaAt32 derives its step from the width.
    ASSERT_EQ(icon.width, recipe.size);
    ASSERT_EQ(icon.height, recipe.size);
    const std::vector<float> alpha = alphaAt32(icon);
    float ink = 0;
    int solid = 0;
    for (float a : alpha) {
      ink += a;
      solid += a > 0.9f;
    }
    ink /= float(alpha.size());
    EXPECT_GT(ink, 0.04f) << recipe.name << " is almost empty";
    EXPECT_GT(solid, 12) << recipe.name << " has no solid strokes at 32 px";
    // This one icon is held to the lower limits only.
    if (recipe.name != "icons/person") {
      EXPECT_LT(ink, 0.75f) << recipe.name << " is a blob";
    }
  }
}

TEST_F(GeneratedTexturesTest, IconsAreTellApartAt32Pixels) {
  std::map<std::string_view, std::vector<float>> alphas;
  for (const IconRecipe& recipe : iconRecipes()) alphas[recipe.name] = alphaAt32(store().texture(recipe.name));
  for (auto a = alphas.begin(); a != alphas.end(); ++a) {
    // Starting after a compares each pair once and never an icon with itself, whose difference
    // would be 0.
    for (auto b = std::next(a); b != alphas.end(); ++b) {
      float difference = 0;
      for (std::size_t i = 0; i < a->second.size(); ++i) difference += std::abs(a->second[i] - b->second[i]);
      // The limit is a mean over 1024 cells, so 0.03 equals about 31 cells that change from clear
      // to opaque.
      EXPECT_GT(difference / float(a->second.size()), 0.03f) << a->first << " looks like " << b->first;
    }
  }
}

TEST(IconTextures, GlyphCodePointsMatchTheFontsPublishedList) {
  // The icon font package ships its code point list as a style sheet map: "name": hex,
  const std::string listFile = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";
  std::ifstream file(listFile);
  // The list exists only where the font package is installed, so its absence skips the test
  // instead of failing it.
  if (!file) GTEST_SKIP() << "no code point list at " << listFile;
  std::map<std::string, char32_t> published;
  // Group 1 is the glyph name and group 2 its code point in hexadecimal: a line holding "name":
  // e900 stores 0xE900 under name.
  const std::regex entry("\"([a-z0-9_]+)\":\\s*([0-9a-f]+)");
  for (std::string line; std::getline(file, line);) {
    std::smatch m;
    if (std::regex_search(line, m, entry)) published[m[1]] = char32_t(std::stoul(m[2], nullptr, 16));
  }
  // Catches a file whose layout the pattern no longer matches, which would otherwise show up as a
  // puzzling missing glyph.
  ASSERT_GT(published.size(), 1000u);
  for (const IconRecipe& recipe : iconRecipes()) {
    // Recipes without a glyph name have nothing to look up in the list.
    if (recipe.glyphName.empty()) continue;
    const auto found = published.find(std::string(recipe.glyphName));
    ASSERT_NE(found, published.end()) << recipe.glyphName;
    EXPECT_EQ(found->second, recipe.codepoint) << recipe.glyphName;
  }
}

TEST(ShapeTextures, TransparentSpriteIsFullyTransparent) {
  const Texture t = makeTransparentTexture("t", 4);
  // Starts at 3 to visit the alpha bytes only; the colour under them is left open.
  for (std::size_t i = 3; i < t.rgba.size(); i += 4) EXPECT_EQ(t.rgba[i], 0);
}

}  // namespace
}  // namespace engine
