// The viewer's command line, and the viewer run as a process: a headless run writes the last
// frame as a PNG and exits 0 (3 when the map quit first); a bad command line exits non-zero saying
// what is wrong.
#include "capi/Attribution.h"
#include "apps/skimap/ArBackdrop.h"
#include "apps/skimap/MapClock.h"
#include "apps/skimap/Runs.h"
#include "apps/skimap/ViewerOptions.h"
#include "engine/io/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace skimap {
namespace {

const std::filesystem::path kData = std::filesystem::path(SKIMAP_SOURCE_DIR) / "data";
const std::filesystem::path kBackdrop = std::filesystem::path(SKIMAP_SOURCE_DIR) / "assets" / "ar" / "backdrop.jpg";

TEST(ViewerOptionsTest, ReadsEveryOption) {
  const ViewerOptions o = parseViewerOptions(
      {"--size", "800x600", "--dpi", "320", "--headless", "--frames", "12", "--screenshot", "out.png", "--log",
       "run.log", "--command-at", "5", R"({"command":"pause"})", "--message-at", "7", "NewCommand", "{}",
       "--command-at", "9", "{}"},
      kData);
  EXPECT_EQ(o.dataPath, kData);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_FLOAT_EQ(o.dpi, 320);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 12);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.logFile, std::filesystem::path("run.log"));
  ASSERT_EQ(o.commands.size(), 2u);
  EXPECT_EQ(o.commands[0].frame, 5);
  EXPECT_EQ(o.commands[0].json, R"({"command":"pause"})");
  EXPECT_EQ(o.commands[1].frame, 9);
  ASSERT_EQ(o.messages.size(), 1u);
  EXPECT_EQ(o.messages[0].frame, 7);
  EXPECT_EQ(o.messages[0].method, "NewCommand");
  EXPECT_EQ(o.messages[0].argument, "{}");
}

TEST(ViewerOptionsTest, ReadsTheSimulatedSensorsAndTheBackdrop) {
  const ViewerOptions o = parseViewerOptions({"--headless", "--frames", "2", "--screenshot", "a.png", "--device-camera",
                                              "Back Camera", "--device-camera", "Wide", "--heading", "95.5",
                                              "--ar-backdrop", kBackdrop.string()},
                                             kData);
  EXPECT_EQ(o.deviceCameras, (std::vector<std::string>{"Back Camera", "Wide"}));
  ASSERT_TRUE(o.heading.has_value());
  EXPECT_FLOAT_EQ(*o.heading, 95.5f);
  EXPECT_EQ(o.arBackdrop, kBackdrop);
  EXPECT_FALSE(parseViewerOptions({}, kData).heading.has_value());
  EXPECT_NE(usageText().find("--heading DEG"), std::string::npos);
}

TEST(ViewerOptionsTest, DefaultsToAWindowOnTheBundledData) {
  const ViewerOptions o = parseViewerOptions({}, kData);
  EXPECT_EQ(o.dataPath, kData);
  EXPECT_EQ(o.width, 1280);
  EXPECT_EQ(o.height, 800);
  EXPECT_FLOAT_EQ(o.dpi, 160);
  EXPECT_FALSE(o.headless);
  EXPECT_TRUE(parseViewerOptions({"--help", "--bogus"}, kData).help);  // help wins over what follows
}

// A folder like the one the area tool writes: the bundled area's files under another id. The
// folder is the test process's own, so that parallel runs of the suite do not share it.
std::filesystem::path writeAreaFolder(const std::string& name, const std::vector<std::string>& ids) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path bundled = kData / "Editor" / "FakeDataSource";
  for (const std::string& id : ids) {
    for (const char* suffix : {".json", ".location.own.json", ".location.friends.json", ".lift.states.json"}) {
      std::filesystem::copy_file(bundled / (std::string("steyr") + suffix), folder / (id + suffix));
    }
  }
  std::filesystem::copy_file(bundled / "user.pictures.json", folder / "user.pictures.json");
  std::ofstream(folder / "attribution.txt") << "\xC2\xA9 Test Survey\n";
  return folder;
}

TEST(ViewerOptionsTest, AreaTakesAnAreaFileOrTheFolderThatHoldsOne) {
  const std::filesystem::path folder = writeAreaFolder("skimap-area-option-test", {"myresort"});
  for (const std::filesystem::path& area : {folder / "myresort.json", folder}) {
    const ViewerOptions o = parseViewerOptions({"--area", area.string()}, kData);
    EXPECT_EQ(o.areaFolder, folder);
    EXPECT_EQ(o.areaId, "myresort");
    EXPECT_EQ(o.dataPath, kData);  // the rest of the test data stays the bundled one
  }
  EXPECT_EQ(skimap::Attribution::creditIn(folder), "\xC2\xA9 Test Survey");
  std::filesystem::remove_all(folder);
}

