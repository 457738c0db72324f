// The light shared by everything lit in the 3D view (terrain, meshes): GLSL functions for a sun
// with a hemispheric sky ambient and a distance haze toward the sky colour, and the code that
// sets their uniforms from a frame's view.
#pragma once

#include "engine/gl/FrameView.h"
#include "engine/gl/ShaderProgram.h"

namespace engine::gl {

/// GLSL (version 330 core) declaring the light uniforms and two functions:
/// `vec3 shade(vec3 albedo, vec3 normal)` and `vec3 haze(vec3 color, vec3 worldPosition)`.
extern const char* const kLightingGlsl;

/// Sets the uniforms of kLightingGlsl on the current program.
void setLightingUniforms(const ShaderProgram& program, const FrameView& view);

}  // namespace engine::gl
