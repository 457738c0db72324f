// The C functions of skimap.h: argument, handle and thread checks, then the embedded map. Every
// function catches everything: a failure becomes its result, a log line and the calling thread's
// last error text.
#include "capi/CallbackBridge.h"
#include "capi/EmbeddedMap.h"
#include "capi/MapRegistry.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/gl/GlObjects.h"
#include "engine/input/Keys.h"
#include "engine/io/Utf8.h"
#include "skimap/skimap.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <string>

using skimap::capi::ApiError;
using skimap::capi::EmbeddedMap;
using skimap::capi::MapRegistry;

namespace {

// skimap_key casts the host's number straight to engine::Key, so the two lists must agree in order
// and length. The count and two sample keys are compared here; a swap between other keys would
// still compile.
static_assert(int(SKIMAP_KEY_COUNT) == int(engine::Key::Count), "the C key codes follow the engine's keys");
static_assert(int(SKIMAP_KEY_F1) == int(engine::Key::F1) && int(SKIMAP_KEY_A) == int(engine::Key::A));
static_assert(int(SKIMAP_PLATFORM_OTHER) == int(engine::Platform::Other), "the C platforms follow the engine's");
// hostLog casts the engine's log type to the C type without a table, which relies on equal
// numbers.
static_assert(int(SKIMAP_LOG_EXCEPTION) == int(engine::LogType::Exception), "the C log types follow the engine's");

// One text per thread, so a failure on one thread doesn't replace what another is about to read. A
// successful call leaves it as it was, so it is meaningful only after a call that returned an
// error.
thread_local std::string lastError;

// The number a C enum argument holds. A C host may pass any int; reading it as the C++ enum
// type would be undefined for values outside the enumerators, so the bytes are read as an int.
template <class Enum>
int valueOf(const Enum& value) {
  // The copy below fills exactly one int, so an enum of another size has to stop the build.
  static_assert(sizeof(Enum) == sizeof(int));
  int number = 0;
  std::memcpy(&number, &value, sizeof number);
  return number;
}

// The text is stored before it is logged and begins with the C function's name, as in
// "skimap_mouse_wheel: the wheel turn is not finite".
skimap_result fail(const char* call, skimap_result result, const std::string& text) {
  lastError = std::string(call) + ": " + text;
  engine::Log::error("skimap: " + lastError);
  return result;
}

// Runs a call's work; every exception becomes the call's result.
template <class Work>
skimap_result guarded(const char* call, Work&& work) {
  // The first matching handler wins, so the specific types stand before std::exception; below it,
  // their own result codes could be lost to SKIMAP_ERROR_INTERNAL. No exception from the work may
  // leave here, since the callers are C functions.
  try {
    work();
    return SKIMAP_OK;
  } catch (const ApiError& error) {
    return fail(call, error.result(), error.what());
  } catch (const engine::gl::GlError& error) {
    return fail(call, SKIMAP_ERROR_GRAPHICS, error.what());
  } catch (const std::exception& error) {
    return fail(call, SKIMAP_ERROR_INTERNAL, error.what());
  } catch (...) {
    return fail(call, SKIMAP_ERROR_INTERNAL, "an unknown failure");
  }
}

// Runs work on the map of a handle, with the map marked busy while the work runs map code.
template <class Work>
skimap_result onMap(const char* call, skimap_map* handle, Work&& work) {
  // The handle is resolved before the work runs, and the work holds the argument checks. A call
  // with both a bad handle and a bad argument therefore reports the handle.
  return guarded(call, [&] {
    MapRegistry& registry = MapRegistry::instance();
    EmbeddedMap& map = registry.use(handle);
    // Scoped to this lambda, so the mark ends when the work returns or throws. It is made only
    // after use has accepted the handle.
    const MapRegistry::Busy busy(registry);
    work(map);
  });
}

// Optional text may be NULL, but if it is given it must still be valid UTF-8. An empty string
// passes as far as the NULL check is concerned.
void requireText(const char* name, const char* text, bool optional = false) {
  if (text == nullptr) {
    if (optional) return;
    throw ApiError(SKIMAP_ERROR_NULL_ARGUMENT, std::string(name) + " is NULL");
  }
  // findInvalidUtf8 gives the offset of the first bad byte, or npos when there is none; the offset
  // goes into the message.
  if (const std::size_t bad = engine::findInvalidUtf8(text); bad != std::string_view::npos)
    throw ApiError(SKIMAP_ERROR_INVALID_UTF8, std::string(name) + " is not UTF-8 (bad byte at offset " + std::to_string(bad) + ")");
}

void requirePointer(const char* name, const void* pointer) {
  if (pointer == nullptr) throw ApiError(SKIMAP_ERROR_NULL_ARGUMENT, std::string(name) + " is NULL");
}

// Both ends are inclusive: 1 and 16384 pass, 0 and 16385 are refused.
void requireSize(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT,
                   "the size " + std::to_string(width) + " x " + std::to_string(height) + " is not 1..16384 pixels a side");
}

