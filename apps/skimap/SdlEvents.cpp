// SDL events to calls of the map's C interface.
#include "apps/skimap/SdlEvents.h"

#include <algorithm>
#include <optional>

namespace skimap {
namespace {

// Drains the SDL queue and turns each event into a call on the map's C interface. Events fan out
// by type to the window, finger and key handlers; mouse events are handled in the dispatcher
// itself. Positions are scaled to drawable pixels and flipped to count from the bottom before the
// map sees them. Two pieces of state last between events: the table of small touch ids and the
// flag that the window is still open. Keys and buttons without a counterpart in the map's
// interface are dropped.
skimap_key_code keyFrom(int first, int offset) { return static_cast<skimap_key_code>(first + offset); }

std::optional<skimap_key_code> keyOf(SDL_Keycode code) {
  // The three ranges map by offset, so they need the map's letter, digit and function key codes to
  // run consecutively as SDL's do: SDLK_c is 2 past SDLK_a and becomes SKIMAP_KEY_A + 2.
  if (code >= SDLK_a && code <= SDLK_z) return keyFrom(SKIMAP_KEY_A, code - SDLK_a);
  if (code >= SDLK_0 && code <= SDLK_9) return keyFrom(SKIMAP_KEY_0, code - SDLK_0);
  if (code >= SDLK_F1 && code <= SDLK_F12) return keyFrom(SKIMAP_KEY_F1, code - SDLK_F1);
  switch (code) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return SKIMAP_KEY_ESCAPE;
    case SDLK_RETURN: case SDLK_KP_ENTER: return SKIMAP_KEY_RETURN;
    case SDLK_SPACE: return SKIMAP_KEY_SPACE;
    case SDLK_BACKSPACE: return SKIMAP_KEY_BACKSPACE;
    case SDLK_TAB: return SKIMAP_KEY_TAB;
    case SDLK_DELETE: return SKIMAP_KEY_DELETE;
    case SDLK_LSHIFT: return SKIMAP_KEY_LEFT_SHIFT;
    case SDLK_RSHIFT: return SKIMAP_KEY_RIGHT_SHIFT;
    case SDLK_LCTRL: return SKIMAP_KEY_LEFT_CONTROL;
    case SDLK_RCTRL: return SKIMAP_KEY_RIGHT_CONTROL;
    case SDLK_LALT: return SKIMAP_KEY_LEFT_ALT;
    case SDLK_RALT: return SKIMAP_KEY_RIGHT_ALT;
    case SDLK_UP: return SKIMAP_KEY_UP;
    case SDLK_DOWN: return SKIMAP_KEY_DOWN;
    case SDLK_LEFT: return SKIMAP_KEY_LEFT;
    case SDLK_RIGHT: return SKIMAP_KEY_RIGHT;
    case SDLK_PAGEUP: return SKIMAP_KEY_PAGE_UP;
    case SDLK_PAGEDOWN: return SKIMAP_KEY_PAGE_DOWN;
    case SDLK_HOME: return SKIMAP_KEY_HOME;
    case SDLK_END: return SKIMAP_KEY_END;
    // The symbol comes without Shift applied, so where plus is typed as Shift and =, the key
    // arrives as SDLK_EQUALS.
    case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: return SKIMAP_KEY_PLUS;
    case SDLK_MINUS: case SDLK_KP_MINUS: return SKIMAP_KEY_MINUS;
    default: return std::nullopt;
  }
}

// Other buttons, such as the side buttons of a mouse, give no value and the caller skips the
// event.
std::optional<skimap_button> buttonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return SKIMAP_MOUSE_LEFT;
    case SDL_BUTTON_RIGHT: return SKIMAP_MOUSE_RIGHT;
    case SDL_BUTTON_MIDDLE: return SKIMAP_MOUSE_MIDDLE;
    default: return std::nullopt;
  }
}

// The window's drawable size in pixels: the screen the map sees.
engine::Vec2 drawableSize(const engine::gl::SdlLibrary& sdl, SDL_Window* window) {
  int width = 0;
  int height = 0;
  // The minimum of 1 below keeps a window with no area from handing the map a zero size.
  sdl.GL_GetDrawableSize(window, &width, &height);
  return {float(std::max(1, width)), float(std::max(1, height))};
}

}  // namespace

// Window and map are borrowed, not owned: both must outlive this object.
SdlEvents::SdlEvents(SDL_Window* window, skimap_map* map)
    : sdl_(engine::gl::SdlLibrary::load()), window_(window), map_(map) {}

// Empties the queue before asking for the state, so a quit that these events cause ends the run at
// once. A failed state query counts as the end too.
bool SdlEvents::pump() {
  for (SDL_Event event; sdl_.PollEvent(&event);) handle(event);
  skimap_state state{};
  return open_ && skimap_get_state(map_, &state) == SKIMAP_OK && !state.quit_requested;
}

