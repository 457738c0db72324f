// Avatar drawing and JPEG encoding with TurboJPEG.
#include "apps/areagen/convert/Avatar.h"

#include <turbojpeg.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace skimap::areagen {
namespace {

// Draws a small picture pixel by pixel and compresses it to JPEG in memory. avatarJpeg averages
// several colourAt samples for each pixel into an RGB buffer, then hands the buffer to TurboJPEG
// and copies the result into a vector. Nothing is kept between calls.
constexpr int kQuality = 88;
constexpr int kSubsamples = 4;  // per axis, for smooth edges

// Channels are doubles so that the samples of a pixel can be summed and averaged without loss.
struct Rgb {
  double r, g, b;
};

/// Colour of one point of the picture, coordinates in pixels.
Rgb colourAt(double x, double y, const Rgb& disc) {
  const Rgb figure{246, 246, 246};
  const Rgb outside{255, 255, 255};
  const double c = kAvatarSize / 2.0;
  const auto within = [](double dx, double dy, double rx, double ry) { return dx * dx / (rx * rx) + dy * dy / (ry * ry) <= 1; };
  // Tested first, so the shoulders, whose ellipse reaches below the picture, are cut off at the
  // rim of the disc.
  if (!within(x - c, y - c, c, c)) return outside;
  if (within(x - c, y - 0.40 * kAvatarSize, 0.17 * kAvatarSize, 0.19 * kAvatarSize)) return figure;   // head
  if (within(x - c, y - 0.98 * kAvatarSize, 0.36 * kAvatarSize, 0.36 * kAvatarSize)) return figure;   // shoulders
  return disc;
}

struct TurboDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};

}  // namespace

std::vector<std::uint8_t> avatarJpeg(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const Rgb disc{double(red), double(green), double(blue)};
  std::vector<unsigned char> pixels(std::size_t(kAvatarSize) * kAvatarSize * 3);
  for (int y = 0; y < kAvatarSize; ++y) {
    for (int x = 0; x < kAvatarSize; ++x) {
      Rgb sum{0, 0, 0};
      for (int sy = 0; sy < kSubsamples; ++sy) {
        for (int sx = 0; sx < kSubsamples; ++sx) {
          // Samples sit at the centres of a 4 x 4 subgrid, at offsets 0.125, 0.375, 0.625 and
          // 0.875.
          const Rgb c = colourAt(x + (sx + 0.5) / kSubsamples, y + (sy + 0.5) / kSubsamples, disc);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
      }
      const double n = kSubsamples * kSubsamples;
      unsigned char* out = &pixels[(std::size_t(y) * kAvatarSize + x) * 3];
      // The cast truncates, so adding 0.5 rounds to nearest: 177.5 becomes 178, and 255 stays 255.
      out[0] = static_cast<unsigned char>(sum.r / n + 0.5);
      out[1] = static_cast<unsigned char>(sum.g / n + 0.5);
      out[2] = static_cast<unsigned char>(sum.b / n + 0.5);
    }
  }
  const std::unique_ptr<void, TurboDeleter> encoder(tjInitCompress());
  if (!encoder) throw std::runtime_error("cannot start the JPEG encoder");
  // A null pointer lets TurboJPEG allocate the buffer, which must then be released with tjFree on
  // both paths.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  if (tjCompress2(encoder.get(), pixels.data(), kAvatarSize, 0, kAvatarSize, TJPF_RGB, &jpeg, &size, TJSAMP_420,
                  kQuality, 0) != 0) {
    tjFree(jpeg);
    throw std::runtime_error(std::string("JPEG encoding failed: ") + tjGetErrorStr2(encoder.get()));
  }
  std::vector<std::uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  return bytes;
}

}  // namespace skimap::areagen