void requireDpi(float dpi) {
  // The finiteness test is needed for NaN, which compares false with everything and would slip
  // through both range tests.
  if (!std::isfinite(dpi) || dpi <= 0 || dpi > 10000)
    throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT, "the dpi " + std::to_string(dpi) + " is not a positive density");
}

void requirePosition(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT, "the position is not finite");
}

// Runs before skimap_create reserves a place or builds anything, so a refused configuration leaves
// nothing to undo. The first field that fails decides the error.
void checkConfig(const skimap_config& config) {
  requireSize(config.width, config.height);
  requireDpi(config.dpi);
  // Enum fields are read through valueOf because the host may have stored any int in them. The
  // range test covers the platforms from first to last, so a platform added outside those two ends
  // needs a change here.
  const int platform = valueOf(config.platform);
  if (platform < SKIMAP_PLATFORM_WINDOWS_EDITOR || platform > SKIMAP_PLATFORM_OTHER)
    throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT, "unknown platform " + std::to_string(platform));
  const int target = valueOf(config.target);
  if (target != SKIMAP_TARGET_HOST_GL && target != SKIMAP_TARGET_HEADLESS)
    throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT, "unknown target " + std::to_string(target));
  if (config.samples < 0 || config.samples > 64)
    throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT, "samples " + std::to_string(config.samples) + " is not 0..64");
  // The three texts may be NULL, which is what skimap_config_init leaves in them.
  requireText("data_dir", config.data_dir, true);
  requireText("assets_dir", config.assets_dir, true);
  requireText("credit", config.credit, true);
}

// Without a host function there is nothing to register and the result is null. The registration
// lasts as long as the returned object, so whoever holds it decides when the host stops hearing
// log lines.
std::unique_ptr<engine::ScopedLogCallback> hostLog(const skimap_config& config) {
  if (config.log == nullptr) return nullptr;
  // Function and user pointer are copied out, because the lambda outlives this call and the host's
  // config need not.
  const skimap_log_fn log = config.log;
  void* user = config.log_user;
  return std::make_unique<engine::ScopedLogCallback>([log, user](const engine::LogEntry& entry) {
    // The two strings belong to the log entry, so a host that wants to keep them has to copy them
    // during the callback.
    log(user, static_cast<skimap_log_type>(entry.type), entry.text.c_str(), entry.stackTrace.c_str());
  });
}

}  // namespace

