// The renderer: an engine system that, in frame step 6, draws the scene for the main camera into
// a render target (a window or an offscreen framebuffer). It is a pure consumer of scene state:
// it reads the terrain, meshes, lines and canvases of active objects and never changes them.
//
// One frame: clear to the camera's background colour (with its alpha: colours in the target are
// premultiplied by alpha, so a host can compose the frame over a picture); the terrain; opaque
// meshes, then transparent ones farthest first; lines (depth-tested against the terrain, drawn slightly
// toward the camera so lines lying on the ground do not flicker); then every canvas on top in
// sibling order. While there is no main camera (its object inactive: the map's pause) nothing
// is drawn at all, not even the clear, and the target is not presented.
//
// GPU copies of terrain, meshes, lines and textures are made once and refreshed only when their
// data change (their version counters), so a still camera costs only the draw calls.
//
// A pass that fails (a font file FreeType cannot read, ...) ends only its own share of the
// frame; the failure is logged as an error once per distinct text, and the next frame tries
// again. The map's own exceptions are not the renderer's: drawing never runs map code.
#pragma once

#include "engine/core/Engine.h"
#include "engine/gl/FrameView.h"
#include "engine/gl/RenderTarget.h"
#include "engine/gl/TextureCache.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine::gl {

/// Time of one pass in a frame.
struct PassTime {
  const char* pass = "";      ///< the pass's name (terrain, meshes, lines, canvases)
  double milliseconds = 0;    ///< until the GPU finished it
};

/// Figures of the last frame, for benchmarks, logs and tests.
struct RenderStats {
  bool drewFrame = false;          ///< false while there was no main camera
  int drawCalls = 0;               ///< draw calls issued
  std::int64_t terrainTriangles = 0;  ///< terrain triangles drawn (skirts included)
  std::uint64_t textureUploads = 0;  ///< texture uploads so far (all frames)
  std::uint64_t bufferUploads = 0;   ///< vertex/index buffer uploads so far (all frames)
  double cpuMilliseconds = 0;      ///< time spent in render() (with waitForGpu, until the GPU finished)
  /// Time of each pass (terrain, meshes, lines, canvases) in the last frame, measured only
  /// with waitForGpu and timeEachPass (the GPU's work is finished after each pass).
  std::vector<PassTime> passTimes;
  std::int64_t framesDrawn = 0;    ///< frames drawn so far
  bool terrainReused = false;      ///< the terrain's picture was put back from the last one drawn
  std::int64_t terrainReuses = 0;  ///< frames so far whose terrain picture was put back
  bool linesReused = false;        ///< the picture with the lines was put back from the last one drawn
};

/// How the renderer behaves.
struct RendererOptions {
  bool presentEachFrame = true;  ///< present the target at the end of every drawn frame
  bool waitForGpu = false;       ///< finish the GPU's work inside render() (for timing)
  /// With waitForGpu, finish the GPU's work after each pass as well, for the pass times; off,
  /// only at the end of the frame, so that a pass's CPU work overlaps the rasterising of the
  /// passes before it as it does when nothing waits.
  bool timeEachPass = true;
  /// Anisotropic filtering of the ground textures seen at grazing angles. Software
  /// rasterisers (Mesa's llvmpipe) filter anisotropically at a cost of seconds per frame, so
  /// there it is always off.
  float maxAnisotropy = 8;
  /// Shade the terrain once per pixel from a ground buffer instead of while its triangles are
  /// rasterised: unset, on software rasterisers, where shading is done per block of pixels
  /// for each small far triangle. Only single-sample targets and a single terrain can have it.
  std::optional<bool> shadeTerrainOncePerPixel;
  /// Put the terrain's picture back from an exact copy of the last one drawn while nothing it
  /// is drawn from changes (a still camera), instead of drawing it again. Only targets that
  /// lend their buffers (RenderTarget::drawBuffers) on contexts that copy images (OpenGL 4.3)
  /// can have it.
  bool reuseTerrainImage = true;
  /// Leave out terrain chunks hidden behind nearer ground (found on the CPU, conservatively:
  /// the picture is the same either way). Off by default: over the bundled area on a software
  /// rasteriser it leaves out a tenth of the triangles, but finding them costs the drawing
  /// thread more than drawing them would.
  bool leaveOutHiddenTerrain = false;
  Lighting light;                ///< the scene's light
};

/// Counters the passes add to while they draw.
struct DrawCounters {
  int drawCalls = 0;               ///< draw calls of this frame
  std::int64_t terrainTriangles = 0;  ///< terrain triangles drawn in this frame
  std::uint64_t bufferUploads = 0;  ///< buffer uploads so far
  bool terrainReused = false;       ///< the terrain pass put its last picture back in this frame
  bool meshesAsBefore = false;      ///< the mesh pass drew from the same inputs as in the frame before
  bool linesReused = false;         ///< the line pass put its last picture back in this frame
};

/// One kind of thing the renderer draws (terrain, meshes, lines, canvases).
class RenderPass {
 public:
  virtual ~RenderPass() = default;
  /// Draws the pass's share of the frame.
  virtual void draw(const FrameView& view, DrawCounters& counters) = 0;
  /// The scene is being torn down: forget every GPU copy of its objects.
  virtual void sceneUnloading() {}
  /// The pass's name for figures and logs.
  virtual const char* name() const = 0;
};

/// Draws the engine's scene for its main camera.
class Renderer final : public EngineSystem {
 public:
  /// A renderer for the engine, drawing into the target; the target's GL context must be
  /// current and must outlive the renderer. Compiles every shader now (throws GlError).
  Renderer(Engine& engine, RenderTarget& target, RendererOptions options = {});
  ~Renderer() override;

  /// Draws one frame (frame step 6).
  void render() override;
  /// Forgets the GPU copies of the scene's objects.
  void sceneUnloading() override;

  /// Figures of the last frame.
  const RenderStats& stats() const { return stats_; }
  /// The options; changes apply from the next frame.
  RendererOptions& options() { return options_; }
  /// The texture copies (shared by the passes).
  TextureCache& textures() { return textures_; }
  /// The target it draws into.
  RenderTarget& target() { return *target_; }
  /// Draws into another target from the next frame on (same context; it must outlive its use).
  void setTarget(RenderTarget& target) { target_ = &target; }

 private:
  FrameView frameView(const Camera& camera) const;

  Engine& engine_;
  RenderTarget* target_;
  RendererOptions options_;
  TextureCache textures_;
  std::vector<std::unique_ptr<RenderPass>> passes_;
  void drawPass(RenderPass& pass, const FrameView& view);

  RenderStats stats_;
  DrawCounters counters_;
  std::set<std::string> reportedFailures_;
};

}  // namespace engine::gl
