// A road or railway as the map works with it: terrain-hugging points in the order of its
// point list, names, structure type and road class, and its line.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/MathTypes.h"

#include <string>
#include <vector>

namespace engine {
class Line;
}

namespace skimap {

/// A street of the current area.
struct Street {
  std::string id;                    ///< from the record
  std::vector<engine::Vec3> points;  ///< world positions in point-list order
  engine::Vec3 middle{0};            ///< not computed for streets
  engine::Vec3 middleStart{0};       ///< not computed for streets
  engine::Vec3 middleEnd{0};         ///< not computed for streets
  std::string name;                  ///< name
  std::string shortName;             ///< short name
  std::string type;                  ///< structure kind; "Tunnel" is not drawn
  std::string category;              ///< road class; "Eisenbahn" is a railway
  engine::Ref<engine::Line> line;    ///< the street's line
};

}  // namespace skimap
