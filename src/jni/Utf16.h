// Text conversion between the map's UTF-8 and Java's UTF-16 strings. Java strings may hold
// unpaired surrogates and the map's texts invalid bytes; both become U+FFFD instead of
// failing, so a report (a crash message, a log line) always crosses the boundary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace skimap::jni {

/// UTF-8 to UTF-16; each invalid or truncated sequence becomes one U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

/// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD. `spare`: bytes of capacity to leave
/// after a text of single-byte characters.
std::string utf16ToUtf8(std::u16string_view text, std::size_t spare = 0);

}  // namespace skimap::jni
