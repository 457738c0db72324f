// libcurl, loaded when the first HTTP client starts instead of with the program: it brings two
// dozen libraries of its own (TLS, Kerberos, LDAP, ...) that every start of the map would load
// and link, while only the preview pictures of points of interest download anything.
#pragma once

// The calls go through the pointers below, which libcurl's compile-time option checks cannot see.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <optional>
#include <string>

namespace engine {

/// The libcurl functions the HTTP client calls, from the library loaded at run time.
struct CurlLibrary {
  decltype(&::curl_easy_init) easy_init = nullptr;                  ///< curl_easy_init
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;              ///< curl_easy_setopt
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;            ///< curl_easy_getinfo
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;            ///< curl_easy_cleanup
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;          ///< curl_easy_strerror
  decltype(&::curl_multi_init) multi_init = nullptr;                ///< curl_multi_init
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;          ///< curl_multi_cleanup
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;    ///< curl_multi_add_handle
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;  ///< curl_multi_remove_handle
  decltype(&::curl_multi_perform) multi_perform = nullptr;          ///< curl_multi_perform
  decltype(&::curl_multi_poll) multi_poll = nullptr;                ///< curl_multi_poll
  decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;            ///< curl_multi_wakeup
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;      ///< curl_multi_info_read

  /// The library, loaded and globally set up once for the process (it stays loaded); null when
  /// it cannot be loaded or set up, with the reason in `error`.
  static const CurlLibrary* load(std::string& error);
  /// Loads and sets up the library of that shared-object name, each call anew (load() calls it
  /// once); nullopt when it cannot, with the reason in `error`.
  static std::optional<CurlLibrary> open(const char* name, std::string& error);
};

}  // namespace engine
