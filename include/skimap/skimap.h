/* skimap.h: the C interface of the ski-area map, for host apps that embed it.
 *
 * A host creates one map with a configuration (screen, platform, folders, the host bridge and a
 * log callback), feeds it frames, sizes, touches, keys, focus and named messages, and destroys
 * it. The map draws with the OpenGL context the host made current, or headless into an
 * offscreen target of its own. Plain C99; no C++ type crosses this header.
 *
 * Calls in order:
 *   skimap_config config;  skimap_config_init(&config);  ...fill it...
 *   skimap_map* map = NULL;  skimap_create(&config, &map);
 *   per frame:  skimap_touch / skimap_mouse_* / skimap_key ...;  skimap_frame(map, seconds);
 *   whenever:   skimap_resize, skimap_set_dpi, skimap_focus, skimap_send_message
 *   at the end: skimap_destroy(map);
 *
 * Errors. Every call that can fail returns a skimap_result; SKIMAP_OK is 0. A failing call also
 * writes one line to the log (and so to the host's log callback) and leaves a text in
 * skimap_last_error(). No C++ exception ever leaves this interface.
 *
 * Threads. A map belongs to the thread that created it (on Android the GL thread): every call
 * on a map must come from that thread, or it fails with SKIMAP_ERROR_WRONG_THREAD and changes
 * nothing. Calls that may come from any thread: skimap_version, skimap_result_name,
 * skimap_last_error (per thread), skimap_config_init, skimap_text_set (inside a bridge
 * callback; see below). The log callback and the bridge's map_crashed callback may be called
 * on any thread that logs (the map's own work runs on the map's thread; libraries may log from
 * their threads). One map exists at a time per process; skimap_create fails with SKIMAP_ERROR_BUSY
 * while another one lives.
 *
 * Strings. Every string passed in either direction is UTF-8 and ends with a NUL byte; invalid
 * UTF-8 is refused with SKIMAP_ERROR_INVALID_UTF8. Ownership never crosses the interface:
 *   - strings the host passes in are read during the call and copied; the host keeps them;
 *   - strings the map passes to callbacks belong to the map and are valid only until the
 *     callback returns; copy what you keep;
 *   - a bridge callback that answers with a text hands it over with skimap_text_set(out, text)
 *     before returning: the map copies the text at once, so the host may free its buffer right
 *     after the setter returns. Not calling the setter means "no value" (null), as a host that
 *     has no area yet or no queued command answers;
 *   - skimap_last_error() points into storage of the library, valid until the calling thread's
 *     next failing call.
 */
#ifndef SKIMAP_SKIMAP_H
#define SKIMAP_SKIMAP_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define SKIMAP_API __declspec(dllexport)
#else
#define SKIMAP_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** Version of this interface: major * 10000 + minor * 100 + patch. */
#define SKIMAP_VERSION 10000

/** What a call reports. */
typedef enum skimap_result {
  SKIMAP_OK = 0,                    /**< done */
  SKIMAP_ERROR_NULL_ARGUMENT = 1,   /**< a handle, pointer or required string was NULL */
  SKIMAP_ERROR_INVALID_ARGUMENT = 2,/**< a number out of range, an unknown enum value */
  SKIMAP_ERROR_INVALID_UTF8 = 3,    /**< a string is not valid UTF-8 */
  SKIMAP_ERROR_INVALID_HANDLE = 4,  /**< the handle was never a map of this library */
  SKIMAP_ERROR_DESTROYED = 5,       /**< the map was destroyed */
  SKIMAP_ERROR_WRONG_THREAD = 6,    /**< the call came from a thread other than the map's */
  SKIMAP_ERROR_BUSY = 7,            /**< another map exists, or a callback called back in */
  SKIMAP_ERROR_NOT_FOUND = 8,       /**< no such scene object, or it does not answer the method */
  SKIMAP_ERROR_GRAPHICS = 9,        /**< OpenGL or EGL failed (no context, no driver) */
  SKIMAP_ERROR_IO = 10,             /**< a file could not be written */
  SKIMAP_ERROR_INTERNAL = 11        /**< the map failed inside; the log says why */
} skimap_result;

