// A village or town as the map works with it: names, how its label is shown, its decoded
// outline and the label anchor placed at the middle of its polygon.
#pragma once

#include "content/Label.h"
#include "records/AreaValueSets.h"
#include "records/LatLonRo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace skimap {

/// A settlement area of the current area.
struct SettlementArea {
  std::string id;       ///< from the record
  std::string name;     ///< first label line
  std::string subName;  ///< second label line
  RenderStrategy renderStrategy = RenderStrategy::Default;  ///< how its label is shown
  std::int64_t createdTime = 0;  ///< not filled by the conversion
  std::int64_t updatedTime = 0;  ///< not filled by the conversion
  std::string createdBy;         ///< not filled by the conversion
  std::string updatedBy;         ///< not filled by the conversion
  std::vector<LatLonRo> shape;   ///< the decoded outline
  std::vector<std::shared_ptr<Label>> labels;  ///< its name label
};

}  // namespace skimap
