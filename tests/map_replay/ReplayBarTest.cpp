// The replay bar: stripes and gaps that fill its width, the pointer, the texts, the slides in
// and out, and the stripes of an earlier replay removed before the next one.
#include "tests/map_people/PeopleFixture.h"

#include "replay/ReplayBar.h"

namespace skimap::testing {
namespace {

class ReplayBarTest : public PeopleTest {
 protected:
  // The bar is part of the map scene, so it can be looked up only after startMap. A failed
  // assertion here keeps the test body from running with a null bar_.
  void SetUp() override {
    startMap();
    bar_ = engine_.findObjectOfType<ReplayBar>();
    ASSERT_NE(bar_, nullptr);
  }
  engine::Vec3 barPosition() const { return bar_->sceneObject().getComponent<engine::RectTransform>()->anchoredPosition3D(); }
  engine::Vec3 pointerPosition() const {
    return bar_->PlayPointer->getComponent<engine::RectTransform>()->anchoredPosition3D();
  }
  // Counts stripes in the scene rather than in stripeGOs, so one that the bar dropped from its
  // list but left on screen still shows up. The template is skipped, and so are destroyed objects
  // still listed under the parent.
  int liveStripes() const {
    int n = 0;
    for (const auto& child : bar_->Stripe1->parent()->children())
      if (child.get() != bar_->Stripe1.get() && child->name().starts_with("Stripe ") && !child->destroyed()) ++n;
    return n;
  }
  ReplayBar* bar_ = nullptr;
};

TEST_F(ReplayBarTest, WaitsOffScreenLeftWithTheTemplateStripeHidden) {
  EXPECT_FALSE(bar_->Stripe1->activeSelf());
  EXPECT_GT(bar_->stipesWidth, 0) << "the stripe area's width";
  EXPECT_EQ(barPosition(), bar_->postitionOut);
  // Together with the next check this fixes the order left to right: postitionOut, positionIn,
  // postitionOut2. The bar enters from one side and leaves by the other.
  EXPECT_LT(bar_->postitionOut.x, bar_->positionIn.x);
  EXPECT_GT(bar_->postitionOut2.x, bar_->positionIn.x);
}

TEST_F(ReplayBarTest, SixSegmentsOnSixHundredUnitsGiveStripesOfAboutNinetyEightAndAThird) {
  // Set before Show, which derives the stripe width from it.
  bar_->stipesWidth = 600;
  bar_->Show("now", "6 min", 6, 0.8f);
  // Six stripes have five gaps of 2 units between them: (600 - 10) / 6 = 98.33.
  EXPECT_NEAR(bar_->oneW, (600 - 5 * 2) / 6.0f, 1e-4);
  EXPECT_NEAR(bar_->oneW, 98.33f, 0.01f);
  ASSERT_EQ(bar_->stripeGOs.size(), 6u);
  EXPECT_EQ(liveStripes(), 6);
  // One left edge for each stripe plus the end of the last: 0, 100.33, ... 501.67, 600.
  ASSERT_EQ(bar_->stripePosX.size(), 7u);
  EXPECT_FLOAT_EQ(bar_->stripePosX.front(), 0);
  EXPECT_NEAR(bar_->stripePosX[1], bar_->oneW + 2, 1e-3) << "a stripe and its gap";
  EXPECT_NEAR(bar_->stripePosX.back(), 600, 1e-3) << "no gap after the last stripe";
  // stripePosX counts from the template stripe's place, not from the parent's origin.
  const engine::Vec3 origin = bar_->Stripe1->getComponent<engine::RectTransform>()->anchoredPosition3D();
  for (std::size_t i = 0; i < 6; ++i) {
    const auto* rect = bar_->stripeGOs[i]->getComponent<engine::RectTransform>();
    EXPECT_NEAR(rect->anchoredPosition3D().x - origin.x, bar_->stripePosX[i], 1e-3) << i;
    EXPECT_NEAR(rect->size().x, bar_->oneW, 1e-3);
    EXPECT_NEAR(rect->size().y, bar_->stripeSize.y, 1e-3);
    EXPECT_TRUE(bar_->stripeGOs[i]->activeSelf());
  }
  EXPECT_EQ(bar_->timestamp_start->text(), "6 min") << "the oldest point's age at the start";
  EXPECT_EQ(bar_->timestamp_end->text(), "now");
  EXPECT_EQ(pointerPosition(), bar_->origPointerPos) << "the pointer starts at the first stripe";
}

TEST_F(ReplayBarTest, PlacePointerAddsStripesAndGaps) {
  bar_->stipesWidth = 600;
  bar_->Show("a", "b", 6, 0.8f);
  bar_->PlacePointer(2, 0.5f);
  // Two whole stripes with their gaps and half of the third: 2.5 * 98.33 + 4 = 249.83.
  EXPECT_NEAR(pointerPosition().x - bar_->origPointerPos.x, 2.5f * bar_->oneW + 2 * 2, 1e-3);
  EXPECT_FLOAT_EQ(pointerPosition().y, bar_->origPointerPos.y);
  // Six stripes but only five gaps, so the pointer ends exactly at the full width of 600.
  bar_->PlacePointer(5, 1);
  EXPECT_NEAR(pointerPosition().x - bar_->origPointerPos.x, 600, 1e-3) << "the end of the last stripe";
}

TEST_F(ReplayBarTest, SlidesInEasingOutAndLeavesToTheRightWithoutStripes) {
  bar_->Show("a", "b", 3, 0.8f);
  step();
  const float firstStep = barPosition().x - bar_->postitionOut.x;
  // With the step above this makes 12 frames, a quarter of the 0.8 s slide. Linear motion would
  // have covered just 0.25.
  step(11);  // 0.2 s
  const float travelled = (barPosition().x - bar_->postitionOut.x) / (bar_->positionIn.x - bar_->postitionOut.x);
  EXPECT_GT(travelled, 0.5f) << "ease-out: most of the way in the first quarter";
  EXPECT_GT(firstStep, 0);
  stepSeconds(0.7);
  EXPECT_EQ(barPosition(), bar_->positionIn);
  EXPECT_FALSE(bar_->sliding());

  bar_->Hide(0.8f);
  EXPECT_TRUE(bar_->stripeGOs.empty()) << "the empty bar leaves";
  // The list empties within Hide, while the scene is counted only after a frame has passed.
  step();
  EXPECT_EQ(liveStripes(), 0);
  stepSeconds(0.2);
  // A little over a quarter of the slide has passed, where linear motion would be near 0.27.
  const float out = (barPosition().x - bar_->positionIn.x) / (bar_->postitionOut2.x - bar_->positionIn.x);
  EXPECT_LT(out, 0.1f) << "ease-in: slow at first";
  stepSeconds(0.7);
  EXPECT_EQ(barPosition(), bar_->postitionOut2);
}

TEST_F(ReplayBarTest, HideFastPutsItOffScreenLeftAtOnce) {
  bar_->Show("a", "b", 4, 0.8f);
  // Stops in the middle of the 0.8 s slide, so HideFast has a running one to end. The later steps
  // would move the bar if it went on.
  stepSeconds(0.3);
  bar_->HideFast();
  EXPECT_EQ(barPosition(), bar_->postitionOut);
  EXPECT_TRUE(bar_->stripeGOs.empty());
  step(3);
  EXPECT_EQ(barPosition(), bar_->postitionOut) << "no slide goes on";
}

TEST_F(ReplayBarTest, TheNextShowStartsFromTheLeftWithOnlyItsOwnStripes) {
  bar_->Show("a", "b", 6, 0.8f);
  // Longer than the slide, so the bar stands at positionIn and the second Show has to bring it
  // back to the left itself.
  stepSeconds(1);
  bar_->Show("c", "d", 2, 0.8f);  // neither Hide nor HideFast came between
  EXPECT_EQ(bar_->stripeGOs.size(), 2u);
  EXPECT_EQ(barPosition(), bar_->postitionOut);
  step();
  EXPECT_EQ(liveStripes(), 2) << "the six of the earlier replay are gone";
}

}  // namespace
}  // namespace skimap::testing
