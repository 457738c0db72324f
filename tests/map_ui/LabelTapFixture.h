// The label layer on the map scene for tap tests: points of interest placed on the ground at
// screen pixels, and taps of one finger.
#pragma once

#include "engine/input/Input.h"
#include "tests/map_labels/PoiFixture.h"

namespace skimap::testing {

/// The label layer with the camera looking over flat ground (see the file comment).
class LabelTapTest : public PoiPlacingTest {
 protected:
  LabelTapTest() {
    CreateTerrain::Instance->loadingTextBG->setActive(false);
    lookFrom({0, 60, 0}, {0, 0, 200});
  }
  /// A finger down at a pixel, one frame.
  void press(engine::Vec2 at) {
    engine_.system<engine::Input>()->touchDown(1, at);
    step();
  }
  /// The finger lifts at a pixel, one frame.
  void release(engine::Vec2 at) {
    engine_.system<engine::Input>()->touchUp(1, at);
    step();
  }
  /// A tap at a pixel.
  void tap(engine::Vec2 at) {
    press(at);
    release(at);
  }
};

}  // namespace skimap::testing
