// Pictures to textures and back: JPEG (libjpeg-turbo) and PNG (libpng) decoding into RGBA8
// textures, PNG encoding of RGBA buffers (screenshots, generated assets).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/resources/Texture.h"

namespace engine {

/// The data is not a picture this codec can read, or it is larger than kMaxImageSide.
class ImageDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A picture could not be encoded or written.
class ImageEncodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Largest width or height a decoded picture may have: the common texture size limit of
/// phone GPUs, and a bound on the memory a small file can make the decoder allocate.
inline constexpr int kMaxImageSide = 8192;

/// Decodes a JPEG into an RGBA texture (alpha 255). Throws ImageDecodeError for data that
/// is not a JPEG. A JPEG that is damaged after its header decodes as far as it goes (the
/// rest grey), as browsers show it, and a warning goes to the log.
Texture decodeJpeg(std::span<const std::uint8_t> data);

/// Decodes a PNG of any colour type and depth into an RGBA8 texture. Throws ImageDecodeError
/// for data that is not an intact PNG.
Texture decodePng(std::span<const std::uint8_t> data);

/// Decodes a JPEG or a PNG, told apart by their signatures. Throws ImageDecodeError.
Texture decodeImage(std::span<const std::uint8_t> data);

/// Encodes width x height RGBA8 pixels (row 0 at the top, or at the bottom when
/// flipVertically is set, as read back from OpenGL) as a PNG file image.
/// Throws ImageEncodeError when the buffer does not hold width * height * 4 bytes.
std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                    bool flipVertically = false);

/// Encodes as encodePng and writes the PNG file; throws ImageEncodeError.
void writePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba,
              bool flipVertically = false);

}  // namespace engine
