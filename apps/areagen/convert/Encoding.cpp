// Base64 encoding and gzip compression of area payloads.
#include "apps/areagen/convert/Encoding.h"

#include <libdeflate.h>

#include <memory>
#include <stdexcept>

namespace skimap::areagen {
namespace {

// Packs text for transport: gzipText compresses it with libdeflate, base64Encode turns bytes into
// padded text, and gzipBase64 chains the two in that order. Each call makes its own compressor, so
// calls share no state.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Strongest standard libdeflate level: payloads are written once and read on every map start.
constexpr int kCompressionLevel = 12;

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Four characters for each started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Absent bytes count as zero bits. The single byte 77 gives the indexes 19 and 16, hence
    // "TQ=="; with two bytes the third character carries the last four bits and one "=" remains.
    const std::uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::vector<std::uint8_t> gzipText(std::string_view text) {
  const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
      libdeflate_alloc_compressor(kCompressionLevel));
  if (!compressor) throw std::runtime_error("cannot allocate a gzip compressor");
  // The bound is the worst case for this size, so the output fits; the buffer is cut to the real
  // length afterwards.
  std::vector<std::uint8_t> out(libdeflate_gzip_compress_bound(compressor.get(), text.size()));
  const std::size_t size =
      libdeflate_gzip_compress(compressor.get(), text.data(), text.size(), out.data(), out.size());
  if (size == 0) throw std::runtime_error("gzip compression failed");
  out.resize(size);
  return out;
}

std::string gzipBase64(std::string_view text) { return base64Encode(gzipText(text)); }

}  // namespace skimap::areagen
