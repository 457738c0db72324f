// JPEG and PNG: pictures made here with the libraries' encoders decode to the right pixels;
// damaged and foreign data fail with ImageDecodeError; PNG encoding flips rows on request.
#include "engine/io/ImageCodec.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "engine/core/Log.h"

namespace {

using engine::ImageDecodeError;
using Bytes = std::vector<std::uint8_t>;

// A picture with distinct rows and columns: red grows to the right, green downwards.
Bytes gradient(int width, int height) {
  // Widened before multiplying, so the product is not computed in int.
  Bytes rgba(std::size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = &rgba[(std::size_t(y) * width + x) * 4];
      // The division needs a width and a height of at least 2. It maps the first column to 0 and
      // the last to 255; with width 37, column 18 gives 18 * 255 / 36 = 127.
      pixel[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
      pixel[1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
      pixel[2] = 128;
      // Alpha runs from 192 to 255, so a decoder that drops it or fills in 255 is told apart from
      // one that keeps it.
      pixel[3] = static_cast<std::uint8_t>(255 - (x + y) % 64);
    }
  }
  return rgba;
}

Bytes encodeJpeg(const Bytes& rgba, int width, int height) {
  // The deleter releases the compressor on leaving the function.
  const std::unique_ptr<void, decltype(&tjDestroy)> encoder(tjInitCompress(), &tjDestroy);
  // A null buffer makes tjCompress2 allocate the output itself. That memory belongs to the
  // library's allocator and must go back through tjFree, hence the copy into a vector.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // Pitch 0 stands for rows without padding. Full colour resolution and quality 95 keep the loss
  // small enough for the tolerance in the decoding test.
  EXPECT_EQ(tjCompress2(encoder.get(), rgba.data(), width, 0, height, TJPF_RGBA, &jpeg, &size, TJSAMP_444, 95, 0), 0);
  Bytes file(jpeg, jpeg + size);
  tjFree(jpeg);
  return file;
}

// Walks the length of a, so b must be at least as long. The caller compares the sizes of the
// pictures first.
int largestChannelDifference(const Bytes& a, const Bytes& b, bool withAlpha) {
  int largest = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!withAlpha && i % 4 == 3) continue;
    largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
  }
  return largest;
}

TEST(ImageCodec, PngRoundTripIsExact) {
  const Bytes rgba = gradient(37, 21);
  const engine::Texture texture = engine::decodePng(engine::encodePng(37, 21, rgba));
  EXPECT_EQ(texture.width, 37);
  EXPECT_EQ(texture.height, 21);
  EXPECT_TRUE(texture.valid());
  EXPECT_EQ(texture.rgba, rgba);
  // decodeImage() is given no format and has to recognise the PNG from its bytes.
  EXPECT_EQ(engine::decodeImage(engine::encodePng(37, 21, rgba)).rgba, rgba);
}

TEST(ImageCodec, PngEncodingFlipsRowsOnRequest) {
  const int width = 5, height = 4;
  const Bytes rgba = gradient(width, height);
  const engine::Texture flipped = engine::decodePng(engine::encodePng(width, height, rgba, true));
  for (int y = 0; y < height; ++y) {
    // Source row y has to turn up at height - 1 - y: of four rows, row 0 lands at 3 and row 1 at
    // 2.
    const auto row = rgba.begin() + std::ptrdiff_t(y) * width * 4;
    const auto mirrored = flipped.rgba.begin() + std::ptrdiff_t(height - 1 - y) * width * 4;
    EXPECT_TRUE(std::equal(row, row + width * 4, mirrored)) << "row " << y;
  }
}

TEST(ImageCodec, WritePngWritesAReadableFile) {
  const Bytes rgba = gradient(16, 8);
  const std::filesystem::path path = std::filesystem::current_path() / "image_codec_test.png";
  engine::writePng(path, 16, 8, rgba, false);
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being read as a function
  // declaration.
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(engine::decodePng(file).rgba, rgba);
  std::filesystem::remove(path);

  // The parent folders do not exist, so the file cannot be created.
  EXPECT_THROW(engine::writePng(path / "no" / "such" / "folder.png", 16, 8, rgba, false), engine::ImageEncodeError);
  // 16 x 9 pixels need 576 bytes and the buffer holds 16 x 8 x 4 = 512.
  EXPECT_THROW(engine::encodePng(16, 9, rgba), engine::ImageEncodeError);  // buffer too small
  EXPECT_THROW(engine::encodePng(0, 0, {}), engine::ImageEncodeError);
}