extern "C" {

SKIMAP_API int skimap_version(void) { return SKIMAP_VERSION; }

// The names are string literals: the host can keep the pointer and must not free it.
SKIMAP_API const char* skimap_result_name(skimap_result result) {
  switch (result) {
    case SKIMAP_OK: return "SKIMAP_OK";
    case SKIMAP_ERROR_NULL_ARGUMENT: return "SKIMAP_ERROR_NULL_ARGUMENT";
    case SKIMAP_ERROR_INVALID_ARGUMENT: return "SKIMAP_ERROR_INVALID_ARGUMENT";
    case SKIMAP_ERROR_INVALID_UTF8: return "SKIMAP_ERROR_INVALID_UTF8";
    case SKIMAP_ERROR_INVALID_HANDLE: return "SKIMAP_ERROR_INVALID_HANDLE";
    case SKIMAP_ERROR_DESTROYED: return "SKIMAP_ERROR_DESTROYED";
    case SKIMAP_ERROR_WRONG_THREAD: return "SKIMAP_ERROR_WRONG_THREAD";
    case SKIMAP_ERROR_BUSY: return "SKIMAP_ERROR_BUSY";
    case SKIMAP_ERROR_NOT_FOUND: return "SKIMAP_ERROR_NOT_FOUND";
    case SKIMAP_ERROR_GRAPHICS: return "SKIMAP_ERROR_GRAPHICS";
    case SKIMAP_ERROR_IO: return "SKIMAP_ERROR_IO";
    case SKIMAP_ERROR_INTERNAL: return "SKIMAP_ERROR_INTERNAL";
  }
  return "unknown result";
}

// The pointer leads into this thread's string, so the next failing call on the same thread can
// invalidate it. Before any failure it is an empty string, not NULL.
SKIMAP_API const char* skimap_last_error(void) { return lastError.c_str(); }

// Everything not set below is zero or NULL, which means no log callback and no texts. Size and dpi
// need real values, since checkConfig refuses zero for them.
SKIMAP_API void skimap_config_init(skimap_config* config) {
  if (config == nullptr) return;
  *config = skimap_config{};
  config->width = 1280;
  config->height = 800;
  config->dpi = 160;
  config->platform = SKIMAP_PLATFORM_LINUX_EDITOR;
  config->target = SKIMAP_TARGET_HOST_GL;
  config->samples = 4;
  config->log_to_stderr = 1;
}

SKIMAP_API skimap_result skimap_create(const skimap_config* config, skimap_map** out) {
  // Cleared before any check, so a host that ignores the result finds NULL and not a stale handle.
  if (out != nullptr) *out = nullptr;
  // The host's log callback hears about a failed creation too, so it is registered first.
  std::unique_ptr<engine::ScopedLogCallback> log;
  // The log registration is declared outside this lambda, so unwinding out of the lambda doesn't
  // end it before guarded reports the error.
  return guarded("skimap_create", [&] {
    requirePointer("out", out);
    requirePointer("config", config);
    checkConfig(*config);
    MapRegistry& registry = MapRegistry::instance();
    // From here on each failure has to give the reservation back, which is why the rest sits in
    // its own try block. The checks above throw before there is anything to release.
    registry.reserve();
    try {
      engine::Log::setEchoToStderr(config->log_to_stderr != 0);
      log = hostLog(*config);
      auto map = std::make_unique<EmbeddedMap>(*config);
      // The map takes over the registration, so the host's callback lasts beyond this call.
      map->keepLogCallback(std::move(log));
      *out = registry.add(std::move(map));
    } catch (...) {
      // Undoes reserve, then passes the exception on for guarded to turn into a result.
      registry.release();
      throw;
    }
  });
}

// Doesn't go through onMap: the map is taken out of the registry, not used in place. If take
// refuses the handle it throws before the try block, and release isn't called.
SKIMAP_API skimap_result skimap_destroy(skimap_map* map) {
  return guarded("skimap_destroy", [&] {
    MapRegistry& registry = MapRegistry::instance();
    std::unique_ptr<EmbeddedMap> doomed = registry.take(map);
    try {
      // Destroyed explicitly here, so that the teardown is over before release runs. Left to the
      // end of the scope, it would come after.
      doomed.reset();
    } catch (...) {
      registry.release();
      throw;
    }
    registry.release();
  });
}

SKIMAP_API skimap_result skimap_frame(skimap_map* map, double seconds) {
  return onMap("skimap_frame", map, [&](EmbeddedMap& m) {
    // 0 and 10 are both accepted. NaN needs the finiteness test, as it would pass the two
    // comparisons.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 10)
      throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT, "a frame of " + std::to_string(seconds) + " s is not 0..10 s");
    m.frame(seconds);
  });
}

SKIMAP_API skimap_result skimap_write_png(skimap_map* map, const char* path) {
  return onMap("skimap_write_png", map, [&](EmbeddedMap& m) {
    requireText("path", path);
    try {
      m.writePng(path);
    } catch (const engine::gl::GlError&) {
      // Graphics errors pass through unchanged so that they end as SKIMAP_ERROR_GRAPHICS; the
      // handler below would turn them into an I/O error.
      throw;
    } catch (const std::exception& error) {
      // Other failures while writing are reported as SKIMAP_ERROR_IO, where guarded alone would
      // say SKIMAP_ERROR_INTERNAL.
      throw ApiError(SKIMAP_ERROR_IO, error.what());
    }
  });
}

