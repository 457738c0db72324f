// The three sliders of the augmented-reality mode, each a component on its slider's handle:
//   - AR_SliderHandle (tilt): a vertical track; the bottom looks 90 degrees down, the middle
//     straight ahead, the top 90 degrees up;
//   - AR_HeightSlider (height): a vertical track raising the standpoint from 0 to 200 m;
//   - AR_FovSlider (field of view): a horizontal track from 1 degree at its left end to 179
//     at its right end.
// Dragging the handle moves it along its track, clamped to the track's ends (two marker
// objects whose screen positions are compared with the pointer's), and sets the value.
// ResetPosition puts the handle back where it rested and the value back to its start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class SceneObject;
}

namespace skimap {

class AR_Camera3D;
class AR_MNG;

/// Common part of the two vertical sliders: the track, the handle's rest and the drag.
class AR_VerticalSlider : public engine::Component, public engine::DragHandler {
 public:
  engine::Ref<engine::SceneObject> Camera3D;    ///< the object of the AR_Camera3D
  engine::Ref<AR_Camera3D> cam3D;               ///< found on Camera3D at the first reset
  engine::Ref<engine::SceneObject> upperLine;   ///< marks the top of the track
  engine::Ref<engine::SceneObject> bottomLine;  ///< marks the bottom of the track
  float upperY = 0;                             ///< screen height of the top, pixels
  float bottomY = 0;                            ///< screen height of the bottom, pixels
  engine::Vec3 origPos{0};                      ///< the handle's resting position
  bool initialized = false;                     ///< the first reset has run

  /// Puts the handle back to its rest and the value to its start (the first call finds the
  /// camera and remembers the rest and the track's ends).
  void ResetPosition();
  /// The handle is dragged: follows the pointer's height along the track.
  void onDrag(const engine::PointerEvent& event) override;

 protected:
  /// Sets the value for a place on the track, 0 at the bottom to 1 at the top.
  virtual void applyFraction(float fraction) = 0;
  /// Sets the value to its start.
  virtual void resetValue() = 0;
};

/// The tilt slider: bent = (2 x fraction - 1) x -90.
class AR_SliderHandle final : public AR_VerticalSlider {
 protected:
  void applyFraction(float fraction) override;
  void resetValue() override;
};

/// The height slider: addHeight = fraction.
class AR_HeightSlider final : public AR_VerticalSlider {
 protected:
  void applyFraction(float fraction) override;
  void resetValue() override;
};

/// The field-of-view slider: fraction x 178 + 1 degrees.
class AR_FovSlider final : public engine::Component, public engine::DragHandler {
 public:
  engine::Ref<AR_MNG> mng;                     ///< the manager that sets the field of view
  engine::Ref<engine::SceneObject> Camera3D;   ///< the object of the AR_Camera3D
  engine::Ref<AR_Camera3D> cam3D;              ///< found on Camera3D at the first reset
  engine::Ref<engine::SceneObject> leftLine;   ///< marks the left end of the track
  engine::Ref<engine::SceneObject> rightLine;  ///< marks the right end of the track
  float leftX = 0;                             ///< screen x of the left end, pixels
  float rightX = 0;                            ///< screen x of the right end, pixels
  engine::Vec3 origPos{0};                     ///< the handle's resting position
  float origFieldOfView = 60;                  ///< the main camera's field of view at the first reset
  bool initialized = false;                    ///< the first reset has run

  /// Puts the handle back to its rest and the field of view to origFieldOfView (the first call
  /// remembers them and the track's ends).
  void ResetPosition();
  /// The handle is dragged: follows the pointer's x along the track.
  void onDrag(const engine::PointerEvent& event) override;
};

}  // namespace skimap