TEST(ImageCodec, JpegDecodesToOpaquePixelsCloseToTheOriginal) {
  const int width = 48, height = 32;
  const Bytes rgba = gradient(width, height);
  const Bytes jpeg = encodeJpeg(rgba, width, height);
  const engine::Texture texture = engine::decodeJpeg(jpeg);
  // Fatal checks, because the comparison below indexes both buffers by the size of one.
  ASSERT_EQ(texture.width, width);
  ASSERT_EQ(texture.height, height);
  EXPECT_LE(largestChannelDifference(texture.rgba, rgba, false), 12);
  // Byte 3 of each pixel is alpha. The source had values down to 192, but JPEG stores none, so the
  // decoder must fill in 255.
  for (std::size_t i = 3; i < texture.rgba.size(); i += 4) ASSERT_EQ(texture.rgba[i], 255);
  EXPECT_EQ(engine::decodeImage(jpeg).rgba, texture.rgba);
}

TEST(ImageCodec, DataThatIsNoPictureFails) {
  // A fixed seed gives the same noise on each run.
  std::mt19937 random(7);
  Bytes noise(4000);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
  const Bytes png = engine::encodePng(8, 8, gradient(8, 8));
  Bytes pngBadCrc = png;
  // The signature takes 8 bytes, the chunk's length and type 4 each and its data 13, so offset 29
  // is the first byte of the stored CRC.
  pngBadCrc[29] ^= 0xff;  // inside the IHDR chunk, whose CRC then fails
  const Bytes pngCut(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
  // Starts like a JPEG but ends before a picture size is given, so recognising the format is not
  // enough to accept it.
  const Bytes jpegHeaderOnly = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0};
  const Bytes text = {'<', 'h', 't', 'm', 'l', '>'};
  const Bytes empty;
  const Bytes jpeg = encodeJpeg(gradient(8, 8), 8, 8);
  using Inputs = std::initializer_list<const Bytes*>;

  for (const Bytes* data : Inputs{&noise, &text, &empty, &jpegHeaderOnly, &pngCut, &pngBadCrc}) {
    EXPECT_THROW(engine::decodeImage(*data), ImageDecodeError);
  }
  // The intact PNG is in this list as foreign data: the decoder for one format must not fall back
  // to the other.
  for (const Bytes* data : Inputs{&noise, &text, &empty, &png, &jpegHeaderOnly}) {
    EXPECT_THROW(engine::decodeJpeg(*data), ImageDecodeError);
  }
  for (const Bytes* data : Inputs{&noise, &text, &empty, &pngCut, &pngBadCrc, &jpeg}) {
    EXPECT_THROW(engine::decodePng(*data), ImageDecodeError);
  }
}

TEST(ImageCodec, PicturesLargerThanTheLimitFail) {
  // A single row keeps the buffer small while the width is one over the limit. Both encoders
  // accept it, so the refusal comes from the decoders.
  const int wide = engine::kMaxImageSide + 1;
  const Bytes row(std::size_t(wide) * 4, 200);
  EXPECT_THROW(engine::decodePng(engine::encodePng(wide, 1, row)), ImageDecodeError);
  EXPECT_THROW(engine::decodeJpeg(encodeJpeg(row, wide, 1)), ImageDecodeError);
}

TEST(ImageCodec, JpegCutShortDecodesWithAWarning) {
  // Echoing is a global setting, so it is switched back on at the end for the tests that follow.
  engine::Log::setEchoToStderr(false);
  // Declared before the capture and therefore destroyed after it, so the callback never writes to
  // a dead vector.
  std::vector<std::string> warnings;
  const engine::ScopedLogCallback capture([&](const engine::LogEntry& entry) {
    if (entry.type == engine::LogType::Warning) warnings.push_back(entry.text);
  });
  const Bytes jpeg = encodeJpeg(gradient(64, 64), 64, 64);
  // Two thirds of the file keep the header and a part of the pixel data. A JPEG cut like this is
  // still delivered at its full size, whereas a PNG cut in half is an error.
  const engine::Texture texture = engine::decodeJpeg(Bytes(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() * 2 / 3)));
  EXPECT_EQ(texture.width, 64);
  // One warning per picture, not one for each damaged block. The check is fatal because the next
  // line reads the first entry.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("JPEG decoded with damage"), std::string::npos);
  engine::Log::setEchoToStderr(true);
}

}  // namespace
