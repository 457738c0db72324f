// The label layer on the map scene for tap tests: points of interest placed on the ground at
// screen pixels, and taps of one finger.
#pragma once

#include "engine/input/Input.h"
#include "tests/map_labels/LabelFixture.h"

#include <string>
#include <vector>

namespace skimap::testing {

/// The label layer with the camera looking over flat ground (see the file comment).
class LabelTapTest : public LabelTest {
 protected:
  LabelTapTest() {
    CreateTerrain::Instance->loadingTextBG->setActive(false);
    lookFrom({0, 60, 0}, {0, 0, 200});
  }
  /// The ground point seen at a pixel (the ground 1 unit up).
  engine::Vec3 groundAt(engine::Vec2 pixel) const {
    const engine::Ray ray = camera().screenPointToRay(pixel);
    return ray.getPoint((1 - ray.origin.y) / ray.direction.y);
  }
  /// A point of interest with its marker's and name's anchor.
  static POIRo poiAt(const std::string& id, engine::Vec3 at, const std::string& type = "hut") {
    POIRo poi;
    poi.id = id;
    poi.name = "Point " + id;
    poi.type = type;
    poi.label = Label::make(poi.name, at);
    poi.nameLabel = Label::make(poi.name, at);
    return poi;
  }
  /// Makes the points the area's and lets the label layer show them.
  void place(std::vector<POIRo> pois) {
    POIRo::all = std::make_shared<std::vector<POIRo>>(std::move(pois));
    CreateTerrain::Instance->createPOIs(*POIRo::all);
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
