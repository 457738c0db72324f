/* The C interface end to end, from C: a headless map answered by bridge callbacks that read the
 * bundled area's files, frames until the area is shown, a one-finger pan that moves the camera,
 * a named message that flies it to a lift, the back key reported to the host, a rendered PNG,
 * and destroy. Then the bad inputs: NULL and stale handles, NULL and invalid UTF-8 strings,
 * calls from another thread and from inside a callback, and callbacks answering garbage.
 * Each failure prints its line; the exit status is the number of failed checks (capped). */
#include "skimap/skimap.h"

#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures = 0;
#define CHECK(cond)                                                   \
  do {                                                                \
    if (!(cond)) {                                                    \
      fprintf(stderr, "%s:%d: check failed: %s (last error: %s)\n",   \
              __FILE__, __LINE__, #cond, skimap_last_error());        \
      ++failures;                                                     \
    }                                                                 \
  } while (0)

/* ---- a host that answers from the bundled data files ------------------------------------ */

typedef struct host {
  char* area_json;          /* the area file */
  char* own_location;       /* the own location file */
  const char* garbage_text; /* when set, the area pull answers this text instead */
  int garbage_switch;       /* answered by in_debug */
  skimap_map* map;          /* for the callback that tries to call back in */
  int area_pulls;
  int back_touches;
  int reentry_result;       /* what skimap_frame said from inside a callback */
  int text_set_result;      /* what skimap_text_set said to the garbage text */
  int crashes;
  int exceptions_logged;
  char last_exception[512];
  skimap_text* kept_slot;   /* a slot kept past its callback (must be refused later) */
} host;

static char* read_file(const char* path) {
  FILE* file = fopen(path, "rb");
  if (!file) return NULL;
  fseek(file, 0, SEEK_END);
  long size = ftell(file);
  fseek(file, 0, SEEK_SET);
  char* text = malloc((size_t)size + 1);
  size_t got = fread(text, 1, (size_t)size, file);
  text[got] = '\0';
  fclose(file);
  return text;
}

/* Each answer is handed over in a buffer freed right after the setter, as the ownership rule allows. */
static int answer_copy(skimap_text* out, const char* text) {
  char* copy = strdup(text);
  skimap_result result = skimap_text_set(out, copy);
  free(copy);
  return result == SKIMAP_OK ? 0 : 1;
}

static int area_json(void* user, skimap_text* out) {
  host* h = user;
  ++h->area_pulls;
  h->kept_slot = out;
  if (h->garbage_text) {
    h->text_set_result = skimap_text_set(out, h->garbage_text);
    return 0; /* claims success: the refused text must still fail the host call */
  }
  return answer_copy(out, h->area_json);
}
static int area_hash(void* user, skimap_text* out) { (void)user; return answer_copy(out, "123"); }
static int strings_json(void* user, skimap_text* out) { (void)user; return answer_copy(out, "{}"); }
static int area_id(void* user, skimap_text* out) { (void)user; return answer_copy(out, "steyr"); }
static int own_location(void* user, skimap_text* out) { return answer_copy(out, ((host*)user)->own_location); }
static int no_text(void* user, skimap_text* out) { (void)user; (void)out; return 0; } /* null: no value */
static int zero(void* user, int32_t* out) { (void)user; *out = 0; return 0; }
static int capping(void* user, int32_t* out) { (void)user; *out = 300; return 0; }
static int radius(void* user, int32_t* out) { (void)user; *out = 400; return 0; }
static int six(void* user, int32_t* out) { (void)user; *out = 6; return 0; }
static int fifteen(void* user, int32_t* out) { (void)user; *out = 15; return 0; }
static int yes(void* user, int* out) { (void)user; *out = 1; return 0; }
static int no(void* user, int* out) { (void)user; *out = 0; return 0; }
static int debug_switch(void* user, int* out) { *out = ((host*)user)->garbage_switch; return 0; }
static int back_touched(void* user) {
  host* h = user;
  ++h->back_touches;
  h->reentry_result = skimap_frame(h->map, 0.01);
  return 0;
}
static int host_log(void* user, const char* message) { (void)user; (void)message; return 0; }
static int crashed(void* user, const char* message, const char* stack) {
  (void)message; (void)stack;
  ++((host*)user)->crashes;
  return 0;
}
static int to_app(void* user, const char* id, const char* type, int booking) {
  (void)user; (void)id; (void)type; (void)booking;
  return 0;
}
static int to_webcam(void* user, const char* id) { (void)user; (void)id; return 0; }

static void on_log(void* user, skimap_log_type type, const char* text, const char* stack) {
  host* h = user;
  (void)stack;
  if (type == SKIMAP_LOG_EXCEPTION) {
    ++h->exceptions_logged;
    snprintf(h->last_exception, sizeof h->last_exception, "%s", text);
  }
}

static skimap_bridge bridge_of(host* h) {
  skimap_bridge b;
  memset(&b, 0, sizeof b);
  b.user = h;
  b.get_slope_lift_version = zero;
  b.get_area_json = area_json;
  b.get_area_json_hash = area_hash;
  b.get_localized_strings_json = strings_json;
  b.get_area_id = area_id;
  b.get_my_location_json = own_location;
  b.get_friend_pictures_json = no_text;
  b.get_friends_location_json = no_text;
  b.get_distance_for_capping = capping;
  b.get_entry_point_hl_radius = radius;
  b.get_replay_animation_duration = six;
  b.get_show_replay_button = yes;
  b.get_disable_lift_plates = no;
  b.get_disable_all_pois = no;
  b.get_cutoff_duration_in_minutes = fifteen;
  b.get_and_clear_command_json = no_text;
  b.back_touched_on_map = back_touched;
  b.log = host_log;
  b.map_crashed = crashed;
  b.kelmo_to_mobile_app = to_app;
  b.kelmo_to_show_webcam = to_webcam;
  b.in_debug = debug_switch;
  return b; /* system_language, get_field_of_view: answered locally */
}

static skimap_config headless_config(const skimap_bridge* bridge, host* h) {
  skimap_config config;
  skimap_config_init(&config);
  config.width = 320;
  config.height = 240;
  config.dpi = 160;
  config.platform = SKIMAP_PLATFORM_ANDROID;
  config.target = SKIMAP_TARGET_HEADLESS;
  config.samples = 1;
  config.bridge = bridge;
  config.log = on_log;
  config.log_user = h;
  config.log_to_stderr = 0;
  config.manual_clock = 1;
  config.credit = "\xC2\xA9 OpenStreetMap contributors";
  return config;
}

static int step(skimap_map* map, int frames) {
  int ok = 1;
  for (int i = 0; i < frames; ++i) ok = ok && skimap_frame(map, 1.0 / 30) == SKIMAP_OK;
  return ok;
}

static float moved(const skimap_camera* a, const skimap_camera* b) {
  float sum = 0;
  for (int i = 0; i < 3; ++i) sum += (a->position[i] - b->position[i]) * (a->position[i] - b->position[i]);
  return sqrtf(sum);
}

/* ---- the map end to end ----------------------------------------------------------------- */

static skimap_map* stale_handle = NULL;

static void* call_from_other_thread(void* map) {
  return (void*)(intptr_t)skimap_frame((skimap_map*)map, 0.01);
}

static void end_to_end(host* h, const char* png) {
  skimap_bridge bridge = bridge_of(h);
  skimap_config config = headless_config(&bridge, h);
  skimap_map* map = NULL;
  CHECK(skimap_create(&config, &map) == SKIMAP_OK);
  if (!map) return;
  h->map = map;

  /* A second map while one lives is refused. */
  skimap_map* second = NULL;
  CHECK(skimap_create(&config, &second) == SKIMAP_ERROR_BUSY && second == NULL);

  skimap_state state;
  int frames = 0;
  do {
    CHECK(step(map, 1));
    CHECK(skimap_get_state(map, &state) == SKIMAP_OK);
  } while (!state.area_loaded && ++frames < 120);
  CHECK(state.area_loaded == 1);
  CHECK(h->area_pulls >= 1);
  CHECK(step(map, 5));

  /* One finger drags the ground 80 pixels to the right: the camera moves. The drag starts on
     open forest, away from the markers (a press on a marker opens its popup instead). */
  skimap_camera before, after;
  CHECK(skimap_get_camera(map, &before) == SKIMAP_OK);
  CHECK(skimap_touch(map, 1, SKIMAP_TOUCH_DOWN, 220, 150) == SKIMAP_OK);
  CHECK(step(map, 1));
  for (int k = 1; k <= 8; ++k) {
    CHECK(skimap_touch(map, 1, SKIMAP_TOUCH_MOVE, 220 + 10.0f * k, 150) == SKIMAP_OK);
    CHECK(step(map, 1));
  }
  CHECK(skimap_touch(map, 1, SKIMAP_TOUCH_UP, 300, 150) == SKIMAP_OK);
  CHECK(step(map, 2));
  CHECK(skimap_get_camera(map, &after) == SKIMAP_OK);
  CHECK(moved(&before, &after) > 1.0f);

  /* Named messages of the host: a pause command stops the drawing, a resume brings it back. */
  CHECK(skimap_send_message(map, "AppCommunication", "MsgFromApp_JumpTo", "{\"command\":\"pause\"}") == SKIMAP_OK);
  CHECK(step(map, 1));
  CHECK(skimap_get_state(map, &state) == SKIMAP_OK && state.drew_last_frame == 0);
  CHECK(skimap_get_camera(map, &after) == SKIMAP_ERROR_NOT_FOUND);
  CHECK(skimap_send_message(map, "AppCommunication", "MsgFromApp_JumpTo", "{\"command\":\"resume\"}") == SKIMAP_OK);
  CHECK(step(map, 1));
  CHECK(skimap_get_state(map, &state) == SKIMAP_OK && state.drew_last_frame == 1);
  CHECK(skimap_get_camera(map, &after) == SKIMAP_OK);
  CHECK(skimap_send_message(map, "AppCommunication", "NoSuchMethod", NULL) == SKIMAP_ERROR_NOT_FOUND);
  CHECK(skimap_send_message(map, "NoSuchObject", "MsgFromApp_JumpTo", "{}") == SKIMAP_ERROR_NOT_FOUND);
  CHECK(skimap_send_message(map, "AppCommunication", "MsgFromApp_Lift_States", NULL) == SKIMAP_OK);

  /* The back key reaches the host once; its callback cannot step the map from inside. */
  CHECK(skimap_back_key(map) == SKIMAP_OK);
  CHECK(step(map, 2));
  CHECK(h->back_touches == 1);
  CHECK(h->reentry_result == SKIMAP_ERROR_BUSY);

  /* Resize, dpi, focus and the desktop input all arrive. */
  CHECK(skimap_mouse_move(map, 100, 100) == SKIMAP_OK);
  CHECK(skimap_mouse_wheel(map, 1) == SKIMAP_OK);
  CHECK(skimap_key(map, SKIMAP_KEY_A, 1) == SKIMAP_OK && skimap_key(map, SKIMAP_KEY_A, 0) == SKIMAP_OK);
  CHECK(skimap_focus(map, 0) == SKIMAP_OK && skimap_focus(map, 1) == SKIMAP_OK);
  CHECK(skimap_set_dpi(map, 320) == SKIMAP_OK);
  CHECK(skimap_resize(map, 400, 300) == SKIMAP_OK);
  CHECK(step(map, 3));
  CHECK(skimap_write_png(map, png) == SKIMAP_OK);
  CHECK(skimap_set_framebuffer(map, 0) == SKIMAP_ERROR_INVALID_ARGUMENT); /* headless has no host framebuffer */

  /* The device's sensors as a phone host reports them. */
  CHECK(skimap_clear_device_cameras(map) == SKIMAP_OK);
  CHECK(skimap_add_device_camera(map, "Front", 1) == SKIMAP_OK);
  CHECK(skimap_add_device_camera(map, "Back", 0) == SKIMAP_OK);
  CHECK(skimap_set_gyroscope(map, 1) == SKIMAP_OK);
  CHECK(skimap_set_heading(map, 95, 93) == SKIMAP_OK);
  CHECK(step(map, 1));

  /* Calls from another thread are refused and change nothing. */
  pthread_t thread;
  void* result = NULL;
  pthread_create(&thread, NULL, call_from_other_thread, map);
  pthread_join(thread, &result);
  CHECK((intptr_t)result == SKIMAP_ERROR_WRONG_THREAD);

  /* No crash was reported along the way. */
  CHECK(h->crashes == 0);
  CHECK(h->exceptions_logged == 0);

  CHECK(skimap_destroy(map) == SKIMAP_OK);
  stale_handle = map;
}

/* ---- bad input -------------------------------------------------------------------------- */

static void bad_input(host* h) {
  /* NULL, stale and made-up handles. */
  CHECK(skimap_frame(NULL, 0.1) == SKIMAP_ERROR_NULL_ARGUMENT);
  CHECK(strstr(skimap_last_error(), "skimap_frame") != NULL);
  CHECK(skimap_frame(stale_handle, 0.1) == SKIMAP_ERROR_DESTROYED);
  CHECK(skimap_destroy(stale_handle) == SKIMAP_ERROR_DESTROYED);
  CHECK(skimap_touch((skimap_map*)(intptr_t)0x7777, 1, SKIMAP_TOUCH_DOWN, 1, 1) == SKIMAP_ERROR_INVALID_HANDLE);
  CHECK(skimap_create(NULL, NULL) == SKIMAP_ERROR_NULL_ARGUMENT);
  /* A text slot kept past its callback is refused, not written through. */
  CHECK(skimap_text_set(h->kept_slot, "late") == SKIMAP_ERROR_INVALID_ARGUMENT);
  CHECK(skimap_text_set(NULL, "x") == SKIMAP_ERROR_NULL_ARGUMENT);
  CHECK(strcmp(skimap_result_name(SKIMAP_ERROR_BUSY), "SKIMAP_ERROR_BUSY") == 0);
  CHECK(skimap_version() == SKIMAP_VERSION);

  /* Bad configurations. */
  skimap_bridge bridge = bridge_of(h);
  skimap_config config = headless_config(&bridge, h);
  skimap_map* map = (skimap_map*)(intptr_t)1;
  config.width = 0;
  CHECK(skimap_create(&config, &map) == SKIMAP_ERROR_INVALID_ARGUMENT && map == NULL);
  config = headless_config(&bridge, h);
  config.data_dir = "bad \xC3\x28 folder";
  CHECK(skimap_create(&config, &map) == SKIMAP_ERROR_INVALID_UTF8);
  config = headless_config(&bridge, h);
  config.platform = (skimap_platform)42;
  CHECK(skimap_create(&config, &map) == SKIMAP_ERROR_INVALID_ARGUMENT);

  /* A live map refuses bad arguments and keeps running. */
  config = headless_config(&bridge, h);
  CHECK(skimap_create(&config, &map) == SKIMAP_OK);
  h->map = map;
  CHECK(skimap_frame(map, -1) == SKIMAP_ERROR_INVALID_ARGUMENT);
  CHECK(skimap_frame(map, NAN) == SKIMAP_ERROR_INVALID_ARGUMENT);
  CHECK(skimap_touch(map, 1, (skimap_touch_phase)9, 1, 1) == SKIMAP_ERROR_INVALID_ARGUMENT);
  CHECK(skimap_touch(map, 1, SKIMAP_TOUCH_DOWN, INFINITY, 1) == SKIMAP_ERROR_INVALID_ARGUMENT);
  CHECK(skimap_key(map, SKIMAP_KEY_COUNT, 1) == SKIMAP_ERROR_INVALID_ARGUMENT);
  CHECK(skimap_mouse_button(map, (skimap_button)5, 1) == SKIMAP_ERROR_INVALID_ARGUMENT);
  CHECK(skimap_add_device_camera(map, NULL, 0) == SKIMAP_ERROR_NULL_ARGUMENT);
  CHECK(skimap_add_device_camera(map, "bad \xC3\x28 name", 0) == SKIMAP_ERROR_INVALID_UTF8);
  CHECK(skimap_set_heading(map, NAN, 0) == SKIMAP_ERROR_INVALID_ARGUMENT);
  CHECK(skimap_set_heading(map, 0, INFINITY) == SKIMAP_ERROR_INVALID_ARGUMENT);
  CHECK(skimap_resize(map, -3, 10) == SKIMAP_ERROR_INVALID_ARGUMENT);
  CHECK(skimap_set_dpi(map, 0) == SKIMAP_ERROR_INVALID_ARGUMENT);
  CHECK(skimap_send_message(map, NULL, "m", "t") == SKIMAP_ERROR_NULL_ARGUMENT);
  CHECK(skimap_send_message(map, "AppCommunication", "MsgFromApp_JumpTo", "\xFF\xFE") == SKIMAP_ERROR_INVALID_UTF8);
  CHECK(skimap_write_png(map, NULL) == SKIMAP_ERROR_NULL_ARGUMENT);
  CHECK(skimap_write_png(map, "/nonexistent-folder/frame.png") == SKIMAP_ERROR_IO);
  CHECK(skimap_get_camera(map, NULL) == SKIMAP_ERROR_NULL_ARGUMENT);

  /* A callback answering a switch that is neither 0 nor 1 fails that host call (the map asks
   * in_debug when it gains focus): the map logs it as an exception naming the callback and
   * reports the crash to the host. */
  CHECK(step(map, 2));
  h->garbage_switch = 7;
  CHECK(skimap_focus(map, 0) == SKIMAP_OK && skimap_focus(map, 1) == SKIMAP_OK);
  int frames = 0;
  while (h->exceptions_logged == 0 && ++frames < 30) CHECK(step(map, 1));
  CHECK(h->exceptions_logged >= 1);
  CHECK(strstr(h->last_exception, "in_debug") != NULL);
  CHECK(h->crashes >= 1);
  CHECK(skimap_destroy(map) == SKIMAP_OK);

  /* A text that is not UTF-8 is refused by the setter and fails the area pull. */
  h->garbage_switch = 0;
  h->exceptions_logged = 0;
  h->crashes = 0;
  h->garbage_text = "{\"id\":\"\xC0\xAF\"}";
  CHECK(skimap_create(&config, &map) == SKIMAP_OK);
  h->map = map;
  frames = 0;
  while (h->exceptions_logged == 0 && ++frames < 60) CHECK(step(map, 1));
  CHECK(h->text_set_result == SKIMAP_ERROR_INVALID_UTF8);
  CHECK(strstr(h->last_exception, "get_area_json") != NULL);
  CHECK(skimap_destroy(map) == SKIMAP_OK);
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s DATA_FOLDER OUTPUT_PNG\n", argv[0]);
    return 2;
  }
  char path[4096];
  host h;
  memset(&h, 0, sizeof h);
  snprintf(path, sizeof path, "%s/Editor/FakeDataSource/steyr.json", argv[1]);
  h.area_json = read_file(path);
  snprintf(path, sizeof path, "%s/Editor/FakeDataSource/steyr.location.own.json", argv[1]);
  h.own_location = read_file(path);
  if (!h.area_json || !h.own_location) {
    fprintf(stderr, "the bundled area is missing under %s\n", argv[1]);
    return 2;
  }
  end_to_end(&h, argv[2]);
  bad_input(&h);
  free(h.area_json);
  free(h.own_location);
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  return failures > 100 ? 100 : failures;
}
