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
#include <chrono>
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

namespace {

std::uint64_t splatVersionOf(const TerrainData& data) {
  // The layer list decides which weights are drawn, so a change of either re-uploads the splat.
  return data.versions().alphamap * 1000003ull + data.versions().layers;
}

std::vector<Bounds> boundsOf(const std::vector<TerrainMesh::Chunk>& chunks) {
  std::vector<Bounds> bounds;
  bounds.reserve(chunks.size());
  for (const TerrainMesh::Chunk& chunk : chunks) bounds.push_back(chunk.bounds);
  return bounds;
}

template <typename Future>
bool isReady(const Future& future) {
  return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Keeps the future of a task whose result is no longer wanted until the task is done: dropping
// it while the task runs would wait for the task on the main thread.
template <typename T>
void retire(std::future<T>&& future, std::vector<std::future<T>>& retired) {
  if (future.valid() && !isReady(future)) retired.push_back(std::move(future));
}

// Drops the tasks of terrains that are gone (held only by their task), keeping each future until
// its task is done, and forgets retired tasks that have finished.
template <typename Pending, typename T>
void dropTasksOfGoneTerrains(std::map<const TerrainData*, Pending>& pending, std::future<T> Pending::*task,
                             std::vector<std::future<T>>& retired) {
  for (auto entry = pending.begin(); entry != pending.end();) {
    if (entry->second.data.use_count() != 1) {
      ++entry;
      continue;
    }
    retire(std::move(entry->second.*task), retired);
    entry = pending.erase(entry);
  }
  std::erase_if(retired, [](const auto& future) { return isReady(future); });
}

template <typename T>
std::shared_future<T> readyFuture(T value) {
  std::promise<T> promise;
  promise.set_value(std::move(value));
  return promise.get_future().share();
}

}  // namespace

// A terrain is hidden while its area loads; its mesh and its packed splat weights are pure data
// of its heights and weights, made on worker threads meanwhile instead of at the first draw on
// the main thread. The mesh reads the heights, which nothing writes while the terrain is hidden;
// the weights are read from a block that edits replace rather than change. A newer version
// than the one made is made again (or at the draw).
void TerrainPass::prepareHiddenTerrains(const std::vector<Terrain*>& terrains) {
  dropTasksOfGoneTerrains(pendingMeshes_, &PendingMesh::mesh, retiredMeshes_);
  dropTasksOfGoneTerrains(pendingSplats_, &PendingSplat::prepared, retiredSplats_);
  for (const Terrain* terrain : terrains) {
    const std::shared_ptr<TerrainData>& data = terrain->terrainData();
    if (!data || terrain->isActiveAndEnabled()) continue;
    startMesh(data);
    startSplat(data);
  }
}

void TerrainPass::startMesh(const std::shared_ptr<TerrainData>& data) {
  const std::uint64_t heights = data->versions().heights;
  const auto copy = copies_.find(data.get());
  if (copy != copies_.end() && copy->second.data.lock() == data && copy->second.heightsVersion == heights) return;
  const auto pending = pendingMeshes_.find(data.get());
  if (pending != pendingMeshes_.end()) {
    if (pending->second.data == data && pending->second.heightsVersion == heights) return;
    retire(std::move(pending->second.mesh), retiredMeshes_);
  }
  std::shared_ptr<const TerrainData> held = data;
  auto bounds = std::make_shared<std::promise<std::vector<Bounds>>>();
  std::shared_future<std::vector<Bounds>> chunkBounds = bounds->get_future().share();
  std::future<TerrainMesh> mesh = std::async(std::launch::async, [held, bounds] {
    try {
      TerrainMesh built = TerrainMesh::build(*held, kChunkCells, 4, kLevelCells);
      bounds->set_value(boundsOf(built.chunks));
      return built;
    } catch (...) {
      bounds->set_exception(std::current_exception());
      throw;
    }
  });
  pendingMeshes_[data.get()] = PendingMesh{std::move(held), heights, std::move(mesh), std::move(chunkBounds)};
}

void TerrainPass::startSplat(const std::shared_ptr<TerrainData>& data) {
  const std::uint64_t splat = splatVersionOf(*data), heights = data->versions().heights;
  const auto copy = copies_.find(data.get());
  const bool copied = copy != copies_.end() && copy->second.data.lock() == data;
  if (copied && copy->second.splatVersion == splat) return;
  const auto pending = pendingSplats_.find(data.get());
  if (pending != pendingSplats_.end()) {
    if (pending->second.data == data && pending->second.splatVersion == splat && pending->second.heightsVersion == heights)
      return;
    retire(std::move(pending->second.prepared), retiredSplats_);
  }
  // The chunks the channels are found for: the mesh being built, or the one drawn.
  std::shared_future<std::vector<Bounds>> chunkBounds;
  const auto mesh = pendingMeshes_.find(data.get());
  if (mesh != pendingMeshes_.end() && mesh->second.data == data && mesh->second.heightsVersion == heights)
    chunkBounds = mesh->second.chunkBounds;
  else if (copied && copy->second.heightsVersion == heights)
    chunkBounds = readyFuture(boundsOf(copy->second.chunks));
  std::future<PreparedSplat> prepared =
      std::async(std::launch::async, [weights = data->sharedAlphamapWeights(), n = data->alphamapResolution(),
                                      layers = data->alphamapLayers(), size = data->size(), chunkBounds] {
        PreparedSplat made{SplatTexels::pack(n, layers, *weights, kMaxLayers), std::nullopt};
        if (chunkBounds.valid()) made.chunkChannels = ChunkChannels::find(made.texels, size, chunkBounds.get());
        return made;
      });
  pendingSplats_[data.get()] = PendingSplat{data, splat, heights, std::move(prepared)};
}

TerrainMesh TerrainPass::meshOf(const TerrainData& data) {
  const auto pending = pendingMeshes_.find(&data);
  if (pending != pendingMeshes_.end()) {
    PendingMesh started = std::move(pending->second);
    pendingMeshes_.erase(pending);
    if (started.data.get() == &data && started.heightsVersion == data.versions().heights) return started.mesh.get();
    retire(std::move(started.mesh), retiredMeshes_);
  }
  return TerrainMesh::build(data, kChunkCells, 4, kLevelCells);
}

void TerrainPass::uploadGeometry(const TerrainData& data, GpuTerrain& gpu) {
  TerrainMesh mesh = meshOf(data);
  gpu.chunks = std::move(mesh.chunks);
  if (!gpu.vertexArray) {
    gpu.vertexArray = GlVertexArray::make();
    gpu.vertices = GlBuffer::make();
  }
  using Vertex = TerrainMesh::Vertex;
  glBindVertexArray(gpu.vertexArray.name());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.name());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  gpu.indices.setMeshIndices(std::move(mesh.indices));
  vertexAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
  vertexAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
  glBindVertexArray(0);
}

