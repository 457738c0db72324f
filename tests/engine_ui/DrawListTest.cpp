// The renderer's view of the canvases: order, colours with fades and groups, clipping, sprites,
// fills and nine-slices.
#include "UiTestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

#include <vector>

namespace engine::test {
namespace {

using DrawListTest = UiTest;

// Names the drawn graphics from back to front. Each call builds a new list, so a check after a
// scene change sees the current state, and whatever the build leaves out is missing from the
// names. Elements in one test need distinct names for the order to be readable.
std::vector<std::string> drawOrder(const Engine& engine) {
  std::vector<std::string> names;
  for (const UiDrawItem& item : UiDrawList::build(engine).items) names.push_back(item.graphic->sceneObject().name());
  return names;
}

TEST_F(DrawListTest, CanvasesBySortOrderThenSiblingOrder) {
  // Created first but given the higher sort order, so its Popup must still come last; creation
  // order would put it first.
  Canvas& top = makeCanvas("Top", 10);
  Canvas& labels = makeCanvas("Labels", 0);
  makeElement(top.sceneObject(), "Popup").addComponent<Image>();
  SceneObject& a = makeElement(labels.sceneObject(), "A");
  a.addComponent<Image>();
  makeElement(a, "A.child").addComponent<Image>();
  SceneObject& b = makeElement(labels.sceneObject(), "B");
  b.addComponent<Image>();
  EXPECT_EQ(drawOrder(engine_), (std::vector<std::string>{"A", "A.child", "B", "Popup"}));

  // Moving B takes it before A, while A.child stays right behind its parent: the walk is depth
  // first, parent before children.
  b.setAsFirstSibling();
  EXPECT_EQ(drawOrder(engine_), (std::vector<std::string>{"B", "A", "A.child", "Popup"}));

  // The z of a screen-space element does not order drawing.
  a.transform().setPosition({a.transform().position().x, a.transform().position().y, -500});
  EXPECT_EQ(drawOrder(engine_), (std::vector<std::string>{"B", "A", "A.child", "Popup"}));

  // Two ways to vanish: deactivating A also removes its child, while B stays active and loses only
  // its Image.
  a.setActive(false);
  b.getComponent<Image>()->setEnabled(false);
  EXPECT_EQ(drawOrder(engine_), (std::vector<std::string>{"Popup"}));
}

TEST_F(DrawListTest, ColourCarriesFadeAndGroupAlpha) {
  Canvas& canvas = makeCanvas("Labels");
  SceneObject& panel = makeElement(canvas.sceneObject(), "Panel");
  CanvasGroup& group = panel.addComponent<CanvasGroup>();
  group.setAlpha(0.5f);
  Image& image = makeElement(panel, "Icon").addComponent<Image>();
  image.setColor({1, 0, 0, 0.8f});
  // A zero duration applies the fade at once, so the list can be built without stepping a frame.
  image.crossFadeAlpha(0.5f, 0, true);
  const UiDrawList list = UiDrawList::build(engine_);
  ASSERT_EQ(list.items.size(), 1u);
  // Colour alpha, group alpha and fade multiply: 0.8 * 0.5 * 0.5 = 0.2. The vertices carry this
  // final colour too.
  EXPECT_NEAR(list.items[0].color.a, 0.8f * 0.5f * 0.5f, 1e-6f);
  ASSERT_EQ(list.items[0].vertices.size(), 6u);
  EXPECT_EQ(list.items[0].vertices[0].color, list.items[0].color);
  EXPECT_EQ(image.color(), (Color{1, 0, 0, 0.8f}));  // the fade never touches the colour

  group.setAlpha(0);
  EXPECT_TRUE(UiDrawList::build(engine_).items.empty());  // nothing to draw at alpha 0
}

TEST_F(DrawListTest, MaskClipsAndCullsTheScrollingList) {
  Canvas& canvas = makeCanvas("Top");
  SceneObject& mask = makeElement(canvas.sceneObject(), "ScrollMask", {200, 100});
  mask.addComponent<RectMask>();
  mask.addComponent<Image>();  // the mask's own background is not clipped by it
  SceneObject& group = makeElement(mask, "ScrollGroup", {200, 400});
  makeElement(group, "Inside", {200, 20}, {0, 0}).addComponent<Image>();
  // Centred 150 above the mask's middle and 20 high, it spans 140 to 160, while the mask reaches
  // only 50 up. It is dropped from the list, not just clipped.
  makeElement(group, "Outside", {200, 20}, {0, 150}).addComponent<Image>();
  const UiDrawList list = UiDrawList::build(engine_);
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_FALSE(list.items[0].clipped);
  EXPECT_TRUE(list.items[1].clipped);
  // The clip is the mask's own rectangle in screen units: 200 x 100 around the centre (540, 960)
  // starts at (440, 910).
  EXPECT_EQ(list.items[1].clip, (Rect{440, 910, 200, 100}));
  EXPECT_EQ(list.items[1].graphic->sceneObject().name(), "Inside");

  // Scrolling the group brings the other entry into the mask.
  RectTransform::of(group)->setAnchoredPosition({0, -150});
  // The offset of -150 puts Outside at the mask's middle and carries Inside down to -150, where it
  // is culled in turn.
  EXPECT_EQ(drawOrder(engine_), (std::vector<std::string>{"ScrollMask", "Outside"}));
}

TEST_F(DrawListTest, SpriteTextureCoordinatesAndFill) {
  auto texture = std::make_shared<Texture>(Texture::blank("atlas", 100, 50));
  Sprite sprite;
  sprite.texture = texture;
  sprite.rect = {10, 0, 40, 50};  // columns 10..49, all rows
  Canvas& canvas = makeCanvas("Top");
  Image& image = makeElement(canvas.sceneObject(), "Drawer", {80, 20}).addComponent<Image>();
  image.setSprite(sprite);
  UiDrawList list = UiDrawList::build(engine_);
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].texture, texture);
  const auto& v = list.items[0].vertices;
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0].position, Vec2(500, 950));  // lower-left corner
  // u is 10 / 100 at the left edge and (10 + 40) / 100 at the right. v runs downwards, so the
  // bottom row has v = 1 and the top row v = 0.
  EXPECT_EQ(v[0].uv, Vec2(0.1f, 1.0f));       // bottom row of the sprite
  EXPECT_EQ(v[2].uv, Vec2(0.5f, 0.0f));       // upper-right: top row

  image.setType(ImageType::Filled);
  image.setFillAmount(0.25f);
  // Refills the same list, so the vertices are fetched again from it afterwards.
  list.buildInto(engine_);
  const auto& filled = list.items[0].vertices;
  // The fill cuts position and texture alike, so the picture is cropped, not squeezed: 500 + 80 *
  // 0.25 = 520, and u = 0.1 + 0.4 * 0.25 = 0.2.
  EXPECT_EQ(filled[2].position, Vec2(520, 970));  // a quarter of the width from the left
  EXPECT_NEAR(filled[2].uv.x, 0.2f, 1e-6f);
  image.setFillAmount(0);
  list.buildInto(engine_);
  // An empty fill keeps its item in the list but without vertices, unlike alpha 0, which drops the
  // item. Code reading the items must accept an empty vertex list.
  EXPECT_TRUE(list.items[0].vertices.empty());
}

