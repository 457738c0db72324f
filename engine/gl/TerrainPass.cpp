// Terrain geometry, splat weights and the terrain shader.
#include "engine/gl/TerrainPass.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/gl/SceneLighting.h"
#include "engine/resources/Material.h"
#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

namespace engine::gl {
namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform vec3 uOrigin;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vNormal;
void main() {
  vLocal = aPosition;
  vWorld = aPosition + uOrigin;
  vNormal = aNormal;
  gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// LAYERS layers (the drawn ones, in splat channel order). Layer i: colour and normal map,
// tiling (1 / tile size along x and z, offset along x and z). The texture's columns (u) run
// along z, its rows (downwards) along x; a normal map's green points up the rows, i.e. toward
// -x on the ground.
constexpr const char* kFragmentShader = R"(
in vec3 vWorld;
in vec3 vLocal;
in vec3 vNormal;
uniform sampler2D uSplat;
uniform vec4 uChannel[LAYERS + 1];      // which splat channel carries layer i (a unit vector)
uniform vec3 uTerrainSize;
uniform sampler2D uColor[LAYERS + 1];   // one spare entry keeps the arrays legal for LAYERS 0
uniform sampler2D uNormal[LAYERS + 1];
uniform vec4 uTiling[LAYERS + 1];
uniform vec4 uTint;
out vec4 outColor;

const vec3 kBareGround = vec3(0.90, 0.91, 0.93);  // terrain without layers or weights
const float kEdgeBreakup = 0.8;                   // how far texture detail moves layer edges

struct Ground {
  vec3 color;
  vec3 normal;  // tangent space
};

vec2 tileUv(vec4 tiling) {
  return vec2((vLocal.z + tiling.w) * tiling.y, (vLocal.x + tiling.z) * tiling.x);
}

// The layer at its tile size; further away blended with a five-times larger copy of itself, so
// that the repetition of a small tile does not show as a grid across the valley.
Ground sampleLayer(vec4 tiling, sampler2D colorMap, sampler2D normalMap, float far) {
  vec2 uv = tileUv(tiling);
  vec3 near = texture(colorMap, uv).rgb;
  vec3 wide = texture(colorMap, uv * 0.2 + vec2(0.37, 0.61)).rgb;
  return Ground(mix(near, wide, far), texture(normalMap, uv).xyz * 2.0 - 1.0);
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

void main() {
  vec4 splat = splatWeights(vec2(vLocal.z / uTerrainSize.z, vLocal.x / uTerrainSize.x));
  vec4 w = vec4(0.0);
  for (int i = 0; i < LAYERS; ++i) w[i] = dot(splat, uChannel[i]);
  float far = smoothstep(40.0, 220.0, distance(vWorld, uCameraPosition)) * 0.5;
  Ground layer[LAYERS + 1];
  vec4 detail = vec4(0.5);
  // Sampler arrays are indexed with constants only, as GLSL 3.30 requires.
#define SAMPLE_LAYER(i) layer[i] = sampleLayer(uTiling[i], uColor[i], uNormal[i], far); detail[i] = brightness(layer[i].color)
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

  vec3 n = normalize(vNormal);
  // The texture's right (+z) and up (-x) directions, made perpendicular to the surface normal.
  const vec3 right = vec3(0.0, 0.0, 1.0);
  const vec3 up = vec3(-1.0, 0.0, 0.0);
  vec3 t = normalize(right - n * dot(n, right));
  vec3 b = normalize(up - n * dot(n, up) - t * dot(t, up));
  vec3 ts = length(tangentNormal) > 1e-4 ? normalize(tangentNormal) : vec3(0.0, 0.0, 1.0);
  vec3 normal = normalize(t * ts.x + b * ts.y + n * ts.z);

  vec3 lit = shade(albedo * uTint.rgb, normal);
  outColor = vec4(haze(lit, vWorld), 1.0);
}
)";

std::string fragmentSource(int layers) {
  return glslSource({"#define LAYERS " + std::to_string(layers) + "\n", kLightingGlsl, kFragmentShader});
}

}  // namespace

TerrainPass::TerrainPass(const Engine& engine, TextureCache& textures) : engine_(engine), textures_(textures) {
  for (int layers = 0; layers <= kMaxLayers; ++layers) programFor(layers);  // compile errors show at start
}

const ShaderProgram& TerrainPass::programFor(int layers) {
  auto& program = programs_[std::size_t(layers)];
  if (!program) {
    program = std::make_unique<ShaderProgram>("terrain with " + std::to_string(layers) + " layers",
                                              glslSource({kVertexShader}), fragmentSource(layers));
  }
  return *program;
}

void TerrainPass::uploadGeometry(const TerrainData& data, GpuTerrain& gpu) {
  const TerrainMesh mesh = TerrainMesh::build(data, kChunkCells);
  gpu.chunks = mesh.chunks;
  if (!gpu.vertexArray) {
    gpu.vertexArray = GlVertexArray::make();
    gpu.vertices = GlBuffer::make();
    gpu.indices = GlBuffer::make();
  }
  using Vertex = TerrainMesh::Vertex;
  glBindVertexArray(gpu.vertexArray.name());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.name());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.name());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  vertexAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
  vertexAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
  glBindVertexArray(0);
}

