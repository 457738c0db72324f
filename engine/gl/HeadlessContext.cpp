// EGL context creation for headless rendering.
#include "engine/gl/HeadlessContext.h"

#include "engine/gl/GlObjects.h"

#include <cstring>
#include <string_view>

namespace engine::gl {
namespace {

// Opens an EGL display, creates a core profile context on it and makes it current, throwing a
// GlError with the EGL error's name when a step fails. openDisplay picks the display and reports
// whether it is surfaceless, which the constructor uses to decide whether a pbuffer is needed. The
// resulting handles serve makeCurrent, release and the destructor. To move the context between
// threads, call release on the old thread before makeCurrent on the new one, as a context is
// current on one thread at a time.
constexpr const char* kDriverHint =
    " Headless rendering needs a working EGL driver, such as Mesa's (Debian packages libegl-mesa0 and "
    "libgl1-mesa-dri).";

std::string eglErrorName(EGLint error) {
  switch (error) {
    case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
    case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
    case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
    default: return "EGL error " + std::to_string(error);
  }
}

// eglGetError reports the thread's latest EGL call and resets the error, so call this straight
// after the call that failed, with no other EGL call between.
[[noreturn]] void fail(const std::string& what) {
  throw GlError("cannot create a headless OpenGL 3.3 context: " + what + " (" + eglErrorName(eglGetError()) + ")." +
                kDriverHint);
}

bool hasExtension(const char* list, std::string_view name) {
  if (list == nullptr) return false;
  for (std::string_view rest = list; !rest.empty();) {
    const auto end = rest.find(' ');
    // Compares whole names between spaces; a plain substring search would also accept a longer
    // extension name that merely contains this one.
    if (rest.substr(0, end) == name) return true;
    // The last name has no space after it. Going on would add 1 to npos, which wraps to 0, and the
    // loop would never advance.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

/// Mesa's surfaceless display when the client supports it, else the default display.
EGLDisplay openDisplay(bool& surfaceless) {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  surfaceless = hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") &&
                hasExtension(clientExtensions, "EGL_EXT_platform_base");
  if (surfaceless) {
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // A surfaceless display that cannot be initialised is no error yet: control falls through to
    // the default display, with the flag set back to false.
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  }
  surfaceless = false;
  EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display == EGL_NO_DISPLAY) fail("no EGL display");
  if (!eglInitialize(display, nullptr, nullptr)) fail("eglInitialize failed");
  return display;
}

}  // namespace

HeadlessContext::HeadlessContext() {
  bool surfaceless = false;
  display_ = openDisplay(surfaceless);
  // eglCreateContext makes a context for the thread's bound API, which starts out as OpenGL ES, so
  // this must come before it.
  if (!eglBindAPI(EGL_OPENGL_API)) fail("the EGL driver offers no desktop OpenGL");

  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // eglChooseConfig succeeds even when nothing matches, hence the test of the count. The message
  // then carries EGL_SUCCESS, printed as "EGL error 12288".
  if (!eglChooseConfig(display_, configAttributes, &config, 1, &configs) || configs == 0) {
    fail("no EGL configuration for OpenGL with 8-bit colour");
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
  if (context_ == EGL_NO_CONTEXT) fail("eglCreateContext failed for OpenGL 3.3 core");

  // Without a surfaceless context a tiny pbuffer stands in: everything is drawn into
  // framebuffer objects anyway.
  const bool needsSurface = !surfaceless && !hasExtension(eglQueryString(display_, EGL_EXTENSIONS),
                                                          "EGL_KHR_surfaceless_context");
  if (needsSurface) {
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, pbufferAttributes);
    if (surface_ == EGL_NO_SURFACE) fail("eglCreatePbufferSurface failed");
  }
  if (!eglMakeCurrent(display_, surface_, surface_, context_)) fail("eglMakeCurrent failed");
}

void HeadlessContext::makeCurrent() {
  // The bound API is the thread's: a thread other than the one that made the context must bind
  // it too, so that eglGetCurrentContext finds the context there.
  if (!eglBindAPI(EGL_OPENGL_API) || !eglMakeCurrent(display_, surface_, surface_, context_)) {
    throw GlError("cannot make the headless OpenGL context current (" + eglErrorName(eglGetError()) + ")");
  }
}

void HeadlessContext::release() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

HeadlessContext::~HeadlessContext() {
  // An object destroyed while still current is merely marked for deletion, so the context is let
  // go before the surface and context are destroyed.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  eglTerminate(display_);
}

}  // namespace engine::gl
