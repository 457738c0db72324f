// The frame: main camera, clear, passes in order, present.
#include "engine/gl/Renderer.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/gl/CanvasPass.h"
#include "engine/gl/LinePass.h"
#include "engine/gl/MeshPass.h"
#include "engine/gl/TerrainPass.h"

#include <epoxy/gl.h>

#include <chrono>
#include <string>

namespace engine::gl {

// Turns the main camera into a FrameView and hands it, with one set of shared counters, to a list
// of passes that together make the frame. The constructor fills that list, and its order is the
// drawing order, so canvases come last and cover the scene. render() clears the target, runs each
// pass through drawPass(), which keeps one pass's exception from stopping the others, then
// presents and copies the counters into the published stats. A GL context must be current from
// construction on.
Renderer::Renderer(Engine& engine, RenderTarget& target, RendererOptions options)
    : engine_(engine), target_(&target), options_(options) {
  // Software rasterisers pay for every texel read: no anisotropic filtering (seconds per frame
  // there) and one mipmap level per read. Their mipmap generation draws each level and waits
  // for it; the CPU makes the same levels far sooner.
  const bool software = isSoftwareRasterizer();
  textures_.setMaxAnisotropy(software ? 1.0f : options_.maxAnisotropy);
  textures_.setBlendMipmaps(!software);
  textures_.setCpuMipmaps(software);
  passes_.push_back(std::make_unique<TerrainPass>(engine, textures_, options_, software));
  auto meshes = std::make_unique<MeshPass>(engine, textures_);
  // Built while meshes still owns the mesh pass: after the move below, the pointer is null. The
  // move leaves the MeshPass itself at the same address.
  auto lines = std::make_unique<LinePass>(engine, textures_, *meshes);
  passes_.push_back(std::move(meshes));
  passes_.push_back(std::move(lines));
  passes_.push_back(std::make_unique<CanvasPass>(engine, textures_));
}

Renderer::~Renderer() = default;

FrameView Renderer::frameView(const Camera& camera) const {
  FrameView view;
  // The view points at the camera and the target instead of copying them, so it is valid only
  // while both live; render() makes a new one each frame.
  view.camera = &camera;
  view.view = camera.viewMatrix();
  view.projection = camera.projectionMatrix();
  view.viewProjection = view.projection * view.view;
  view.cameraPosition = camera.transform().position();
  const Color& sky = camera.backgroundColor;
  view.skyColor = {sky.r, sky.g, sky.b};
  view.skyAlpha = sky.a;
  view.farPlane = camera.farClipPlane;
  view.screenWidth = engine_.screen().width;
  view.screenHeight = engine_.screen().height;
  view.targetWidth = target_->width();
  view.targetHeight = target_->height();
  view.light = options_.light;
  view.target = target_;
  return view;
}

void Renderer::render() {
  const auto started = std::chrono::steady_clock::now();
  // Reset before the camera check, so a call without a camera reports nothing drawn while the
  // running totals stay.
  stats_.drewFrame = false;
  stats_.drawCalls = 0;
  stats_.terrainTriangles = 0;
  stats_.terrainReused = false;
  stats_.linesReused = false;
  const Camera* camera = engine_.mainCamera();
  if (camera == nullptr) {
    stats_.cpuMilliseconds = 0;
    return;
  }
  const FrameView view = frameView(*camera);
  target_->bind();
  // glClear obeys the depth mask: had a pass left depth writes off, the old depths would survive
  // the clear.
  glDepthMask(GL_TRUE);
  // The target holds colours premultiplied by their alpha, so that a host can compose it over
  // whatever lies under it (a camera preview under a transparent sky).
  const float a = view.skyAlpha;
  // A sky of (0.4, 0.6, 1.0) with alpha 0.5 clears to (0.2, 0.3, 0.5, 0.5).
  glClearColor(view.skyColor.r * a, view.skyColor.g * a, view.skyColor.b * a, a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // bufferUploads is left out of this reset because it counts over all frames.
  counters_.drawCalls = 0;
  counters_.terrainTriangles = 0;
  counters_.terrainReused = false;
  counters_.meshesAsBefore = false;
  counters_.linesReused = false;
  stats_.passTimes.clear();
  for (const auto& pass : passes_) drawPass(*pass, view);
  if (options_.presentEachFrame) target_->present();
  if (options_.waitForGpu) glFinish();
  textures_.endFrame();

  stats_.drewFrame = true;
  stats_.drawCalls = counters_.drawCalls;
  stats_.terrainTriangles = counters_.terrainTriangles;
  stats_.terrainReused = counters_.terrainReused;
  stats_.linesReused = counters_.linesReused;
  if (counters_.terrainReused) ++stats_.terrainReuses;
  stats_.bufferUploads = counters_.bufferUploads;
  stats_.textureUploads = textures_.uploads();
  ++stats_.framesDrawn;
  stats_.cpuMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void Renderer::drawPass(RenderPass& pass, const FrameView& view) {
  const auto started = std::chrono::steady_clock::now();
  try {
    pass.draw(view, counters_);
  } catch (const std::exception& error) {
    const std::string text = std::string("the renderer's ") + pass.name() + " pass failed: " + error.what();
    // insert() reports true only for a text not seen before, so a pass failing every frame logs
    // once.
    if (reportedFailures_.insert(text).second) Log::error(text);
    // The element buffer binding belongs to the vertex array, so one left bound by the failed pass
    // could be altered by the next.
    glBindVertexArray(0);
  }
  if (options_.waitForGpu && options_.timeEachPass) {
    glFinish();
    stats_.passTimes.push_back(
        {pass.name(), std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count()});
  }
}

void Renderer::sceneUnloading() {
  for (const auto& pass : passes_) pass->sceneUnloading();
  textures_.clear();
}

}  // namespace engine::gl
