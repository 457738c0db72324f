// A desktop window with an OpenGL 3.3 core context, made with SDL2: the interactive render
// target. Events are read by the application (SDL_PollEvent); this class owns only the window,
// its context and the swap.
#pragma once

#include "engine/gl/RenderTarget.h"

#include <string>

struct SDL_Window;

namespace engine::gl {

/// What window to open.
struct WindowOptions {
  std::string title = "skimap";  ///< window title
  int width = 1280;              ///< width in screen coordinates
  int height = 800;              ///< height in screen coordinates
  int samples = 4;               ///< multisampling (falls back to none when unavailable)
  bool vsync = true;             ///< wait for the display's refresh on every swap
  bool alpha = false;            ///< the window's framebuffer keeps an alpha channel
};

/// An SDL2 window with a current GL context; SDL's video subsystem lives as long as it does.
class SdlWindow final : public RenderTarget {
 public:
  /// Opens the window and makes its context current. Throws GlError with SDL's reason.
  explicit SdlWindow(const WindowOptions& options);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void bind() override;
  /// Drawable width in pixels (larger than the window's on high-density displays).
  int width() const override;
  /// Drawable height in pixels.
  int height() const override;
  /// Swaps the buffers.
  void present() override;
  /// Reads the back buffer: call it after drawing and before present().
  FramePixels readPixels() override;

  /// The SDL window, for event and title handling.
  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace engine::gl
