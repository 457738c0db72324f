// An authoring aid of the macOS desktop run: each hit zooms to the next of two slopes of the
// test area, starting with the first. Elsewhere it deactivates itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

#include <array>
#include <string>

namespace skimap {

/// Alternates zooms between two slopes (named message "HitAction").
class AuthoringHelpBtn : public engine::Component {
 public:
  /// The two slopes it alternates between.
  static inline const std::array<std::string, 2> kSlopes{"95f80129-e1dc-4248-99b0-c2fcabd11fe7",
                                                         "06c0a4cf-478b-476f-b978-6ceb86e3ca4c"};

  /// The object of the highlighting component; gets the named message "zoomToSlope" with the id.
  engine::Ref<engine::SceneObject> slopeAndLiftManager;

  AuthoringHelpBtn();
  /// Deactivates the object unless this is the macOS desktop run.
  void awake() override;
  /// Zooms to the next slope.
  void HitAction();

 private:
  std::size_t next_ = 0;
};

}  // namespace skimap