TEST(ViewerOptionsTest, RejectsBadCommandLinesWithAReason) {
  const std::filesystem::path twoAreas = writeAreaFolder("skimap-two-areas-test", {"alpha", "beta"});
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--size", "1280"}, "is not a size"},
      {{"--size", "12by7"}, "is not a size"},
      {{"--size", "1280x"}, "is not a size"},
      {{"--size", "0x800"}, "is not a size"},
      {{"--size"}, "--size needs"},
      {{"--dpi", "fast"}, "is not a density"},
      {{"--data", "no/such/folder"}, "does not exist"},
      {{"--headless", "--frames", "10"}, "needs --frames N and --screenshot"},
      {{"--headless", "--frames", "0", "--screenshot", "a.png"}, "is not a frame number"},
      {{"--frames", "3", "--screenshot", "a.png"}, "need --headless"},
      {{"--command-at", "3"}, "a JSON text after the frame"},
      {{"--message-at", "3", "NewCommand"}, "a text after the method"},
      {{"--area", "no/such/area.json"}, "neither an area file nor a folder"},
      {{"--area", (kData / "Editor").string()}, "holds no area file"},
      {{"--area", twoAreas.string()}, "several area files (alpha.json, beta.json)"},
      {{"--area", (twoAreas / "user.pictures.json").string(), "--data", kData.string()}, "give one of them"},
      {{"--area", (twoAreas / "attribution.txt").string()}, "is not an area file"},
      {{"--heading", "north"}, "is not a compass heading"},
      {{"--heading", "nan"}, "is not a compass heading"},
      {{"--device-camera"}, "--device-camera needs a camera name"},
      {{"--headless", "--frames", "2", "--screenshot", "a.png", "--ar-backdrop", "no/such.jpg"}, "does not exist"},
  };
  for (const Case& c : cases) {
    try {
      parseViewerOptions(c.args, kData);
      ADD_FAILURE() << "accepted: " << c.args.front();
    } catch (const CommandLineError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
          << error.what() << " (expected: " << c.reason << ")";
    }
  }
  std::filesystem::remove_all(twoAreas);
}

/// A path in the temporary folder unique to this test process ("name_<pid>.ext"): CTest runs
/// these tests in parallel, and other builds on the machine may run them at the same time.
std::filesystem::path processTempFile(const std::string& name, const std::string& extension) {
  return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()) + extension);
}