/** The platform the map runs on; decides which host bridge the map uses without one given. */
typedef enum skimap_platform {
  SKIMAP_PLATFORM_WINDOWS_EDITOR = 0, /**< desktop development run on Windows (test data source) */
  SKIMAP_PLATFORM_OSX_EDITOR = 1,     /**< desktop development run on macOS (test data source) */
  SKIMAP_PLATFORM_LINUX_EDITOR = 2,   /**< desktop development run on Linux (test data source) */
  SKIMAP_PLATFORM_WINDOWS_PLAYER = 3, /**< a desktop build on Windows */
  SKIMAP_PLATFORM_OSX_PLAYER = 4,     /**< a desktop build on macOS */
  SKIMAP_PLATFORM_LINUX_PLAYER = 5,   /**< a desktop build on Linux */
  SKIMAP_PLATFORM_ANDROID = 6,        /**< an Android phone (the Java host class, see skimap_jni) */
  SKIMAP_PLATFORM_IPHONE = 7,         /**< an iPhone or iPad */
  SKIMAP_PLATFORM_OTHER = 8           /**< anything else */
} skimap_platform;

/** Where the map draws. */
typedef enum skimap_target {
  /** The framebuffer of the host's OpenGL 3.3 core context, current on the map's thread at
   *  skimap_create and at every skimap_frame: the default framebuffer (0) of a window or a host
   *  framebuffer object (skimap_config.framebuffer, skimap_set_framebuffer). The host swaps. */
  SKIMAP_TARGET_HOST_GL = 0,
  /** An offscreen target, in the EGL context current at skimap_create if there is one, else in an
   *  EGL context of the map's own (no window needed); read it with skimap_write_png. */
  SKIMAP_TARGET_HEADLESS = 1
} skimap_target;

/** Kind of a log line, as the log callback receives it. */
typedef enum skimap_log_type {
  SKIMAP_LOG_INFO = 0,      /**< a plain line */
  SKIMAP_LOG_WARNING = 1,   /**< a warning */
  SKIMAP_LOG_ERROR = 2,     /**< an error */
  SKIMAP_LOG_ASSERT = 3,    /**< a failed assertion */
  SKIMAP_LOG_EXCEPTION = 4  /**< a failure inside the map, with a stack text */
} skimap_log_type;

/** Stage of a touch. */
typedef enum skimap_touch_phase {
  SKIMAP_TOUCH_DOWN = 0,   /**< the finger touched the screen */
  SKIMAP_TOUCH_MOVE = 1,   /**< it moved */
  SKIMAP_TOUCH_UP = 2,     /**< it lifted */
  SKIMAP_TOUCH_CANCEL = 3  /**< the system took it away */
} skimap_touch_phase;

/** Mouse buttons of desktop hosts. */
typedef enum skimap_button {
  SKIMAP_MOUSE_LEFT = 0,   /**< left button */
  SKIMAP_MOUSE_RIGHT = 1,  /**< right button */
  SKIMAP_MOUSE_MIDDLE = 2  /**< middle button (wheel press) */
} skimap_button;

/** Keys of desktop hosts; SKIMAP_KEY_ESCAPE is also the phone's back key. */
typedef enum skimap_key_code {
  SKIMAP_KEY_ESCAPE = 0, SKIMAP_KEY_RETURN, SKIMAP_KEY_SPACE, SKIMAP_KEY_BACKSPACE, SKIMAP_KEY_TAB,
  SKIMAP_KEY_DELETE, SKIMAP_KEY_LEFT_SHIFT, SKIMAP_KEY_RIGHT_SHIFT, SKIMAP_KEY_LEFT_CONTROL,
  SKIMAP_KEY_RIGHT_CONTROL, SKIMAP_KEY_LEFT_ALT, SKIMAP_KEY_RIGHT_ALT, SKIMAP_KEY_UP, SKIMAP_KEY_DOWN,
  SKIMAP_KEY_LEFT, SKIMAP_KEY_RIGHT, SKIMAP_KEY_PAGE_UP, SKIMAP_KEY_PAGE_DOWN, SKIMAP_KEY_HOME,
  SKIMAP_KEY_END, SKIMAP_KEY_PLUS, SKIMAP_KEY_MINUS,
  SKIMAP_KEY_A, /**< A..Z follow in order */
  SKIMAP_KEY_Z = SKIMAP_KEY_A + 25,
  SKIMAP_KEY_0, /**< 0..9 follow in order */
  SKIMAP_KEY_9 = SKIMAP_KEY_0 + 9,
  SKIMAP_KEY_F1, /**< F1..F12 follow in order */
  SKIMAP_KEY_F12 = SKIMAP_KEY_F1 + 11,
  SKIMAP_KEY_COUNT /**< number of keys (not a key) */
} skimap_key_code;

