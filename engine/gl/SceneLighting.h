// The light shared by everything lit in the 3D view (terrain, meshes): GLSL functions for a sun
// with a hemispheric sky ambient and a distance haze toward the sky colour, and the code that
// sets their uniforms from a frame's view.
#pragma once

#include "engine/gl/FrameView.h"
#include "engine/gl/ShaderProgram.h"

namespace engine::gl {

/// GLSL (version 330 core) declaring the light uniforms and the functions
/// `vec3 shade(vec3 albedo, vec3 normal)`, `vec3 haze(vec3 color, vec3 worldPosition)` and
/// `vec3 straightColor(vec4 premultipliedTexel)`.
extern const char* const kLightingGlsl;

/// GLSL for vertex shaders of things lying on the ground (lines, ground meshes):
/// `vec3 pullTowardCamera(vec3 world)` moves a point along its view ray toward the camera by
/// the fraction uDepthPull of its distance: the same place on screen, a little nearer in depth,
/// so that it wins the depth test against the terrain it lies on but not against a ridge.
extern const char* const kDepthPullGlsl;

/// Fraction of the distance that kDepthPullGlsl moves ground things toward the camera.
inline constexpr float kDepthPull = 0.004f;

/// Sets the uniforms of kLightingGlsl on the current program.
void setLightingUniforms(const ShaderProgram& program, const FrameView& view);

/// Sets the uniforms of kDepthPullGlsl on the current program.
void setDepthPullUniforms(const ShaderProgram& program, const FrameView& view, float pull = kDepthPull);

}  // namespace engine::gl
