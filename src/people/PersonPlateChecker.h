// The visibility checker of a person plate. It decides like every label's checker, and when it
// shows a plate again after a fade it gives the drawer's contents back the look of the drawer's
// state: the shared rule brings every graphic back opaque, which would show the name and the
// last-seen text of a closed drawer floating beside the picture. A selected friend's accuracy
// ring hides and shows with the plate.
#pragma once

#include "labels/VisibilityChecker.h"

namespace skimap {

/// A person plate's visibility checker (see the file comment).
class PersonPlateChecker : public VisibilityChecker {
 public:
  PersonPlateChecker() = default;

  /// Shows or hides the plate as every checker does, the accuracy ring with it, then restores
  /// the drawer's contents.
  void SetVisible(bool shouldShow, bool alreadyOffScreen) override;
};

}  // namespace skimap
