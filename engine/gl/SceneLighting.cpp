// Sun, sky ambient and haze: one small lighting model for the whole 3D view.
#include "engine/gl/SceneLighting.h"

namespace engine::gl {

// Holds the GLSL for lighting and for the depth pull, each with a function that sets its uniforms
// from the frame's view. The names in the strings and in the setters must match. Both setters
// write the same camera position, so either may run first. In shade() the sun term is 1 facing the
// sun, 0.15 at a right angle, and reaches zero only where the cosine falls below about -0.18.
const char* const kLightingGlsl = R"(
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunStrength;
uniform vec3 uSkyColor;
uniform vec3 uGroundBounce;
uniform float uAmbientStrength;
uniform vec3 uCameraPosition;
uniform float uHazeStart;
uniform float uHazeEnd;
uniform float uHazeMax;

// Lambert sun plus a sky dome: surfaces facing up take the (brightened) sky colour, surfaces
// facing down the light bounced off the ground; a soft wrap keeps shadowed slopes readable.
vec3 shade(vec3 albedo, vec3 normal) {
  vec3 n = normalize(normal);
  float sun = max(dot(n, uToSun) * 0.85 + 0.15, 0.0);
  vec3 skyLight = mix(uSkyColor, vec3(1.0), 0.55);
  vec3 ambient = mix(uGroundBounce, skyLight, n.y * 0.5 + 0.5) * uAmbientStrength;
  return albedo * (ambient + uSunColor * (sun * uSunStrength));
}

// Textures are premultiplied on upload: the colour before its alpha was multiplied in.
vec3 straightColor(vec4 texel) {
  return texel.a > 0.0 ? texel.rgb / texel.a : vec3(0.0);
}

// Far things fade toward the sky colour, which gives depth to the ridges.
vec3 haze(vec3 color, vec3 worldPosition) {
  float d = distance(worldPosition, uCameraPosition);
  float amount = smoothstep(uHazeStart, uHazeEnd, d) * uHazeMax;
  return mix(color, uSkyColor, amount);
}
)";

// With a pull of 0.004, a point 1000 units away moves to 996. The shift grows with distance, as
// does the coarseness of perspective depth.
const char* const kDepthPullGlsl = R"(
uniform vec3 uCameraPosition;
uniform float uDepthPull;
vec3 pullTowardCamera(vec3 world) {
  return uCameraPosition + (world - uCameraPosition) * (1.0 - uDepthPull);
}
)";

void setDepthPullUniforms(const ShaderProgram& program, const FrameView& view, float pull) {
  program.set("uCameraPosition", view.cameraPosition);
  program.set("uDepthPull", pull);
}

void setLightingUniforms(const ShaderProgram& program, const FrameView& view) {
  const Lighting& light = view.light;
  // shade() takes the dot product with this vector as a cosine, so it needs unit length; toSun
  // itself must not be zero.
  program.set("uToSun", glm::normalize(light.toSun));
  program.set("uSunColor", light.sunColor);
  program.set("uSunStrength", light.sunStrength);
  program.set("uSkyColor", view.skyColor);
  program.set("uGroundBounce", light.groundBounce);
  program.set("uAmbientStrength", light.ambientStrength);
  program.set("uCameraPosition", view.cameraPosition);
  // hazeStart is a fraction of the far plane: 0.4 with a far plane of 10000 starts the haze at
  // 4000. It must stay below 1, since smoothstep is undefined when its edges meet or cross.
  program.set("uHazeStart", light.hazeStart * view.farPlane);
  program.set("uHazeEnd", view.farPlane);
  program.set("uHazeMax", light.hazeMax);
}

}  // namespace engine::gl
