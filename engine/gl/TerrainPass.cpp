// Terrain geometry, splat weights and the terrain shader.
#include "engine/gl/TerrainPass.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/gl/SceneLighting.h"
#include "engine/gl/TerrainShaders.h"
#include "engine/resources/Material.h"
#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

namespace engine::gl {
namespace {

// Texture unit of the splat cells' reach in the layer-set pass.
constexpr int kReachUnit = 12;
// Depth at which the pixels of the layers of channels `set` are drawn.
float layerSetDepth(int set) { return (float(set) + 0.5f) / 16.0f; }

std::unique_ptr<ShaderProgram> groundProgram(const char* kind, int layers, const std::string& vertex,
                                             const std::string& fragment) {
  return std::make_unique<ShaderProgram>(std::string(kind) + " with " + std::to_string(layers) + " layers", vertex,
                                         fragment);
}

}  // namespace

TerrainPass::TerrainPass(const Engine& engine, TextureCache& textures, const RendererOptions& options, bool software)
    : engine_(engine),
      textures_(textures),
      options_(options),
      software_(software),
      copiesImages_(TerrainImageCache::supported()) {
  // Compile errors show at start.
  for (int layers = 0; layers <= kMaxLayers; ++layers) {
    forward_[std::size_t(layers)] = groundProgram("terrain", layers, terrain_shaders::chunkVertex(),
                                                  terrain_shaders::forwardFragment(layers));
  }
  if (options_.shadeTerrainOncePerPixel.value_or(software_)) compileOncePerPixelPrograms();
}

void TerrainPass::compileOncePerPixelPrograms() {
  if (groundBufferWriter_) return;
  groundBufferWriter_ = std::make_unique<ShaderProgram>("terrain ground buffer", terrain_shaders::chunkVertex(),
                                                        terrain_shaders::groundBufferFragment());
  layerSetWriter_ = std::make_unique<ShaderProgram>("terrain layer sets", terrain_shaders::fullScreenVertex(),
                                                    terrain_shaders::layerSetFragment());
  for (int layers = 0; layers <= kMaxLayers; ++layers) {
    groundShading_[std::size_t(layers)] = groundProgram("terrain ground shading", layers,
                                                        terrain_shaders::fullScreenVertex(),
                                                        terrain_shaders::groundBufferShadingFragment(layers));
  }
  fullScreen_ = GlVertexArray::make();
}

void TerrainPass::startMeshesOfHiddenTerrains(const std::vector<Terrain*>& terrains) {
  // A terrain is hidden while its area loads; its mesh is pure data of its heights, built on a
  // worker thread meanwhile instead of at the first draw on the main thread. Nothing writes the
  // heights while the terrain is hidden; a newer version builds again at the draw.
  std::erase_if(pendingMeshes_, [](const auto& entry) { return entry.second.data.use_count() == 1; });
  for (const Terrain* terrain : terrains) {
    const std::shared_ptr<TerrainData>& data = terrain->terrainData();
    if (!data || terrain->isActiveAndEnabled()) continue;
    const std::uint64_t heights = data->versions().heights;
    const auto copy = copies_.find(data.get());
    if (copy != copies_.end() && copy->second.data.lock() == data && copy->second.heightsVersion == heights) continue;
    const auto pending = pendingMeshes_.find(data.get());
    if (pending != pendingMeshes_.end() && pending->second.data == data && pending->second.heightsVersion == heights)
      continue;
    std::shared_ptr<const TerrainData> held = data;
    std::future<TerrainMesh> mesh =
        std::async(std::launch::async, [held] { return TerrainMesh::build(*held, kChunkCells, 4, kLevelCells); });
    pendingMeshes_[data.get()] = PendingMesh{std::move(held), heights, std::move(mesh)};
  }
}

TerrainMesh TerrainPass::meshOf(const TerrainData& data) {
  const auto pending = pendingMeshes_.find(&data);
  if (pending != pendingMeshes_.end()) {
    PendingMesh started = std::move(pending->second);
    pendingMeshes_.erase(pending);
    if (started.data.get() == &data && started.heightsVersion == data.versions().heights) return started.mesh.get();
  }
  return TerrainMesh::build(data, kChunkCells, 4, kLevelCells);
}

void TerrainPass::uploadGeometry(const TerrainData& data, GpuTerrain& gpu) {
  const TerrainMesh mesh = meshOf(data);
  gpu.chunks = mesh.chunks;
  if (!gpu.vertexArray) {
    gpu.vertexArray = GlVertexArray::make();
    gpu.vertices = GlBuffer::make();
  }
  using Vertex = TerrainMesh::Vertex;
  glBindVertexArray(gpu.vertexArray.name());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.name());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  gpu.indices.setMeshIndices(mesh.indices);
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
  uploadReach(n, gpu);
}

