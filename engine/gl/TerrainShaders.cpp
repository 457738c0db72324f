// The terrain's GLSL: chunk vertices, the shared ground colour, and the two ways of shading it.
#include "engine/gl/TerrainShaders.h"

#include "engine/gl/SceneLighting.h"
#include "engine/gl/ShaderProgram.h"

namespace engine::gl::terrain_shaders {
namespace {

constexpr const char* kChunkVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform vec3 uOrigin;
out vec3 vLocal;
out vec3 vNormal;
void main() {
  vLocal = aPosition;
  vNormal = aNormal;
  gl_Position = uViewProjection * vec4(aPosition + uOrigin, 1.0);
}
)";

// The ground's colour at a point, with LAYERS layers (the drawn ones, in splat channel order).
// Layer i: colour and normal map, tiling (1 / tile size along x and z, offset along x and z).
// The texture's columns (u) run along z, its rows (downwards) along x; a normal map's green
// points up the rows, i.e. toward -x on the ground. GROUND_TEXTURE(map, uv, dx, dy) reads a
// layer's texture, with dx and dy the change of uv across one pixel.
constexpr const char* kGroundColor = R"(
uniform sampler2D uSplat;
uniform vec4 uChannel[LAYERS + 1];      // which splat channel carries layer i (a unit vector)
uniform vec3 uOrigin;
uniform vec3 uTerrainSize;
uniform sampler2D uColor[LAYERS + 1];   // one spare entry keeps the arrays legal for LAYERS 0
uniform sampler2D uNormal[LAYERS + 1];
uniform vec4 uTiling[LAYERS + 1];
uniform vec4 uTint;

const vec3 kBareGround = vec3(0.90, 0.91, 0.93);  // terrain without layers or weights
const float kEdgeBreakup = 0.8;                   // how far texture detail moves layer edges

struct Ground {
  vec3 color;
  vec3 normal;  // tangent space
};

// The layer at its tile size; further away blended with a five-times larger copy of itself, so
// that the repetition of a small tile does not show as a grid across the valley. `ground` is
// the point's (z, x), `dx` and `dy` their change across one pixel.
Ground sampleLayer(vec4 tiling, sampler2D colorMap, sampler2D normalMap, float far, vec2 ground, vec2 dx, vec2 dy) {
  vec2 uv = (ground + tiling.wz) * tiling.yx;
  dx *= tiling.yx;
  dy *= tiling.yx;
  vec3 near = GROUND_TEXTURE(colorMap, uv, dx, dy).rgb;
  vec3 wide = GROUND_TEXTURE(colorMap, uv * 0.2 + vec2(0.37, 0.61), dx * 0.2, dy * 0.2).rgb;
  return Ground(mix(near, wide, far), GROUND_TEXTURE(normalMap, uv, dx, dy).xyz * 2.0 - 1.0);
}

// Where two layers meet, each layer's own detail (its brightness about the middle) pushes its
// weight up or down, so that edges follow the ground's texture instead of the weight grid's
// cells. Pure cells (weight 0 or 1) keep their weight; the total stays as painted.
vec4 brokenUpWeights(vec4 w, vec4 detail) {
  vec4 edge = 4.0 * w * (1.0 - w);
  vec4 moved = max(w + (detail - 0.5) * kEdgeBreakup * edge, 0.0);
  float before = dot(w, vec4(1.0));
  float after = dot(moved, vec4(1.0));
  return after > 1e-4 ? moved * (before / after) : w;
}

float brightness(vec3 c) { return dot(c, vec3(0.3, 0.5, 0.2)); }

// The splat weights filtered with a cubic B-spline instead of bilinearly, so that painted
// regions have round outlines rather than the weight grid's staircase. The cubic's 4 x 4
// texel footprint is gathered with four bilinear fetches: along each axis the four B-spline
// weights w0..w3 pair up as (w0 + w1) at an offset between texels 0 and 1 and (w2 + w3)
// between texels 2 and 3.
vec4 splatWeights(vec2 uv) {
  vec2 size = vec2(textureSize(uSplat, 0));
  vec2 t = uv * size - 0.5;
  vec2 i = floor(t);
  vec2 f = t - i;
  vec2 f2 = f * f, f3 = f2 * f;
  vec2 w0 = (1.0 - 3.0 * f + 3.0 * f2 - f3) / 6.0;
  vec2 w1 = (4.0 - 6.0 * f2 + 3.0 * f3) / 6.0;
  vec2 w2 = (1.0 + 3.0 * f + 3.0 * f2 - 3.0 * f3) / 6.0;
  vec2 w3 = f3 / 6.0;
  vec2 g0 = w0 + w1, g1 = w2 + w3;
  vec2 p0 = (i - 0.5 + w1 / g0) / size;  // between texels i - 1 and i
  vec2 p1 = (i + 1.5 + w3 / g1) / size;  // between texels i + 1 and i + 2
  return g0.y * (g0.x * texture(uSplat, vec2(p0.x, p0.y)) + g1.x * texture(uSplat, vec2(p1.x, p0.y))) +
         g1.y * (g0.x * texture(uSplat, vec2(p0.x, p1.y)) + g1.x * texture(uSplat, vec2(p1.x, p1.y)));
}

// The lit, hazed colour of the ground at `local` (from the terrain's corner) with the smooth
// surface normal `surface` (not normalised); dx and dy: the change of (z, x) across one pixel.
vec3 groundColor(vec3 local, vec3 surface, vec2 dx, vec2 dy) {
  vec3 world = local + uOrigin;
  vec4 splat = splatWeights(vec2(local.z / uTerrainSize.z, local.x / uTerrainSize.x));
  vec4 w = vec4(0.0);
  for (int i = 0; i < LAYERS; ++i) w[i] = dot(splat, uChannel[i]);
  float far = smoothstep(40.0, 220.0, distance(world, uCameraPosition)) * 0.5;
  Ground layer[LAYERS + 1];
  vec4 detail = vec4(0.5);
  // Sampler arrays are indexed with constants only, as GLSL 3.30 requires.
#define SAMPLE_LAYER(i) layer[i] = sampleLayer(uTiling[i], uColor[i], uNormal[i], far, local.zx, dx, dy); detail[i] = brightness(layer[i].color)
#if LAYERS > 0
  SAMPLE_LAYER(0);
#endif
#if LAYERS > 1
  SAMPLE_LAYER(1);
#endif
#if LAYERS > 2
  SAMPLE_LAYER(2);
#endif
#if LAYERS > 3
  SAMPLE_LAYER(3);
#endif
  vec4 weight = brokenUpWeights(w, detail);
  vec3 albedo = vec3(0.0);
  vec3 tangentNormal = vec3(0.0);
  for (int i = 0; i < LAYERS; ++i) {
    albedo += weight[i] * layer[i].color;
    tangentNormal += weight[i] * layer[i].normal;
  }
  float total = LAYERS > 0 ? dot(w, vec4(1.0)) : 0.0;
  float bare = 1.0 - clamp(total * 20.0, 0.0, 1.0);
  albedo += bare * kBareGround;
  tangentNormal = mix(tangentNormal, vec3(0.0, 0.0, 1.0), bare);

  vec3 n = normalize(surface);
  // The texture's right (+z) and up (-x) directions, made perpendicular to the surface normal.
  const vec3 right = vec3(0.0, 0.0, 1.0);
  const vec3 up = vec3(-1.0, 0.0, 0.0);
  vec3 t = normalize(right - n * dot(n, right));
  vec3 b = normalize(up - n * dot(n, up) - t * dot(t, up));
  vec3 ts = length(tangentNormal) > 1e-4 ? normalize(tangentNormal) : vec3(0.0, 0.0, 1.0);
  vec3 normal = normalize(t * ts.x + b * ts.y + n * ts.z);

  vec3 lit = shade(albedo * uTint.rgb, normal);
  return haze(lit, world);
}
)";

