/* A host app in plain C: shows the ski area of a data folder through skimap.h alone. The host
 * bridge answers from the folder's files, as a real host answers from its own store.
 *   skimap_example DATA_DIR ASSETS_DIR            an SDL window; close it to quit
 *   skimap_example DATA_DIR ASSETS_DIR OUT.png    headless: until the area shows, then the picture */
#include <skimap/skimap.h>

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Filled once in main before the map is created. It is a file-level array because the bridge's u
   pointer already carries the closing flag, so the callbacks below find the folder here. */
static char area[4096]; /* the data folder's FakeDataSource/ */

/* Hands the whole file to the map; the buffer is ours and freed right after the setter. */
static int answer_file(skimap_text* out, const char* name) {
  /* Larger than area, so a full 4095-character folder still leaves 103 characters for the name
     after the slash. */
  char path[4200];
  snprintf(path, sizeof path, "%s/%s", area, name);
  FILE* f = fopen(path, "rb");
  if (!f) return 0; /* no file: no value */
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  rewind(f);
  /* The extra zeroed byte ends the string, since fread adds no terminator and skimap_text_set is
     given no length. */
  char* text = calloc((size_t)size + 1, 1);
  size_t got = fread(text, 1, (size_t)size, f);
  fclose(f);
  /* A short read counts as a failure, as does a text the setter refuses; both answer 1, while
     success answers 0. */
  int status = got == (size_t)size && skimap_text_set(out, text) == SKIMAP_OK ? 0 : 1;
  free(text);
  return status;
}
/* These callbacks return 0 for success, so the comparisons with SKIMAP_OK further down turn a
   refused text into 1. */
static int area_json(void* u, skimap_text* out) { (void)u; return answer_file(out, "steyr.json"); }
static int own(void* u, skimap_text* out) { (void)u; return answer_file(out, "steyr.location.own.json"); }
static int friends(void* u, skimap_text* out) { (void)u; return answer_file(out, "steyr.location.friends.json"); }
static int pictures(void* u, skimap_text* out) { (void)u; return answer_file(out, "user.pictures.json"); }
static int hash(void* u, skimap_text* out) { (void)u; return skimap_text_set(out, "1") != SKIMAP_OK; }
static int id(void* u, skimap_text* out) { (void)u; return skimap_text_set(out, "steyr") != SKIMAP_OK; }
static int strings(void* u, skimap_text* out) { (void)u; return skimap_text_set(out, "{}") != SKIMAP_OK; }
/* Reports success and leaves out untouched, the same answer answer_file gives for an absent file. */
static int none(void* u, skimap_text* out) { (void)u; (void)out; return 0; }
static int zero(void* u, int32_t* v) { (void)u; *v = 0; return 0; }
static int capping(void* u, int32_t* v) { (void)u; *v = 300; return 0; }
static int radius(void* u, int32_t* v) { (void)u; *v = 400; return 0; }
static int seconds(void* u, int32_t* v) { (void)u; *v = 6; return 0; }
static int minutes(void* u, int32_t* v) { (void)u; *v = 15; return 0; }
static int yes(void* u, int* v) { (void)u; *v = 1; return 0; }
static int no(void* u, int* v) { (void)u; *v = 0; return 0; }
static int back(void* u) { *(int*)u = 1; return 0; } /* the back key closes this host */
static int note(void* u, const char* text) { (void)u; printf("host log: %s\n", text); return 0; }
static int crashed(void* u, const char* m, const char* s) { (void)u; fprintf(stderr, "map crashed: %s\n%s\n", m, s); return 0; }
static int poi(void* u, const char* i, const char* t, int b) { (void)u; printf("show %s %s%s\n", t, i, b ? " (booking)" : ""); return 0; }
static int webcam(void* u, const char* i) { (void)u; printf("show webcam %s\n", i); return 0; }

