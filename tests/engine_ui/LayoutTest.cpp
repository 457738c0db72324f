// Canvas scale rule and rect-transform layout: screen-pixel positions, anchors, pivots, sizes.
#include "UiTestSupport.h"

#include "engine/math/Rotation.h"

namespace engine::test {
namespace {

using LayoutTest = UiTest;

TEST(CanvasScaleRule, PhysicalSizeFollowsTheDensityWithinLimits) {
  struct Case {
    float dpi;
    float scale;
  };
  // The scale is dpi / 160, kept between 0.5 and 4: 480 gives 3, 60 would give 0.375 and is raised
  // to 0.5, 1000 would give 6.25 and is cut to 4. A density of zero or below gives 1.
  const Case cases[] = {{160, 1}, {480, 3}, {320, 2}, {0, 1}, {-5, 1}, {60, 0.5f}, {1000, 4}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Canvas::scaleFor(CanvasScaleMode::ConstantPhysicalSize, c.dpi, {1080, 1920}, 1, 160, {}, 0), c.scale)
        << c.dpi;
}

TEST(CanvasScaleRule, OtherModes) {
  // The fixed factor is returned as it is; the density of 480 has no influence in this mode.
  EXPECT_FLOAT_EQ(Canvas::scaleFor(CanvasScaleMode::ConstantPixelSize, 480, {1080, 1920}, 1.5f, 160, {}, 0), 1.5f);
  // Width match: a 2160-wide screen doubles a 1080 reference; height match: 1920 against 960.
  EXPECT_FLOAT_EQ(Canvas::scaleFor(CanvasScaleMode::ScaleWithScreenSize, 0, {2160, 1920}, 1, 160, {1080, 960}, 0), 2);
  // A match of 1 looks at the height alone: 3840 / 960 = 4, although the width ratio is 1.
  EXPECT_FLOAT_EQ(Canvas::scaleFor(CanvasScaleMode::ScaleWithScreenSize, 0, {1080, 3840}, 1, 160, {1080, 960}, 1), 4);
  // Halfway between width ratio 2 and height ratio 4 the result is their geometric mean, about
  // 2.83, and not the average 3.
  EXPECT_NEAR(Canvas::scaleFor(CanvasScaleMode::ScaleWithScreenSize, 0, {2160, 3840}, 1, 160, {1080, 960}, 0.5f),
              std::sqrt(8.0f), 1e-5f);
}

TEST_F(LayoutTest, CanvasCoversTheScreenAndFollowsItsChanges) {
  // Set before the canvas is made, so its scale is right without a step: 480 / 160 = 3, and 1080 /
  // 3 = 360 units across.
  engine_.screen().dpi = 480;
  Canvas& canvas = makeCanvas("Labels");
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 3);
  EXPECT_EQ(canvas.size(), Vec2(360, 640));
  EXPECT_EQ(canvas.rectTransform().size(), Vec2(360, 640));
  // Corner 0 is the lower left and corner 2 the upper right, in screen pixels.
  const auto corners = canvas.rectTransform().worldCorners();
  EXPECT_EQ(Vec2(corners[0]), Vec2(0, 0));
  EXPECT_EQ(Vec2(corners[2]), Vec2(1080, 1920));

  services_.device.setScreen(1920, 1080, 240);
  // A changed device screen reaches the canvas with the next frame: 240 / 160 = 1.5, and 1920 /
  // 1.5 = 1280.
  step();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.5f);
  EXPECT_EQ(canvas.size(), Vec2(1280, 720));
}

TEST_F(LayoutTest, WorldPositionIsTheScreenPixelPositionAndAnchoredPositionFollowsIt) {
  engine_.screen().dpi = 320;  // scale 2
  Canvas& canvas = makeCanvas("Labels");
  SceneObject& plate = makeElement(canvas.sceneObject(), "Plate", {50, 20});
  RectTransform& rect = *RectTransform::of(plate);
  plate.transform().setPosition({300, 400, 12});  // screen pixels plus depth
  EXPECT_EQ(plate.transform().position(), Vec3(300, 400, 12));
  // Centre anchors: the anchored position is the offset from the screen centre, in canvas units.
  EXPECT_EQ(rect.anchoredPosition(), Vec2((300 - 540) / 2.0f, (400 - 960) / 2.0f));
  // Depth is converted to canvas units as well: 12 / 2 = 6.
  EXPECT_FLOAT_EQ(rect.anchoredPosition3D().z, 6);
  rect.setAnchoredPosition({10, 20});
  // The offset in canvas units is doubled on its way to pixels: 540 + 2 * 10 = 560 and 960 + 2 *
  // 20 = 1000.
  EXPECT_EQ(Vec2(plate.transform().position()), Vec2(560, 1000));
  EXPECT_FLOAT_EQ(plate.transform().position().z, 12);  // z is kept
  EXPECT_EQ(plate.transform().lossyScale(), Vec3(2));
}

