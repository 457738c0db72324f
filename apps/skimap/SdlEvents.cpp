// SDL events to engine input.
#include "apps/skimap/SdlEvents.h"

#include <algorithm>
#include <optional>

namespace skimap {
namespace {

std::optional<engine::Key> keyOf(SDL_Keycode code) {
  using engine::Key;
  if (code >= SDLK_a && code <= SDLK_z) return Key(int(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return Key(int(Key::Digit0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) return Key(int(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: return Key::Plus;
    case SDLK_MINUS: case SDLK_KP_MINUS: return Key::Minus;
    default: return std::nullopt;
  }
}

std::optional<engine::MouseButton> buttonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return engine::MouseButton::Left;
    case SDL_BUTTON_RIGHT: return engine::MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return engine::MouseButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace

SdlEvents::SdlEvents(SDL_Window* window, engine::Engine& engine, engine::Input& input)
    : window_(window), engine_(engine), input_(input) {}

bool SdlEvents::pump() {
  for (SDL_Event event; SDL_PollEvent(&event);) handle(event);
  return open_ && !engine_.quitRequested();
}

engine::Vec2 SdlEvents::fromWindow(int x, int y) const {
  // Window coordinates count from the top in window units; the map counts screen pixels
  // (the drawable's) from the bottom.
  int windowWidth = 1;
  int windowHeight = 1;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  const auto& screen = engine_.screen();
  const float sx = float(screen.width) / float(std::max(1, windowWidth));
  const float sy = float(screen.height) / float(std::max(1, windowHeight));
  return {float(x) * sx, float(screen.height) - 1 - float(y) * sy};
}

int SdlEvents::touchId(SDL_FingerID finger, bool lifting) {
  auto found = touchIds_.find(finger);
  int id = 0;
  if (found != touchIds_.end()) {
    id = found->second;
  } else {
    while (std::any_of(touchIds_.begin(), touchIds_.end(), [&](const auto& entry) { return entry.second == id; })) ++id;
    touchIds_.emplace(finger, id);
  }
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
      if (event.motion.which != SDL_TOUCH_MOUSEID) input_.mouseMove(fromWindow(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;  // a finger, already handled as a touch
      if (const auto button = buttonOf(event.button.button)) {
        input_.mouseMove(fromWindow(event.button.x, event.button.y));
        input_.mouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which != SDL_TOUCH_MOUSEID) {
        const float notches = event.wheel.preciseY;
        input_.mouseWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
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
      engine_.setFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input_.releaseAll();
      engine_.setFocus(false);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      int width = 0;
      int height = 0;
      SDL_GL_GetDrawableSize(window_, &width, &height);
      engine_.screen().width = std::max(1, width);
      engine_.screen().height = std::max(1, height);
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
  const auto& screen = engine_.screen();
  const engine::Vec2 position{event.x * float(screen.width), (1 - event.y) * float(screen.height)};
  const bool lifting = event.type == SDL_FINGERUP;
  const int id = touchId(event.fingerId, lifting);
  if (event.type == SDL_FINGERDOWN) input_.touchDown(id, position);
  else if (event.type == SDL_FINGERMOTION) input_.touchMove(id, position);
  else input_.touchUp(id, position);
}

void SdlEvents::handleKey(const SDL_KeyboardEvent& event) {
  if (event.repeat != 0) return;
  if (const auto key = keyOf(event.keysym.sym)) input_.key(*key, event.type == SDL_KEYDOWN);
}

}  // namespace skimap
