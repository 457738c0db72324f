// SDL2, loaded when the first window opens instead of with the program: it brings some forty
// libraries of its own (X11, Wayland, audio, D-Bus, ...) that every headless run and every
// host of the map would load and link without opening a window.
#pragma once

#include <SDL.h>

namespace engine::gl {

/// The SDL functions the window and the viewer's event loop call, from the library loaded at
/// run time.
struct SdlLibrary {
  decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;              ///< SDL_InitSubSystem
  decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;              ///< SDL_QuitSubSystem
  decltype(&::SDL_GetError) GetError = nullptr;                        ///< SDL_GetError
  decltype(&::SDL_CreateWindow) CreateWindow = nullptr;                ///< SDL_CreateWindow
  decltype(&::SDL_DestroyWindow) DestroyWindow = nullptr;              ///< SDL_DestroyWindow
  decltype(&::SDL_GetWindowSize) GetWindowSize = nullptr;              ///< SDL_GetWindowSize
  decltype(&::SDL_GL_SetAttribute) GL_SetAttribute = nullptr;          ///< SDL_GL_SetAttribute
  decltype(&::SDL_GL_CreateContext) GL_CreateContext = nullptr;        ///< SDL_GL_CreateContext
  decltype(&::SDL_GL_DeleteContext) GL_DeleteContext = nullptr;        ///< SDL_GL_DeleteContext
  decltype(&::SDL_GL_MakeCurrent) GL_MakeCurrent = nullptr;            ///< SDL_GL_MakeCurrent
  decltype(&::SDL_GL_SetSwapInterval) GL_SetSwapInterval = nullptr;    ///< SDL_GL_SetSwapInterval
  decltype(&::SDL_GL_GetDrawableSize) GL_GetDrawableSize = nullptr;    ///< SDL_GL_GetDrawableSize
  decltype(&::SDL_GL_SwapWindow) GL_SwapWindow = nullptr;              ///< SDL_GL_SwapWindow
  decltype(&::SDL_PollEvent) PollEvent = nullptr;                      ///< SDL_PollEvent

  /// The library, loaded once for the process (it stays loaded). Throws GlError saying why
  /// when it cannot be loaded.
  static const SdlLibrary& load();
};

}  // namespace engine::gl
