// Loading SDL2 by its shared-object name and looking up the functions of SdlLibrary.
#include "engine/gl/SdlLibrary.h"

#include "engine/core/LibrarySymbols.h"
#include "engine/gl/GlObjects.h"

#include <dlfcn.h>

#include <string>

namespace engine::gl {
namespace {

// The name of SDL2's ABI.
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

// A non-empty error means the functions may be only partly filled and must not be used.
struct Loaded {
  SdlLibrary functions;
  std::string error;  // empty once loaded
};

Loaded loadOnce() {
  Loaded loaded;
  // RTLD_NOW makes unresolved functions fail here rather than at a later call. The handle is never
  // closed, because the stored pointers lead into the library.
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    loaded.error = std::string("SDL2 cannot be loaded: ") + (reason ? reason : kLibraryName);
    return loaded;
  }
  SdlLibrary& f = loaded.functions;
  const auto has = [&](const char* symbol, auto& function) {
    return findLibrarySymbol(library, kLibraryName, symbol, function, loaded.error);
  };
  // The chain stops at the first lookup that fails, leaving the later pointers null, so error
  // describes that one symbol.
  has("SDL_InitSubSystem", f.InitSubSystem) && has("SDL_QuitSubSystem", f.QuitSubSystem) &&
      has("SDL_GetError", f.GetError) && has("SDL_CreateWindow", f.CreateWindow) &&
      has("SDL_DestroyWindow", f.DestroyWindow) && has("SDL_GetWindowSize", f.GetWindowSize) &&
      has("SDL_GL_SetAttribute", f.GL_SetAttribute) && has("SDL_GL_CreateContext", f.GL_CreateContext) &&
      has("SDL_GL_DeleteContext", f.GL_DeleteContext) && has("SDL_GL_MakeCurrent", f.GL_MakeCurrent) &&
      has("SDL_GL_SetSwapInterval", f.GL_SetSwapInterval) && has("SDL_GL_GetDrawableSize", f.GL_GetDrawableSize) &&
      has("SDL_GL_SwapWindow", f.GL_SwapWindow) && has("SDL_PollEvent", f.PollEvent);
  return loaded;
}

}  // namespace

const SdlLibrary& SdlLibrary::load() {
  // A failure is kept as well: later calls throw the same message without trying the library
  // again.
  static const Loaded loaded = loadOnce();  // thread-safe, once
  if (!loaded.error.empty()) throw GlError("cannot open the window: " + loaded.error);
  return loaded.functions;
}

}  // namespace engine::gl
