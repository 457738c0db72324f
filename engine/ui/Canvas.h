// A screen-space canvas: the root of a tree of UI elements drawn over the 3D view.
//
// The canvas keeps its own transform and rectangle in step with the screen, so that every
// element below it has its screen position in pixels as its world position: the canvas object
// sits at the screen's centre with a uniform scale of scaleFactor(), and its rectangle is the
// screen measured in canvas units (screen pixels / scaleFactor()). Layout values below the
// canvas (sizes, anchored positions, font sizes) are canvas units.
//
// Scale rule (the default, ConstantPhysicalSize): scaleFactor = dpi / referenceDpi (160),
// clamped to [0.5, 4]; a screen that reports no density (dpi <= 0) counts as 160 dpi. A
// 100-unit button is thus about 1.6 cm on every phone: 300 px at 480 dpi, 100 px at 160 dpi.
// The other modes: ConstantPixelSize (scaleFactor = constantScale) and ScaleWithScreenSize
// (the reference resolution fills the screen, blending width and height by
// matchWidthOrHeight in log space).
//
// Several canvases draw in ascending sortOrder (ties in scene order); pointer events go to the
// topmost element, so a higher sortOrder also wins hit tests. A canvas is expected to be a root
// object; a canvas component below another canvas is ignored (its elements belong to the outer
// canvas). Canvases register themselves with the UiSystem, which must be installed first.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace engine {

class RectTransform;

/// How a canvas derives its scale factor from the screen.
enum class CanvasScaleMode {
  ConstantPixelSize,     ///< scaleFactor = constantScale
  ConstantPhysicalSize,  ///< scaleFactor = dpi / referenceDpi, clamped
  ScaleWithScreenSize,   ///< the reference resolution fills the screen
};

/// The root of a screen-space UI tree.
class Canvas final : public Component {
 public:
  Canvas() = default;

  /// Drawing and hit-test order among canvases (higher is on top).
  int sortOrder() const { return sortOrder_; }
  /// Sets the drawing order among canvases.
  void setSortOrder(int order) { sortOrder_ = order; }

  /// How the scale factor follows the screen.
  CanvasScaleMode scaleMode() const { return mode_; }
  /// Sets the scale rule and applies it at once.
  void setScaleMode(CanvasScaleMode mode);
  /// Scale factor of ConstantPixelSize.
  float constantScale() const { return constantScale_; }
  /// Sets the scale factor of ConstantPixelSize and applies it.
  void setConstantScale(float scale);
  /// Density that gives scale 1 in ConstantPhysicalSize (160).
  float referenceDpi() const { return referenceDpi_; }
  /// Sets the reference density and applies it.
  void setReferenceDpi(float dpi);
  /// Resolution of ScaleWithScreenSize, in canvas units.
  Vec2 referenceResolution() const { return referenceResolution_; }
  /// Sets the reference resolution (0 = match width, 1 = match height) and applies it.
  void setReferenceResolution(Vec2 resolution, float matchWidthOrHeight = 0.5f);

  /// Screen pixels per canvas unit.
  float scaleFactor() const { return scaleFactor_; }
  /// The canvas's size in canvas units (the screen divided by the scale factor).
  Vec2 size() const;
  /// The canvas's rect transform.
  RectTransform& rectTransform() const;

  /// The scale factor a rule gives for a screen (exposed for tests and tools).
  static float scaleFor(CanvasScaleMode mode, float dpi, Vec2 screen, float constantScale, float referenceDpi,
                        Vec2 referenceResolution, float match);
  /// Puts the canvas's transform and rectangle in step with the screen (the UiSystem does this
  /// at the start of every frame; changes of the screen show from then on).
  void refresh();

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  int sortOrder_ = 0;
  CanvasScaleMode mode_ = CanvasScaleMode::ConstantPhysicalSize;
  float constantScale_ = 1;
  float referenceDpi_ = 160;
  Vec2 referenceResolution_{1080, 1920};
  float match_ = 0.5f;
  float scaleFactor_ = 1;
};

}  // namespace engine
