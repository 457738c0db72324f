// Pictures of lines compared with reference pictures kept in tests/render/reference: a scene of
// every kind of line (joins, points, a dash texture, per-segment colours and widths, a line
// running through the near plane) and the bundled area in the viewer at 160 and 460 dpi. The
// references were drawn by the renderer when lines were still built on the CPU for each camera,
// so these tests hold the GPU's expansion to the same pictures.
//
// A line picture is the frame with the lines minus the same frame without them: the pixels
// that the lines change, with their colours, everything else transparent. Two line pictures
// match when few pixels are lines in one and not the other, or differ in colour by more than a
// small tolerance. The bundled area's terrain is compared as well, as block averages.
//
// SKIMAP_WRITE_REFERENCE_PICTURES=1 writes the references anew instead of comparing.
#include "BundledAreaViewer.h"
#include "RenderFixture.h"

#include "apps/skimap/MapViewer.h"
#include "engine/core/SceneObject.h"
#include "engine/io/ImageCodec.h"
#include "engine/lines/Line.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/resources/Material.h"
#include "engine/resources/ResourceStore.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Canvas.h"
#include "camera/LineVisibilityChecker.h"
#include "terrain/CreateTerrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace engine::gl::testing {
namespace {

const std::filesystem::path kReferences = std::filesystem::path(SKIMAP_SOURCE_DIR) / "tests/render/reference";

bool writingReferences() { return std::getenv("SKIMAP_WRITE_REFERENCE_PICTURES") != nullptr; }

// Channels that differ by at most this are the same colour.
constexpr int kColorTolerance = 24;
// Share of a reference's line pixels that may differ (edge pixels that the rounding of the
// expansion moves by one).
constexpr double kLinePixelShare = 0.01;

/// An RGBA picture, row 0 at the bottom.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* at(int x, int y) const { return rgba.data() + (std::size_t(y) * width + x) * 4; }
  std::uint8_t* at(int x, int y) { return rgba.data() + (std::size_t(y) * width + x) * 4; }
};

/// The pixels in which `with` differs from `without`, in `with`'s colours; others transparent.
Picture linePicture(const FramePixels& with, const FramePixels& without) {
  Picture out{with.width, with.height, std::vector<std::uint8_t>(with.rgba.size(), 0)};
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      const std::uint8_t* a = with.at(x, y);
      const std::uint8_t* b = without.at(x, y);
      int difference = 0;
      for (int c = 0; c < 3; ++c) difference = std::max(difference, std::abs(int(a[c]) - int(b[c])));
      if (difference <= 3) continue;
      std::uint8_t* o = out.at(x, y);
      std::copy(a, a + 3, o);
      o[3] = 255;
    }
  return out;
}

/// Averages of `block` x `block` pixels.
Picture blockAverages(const FramePixels& frame, int block) {
  Picture out{frame.width / block, frame.height / block, {}};
  out.rgba.assign(std::size_t(out.width) * out.height * 4, 255);
  for (int by = 0; by < out.height; ++by)
    for (int bx = 0; bx < out.width; ++bx)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int y = 0; y < block; ++y)
          for (int x = 0; x < block; ++x) sum += frame.at(bx * block + x, by * block + y)[c];
        out.at(bx, by)[c] = std::uint8_t(sum / (block * block));
      }
  return out;
}

void writeReference(const std::string& name, const Picture& picture) {
  std::filesystem::create_directories(kReferences);
  writePng(kReferences / (name + ".png"), picture.width, picture.height, picture.rgba, true);
}

Picture readReference(const std::string& name) {
  std::ifstream in(kReferences / (name + ".png"), std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  if (bytes.empty()) return {};
  const Texture texture = decodePng(bytes);
  Picture out{texture.width, texture.height, std::vector<std::uint8_t>(texture.rgba.size())};
  for (int y = 0; y < out.height; ++y)  // the file's top row first
    std::copy_n(texture.rgba.data() + std::size_t(out.height - 1 - y) * out.width * 4, out.width * 4, out.at(0, y));
  return out;
}

bool sameColor(const std::uint8_t* a, const std::uint8_t* b) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(int(a[c]) - int(b[c])) > kColorTolerance) return false;
  return true;
}