SKIMAP_API skimap_result skimap_resize(skimap_map* map, int width, int height) {
  return onMap("skimap_resize", map, [&](EmbeddedMap& m) {
    requireSize(width, height);
    m.resize(width, height);
  });
}

SKIMAP_API skimap_result skimap_set_samples(skimap_map* map, int samples) {
  return onMap("skimap_set_samples", map, [&](EmbeddedMap& m) {
    if (samples < 0 || samples > 64)
      throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT, "samples " + std::to_string(samples) + " is not 0..64");
    // A count within 0..64 can still be refused by the map. That refusal is the host's argument
    // error, so it is translated before guarded would call it internal.
    try {
      m.setSamples(samples);
    } catch (const std::invalid_argument& error) {
      throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT, error.what());
    }
  });
}

SKIMAP_API skimap_result skimap_set_dpi(skimap_map* map, float dpi) {
  return onMap("skimap_set_dpi", map, [&](EmbeddedMap& m) {
    requireDpi(dpi);
    m.setDpi(dpi);
  });
}

SKIMAP_API skimap_result skimap_set_framebuffer(skimap_map* map, unsigned framebuffer) {
  return onMap("skimap_set_framebuffer", map, [&](EmbeddedMap& m) {
    // No range check is possible on a bare framebuffer number here, so the map's own refusal is
    // translated into an argument error.
    try {
      m.setFramebuffer(framebuffer);
    } catch (const std::invalid_argument& error) {
      throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT, error.what());
    }
  });
}

SKIMAP_API skimap_result skimap_focus(skimap_map* map, int focused) {
  return onMap("skimap_focus", map, [&](EmbeddedMap& m) { m.focus(focused != 0); });
}

SKIMAP_API skimap_result skimap_touch(skimap_map* map, int id, skimap_touch_phase phase, float x, float y) {
  return onMap("skimap_touch", map, [&](EmbeddedMap& m) {
    // Checked for every phase, so a cancel needs a finite position too, although the position
    // isn't used for it.
    requirePosition(x, y);
    const engine::Vec2 at{x, y};
    // Each known phase returns from the lambda, so the throw after the switch is reached only by
    // unknown numbers.
    switch (valueOf(phase)) {
      case SKIMAP_TOUCH_DOWN: m.input().touchDown(id, at); return;
      case SKIMAP_TOUCH_MOVE: m.input().touchMove(id, at); return;
      case SKIMAP_TOUCH_UP: m.input().touchUp(id, at); return;
      case SKIMAP_TOUCH_CANCEL: m.input().touchCancel(id); return;
    }
    throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT, "unknown touch phase " + std::to_string(valueOf(phase)));
  });
}

SKIMAP_API skimap_result skimap_mouse_move(skimap_map* map, float x, float y) {
  return onMap("skimap_mouse_move", map, [&](EmbeddedMap& m) {
    requirePosition(x, y);
    m.input().mouseMove({x, y});
  });
}

SKIMAP_API skimap_result skimap_mouse_button(skimap_map* map, skimap_button button, int down) {
  return onMap("skimap_mouse_button", map, [&](EmbeddedMap& m) {
    const int number = valueOf(button);
    // The cast below is valid only for numbers within the enumerators, hence the test on the plain
    // int first.
    if (number < SKIMAP_MOUSE_LEFT || number > SKIMAP_MOUSE_MIDDLE)
      throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT, "unknown mouse button " + std::to_string(number));
    m.input().mouseButton(static_cast<engine::MouseButton>(number), down != 0);
  });
}

SKIMAP_API skimap_result skimap_mouse_wheel(skimap_map* map, float notches) {
  return onMap("skimap_mouse_wheel", map, [&](EmbeddedMap& m) {
    // Any finite turn is passed on, negative and zero included.
    if (!std::isfinite(notches)) throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT, "the wheel turn is not finite");
    m.input().mouseWheel(notches);
  });
}