// The splat texture and the cells' reach of the weights of `splatVersion`: packed on a worker
// when the terrain was hidden (with the chunks' channels when they were for these chunks),
// packed here otherwise.
void TerrainPass::uploadSplat(const TerrainData& data, std::uint64_t splatVersion, GpuTerrain& gpu) {
  std::optional<PreparedSplat> prepared;
  const auto pending = pendingSplats_.find(&data);
  if (pending != pendingSplats_.end()) {
    PendingSplat started = std::move(pending->second);
    pendingSplats_.erase(pending);
    if (started.data.get() == &data && started.splatVersion == splatVersion) {
      prepared = started.prepared.get();
      if (started.heightsVersion != gpu.heightsVersion) prepared->chunkChannels.reset();
    } else {
      retire(std::move(started.prepared), retiredSplats_);
    }
  }
  if (!prepared)
    prepared = PreparedSplat{SplatTexels::pack(data.alphamapResolution(), data.alphamapLayers(), data.alphamapWeights(),
                                               kMaxLayers),
                             std::nullopt};
  const SplatTexels& splat = prepared->texels;
  if (splat.weightedLayers > std::size_t(kMaxLayers) && !gpu.warnedLayers) {
    Log::warning("a terrain has " + std::to_string(splat.weightedLayers) +
                 " splat layers with weight; the renderer draws the first " + std::to_string(kMaxLayers));
    gpu.warnedLayers = true;
  }
  if (!gpu.splat) gpu.splat = GlTexture::make();
  const ScratchUnit unit;
  glBindTexture(GL_TEXTURE_2D, gpu.splat.name());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, splat.resolution, splat.resolution, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               splat.texels.data());
  setLinearClampSampling();
  uploadReach(splat, gpu);
  gpu.splatTexels = std::move(prepared->texels);
  const bool channelsFit = prepared->chunkChannels && prepared->chunkChannels->channels.size() == gpu.chunks.size();
  gpu.chunkChannels = channelsFit ? std::move(*prepared->chunkChannels) : ChunkChannels{};
}

