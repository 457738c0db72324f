// SDL2 window and GL context creation.
#include "engine/gl/SdlWindow.h"

#include "engine/gl/GlObjects.h"
#include "engine/gl/SdlLibrary.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <thread>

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

// Loads the GL driver on a thread of its own while SDL's video starts: an EGL display without a
// surface loads the same driver library that the window's GL context loads next (a library is
// loaded once in a process), and that loading is the longest part of opening the window. The
// display ends once the window has its context, unless it was in use before (EGL displays are
// the process's: a headless context may have it); where EGL has no such display nothing is
// loaded early.
class DriverPreload {
 public:
  DriverPreload()
      : thread_([this] {
          const EGLDisplay display =
              eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
          const bool inUse = display == EGL_NO_DISPLAY || eglQueryString(display, EGL_VERSION) != nullptr;
          if (!inUse && eglInitialize(display, nullptr, nullptr)) initialized_ = display;
        }) {}
  ~DriverPreload() {
    thread_.join();
    if (initialized_ != EGL_NO_DISPLAY) eglTerminate(initialized_);
  }
  DriverPreload(const DriverPreload&) = delete;
  DriverPreload& operator=(const DriverPreload&) = delete;

 private:
  EGLDisplay initialized_ = EGL_NO_DISPLAY;  // written by the thread, read after it joined
  std::thread thread_;
};

bool hasSurfacelessDisplays() {
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  return extensions != nullptr && std::string_view(extensions).find("EGL_MESA_platform_surfaceless") != std::string_view::npos;
}

}  // namespace

int windowFrameSamples(int asked, bool softwareRasterizer) { return softwareRasterizer ? 1 : std::max(asked, 1); }

SdlWindow::SdlWindow(const WindowOptions& options) : sdl_(&SdlLibrary::load()) {
  const SdlLibrary& sdl = *sdl_;
  std::optional<DriverPreload> preload;
  if (hasSurfacelessDisplays()) preload.emplace();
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
  preload.reset();
  sdl.GL_MakeCurrent(window_, context_);
  sdl.GL_SetSwapInterval(options.vsync ? 1 : 0);
  try {
    const bool software = isSoftwareRasterizer();
    frame_ = std::make_unique<OffscreenTarget>(width(), height(), windowFrameSamples(options.samples, software));
    if (software) copy_.emplace();
  } catch (...) {
    copy_.reset();
    frame_.reset();
    sdl.GL_DeleteContext(context_);
    sdl.DestroyWindow(window_);
    sdl.QuitSubSystem(SDL_INIT_VIDEO);
    throw;
  }
}

SdlWindow::~SdlWindow() {
  copy_.reset();  // their GL objects go while the context is current
  frame_.reset();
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
  // A frame not yet fitted to a resized drawable is shown at its own size, from the lower left.
  if (copy_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    copy_->draw(frame_->singleSampleBuffers().color, frame_->width(), frame_->height());
    return;
  }
  frame_->resolve();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->readFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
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
