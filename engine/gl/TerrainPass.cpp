// Terrain geometry, splat weights and the terrain shader.
#include "engine/gl/TerrainPass.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/gl/SceneLighting.h"
#include "engine/resources/Material.h"
#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::gl {
namespace {

constexpr const char* kVertexShader = R"(#version 330 core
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

// Layer i: colour and normal map, tiling (1 / tile size along x and z, offset along x and z).
// The texture's columns (u) run along z, its rows (downwards) along x; a normal map's green
// points up the rows, i.e. toward -x on the ground.
constexpr const char* kFragmentShader = R"(
in vec3 vWorld;
in vec3 vLocal;
in vec3 vNormal;
uniform sampler2D uSplat;
uniform vec3 uTerrainSize;
uniform int uLayerCount;
uniform sampler2D uColor0, uColor1, uColor2, uColor3;
uniform sampler2D uNormal0, uNormal1, uNormal2, uNormal3;
uniform vec4 uTiling[4];
uniform vec4 uTint;
out vec4 outColor;

const vec3 kBareGround = vec3(0.90, 0.91, 0.93);  // terrain without layers or weights

vec2 tileUv(vec4 tiling) {
  return vec2((vLocal.z + tiling.w) * tiling.y, (vLocal.x + tiling.z) * tiling.x);
}

// The texture at its tile size, blended with a five-times larger copy of itself further away,
// so that the repetition of a small tile does not show as a grid across the valley.
vec3 tiledColor(sampler2D colorMap, vec2 uv, float far) {
  vec3 near = texture(colorMap, uv).rgb;
  vec3 wide = texture(colorMap, uv * 0.2 + vec2(0.37, 0.61)).rgb;
  return mix(near, wide, far);
}

void addLayer(int index, float weight, sampler2D colorMap, sampler2D normalMap, float far,
              inout vec3 albedo, inout vec3 tangentNormal) {
  if (index >= uLayerCount || weight <= 0.0) return;
  vec2 uv = tileUv(uTiling[index]);
  albedo += weight * tiledColor(colorMap, uv, far);
  tangentNormal += weight * (texture(normalMap, uv).xyz * 2.0 - 1.0);
}

void main() {
  vec4 w = texture(uSplat, vec2(vLocal.z / uTerrainSize.z, vLocal.x / uTerrainSize.x));
  float far = smoothstep(40.0, 220.0, distance(vWorld, uCameraPosition)) * 0.5;
  vec3 albedo = vec3(0.0);
  vec3 tangentNormal = vec3(0.0);
  addLayer(0, w.r, uColor0, uNormal0, far, albedo, tangentNormal);
  addLayer(1, w.g, uColor1, uNormal1, far, albedo, tangentNormal);
  addLayer(2, w.b, uColor2, uNormal2, far, albedo, tangentNormal);
  addLayer(3, w.a, uColor3, uNormal3, far, albedo, tangentNormal);
  float total = uLayerCount > 0 ? dot(w, vec4(1.0)) : 0.0;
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

std::string fragmentSource() { return std::string("#version 330 core\n") + kLightingGlsl + kFragmentShader; }

struct TerrainVertex {
  Vec3 position;
  Vec3 normal;
};

}  // namespace

TerrainPass::TerrainPass(const Engine& engine, TextureCache& textures)
    : engine_(engine), textures_(textures), program_("terrain", kVertexShader, fragmentSource()) {}

void TerrainPass::uploadGeometry(const TerrainData& data, GpuTerrain& gpu) {
  const int r = data.heightmapResolution();
  const int cells = r - 1;
  const int chunksPerSide = (cells + kChunkCells - 1) / kChunkCells;
  std::vector<TerrainVertex> vertices;
  std::vector<std::uint32_t> indices;
  vertices.reserve(std::size_t(r + chunksPerSide) * (r + chunksPerSide));
  indices.reserve(std::size_t(cells) * cells * 6);
  gpu.chunks.clear();

  // Each chunk has its own block of vertices, so its triangles index a compact range; the
  // triangles follow the data's own split of each cell (A, D, B) and (A, C, D).
  for (int cx = 0; cx < chunksPerSide; ++cx) {
    for (int cz = 0; cz < chunksPerSide; ++cz) {
      const int x0 = cx * kChunkCells, z0 = cz * kChunkCells;
      const int nx = std::min(kChunkCells, cells - x0), nz = std::min(kChunkCells, cells - z0);
      const auto base = std::uint32_t(vertices.size());
      Vec3 lo{1e30f}, hi{-1e30f};
      for (int ix = x0; ix <= x0 + nx; ++ix) {
        for (int iz = z0; iz <= z0 + nz; ++iz) {
          const Vec3 p = data.samplePosition(ix, iz);
          vertices.push_back({p, data.sampleNormal(ix, iz)});
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
      }
      Chunk chunk{Bounds::fromMinMax(lo, hi), GLsizei(nx * nz * 6), indices.size()};
      const auto row = std::uint32_t(nz + 1);
      for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < nz; ++j) {
          const std::uint32_t a = base + std::uint32_t(i) * row + std::uint32_t(j);
          const std::uint32_t b = a + row, c = a + 1, d = a + row + 1;
          indices.insert(indices.end(), {a, d, b, a, c, d});
        }
      }
      gpu.chunks.push_back(chunk);
    }
  }

