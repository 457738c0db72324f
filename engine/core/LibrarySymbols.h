// Looking up the functions of a shared library loaded at run time (dlopen), with the reason
// for the first one missing.
#pragma once

#include <dlfcn.h>

#include <string>

namespace engine {

/// Sets `function` to the symbol `name` of `library` (a dlopen handle); when it is missing,
/// leaves it null, says so in `error` ("<libraryName> has no <name>") and returns false.
template <class Function>
bool findLibrarySymbol(void* library, const char* libraryName, const char* name, Function& function,
                       std::string& error) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) error = std::string(libraryName) + " has no " + name;
  return function != nullptr;
}

}  // namespace engine