SKIMAP_API skimap_result skimap_key(skimap_map* map, skimap_key_code key, int down) {
  return onMap("skimap_key", map, [&](EmbeddedMap& m) {
    const int number = valueOf(key);
    // SKIMAP_KEY_COUNT is the number of keys and not a key itself, so the upper end is exclusive.
    // The asserts at the top tie these numbers to engine::Key.
    if (number < SKIMAP_KEY_ESCAPE || number >= SKIMAP_KEY_COUNT)
      throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT, "unknown key " + std::to_string(number));
    m.input().key(static_cast<engine::Key>(number), down != 0);
  });
}

SKIMAP_API skimap_result skimap_back_key(skimap_map* map) {
  return onMap("skimap_back_key", map, [&](EmbeddedMap& m) {
    // Press and release are both given in this one call, so the host has no second call to make
    // and the key can't stay down.
    m.input().key(engine::kBackKey, true);
    m.input().key(engine::kBackKey, false);
  });
}

SKIMAP_API skimap_result skimap_add_device_camera(skimap_map* map, const char* name, int front_facing) {
  return onMap("skimap_add_device_camera", map, [&](EmbeddedMap& m) {
    requireText("name", name);
    m.device().addCamera({name, front_facing != 0});
  });
}

SKIMAP_API skimap_result skimap_clear_device_cameras(skimap_map* map) {
  return onMap("skimap_clear_device_cameras", map, [&](EmbeddedMap& m) { m.device().setCameras({}); });
}

SKIMAP_API skimap_result skimap_set_heading(skimap_map* map, float true_heading, float magnetic_heading) {
  return onMap("skimap_set_heading", map, [&](EmbeddedMap& m) {
    // Both headings must be finite; one bad value refuses the pair and leaves the device's heading
    // unchanged.
    if (!std::isfinite(true_heading) || !std::isfinite(magnetic_heading))
      throw ApiError(SKIMAP_ERROR_INVALID_ARGUMENT, "the heading is not finite");
    m.device().setHeading(true_heading, magnetic_heading);
  });
}

SKIMAP_API skimap_result skimap_set_gyroscope(skimap_map* map, int supported) {
  return onMap("skimap_set_gyroscope", map, [&](EmbeddedMap& m) { m.device().setGyroscopeSupported(supported != 0); });
}

SKIMAP_API skimap_result skimap_send_message(skimap_map* map, const char* object, const char* method, const char* text) {
  return onMap("skimap_send_message", map, [&](EmbeddedMap& m) {
    requireText("object", object);
    requireText("method", method);
    requireText("text", text, true);
    // NULL becomes "no argument", which stays distinct from an empty string.
    const std::optional<std::string> argument = text ? std::optional<std::string>(text) : std::nullopt;
    if (!m.sendMessage(object, method, argument))
      throw ApiError(SKIMAP_ERROR_NOT_FOUND, std::string("no active object \"") + object + "\" answers " + method);
  });
}

// Takes no map, so there is no handle to look up. setOpenText reports through its result and an
// error text, not an ApiError, so the failure goes to fail directly.
SKIMAP_API skimap_result skimap_text_set(skimap_text* out, const char* text) {
  std::string error;
  const skimap_result result = skimap::capi::setOpenText(out, text, error);
  return result == SKIMAP_OK ? result : fail("skimap_text_set", result, error);
}

SKIMAP_API skimap_result skimap_get_camera(skimap_map* map, skimap_camera* out) {
  return onMap("skimap_get_camera", map, [&](EmbeddedMap& m) {
    requirePointer("out", out);
    // A false return means there is no camera to describe, and it becomes SKIMAP_ERROR_NOT_FOUND
    // so that the host doesn't read the struct as a valid view.
    if (!m.camera(*out)) throw ApiError(SKIMAP_ERROR_NOT_FOUND, "the map has no active camera (it is paused)");
  });
}

SKIMAP_API skimap_result skimap_get_state(skimap_map* map, skimap_state* out) {
  return onMap("skimap_get_state", map, [&](EmbeddedMap& m) {
    // Tested before the state is gathered, since the result is written through this pointer.
    requirePointer("out", out);
    *out = m.state();
  });
}

}  // extern "C"
