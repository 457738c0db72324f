// The window target: the same renderer draws the same frame into an SDL window (here on SDL's
// offscreen video driver, which needs no display) as into the offscreen framebuffer; the window
// shows its frame as drawn, follows a resize and picks its samples by rasteriser.
#include "BundledAreaViewer.h"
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

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace engine::gl::testing {
namespace {

/// A sky with a green square, in the middle or at `square` (canvas pixels), drawn into a target.
FramePixels drawInto(RenderTarget& target, bool readBeforePresent, std::optional<Vec2> square = {}) {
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
  SceneObject& squareObject = canvas.createChild("Square");
  squareObject.addComponent<RectTransform>().setSize({40, 40});
  const Vec2 at = square.value_or(Vec2{target.width() / 2.0f, target.height() / 2.0f});
  squareObject.transform().setPosition({at.x, at.y, 0});
  squareObject.addComponent<Image>().setColor(Color::fromBytes(20, 200, 60));
  engine.step(1.0 / 60);
  EXPECT_TRUE(renderer.stats().drewFrame);
  FramePixels frame = target.readPixels();
  if (readBeforePresent) target.present();
  return frame;
}

/// A small SDL window on SDL's offscreen video driver.
SdlWindow smallWindow(int width = 160, int height = 120) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return SdlWindow({.title = "skimap test", .width = width, .height = height, .vsync = false});
}

/// What the window's back buffer holds (after showFrame, before the swap).
FramePixels backBuffer(const SdlWindow& window) {
  FramePixels shown{window.width(), window.height(), {}};
  shown.rgba.resize(std::size_t(shown.width) * shown.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, shown.width, shown.height, GL_RGBA, GL_UNSIGNED_BYTE, shown.rgba.data());
  return shown;
}

/// RGB bytes of a frame, row by row (alpha left out: the window's surface has none).
std::vector<std::uint8_t> rgbBytes(const FramePixels& frame) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < frame.rgba.size(); i += 4) out.insert(out.end(), &frame.rgba[i], &frame.rgba[i + 3]);
  return out;
}

