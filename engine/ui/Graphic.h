// Base of everything a canvas draws: a colour, a hit-test switch and an alpha cross-fade.
//
// The cross-fade works on a multiplier kept apart from the colour: crossFadeAlpha(a, d, ...)
// moves the multiplier from its current value to a in d seconds (scaled time, or unscaled time
// when the fade ignores the time scale, so that it also runs while the time scale is 0). The
// drawn alpha is colour alpha x fade multiplier x the alpha of every CanvasGroup above. The
// fade is evaluated from the frame clock when read, so a graphic that is not fading costs
// nothing per frame. Disabling the graphic (or deactivating its object) cancels a running fade
// and resets the multiplier to 1, so a graphic that is hidden and shown again comes back fully
// opaque.
//
// A graphic is drawn and hit while its component is enabled and its object active in the
// hierarchy under a canvas. raycastTarget (on by default) makes it take pointer events, also when
// it is fully transparent (invisible tap areas are transparent images). Turn it off for
// decorative graphics over the map (label texts, plate backings): a finger that lands on a
// raycast target belongs to the UI and does not move the map.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace engine {

class RectTransform;

/// What kind of graphic a Graphic is (for the draw list).
enum class GraphicKind { Image, RawImage, Text };

/// Base of images, raw images and texts.
class Graphic : public Component {
 public:
  /// The graphic's own colour (tint).
  const Color& color() const { return color_; }
  /// Sets the colour.
  void setColor(const Color& color) { color_ = color; }
  /// True when pointers hit this graphic.
  bool raycastTarget() const { return raycastTarget_; }
  /// Sets whether pointers hit this graphic.
  void setRaycastTarget(bool target) { raycastTarget_ = target; }

  /// Fades the alpha multiplier from its current value to alpha over duration seconds; with
  /// ignoreTimeScale the fade runs on unscaled time. A duration of 0 or less sets it at once.
  void crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  /// The alpha multiplier now (1 unless a fade ran).
  float fadeAlpha() const;
  /// True while a fade has not reached its target.
  bool fading() const;
  /// Colour alpha times fade multiplier (without the canvas groups).
  float drawnAlpha() const { return color_.a * fadeAlpha(); }

  /// The graphic's rect transform; throws std::logic_error when its object has none.
  RectTransform& rectTransform() const;
  /// The kind of graphic.
  virtual GraphicKind kind() const = 0;

  void onEnable() override;
  void onDisable() override;

 protected:
  Graphic() = default;

 private:
  struct Fade {
    float from = 1;
    float to = 1;
    double start = 0;
    float duration = 0;
    bool unscaled = false;
  };
  double clockFor(bool unscaled) const;
  void resetFade();

  Color color_{};
  bool raycastTarget_ = true;
  Fade fade_;
};

}  // namespace engine
