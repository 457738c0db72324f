// Loading libcurl by its shared-object name and looking up the functions of CurlLibrary.
#include "engine/io/CurlLibrary.h"

#include "engine/core/LibrarySymbols.h"

#include <dlfcn.h>

namespace engine {
namespace {

// The name of libcurl's ABI (version 4), unchanged since 2006.
constexpr const char* kLibraryName = "libcurl.so.4";

}  // namespace

std::optional<CurlLibrary> CurlLibrary::open(const char* name, std::string& error) {
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    error = std::string("libcurl cannot be loaded: ") + (reason ? reason : name);
    return std::nullopt;
  }
  CurlLibrary f;
  decltype(&::curl_global_init) globalInit = nullptr;
  const auto has = [&](const char* symbol, auto& function) {
    return findLibrarySymbol(library, name, symbol, function, error);
  };
  const bool found = has("curl_global_init", globalInit) && has("curl_easy_init", f.easy_init) &&
                     has("curl_easy_setopt", f.easy_setopt) && has("curl_easy_getinfo", f.easy_getinfo) &&
                     has("curl_easy_cleanup", f.easy_cleanup) && has("curl_easy_strerror", f.easy_strerror) &&
                     has("curl_multi_init", f.multi_init) && has("curl_multi_cleanup", f.multi_cleanup) &&
                     has("curl_multi_add_handle", f.multi_add_handle) &&
                     has("curl_multi_remove_handle", f.multi_remove_handle) &&
                     has("curl_multi_perform", f.multi_perform) && has("curl_multi_poll", f.multi_poll) &&
                     has("curl_multi_wakeup", f.multi_wakeup) && has("curl_multi_info_read", f.multi_info_read);
  if (!found) return std::nullopt;
  // The global set-up is not safe to race with the first handle on every platform: it runs
  // here, before any client of this library has one.
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    error = "libcurl cannot start";
    return std::nullopt;
  }
  return f;
}

const CurlLibrary* CurlLibrary::load(std::string& error) {
  struct Loaded {
    std::optional<CurlLibrary> library;
    std::string error;
  };
  static const Loaded loaded = [] {  // thread-safe, once
    Loaded result;
    result.library = open(kLibraryName, result.error);
    return result;
  }();
  error = loaded.error;
  return loaded.library ? &*loaded.library : nullptr;
}

}  // namespace engine
