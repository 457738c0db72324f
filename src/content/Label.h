// The anchor of one name label on the map: what it says, where it stands in the world, and the
// scene object that shows it once the label layer has made it.
//
// Holders keep labels by shared pointer (settlement areas, peaks, points of interest), so the
// label layer can set `gameObject` on the very record the holder sees.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathTypes.h"

#include <memory>
#include <string>
#include <utility>

namespace skimap {

/// A label anchor: name, world position and the label's scene object.
struct Label {
  std::string name;                          ///< the text shown
  engine::Vec3 position{0};                  ///< world position the label is placed from
  engine::Ref<engine::SceneObject> gameObject;  ///< the visible label, set by the label layer

  /// A shared label with a name at a world position (no scene object yet).
  static std::shared_ptr<Label> make(std::string name, const engine::Vec3& position) {
    auto label = std::make_shared<Label>();
    label->name = std::move(name);
    label->position = position;
    return label;
  }
};

}  // namespace skimap
