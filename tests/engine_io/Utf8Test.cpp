// UTF-8 validation against the well-formed sequence table: every boundary of every range.
#include "engine/io/Utf8.h"

#include <gtest/gtest.h>

namespace {

using engine::decodeUtf8;
using engine::findInvalidUtf8;
using engine::Utf8Error;

// The literals sit on the range ends: C2 80 is U+0080, DF BF is U+07FF, E0 A0 80 is U+0800, F0 90
// 80 80 is U+10000 and F4 8F BF BF is U+10FFFF. ED 9F BF and EE 80 80 are the neighbours of the
// surrogate gap, U+D7FF and U+E000. The last case starts with a byte order mark, which decoding
// must keep.
TEST(Utf8, AcceptsWellFormedText) {
  for (const char* text : {"", "plain ASCII that is longer than eight bytes", "\xC2\x80", "\xDF\xBF",
                           "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEE\x80\x80", "\xEF\xBF\xBF", "\xF0\x90\x80\x80",
                           "\xF4\x8F\xBF\xBF", "Val d'Is\xC3\xA8re \xE2\x80\x93 Sk\xC3\xAD \xF0\x9F\x8E\xBF",
                           "\xEF\xBB\xBF{}"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(findInvalidUtf8(text), std::string_view::npos);
    const std::string_view view(text);
    EXPECT_EQ(decodeUtf8(std::span(reinterpret_cast<const std::uint8_t*>(view.data()), view.size())), view);
  }
}

// The expected offset is where the broken sequence starts, not where the check fails: E2 82 28
// goes wrong at its third byte yet reports 0, and C3 A9 C3 reports 2 because the first two bytes
// form a whole character.
TEST(Utf8, RefusesIllFormedSequencesAtTheirFirstByte) {
  struct Case {
    const char* bytes;
    std::size_t offset;
    const char* what;
  };
  for (const Case& c : {Case{"\x80", 0, "lone continuation"},
                        Case{"abc\xBF", 3, "lone continuation after ASCII"},
                        Case{"\xC0\xAF", 0, "overlong two-byte slash"},
                        Case{"\xC1\xBF", 0, "overlong two-byte"},
                        Case{"\xE0\x9F\xBF", 0, "overlong three-byte"},
                        Case{"\xF0\x8F\xBF\xBF", 0, "overlong four-byte"},
                        Case{"\xED\xA0\x80", 0, "high surrogate"},
                        Case{"\xED\xBF\xBF", 0, "low surrogate"},
                        Case{"\xF4\x90\x80\x80", 0, "above U+10FFFF"},
                        Case{"\xF5\x80\x80\x80", 0, "lead byte F5"},
                        Case{"\xFF", 0, "byte FF"},
                        Case{"ok\xC3", 2, "two-byte cut at the end"},
                        Case{"12345678\xE2\x82", 8, "three-byte cut at the end"},
                        Case{"\xF0\x9F\x8E", 0, "four-byte cut at the end"},
                        Case{"\xE2\x28\xA1", 0, "bad second byte"},
                        Case{"\xE2\x82\x28", 0, "bad third byte"},
                        Case{"\xF0\x9F\x8E\x28", 0, "bad fourth byte"},
                        Case{"\xC3\xA9\xC3", 2, "valid then cut"}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(findInvalidUtf8(c.bytes), c.offset);
    const std::string_view view(c.bytes);
    try {
      decodeUtf8(std::span(reinterpret_cast<const std::uint8_t*>(view.data()), view.size()));
      // Reached only when decodeUtf8 returns; without it a missing exception would pass unnoticed.
      ADD_FAILURE() << "no Utf8Error";
    } catch (const Utf8Error& error) {
      EXPECT_EQ(error.offset(), c.offset);
    }
  }
}

}  // namespace