void TerrainPass::uploadReach(const SplatTexels& splat, GpuTerrain& gpu) {
  if (!gpu.reach) gpu.reach = GlTexture::make();
  const ScratchUnit unit;
  glBindTexture(GL_TEXTURE_2D, gpu.reach.name());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8UI, splat.resolution, splat.resolution, 0, GL_RED_INTEGER, GL_UNSIGNED_BYTE,
               splat.reach.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

TerrainPass::GpuTerrain& TerrainPass::copyOf(const std::shared_ptr<TerrainData>& data, DrawCounters& counters) {
  GpuTerrain& gpu = copies_[data.get()];
  if (gpu.data.lock() != data) gpu = GpuTerrain{};  // a new data object at a freed one's address
  gpu.data = data;
  const TerrainVersions& versions = data->versions();
  if (gpu.heightsVersion != versions.heights) {
    uploadGeometry(*data, gpu);
    gpu.chunkChannels = {};
    gpu.heightsVersion = versions.heights;
    counters.bufferUploads += 2;
  }
  const std::uint64_t splatVersion = splatVersionOf(*data);
  if (gpu.splatVersion != splatVersion) {
    uploadSplat(*data, splatVersion, gpu);
    gpu.splatVersion = splatVersion;
    ++counters.bufferUploads;
  }
  if (gpu.chunkChannels.channels.size() != gpu.chunks.size())
    gpu.chunkChannels = ChunkChannels::find(gpu.splatTexels, data->size(), boundsOf(gpu.chunks));
  return gpu;
}

void TerrainPass::bindLayers(const ShaderProgram& program, const TerrainData& data, const GpuTerrain& gpu,
                             std::uint8_t channels) {
  const auto& layers = data.splatLayers();
  std::vector<Vec4> tiling, channel;
  std::vector<GLint> colorUnits, normalUnits;
  for (std::size_t k = 0; k < gpu.splatTexels.drawnLayers.size(); ++k) {
    if ((channels & (1u << k)) == 0) continue;
    const std::size_t i = colorUnits.size();
    const SplatLayer& layer = layers[std::size_t(gpu.splatTexels.drawnLayers[k])];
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
  const auto drawnChannels = std::uint8_t((1u << gpu.splatTexels.drawnLayers.size()) - 1u);
  const auto channelsOf = [&](const ChunkDraw& draw) {
    return std::uint8_t(gpu.chunkChannels.channels[std::size_t(draw.chunk)] & drawnChannels);
  };
  layerSets_ = 0;
  for (const ChunkDraw& draw : draws_) layerSets_ = std::uint16_t(layerSets_ | gpu.chunkChannels.layerSets[std::size_t(draw.chunk)]);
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
  const auto drawnChannels = (1 << gpu.splatTexels.drawnLayers.size()) - 1;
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
  prepareHiddenTerrains(terrains);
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
