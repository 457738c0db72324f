// Distance tinting: the fog amount and the five tint rules.
#include "labels/FakeFogElement.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace skimap {
namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};
// How far towards white a coloured part goes at full fog.
constexpr float kLightenShare = 0.65f;
// How far a black or white part goes at full fog.
constexpr float kGreyShare = 0.35f;

// Linear blend: f = 0 gives a, f = 1 gives b. Alpha is blended too, so a translucent base grows
// more opaque on its way to white. f is not clamped here; callers pass at most 1.
engine::Color towards(const engine::Color& a, const engine::Color& b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

// Has to name the same text rules as TintFor, since it decides which component receives the
// colour.
bool isTextRule(const std::string& type) { return type == "TextLighten" || type == "TextBlack2White"; }

}  // namespace

void FakeFogElement::SetOwnColor(const engine::Color& col) {
  ownColor = col;
  useOwnColor = true;
}

float FakeFogElement::FogAmount(float distanceToCamera) {
  // At 325 units the amount is (325 - 150) / 350 = 0.5.
  return std::clamp((distanceToCamera - kFogStart) / kFogRange, 0.0f, 1.0f);
}

// When no rule matches, out is left untouched. Only the lighten rules use base; the others start
// from pure white or black, so at full fog they end at grey 0.65 and 0.35.
bool FakeFogElement::TintFor(const std::string& type, const engine::Color& base, float t, engine::Color& out) {
  if (type == "lighten" || type == "TextLighten") {
    out = towards(base, kWhite, t * kLightenShare);
  } else if (type == "darkenWhite") {
    out = towards(kWhite, kBlack, t * kGreyShare);
  } else if (type == "lightenBlack" || type == "TextBlack2White") {
    out = towards(kBlack, kWhite, t * kGreyShare);
  } else {
    return false;
  }
  return true;
}

void FakeFogElement::DoFakeFog(const engine::Color& standardColor, float distanceToCamera) {
  engine::Color tinted;
  // An unknown rule leaves the graphic's present colour alone.
  if (!TintFor(Type, useOwnColor ? ownColor : standardColor, FogAmount(distanceToCamera), tinted)) return;
  engine::Graphic* graphic = isTextRule(Type) ? sceneObject().getComponent<engine::Text>()
                                              : sceneObject().getComponent<engine::Graphic>();
  if (graphic) graphic->setColor(tinted);
}

}  // namespace skimap