/** An opaque map. */
typedef struct skimap_map skimap_map;

/** The answer slot of a text pull of the host bridge; filled with skimap_text_set. */
typedef struct skimap_text skimap_text;

/** Receives every log line of the map (type, text, stack text or ""), from any thread. */
typedef void (*skimap_log_fn)(void* user, skimap_log_type type, const char* text, const char* stack_trace);

/** Host bridge callback answering a text: call skimap_text_set(out, text) for a value, nothing for
 *  null. Return 0 on success; any other value reports the host call as failed. */
typedef int (*skimap_text_fn)(void* user, skimap_text* out);
/** Host bridge callback answering a 32-bit integer in *out. Return 0 on success. */
typedef int (*skimap_int_fn)(void* user, int32_t* out);
/** Host bridge callback answering a switch in *out: 0 (false) or 1 (true); anything else is
 *  refused as garbage. Return 0 on success. */
typedef int (*skimap_bool_fn)(void* user, int* out);

/** The host bridge: one callback per operation of the map's host service, in its slot order,
 *  and the pointer handed to each. A NULL callback answers as the phone build does for the three
 *  operations answered locally (in_debug 0, system_language "test", get_field_of_view "69") and
 *  reports every other operation as a failed host call. A failed host call (a nonzero return, a
 *  missing callback, a refused answer) is handled by the map like a failing host: it is logged
 *  as an exception and the map's crash handling takes over. */
typedef struct skimap_bridge {
  void* user;                                   /**< handed to every callback */
  skimap_int_fn get_slope_lift_version;         /**< 0: version of the slopes and lifts */
  skimap_text_fn get_area_json;                 /**< 1: the area JSON; null while there is none */
  skimap_text_fn get_area_json_hash;            /**< 2: hash of the area JSON */
  skimap_text_fn get_localized_strings_json;    /**< 3: the localisation JSON */
  skimap_text_fn get_area_id;                   /**< 4: id of the area */
  skimap_text_fn get_my_location_json;          /**< 5: the user's own location JSON */
  skimap_text_fn get_friend_pictures_json;      /**< 6: the pictures JSON */
  skimap_text_fn get_friends_location_json;     /**< 7: the friends' locations JSON */
  skimap_int_fn get_distance_for_capping;       /**< 8: the label capping distance */
  skimap_int_fn get_entry_point_hl_radius;      /**< 9: entry point highlight radius, metres */
  skimap_int_fn get_replay_animation_duration;  /**< 10: replay duration, seconds */
  skimap_bool_fn get_show_replay_button;        /**< 11: whether the replay button may show */
  skimap_bool_fn get_disable_lift_plates;       /**< 12: 1 hides every lift marker */
  skimap_bool_fn get_disable_all_pois;          /**< 13: 1 hides every point of interest */
  skimap_int_fn get_cutoff_duration_in_minutes; /**< 14: age that drops a friend's position */
  skimap_text_fn get_and_clear_command_json;    /**< 15: the pending command, handed out once */
  int (*back_touched_on_map)(void* user);       /**< 16: the back key went down on the map */
  skimap_bool_fn in_debug;                      /**< 17: whether the host is a debug build */
  int (*log)(void* user, const char* message);  /**< 18: a text for the host's log */
  /** 19: the map crashed (may come from any thread). */
  int (*map_crashed)(void* user, const char* message, const char* stack_trace);
  /** 20: show a point of interest's details (to_booking 0) or its booking (1). */
  int (*kelmo_to_mobile_app)(void* user, const char* id, const char* type, int to_booking);
  int (*kelmo_to_show_webcam)(void* user, const char* id); /**< 21: show a webcam's picture */
  skimap_text_fn system_language;               /**< 22: the system language */
  skimap_text_fn get_field_of_view;             /**< 23: the field of view, as text */
} skimap_bridge;

