// Shared fixture of the UI tests: an engine with a manual clock, the UI systems installed, and
// helpers to build canvases and elements.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine::test {

/// An engine of 1080 x 1920 pixels at 160 dpi (canvas scale 1) with the UI installed.
class UiTest : public ::testing::Test {
 public:
  explicit UiTest(float dpi = 160)
      : clock_(std::make_shared<ManualClock>()),
        engine_({.screenWidth = 1080, .screenHeight = 1920, .dpi = dpi, .clock = clock_}),
        services_(installUi(engine_)) {
    Log::setEchoToStderr(false);
  }

  /// A root canvas with a sort order.
  Canvas& makeCanvas(const std::string& name, int sortOrder = 0) {
    SceneObject& object = engine_.createObject(name);
    object.addComponent<RectTransform>();
    Canvas& canvas = object.addComponent<Canvas>();
    canvas.setSortOrder(sortOrder);
    return canvas;
  }

  /// A UI element under a parent, centred in it, of the given size at an anchored position.
  SceneObject& makeElement(SceneObject& parent, const std::string& name, Vec2 size = {100, 100}, Vec2 at = {0, 0}) {
    SceneObject& object = parent.createChild(name);
    RectTransform& rect = object.addComponent<RectTransform>();
    rect.setSize(size);
    rect.setAnchoredPosition(at);
    return object;
  }

  /// Steps one frame of 1/60 s.
  void step(double dt = 1.0 / 60) { engine_.step(dt); }

  std::shared_ptr<ManualClock> clock_;
  Engine engine_;
  UiServices services_;
};

}  // namespace engine::test
