// gzip (RFC 1952) of whole buffers: bounded decompression of exactly one member, and
// compression for tools and tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace engine {

/// The data is not one intact gzip member, or it would inflate beyond the allowed size.
class GzipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Default output limit of gunzip: far above the largest area payload (about 1.5 MB).
inline constexpr std::size_t kDefaultGunzipLimit = std::size_t{64} << 20;

/// Decompresses exactly one gzip member into at most `maxOutput` bytes.
///
/// The size in the member's trailer (ISIZE) only sizes the output buffer after it has been
/// checked against `maxOutput` and against what the compressed bytes could hold (deflate
/// never expands more than about 1032:1), so a lying trailer cannot force a large
/// allocation. Throws GzipError when the data is truncated or corrupt (header, deflate data,
/// CRC-32), when it inflates to more or fewer bytes than the trailer claims, when the limit
/// would be exceeded, and when bytes follow the member: concatenated members are refused
/// rather than silently dropped.
std::vector<std::uint8_t> gunzip(std::span<const std::uint8_t> data, std::size_t maxOutput = kDefaultGunzipLimit);

/// Bytes made to be written whole at once: unlike a std::vector's, they are not zeroed first.
class ByteBuffer {
 public:
  /// An empty buffer.
  ByteBuffer() = default;
  /// `size` bytes of undefined value, to be written before they are read.
  explicit ByteBuffer(std::size_t size) : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(size)), size_(size) {}
  std::uint8_t* data() { return bytes_.get(); }              ///< the first byte
  const std::uint8_t* data() const { return bytes_.get(); }  ///< the first byte
  std::size_t size() const { return size_; }                 ///< number of bytes
  const std::uint8_t* begin() const { return data(); }       ///< the first byte, as a range
  const std::uint8_t* end() const { return data() + size_; } ///< past the last byte, as a range

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_ = 0;
};

/// As gunzip, into a buffer that is not zeroed before the member is inflated into it: for
/// large members read once (the elevation payload).
ByteBuffer gunzipToBuffer(std::span<const std::uint8_t> data, std::size_t maxOutput = kDefaultGunzipLimit);

/// Compresses bytes into one gzip member (zlib, compression level 0-9).
std::vector<std::uint8_t> gzipCompress(std::span<const std::uint8_t> data, int level = 6);

/// Compresses the bytes of a text into one gzip member.
std::vector<std::uint8_t> gzipCompress(std::string_view data, int level = 6);

}  // namespace engine