/** What a map is created with. Start from skimap_config_init. */
typedef struct skimap_config {
  int width;                /**< screen width, pixels (> 0) */
  int height;               /**< screen height, pixels (> 0) */
  float dpi;                /**< screen density, dots per inch (> 0) */
  skimap_platform platform; /**< the running platform */
  skimap_target target;     /**< where the map draws */
  unsigned framebuffer;     /**< SKIMAP_TARGET_HOST_GL: the framebuffer object to draw into (0: default) */
  int samples;              /**< SKIMAP_TARGET_HEADLESS: samples per pixel of the offscreen target */
  /** The application data folder: its Editor/FakeDataSource/ answers the map when no bridge is
   *  given on a desktop editor platform. NULL: the working folder. */
  const char* data_dir;
  /** The map's asset folder (installed as <prefix>/share/skimap/assets): picture files such as
   *  logos/, and ground/ with the baked ground textures. NULL: the folders of the build tree. */
  const char* assets_dir;
  /** A data credit shown in the lower right corner ("© OpenStreetMap contributors"); NULL or ""
   *  shows none. */
  const char* credit;
  /** The host bridge, copied at create. NULL: chosen by platform (the test data source of
   *  data_dir on an editor platform, the Java host class on Android). */
  const skimap_bridge* bridge;
  skimap_log_fn log;        /**< every log line of the map while it lives; may be NULL */
  void* log_user;           /**< handed to log */
  int log_to_stderr;        /**< 1 (default): log lines are also written to standard error */
  int manual_clock;         /**< 1: time moves only by the seconds passed to skimap_frame (tests) */
  /** Where the map's wall clock starts, milliseconds since 1970 (replaying a recording);
   *  0: the machine's clock (with manual_clock: 2026-01-01 00:00 UTC). */
  int64_t clock_start_ms;
} skimap_config;

/** The camera as the map placed it. */
typedef struct skimap_camera {
  float position[3];  /**< world position (x south, y up, z east) */
  float euler[3];     /**< pitch, yaw, roll in degrees, each in [0, 360) */
} skimap_camera;

/** What a map reports about itself. */
typedef struct skimap_state {
  int area_loaded;      /**< 1 once an area is shown and no load is in progress */
  int quit_requested;   /**< 1 once the map asked to be closed (a second crash): destroy it */
  int64_t frames;       /**< frames stepped so far */
  int drew_last_frame;  /**< 1 when the last frame drew (0 while the map is paused) */
} skimap_state;

/** SKIMAP_VERSION of the library that is loaded. Any thread. */
SKIMAP_API int skimap_version(void);
/** The name of a result ("SKIMAP_OK", ...); never NULL. Any thread. */
SKIMAP_API const char* skimap_result_name(skimap_result result);
/** The text of the calling thread's last failure ("" when none). Any thread. */
SKIMAP_API const char* skimap_last_error(void);

/** Fills a configuration with defaults: 1280 x 800 pixels at 160 dpi, the Linux editor platform,
 *  the host's GL target on framebuffer 0, 4 samples headless, no folders, no bridge, no log
 *  callback, log lines to standard error, the system clock. */
SKIMAP_API void skimap_config_init(skimap_config* config);

/** Creates the map and loads its scene; *out receives the handle (NULL on failure). With
 *  SKIMAP_TARGET_HOST_GL the host's context must be current. */
SKIMAP_API skimap_result skimap_create(const skimap_config* config, skimap_map** out);
/** Destroys the map and releases everything it holds (GL objects in the current context). The
 *  handle stays invalid for good: later calls with it report SKIMAP_ERROR_DESTROYED. */
SKIMAP_API skimap_result skimap_destroy(skimap_map* map);

/** Applies the input fed since the last frame, steps the map by `seconds` of real time (> 0,
 *  at most 10) and draws into its target. */
SKIMAP_API skimap_result skimap_frame(skimap_map* map, double seconds);
/** Writes the last frame drawn as a PNG file (headless: the offscreen target, also while the map
 *  is paused and draws nothing; host GL: the framebuffer, read before the host swaps). */
