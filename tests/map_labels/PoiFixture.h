// The label layer with points of interest placed on flat ground under chosen screen pixels.
#pragma once

#include "tests/map_labels/LabelFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace skimap::testing {

/// The label layer with helpers that place points of interest on the ground.
class PoiPlacingTest : public LabelTest {
 protected:
  /// The point 1 unit above the ground under a screen pixel (anchors of points of interest get
  /// no lift of their own; on the ground itself the terrain ray may meet them first).
  engine::Vec3 groundAt(engine::Vec2 pixel) const {
    const engine::Ray ray = camera().screenPointToRay(pixel);
    return ray.getPoint((1 - ray.origin.y) / ray.direction.y);
  }
  /// A point of interest with its marker's and name's anchor at a world position.
  static POIRo poiAt(const std::string& id, engine::Vec3 at, const std::string& type = "hut") {
    POIRo poi;
    poi.id = id;
    poi.name = "Point " + id;
    poi.type = type;
    poi.label = Label::make(poi.name, at);
    poi.nameLabel = Label::make(poi.name, at);
    return poi;
  }
  /// Makes the points the area's and their markers.
  void place(std::vector<POIRo> pois) {
    POIRo::all = std::make_shared<std::vector<POIRo>>(std::move(pois));
    CreateTerrain::Instance->createPOIs(*POIRo::all);
  }
};

}  // namespace skimap::testing
