// The highlighting component of slopes and lifts: it draws the eye to one slope or lift at a
// time. It holds the lifts and slopes of the current area (handed over at the end of every
// content build), flies the camera to the feature and makes its lines blink between the
// highlight colour and width and their own look, in half-second phases; a lift's name label
// shows in the highlight phases, and a lift reached through an entry point also pulses that
// entry point's ground patch (its material's "_Color" alpha). A steady highlight serves the
// lift popup. A request for the feature already highlighted is ignored, one for another
// feature ends the current highlight first; whenever a highlight ends, the lines get their
// own width back and their colour fully opaque.
//
// Requests: zoomToSlope (also the named message "zoomToSlope" with the slope id), zoomToLift,
// blinkHiliteLift, hiliteLift, hiliteEntryPoint; StopLastHL ends whatever is highlighted.
#pragma once

#include "content/Lift.h"
#include "content/Slope.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/math/MathTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Line;
class SceneObject;
}  // namespace engine

namespace skimap {

class CreateTerrain;

/// Highlights slopes and lifts (see the file comment).
class SlopeAndLiftManager : public engine::Component {
 public:
  SlopeAndLiftManager();

  // ---- set in the scene ----------------------------------------------------------------
  engine::Ref<CreateTerrain> terrain;  ///< the hub, through which the lift markers are found

  // ---- tuning --------------------------------------------------------------------------
  engine::Color highlightColor = engine::Color::fromBytes(255, 157, 51, 255);  ///< highlight colour
  float highlightWidth = 0;        ///< highlight line width in pixels; dpi / 23 once first active
  float highlightDuration = 0.5f;  ///< seconds per blink phase
  float highlightFlashCount = 18;  ///< half-phases of a blink sequence (18: 9 phases)

  // ---- highlight state -----------------------------------------------------------------
  float currHighlightFlashCount = 18;  ///< half-phases of the running sequence
  std::string lastHL;                  ///< id of the highlighted slope or lift; "" when none
  engine::TaskHandle HLCoroutine;      ///< the running blink sequence
  engine::Ref<engine::Line> HL_line;                ///< the highlighted lift's line
  std::vector<engine::Ref<engine::Line>> HL_lines;  ///< the highlighted slope's lines
  engine::Color HL_OrigColor;      ///< colour to restore: the first line's, fully opaque
  float HL_OrigWidth = 0;          ///< width to restore: the first line's
  engine::Ref<engine::SceneObject> HL_LiftLabel;   ///< the lift marker's name label
  engine::Ref<engine::SceneObject> HL_EntryPoint;  ///< the entry point patch being pulsed

  // ---- the current area ----------------------------------------------------------------
  std::vector<std::shared_ptr<Lift>> lifts;    ///< the lifts of the current area
  std::vector<std::shared_ptr<Slope>> slopes;  ///< the slopes of the current area

  /// Takes the lifts and slopes of a finished content build.
  void setLiftsAndSlopes(std::vector<std::shared_ptr<Lift>> newLifts, std::vector<std::shared_ptr<Slope>> newSlopes);

  // ---- requests ------------------------------------------------------------------------
  /// Flies to the middle segment of a slope and blinks its lines.
  void zoomToSlope(const std::string& slopeId);
  /// Flies to a lift and blinks its line and name label.
  void zoomToLift(const std::string& liftId);
  /// Blinks a lift; with an entry point id it also pulses that entry point's patch, blinks two
  /// phases longer and leaves the flight to the caller.
  void blinkHiliteLift(const std::string& liftId, const std::string& entryPointId);
  /// Highlights a lift without blinking, until the highlight is ended.
  void hiliteLift(const std::string& liftId);
  /// Shows an entry point's patch, opaque; the highlighted id stays.
  void hiliteEntryPoint(const std::string& entryPointId);
  /// Ends the current highlight, if any.
  void StopLastHL();
  /// Ends the blinking and restores the lines' width and opaque colour; hides the name label
  /// and the patch.
  void finishHighlightAnimation();

  // ---- lookups -------------------------------------------------------------------------
  /// The middle of the lift's line, or the origin when no lift has that id.
  engine::Vec3 getLiftCenter(const std::string& liftId) const;
  /// The lower of the lift line's two ends, or the origin when no lift has that id.
  engine::Vec3 getLiftBottom(const std::string& liftId) const;

  void awake() override;

 private:
  /// What one blink sequence changes.
  struct BlinkTarget {
    std::string id;                                 ///< the slope or lift
    std::vector<engine::Ref<engine::Line>> lines;   ///< its lines
    engine::Ref<engine::SceneObject> label;         ///< the lift's name label, if any
    engine::Ref<engine::SceneObject> patch;         ///< the entry point patch, if any
  };

  const Lift* findLift(const std::string& liftId) const;
  const Slope* findSlope(const std::string& slopeId) const;
  void takeOriginalLook(const engine::Line* line);
  void startLiftHighlight(const Lift& lift);
  engine::SceneObject* liftMarker(const std::string& liftId) const;
  engine::SceneObject* entryPointPatch(const std::string& entryPointId) const;
  void setPhaseLook(const BlinkTarget& target, bool highlighted) const;
  void restoreLook(engine::Line& line) const;
  static void setPatchAlpha(engine::SceneObject& patch, float alpha);
  engine::Task BlinkSequence(BlinkTarget target);
};

}  // namespace skimap