// Per splat cell (the cell a point's filter footprint starts from, one texel left of and below
// it): the channels of the texels from two before to three after it, one more on every side
// than the cubic B-spline reads, so that no rounding of a position can leave a layer out.
void TerrainPass::uploadReach(int n, GpuTerrain& gpu) {
  std::vector<std::uint8_t> channels(gpu.texels.size() / 4, 0);
  for (std::size_t i = 0; i < channels.size(); ++i)
    for (int k = 0; k < 4; ++k)
      if (gpu.texels[i * 4 + std::size_t(k)] != 0) channels[i] = std::uint8_t(channels[i] | (1 << k));
  // Separable: along the rows, then along the columns.
  const auto spread = [n](const std::vector<std::uint8_t>& in, bool alongRows) {
    std::vector<std::uint8_t> out(in.size(), 0);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        std::uint8_t any = 0;
        for (int d = -2; d <= 3; ++d) {
          const int rr = alongRows ? r : std::clamp(r + d, 0, n - 1), cc = alongRows ? std::clamp(c + d, 0, n - 1) : c;
          any = std::uint8_t(any | in[std::size_t(rr) * n + cc]);
        }
        out[std::size_t(r) * n + c] = any;
      }
    return out;
  };
  gpu.reachTexels = spread(spread(channels, true), false);
  if (!gpu.reach) gpu.reach = GlTexture::make();
  const ScratchUnit unit;
  glBindTexture(GL_TEXTURE_2D, gpu.reach.name());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8UI, n, n, 0, GL_RED_INTEGER, GL_UNSIGNED_BYTE, gpu.reachTexels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

