// A desktop window with an OpenGL 3.3 core context, made with SDL2: the interactive render
// target. Events are read by the application (SDL_PollEvent); this class owns only the window,
// its context, the frame it shows and the swap.
//
// Frames are drawn into an offscreen frame of the drawable's size and copied into the window
// when shown. A software rasteriser shades every sample of a multisampled window surface, which
// made the window's frames and its start several times slower than one sample a pixel, and a
// window's own buffers cannot be lent to passes that draw through framebuffers of their own.
// So the window's surface has one sample; the frame has one sample a pixel on software
// rasterisers and the asked samples (resolved when shown) on GPUs, which keeps their
// anti-aliasing. On software rasterisers the frame is copied into the window by a draw of a
// program of its own rather than a blit (see FrameCopy), which starts the first frame shown
// earlier; GPUs keep the blit, which also resolves their multisampling.
#pragma once

#include "engine/gl/FrameCopy.h"
#include "engine/gl/OffscreenTarget.h"
#include "engine/gl/RenderTarget.h"

#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine::gl {

struct SdlLibrary;

/// What window to open.
struct WindowOptions {
  std::string title = "skimap";  ///< window title
  int width = 1280;              ///< width in screen coordinates
  int height = 800;              ///< height in screen coordinates
  int samples = 4;               ///< multisampling of the frame on GPUs (none on software rasterisers)
  bool vsync = true;             ///< wait for the display's refresh on every swap
  bool alpha = false;            ///< the window's framebuffer keeps an alpha channel
};

/// Samples per pixel of a window's frame: the asked count on a GPU, one on a software
/// rasteriser (where every further sample is shaded on the CPU).
int windowFrameSamples(int asked, bool softwareRasterizer);

/// An SDL2 window with a current GL context; SDL's video subsystem lives as long as it does.
class SdlWindow final : public RenderTarget {
 public:
  /// Opens the window and makes its context current. Throws GlError with SDL's reason.
  explicit SdlWindow(const WindowOptions& options);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Binds the frame (sized to the drawable first) and sets the viewport to its size.
  void bind() override;
  /// Drawable width in pixels (larger than the window's on high-density displays).
  int width() const override;
  /// Drawable height in pixels.
  int height() const override;
  /// Shows the frame and swaps the buffers.
  void present() override;
  /// The pixels of the frame last drawn (also after present(): the frame keeps them).
  FramePixels readPixels() override;
  /// The frame's buffers when it has one sample per pixel.
  Buffers singleSampleBuffers() const override;
  /// The frame's buffers, of one sample per pixel or more.
  Buffers drawBuffers() const override;

  /// Gives the frame the drawable's size when the window was resized (its content is lost then).
  void fitFrameToDrawable();
  /// The framebuffer object frames are drawn into, for a host that draws without bind(); its
  /// name stays when the frame is resized.
  GLuint frameFramebuffer() const { return frame_->drawFramebuffer(); }
  /// Samples per pixel of the frame.
  int frameSamples() const { return frame_->samples(); }
  /// Copies the frame into the window's back buffer (resolving multisampling), leaving the
  /// window's framebuffer bound; what is drawn into it then lies over the frame until the swap.
  void showFrame();
  /// Swaps the window's buffers (show the frame first).
  void swap();

  /// The SDL window, for event and title handling.
  SDL_Window* handle() const { return window_; }

 private:
  const SdlLibrary* sdl_;  // loaded with the first window
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::unique_ptr<OffscreenTarget> frame_;
  std::optional<FrameCopy> copy_;  // draws the frame into the window on software rasterisers
};

}  // namespace engine::gl