/// Compares a line picture with its reference (or writes it as the reference).
void expectLinesMatch(const std::string& name, const Picture& picture) {
  if (writingReferences()) return writeReference(name, picture);
  const Picture reference = readReference(name);
  ASSERT_EQ(reference.width, picture.width) << name << ": no reference picture of this size";
  ASSERT_EQ(reference.height, picture.height);
  int linePixels = 0, differing = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* r = reference.at(x, y);
      const std::uint8_t* p = picture.at(x, y);
      linePixels += r[3] != 0;
      if (r[3] != p[3] || (r[3] != 0 && !sameColor(r, p))) ++differing;
    }
  ASSERT_GT(linePixels, 100) << name;
  EXPECT_LE(differing, kLinePixelShare * linePixels) << name << ": " << differing << " of " << linePixels;
  if (::testing::Test::HasFailure())
    writePng(name + ".actual.png", picture.width, picture.height, picture.rgba, true);
}

/// Compares block averages with their reference: small on average, nowhere far off.
void expectBlocksMatch(const std::string& name, const Picture& picture) {
  if (writingReferences()) return writeReference(name, picture);
  const Picture reference = readReference(name);
  ASSERT_EQ(reference.width, picture.width) << name << ": no reference picture of this size";
  double sum = 0;
  int worst = 0;
  for (std::size_t i = 0; i < picture.rgba.size(); ++i) {
    const int d = std::abs(int(picture.rgba[i]) - int(reference.rgba[i]));
    sum += d;
    worst = std::max(worst, d);
  }
  const double mean = sum / double(picture.rgba.size() / 4 * 3);
  EXPECT_LE(mean, 2.0) << name;
  EXPECT_LE(worst, 40) << name;
}

class LinePicturesTest : public RenderFixture {
 protected:
  static ResourceStore& store() {
    static ResourceStore resources;
    return resources;
  }

  void SetUp() override {
    RenderFixture::SetUp();
    // Wider than the fixture's screen, so that widths, joins and dashes have room.
    makeScene(kPictureWidth, kPictureHeight, 1);
  }

  static constexpr int kPictureWidth = 320;
  static constexpr int kPictureHeight = 200;

  void addHillyTerrain() {
    auto data = std::make_shared<TerrainData>();
    data->setHeightmapResolution(65);
    data->setSize({128, 30, 128});
    std::vector<float> heights(65 * 65);
    for (int ix = 0; ix < 65; ++ix)
      for (int iz = 0; iz < 65; ++iz)
        heights[std::size_t(ix) * 65 + iz] = 0.3f + 0.25f * std::sin(ix * 0.15f) * std::cos(iz * 0.11f);
    data->setHeights(0, 0, 65, 65, heights);
    data->setSplatLayers({{&store().texture(resource_names::kSnow), &store().texture(resource_names::kSnowNormal),
                           {12, 12}, {0, 0}}});
    data->setAlphamapResolution(16);
    data->setAlphamaps(0, 0, 16, 16, std::vector<float>(16 * 16, 1.0f));
    engine->createObject("TerrainObj").addComponent<Terrain>(data);
  }

  float groundAt(float x, float z) const {
    return 30 * (0.3f + 0.25f * std::sin(x / 2 * 0.15f) * std::cos(z / 2 * 0.11f)) + 1.5f;
  }

  // A winding line over the hills, `points` points from (x, z) heading along `heading`.
  Line& addWinding(const std::string& name, int points, Vec2 start, float heading, float turn) {
    Line& line = Line::create(*engine, name, points);
    Vec2 p = start;
    for (int i = 0; i < points; ++i) {
      line.points()[std::size_t(i)] = {p.x, groundAt(p.x, p.y), p.y};
      heading += turn * std::sin(i * 0.7f);
      p += Vec2{std::cos(heading), std::sin(heading)} * 6.0f;
    }
    return line;
  }