SKIMAP_API skimap_result skimap_write_png(skimap_map* map, const char* path);

/** The screen changed size (pixels); a headless target is made anew at that size. */
SKIMAP_API skimap_result skimap_resize(skimap_map* map, int width, int height);
/** SKIMAP_TARGET_HEADLESS: samples per pixel from the next frame on (e.g. none while stepping,
 *  4 for a last frame to keep); skimap_write_png still writes the last frame drawn. */
SKIMAP_API skimap_result skimap_set_samples(skimap_map* map, int samples);
/** The screen density changed (dots per inch, > 0). */
SKIMAP_API skimap_result skimap_set_dpi(skimap_map* map, float dpi);
/** SKIMAP_TARGET_HOST_GL: draw into another framebuffer object of the host (0: default). */
SKIMAP_API skimap_result skimap_set_framebuffer(skimap_map* map, unsigned framebuffer);
/** The app gained (1) or lost (0) focus; losing it lifts every held touch, button and key. */
SKIMAP_API skimap_result skimap_focus(skimap_map* map, int focused);

/** A touch: its id, phase and position in pixels from the lower-left corner. */
SKIMAP_API skimap_result skimap_touch(skimap_map* map, int id, skimap_touch_phase phase, float x, float y);
/** The mouse moved to a position in pixels from the lower-left corner. */
SKIMAP_API skimap_result skimap_mouse_move(skimap_map* map, float x, float y);
/** A mouse button went down (1) or up (0) at the last mouse position. */
SKIMAP_API skimap_result skimap_mouse_button(skimap_map* map, skimap_button button, int down);
/** The wheel turned by notches (positive: away from the user). */
SKIMAP_API skimap_result skimap_mouse_wheel(skimap_map* map, float notches);
/** A key went down (1) or up (0). */
SKIMAP_API skimap_result skimap_key(skimap_map* map, skimap_key_code key, int down);
/** The back key was pressed (down and up). */
SKIMAP_API skimap_result skimap_back_key(skimap_map* map);

/** Delivers a named message to the scene object `object` (the host's messages go to
 *  "AppCommunication"), e.g. method "MsgFromApp_JumpTo" with a command JSON. `text` may be NULL
 *  for a null argument. SKIMAP_ERROR_NOT_FOUND when no active object of that name answers it. */
SKIMAP_API skimap_result skimap_send_message(skimap_map* map, const char* object, const char* method, const char* text);

/** Device sensors. A phone host reports what the platform tells it; the map reads them in its
 *  augmented-reality view. On a Linux desktop the map starts with the machine's video capture
 *  devices (V4L2) as its cameras, and with no compass and no gyroscope. */
/** Adds a device camera (after those already known, in the platform's order); front_facing 1
 *  for a camera that faces the user. The augmented-reality view opens the first camera not
 *  facing the user, or the one its video configuration names. */
SKIMAP_API skimap_result skimap_add_device_camera(skimap_map* map, const char* name, int front_facing);
/** Forgets every device camera known so far. */
SKIMAP_API skimap_result skimap_clear_device_cameras(skimap_map* map);
/** The compass heading in degrees clockwise from true north and from magnetic north (finite;
 *  reduced to [0, 360)). */
SKIMAP_API skimap_result skimap_set_heading(skimap_map* map, float true_heading, float magnetic_heading);
/** Whether the device has a gyroscope (1) or not (0, the start). The augmented-reality view
 *  turns with the compass only on a device with one. */
SKIMAP_API skimap_result skimap_set_gyroscope(skimap_map* map, int supported);

/** Hands a bridge callback's text answer to the map, which copies it now. Only inside the
 *  callback that received `out`, on its thread; a second call replaces the first. NULL text: no
 *  value. Invalid UTF-8 is refused, and the host call then counts as failed. */
SKIMAP_API skimap_result skimap_text_set(skimap_text* out, const char* text);

/** The camera's position and angles. */
SKIMAP_API skimap_result skimap_get_camera(skimap_map* map, skimap_camera* out);
/** The map's state. */
SKIMAP_API skimap_result skimap_get_state(skimap_map* map, skimap_state* out);

#ifdef __cplusplus
}
#endif

#endif /* SKIMAP_SKIMAP_H */
