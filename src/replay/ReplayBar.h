// The progress bar of a trail replay. It slides in from the left edge of the screen, is split
// into one stripe per segment of the replayed trail with small gaps between them, shows the
// age of the oldest replayed point at its start and of the newest at its end, and a pointer
// travels along it while the plate walks the trail. When the replay ends the empty bar slides
// out to the right, or leaves at once after an instant stop.
//
// The bar's parts are references set by the scene (src/scene/ReplayScene.cpp). Positions and
// sizes are in the canvas units of the bar's parent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/math/MathTypes.h"

#include <string>
#include <vector>

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace skimap {

/// The replay progress bar (see the file comment).
class ReplayBar : public engine::Component {
 public:
  // ---- set in the scene ----------------------------------------------------------------
  engine::Ref<engine::Text> timestamp_start;        ///< text at the bar's start (oldest point)
  engine::Ref<engine::Text> timestamp_end;          ///< text at the bar's end (newest point)
  engine::Ref<engine::SceneObject> StripeParent;    ///< its width is the stripes' total width
  engine::Ref<engine::SceneObject> Stripe1;         ///< template stripe, inactive, copied per segment
  engine::Ref<engine::SceneObject> PlayPointer;     ///< the pointer

  // ---- tuning and layout ---------------------------------------------------------------
  float distance = 2;                  ///< gap between neighbouring stripes, canvas units
  float stipesWidth = 0;               ///< total width of the stripes (StripeParent's width)
  engine::Vec2 stripeSize{0};          ///< the template stripe's size; its height is used
  float oneW = 0;                      ///< width of one stripe
  int stepCount = 0;                   ///< stripes of the current replay
  std::vector<engine::Ref<engine::SceneObject>> stripeGOs;  ///< the stripes of the current replay
  std::vector<float> stripePosX;       ///< 0, then the right end of each stripe (plus the gap)
  engine::Vec3 origPointerPos{0};      ///< the pointer's designed local position
  engine::Vec3 positionIn{0};          ///< the bar's designed anchored position
  engine::Vec3 postitionOut{0};        ///< off screen to the left
  engine::Vec3 postitionOut2{0};       ///< off screen to the right
  engine::Vec3 animStartPos{0};        ///< the current slide's start
  engine::Vec3 animEndPos{0};          ///< the current slide's end
  float animDuration = 0.8f;           ///< seconds of the current slide
  bool useOut2 = false;                ///< the current slide leaves to the right (ease-in)

  // ---- operations ----------------------------------------------------------------------
  /// Builds cnt stripes, shows t2 (oldest age) at the start and t1 (newest) at the end and
  /// slides the bar in from the left over dur seconds.
  void Show(const std::string& t1, const std::string& t2, int cnt, float dur);
  /// Puts the pointer at fraction val of stripe part (from 0).
  void PlacePointer(int part, float val);
  /// Slides the bar out to the right over dur seconds and removes the stripes.
  void Hide(float dur);
  /// Puts the bar off screen to the left at once and removes the stripes.
  void HideFast();
  /// True while a slide runs.
  bool sliding() const { return slideTask_.running(); }

  void start() override;

 private:
  void takeLayout();
  void removeStripes();
  void placeBar(const engine::Vec3& position);
  engine::RectTransform* rect() const;
  engine::Task Slide();

  bool layoutTaken_ = false;
  engine::TaskHandle slideTask_;
};

}  // namespace skimap
