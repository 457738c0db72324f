// The window target: the same renderer draws the same frame into an SDL window (here on SDL's
// offscreen video driver, which needs no display) as into the offscreen framebuffer.
#include "RenderFixture.h"

#include "engine/core/SceneObject.h"
#include "apps/skimap/MapViewer.h"
#include "apps/skimap/SdlEvents.h"
#include "engine/gl/SdlWindow.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiServices.h"

#include <cstdlib>

namespace engine::gl::testing {
namespace {

/// A sky with a green square in the middle, drawn into a target.
FramePixels drawInto(RenderTarget& target, bool readBeforePresent) {
  Engine engine({.screenWidth = target.width(), .screenHeight = target.height(), .dpi = 160,
                 .clock = std::make_shared<ManualClock>()});
  installUi(engine);
  RendererOptions options;
  options.presentEachFrame = !readBeforePresent;  // a window's back buffer is read before the swap
  Renderer& renderer = engine.addSystem<Renderer>(engine, target, options);
  SceneObject& camera = engine.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.addComponent<Camera>().backgroundColor = Color::fromBytes(90, 140, 200);
  SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<RectTransform>();
  canvas.addComponent<Canvas>();
  SceneObject& square = canvas.createChild("Square");
  square.addComponent<RectTransform>().setSize({40, 40});
  square.transform().setPosition({target.width() / 2.0f, target.height() / 2.0f, 0});
  square.addComponent<Image>().setColor(Color::fromBytes(20, 200, 60));
  engine.step(1.0 / 60);
  EXPECT_TRUE(renderer.stats().drewFrame);
  FramePixels frame = target.readPixels();
  if (readBeforePresent) target.present();
  return frame;
}

TEST(WindowTest, WindowAndOffscreenTargetShowTheSameFrame) {
  HeadlessContext& headless = sharedContext();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  FramePixels inWindow;
  {
    SdlWindow window({.title = "skimap test", .width = 160, .height = 120, .samples = 0, .vsync = false});
    ASSERT_EQ(window.width(), 160);
    inWindow = drawInto(window, true);
  }
  headless.makeCurrent();
  OffscreenTarget offscreen(160, 120, 1);
  const FramePixels offscreenFrame = drawInto(offscreen, false);

  for (auto [x, y] : {std::pair{5, 5}, {80, 60}, {70, 50}, {155, 115}}) {
    EXPECT_TRUE(near(rgb(inWindow, x, y), rgb(offscreenFrame, x, y), 2)) << x << "," << y;
  }
  EXPECT_TRUE(near(rgb(inWindow, 80, 60), {20, 200, 60}, 2));
  EXPECT_TRUE(near(rgb(inWindow, 5, 5), {90, 140, 200}, 2));
}

TEST(WindowTest, WindowEventsReachTheMapsInputAndFocusThroughTheCInterface) {
  HeadlessContext& headless = sharedContext();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  {
    SdlWindow window({.title = "skimap test", .width = 160, .height = 120, .samples = 0, .vsync = false});
    skimap::ViewerOptions options;
    options.dataPath = std::string(SKIMAP_SOURCE_DIR) + "/data";
    options.width = 160;
    options.height = 120;
    skimap::MapViewer viewer(options, SKIMAP_TARGET_HOST_GL);
    Engine& engine = viewer.engine();
    const Input& input = viewer.input();
    skimap::SdlEvents events(window.handle(), viewer.map());
    const auto push = [](SDL_Event event) { SDL_PushEvent(&event); };
    const auto frame = [&] {
      const bool open = events.pump();
      viewer.stepFrame(1.0 / 60);
      return open;
    };

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 40;
    motion.motion.y = 20;  // window rows count from the top
    push(motion);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 987654321;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    push(finger);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    push(key);
    ASSERT_TRUE(frame());
    EXPECT_EQ(input.mouse().position, (Vec2{40, 99}));
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].id, 0);  // SDL's finger ids become small touch ids
    EXPECT_EQ(input.touches()[0].position, (Vec2{40, 90}));
    EXPECT_EQ(input.touches()[0].phase, PointerPhase::Began);
    EXPECT_TRUE(input.backKeyDown());

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    focus.window.windowID = SDL_GetWindowID(window.handle());
    push(focus);
    ASSERT_TRUE(frame());
    EXPECT_FALSE(engine.hasFocus());
    EXPECT_TRUE(input.touches().empty() || input.touches()[0].lifted());  // focus loss lifts the finger
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(focus);
    ASSERT_TRUE(frame());
    EXPECT_TRUE(engine.hasFocus());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(frame());
  }
  headless.makeCurrent();
}

}  // namespace
}  // namespace engine::gl::testing