constexpr const char* kForwardMain = R"(
in vec3 vLocal;
in vec3 vNormal;
out vec4 outColor;
void main() {
  // Texture reads take their derivatives themselves; dx and dy are not used.
  outColor = vec4(groundColor(vLocal, vNormal, vec2(0.0), vec2(0.0)), 1.0);
}
)";

// The smooth normal of a heightfield points up, so its x and z say it all: they are kept as
// 11 and 12 bits of the mantissa of a float in [1, 2), which the 32-bit position target keeps
// as they are (the packing never makes a NaN or a denormal).
constexpr const char* kNormalPacking = R"(
float packNormal(vec3 normal) {
  vec3 n = normalize(normal);
  uint x = uint(round(clamp(n.x * 0.5 + 0.5, 0.0, 1.0) * 2047.0));
  uint z = uint(round(clamp(n.z * 0.5 + 0.5, 0.0, 1.0) * 4095.0));
  return uintBitsToFloat(0x3f800000u | (x << 12) | z);
}
vec3 unpackNormal(float stored) {
  uint bits = floatBitsToUint(stored);
  float x = float((bits >> 12) & 0x7ffu) / 2047.0 * 2.0 - 1.0;
  float z = float(bits & 0xfffu) / 4095.0 * 2.0 - 1.0;
  return vec3(x, sqrt(max(1.0 - x * x - z * z, 0.0)), z);
}
)";

