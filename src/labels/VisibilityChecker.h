// The component on every plate, marker and label of the label canvas that decides whether it is
// shown: whether its world anchor is in view, not hidden behind the terrain, near enough, and
// allowed by its plate kind's own rule. Labels hidden by their rule, by distance, by the terrain
// or by overlap fade out over 0.3 s of real time; labels that leave the view vanish at once.
//
// Checkers with a visibility task test themselves at most every checkInterval seconds, and
// only after the view changed (shouldCheck, raised by MarkerManager::UpdateAllVisibilityCheckers);
// the first test waits a random 0 to 0.3 s so that the terrain rays of many plates spread over
// several frames. Name labels and point-of-interest markers have no task: the label layer tests
// them when it sorts.
//
// Keep graphics off the checker's own object: hiding deactivates the objects of the graphics,
// and an inactive object stops the task that would show it again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/math/MathTypes.h"
#include "labels/ShouldShowDecider.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Graphic;
}

namespace skimap {

class FakeFogElement;

/// A label's overlap rectangles as the sorting compares them.
struct OverlapRects {
  engine::Rect main;             ///< GetCanvasRect
  engine::Rect additional;       ///< GetAdditionalCanvasRect
  std::int32_t numberOfLabels = 1;  ///< 2 when the additional rectangle counts

  /// True when a's rectangles overlap b's under the rules of the label counts.
  static bool overlap(const OverlapRects& a, const OverlapRects& b);
};

/// The visibility component (see the file comment).
class VisibilityChecker : public engine::Component {
 public:
  /// Name of the invisible tap areas whose alpha never changes.
  static constexpr const char* kInvisibleButtonName = "Button_invisble";
  /// Farthest terrain test, world units.
  static constexpr float kRayLength = 10000;
  /// Longest random wait before the first test, seconds.
  static constexpr float kMaxStartDelay = 0.3f;

  VisibilityChecker();
  ~VisibilityChecker() override;

  // ---- state ---------------------------------------------------------------------------
  bool shouldCheck = true;          ///< a visibility check is due
  bool hiddenByMouseDown = false;   ///< hidden because a nearer label overlaps it
  bool HiddenOnMouseDown = false;   ///< hidden while a finger is down on the map
  float distanceToCamera = std::numeric_limits<float>::max();  ///< last computed camera distance
  std::int32_t numberOfLabels = 1;  ///< 2 when the label has a second overlap rectangle
  std::string name;                 ///< the label's text, for the kinds that set it
  engine::Bounds myBounds;          ///< the anchor box; its centre is the world anchor
  std::vector<engine::Ref<engine::Graphic>> childGraphics;  ///< graphics active at set-up
  std::vector<engine::Ref<FakeFogElement>> fakeFogElmnts;   ///< tint elements active at set-up
  std::unique_ptr<ShouldShowDecider> shouldShowDecider;     ///< the plate kind's rule
  std::uint32_t heightLayerMask = 0;          ///< the terrain layer "LayerWithHeight"
  engine::Color transparentColor{0, 0, 0, 0}; ///< alpha target of a fade-out
  engine::Color standardColor{0, 0, 0, 1};    ///< base colour of distance tinting
  float currentAlpha = 1;       ///< alpha now
  float targetAlpha = 1;        ///< alpha when shown
  float fadeTime = 0.3f;        ///< fade-out duration, seconds of real time
  float checkInterval = 0.4f;   ///< period of the visibility task, seconds
  bool fastHide = false;        ///< set during HideFast only
  bool useFakeFog = false;      ///< distance tinting on
  bool withinCapping = false;   ///< capping on
  std::int32_t cappingDistance = 100;  ///< capping distance, world units
  bool forceHidden = false;     ///< hidden by the layer menu
  bool isVisible = false;       ///< result of the last visibility decision

  // ---- virtual operations --------------------------------------------------------------
  /// Decides visibility now and shows or hides the label.
  virtual void DoVisibilityCheck();
  /// The label's overlap rectangle in screen pixels (x min, y min, width, height).
  virtual engine::Rect GetCanvasRect() const { return {}; }
  /// The second overlap rectangle, for labels with numberOfLabels 2.
  virtual engine::Rect GetAdditionalCanvasRect() const { return {}; }
  /// Shows (at full opacity) or hides (fade-out, or at once when alreadyOffScreen) the label.
  virtual void SetVisible(bool shouldShow, bool alreadyOffScreen);

  // ---- set-up --------------------------------------------------------------------------
  /// Collects the graphics and tint elements and, with autoCheck, starts the visibility task.
  void Setup(bool autoCheck);
  /// Collects the active graphics and tint elements of the object and its descendants.
  void SetChildGraphics();
  /// Places the anchor: a unit box 0.1 above the location.
  virtual void SetLocation(const engine::Vec3& location);
  /// The world anchor.
  engine::Vec3 location() const { return myBounds.center; }
  /// Computes distanceToCamera.
  void CalculateDistanceToCamera();
  /// Sets the plate kind's rule and binds it to this plate.
  void SetShouldShowDecider(std::unique_ptr<ShouldShowDecider> decider);

  // ---- tests ---------------------------------------------------------------------------
  /// True when the position projects outside the view (beside, above, below or behind).
  bool isBehindCamera(const engine::Vec3& position) const;
  /// True when this label's rectangles overlap the other's (see the overlap rules).
  bool Overlaps(const VisibilityChecker& other) const;
  /// The label's rectangles now.
  OverlapRects overlapRects() const { return {GetCanvasRect(), GetAdditionalCanvasRect(), numberOfLabels}; }

  // ---- showing and hiding --------------------------------------------------------------
  /// Restarts the visibility task and shows the label.
  void Show();
  /// Hides the label with a fade-out.
  void Hide();
  /// Hides the label at once.
  void HideFast();
  /// Hides the label while a finger is down.
  void HideOnMouseDown();
  /// Lets the next check show the label again.
  void UnhideOnMouseDown();
  /// Sets the objects of every graphic active or inactive.
  void ShowChildren(bool show);

  // ---- distance fog and capping --------------------------------------------------------
  /// Switches tinting on and tints now; with show, also shows the label.
  void FakeFog(bool show);
  /// Tints again when tinting is on.
  void CheckFakeFog();
  /// Switches capping on with a distance in world units.
  void WithinCapping(std::int32_t distance);
  /// Fades the label out and sets or clears the layer menu's forced hiding.
  void ForceHidden(bool force);

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

 protected:
  /// How a kind sets itself up when created.
  enum class SetupOnCreate { WithTask, WithoutTask, None };
  /// A checker kind that sets itself up as given.
  explicit VisibilityChecker(SetupOnCreate setup);

  /// The shared visibility decision; the touch rule (rule 1) only when asked for.
  void decideVisibility(bool honourTouchHiding);
  /// Writes the main camera's world position; false without a main camera.
  bool cameraPosition(engine::Vec3& out) const;

 private:
  engine::Task CheckIfVisible(float waitTime);
  void startVisibilityTask();
  void setGraphicsActive(bool active);

  SetupOnCreate setupOnCreate_;
  bool hasTask_ = false;
  engine::TaskHandle visibilityTask_;
};

}  // namespace skimap
