// JPEG through the TurboJPEG API, PNG through libpng's simplified API (which keeps its
// error jumps inside libpng, so none crosses C++ frames).
#include "engine/io/ImageCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t kJpegSignature[] = {0xff, 0xd8, 0xff};

// The size test comes first, so a span shorter than the signature, or an empty one, gives false
// without std::equal reading past its end.
template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> data, const std::uint8_t (&signature)[N]) {
  return data.size() >= N && std::equal(signature, signature + N, data.begin());
}

// Both decoders call this between reading the header and emptyTexture, so a refused size costs no
// pixel memory. The largest accepted picture, 8192 x 8192, takes 268435456 bytes.
void checkSize(const char* format, long width, long height) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
    throw ImageDecodeError(std::string(format) + " picture of " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels is outside 1.." + std::to_string(kMaxImageSide));
  }
}

Texture emptyTexture(int width, int height) {
  Texture texture;
  texture.width = width;
  texture.height = height;
  // Rows are packed without gaps, 4 bytes per pixel; the pitch and stride of 0 that the decoders
  // pass rely on this layout.
  texture.rgba.resize(std::size_t(width) * height * 4);
  return texture;
}

struct TurboJpegDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};

// Frees libpng's state of a simplified-API image on every way out.
struct PngImage {
  png_image image{};
  // libpng checks the version in its simplified-API calls, so it has to be set before the first of
  // them; the other fields start at zero.
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  // A copy would share libpng's internal state, and both destructors would free it.
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

Texture decodeJpeg(std::span<const std::uint8_t> data) {
  const std::unique_ptr<void, TurboJpegDeleter> decoder(tjInitDecompress());
  if (!decoder) throw ImageDecodeError(std::string("cannot start the JPEG decoder: ") + tjGetErrorStr2(nullptr));
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(decoder.get(), data.data(), data.size(), &width, &height, &subsampling, &colorspace) != 0) {
    throw ImageDecodeError(std::string("not a JPEG: ") + tjGetErrorStr2(decoder.get()));
  }
  checkSize("JPEG", width, height);
  Texture texture = emptyTexture(width, height);
  // LIMITSCANS refuses progressive files with absurd scan counts, which cost seconds to decode.
  if (tjDecompress2(decoder.get(), data.data(), data.size(), texture.rgba.data(), width, 0, height, TJPF_RGBA,
                    TJFLAG_LIMITSCANS) != 0) {
    // The text lives in a buffer of the decoder handle, so it is copied before further use.
    const std::string reason = tjGetErrorStr2(decoder.get());
    // tjDecompress2 also reports failure for mere warnings. In that case the pixels decoded so far
    // are kept and returned; only a fatal error throws.
    if (tjGetErrorCode(decoder.get()) != TJERR_WARNING) throw ImageDecodeError("broken JPEG: " + reason);
    Log::warning("JPEG decoded with damage: " + reason);
  }
  return texture;
}

Texture decodePng(std::span<const std::uint8_t> data) {
  PngImage png;
  // This reads only the header. libpng keeps pointing into data until png_image_finish_read, so
  // the span's bytes must stay valid until then.
  if (!png_image_begin_read_from_memory(&png.image, data.data(), data.size())) {
    throw ImageDecodeError(std::string("not a PNG: ") + png.image.message);
  }
  checkSize("PNG", png.image.width, png.image.height);
  // The begin call has set format to describe the file's own pixels; overwriting it here makes the
  // finish call convert them to 8-bit RGBA.
  png.image.format = PNG_FORMAT_RGBA;
  Texture texture = emptyTexture(int(png.image.width), int(png.image.height));
  if (!png_image_finish_read(&png.image, nullptr, texture.rgba.data(), 0, nullptr)) {
    throw ImageDecodeError(std::string("broken PNG: ") + png.image.message);
  }
  return texture;
}

Texture decodeImage(std::span<const std::uint8_t> data) {
  if (startsWith(data, kPngSignature)) return decodePng(data);
  if (startsWith(data, kJpegSignature)) return decodeJpeg(data);
  throw ImageDecodeError("not a JPEG or PNG picture");
}

std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba, bool flipVertically) {
  // The sign tests must precede the product, since a negative side would turn into a huge
  // std::size_t. A 2 x 3 picture needs exactly 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * height * 4) {
    throw ImageEncodeError("PNG encoding needs width * height * 4 bytes; got " + std::to_string(rgba.size()) +
                           " for " + std::to_string(width) + " x " + std::to_string(height));
  }
  PngImage png;
  png.image.width = png_uint_32(width);
  png.image.height = png_uint_32(height);
  png.image.format = PNG_FORMAT_RGBA;
  // A negative stride makes libpng read the rows from the last to the first.
  const png_int_32 stride = (flipVertically ? -1 : 1) * png_int_32(PNG_IMAGE_ROW_STRIDE(png.image));
  png_alloc_size_t size = 0;
  // A first pass encodes without storing anything and only sets size; the second pass below writes
  // into a buffer of that length.
  if (!png_image_write_get_memory_size(png.image, size, 0, rgba.data(), stride, nullptr)) {
    throw ImageEncodeError(std::string("PNG encoding failed: ") + png.image.message);
  }
  std::vector<std::uint8_t> file(size);
  if (!png_image_write_to_memory(&png.image, file.data(), &size, 0, rgba.data(), stride, nullptr)) {
    throw ImageEncodeError(std::string("PNG encoding failed: ") + png.image.message);
  }
  // The second pass sets size to the bytes it wrote, so the vector ends where the PNG does.
  file.resize(size);
  return file;
}

void writePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba,
              bool flipVertically) {
  // Encoding comes before the file is opened, so a picture that cannot be encoded leaves an
  // existing file at path untouched.
  const std::vector<std::uint8_t> file = encodePng(width, height, rgba, flipVertically);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  // Closing flushes the buffered bytes, so the single check after it catches a failed open, write
  // or flush.
  out.close();
  if (!out) throw ImageEncodeError("cannot write the PNG file " + path.string());
}

}  // namespace engine