engine::Vec2 SdlEvents::fromWindow(int x, int y) const {
  // Window coordinates count from the top in window units; the map counts screen pixels
  // (the drawable's) from the bottom.
  int windowWidth = 1;
  int windowHeight = 1;
  sdl_.GetWindowSize(window_, &windowWidth, &windowHeight);
  const engine::Vec2 screen = drawableSize(sdl_, window_);
  // 1 on an ordinary display, 2 where the drawable has twice the window's resolution; the guard
  // avoids dividing by zero.
  const float sx = screen.x / float(std::max(1, windowWidth));
  const float sy = screen.y / float(std::max(1, windowHeight));
  // With an 800 unit high window and a 1600 pixel drawable, y = 0 gives 1599 and y = 799 gives 1.
  return {float(x) * sx, screen.y - 1 - float(y) * sy};
}

// A new finger gets the smallest id not in use: with fingers on 0 and 1, lifting the first frees
// 0, and the next finger down takes 0 again.
int SdlEvents::touchId(SDL_FingerID finger, bool lifting) {
  auto found = touchIds_.find(finger);
  int id = 0;
  if (found != touchIds_.end()) {
    id = found->second;
  } else {
    while (std::any_of(touchIds_.begin(), touchIds_.end(), [&](const auto& entry) { return entry.second == id; })) ++id;
    touchIds_.emplace(finger, id);
  }
  // Erased only after the id is read, so the up event still carries the id its down event had.
  if (lifting) touchIds_.erase(finger);
  return id;
}

void SdlEvents::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      open_ = false;
      break;
    case SDL_WINDOWEVENT:
      handleWindow(event.window);
      break;
    case SDL_MOUSEMOTION:
      // SDL also reports touches as made-up mouse events; passing them on would play each touch
      // twice.
      if (event.motion.which != SDL_TOUCH_MOUSEID) mouseMove(fromWindow(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;  // a finger, already handled as a touch
      if (const auto button = buttonOf(event.button.button)) {
        // The button call carries no position, so the pointer is moved to the place of the click
        // first.
        mouseMove(fromWindow(event.button.x, event.button.y));
        skimap_mouse_button(map_, *button, event.type == SDL_MOUSEBUTTONDOWN ? 1 : 0);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which != SDL_TOUCH_MOUSEID) {
        const float notches = event.wheel.preciseY;
        // A flipped wheel reports its values with the sign reversed; negating them restores the
        // usual direction.
        skimap_mouse_wheel(map_, event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      handleFinger(event.tfinger);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(event.key);
      break;
    default:
      break;
  }
}

void SdlEvents::handleWindow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      skimap_focus(map_, 1);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      skimap_focus(map_, 0);  // also lifts every held touch, button and key
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      const engine::Vec2 size = drawableSize(sdl_, window_);
      // Sent in drawable pixels, not the window units the event carries, to match the scale of the
      // pointer positions.
      skimap_resize(map_, int(size.x), int(size.y));
      break;
    }
    case SDL_WINDOWEVENT_CLOSE:
      open_ = false;
      break;
    default:
      break;
  }
}

void SdlEvents::handleFinger(const SDL_TouchFingerEvent& event) {
  // Finger positions are fractions of the window; the map wants screen pixels from the bottom.
  const engine::Vec2 screen = drawableSize(sdl_, window_);
  // A finger a quarter down an 800 pixel high screen (y = 0.25) lands at 600 from the bottom.
  const engine::Vec2 position{event.x * screen.x, (1 - event.y) * screen.y};
  const bool lifting = event.type == SDL_FINGERUP;
  const int id = touchId(event.fingerId, lifting);
  // The dispatcher passes only down, motion and up events here, so the last branch can only be a
  // lift.
  const skimap_touch_phase phase = event.type == SDL_FINGERDOWN     ? SKIMAP_TOUCH_DOWN
                                   : event.type == SDL_FINGERMOTION ? SKIMAP_TOUCH_MOVE
                                                                    : SKIMAP_TOUCH_UP;
  skimap_touch(map_, id, phase, position.x, position.y);
}

void SdlEvents::handleKey(const SDL_KeyboardEvent& event) {
  // Auto-repeat is dropped: a held key gives the map one press and one release.
  if (event.repeat != 0) return;
  if (const auto key = keyOf(event.keysym.sym)) skimap_key(map_, *key, event.type == SDL_KEYDOWN ? 1 : 0);
}

void SdlEvents::mouseMove(engine::Vec2 position) { skimap_mouse_move(map_, position.x, position.y); }

}  // namespace skimap
