// Render test set-up and pixel probes.
#include "RenderFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/io/ImageCodec.h"

#include <cstdlib>

namespace engine::gl::testing {

HeadlessContext& sharedContext() {
  // Made on first use and kept to the end of the program; a failure throws out of the test,
  // which fails it with EGL's reason.
  static HeadlessContext context;
  return context;
}

void RenderFixture::SetUp() {
  Log::setEchoToStderr(false);
  sharedContext();
  makeScene(kWidth, kHeight, 4);
}

void RenderFixture::makeScene(int width, int height, int samples) {
  engine.reset();  // before the target it draws into
  target = std::make_unique<OffscreenTarget>(width, height, samples);
  engine = std::make_unique<Engine>(EngineConfig{.screenWidth = width, .screenHeight = height, .dpi = 160,
                                                 .clock = std::make_shared<ManualClock>()});
  renderer = &engine->addSystem<Renderer>(*engine, *target);
}

void RenderFixture::TearDown() {
  engine.reset();
  target.reset();
}

Camera& RenderFixture::addCamera(const Vec3& position, const Vec3& lookAt) {
  SceneObject& object = engine->createObject("Main Camera");
  object.setTag("MainCamera");
  object.transform().setPosition(position);
  object.transform().lookAt(lookAt);
  return object.addComponent<Camera>();
}

FramePixels RenderFixture::stepAndRead() {
  engine->step(1.0 / 60);
  return target->readPixels();
}

Rgb rgb(const FramePixels& frame, int x, int y) {
  const std::uint8_t* p = frame.at(x, y);
  return {p[0], p[1], p[2]};
}

void RenderFixture::keep(const FramePixels& frame) const {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  writePng(std::string(info->test_suite_name()) + "." + info->name() + ".png", frame.width, frame.height,
           frame.rgba, true);
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
  for (std::size_t i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

}  // namespace engine::gl::testing