/// The whole content of a file (empty when it cannot be read).
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs the viewer with arguments (and environment settings, "NAME=value ..."); returns its exit
/// code and what it wrote to both streams.
std::pair<int, std::string> runViewer(const std::string& args, const std::string& environment = "") {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::filesystem::path output = processTempFile("skimap_viewer_" + test, ".out");
  const std::string command =
      environment + " " + std::string(SKIMAP_VIEWER) + " " + args + " > " + output.string() + " 2>&1";
  const int status = std::system(command.c_str());
  const std::string text = fileText(output);
  std::filesystem::remove(output);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(AttributionTest, AnOverlongCreditIsCutAtACharacterWithAnEllipsis) {
  // A folder of this process's own: other builds on the machine may run the test at once.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("skimap_attribution_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(data / "Editor" / "FakeDataSource");
  // One long line of two-byte characters after one ASCII character, so that the cut falls
  // inside a character and moves back before it.
  std::string line = "x";
  for (int i = 0; i < 2'500'000; ++i) line += "\xC3\xA9";
  std::ofstream(data / "Editor" / "FakeDataSource" / "attribution.txt") << line << "\nsecond line\n";
  const std::string credit = skimap::Attribution::creditFor(data);
  EXPECT_EQ(credit, line.substr(0, skimap::Attribution::kMaxCreditBytes - 1) + "\xE2\x80\xA6");
  std::ofstream(data / "Editor" / "FakeDataSource" / "attribution.txt") << "\xC2\xA9 Somebody\n";
  EXPECT_EQ(skimap::Attribution::creditFor(data), "\xC2\xA9 Somebody");
  std::filesystem::remove_all(data);
}

// The bundled people were recorded at the area tool's --now; the map's clock starts there so
// that their last-seen texts read as recorded.
TEST(MapClockTest, StartsWhenTheDataWasRecordedUnlessToldAnotherTime) {
  constexpr std::int64_t kRecorded = 1798000000000;
  EXPECT_EQ(recordingTime(kData), kRecorded);
  EXPECT_EQ(recordingTime(kData / "missing"), std::nullopt);
  ViewerOptions headless = parseViewerOptions({"--headless", "--frames", "1", "--screenshot", "x.png"}, kData);
  EXPECT_EQ(makeMapClock(headless)->utcMillis(), kRecorded);
  const std::shared_ptr<engine::Clock> window = makeMapClock(parseViewerOptions({}, kData));
  EXPECT_NEAR(static_cast<double>(window->utcMillis()), static_cast<double>(kRecorded), 5000.0);
  headless = parseViewerOptions({"--headless", "--frames", "1", "--screenshot", "x.png", "--utc", "5000"}, kData);
  EXPECT_EQ(makeMapClock(headless)->utcMillis(), 5000);
  EXPECT_THROW(parseViewerOptions({"--utc", "soon"}, kData), CommandLineError);
}

TEST(ViewerProcessTest, HeadlessRunWritesTheLastFrameAndItsLog) {
  const auto png = processTempFile("skimap_viewer_test", ".png");
  const auto log = processTempFile("skimap_viewer_test", ".log");
  std::filesystem::remove(png);
  const auto [code, output] = runViewer("--headless --frames 3 --size 320x200 --screenshot " + png.string() +
                                        " --log " + log.string());
  ASSERT_EQ(code, 0) << output;
  EXPECT_NE(output.find(png.string()), std::string::npos) << output;  // prints the path

  const std::string bytes = fileText(png);
  const engine::Texture picture = engine::decodePng(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 200);

  const std::string logText = fileText(log);
  EXPECT_NE(logText.find("log: headless rendering with OpenGL"), std::string::npos) << logText;
  std::filesystem::remove(png);
  std::filesystem::remove(log);
}

// The first frame that draws the shown area logs when its picture was done, counted from the
// process start; a run that ends behind the loading screen logs nothing of the kind.
TEST(ViewerProcessTest, HeadlessRunLogsItsFirstPictureOfTheArea) {
  const auto png = processTempFile("skimap_first_picture_test", ".png");
  const auto log = processTempFile("skimap_first_picture_test", ".log");
  for (const int frames : {3, 8}) {
    SCOPED_TRACE(std::to_string(frames) + " frames");
    const auto [code, output] = runViewer("--headless --frames " + std::to_string(frames) +
                                          " --size 320x200 --screenshot " + png.string() + " --log " + log.string());
    ASSERT_EQ(code, 0) << output;
    const std::string logText = fileText(log);
    const std::size_t at = logText.find("log: first picture of the area after ");
    if (frames == 3) {
      EXPECT_EQ(at, std::string::npos) << logText;
      continue;
    }
    ASSERT_NE(at, std::string::npos) << logText;
    const long ms = std::stol(logText.substr(at + std::string_view("log: first picture of the area after ").size()));
    EXPECT_GT(ms, 0);
    EXPECT_LT(ms, 60000);
  }
  std::filesystem::remove(png);
  std::filesystem::remove(log);
}

TEST(ViewerProcessTest, HeadlessRunShowsTheAreaOfAnAreaFolder) {
  const std::filesystem::path folder = writeAreaFolder("skimap-area-run-test", {"myresort"});
  const auto png = processTempFile("skimap_area_run_test", ".png");
  const auto log = processTempFile("skimap_area_run_test", ".log");
  const auto [code, output] = runViewer("--area " + (folder / "myresort.json").string() +
                                        " --headless --frames 3 --size 320x200 --screenshot " + png.string() + " --log " +
                                        log.string());
  ASSERT_EQ(code, 0) << output;
  std::ifstream logFile(log);
  const std::string logText((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  EXPECT_EQ(logText.find("searched "), std::string::npos) << logText;  // every file was found
  std::filesystem::remove_all(folder);
  std::filesystem::remove(png);
  std::filesystem::remove(log);
}

// Two crashes in one process end the map: the headless run stops stepping at once, still writes
// the frame last drawn, and says so with its own exit status.
TEST(ViewerProcessTest, HeadlessRunStopsWhenTheMapQuitsAndWritesTheLastFrameDrawn) {
  const auto png = processTempFile("skimap_viewer_quit_test", ".png");
  const auto log = processTempFile("skimap_viewer_quit_test", ".log");
  std::filesystem::remove(png);
  const std::string brokenCommand = " MsgFromApp_JumpTo '{\"command\"'";
  const auto [code, output] = runViewer("--headless --frames 60 --size 320x200 --screenshot " + png.string() +
                                        " --log " + log.string() + " --message-at 3" + brokenCommand +
                                        " --message-at 6" + brokenCommand);
  EXPECT_EQ(code, skimap::kExitMapQuit) << output;
  EXPECT_NE(output.find(png.string()), std::string::npos) << output;
  const std::string bytes = fileText(png);
  EXPECT_EQ(engine::decodePng(std::vector<std::uint8_t>(bytes.begin(), bytes.end())).width, 320);

  const std::string logText = fileText(log);
  EXPECT_NE(logText.find("Second issue, destroying map "), std::string::npos) << logText;
  EXPECT_NE(logText.find("the map quit at frame 6 of 60"), std::string::npos) << logText;
  std::filesystem::remove(png);
  std::filesystem::remove(log);
}

TEST(ArBackdropTest, TheFrameCoversTheBackdropByItsPremultipliedAlpha) {
  // A 2 x 1 frame (bottom row first): a transparent pixel and a half-covered dark one, over a
  // 4 x 4 backdrop whose left half is red and right half blue; the backdrop is scaled to cover
  // the frame's height and centred, so the frame sees its middle columns.
  engine::gl::FramePixels frame{2, 1, {0, 0, 0, 0, 20, 20, 20, 128}};
  engine::Texture backdrop = engine::Texture::blank("backdrop", 4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = backdrop.pixel(x, y);
      p[0] = x < 2 ? 200 : 0, p[2] = x < 2 ? 0 : 200, p[3] = 255;
    }
  const engine::gl::FramePixels out = composeOverBackdrop(frame, backdrop);
  ASSERT_EQ(out.rgba.size(), 8u);
  EXPECT_EQ(std::vector<int>(out.rgba.begin(), out.rgba.begin() + 4), (std::vector<int>{200, 0, 0, 255}));
  // 20 + 200 x (1 - 128/255) in the blue channel.
  EXPECT_EQ(std::vector<int>(out.rgba.begin() + 4, out.rgba.end()), (std::vector<int>{20, 20, 120, 255}));
  EXPECT_THROW(composeOverBackdrop(frame, engine::Texture{}), std::invalid_argument);
  EXPECT_THROW(loadBackdrop(kData / "README.md"), std::runtime_error);
}

TEST(ViewerProcessTest, AugmentedRealityViewShowsTheBackdropWhereTheSkyIsTransparent) {
  const auto png = processTempFile("skimap_viewer_ar", ".png");
  const auto [code, output] = runViewer(
      "--headless --frames 15 --size 640x400 --screenshot " + png.string() +
      " --device-camera 'Back Camera' --heading 95 --message-at 10 MsgFromApp_Augmented_Reality_Mode "
      "'{\"isOn\":true}' --ar-backdrop " + kBackdrop.string());
  ASSERT_EQ(code, 0) << output;
  const std::string bytes = fileText(png);
  const engine::Texture picture = engine::decodePng(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  const std::string backdropBytes = fileText(kBackdrop);
  const engine::Texture backdrop = engine::decodeJpeg(std::vector<std::uint8_t>(backdropBytes.begin(), backdropBytes.end()));
  // High in the sky, left of the compass line: the backdrop (twice the frame's size) shows
  // through, not the map's own sky colour.
  const std::uint8_t* shown = picture.rgba.data() + (std::size_t(30) * picture.width + 150) * 4;
  const std::uint8_t* expected = backdrop.rgba.data() + (std::size_t(61) * backdrop.width + 301) * 4;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(shown[c], expected[c], 4) << "channel " << c;
  EXPECT_EQ(shown[3], 255);
  std::filesystem::remove(png);
}

// The headless context is made on a worker thread while the map's scene is built; its failure
// still ends the map's creation with EGL's reason, and the run with status 1 and no picture.
TEST(ViewerProcessTest, HeadlessRunWithoutAnEglDriverFailsWithTheReason) {
  const auto png = processTempFile("skimap_viewer_no_egl", ".png");
  const auto [code, output] = runViewer("--headless --frames 2 --size 320x200 --screenshot " + png.string(),
                                        "__EGL_VENDOR_LIBRARY_FILENAMES=/no/such/vendor.json");
  EXPECT_EQ(code, 1) << output;
  EXPECT_NE(output.find("skimap: skimap_create: cannot create a headless OpenGL 3.3 context"), std::string::npos)
      << output;
  EXPECT_NE(output.find("libegl-mesa0"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(png));
}

TEST(ViewerProcessTest, BadCommandLineExitsWithItsReason) {
  const auto [code, output] = runViewer("--data no/such/folder");
  EXPECT_EQ(code, 2);
  EXPECT_NE(output.find("skimap: the data folder \"no/such/folder\" does not exist"), std::string::npos) << output;
}

}  // namespace
}  // namespace skimap