  // Every kind of line, each drawn once.
  std::vector<Line*> addEveryKindOfLine() {
    std::vector<Line*> lines;
    Line& plain = addWinding("plain", 14, {20, 10}, 0.6f, 0.25f);
    plain.setWidth(5);
    plain.setColor(Color{0, 0, 1, 0.7f});
    lines.push_back(&plain);

    Line& filled = addWinding("filled", 16, {100, 20}, 1.9f, 0.6f);
    filled.joins = LineJoins::Fill;
    filled.setWidth(9);
    filled.setColor(Color{1, 0.2f, 0.2f, 0.8f});
    for (int s = 0; s < filled.segmentCount(); s += 3) {
      filled.setColor(Color{0.1f, 0.8f, 0.1f, 1}, s);
      filled.setWidth(14, s);
    }
    lines.push_back(&filled);

    Line& welded = addWinding("welded", 18, {60, 100}, -0.4f, 0.9f);
    welded.joins = LineJoins::Weld;
    welded.setWidth(7);
    welded.setColor(Color{0.3f, 0.3f, 0.3f, 0.7f});
    lines.push_back(&welded);

    // A dash texture: opaque on the first half of u.
    dash_ = Texture::blank("test/dash", 8, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) std::fill_n(dash_.pixel(x, y), 4, std::uint8_t(255));
    dash_.mipmaps = false;
    Line& dashed = addWinding("dashed", 12, {110, 110}, -2.4f, 0.3f);
    dashed.joins = LineJoins::Weld;
    dashed.texture = &dash_;
    dashed.textureScale = 3;
    dashed.setWidth(6);
    dashed.setColor(Color{0.1f, 0.1f, 0.1f, 1});
    lines.push_back(&dashed);

    Line& marks = Line::create(*engine, "marks", 6);
    for (int i = 0; i < 6; ++i) {
      const Vec2 p{30.0f + i * 14, 70.0f + i * 5};
      marks.points()[std::size_t(i)] = {p.x, groundAt(p.x, p.y), p.y};
    }
    marks.kind = LineKind::Points;
    marks.texture = &store().texture(resource_names::kSnow);
    marks.setWidth(8);
    marks.setColor(Color{1, 0.6f, 0, 1});
    lines.push_back(&marks);

    // From beside the camera far into the view: cut by the near plane.
    Line& through = Line::create(*engine, "through the near plane", 4);
    through.setPoints(std::vector<Vec3>{{-2, 51, 58}, {8, 42, 62}, {30, 28, 66}, {70, 20, 72}});
    through.setWidth(6);
    through.joins = LineJoins::Fill;
    through.setColor(Color{0.7f, 0, 0.7f, 1});
    lines.push_back(&through);
    for (Line* line : lines) line->draw3D();
    return lines;
  }

  FramePixels frame() { return stepAndRead(); }

  Picture linesOf(const std::vector<Line*>& lines) {
    const FramePixels with = frame();
    for (Line* line : lines) line->setActive(false);
    const FramePixels without = frame();
    for (Line* line : lines) line->setActive(true);
    return linePicture(with, without);
  }

  Texture dash_;
};

TEST_F(LinePicturesTest, EveryKindOfLineLooksAsItDidWhenBuiltOnTheCpu) {
  addHillyTerrain();
  // High beyond the northern edge, looking south across the hills.
  addCamera({0, 50, 64}, {64, 0, 64});
  const std::vector<Line*> lines = addEveryKindOfLine();
  expectLinesMatch("every_kind_of_line", linesOf(lines));
}

// Red pixels in the row through a screen point, running from it both ways until the line ends.
int redRunThrough(const FramePixels& frame, Vec2 screen) {
  const auto red = [&](int x) {
    const std::uint8_t* p = frame.at(x, int(screen.y));
    return p[0] > 150 && p[1] < 90 && p[2] < 90;
  };
  int x0 = int(screen.x), x1 = int(screen.x);
  if (!red(x0)) return 0;
  while (x0 > 0 && red(x0 - 1)) --x0;
  while (x1 + 1 < frame.width && red(x1 + 1)) ++x1;
  return x1 - x0 + 1;
}