// The channels that the weights' filter reads a non-zero texel of anywhere on a chunk: the
// texels under the chunk and two more on every side (the cubic B-spline's reach).
void TerrainPass::findChunkChannels(const TerrainData& data, GpuTerrain& gpu) const {
  const int n = data.alphamapResolution();
  const Vec3 size = data.size();
  gpu.chunkChannels.assign(gpu.chunks.size(), 0);
  gpu.chunkLayerSets.assign(gpu.chunks.size(), 1);  // the empty set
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
    // The cells a point of the chunk starts its filter footprint from.
    std::uint16_t sets = 0;
    const int cc0 = std::max(texel(b.min().z, size.z) - 1, 0), cc1 = std::min(texel(b.max().z, size.z) + 1, n - 1);
    const int cr0 = std::max(texel(b.min().x, size.x) - 1, 0), cr1 = std::min(texel(b.max().x, size.x) + 1, n - 1);
    for (int r = cr0; r <= cr1; ++r)
      for (int c = cc0; c <= cc1; ++c) sets = std::uint16_t(sets | (1u << gpu.reachTexels[std::size_t(r) * n + c]));
    gpu.chunkLayerSets[i] = sets;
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

// Makes a ground-shading program current for chunks with `channels`, with every uniform and
// texture it reads.
void TerrainPass::useGroundProgram(const ShaderProgram& program, std::uint8_t channels, const Terrain& terrain,
                                   const FrameView& view, const GpuTerrain& gpu) {
  const TerrainData& data = *terrain.terrainData();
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
}

// The chunks to draw (VisibleChunks), nearest first, and their indices in the terrain's chunk
// index buffer. When `byChannels`, grouped by their channels: groups in the order of their
// nearest chunk, chunks nearest first within a group.
void TerrainPass::findVisibleGroups(const Terrain& terrain, const FrameView& view, GpuTerrain& gpu, bool byChannels,
                                    DrawCounters& counters) {
  ChunkView chunkView;
  chunkView.camera = view.camera;
  chunkView.viewProjection = view.viewProjection;
  chunkView.cameraPosition = view.cameraPosition;
  chunkView.origin = terrain.position();
  chunkView.width = view.targetWidth;
  chunkView.height = view.targetHeight;
  chunkView.levelTolerance = kLevelTolerance;
  chunkView.leaveOutHidden = options_.leaveOutHiddenTerrain;
  draws_ = visibleChunks_.find(gpu.chunks, chunkView);

  // Only the drawn layers' channels exist in the splat texture.
  const auto drawnChannels = std::uint8_t((1u << gpu.drawnLayers.size()) - 1u);
  const auto channelsOf = [&](const ChunkDraw& draw) {
    return std::uint8_t(gpu.chunkChannels[std::size_t(draw.chunk)] & drawnChannels);
  };
  layerSets_ = 0;
  for (const ChunkDraw& draw : draws_) layerSets_ = std::uint16_t(layerSets_ | gpu.chunkLayerSets[std::size_t(draw.chunk)]);
  if (byChannels) {
    std::array<int, 1 << kMaxLayers> rank;
    rank.fill(-1);
    int groups = 0;
    for (const ChunkDraw& draw : draws_)
      if (rank[channelsOf(draw)] < 0) rank[channelsOf(draw)] = groups++;
    std::stable_sort(draws_.begin(), draws_.end(),
                     [&](const ChunkDraw& a, const ChunkDraw& b) { return rank[channelsOf(a)] < rank[channelsOf(b)]; });
  }

  glBindVertexArray(gpu.vertexArray.name());
  if (gpu.indices.update(gpu.chunks, draws_)) ++counters.bufferUploads;
  groups_.clear();
  for (std::size_t i = 0; i < draws_.size(); ++i) {
    const std::uint8_t channels = byChannels ? channelsOf(draws_[i]) : 0;
    if (groups_.empty() || groups_.back().channels != channels) groups_.push_back({channels, gpu.indices.firstIndexOf(i), 0});
    groups_.back().count = gpu.indices.firstIndexOf(i + 1) - groups_.back().first;
  }
  counters.terrainTriangles += std::int64_t(gpu.indices.firstIndexOf(draws_.size()) / 3);
}

// The nearer half of the triangles, a flush, then the farther half: a software rasteriser
// starts rasterising a batch of draws only once it is flushed, so the first half's pixels are
// rasterised while the second half's triangles are set up. The order, and so the picture, is
// that of one draw.
void TerrainPass::drawInTwoHalves(const Group& group, DrawCounters& counters) {
  const std::size_t half = group.count / 6 * 3;
  drawGroup({group.channels, group.first, half}, counters);
  glFlush();
  drawGroup({group.channels, group.first + half, group.count - half}, counters);
}

void TerrainPass::drawGroup(const Group& group, DrawCounters& counters) {
  glDrawElements(GL_TRIANGLES, GLsizei(group.count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(group.first * sizeof(std::uint32_t)));
  ++counters.drawCalls;
}

// Each ground pixel's set of layers as its depth, then every set's pixels shaded by the
// full-screen triangle at its depth.
void TerrainPass::drawLayerSets(const Terrain& terrain, const FrameView& view, const GpuTerrain& gpu,
                                DrawCounters& counters) {
  glBindVertexArray(fullScreen_.name());
  groundBuffer_.bindTextures();
  glActiveTexture(GLenum(GL_TEXTURE0 + kReachUnit));
  glBindTexture(GL_TEXTURE_2D, gpu.reach.name());
  glActiveTexture(GL_TEXTURE0);
  layerSetWriter_->use();
  layerSetWriter_->set("uDepth", 0.0f);
  layerSetWriter_->set("uTerrainSize", terrain.terrainData()->size());
  layerSetWriter_->set("uGroundPosition", GroundBuffer::kPositionUnit);
  layerSetWriter_->set("uReach", kReachUnit);
  glDepthFunc(GL_ALWAYS);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++counters.drawCalls;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  glDepthFunc(GL_EQUAL);
  glDepthMask(GL_FALSE);
  const auto drawnChannels = (1 << gpu.drawnLayers.size()) - 1;
  for (int set = 0; set < 16; ++set) {
    if ((layerSets_ & (1 << set)) == 0) continue;
    const auto channels = std::uint8_t(set & drawnChannels);
    const ShaderProgram& program = *groundShading_[std::size_t(std::popcount(channels))];
    useGroundProgram(program, channels, terrain, view, gpu);
    groundBuffer_.bindTextures();
    program.set("uGroundPosition", GroundBuffer::kPositionUnit);
    program.set("uGroundSlope", GroundBuffer::kSlopeUnit);
    program.set("uDepth", layerSetDepth(set));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counters.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
}

void TerrainPass::drawOncePerPixel(const Terrain& terrain, const FrameView& view, const GpuTerrain& gpu,
                                   DrawCounters& counters) {
  groundBuffer_.bindForChunks(view.target->singleSampleBuffers(), view.targetWidth, view.targetHeight);
  groundBufferWriter_->use();
  groundBufferWriter_->set("uViewProjection", view.viewProjection);
  groundBufferWriter_->set("uOrigin", terrain.position());
  drawInTwoHalves(groups_.front(), counters);
  glBindVertexArray(0);

  groundBuffer_.bindForShading();
  glDisable(GL_CULL_FACE);
  drawLayerSets(terrain, view, gpu, counters);
  glEnable(GL_CULL_FACE);
  view.target->bind();
}

void TerrainPass::drawTerrain(const Terrain& terrain, const FrameView& view, bool oncePerPixel,
                              DrawCounters& counters) {
  GpuTerrain& gpu = copyOf(terrain.terrainData(), counters);
  // Shaded once per pixel, the chunks only write the ground buffer: nearest first, so that
  // hidden ground fails the depth test before it is written.
  findVisibleGroups(terrain, view, gpu, !oncePerPixel, counters);
  if (groups_.empty()) {
    glBindVertexArray(0);
    return;
  }
  if (oncePerPixel) return drawOncePerPixel(terrain, view, gpu, counters);
  for (const Group& group : groups_) {
    useGroundProgram(*forward_[std::size_t(std::popcount(group.channels))], group.channels, terrain, view, gpu);
    drawGroup(group, counters);
  }
  glBindVertexArray(0);
}

// Once per pixel when asked (or, unasked, on a software rasteriser), for one terrain drawn into
// a target that lends its buffers.
bool TerrainPass::shadesOncePerPixel(std::size_t terrains, const FrameView& view) const {
  return options_.shadeTerrainOncePerPixel.value_or(software_) && terrains == 1 && view.target != nullptr &&
         view.target->singleSampleBuffers().color != 0;
}

void TerrainPass::draw(const FrameView& view, DrawCounters& counters) {
  std::erase_if(copies_, [](const auto& entry) { return entry.second.data.expired(); });
  std::vector<Terrain*> terrains = engine_.findObjectsOfType<Terrain>(true);
  startMeshesOfHiddenTerrains(terrains);
  std::erase_if(terrains, [](const Terrain* terrain) { return !terrain->isActiveAndEnabled(); });
  if (terrains.empty()) return;
  const bool oncePerPixel = shadesOncePerPixel(terrains.size(), view);
  if (oncePerPixel) compileOncePerPixelPrograms();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the engine's front faces turn clockwise on screen
  const bool reuse = options_.reuseTerrainImage && copiesImages_;
  TerrainPictureInputs inputs;
  if (reuse) {
    inputs = terrainPictureInputs(terrains, view, oncePerPixel, textures_);
    if (image_.restore(inputs, view)) {
      counters.terrainReused = true;
      return;
    }
  }
  for (const Terrain* terrain : terrains) drawTerrain(*terrain, view, oncePerPixel, counters);
  if (reuse) image_.drawn(std::move(inputs), view);
}

}  // namespace engine::gl