TEST_F(LayoutTest, AnchorsPivotAndSize) {
  Canvas& canvas = makeCanvas("Top");
  SceneObject& panel = makeElement(canvas.sceneObject(), "Panel", {200, 100});
  SceneObject& corner = makeElement(panel, "Corner", {20, 10});
  RectTransform& c = *RectTransform::of(corner);
  c.setAnchors({1, 1}, {1, 1});  // upper-right corner of the panel
  // With the pivot in its own upper-right corner, an anchored position of zero puts that corner
  // exactly on the anchor point.
  c.setPivot({1, 1});
  c.setAnchoredPosition({0, 0});
  EXPECT_EQ(Vec2(c.worldCorners()[2]), Vec2(540 + 100, 960 + 50));

  // Growing the panel keeps the corner on the panel's upper-right corner.
  RectTransform& p = *RectTransform::of(panel);
  p.setSize({300, 160});
  EXPECT_EQ(Vec2(c.worldCorners()[2]), Vec2(540 + 150, 960 + 80));
  EXPECT_EQ(c.anchoredPosition(), Vec2(0, 0));

  // A stretched child follows both edges; its offsets stay.
  SceneObject& fill = makeElement(panel, "Fill");
  RectTransform& f = *RectTransform::of(fill);
  // Anchors on opposite corners stretch the element. Its size is then the parent's size plus the
  // size delta: 300 - 10 = 290 and 160 - 10 = 150.
  f.setAnchors({0, 0}, {1, 1});
  f.setSizeDelta({-10, -10});
  f.setAnchoredPosition({0, 0});
  EXPECT_EQ(f.size(), Vec2(290, 150));
  p.setSize({100, 60});
  EXPECT_EQ(f.size(), Vec2(90, 50));
  // The delta of -10 is split evenly around the centre pivot, 5 units on each side.
  EXPECT_EQ(f.offsetMin(), Vec2(5, 5));
  EXPECT_EQ(f.offsetMax(), Vec2(-5, -5));
  // Moves just the upper-right corner: 100 - 5 - 20 = 75 wide, with the lower-left offset
  // unchanged.
  f.setOffsetMax({-20, -5});  // a right margin of 20, as a label's upper-right offset
  EXPECT_EQ(f.size(), Vec2(75, 50));
  EXPECT_EQ(f.offsetMin(), Vec2(5, 5));
}

TEST_F(LayoutTest, ReparentingWithoutWorldPositionKeepsLocalValues) {
  Canvas& canvas = makeCanvas("Labels");
  SceneObject& holder = makeElement(canvas.sceneObject(), "Holder", {100, 100}, {200, 0});
  SceneObject& plate = engine_.createObject("Plate");
  RectTransform& rect = plate.addComponent<RectTransform>();
  rect.setSize({40, 40});
  plate.transform().setLocalPosition({10, 20, 0});
  // With false, the local values are kept and the plate moves on screen. Its x becomes 540 + 200 +
  // 10 = 750, from the holder's offset plus its own.
  plate.setParent(&holder, false);
  EXPECT_EQ(plate.transform().localPosition(), Vec3(10, 20, 0));
  EXPECT_EQ(rect.anchoredPosition(), Vec2(10, 20));
  EXPECT_EQ(Vec2(plate.transform().position()), Vec2(540 + 210, 960 + 20));
}

TEST_F(LayoutTest, RotationAndScaleTurnTheCorners) {
  Canvas& canvas = makeCanvas("Labels");
  SceneObject& plate = makeElement(canvas.sceneObject(), "Plate", {100, 20});
  plate.transform().setLocalEulerAngles({0, 0, 90});
  plate.transform().setLocalScale({2, 2, 1});
  const auto corners = RectTransform::of(plate)->worldCorners();
  // Lower-left corner (-50, -10) turned counter-clockwise by 90 degrees and doubled: (20, -100).
  EXPECT_NEAR(corners[0].x, 540 + 20, 1e-3f);
  EXPECT_NEAR(corners[0].y, 960 - 100, 1e-3f);
  // After the turn the plate is 40 px wide and 200 px high, so (15, 90) from its centre is inside.
  // Before the turn the point tested next, (90, 15), would have been the one inside.
  EXPECT_TRUE(RectTransform::of(plate)->containsScreenPoint({540 + 15, 960 + 90}));
  EXPECT_FALSE(RectTransform::of(plate)->containsScreenPoint({540 + 90, 960 + 15}));
}

TEST_F(LayoutTest, SiblingOrderOperationsClampBeyondTheEnds) {
  Canvas& canvas = makeCanvas("Labels");
  SceneObject& a = makeElement(canvas.sceneObject(), "A");
  SceneObject& b = makeElement(canvas.sceneObject(), "B");
  SceneObject& c = makeElement(canvas.sceneObject(), "C");
  // An index past the end means the last place, 2 of three siblings. The order is now B, C, A, and
  // moving C to the front makes it C, B, A.
  a.setSiblingIndex(99);
  EXPECT_EQ(a.siblingIndex(), 2);
  c.setAsFirstSibling();
  EXPECT_EQ(c.siblingIndex(), 0);
  EXPECT_EQ(b.siblingIndex(), 1);
}

}  // namespace
}  // namespace engine::test
