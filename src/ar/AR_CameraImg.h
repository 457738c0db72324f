// A raw image that shows the device camera's live picture: fitted to the picture's aspect
// ratio so that it covers its parent's rectangle, mirrored when the picture arrives mirrored,
// and turned by the picture's rotation angle so that it stands upright. The map's own
// augmented-reality view leaves the picture to the host (under the map's transparent sky), so
// the scene carries this component switched off; a host that wants the map to draw the
// picture switches it on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/MathTypes.h"

namespace engine {
class CameraSource;
class RawImage;
}  // namespace engine

namespace skimap {

/// The device camera's picture as a raw image (see the file comment).
class AR_CameraImg : public engine::Component {
 public:
  AR_CameraImg();

  engine::Ref<engine::RawImage> image;  ///< the raw image on this object

  /// The size and in-plane angle that make a picture of width x height, turned by
  /// rotationAngle degrees clockwise, cover an area of the given size.
  struct Fit {
    engine::Vec2 size{0};  ///< the image's rectangle, before the turn
    float angle = 0;       ///< in-plane angle, degrees (counter-clockwise positive)
  };
  /// The fit of a picture into an area (see Fit).
  static Fit fitPicture(int width, int height, int rotationAngle, engine::Vec2 area);

  void awake() override;
  void update() override;

 private:
  const engine::CameraSource* source() const;
};

}  // namespace skimap
