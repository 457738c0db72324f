// What every drawing pass needs to know about the frame: the main camera's matrices and
// position, the sky colour, and the light of the scene (a sun, a sky dome, distance haze).
#pragma once

#include "engine/math/MathTypes.h"

namespace engine {
class Camera;
}

namespace engine::gl {

class RenderTarget;

/// The scene's light: one directional sun plus hemispheric ambient, and haze toward the sky.
struct Lighting {
  Vec3 toSun = glm::normalize(Vec3{-0.45f, 0.75f, 0.5f});  ///< direction toward the sun (world)
  Vec3 sunColor{1.0f, 0.96f, 0.88f};                        ///< sun light, slightly warm
  float sunStrength = 0.75f;                                ///< diffuse share of the sun
  Vec3 groundBounce{0.42f, 0.40f, 0.38f};                   ///< ambient from below (lit ground)
  float ambientStrength = 0.5f;                             ///< ambient share of the sky dome
  float hazeStart = 0.25f;                                  ///< haze starts at this fraction of the far plane
  float hazeMax = 0.55f;                                    ///< strongest haze, at the far plane
};

/// The main camera's view of this frame.
struct FrameView {
  Mat4 view{1.0f};            ///< world to camera
  Mat4 projection{1.0f};      ///< camera to clip space
  Mat4 viewProjection{1.0f};  ///< world to clip space
  Vec3 cameraPosition{0};     ///< world position of the camera
  Vec3 skyColor{0.6f};        ///< the camera's background colour (RGB)
  float skyAlpha = 1;         ///< its alpha: 0 leaves the sky transparent for what lies under the target
  float farPlane = 1000;      ///< far clip distance
  int screenWidth = 1;        ///< the engine's screen width in pixels (UI coordinates)
  int screenHeight = 1;       ///< the engine's screen height in pixels
  int targetWidth = 1;        ///< pixels of the target drawn into (more than the screen's on high-density windows)
  int targetHeight = 1;       ///< rows of the target drawn into
  const Camera* camera = nullptr;  ///< the camera itself, for visibility tests
  RenderTarget* target = nullptr;  ///< the target drawn into
  Lighting light;             ///< the scene's light
};

}  // namespace engine::gl