void TerrainPass::uploadSplat(const TerrainData& data, GpuTerrain& gpu) {
  const int n = data.alphamapResolution();
  const int layers = data.alphamapLayers();
  const std::span<const float> weights = data.alphamapWeights();

  // Only layers that carry weight somewhere are drawn; they take the channels in order.
  std::vector<int> weighted;
  for (int l = 0; l < layers; ++l) {
    for (std::size_t i = std::size_t(l); i < weights.size(); i += std::size_t(layers)) {
      if (weights[i] > 0) {
        weighted.push_back(l);
        break;
      }
    }
  }
  if (int(weighted.size()) > kMaxLayers && !gpu.warnedLayers) {
    Log::warning("a terrain has " + std::to_string(weighted.size()) + " splat layers with weight; the renderer draws the first " +
                 std::to_string(kMaxLayers));
    gpu.warnedLayers = true;
  }
  if (int(weighted.size()) > kMaxLayers) weighted.resize(kMaxLayers);
  gpu.drawnLayers = weighted;

  // Texel (column, row) of the splat texture is alphamap cell (column along z, row along x).
  std::vector<std::uint8_t> texels(std::size_t(n) * n * 4, 0);
  for (int c = 0; c < n; ++c) {
    for (int r = 0; r < n; ++r) {
      std::uint8_t* texel = &texels[(std::size_t(r) * n + c) * 4];
      for (std::size_t channel = 0; channel < weighted.size(); ++channel) {
        const float w = weights[(std::size_t(c) * n + r) * layers + std::size_t(weighted[channel])];
        texel[channel] = std::uint8_t(std::lround(std::clamp(w, 0.0f, 1.0f) * 255.0f));
      }
    }
  }
  if (!gpu.splat) gpu.splat = GlTexture::make();
  const ScratchUnit unit;
  glBindTexture(GL_TEXTURE_2D, gpu.splat.name());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  setLinearClampSampling();
  gpu.texels = std::move(texels);
}

// The channels that the weights' filter reads a non-zero texel of anywhere on a chunk: the
// texels under the chunk and two more on every side (the cubic B-spline's reach).
void TerrainPass::findChunkChannels(const TerrainData& data, GpuTerrain& gpu) const {
  const int n = data.alphamapResolution();
  const Vec3 size = data.size();
  gpu.chunkChannels.assign(gpu.chunks.size(), 0);
  if (n <= 0 || gpu.texels.size() != std::size_t(n) * n * 4 || size.x <= 0 || size.z <= 0) return;
  const auto texel = [n](float local, float extent) { return int(std::floor(local / extent * float(n))); };
  for (std::size_t i = 0; i < gpu.chunks.size(); ++i) {
    const Bounds& b = gpu.chunks[i].bounds;
    const int c0 = std::max(texel(b.min().z, size.z) - 2, 0), c1 = std::min(texel(b.max().z, size.z) + 2, n - 1);
    const int r0 = std::max(texel(b.min().x, size.x) - 2, 0), r1 = std::min(texel(b.max().x, size.x) + 2, n - 1);
    std::uint8_t channels = 0;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        const std::uint8_t* t = &gpu.texels[(std::size_t(r) * n + c) * 4];
        for (int k = 0; k < 4; ++k)
          if (t[k] != 0) channels = std::uint8_t(channels | (1 << k));
      }
    gpu.chunkChannels[i] = channels;
  }
}

TerrainPass::GpuTerrain& TerrainPass::copyOf(const std::shared_ptr<TerrainData>& data, DrawCounters& counters) {
  GpuTerrain& gpu = copies_[data.get()];
  if (gpu.data.lock() != data) gpu = GpuTerrain{};  // a new data object at a freed one's address
  gpu.data = data;
  const TerrainVersions& versions = data->versions();
  if (gpu.heightsVersion != versions.heights) {
    uploadGeometry(*data, gpu);
    gpu.chunkChannels.clear();
    gpu.heightsVersion = versions.heights;
    counters.bufferUploads += 2;
  }
  // The layer list decides which weights are drawn, so a change of either re-uploads the splat.
  const std::uint64_t splatVersion = versions.alphamap * 1000003ull + versions.layers;
  bool channelsStale = gpu.chunkChannels.size() != gpu.chunks.size();
  if (gpu.splatVersion != splatVersion) {
    uploadSplat(*data, gpu);
    gpu.splatVersion = splatVersion;
    ++counters.bufferUploads;
    channelsStale = true;
  }
  if (channelsStale) findChunkChannels(*data, gpu);
  return gpu;
}

