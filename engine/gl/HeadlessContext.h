// An OpenGL 3.3 core context without any window, through EGL: Mesa's surfaceless platform
// first (no display server, no GPU needed: llvmpipe renders in software), then the default
// EGL display with a 1 x 1 pbuffer. Rendering goes into an OffscreenTarget. EGL displays are
// shared by the whole process, so keep one headless context at a time.
#pragma once

#include <epoxy/egl.h>

namespace engine::gl {

/// A current EGL context for the calling thread; released and destroyed with the object.
class HeadlessContext {
 public:
  /// Creates the context and makes it current. Throws GlError saying what EGL could not do and
  /// which packages provide a working EGL driver.
  HeadlessContext();
  ~HeadlessContext();
  HeadlessContext(const HeadlessContext&) = delete;
  HeadlessContext& operator=(const HeadlessContext&) = delete;

  /// Makes the context current on the calling thread (after another context was, or after it
  /// was made on another thread and released there).
  void makeCurrent();
  /// Leaves the calling thread without a current context, so that another thread can make
  /// this one current.
  void release();

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
};

}  // namespace engine::gl
