// gzip decompression with libdeflate (whole buffer, size known from the checked trailer)
// and compression with zlib's gzip wrapper.
#include "engine/io/Gzip.h"

#include <libdeflate.h>
#include <zlib.h>

#include <limits>
#include <memory>
#include <string>

namespace engine {
namespace {

// Unpacks one gzip member into memory and packs bytes into one. Both unpacking functions first get
// the output size from checkedClaimedSize, which rejects implausible trailers before anything is
// allocated, then have inflateMember fill exactly that many bytes; they differ only in the buffer
// type. Packing is separate: a single zlib call into a buffer sized for the worst case. Malformed
// input and zlib failures surface as GzipError, so a returned buffer is complete.
constexpr std::size_t kHeaderBytes = 10;   // magic, method, flags, time, extra flags, OS
constexpr std::size_t kTrailerBytes = 8;   // CRC-32, ISIZE
constexpr std::size_t kMaxDeflateRatio = 1032;

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// Assembled byte by byte, so neither host byte order nor alignment matters: 00 10 00 00 gives
// 4096.
std::uint32_t readLittleEndian32(const std::uint8_t* bytes) {
  return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
         std::uint32_t(bytes[3]) << 24;
}

// The output size the trailer claims, once it is known to be possible and allowed.
std::size_t checkedClaimedSize(std::span<const std::uint8_t> data, std::size_t maxOutput) {
  // Besides rejecting stubs, this keeps the four-byte read at the end in bounds and the
  // subtraction in the ratio check from wrapping below zero.
  if (data.size() < kHeaderBytes + kTrailerBytes) {
    throw GzipError("gzip data truncated: " + std::to_string(data.size()) + " bytes cannot hold a member");
  }
  if (data[0] != 0x1f || data[1] != 0x8b) throw GzipError("not gzip data: no gzip signature");
  const std::size_t claimed = readLittleEndian32(data.data() + data.size() - 4);
  if (claimed > maxOutput) {
    throw GzipError("gzip trailer claims " + std::to_string(claimed) + " bytes, more than the limit of " +
                    std::to_string(maxOutput));
  }
  // For 118 bytes of input, 100 remain for deflate data, so up to 100 * 1032 + 1032 = 104232 bytes
  // are believed. The extra 1032 is slack for very short streams.
  if (claimed > (data.size() - kHeaderBytes - kTrailerBytes) * kMaxDeflateRatio + kMaxDeflateRatio) {
    throw GzipError("gzip trailer claims " + std::to_string(claimed) + " bytes, more than " +
                    std::to_string(data.size()) + " compressed bytes can hold (truncated or corrupt data)");
  }
  return claimed;
}

// Inflates the member into `out`, which has exactly the size its checked trailer claims.
void inflateMember(std::span<const std::uint8_t> data, std::span<std::uint8_t> out) {
  const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
  if (!decompressor) throw std::bad_alloc();
  std::size_t consumed = 0;
  // Without an "actual size" out-parameter libdeflate insists on exactly `out.size()` bytes:
  // fewer is SHORT_OUTPUT, more is INSUFFICIENT_SPACE.
  const libdeflate_result result = libdeflate_gzip_decompress_ex(decompressor.get(), data.data(), data.size(),
                                                                 out.data(), out.size(), &consumed, nullptr);
  switch (result) {
    case LIBDEFLATE_SUCCESS:
      break;
    case LIBDEFLATE_SHORT_OUTPUT:
      throw GzipError("gzip stream is shorter than the " + std::to_string(out.size()) + " bytes its trailer claims");
    case LIBDEFLATE_INSUFFICIENT_SPACE:
      throw GzipError("gzip stream is longer than the " + std::to_string(out.size()) + " bytes its trailer claims");
    default:
      throw GzipError("corrupt or truncated gzip data (header, deflate data or checksum)");
  }
  // The claimed size came from the last four bytes of the whole input, so trailing data often
  // fails above already. Two joined members of equal output size would pass that test, and only
  // this comparison catches them.
  if (consumed != data.size()) {
    throw GzipError(std::to_string(data.size() - consumed) +
                    " bytes follow the gzip member (concatenated members are not accepted)");
  }
}

}  // namespace

std::vector<std::uint8_t> gunzip(std::span<const std::uint8_t> data, std::size_t maxOutput) {
  std::vector<std::uint8_t> out(checkedClaimedSize(data, maxOutput));
  inflateMember(data, out);
  return out;
}

ByteBuffer gunzipToBuffer(std::span<const std::uint8_t> data, std::size_t maxOutput) {
  ByteBuffer out(checkedClaimedSize(data, maxOutput));
  // The uninitialised bytes never reach the caller: inflateMember throws unless it has written all
  // of them.
  inflateMember(data, std::span(out.data(), out.size()));
  return out;
}

std::vector<std::uint8_t> gzipCompress(std::span<const std::uint8_t> data, int level) {
  // avail_in is a uInt, so a larger size would be cut off by the cast below and only part of the
  // input compressed.
  if (data.size() > std::numeric_limits<uInt>::max()) throw GzipError("gzip input larger than 4 GiB");
  z_stream stream{};
  constexpr int kGzipWindowBits = 15 + 16;  // 32 KiB window, gzip wrapper
  if (deflateInit2(&stream, level, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw GzipError("cannot start gzip compression (level " + std::to_string(level) + ")");
  }
  // deflateBound needs the initialised stream, because the bound depends on its settings and
  // wrapper. With that much room, one deflate call with Z_FINISH can complete the member.
  std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
  stream.next_in = const_cast<Bytef*>(data.data());  // zlib's input pointer is not const
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  // Checked only after deflateEnd, so that zlib's state is also freed when compression failed.
  if (result != Z_STREAM_END) throw GzipError("gzip compression failed");
  return out;
}

std::vector<std::uint8_t> gzipCompress(std::string_view data, int level) {
  return gzipCompress(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), level);
}

}  // namespace engine