void TerrainPass::bindLayers(const ShaderProgram& program, const TerrainData& data, const GpuTerrain& gpu,
                             std::uint8_t channels) {
  const auto& layers = data.splatLayers();
  std::vector<Vec4> tiling, channel;
  std::vector<GLint> colorUnits, normalUnits;
  for (std::size_t k = 0; k < gpu.drawnLayers.size(); ++k) {
    if ((channels & (1u << k)) == 0) continue;
    const std::size_t i = colorUnits.size();
    const SplatLayer& layer = layers[std::size_t(gpu.drawnLayers[k])];
    const GLuint color = layer.texture ? textures_.get(*layer.texture) : textures_.solid(255, 255, 255, 255);
    const GLuint normal = layer.normalMap ? textures_.get(*layer.normalMap) : textures_.solid(128, 128, 255, 255);
    const auto colorUnit = GLint(1 + i), normalUnit = GLint(1 + kMaxLayers + i);
    glActiveTexture(GLenum(GL_TEXTURE0 + colorUnit));
    glBindTexture(GL_TEXTURE_2D, color);
    glActiveTexture(GLenum(GL_TEXTURE0 + normalUnit));
    glBindTexture(GL_TEXTURE_2D, normal);
    colorUnits.push_back(colorUnit);
    normalUnits.push_back(normalUnit);
    const Vec2 tile = glm::max(layer.tileSize, Vec2{1e-3f});
    tiling.push_back({1.0f / tile.x, 1.0f / tile.y, layer.tileOffset.x, layer.tileOffset.y});
    Vec4 unit{0};
    unit[int(k)] = 1;
    channel.push_back(unit);
  }
  glActiveTexture(GL_TEXTURE0);
  if (colorUnits.empty()) return;
  glUniform1iv(program.location("uColor"), GLsizei(colorUnits.size()), colorUnits.data());
  glUniform1iv(program.location("uNormal"), GLsizei(normalUnits.size()), normalUnits.data());
  glUniform4fv(program.location("uTiling"), GLsizei(colorUnits.size()), &tiling[0].x);
  glUniform4fv(program.location("uChannel"), GLsizei(channel.size()), &channel[0].x);
}

// Makes the program for a chunk's channels current, with every uniform and texture it reads.
const ShaderProgram& TerrainPass::useProgram(std::uint8_t channels, const Terrain& terrain, const FrameView& view,
                                             const GpuTerrain& gpu) {
  const TerrainData& data = *terrain.terrainData();
  const ShaderProgram& program = programFor(std::popcount(channels));
  program.use();
  program.set("uViewProjection", view.viewProjection);
  program.set("uOrigin", terrain.position());
  program.set("uTerrainSize", data.size());
  setLightingUniforms(program, view);
  const Material* material = terrain.materialTemplate;
  const Color tint = material && material->hasColor(Material::kColor) ? material->color() : Color{};
  program.set("uTint", tint.toVec4());
  bindLayers(program, data, gpu, channels);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gpu.splat.name());
  program.set("uSplat", 0);
  return program;
}

void TerrainPass::drawTerrain(const Terrain& terrain, const FrameView& view, DrawCounters& counters) {
  const std::shared_ptr<TerrainData>& data = terrain.terrainData();
  GpuTerrain& gpu = copyOf(data, counters);
  const Vec3 origin = terrain.position();
  // Only the drawn layers' channels exist in the splat texture.
  const auto drawnChannels = std::uint8_t((1u << gpu.drawnLayers.size()) - 1u);

  // The chunks in view, nearest first, each at the level its distance allows.
  visible_.clear();
  for (std::size_t i = 0; i < gpu.chunks.size(); ++i) {
    const TerrainMesh::Chunk& chunk = gpu.chunks[i];
    const Bounds world{chunk.bounds.center + origin, chunk.bounds.extents};
    if (!view.camera->isVisible(world)) continue;
    const Vec3 nearest = glm::clamp(view.cameraPosition, world.min(), world.max());
    const float distance = glm::distance(nearest, view.cameraPosition);
    const int level = TerrainMesh::levelFor(chunk, distance, kLevelTolerance);
    visible_.push_back({&chunk.levels[std::size_t(level)], distance, std::uint8_t(gpu.chunkChannels[i] & drawnChannels)});
  }
  std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) { return a.distance < b.distance; });

  glBindVertexArray(gpu.vertexArray.name());
  int current = -1;
  for (const Visible& chunk : visible_) {
    if (chunk.channels != current) {
      useProgram(chunk.channels, terrain, view, gpu);
      current = chunk.channels;
    }
    glDrawElements(GL_TRIANGLES, chunk.level->indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(chunk.level->firstIndex * sizeof(std::uint32_t)));
    ++counters.drawCalls;
    counters.terrainTriangles += chunk.level->indexCount / 3;
  }
  glBindVertexArray(0);
}

void TerrainPass::draw(const FrameView& view, DrawCounters& counters) {
  std::erase_if(copies_, [](const auto& entry) { return entry.second.data.expired(); });
  const std::vector<Terrain*> terrains = engine_.findObjectsOfType<Terrain>();
  if (terrains.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the engine's front faces turn clockwise on screen
  for (const Terrain* terrain : terrains) {
    if (terrain->isActiveAndEnabled()) drawTerrain(*terrain, view, counters);
  }
}

}  // namespace engine::gl