TEST_F(LinePicturesTest, ALineKeepsItsPixelWidthWhileTheCameraMovesWithoutBeingDrawnAgain) {
  addHillyTerrain();
  // Straight up the screen for a camera looking down from the south: along x, high enough
  // above the hills that none hides it.
  Line& line = Line::create(*engine, "red", 2);
  line.setPoints(std::vector<Vec3>{{20, 32, 64}, {110, 32, 64}});
  line.setWidth(7);
  line.setColor(Color::fromBytes(230, 20, 20));
  Camera& camera = addCamera({64.5f, 80, 64}, {64, 0, 64});
  line.draw3D();
  const std::uint64_t draws = line.drawCount();

  struct View {
    Vec3 position;
    float yaw;  // turn about the vertical, degrees
  };
  const View views[] = {{{64.5f, 80, 64}, 0}, {{64.5f, 50, 64}, 0}, {{70, 110, 60}, 25}, {{60, 42, 66}, -40}};
  for (const View& v : views) {
    camera.transform().setPosition(v.position);
    camera.transform().lookAt({64, 0, 64});
    camera.transform().rotateAround(v.position, {0, 1, 0}, v.yaw);
    const FramePixels frame = stepAndRead();
    // Across the line where it passes the screen's middle row, perpendicular to it on screen.
    const Vec3 a = camera.worldToScreenPoint({40, 32, 64}), b = camera.worldToScreenPoint({90, 32, 64});
    const Vec2 along = glm::normalize(Vec2(b - a));
    const Vec2 middle = Vec2(a) + (Vec2(b) - Vec2(a)) * 0.5f;
    const float across = float(redRunThrough(frame, middle)) * std::abs(along.y);  // the row cuts the line slanted
    EXPECT_NEAR(across, 7, 1.2f) << "camera at " << v.position.x << ", " << v.position.y << ", " << v.position.z;
    if (HasFailure()) keep(frame);
  }
  EXPECT_EQ(line.drawCount(), draws);
}

// Pixels of a frame close to a colour.
int pixelsOf(const FramePixels& frame, const Rgb& color) {
  int count = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) count += near(rgb(frame, x, y), color, 40);
  return count;
}

// A straight line of many points from a to b (many pieces, each tested against the view).
Line& addStraight(Engine& engine, const std::string& name, Vec3 a, Vec3 b, int points, const Color& color) {
  Line& line = Line::create(engine, name, points);
  for (int i = 0; i < points; ++i) line.points()[std::size_t(i)] = a + (b - a) * (float(i) / float(points - 1));
  line.setWidth(6);
  line.setColor(color);
  line.joins = LineJoins::Weld;
  line.draw3D();
  return line;
}

TEST_F(LinePicturesTest, PartsOfLinesOutOfViewAreLeftOutAndComeBackWhenTheCameraTurnsToThem) {
  // High above the ground, no terrain: every line is seen wherever the view holds it.
  Camera& camera = addCamera({0, 100, 0}, {0, 100, -50});
  const Rgb red{230, 20, 20}, blue{20, 20, 230};
  // Far to both sides of the view and through its middle: most of its pieces lie outside.
  addStraight(*engine, "across", {-3000, 100, -50}, {3000, 100, -50}, 600, Color::fromBytes(230, 20, 20));
  // Behind the camera.
  addStraight(*engine, "behind", {-30, 95, 60}, {30, 95, 60}, 40, Color::fromBytes(20, 20, 230));

  FramePixels ahead = stepAndRead();
  EXPECT_GT(pixelsOf(ahead, red), 5 * kPictureWidth) << "the part of the long line in view is drawn across the screen";
  EXPECT_EQ(pixelsOf(ahead, blue), 0);

  camera.transform().rotateAround({0, 100, 0}, {0, 1, 0}, 180);
  const FramePixels turned = stepAndRead();
  EXPECT_GT(pixelsOf(turned, blue), 100) << "the line behind shows once the camera faces it";
  EXPECT_EQ(pixelsOf(turned, red), 0);
  if (HasFailure()) keep(turned);
}

