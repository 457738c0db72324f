// SDL2 window and GL context creation.
#include "engine/gl/SdlWindow.h"

#include "engine/gl/GlObjects.h"
#include "engine/gl/SdlLibrary.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine::gl {
namespace {

void requestContext(const SdlLibrary& sdl, bool alpha) {
  sdl.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  sdl.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  sdl.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  sdl.GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  sdl.GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  sdl.GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  sdl.GL_SetAttribute(SDL_GL_ALPHA_SIZE, alpha ? 8 : 0);
  // Multisampling, where the GPU has it, is the frame's (see the header).
  sdl.GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  sdl.GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

[[noreturn]] void fail(const SdlLibrary& sdl, const std::string& what) {
  const std::string reason = sdl.GetError();
  sdl.QuitSubSystem(SDL_INIT_VIDEO);
  throw GlError("cannot open the window: " + what + ": " + reason);
}

}  // namespace

int windowFrameSamples(int asked, bool softwareRasterizer) { return softwareRasterizer ? 1 : std::max(asked, 1); }

SdlWindow::SdlWindow(const WindowOptions& options) : sdl_(&SdlLibrary::load()) {
  const SdlLibrary& sdl = *sdl_;
  if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw GlError(std::string("cannot open the window: SDL video does not start: ") + sdl.GetError());
  }
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  requestContext(sdl, options.alpha);
  window_ = sdl.CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (window_ != nullptr) context_ = sdl.GL_CreateContext(window_);
  if (context_ == nullptr) {
    if (window_ != nullptr) sdl.DestroyWindow(window_);
    fail(sdl, "no window with an OpenGL 3.3 core context");
  }
  sdl.GL_MakeCurrent(window_, context_);
  sdl.GL_SetSwapInterval(options.vsync ? 1 : 0);
  try {
    frame_ = std::make_unique<OffscreenTarget>(width(), height(),
                                               windowFrameSamples(options.samples, isSoftwareRasterizer()));
  } catch (...) {
    sdl.GL_DeleteContext(context_);
    sdl.DestroyWindow(window_);
    sdl.QuitSubSystem(SDL_INIT_VIDEO);
    throw;
  }
}

SdlWindow::~SdlWindow() {
  frame_.reset();  // its GL objects go while the context is current
  sdl_->GL_DeleteContext(context_);
  sdl_->DestroyWindow(window_);
  sdl_->QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::bind() {
  fitFrameToDrawable();
  frame_->bind();
}

void SdlWindow::fitFrameToDrawable() {
  const int w = width();
  const int h = height();
  if (w > 0 && h > 0) frame_->resize(w, h);  // a minimised window keeps its last frame
}

int SdlWindow::width() const {
  int w = 0;
  sdl_->GL_GetDrawableSize(window_, &w, nullptr);
  return w;
}

int SdlWindow::height() const {
  int h = 0;
  sdl_->GL_GetDrawableSize(window_, nullptr, &h);
  return h;
}

void SdlWindow::present() {
  showFrame();
  swap();
}

void SdlWindow::showFrame() {
  frame_->resolve();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->readFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A frame not yet fitted to a resized drawable is shown at its own size, from the lower left.
  glBlitFramebuffer(0, 0, frame_->width(), frame_->height(), 0, 0, frame_->width(), frame_->height(),
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SdlWindow::swap() { sdl_->GL_SwapWindow(window_); }

FramePixels SdlWindow::readPixels() {
  frame_->resolve();
  return frame_->readPixels();
}

RenderTarget::Buffers SdlWindow::singleSampleBuffers() const { return frame_->singleSampleBuffers(); }
RenderTarget::Buffers SdlWindow::drawBuffers() const { return frame_->drawBuffers(); }

}  // namespace engine::gl
