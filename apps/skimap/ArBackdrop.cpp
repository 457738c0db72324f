// Composing the map's frame over a still picture.
#include "apps/skimap/ArBackdrop.h"

#include "engine/io/ImageCodec.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace skimap {
namespace {

// The backdrop's colour at a point given in its own pixels (x from the left, y from the top),
// bilinear between the four nearest pixel centres.
void sampleBilinear(const engine::Texture& picture, float x, float y, float out[3]) {
  // Pixel centres lie at half coordinates, so x = 2 gives 1.5, midway between pixels 1 and 2.
  // Clamping repeats the edge pixels beyond the outermost centres.
  const float fx = std::clamp(x - 0.5f, 0.0f, float(picture.width - 1));
  const float fy = std::clamp(y - 0.5f, 0.0f, float(picture.height - 1));
  const int x0 = int(fx);
  const int y0 = int(fy);
  const int x1 = std::min(x0 + 1, picture.width - 1);
  const int y1 = std::min(y0 + 1, picture.height - 1);
  const float tx = fx - float(x0);
  const float ty = fy - float(y0);
  const auto at = [&](int px, int py, int c) {
    return float(picture.rgba[(std::size_t(py) * picture.width + px) * 4 + c]);
  };
  for (int c = 0; c < 3; ++c) {
    const float top = at(x0, y0, c) * (1 - tx) + at(x1, y0, c) * tx;
    const float bottom = at(x0, y1, c) * (1 - tx) + at(x1, y1, c) * tx;
    out[c] = top * (1 - ty) + bottom * ty;
  }
}

}  // namespace

engine::gl::FramePixels composeOverBackdrop(const engine::gl::FramePixels& frame, const engine::Texture& backdrop) {
  // Has to come before the scales, which divide by the picture's width and height.
  if (!backdrop.valid()) throw std::invalid_argument("the backdrop picture holds no pixels");
  engine::gl::FramePixels out;
  out.width = frame.width;
  out.height = frame.height;
  out.rgba.resize(frame.rgba.size());
  // Cover: the larger of the two scales, the picture centred on the frame.
  const float scale = std::max(float(frame.width) / float(backdrop.width), float(frame.height) / float(backdrop.height));
  // Zero on the side that fits and negative on the side that overhangs: a 400 x 200 picture on a
  // 200 x 200 frame has scale 1 and offsetX -100, which crops 100 pixels left and right.
  const float offsetX = (float(frame.width) - float(backdrop.width) * scale) / 2;
  const float offsetY = (float(frame.height) - float(backdrop.height) * scale) / 2;
  for (int row = 0; row < frame.height; ++row) {
    // Frame rows run bottom first and picture rows top first, so the row is flipped for sampling
    // only.
    const int fromTop = frame.height - 1 - row;
    const float y = (float(fromTop) + 0.5f - offsetY) / scale;
    for (int column = 0; column < frame.width; ++column) {
      const std::uint8_t* over = frame.at(column, row);
      std::uint8_t* pixel = out.rgba.data() + (std::size_t(row) * frame.width + column) * 4;
      const float cover = float(over[3]) / 255;
      float under[3] = {0, 0, 0};
      // An opaque map pixel hides the picture, so the costly sampling is skipped.
      if (cover < 1) sampleBilinear(backdrop, (float(column) + 0.5f - offsetX) / scale, y, under);
      // The map's colour is already multiplied by its alpha and is added as it is: 40 at alpha 51
      // over 200 gives 40 + 200 x 0.8 = 200.
      for (int c = 0; c < 3; ++c)
        pixel[c] = std::uint8_t(std::clamp(std::lround(float(over[c]) + under[c] * (1 - cover)), 0L, 255L));
      pixel[3] = 255;
    }
  }
  return out;
}

engine::Texture loadBackdrop(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the backdrop picture \"" + file.string() + "\"");
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    // Only decoding errors are reworded to name the file; other exceptions pass through unchanged.
    return engine::decodeJpeg(bytes);
  } catch (const engine::ImageDecodeError& error) {
    throw std::runtime_error("the backdrop picture \"" + file.string() + "\" is not a JPEG: " + error.what());
  }
}

}  // namespace skimap