  if (!gpu.vertexArray) {
    gpu.vertexArray = GlVertexArray::make();
    gpu.vertices = GlBuffer::make();
    gpu.indices = GlBuffer::make();
  }
  glBindVertexArray(gpu.vertexArray.name());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.name());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(TerrainVertex)), vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.name());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TerrainVertex),
                        reinterpret_cast<void*>(offsetof(TerrainVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(TerrainVertex),
                        reinterpret_cast<void*>(offsetof(TerrainVertex, normal)));
  glBindVertexArray(0);
}

void TerrainPass::uploadSplat(const TerrainData& data, GpuTerrain& gpu) {
  // Texel (column, row) of the splat texture is alphamap cell (column along z, row along x).
  const int n = data.alphamapResolution();
  const int layers = data.alphamapLayers();
  const std::span<const float> weights = data.alphamapWeights();
  std::vector<std::uint8_t> texels(std::size_t(n) * n * 4, 0);
  for (int c = 0; c < n; ++c) {
    for (int r = 0; r < n; ++r) {
      std::uint8_t* texel = &texels[(std::size_t(r) * n + c) * 4];
      for (int l = 0; l < std::min(layers, kMaxLayers); ++l) {
        const float w = weights[(std::size_t(c) * n + r) * layers + l];
        texel[l] = std::uint8_t(std::lround(std::clamp(w, 0.0f, 1.0f) * 255.0f));
      }
    }
  }
  if (!gpu.splat) gpu.splat = GlTexture::make();
  const ScratchUnit unit;
  glBindTexture(GL_TEXTURE_2D, gpu.splat.name());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

TerrainPass::GpuTerrain& TerrainPass::copyOf(const std::shared_ptr<TerrainData>& data, DrawCounters& counters) {
  GpuTerrain& gpu = copies_[data.get()];
  if (gpu.data.lock() != data) gpu = GpuTerrain{};  // a new data object at a freed one's address
  gpu.data = data;
  const TerrainVersions& versions = data->versions();
  if (gpu.heightsVersion != versions.heights) {
    uploadGeometry(*data, gpu);
    gpu.heightsVersion = versions.heights;
    counters.bufferUploads += 2;
  }
  if (gpu.alphamapVersion != versions.alphamap + versions.layers) {
    uploadSplat(*data, gpu);
    gpu.alphamapVersion = versions.alphamap + versions.layers;
    ++counters.bufferUploads;
  }
  return gpu;
}

void TerrainPass::bindLayers(const Terrain& terrain, const TerrainData& data, GpuTerrain& gpu) {
  const auto& layers = data.splatLayers();
  if (int(layers.size()) > kMaxLayers && !gpu.warnedLayers) {
    Log::warning("terrain \"" + terrain.sceneObject().name() + "\" has " + std::to_string(layers.size()) +
                 " splat layers; the renderer draws the first " + std::to_string(kMaxLayers));
    gpu.warnedLayers = true;
  }
  const int count = std::min(int(layers.size()), kMaxLayers);
  program_.set("uLayerCount", count);
  Vec4 tiling[kMaxLayers]{};
  for (int i = 0; i < kMaxLayers; ++i) {
    const SplatLayer* layer = i < count ? &layers[std::size_t(i)] : nullptr;
    const GLuint color = layer && layer->texture ? textures_.get(*layer->texture) : textures_.solid(255, 255, 255, 255);
    const GLuint normal = layer && layer->normalMap ? textures_.get(*layer->normalMap) : textures_.solid(128, 128, 255, 255);
    glActiveTexture(GLenum(GL_TEXTURE1 + i));
    glBindTexture(GL_TEXTURE_2D, color);
    glActiveTexture(GLenum(GL_TEXTURE1 + kMaxLayers + i));
    glBindTexture(GL_TEXTURE_2D, normal);
    program_.set("uColor" + std::to_string(i), 1 + i);
    program_.set("uNormal" + std::to_string(i), 1 + kMaxLayers + i);
    if (layer) {
      const Vec2 tile = glm::max(layer->tileSize, Vec2{1e-3f});
      tiling[i] = {1.0f / tile.x, 1.0f / tile.y, layer->tileOffset.x, layer->tileOffset.y};
    }
  }
  glUniform4fv(program_.location("uTiling"), kMaxLayers, &tiling[0].x);
}

void TerrainPass::drawTerrain(const Terrain& terrain, const FrameView& view, DrawCounters& counters) {
  const std::shared_ptr<TerrainData>& data = terrain.terrainData();
  GpuTerrain& gpu = copyOf(data, counters);
  const Vec3 origin = terrain.position();

  program_.use();
  program_.set("uViewProjection", view.viewProjection);
  program_.set("uOrigin", origin);
  program_.set("uTerrainSize", data->size());
  setLightingUniforms(program_, view);
  const Color tint = terrain.materialTemplate && terrain.materialTemplate->hasColor(Material::kColor)
                         ? terrain.materialTemplate->color()
                         : Color{};
  program_.set("uTint", tint.toVec4());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gpu.splat.name());
  program_.set("uSplat", 0);
  bindLayers(terrain, *data, gpu);

  glBindVertexArray(gpu.vertexArray.name());
  for (const Chunk& chunk : gpu.chunks) {
    const Bounds world{chunk.localBounds.center + origin, chunk.localBounds.extents};
    if (!view.camera->isVisible(world)) continue;
    glDrawElements(GL_TRIANGLES, chunk.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(chunk.firstIndex * sizeof(std::uint32_t)));
    ++counters.drawCalls;
  }
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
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
