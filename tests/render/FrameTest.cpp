// The frame as a whole: the sky colour of the main camera, and nothing at all drawn while the
// main camera's object is inactive.
#include "RenderFixture.h"

#include "engine/core/SceneObject.h"

namespace engine::gl::testing {
namespace {

using FrameTest = RenderFixture;

TEST_F(FrameTest, ClearsToTheMainCameraBackgroundColour) {
  Camera& camera = addCamera({0, 10, -10}, {0, 0, 0});
  camera.backgroundColor = Color::fromBytes(30, 120, 210);
  const FramePixels frame = stepAndRead();
  EXPECT_TRUE(renderer->stats().drewFrame);
  for (auto [x, y] : {std::pair{0, 0}, {kWidth / 2, kHeight / 2}, {kWidth - 1, kHeight - 1}}) {
    EXPECT_TRUE(near(rgb(frame, x, y), {30, 120, 210}, 1)) << x << "," << y;
  }
}

TEST_F(FrameTest, InactiveCameraObjectRendersNothing) {
  Camera& camera = addCamera({0, 10, -10}, {0, 0, 0});
  camera.backgroundColor = Color::fromBytes(30, 120, 210);
  stepAndRead();

  // Paint the target a colour no scene uses, then pause: the frame must stay untouched.
  target->bind();
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  target->present();
  camera.sceneObject().setActive(false);
  const FramePixels paused = stepAndRead();
  EXPECT_FALSE(renderer->stats().drewFrame);
  EXPECT_EQ(renderer->stats().drawCalls, 0);
  EXPECT_TRUE(near(rgb(paused, kWidth / 2, kHeight / 2), {255, 0, 255}, 0));

  camera.sceneObject().setActive(true);
  const FramePixels resumed = stepAndRead();
  EXPECT_TRUE(renderer->stats().drewFrame);
  EXPECT_TRUE(near(rgb(resumed, kWidth / 2, kHeight / 2), {30, 120, 210}, 1));
}

}  // namespace
}  // namespace engine::gl::testing
