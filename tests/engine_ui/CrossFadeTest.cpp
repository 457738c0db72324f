// Alpha cross-fades over frames: scaled and unscaled time, cancellation by deactivation.
#include "UiTestSupport.h"

#include "engine/ui/Image.h"

namespace engine::test {
namespace {

// Drives an image's alpha fade in fixed steps of 0.1 and checks the multiplier, which is kept
// apart from the image's own colour. Tests reach the one image through image(), which builds its
// canvas and element on first use. A fade moves only when steps() advances the engine, so a test
// sets the time scale first, starts the fade, then steps.
class CrossFadeTest : public UiTest {
 protected:
  Image& image() {
    if (!image_) image_ = &makeElement(makeCanvas("Labels").sceneObject(), "Plate").addComponent<Image>();
    return *image_;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step(0.1);
  }
  Image* image_ = nullptr;
};

TEST_F(CrossFadeTest, FadeIgnoringTheTimeScaleCompletesWhileTimeIsFrozen) {
  engine_.setTimeScale(0);
  image().crossFadeAlpha(0, 0.3f, true);
  steps(1);
  EXPECT_NEAR(image().fadeAlpha(), 2 / 3.0f, 1e-5f);
  EXPECT_TRUE(image().fading());
  // Four steps make 0.4 s against a 0.3 s fade, so the multiplier must stop at its target.
  steps(3);
  EXPECT_FLOAT_EQ(image().fadeAlpha(), 0);
  EXPECT_FALSE(image().fading());
  EXPECT_FLOAT_EQ(image().color().a, 1);
}

TEST_F(CrossFadeTest, ScaledFadeWaitsForScaledTime) {
  image().crossFadeAlpha(0.2f, 1.0f, false);
  steps(5);
  // Halfway from 1 to 0.2: 1 - 0.8 * 0.5 = 0.6.
  EXPECT_NEAR(image().fadeAlpha(), 0.6f, 1e-5f);
  engine_.setTimeScale(0);
  steps(10);
  EXPECT_NEAR(image().fadeAlpha(), 0.6f, 1e-5f);
  engine_.setTimeScale(1);
  steps(10);
  EXPECT_FLOAT_EQ(image().fadeAlpha(), 0.2f);
}

TEST_F(CrossFadeTest, NewFadeStartsFromTheCurrentValue) {
  image().crossFadeAlpha(0, 1.0f, true);
  steps(5);
  image().crossFadeAlpha(1, 0.5f, true);  // from 0.5 back up
  EXPECT_NEAR(image().fadeAlpha(), 0.5f, 1e-5f);
  steps(5);
  EXPECT_FLOAT_EQ(image().fadeAlpha(), 1);
}

TEST_F(CrossFadeTest, DeactivatingCancelsTheFadeAndResetsTheMultiplier) {
  image().crossFadeAlpha(0, 0.3f, true);
  steps(1);
  image().sceneObject().setActive(false);
  image().sceneObject().setActive(true);
  EXPECT_FLOAT_EQ(image().fadeAlpha(), 1);
  steps(5);
  EXPECT_FLOAT_EQ(image().fadeAlpha(), 1);  // the old fade does not come back

  // A zero duration needs no step, so this covers resetting a fade that has already ended.
  image().crossFadeAlpha(0, 0, false);  // at once
  image().setEnabled(false);
  image().setEnabled(true);
  EXPECT_FLOAT_EQ(image().fadeAlpha(), 1);
}

}  // namespace
}  // namespace engine::test
