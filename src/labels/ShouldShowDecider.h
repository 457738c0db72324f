// The per-kind rules that a plate's visibility checker asks before anything else: a slope plate
// shows only when its segment is long enough on screen, a long-name plate only when its text fits
// along its segment, a lift marker only when the lift is near enough and long enough on screen.
//
// Screen lengths are in screen pixels: the distance between the screen projections of the first
// and the last point, depth included. Label widths are kept in canvas units, as the plates are
// laid out, and turned into pixels with the plate's scale on screen when compared.
#pragma once

#include "engine/math/MathTypes.h"

#include <cstdint>
#include <memory>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace skimap {

struct Lift;
struct Segment;

/// A plate kind's own visibility rule.
class ShouldShowDecider {
 public:
  virtual ~ShouldShowDecider() = default;
  /// True when the plate may show.
  virtual bool ShouldShow() = 0;
  /// Gives the rule the engine (for the main camera) and the plate (for its scale on screen).
  void bind(engine::Engine& engine, const engine::SceneObject& plate);

 protected:
  /// Distance between the screen projections of two world points, pixels with depth; 0 without
  /// a main camera.
  float screenLength(const engine::Vec3& from, const engine::Vec3& to) const;
  /// Distance from the main camera to a world point; the largest float without a camera.
  float cameraDistance(const engine::Vec3& point) const;
  /// Screen pixels per canvas unit of the plate (1 before it is bound).
  float pixelsPerUnit() const;

 private:
  engine::Engine* engine_ = nullptr;
  const engine::SceneObject* plate_ = nullptr;
};

/// Short-name slope plates: the segment must be longer on screen than the threshold.
class SlopeShouldShowDecider : public ShouldShowDecider {
 public:
  /// The rule for a segment (kept alive by the pointer) with a threshold in screen pixels.
  SlopeShouldShowDecider(std::shared_ptr<const Segment> segment, float showThreshold, std::int32_t distanceForCapping);
  bool ShouldShow() override;

  std::shared_ptr<const Segment> segment;  ///< the plate's segment
  float showThreshold;                     ///< least screen length, pixels
  std::int32_t distanceForCapping;         ///< stored, not read
};

/// Long-name slope plates: near enough, and the text fits into 70 % of the segment on screen.
class SlopeNameShouldShowDecider : public ShouldShowDecider {
 public:
  /// Camera distance beyond which a long name never shows, world units.
  static constexpr float kMaxDistance = 800;
  /// Share of the segment's screen length the text may take.
  static constexpr float kFitShare = 0.7f;

  /// The rule for a segment with the plate's width in canvas units.
  SlopeNameShouldShowDecider(std::shared_ptr<const Segment> segment, float labelWidth, std::int32_t distanceForCapping);
  bool ShouldShow() override;

  std::shared_ptr<const Segment> segment;  ///< the plate's segment
  float labelWidth;                        ///< the plate's width, canvas units
  std::int32_t distanceForCapping;         ///< stored, not read
};

/// Lift markers: within the capping distance and longer on screen than the marker.
class LiftShouldShowDecider : public ShouldShowDecider {
 public:
  /// The rule for a lift with its distance limit in world units (0 hides it everywhere).
  LiftShouldShowDecider(std::shared_ptr<const Lift> lift, std::int32_t distanceForCapping);
  bool ShouldShow() override;

  std::shared_ptr<const Lift> lift;   ///< the marker's lift
  bool LongName = true;               ///< not read
  bool LabelOnOff = true;             ///< the last length test's result
  float labelWidth = 64;              ///< the marker's width, canvas units
  engine::SceneObject* labelBG = nullptr;  ///< not read
  std::int32_t distanceForCapping;    ///< distance limit, world units
};

}  // namespace skimap