// The ground buffer: position and packed normal, and the change of (z, x) across a pixel.
constexpr const char* kGroundBufferMain = R"(
in vec3 vLocal;
in vec3 vNormal;
layout(location = 0) out vec4 outPosition;
layout(location = 1) out vec4 outSlope;
void main() {
  outPosition = vec4(vLocal, packNormal(vNormal));
  outSlope = vec4(dFdx(vLocal.zx), dFdy(vLocal.zx));
}
)";

// One triangle that covers the screen, at the depth that selects the pixels of one set of layers.
constexpr const char* kFullScreenVertex = R"(
uniform float uDepth;
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(corner * 2.0 - 1.0, uDepth * 2.0 - 1.0, 1.0);
}
)";

// The layers whose weights the ground's splat filter reads at each pixel, as a depth: set k of
// the 16 sets of channels is depth (k + 0.5) / 16. `uReach` holds, per splat cell, the channels
// with weight within reach of a point in the cell (the filter's 4 x 4 texels and one more on
// every side).
constexpr const char* kLayerSetMain = R"(
uniform sampler2D uGroundPosition;
uniform usampler2D uReach;
uniform vec3 uTerrainSize;
void main() {
  vec4 position = texelFetch(uGroundPosition, ivec2(gl_FragCoord.xy), 0);
  if (position.w == 0.0) discard;  // no ground: the packed normal is at least 1
  vec3 local = position.xyz;
  ivec2 size = textureSize(uReach, 0);
  vec2 t = vec2(local.z / uTerrainSize.z, local.x / uTerrainSize.x) * vec2(size) - 0.5;
  ivec2 cell = clamp(ivec2(floor(t)), ivec2(0), size - 1);
  uint channels = texelFetch(uReach, cell, 0).r;
  gl_FragDepth = (float(channels) + 0.5) / 16.0;
}
)";

constexpr const char* kGroundBufferShadingMain = R"(
uniform sampler2D uGroundPosition;
uniform sampler2D uGroundSlope;
out vec4 outColor;
void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  vec4 position = texelFetch(uGroundPosition, pixel, 0);
  vec4 slope = texelFetch(uGroundSlope, pixel, 0);
  outColor = vec4(groundColor(position.xyz, unpackNormal(position.w), slope.xy, slope.zw), 1.0);
}
)";

std::string layersDefine(int layers) { return "#define LAYERS " + std::to_string(layers) + "\n"; }

}  // namespace

std::string chunkVertex() { return glslSource({kChunkVertex}); }

std::string forwardFragment(int layers) {
  return glslSource({layersDefine(layers), "#define GROUND_TEXTURE(map, uv, dx, dy) texture(map, uv)\n",
                     kLightingGlsl, kGroundColor, kForwardMain});
}

std::string groundBufferFragment() { return glslSource({kNormalPacking, kGroundBufferMain}); }

std::string layerSetFragment() { return glslSource({kLayerSetMain}); }

std::string fullScreenVertex() { return glslSource({kFullScreenVertex}); }

std::string groundBufferShadingFragment(int layers) {
  return glslSource({layersDefine(layers), "#define GROUND_TEXTURE(map, uv, dx, dy) textureGrad(map, uv, dx, dy)\n",
                     kLightingGlsl, kGroundColor, kNormalPacking, kGroundBufferShadingMain});
}

}  // namespace engine::gl::terrain_shaders
