// gzip decompression with ISA-L's inflate (whole buffer, size known from the checked trailer;
// about a third faster than libdeflate on the elevation payload) and compression with zlib's
// gzip wrapper.
#include "engine/io/Gzip.h"

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <limits>
#include <memory>
#include <string>

namespace engine {
namespace {

constexpr std::size_t kHeaderBytes = 10;   // magic, method, flags, time, extra flags, OS
constexpr std::size_t kTrailerBytes = 8;   // CRC-32, ISIZE
constexpr std::size_t kMaxDeflateRatio = 1032;

std::uint32_t readLittleEndian32(const std::uint8_t* bytes) {
  return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
         std::uint32_t(bytes[3]) << 24;
}

// The output size the trailer claims, once it is known to be possible and allowed.
std::size_t checkedClaimedSize(std::span<const std::uint8_t> data, std::size_t maxOutput) {
  if (data.size() < kHeaderBytes + kTrailerBytes) {
    throw GzipError("gzip data truncated: " + std::to_string(data.size()) + " bytes cannot hold a member");
  }
  if (data[0] != 0x1f || data[1] != 0x8b) throw GzipError("not gzip data: no gzip signature");
  const std::size_t claimed = readLittleEndian32(data.data() + data.size() - 4);
  if (claimed > maxOutput) {
    throw GzipError("gzip trailer claims " + std::to_string(claimed) + " bytes, more than the limit of " +
                    std::to_string(maxOutput));
  }
  if (claimed > (data.size() - kHeaderBytes - kTrailerBytes) * kMaxDeflateRatio + kMaxDeflateRatio) {
    throw GzipError("gzip trailer claims " + std::to_string(claimed) + " bytes, more than " +
                    std::to_string(data.size()) + " compressed bytes can hold (truncated or corrupt data)");
  }
  return claimed;
}

// Inflates the member into `out`, which has exactly the size its checked trailer claims. The
// inflater reads the header, inflates and checks the trailer's CRC-32 and size.
void inflateMember(std::span<const std::uint8_t> data, std::span<std::uint8_t> out) {
  if (data.size() > std::numeric_limits<std::uint32_t>::max() || out.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw GzipError("gzip data of 4 GiB or more is not accepted");
  }
  // 85 kB of tables that the inflater fills before it reads them: not zeroed first, which
  // would cost about a microsecond per member (hundreds of small point lists per area).
  const auto state = std::make_unique_for_overwrite<inflate_state>();
  isal_inflate_init(state.get());
  state->crc_flag = ISAL_GZIP;
  state->next_in = const_cast<std::uint8_t*>(data.data());  // the inflater's input pointer is not const
  state->avail_in = static_cast<std::uint32_t>(data.size());
  state->next_out = out.data();
  state->avail_out = static_cast<std::uint32_t>(out.size());
  const int result = isal_inflate_stateless(state.get());
  if (result == ISAL_OUT_OVERFLOW) {
    throw GzipError("gzip stream is longer than the " + std::to_string(out.size()) + " bytes its trailer claims");
  }
  // A complete stream of fewer bytes also fails the trailer's size check; the shortfall says more.
  if (state->block_state == ISAL_BLOCK_FINISH && state->total_out != out.size()) {
    throw GzipError("gzip stream is shorter than the " + std::to_string(out.size()) + " bytes its trailer claims");
  }
  if (result != ISAL_DECOMP_OK || state->total_out != out.size()) {
    throw GzipError("corrupt or truncated gzip data (header, deflate data or checksum)");
  }
  if (state->avail_in != 0) {
    throw GzipError(std::to_string(state->avail_in) +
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
  inflateMember(data, std::span(out.data(), out.size()));
  return out;
}

std::vector<std::uint8_t> gzipCompress(std::span<const std::uint8_t> data, int level) {
  if (data.size() > std::numeric_limits<uInt>::max()) throw GzipError("gzip input larger than 4 GiB");
  z_stream stream{};
  constexpr int kGzipWindowBits = 15 + 16;  // 32 KiB window, gzip wrapper
  if (deflateInit2(&stream, level, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw GzipError("cannot start gzip compression (level " + std::to_string(level) + ")");
  }
  std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
  stream.next_in = const_cast<Bytef*>(data.data());  // zlib's input pointer is not const
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw GzipError("gzip compression failed");
  return out;
}

std::vector<std::uint8_t> gzipCompress(std::string_view data, int level) {
  return gzipCompress(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), level);
}

}  // namespace engine