int main(int argc, char** argv) {
  /* The comma operator drops fprintf's result, so wrong usage exits with 2 while setup failures
     further down exit with 1. */
  if (argc < 3) return fprintf(stderr, "usage: %s DATA_DIR ASSETS_DIR [OUT.png]\n", argv[0]), 2;
  snprintf(area, sizeof area, "%s/Editor/FakeDataSource", argv[1]);
  int closing = 0;
  /* The initializer is positional, so the entries must keep the field order of skimap_bridge;
     several callbacks share a signature, and swapping two of them would still compile. The first
     entry is the pointer that back receives as u, so closing has to outlive the map. NULL leaves a
     callback unset. */
  const skimap_bridge bridge = {&closing, zero, area_json, hash, strings, id, own, pictures, friends, capping,
                                radius, seconds, yes, no, no, minutes, none, back, NULL, note, crashed, poi, webcam,
                                NULL, NULL};
  skimap_config config;
  skimap_config_init(&config);
  config.assets_dir = argv[2];
  config.credit = "\xC2\xA9 OpenStreetMap contributors";
  config.bridge = &bridge;
  config.platform = SKIMAP_PLATFORM_ANDROID; /* a phone build: the bridge above, not test data */
  skimap_map* map = NULL;
  SDL_Window* window = NULL;
  /* A third argument selects headless mode. There window stays NULL, and the rest of main tests
     window to skip all SDL work. */
  if (argc > 3) {
    config.target = SKIMAP_TARGET_HEADLESS;
    config.width = 640, config.height = 400;
  } else {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fprintf(stderr, "SDL: %s\n", SDL_GetError()), 1;
    /* SDL reads the context attributes when the window and context are created, so they have to be
       set before both calls. */
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window = SDL_CreateWindow("skimap example", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 640,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window || !SDL_GL_CreateContext(window)) return fprintf(stderr, "SDL: %s\n", SDL_GetError()), 1;
    SDL_GL_SetSwapInterval(1);
    /* Replaces the requested 1024 x 640 with the real drawable size, and has to run before
       skimap_create reads config. */
    SDL_GL_GetDrawableSize(window, &config.width, &config.height);
  }
  if (skimap_create(&config, &map) != SKIMAP_OK) return fprintf(stderr, "%s\n", skimap_last_error()), 1;
  skimap_state state = {0};
  /* With a window the loop runs until the host or the map asks to quit. Headless it also ends once
     shown reaches 5, or after 300 frames, which is 5 seconds of map time at 1/60 s each. If
     area_loaded is 1 from frame 10 on, frames 10 to 14 are counted and the loop stops. */
  for (int frame = 0, shown = 0; !closing && !state.quit_requested && (window || (shown < 5 && frame < 300)); ++frame) {
    for (SDL_Event e; window && SDL_PollEvent(&e);) {
      if (e.type == SDL_QUIT) closing = 1;
      /* config keeps the current size after creation too, because the mouse code below needs the
         height. */
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        SDL_GL_GetDrawableSize(window, &config.width, &config.height);
        skimap_resize(map, config.width, config.height);
      }
      /* SDL counts y down from the top and the map counts up from the bottom. With a height of
         640, y = 0 becomes 639 and y = 639 becomes 0. */
      if (e.type == SDL_MOUSEMOTION) skimap_mouse_move(map, (float)e.motion.x, (float)(config.height - 1 - e.motion.y));
      /* Any button other than the left one is passed on as the right one. */
      if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
        skimap_mouse_button(map, e.button.button == SDL_BUTTON_LEFT ? SKIMAP_MOUSE_LEFT : SKIMAP_MOUSE_RIGHT,
                            e.type == SDL_MOUSEBUTTONDOWN);
      if (e.type == SDL_MOUSEWHEEL) skimap_mouse_wheel(map, e.wheel.preciseY);
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) skimap_back_key(map);
    }
    /* A failed frame only leaves the loop, so the picture, the exit status and the cleanup below
       are still handled. */
    if (skimap_frame(map, 1.0 / 60) != SKIMAP_OK) break;
    if (window) SDL_GL_SwapWindow(window);
    /* Read after the frame, so that the loop condition sees a quit request or a loaded area from
       this very frame. */
    skimap_get_state(map, &state);
    shown += state.area_loaded;
  }
  int status = argc > 3 && skimap_write_png(map, argv[3]) != SKIMAP_OK;
  /* fprintf returns the number of characters written, so a printed message makes the status 1. The
     picture has been attempted by then, even when the area is absent from it. */
  if (argc > 3 && !state.area_loaded) status = fprintf(stderr, "the area did not load\n") > 0;
  /* The map goes first, while the window's GL context still exists; SDL_Quit comes after it. */
  skimap_destroy(map);
  if (window) SDL_Quit();
  return status;
}