TEST_F(LinePicturesTest, ALineRestyledAfterItWasMergedWithOthersShowsItsNewColourAndWidth) {
  addCamera({0, 100, 0}, {0, 100, -50});
  Line& first = addStraight(*engine, "first", {-40, 110, -50}, {40, 110, -50}, 30, Color::fromBytes(230, 20, 20));
  addStraight(*engine, "second", {-40, 90, -50}, {40, 90, -50}, 30, Color::fromBytes(20, 20, 230));
  const FramePixels before = stepAndRead();
  const int redBefore = pixelsOf(before, {230, 20, 20});
  ASSERT_GT(redBefore, 100);

  first.setColor(Color::fromBytes(20, 200, 20));
  first.setWidth(12);
  first.draw3D();
  const FramePixels after = stepAndRead();
  EXPECT_EQ(pixelsOf(after, {230, 20, 20}), 0);
  const int green = pixelsOf(after, {20, 200, 20});
  EXPECT_NEAR(double(green) / redBefore, 2.0, 0.25) << "twice the width";
  EXPECT_NEAR(pixelsOf(after, {20, 20, 230}), pixelsOf(before, {20, 20, 230}), 4) << "the other line is as it was";
  if (HasFailure()) keep(after);
}

// Over a still scene the picture with the lines (and the meshes under them) is put back instead
// of drawn; every change of what the lines are drawn from, or of what lies under them, draws
// them anew: the frame after the change is the frame drawn with nothing put back, and the
// frames after it put that back. Without lines the still meshes are drawn every frame.
TEST_F(LinePicturesTest, OverAStillSceneTheLinesArePutBackAndEveryChangeDrawsThemAnew) {
  addHillyTerrain();
  Camera& camera = addCamera({0, 50, 64}, {64, 0, 64});
  const std::vector<Line*> lines = addEveryKindOfLine();
  Line& filled = *lines[1];
  Material patch;
  patch.setColor(Material::kColor, Color::fromBytes(20, 40, 220));
  const std::vector<Vec3> outline{{56, 0, 40}, {72, 0, 40}, {72, 0, 56}, {56, 0, 56}};
  SceneObject& meshObject = engine->createObject("patch");
  meshObject.addComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::groundPolygon(outline)), &patch);
  meshObject.transform().setPosition({0, 16, 0});

  const auto freshDraw = [&] {
    renderer->options().reuseTerrainImage = false;  // nothing is put back without the terrain's picture
    FramePixels frame = stepAndRead();
    renderer->options().reuseTerrainImage = true;
    EXPECT_FALSE(renderer->stats().linesReused);
    return frame;
  };
  const auto stepUntilReused = [&] {
    for (int i = 0; i < 8; ++i) {
      FramePixels frame = stepAndRead();
      if (renderer->stats().linesReused) return frame;
    }
    ADD_FAILURE() << "the lines' picture was not put back";
    return FramePixels{};
  };
  Line* added = nullptr;
  const std::vector<std::pair<std::string, std::function<void()>>> changes{
      {"line recoloured", [&] { filled.setColor(Color{0.9f, 0.9f, 0.1f, 1}); filled.draw3D(); }},
      {"line widened", [&] { filled.setWidth(16); filled.draw3D(); }},
      {"line hidden", [&] { filled.setActive(false); }},
      {"line shown", [&] { filled.setActive(true); }},
      {"every line hidden", [&] { for (Line* line : lines) line->setActive(false); }},
      {"every line shown", [&] { for (Line* line : lines) line->setActive(true); }},
      {"line added", [&] { added = &addWinding("added", 10, {30, 30}, 0.2f, 0.4f); added->setWidth(8); added->draw3D(); }},
      {"dash texture changed", [&] { std::fill_n(dash_.pixel(0, 0), 4 * 8, std::uint8_t(0)); dash_.markChanged(); }},
      {"mesh recoloured", [&] { patch.setColor(Material::kColor, Color::fromBytes(220, 40, 20)); }},
      {"mesh moved", [&] { meshObject.transform().setPosition({-6, 16, 4}); }},
      {"camera moved", [&] { camera.transform().setPosition({0.5f, 50, 64}); }},
      {"light changed", [&] { renderer->options().light.sunStrength = 0.5f; }},
  };
  FramePixels before = stepUntilReused();
  EXPECT_TRUE(before.rgba == freshDraw().rgba);
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    const FramePixels after = stepAndRead();
    EXPECT_FALSE(renderer->stats().linesReused);
    EXPECT_FALSE(after.rgba == before.rgba) << "the change does not show";
    EXPECT_TRUE(after.rgba == freshDraw().rgba) << "the frame after the change is not the one drawn anew";
    if (!lines.front()->isActiveAndEnabled()) {  // no lines, nothing to put back: the meshes are drawn
      for (int i = 0; i < 4; ++i) EXPECT_TRUE(stepAndRead().rgba == after.rgba);
      before = after;
      continue;
    }
    before = stepUntilReused();
    EXPECT_TRUE(before.rgba == after.rgba) << "the picture put back is not the one drawn";
    if (HasFailure()) keep(after);
  }
}

