// One map as a host embeds it: the engine with its UI, input and device services, the map scene
// on the host's bridge, the renderer drawing into the host's framebuffer or into an offscreen
// target of a headless context, and the data credit. The C functions of skimap.h check their
// arguments and threads and then call this class; it may throw, they never do.
//
// Members are declared in the order they must come to life; they end in reverse: the engine
// (and with it the renderer and every GL object of the scene) goes while the context is still
// there.
#pragma once

#include "capi/Attribution.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/RenderTarget.h"
#include "engine/gl/Renderer.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceStore.h"
#include "skimap/skimap.h"

#include <future>
#include <memory>
#include <optional>
#include <string>

namespace skimap::capi {

/// One embedded map (see the file comment).
class EmbeddedMap {
 public:
  /// Creates the map for a configuration whose strings are checked already, and loads its
  /// scene. Throws engine::gl::GlError when drawing cannot start, other exceptions otherwise.
  explicit EmbeddedMap(const skimap_config& config);
  /// For C++ hosts that bring their own target (in their current context) and clock: the
  /// configuration's target and clock settings are then not used. The target must outlive the map.
  EmbeddedMap(const skimap_config& config, engine::gl::RenderTarget& target, std::shared_ptr<engine::Clock> clock);
  ~EmbeddedMap();
  EmbeddedMap(const EmbeddedMap&) = delete;
  EmbeddedMap& operator=(const EmbeddedMap&) = delete;

  /// Keeps the host's log callback registered for as long as the map lives.
  void keepLogCallback(std::unique_ptr<engine::ScopedLogCallback> callback) { log_ = std::move(callback); }

  /// Steps one frame of `seconds` and draws it.
  void frame(double seconds);
  /// Writes the last frame drawn as a PNG file.
  void writePng(const std::string& path);
  /// The screen's new size in pixels.
  void resize(int width, int height);
  /// Samples per pixel of the headless target from the next frame on.
  void setSamples(int samples);
  /// The screen's new density.
  void setDpi(float dpi);
  /// Draws into another framebuffer of the host (host GL target only).
  void setFramebuffer(unsigned framebuffer);
  /// Focus gained or lost.
  void focus(bool focused);
  /// Delivers a named message to the first active object of that name; false when none answers.
  bool sendMessage(const std::string& object, const std::string& method, const std::optional<std::string>& text);

  /// The device services (cameras, compass, gyroscope) the host reports to.
  engine::Device& device() { return *device_; }
  /// Touches, mouse and keys, applied at the next frame.
  engine::Input& input() { return *input_; }
  /// The main camera's pose; false while there is none (the map is paused).
  bool camera(skimap_camera& out) const;
  /// The map's state.
  skimap_state state() const;

  // ---- for C++ tools of this project (benchmarks, picture tests) ----------------------
  /// The engine.
  engine::Engine& engine() { return engine_; }
  /// The renderer.
  engine::gl::Renderer& renderer() { return *renderer_; }
  /// The target that holds the last frame drawn (the current one before any frame).
  engine::gl::RenderTarget& lastDrawnTarget() { return drawn_ ? *drawn_ : current(); }

 private:
  EmbeddedMap(const skimap_config& config, engine::gl::RenderTarget* external, std::shared_ptr<engine::Clock> clock);
  engine::gl::RenderTarget& current() { return external_ ? *external_ : *target_; }
  void makeCurrent();
  void replaceHeadlessTarget(int width, int height, int samples);

  std::unique_ptr<engine::ScopedLogCallback> log_;
  skimap_target targetKind_;
  int samples_;
  // The headless context (made on a worker thread) when there is no current EGL context.
  std::future<std::unique_ptr<engine::gl::HeadlessContext>> contextMade_;
  std::unique_ptr<engine::gl::HeadlessContext> context_;
  engine::gl::RenderTarget* external_;                 // a C++ host's own target, or null
  std::unique_ptr<engine::gl::RenderTarget> target_;   // the map's target when there is none
  // A headless target replaced since the last frame drawn keeps that frame for writePng.
  std::unique_ptr<engine::gl::RenderTarget> previous_;
  engine::gl::RenderTarget* drawn_ = nullptr;  // the target the last drawn frame is in
  engine::ResourceStore resources_;  // outlives the engine: the scene holds its textures
  engine::Engine engine_;
  engine::Input* input_ = nullptr;
  engine::Device* device_ = nullptr;
  engine::gl::Renderer* renderer_ = nullptr;
  std::optional<Attribution> credit_;
};

}  // namespace skimap::capi
