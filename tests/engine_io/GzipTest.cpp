// gzip: round trips through zlib's compressor and the decompressor, the header's optional
// fields, and every way a member can be broken: truncation, trailer size lies both ways, the
// output limit, corrupt bytes, a wrong signature and data after the member.
#include "engine/io/Gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

namespace {

using engine::GzipError;
using engine::gunzip;
using engine::gzipCompress;
using Bytes = std::vector<std::uint8_t>;

Bytes textBytes(std::string_view text) { return {text.begin(), text.end()}; }

Bytes randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

void setTrailerSize(Bytes& member, std::uint32_t size) {
  for (int k = 0; k < 4; ++k) member[member.size() - 4 + k] = static_cast<std::uint8_t>(size >> (8 * k));
}

void expectGzipError(const Bytes& data, std::string_view expectedText, std::size_t limit = engine::kDefaultGunzipLimit) {
  try {
    gunzip(data, limit);
    ADD_FAILURE() << "no GzipError";
  } catch (const GzipError& error) {
    EXPECT_NE(std::string(error.what()).find(expectedText), std::string::npos) << error.what();
  }
}

TEST(Gzip, RoundTrips) {
  const std::string points = "45.26593,6.59591,45.25567,6.59987";
  EXPECT_EQ(gunzip(gzipCompress(points)), textBytes(points));
  EXPECT_EQ(gunzip(gzipCompress(std::string_view())), Bytes());
  const Bytes noise = randomBytes(300000, 1);  // incompressible: stored blocks
  EXPECT_EQ(gunzip(gzipCompress(noise, 9)), noise);
  const Bytes zeros(5'000'000, 0);  // compresses about 1000:1, near deflate's limit
  EXPECT_EQ(gunzip(gzipCompress(zeros, 9)), zeros);
  EXPECT_EQ(gunzip(gzipCompress(noise, 0)), noise);
}

// A member whose header carries the optional fields that flags byte 3 announces: an extra field
// (FEXTRA, 4), a file name (FNAME, 8), a comment (FCOMMENT, 16) and a header CRC (FHCRC, 2).
// The header CRC is the low half of the CRC-32 of the header bytes before it.
Bytes withHeaderFields(const Bytes& member, std::uint8_t flags) {
  Bytes header(member.begin(), member.begin() + 10);
  header[3] = flags;
  if (flags & 4) header.insert(header.end(), {3, 0, 'a', 'b', 'c'});
  if (flags & 8) header.insert(header.end(), {'p', 'o', 'i', 'n', 't', 's', 0});
  if (flags & 16) header.insert(header.end(), {'n', 'o', 't', 'e', 0});
  if (flags & 2) {
    const uLong crc = crc32(0, header.data(), static_cast<uInt>(header.size()));
    header.push_back(static_cast<std::uint8_t>(crc));
    header.push_back(static_cast<std::uint8_t>(crc >> 8));
  }
  header.insert(header.end(), member.begin() + 10, member.end());
  return header;
}

TEST(Gzip, HeadersWithOptionalFieldsAreRead) {
  const std::string points = "45.26593,6.59591,45.25567,6.59987";
  const Bytes member = gzipCompress(points);
  for (const std::uint8_t flags : {std::uint8_t{4}, std::uint8_t{8}, std::uint8_t{16}, std::uint8_t{2},
                                   std::uint8_t{4 | 8 | 16 | 2}}) {
    SCOPED_TRACE(int(flags));
    EXPECT_EQ(gunzip(withHeaderFields(member, flags)), textBytes(points));
  }
}

TEST(Gzip, TruncatedMembersFail) {
  const Bytes member = gzipCompress(randomBytes(5000, 2));
  for (std::size_t keep : {std::size_t{0}, std::size_t{2}, std::size_t{17}, std::size_t{18}, member.size() / 2,
                           member.size() - 8, member.size() - 4, member.size() - 1}) {
    SCOPED_TRACE(keep);
    EXPECT_THROW(gunzip(Bytes(member.begin(), member.begin() + keep)), GzipError);
  }
}

TEST(Gzip, TrailerSizeLiesFail) {
  const Bytes original = gzipCompress(std::string(10000, 'a') + "end");
  Bytes larger = original;
  setTrailerSize(larger, 10003 + 1);
  expectGzipError(larger, "shorter than the 10004 bytes");
  Bytes smaller = original;
  setTrailerSize(smaller, 10003 - 1);
  expectGzipError(smaller, "longer than the 10002 bytes");
  Bytes zero = original;
  setTrailerSize(zero, 0);
  expectGzipError(zero, "longer than the 0 bytes");
  Bytes huge = original;
  setTrailerSize(huge, 0xffffffffu);  // must be refused before anything is allocated
  expectGzipError(huge, "claims 4294967295 bytes", std::size_t{1} << 40);
}

TEST(Gzip, OutputLimitIsEnforced) {
  const Bytes data(100000, 'x');
  const Bytes member = gzipCompress(data);
  EXPECT_EQ(gunzip(member, data.size()), data);  // exactly at the limit
  expectGzipError(member, "more than the limit of 99999", data.size() - 1);
}

TEST(Gzip, CorruptAndForeignDataFail) {
  const Bytes member = gzipCompress(randomBytes(2000, 3));
  Bytes wrongMagic = member;
  wrongMagic[1] = 0x8c;
  expectGzipError(wrongMagic, "no gzip signature");
  Bytes badCrc = member;
  badCrc[badCrc.size() - 8] ^= 1;
  expectGzipError(badCrc, "corrupt");
  Bytes badMethod = member;
  badMethod[2] = 7;  // only deflate (8) exists
  expectGzipError(badMethod, "corrupt");
  // Flipping any single byte of the deflate data must fail cleanly, never crash.
  for (std::size_t at = 10; at + 8 < member.size(); at += 37) {
    Bytes flipped = member;
    flipped[at] ^= 0x55;
    EXPECT_THROW(gunzip(flipped), GzipError) << at;
  }
  expectGzipError(textBytes("plain text, not compressed at all"), "no gzip signature");
}

TEST(Gzip, BytesAfterTheMemberFail) {
  const Bytes first = gzipCompress(std::string_view("first"));
  Bytes concatenated = first;
  const Bytes second = gzipCompress(std::string_view("first"));  // same size, so the trailer fits
  concatenated.insert(concatenated.end(), second.begin(), second.end());
  expectGzipError(concatenated, "concatenated members are not accepted");
  Bytes padded = first;
  padded.push_back(0);
  setTrailerSize(padded, 0);  // the last four bytes are read as the size
  EXPECT_THROW(gunzip(padded), GzipError);
}

}  // namespace
