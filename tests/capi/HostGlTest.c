/* A host that owns its GL context and draws the map into framebuffer objects of its own: an EGL
 * context without a window, two host FBOs, the map on SKIMAP_TARGET_HOST_GL (answered by the
 * test data source of the data folder). The map's frame lands in the host's FBO, and after
 * skimap_set_framebuffer in the other one, leaving the first as the host left it. */
#include "skimap/skimap.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <stdio.h>

enum { W = 320, H = 200 };
static int failures = 0;
#define CHECK(cond)                                                                                        \
  do {                                                                                                     \
    if (!(cond)) {                                                                                         \
      fprintf(stderr, "%s:%d: check failed: %s (last error: %s)\n", __FILE__, __LINE__, #cond, skimap_last_error()); \
      ++failures;                                                                                          \
    }                                                                                                      \
  } while (0)

static int host_context(void) {
  EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, NULL, NULL) || !eglBindAPI(EGL_OPENGL_API)) return 0;
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  return context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

static GLuint host_framebuffer(void) {
  GLuint fbo = 0, colour = 0, depth = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, W, H);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, W, H);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  CHECK(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE);
  glClearColor(1, 0, 0, 1); /* the host's own red, until the map draws */
  glClear(GL_COLOR_BUFFER_BIT);
  return fbo;
}

/* The pixel at (x, y) from the bottom of a host framebuffer. */
static void pixel(GLuint fbo, int x, int y, unsigned char rgba[4]) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

static int is_red(const unsigned char p[4]) { return p[0] == 255 && p[1] == 0 && p[2] == 0; }
static int is_sky(const unsigned char p[4]) { return p[2] > 150 && p[2] > p[0]; }

int main(int argc, char** argv) {
  if (argc < 2) return fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]), 2;
  if (!host_context()) return fprintf(stderr, "no EGL context for the host\n"), 1;
  GLuint first = host_framebuffer();
  GLuint second = host_framebuffer();

  skimap_config config;
  skimap_config_init(&config);
  config.width = W;
  config.height = H;
  config.target = SKIMAP_TARGET_HOST_GL;
  config.framebuffer = first;
  config.data_dir = argv[1];
  config.manual_clock = 1;
  config.log_to_stderr = 0;
  skimap_map* map = NULL;
  CHECK(skimap_create(&config, &map) == SKIMAP_OK);
  skimap_state state = {0};
  for (int i = 0; i < 120 && !state.area_loaded; ++i) {
    CHECK(skimap_frame(map, 1.0 / 30) == SKIMAP_OK);
    CHECK(skimap_get_state(map, &state) == SKIMAP_OK);
  }
  CHECK(state.area_loaded && state.drew_last_frame);
  for (int i = 0; i < 10; ++i) CHECK(skimap_frame(map, 1.0 / 30) == SKIMAP_OK); /* the loading screen fades */
  unsigned char top[4], middle[4];
  CHECK(skimap_write_png(map, "host-gl-frame.png") == SKIMAP_OK);
  pixel(first, W / 2, H - 3, top);
  pixel(first, W / 2, H / 3, middle);
  CHECK(is_sky(top));
  CHECK(!is_red(middle) && !is_sky(middle)); /* the terrain, drawn into the host's FBO */

  /* The host moves the map to its other framebuffer; the first keeps what it shows. */
  glBindFramebuffer(GL_FRAMEBUFFER, first);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  CHECK(skimap_set_framebuffer(map, second) == SKIMAP_OK);
  CHECK(skimap_frame(map, 1.0 / 30) == SKIMAP_OK);
  pixel(first, W / 2, H - 3, top);
  CHECK(is_red(top));
  pixel(second, W / 2, H - 3, top);
  pixel(second, W / 2, H / 3, middle);
  CHECK(!is_red(top) && !is_red(middle)); /* the map's frame (its camera turns after the load) */
  CHECK(skimap_set_samples(map, 4) == SKIMAP_ERROR_INVALID_ARGUMENT); /* the host's FBO has its own */
  CHECK(skimap_destroy(map) == SKIMAP_OK);
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  return failures > 100 ? 100 : failures;
}