TEST(WindowTest, WindowAndOffscreenTargetShowTheSameFrame) {
  HeadlessContext& headless = sharedContext();
  FramePixels inWindow;
  {
    SdlWindow window = smallWindow();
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

TEST(WindowTest, WindowShowsItsFrameAsDrawnAndKeepsItAfterTheSwap) {
  HeadlessContext& headless = sharedContext();
  {
    SdlWindow window = smallWindow();
    const FramePixels drawn = drawInto(window, true);  // read before present(), which swaps
    window.showFrame();
    EXPECT_EQ(rgbBytes(backBuffer(window)), rgbBytes(drawn));
    window.swap();
    // The frame, unlike a swapped back buffer, still holds the picture for a screenshot.
    EXPECT_EQ(window.readPixels().rgba, drawn.rgba);
  }
  headless.makeCurrent();
}

/// The frame's rows in the opposite order.
FramePixels flipped(const FramePixels& frame) {
  FramePixels out = frame;
  const std::size_t row = std::size_t(frame.width) * 4;
  for (int y = 0; y < frame.height; ++y) {
    std::copy_n(frame.rgba.begin() + std::ptrdiff_t(y * row), row,
                out.rgba.begin() + std::ptrdiff_t((frame.height - 1 - y) * row));
  }
  return out;
}

TEST(WindowTest, WindowPictureIsTheFrameRowForRowAndTheNextFrameDrawsTheSame) {
  HeadlessContext& headless = sharedContext();
  {
    SdlWindow window = smallWindow();
    // A square off the middle, so that a picture upside down differs from it.
    const FramePixels drawn = drawInto(window, true, Vec2{30, 25});
    ASSERT_NE(rgbBytes(flipped(drawn)), rgbBytes(drawn));
    window.showFrame();
    EXPECT_EQ(rgbBytes(backBuffer(window)), rgbBytes(drawn));
    window.swap();
    // The copy leaves the GL state as it found it: the next frame is drawn as the first was.
    const FramePixels next = drawInto(window, true, Vec2{30, 25});
    EXPECT_EQ(next.rgba, drawn.rgba);
    window.showFrame();
    EXPECT_EQ(rgbBytes(backBuffer(window)), rgbBytes(drawn));
  }
  headless.makeCurrent();
}

TEST(WindowTest, ResizedWindowDrawsItsFrameAtTheNewSizeIntoTheSameFramebuffer) {
  HeadlessContext& headless = sharedContext();
  {
    SdlWindow window = smallWindow();
    const GLuint framebuffer = window.frameFramebuffer();
    SDL_SetWindowSize(window.handle(), 200, 90);
    ASSERT_EQ(window.width(), 200);
    ASSERT_EQ(window.height(), 90);
    const FramePixels drawn = drawInto(window, true);
    ASSERT_EQ(drawn.width, 200);
    ASSERT_EQ(drawn.height, 90);
    EXPECT_TRUE(near(rgb(drawn, 100, 45), {20, 200, 60}, 2));  // the square at the new centre
    EXPECT_TRUE(near(rgb(drawn, 198, 88), {90, 140, 200}, 2));
    EXPECT_EQ(window.frameFramebuffer(), framebuffer);  // a host drawing into it keeps its name
    // (SDL's offscreen driver keeps its surface at the first size, so what a resized window
    // shows is seen only on a display.)
  }
  headless.makeCurrent();
}

TEST(WindowTest, FrameHasOneSampleOnSoftwareRasterisersAndTheAskedSamplesOnGpus) {
  struct Case {
    int asked;
    bool software;
    int samples;
  };
  for (const Case& c : {Case{4, true, 1}, Case{4, false, 4}, Case{0, false, 1}, Case{1, false, 1}, Case{8, true, 1}}) {
    EXPECT_EQ(windowFrameSamples(c.asked, c.software), c.samples) << c.asked << (c.software ? " software" : " GPU");
  }
  HeadlessContext& headless = sharedContext();
  {
    SdlWindow window = smallWindow();
    const bool software = isSoftwareRasterizer();
    EXPECT_EQ(window.frameSamples() == 1, software);
    // Only a one-sample frame lends its buffers to the passes that draw through their own.
    EXPECT_EQ(window.singleSampleBuffers().color != 0, software);
    GLint surfaceSamples = -1;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &surfaceSamples);
    EXPECT_EQ(surfaceSamples, 0);  // the window's own surface is never multisampled
  }
  headless.makeCurrent();
}

// The map of the bundled area drawn into the window's frame is the picture it draws into an
// offscreen target (both shade the terrain once per pixel on a software rasteriser).
TEST(WindowTest, BundledAreaInTheWindowIsThePictureOfTheOffscreenTarget) {
  constexpr int kWidth = 320, kHeight = 200;
  HeadlessContext& headless = sharedContext();
  Log::setEchoToStderr(false);
  const skimap::ViewerOptions options = bundledAreaOptions(kWidth, kHeight);  // the viewer keeps a reference
  const auto picture = [&](RenderTarget& target) {
    skimap::MapViewer viewer(options, target, std::make_shared<ManualClock>());
    EXPECT_TRUE(stepUntilTheAreaShows(viewer));
    viewer.stepFrame(1.0 / 60);
    return target.readPixels();
  };
  FramePixels inWindow;
  {
    SdlWindow window = smallWindow(kWidth, kHeight);
    inWindow = picture(window);
  }
  headless.makeCurrent();
  OffscreenTarget offscreen(kWidth, kHeight, 1);
  const FramePixels offscreenFrame = picture(offscreen);
  Log::setEchoToStderr(true);
  ASSERT_EQ(inWindow.rgba.size(), offscreenFrame.rgba.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < inWindow.rgba.size(); i += 4)
    differing += std::equal(&inWindow.rgba[i], &inWindow.rgba[i + 3], &offscreenFrame.rgba[i]) ? 0 : 1;
  EXPECT_EQ(differing, 0u);
  EXPECT_FALSE(near(rgb(inWindow, kWidth / 2, 2), rgb(inWindow, kWidth / 2, kHeight - 2), 8));  // ground and sky
}

TEST(WindowTest, WindowEventsReachTheMapsInputAndFocusThroughTheCInterface) {
  HeadlessContext& headless = sharedContext();
  {
    SdlWindow window = smallWindow();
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
