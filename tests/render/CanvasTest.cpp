// Canvases over the 3D view: a text label at its screen position with its rich-text colour,
// sibling order, group alpha, clip masks, inactive elements, textures uploaded only when they
// change, and crowded images of several textures drawn in their order with few draw calls.
#include "RenderFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiServices.h"

#include <climits>
#include <functional>

namespace engine::gl::testing {
namespace {

const Rgb kSky{200, 220, 240};

/// The bounding box of the pixels that match a predicate.
struct PixelBox {
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN, count = 0;
  void add(int x, int y) {
    minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    ++count;
  }
};

PixelBox boxOf(const FramePixels& frame, const std::function<bool(const Rgb&)>& match) {
  PixelBox box;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if (match(rgb(frame, x, y))) box.add(x, y);
  return box;
}

bool dark(const Rgb& c) { return c[0] < 100 && c[1] < 100 && c[2] < 100; }
bool red(const Rgb& c) { return c[0] > 150 && c[1] < 80 && c[2] < 80; }

class CanvasTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    installUi(*engine);
    addCamera({0, 10, -10}, {0, 0, 0}).backgroundColor = Color::fromBytes(kSky[0], kSky[1], kSky[2]);
    canvas = &engine->createObject("Canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
  }

  /// A child element of the given size with its centre at a screen point.
  SceneObject& element(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size) {
    SceneObject& object = parent.createChild(name);
    object.addComponent<RectTransform>().setSize(size);
    object.transform().setPosition({center, 0});
    return object;
  }
  Image& image(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size, Color color) {
    auto& img = element(parent, name, center, size).addComponent<Image>();
    img.setColor(color);
    return img;
  }
  Text& text(Vec2 center, const std::string& content, int fontSize) {
    auto& label = element(*canvas, "Label", center, {120, 40}).addComponent<Text>();
    label.setText(content);
    label.setFontSize(fontSize);
    label.setAlignment(TextAnchor::MiddleCenter);
    label.setColor(Color::fromBytes(0, 0, 0));
    return label;
  }

  /// A raw image showing a texture of one colour.
  RawImage& picture(Vec2 center, Vec2 size, const std::shared_ptr<Texture>& texture) {
    auto& raw = element(*canvas, "Picture", center, size).addComponent<RawImage>();
    raw.setTexture(texture);
    return raw;
  }

  SceneObject* canvas = nullptr;
};

std::shared_ptr<Texture> filled(const std::string& name, Rgb colour) {
  auto texture = std::make_shared<Texture>(Texture::blank(name, 4, 4));
  for (std::size_t i = 0; i < texture->rgba.size(); i += 4) {
    texture->rgba[i] = std::uint8_t(colour[0]), texture->rgba[i + 1] = std::uint8_t(colour[1]);
    texture->rgba[i + 2] = std::uint8_t(colour[2]), texture->rgba[i + 3] = 255;
  }
  return texture;
}

TEST_F(CanvasTest, TextLabelAppearsAtItsScreenPosition) {
  text({50, 80}, "Pic", 20);
  const FramePixels frame = stepAndRead();
  const PixelBox ink = boxOf(frame, dark);
  ASSERT_GT(ink.count, 30) << "no text drawn";
  // The glyphs sit around the label's centre and stay inside its rectangle.
  EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 50, 4);
  EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 80, 5);
  EXPECT_GE(ink.minX, 50 - 60);
  EXPECT_LE(ink.maxX, 50 + 60);
  EXPECT_GE(ink.maxY - ink.minY, 12);  // a 20-unit font's capitals and descender
  EXPECT_LE(ink.maxY - ink.minY, 26);
}

TEST_F(CanvasTest, RichTextColourAndSizeApplyToTheirCharacters) {
  text({80, 60}, "<color=#FF0000>MM</color><size=30>M</size>", 14);
  const FramePixels frame = stepAndRead();
  const PixelBox reds = boxOf(frame, red);
  const PixelBox blacks = boxOf(frame, dark);
  ASSERT_GT(reds.count, 10);
  ASSERT_GT(blacks.count, 10);
  EXPECT_LT(reds.maxX, blacks.minX);                                    // red characters come first
  EXPECT_GT(blacks.maxY - blacks.minY, (reds.maxY - reds.minY) * 3 / 2);  // the big M is taller
}

TEST_F(CanvasTest, LaterSiblingsDrawOnTop) {
  image(*canvas, "Red", {80, 60}, {40, 40}, Color::fromBytes(255, 0, 0));
  Image& green = image(*canvas, "Green", {80, 60}, {40, 40}, Color::fromBytes(0, 255, 0));
  EXPECT_TRUE(near(rgb(stepAndRead(), 80, 60), {0, 255, 0}, 2));
  green.sceneObject().setAsFirstSibling();
  EXPECT_TRUE(near(rgb(stepAndRead(), 80, 60), {255, 0, 0}, 2));
}

TEST_F(CanvasTest, GroupAlphaAndColourAlphaBlendWithWhatIsBelow) {
  SceneObject& panel = element(*canvas, "Panel", {80, 60}, {100, 80});
  auto& group = panel.addComponent<CanvasGroup>();
  image(panel, "Black", {60, 60}, {30, 30}, Color::fromBytes(0, 0, 0));
  image(panel, "HalfBlack", {100, 60}, {30, 30}, Color::fromBytes(0, 0, 0, 128));

  struct Case {
    float groupAlpha;
    Rgb opaque;  // the opaque image over the sky
    Rgb half;    // the half-transparent one
  };
  const Case cases[] = {
      {1.0f, {0, 0, 0}, {100, 110, 120}},
      {0.5f, {100, 110, 120}, {150, 165, 180}},
      {0.0f, kSky, kSky},
  };
  for (const Case& c : cases) {
    group.setAlpha(c.groupAlpha);
    const FramePixels frame = stepAndRead();
    EXPECT_TRUE(near(rgb(frame, 60, 60), c.opaque, 3)) << "group alpha " << c.groupAlpha;
    EXPECT_TRUE(near(rgb(frame, 100, 60), c.half, 3)) << "group alpha " << c.groupAlpha;
  }
}

