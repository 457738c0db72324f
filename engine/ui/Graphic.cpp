// Graphics: the alpha cross-fade, evaluated from the frame clock, and the shared lookups.
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

double Graphic::clockFor(bool unscaled) const {
  const Time& time = engine().time();
  return unscaled ? time.unscaledTime : time.time;
}

void Graphic::crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // Read before fade_ is overwritten, so interrupting a fade causes no jump: a fade from 1 to 0
  // over 2 s, replaced after 0.5 s, continues from 0.75.
  const float from = fadeAlpha();
  fade_ = {from, alpha, clockFor(ignoreTimeScale), duration, ignoreTimeScale};
  // A zero duration marks a settled fade, for which fadeAlpha() returns the target without reading
  // the clock or dividing.
  if (duration <= 0) fade_ = {alpha, alpha, 0, 0, false};
}

float Graphic::fadeAlpha() const {
  if (fade_.duration <= 0) return fade_.to;
  const double elapsed = clockFor(fade_.unscaled) - fade_.start;
  // The clamp holds the target once the time is up, so no step is needed to end a fade.
  const float t = static_cast<float>(std::clamp(elapsed / fade_.duration, 0.0, 1.0));
  return fade_.from + (fade_.to - fade_.from) * t;
}

bool Graphic::fading() const {
  return fade_.duration > 0 && clockFor(fade_.unscaled) - fade_.start < fade_.duration;
}

// A default Fade has duration 0 and target 1, hence full opacity.
void Graphic::resetFade() { fade_ = {}; }

void Graphic::onEnable() { resetFade(); }

void Graphic::onDisable() { resetFade(); }

RectTransform& Graphic::rectTransform() const {
  RectTransform* rect = RectTransform::of(sceneObject());
  if (!rect) throw std::logic_error(className() + " on \"" + sceneObject().name() + "\" has no RectTransform");
  return *rect;
}

}  // namespace engine