TEST_F(DrawListTest, SlicedImageKeepsItsBorders) {
  auto texture = std::make_shared<Texture>(Texture::blank("button", 30, 30));
  Sprite sprite = Sprite::whole(texture);
  sprite.border = {10, 10, 10, 10};
  Canvas& canvas = makeCanvas("Top");
  Image& image = makeElement(canvas.sceneObject(), "Button", {200, 60}).addComponent<Image>();
  image.setSprite(sprite);
  image.setType(ImageType::Sliced);
  const UiDrawList list = UiDrawList::build(engine_);
  const auto& v = list.items[0].vertices;
  // A 3 x 3 grid of quads, each made of two triangles with 6 vertices.
  ASSERT_EQ(v.size(), 9u * 6u);
  // The first quad is the lower-left corner: 10 x 10 units showing the sprite's corner pixels.
  EXPECT_EQ(v[0].position, Vec2(440, 930));
  // The corner stays 10 x 10 although the button is 200 x 60. In the 30-pixel texture that border
  // ends at u = 10 / 30, and at v = 1 - 10 / 30 because v runs downwards.
  EXPECT_EQ(v[2].position, Vec2(450, 940));
  EXPECT_NEAR(v[2].uv.x, 1 / 3.0f, 1e-6f);
  EXPECT_NEAR(v[2].uv.y, 2 / 3.0f, 1e-6f);
}

TEST_F(DrawListTest, RawImageWindowAndTurnedAxes) {
  auto picture = std::make_shared<Texture>(Texture::blank("preview", 64, 32));
  Canvas& canvas = makeCanvas("Top");
  SceneObject& object = makeElement(canvas.sceneObject(), "Preview", {64, 32});
  RawImage& raw = object.addComponent<RawImage>();
  raw.setTexture(picture);
  // The window is measured from the bottom while vertex v runs from the top, so the range 0.5 to 1
  // becomes v = 0.5 at the lower edge and 0 at the upper.
  raw.setUvRect({0, 0.5f, 1, 0.5f});  // the upper half of the picture
  object.transform().setLocalEulerAngles({0, 0, 90});
  const UiDrawList list = UiDrawList::build(engine_);
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].texture, picture);
  EXPECT_NEAR(list.items[0].vertices[0].uv.y, 0.5f, 1e-6f);  // lower-left shows the middle row
  EXPECT_NEAR(list.items[0].vertices[1].uv.y, 0.0f, 1e-6f);  // upper-left shows the top row
  // A quarter turn about z sends the x axis to (0, 1) and the y axis to (-1, 0); the item carries
  // the turn in these axes.
  EXPECT_NEAR(list.items[0].xAxis.y, 1, 1e-6f);
  EXPECT_NEAR(list.items[0].yAxis.x, -1, 1e-6f);
}

}  // namespace
}  // namespace engine::test
