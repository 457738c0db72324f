// Shared set-up of the render tests: one headless GL context for the whole test program, an
// engine with a manual clock, a renderer drawing into an offscreen target, and pixel probes.
// A machine whose EGL cannot make a context fails these tests: it does not skip them.
#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/OffscreenTarget.h"
#include "engine/gl/Renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace engine::gl::testing {

/// An RGB colour read from a frame.
using Rgb = std::array<int, 3>;

/// One headless context per test program (EGL displays are per process).
HeadlessContext& sharedContext();

/// An engine of the given screen size with a renderer into an offscreen target.
class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;   ///< screen width of the test scenes
  static constexpr int kHeight = 120;  ///< screen height of the test scenes

  void SetUp() override;
  void TearDown() override;

  /// Makes the target (of `samples` per pixel), the engine and its renderer anew for a screen
  /// of width x height pixels.
  void makeScene(int width, int height, int samples);
  /// Adds a main camera at a position looking at a target.
  Camera& addCamera(const Vec3& position, const Vec3& lookAt);
  /// Steps one frame of 1/60 s (which renders) and reads the frame back.
  FramePixels stepAndRead();
  /// Writes the frame to <test name>.png in the working directory (for looking at failures).
  void keep(const FramePixels& frame) const;

  std::unique_ptr<OffscreenTarget> target;  ///< the frame buffer
  std::unique_ptr<Engine> engine;           ///< the scene
  Renderer* renderer = nullptr;             ///< owned by the engine
};

/// RGB of the pixel x pixels from the left and y pixels from the bottom.
Rgb rgb(const FramePixels& frame, int x, int y);

/// True when the two colours differ by at most `tolerance` in every channel.
bool near(const Rgb& a, const Rgb& b, int tolerance);

}  // namespace engine::gl::testing
