// The canvas pass's draw-call plan: pieces of one texture share a call unless a piece of a
// later call lies between them on screen, an image and the text on it share a call, scissors
// are kept apart, and no two overlapping pieces are ever drawn out of their order.
#include "engine/gl/CanvasBatches.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace engine::gl {
namespace {

constexpr std::uint32_t kRed = 1, kGreen = 2, kPage = 3, kPage2 = 4;

CanvasPieceKey image(std::uint32_t texture) { return {.texture = texture, .coverage = false, .clipped = false, .clip = {}}; }
CanvasPieceKey glyphs(std::uint32_t page) { return {.texture = page, .coverage = true, .clipped = false, .clip = {}}; }
CanvasBox at(float x, float y, float size = 10) { return {{x, y}, {x + size, y + size}}; }

struct Piece {
  CanvasPieceKey key;
  CanvasBox box;
};

std::vector<int> plan(CanvasBatches& batches, const std::vector<Piece>& pieces) {
  batches.begin(1280, 800);
  std::vector<int> calls;
  for (const Piece& piece : pieces) calls.push_back(batches.add(piece.key, piece.box));
  return calls;
}

TEST(CanvasBatchesTest, PiecesJoinEarlierCallsOnlyWhereNothingLaterCoversThem) {
  CanvasPieceKey clipped = image(kRed);
  clipped.clipped = true;
  clipped.clip = {0, 0, 100, 100};
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    std::vector<int> calls;
  };
  const Case cases[] = {
      {"alternating textures apart", {{image(kRed), at(0, 0)}, {image(kGreen), at(20, 0)}, {image(kRed), at(40, 0)},
                                      {image(kGreen), at(60, 0)}}, {0, 1, 0, 1}},
      {"red, green over it, red over the green", {{image(kRed), at(0, 0)}, {image(kGreen), at(5, 0)},
                                                   {image(kRed), at(10, 0)}}, {0, 1, 2}},
      {"touching edges count as overlapping", {{image(kRed), at(0, 0)}, {image(kGreen), at(10, 0)},
                                               {image(kRed), at(20, 0)}}, {0, 1, 2}},
      {"a red beside the green joins the first red", {{image(kRed), at(0, 0)}, {image(kGreen), at(5, 0)},
                                                      {image(kRed), at(30, 30)}}, {0, 1, 0}},
      {"text on its image and on the next one", {{image(kRed), at(0, 0)}, {glyphs(kPage), at(2, 2)},
                                                 {image(kRed), at(5, 5)}, {glyphs(kPage), at(6, 6)}}, {0, 0, 0, 0}},
      {"text first, then an image under a later text", {{glyphs(kPage), at(0, 0)}, {image(kGreen), at(2, 2)},
                                                        {glyphs(kPage), at(4, 4)}}, {0, 0, 0}},
      {"a second glyph page over the first", {{glyphs(kPage), at(0, 0)}, {glyphs(kPage2), at(5, 0)},
                                              {glyphs(kPage), at(50, 0)}}, {0, 1, 0}},
      {"a scissor keeps its pieces apart", {{image(kRed), at(0, 0)}, {clipped, at(30, 0)}, {image(kRed), at(60, 0)}},
       {0, 1, 0}},
      {"pieces far off the screen", {{image(kRed), at(-5000, 9000)}, {image(kGreen), at(-5100, 9000)},
                                     {image(kRed), at(-5200, 9000)}}, {0, 1, 0}},
  };
  CanvasBatches batches;
  for (const Case& c : cases) EXPECT_EQ(plan(batches, c.pieces), c.calls) << c.what;
}

TEST(CanvasBatchesTest, CallsBindWhatTheirPiecesRead) {
  CanvasBatches batches;
  plan(batches, {{image(kRed), at(0, 0)}, {glyphs(kPage), at(0, 0)}, {image(kGreen), at(0, 0)}});
  ASSERT_EQ(batches.keys().size(), 2u);
  EXPECT_EQ(batches.keys()[0].image, kRed);
  EXPECT_EQ(batches.keys()[0].glyphs, kPage);
  EXPECT_EQ(batches.keys()[1].image, kGreen);
  EXPECT_EQ(batches.keys()[1].glyphs, 0u);  // nothing of the second call reads a glyph page
}

// Many crowded pieces of a few textures: every pair that shares a point keeps its order (the
// earlier one in an earlier call or earlier in the same call), every call binds what its pieces
// read, and the plan needs fewer calls than drawing one call per change of texture.
TEST(CanvasBatchesTest, OverlappingPiecesNeverChangeTheirOrder) {
  std::mt19937 random(27);
  std::uniform_real_distribution<float> x(-100, 1380), y(-100, 900), size(2, 60);
  std::uniform_int_distribution<int> kind(0, 4);
  std::vector<Piece> pieces;
  for (int i = 0; i < 1500; ++i) {
    const int k = kind(random);
    const float s = size(random);
    pieces.push_back({k == 4 ? glyphs(kPage) : image(std::uint32_t(10 + k)), at(x(random), y(random), s)});
  }
  CanvasBatches batches;
  const std::vector<int> calls = plan(batches, pieces);
  int changes = 1;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const CanvasBatchKey& key = batches.keys().at(std::size_t(calls[i]));
    EXPECT_EQ(pieces[i].key.coverage ? key.glyphs : key.image, pieces[i].key.texture) << i;
    if (i > 0 && (pieces[i].key.texture != pieces[i - 1].key.texture)) ++changes;
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      if (pieces[i].box.touches(pieces[j].box)) {
        ASSERT_LE(calls[i], calls[j]) << i << " drawn after " << j;
      }
    }
  }
  EXPECT_LT(int(batches.keys().size()), changes / 2);
}

}  // namespace
}  // namespace engine::gl