TEST_F(CanvasTest, CrowdedImagesOfTwoTexturesKeepTheirOrderWithFewDrawCalls) {
  const auto redTexture = filled("red", {255, 0, 0});
  const auto greenTexture = filled("green", {0, 255, 0});
  // A row of images alternating between the two textures, apart from each other.
  for (int i = 0; i < 8; ++i) picture({10.0f + 18 * i, 20}, {12, 12}, i % 2 == 0 ? redTexture : greenTexture);
  // A stack: red, green over it, red over the green; then text over a green image.
  picture({40, 80}, {20, 20}, redTexture);    // x 30..50
  picture({52, 80}, {20, 20}, greenTexture);  // x 42..62
  picture({64, 80}, {20, 20}, redTexture);    // x 54..74
  picture({120, 80}, {50, 30}, greenTexture);
  text({120, 80}, "MMM", 20);

  const FramePixels frame = stepAndRead();
  for (int i = 0; i < 8; ++i)
    EXPECT_TRUE(near(rgb(frame, 10 + 18 * i, 20), i % 2 == 0 ? Rgb{255, 0, 0} : Rgb{0, 255, 0}, 2)) << i;
  EXPECT_TRUE(near(rgb(frame, 35, 80), {255, 0, 0}, 2));  // the first red alone
  EXPECT_TRUE(near(rgb(frame, 46, 80), {0, 255, 0}, 2));  // green over the first red
  EXPECT_TRUE(near(rgb(frame, 58, 80), {255, 0, 0}, 2));  // the second red over the green
  EXPECT_TRUE(near(rgb(frame, 70, 80), {255, 0, 0}, 2));
  const PixelBox ink = boxOf(frame, dark);
  EXPECT_GT(ink.count, 30) << "the text over the green image is hidden";
  EXPECT_GE(ink.minX, 95);
  // Thirteen images and a text: one call per texture for what lies apart, one more where the
  // stack needs the red drawn again.
  EXPECT_LE(renderer->stats().drawCalls, 3);
}

TEST_F(CanvasTest, ClipMaskCutsItsDescendantsAndInactiveOnesAreNotDrawn) {
  SceneObject& mask = element(*canvas, "Mask", {50, 60}, {40, 40});  // x 30..70
  mask.addComponent<RectMask>();
  image(mask, "Wide", {80, 60}, {120, 20}, Color::fromBytes(0, 0, 255));  // x 20..140
  Image& hidden = image(*canvas, "Hidden", {120, 100}, {20, 20}, Color::fromBytes(255, 0, 0));
  hidden.sceneObject().setActive(false);

  const FramePixels frame = stepAndRead();
  EXPECT_TRUE(near(rgb(frame, 35, 60), {0, 0, 255}, 2));
  EXPECT_TRUE(near(rgb(frame, 65, 60), {0, 0, 255}, 2));
  EXPECT_TRUE(near(rgb(frame, 25, 60), kSky, 2));  // inside the image, outside the mask
  EXPECT_TRUE(near(rgb(frame, 75, 60), kSky, 2));
  EXPECT_TRUE(near(rgb(frame, 120, 100), kSky, 2));
}

TEST_F(CanvasTest, FailingCanvasIsReportedOnceAndTheFrameGoesOn) {
  std::vector<std::string> errors;
  ScopedLogCallback log([&](const LogEntry& entry) {
    if (entry.type == LogType::Error) errors.push_back(entry.text);
  });
  image(*canvas, "Green", {40, 60}, {20, 20}, Color::fromBytes(0, 255, 0));
  text({100, 60}, "label", 14).setFontName("NoSuchFont");

  FramePixels frame;
  for (int i = 0; i < 3; ++i) frame = stepAndRead();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("canvases pass failed"), std::string::npos) << errors[0];
  EXPECT_TRUE(renderer->stats().drewFrame);
  EXPECT_TRUE(near(rgb(frame, 5, 5), kSky, 1));  // the frame itself was drawn
}

TEST_F(CanvasTest, TextureIsUploadedOnceAndAgainOnlyAfterItChanged) {
  auto picture = std::make_shared<Texture>(Texture::blank("picture", 4, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = picture->pixel(x, y);
      p[0] = 255, p[1] = 128, p[2] = 0, p[3] = 255;
    }
  auto& raw = element(*canvas, "Picture", {80, 60}, {40, 40}).addComponent<RawImage>();
  raw.setTexture(picture);

  EXPECT_TRUE(near(rgb(stepAndRead(), 80, 60), {255, 128, 0}, 2));
  const std::uint64_t uploads = renderer->stats().textureUploads;
  const std::uint64_t buffers = renderer->stats().bufferUploads;
  for (int frame = 0; frame < 3; ++frame) stepAndRead();
  EXPECT_EQ(renderer->stats().textureUploads, uploads);  // a still frame uploads nothing
  EXPECT_EQ(renderer->stats().bufferUploads, buffers);

  for (std::size_t i = 0; i < picture->rgba.size(); i += 4) picture->rgba[i] = 0;
  picture->markChanged();
  EXPECT_TRUE(near(rgb(stepAndRead(), 80, 60), {0, 128, 0}, 2));
  EXPECT_EQ(renderer->stats().textureUploads, uploads + 1);
}

}  // namespace
}  // namespace engine::gl::testing
