// Base64: the RFC 4648 test vectors, round trips of every byte value and every tail length,
// and the texts it must refuse.
#include "engine/io/Base64.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using engine::Base64Error;
using engine::base64Decode;
using engine::base64Encode;

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Base64, RfcVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(base64Encode(std::string_view(plain)), encoded);
    EXPECT_EQ(asText(base64Decode(encoded)), plain);
  }
}

TEST(Base64, RoundTripsEveryByteAndTailLength) {
  std::vector<std::uint8_t> bytes(256 * 3 + 2);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
  for (std::size_t length : {0u, 1u, 2u, 3u, 255u, 256u, 257u, 770u}) {
    const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + length);
    const std::string text = base64Encode(part);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(base64Decode(text), part) << length;
  }
  EXPECT_EQ(base64Encode(std::vector<std::uint8_t>{0xfb, 0xff}), "+/8=");  // both special characters
}

TEST(Base64, RefusesWhatIsNotPaddedBase64) {
  for (const char* text : {"Zg=", "Zm9vY", "Z", "Zm9v\n", " Zm9v", "Zm 9", "Zm-v", "Zm_v", "Zg\xC3\xA9=",
                           "Z===", "====", "Zm=v", "Z=8=", "=Zm9", "Zm9vZ===", "Zg==Zm9v", "Zg\xC3\xA9"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(base64Decode(text), Base64Error);
  }
  EXPECT_THROW(base64Decode(std::string_view("Zm9v\0AAA", 8)), Base64Error);  // NUL inside
}

TEST(Base64, ErrorSaysWhereTheBadCharacterIs) {
  try {
    base64Decode("Zm9vZm9v*m9v");
    FAIL();
  } catch (const Base64Error& error) {
    EXPECT_NE(std::string(error.what()).find("offset 8"), std::string::npos) << error.what();
  }
}

// Long texts are decoded many characters at a time: every byte value, at every place of such a
// block, is taken exactly when it is in the alphabet, and a refusal names its offset.
TEST(Base64, LongTextsTakeEveryCharacterOfTheAlphabetAndNothingElse) {
  std::vector<std::uint8_t> bytes(150);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});
  const std::string text = base64Encode(bytes);  // 200 characters, no padding
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    const bool inAlphabet = alphabet.find(c) != std::string::npos;
    for (std::size_t at : {0u, 5u, 31u, 32u, 63u, 100u, 190u}) {
      std::string changed = text;
      changed[at] = c;
      SCOPED_TRACE("byte " + std::to_string(value) + " at " + std::to_string(at));
      if (inAlphabet) {
        const std::vector<std::uint8_t> decoded = base64Decode(changed);
        EXPECT_EQ(base64Encode(decoded), changed);
        continue;
      }
      try {
        base64Decode(changed);
        ADD_FAILURE() << "taken";
      } catch (const Base64Error& error) {
        EXPECT_NE(std::string(error.what()).find("offset " + std::to_string(at) + " "), std::string::npos)
            << error.what();
      }
    }
  }
}

TEST(Base64, IgnoresUnusedBitsOfTheLastCharacter) {
  EXPECT_EQ(asText(base64Decode("Zh==")), "f");  // "Zg==" with a stray low bit
  EXPECT_EQ(asText(base64Decode("Zm9=")), "fo");
}

}  // namespace