// The bundled area in the viewer, its lines and its terrain, at a density.
class BundledAreaLinesTest : public ::testing::TestWithParam<float> {
 protected:
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 300;
};

TEST_P(BundledAreaLinesTest, LinesAndTerrainLookAsTheyDidWhenLinesWereBuiltOnTheCpu) {
  const float dpi = GetParam();
  Log::setEchoToStderr(false);
  sharedContext();
  OffscreenTarget target(kWidth, kHeight, 1);
  const skimap::ViewerOptions options = bundledAreaOptions(kWidth, kHeight, dpi);  // the viewer keeps a reference
  skimap::MapViewer viewer(options, target, std::make_shared<ManualClock>());
  ASSERT_TRUE(stepUntilTheAreaShows(viewer));
  viewer.stepFrame(1.0 / 60);
  // Plates and labels drawn over the lines are not what this compares.
  for (Canvas* canvas : viewer.engine().findObjectsOfType<Canvas>()) canvas->sceneObject().setActive(false);

  skimap::CreateTerrain& hub = *skimap::CreateTerrain::Instance;
  // The lines are shown and hidden by hand here; the visibility check would undo it.
  hub.lineVisibilityChecker->StopChecking();
  std::vector<Line*> lines;
  for (auto* list : {&hub.allLines, &hub.allBlobs})
    for (const auto& line : *list)
      if (line) lines.push_back(line.get());
  // Every line drawn for the camera of the picture: the camera turned toward the start lift
  // after the content build, and lines built on the CPU then stayed as they were drawn.
  for (Line* line : lines) line->draw3D();
  viewer.stepFrame(1.0 / 60);
  const FramePixels with = target.readPixels();
  for (Line* line : lines) line->setActive(false);
  viewer.stepFrame(1.0 / 60);
  const FramePixels without = target.readPixels();

  const std::string name = "bundled_area_" + std::to_string(int(dpi)) + "dpi";
  expectLinesMatch(name + "_lines", linePicture(with, without));
  expectBlocksMatch(name + "_terrain", blockAverages(without, 4));
  Log::setEchoToStderr(true);
}

INSTANTIATE_TEST_SUITE_P(Densities, BundledAreaLinesTest, ::testing::Values(160.0f, 460.0f));

// The viewer over the bundled area held still: the picture with its lines is put back, and it
// is the frame drawn with nothing put back.
TEST(BundledAreaLinesImageTest, StillFramesPutTheLinesBackAsTheyWereDrawn) {
  StillBundledArea area;
  ASSERT_TRUE(area.shown);
  skimap::MapViewer& viewer = area.viewer;
  OffscreenTarget& target = area.target;
  int reused = 0;
  for (int i = 0; i < 8 && reused == 0; ++i) {
    viewer.stepFrame(1.0 / 60);
    reused += viewer.renderer().stats().linesReused;
  }
  ASSERT_EQ(reused, 1) << "the still frames drew their lines every time";
  const FramePixels putBack = target.readPixels();
  viewer.renderer().options().reuseTerrainImage = false;
  viewer.stepFrame(1.0 / 60);
  EXPECT_FALSE(viewer.renderer().stats().linesReused);
  EXPECT_TRUE(putBack.rgba == target.readPixels().rgba);
}

}  // namespace
}  // namespace engine::gl::testing
