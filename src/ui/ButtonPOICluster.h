// The tap target of a cluster icon: a short tap on a cluster that is near or small lists its
// points in the cluster popup (opened in the same frame, while the finger is down); on one far
// away or large, a short tap without movement flies the camera to it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/PointerEvents.h"

namespace skimap {

/// A cluster icon's tap target (see the file comment).
class ButtonPOICluster : public engine::Component,
                         public engine::PointerDownHandler,
                         public engine::PointerUpHandler {
 public:
  /// Longest press that still flies, unscaled seconds.
  static constexpr double kLongestTap = 0.5;

  engine::Vec2 pos{0};  ///< where the press went down
  double timeDown = 0;  ///< unscaled time of the press
  bool DoZoom = false;  ///< the press flies rather than lists

  /// Decides between the flight and the list; the list opens at once.
  void onPointerDown(const engine::PointerEvent& event) override;
  /// Flies after a short, still tap.
  void onPointerUp(const engine::PointerEvent& event) override;
};

}  // namespace skimap
