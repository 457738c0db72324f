// Turns SDL's window events into the engine's input and application events: mouse, wheel,
// touch fingers and keys go to engine::Input (positions converted to screen pixels from the
// lower-left corner), focus changes become the application's focus events, a resized window
// resizes the screen the map sees, and closing the window quits.
#pragma once

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <cstdint>
#include <map>

namespace skimap {

/// Feeds one window's SDL events to an engine.
class SdlEvents {
 public:
  /// Events of the window go to the engine and its input system.
  SdlEvents(SDL_Window* window, engine::Engine& engine, engine::Input& input);

  /// Handles every pending event; false once the window was closed or the engine asked to quit.
  bool pump();

 private:
  void handle(const SDL_Event& event);
  void handleWindow(const SDL_WindowEvent& event);
  void handleFinger(const SDL_TouchFingerEvent& event);
  void handleKey(const SDL_KeyboardEvent& event);
  engine::Vec2 fromWindow(int x, int y) const;
  int touchId(SDL_FingerID finger, bool lifting);

  SDL_Window* window_;
  engine::Engine& engine_;
  engine::Input& input_;
  std::map<SDL_FingerID, int> touchIds_;  // SDL's finger ids to small ids, freed on lift
  bool open_ = true;
};

}  // namespace skimap
