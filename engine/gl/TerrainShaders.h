// The terrain's GLSL sources. The ground's colour (splat weights, layers, normal maps, light and
// haze) is one function, `groundColor`, that two ways of drawing share:
//
// - forward: every chunk's fragments are shaded as they are rasterised (multisampled targets,
//   and graphics hardware, where small triangles cost little);
// - shaded once per pixel: the chunks only write where the ground is (local position, normal,
//   the texture coordinates' change across the pixel) into a ground buffer; a full-screen pass
//   writes as each pixel's depth which layers have weight there, and one full-screen pass per
//   set of layers, drawn at that set's depth, shades each of its pixels once with only those
//   layers. Software rasterisers shade blocks of 4 x 4
//   pixels per triangle, so the far terrain's triangles of two or three pixels each would
//   otherwise run the layer sampling many times over for every pixel.
//
// Both read the same texture levels: the forward shader's implicit derivatives are the ones
// the ground buffer keeps, and the full-screen pass hands them to textureGrad.
#pragma once

#include <string>

namespace engine::gl::terrain_shaders {

/// The chunks' vertex shader (both ways).
std::string chunkVertex();
/// The forward fragment shader for `layers` layers.
std::string forwardFragment(int layers);
/// The fragment shader that writes the ground buffer.
std::string groundBufferFragment();
/// The fragment shader that writes each pixel's set of layers as its depth.
std::string layerSetFragment();
/// The full-screen vertex shader of the once-per-pixel shading (at depth uDepth).
std::string fullScreenVertex();
/// The once-per-pixel shading's fragment shader for `layers` layers.
std::string groundBufferShadingFragment(int layers);

}  // namespace engine::gl::terrain_shaders
