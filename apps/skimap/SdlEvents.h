// Turns SDL's window events into calls of the map's C interface: mouse, wheel, touch fingers and
// keys (positions converted to screen pixels from the lower-left corner), focus changes, a
// resized window (the screen the map sees), and closing the window, which quits.
#pragma once

#include "engine/gl/SdlLibrary.h"
#include "engine/math/MathTypes.h"
#include "skimap/skimap.h"

#include <SDL.h>

#include <cstdint>
#include <map>

namespace skimap {

/// Feeds one window's SDL events to a map.
class SdlEvents {
 public:
  /// Events of the window go to the map.
  SdlEvents(SDL_Window* window, skimap_map* map);

  /// Handles every pending event; false once the window was closed or the map asked to quit.
  bool pump();

 private:
  void handle(const SDL_Event& event);
  void handleWindow(const SDL_WindowEvent& event);
  void handleFinger(const SDL_TouchFingerEvent& event);
  void handleKey(const SDL_KeyboardEvent& event);
  void mouseMove(engine::Vec2 position);
  engine::Vec2 fromWindow(int x, int y) const;
  int touchId(SDL_FingerID finger, bool lifting);

  const engine::gl::SdlLibrary& sdl_;
  SDL_Window* window_;
  skimap_map* map_;
  std::map<SDL_FingerID, int> touchIds_;  // SDL's finger ids to small ids, freed on lift
  bool open_ = true;
};

}  // namespace skimap
