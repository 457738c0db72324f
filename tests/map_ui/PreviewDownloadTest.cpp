// The popup's preview picture, downloaded for real from a server on the loopback interface:
// a picture arrives and is shown at its size after the opening animation; a slow server, a
// 404, a truncated picture and a body that is no picture leave the room empty with one log
// line; a picture that arrives after the popup closed is not shown.
#include "tests/map_ui/PopupFixture.h"

#include "engine/io/ImageCodec.h"
#include "engine/ui/Image.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/LoopbackServer.h"

#include <chrono>
#include <thread>

namespace skimap::testing {
namespace {

using namespace std::chrono_literals;

std::string pngOf(int width, int height) {
  const std::vector<std::uint8_t> rgba(std::size_t(4) * width * height, 200);
  const auto png = engine::encodePng(width, height, rgba);
  return {png.begin(), png.end()};
}

class PreviewDownloadTest : public PopupTest {
 protected:
  PreviewDownloadTest() {
    server_.serve("/wide.png", 200, pngOf(520, 100), "image/png");
    const std::string whole = pngOf(64, 64);
    server_.serve("/truncated.png", 200, whole.substr(0, whole.size() / 2), "image/png");
    server_.serve("/page.html", 200, "<html>not a picture</html>", "text/html");
    popup().previewDownloads.timeout = 500ms;
  }

  // Opens the popup for a point with the preview at a path of the server.
  engine::SceneObject& openWithPreview(const std::string& path) {
    POIRo poi = poiNamed("p1", "Hütte");
    poi.previewPic = server_.url(path);
    engine::SceneObject& marker = addPoi(poi);
    open(marker, "p1");
    return marker;
  }
  // Steps frames while real time passes, until the download has ended or 5 s have passed.
  void waitForDownload() {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
      step();
      std::this_thread::sleep_for(5ms);
      if (!previewTaskRunning()) break;
    }
    step();
  }
  bool previewTaskRunning() const { return popup().downloadRunning(); }
  const engine::Sprite* shownPreview() const {
    return popup().PreviewPicGO->getComponent<engine::Image>()->sprite();
  }

  // Log lines about preview pictures so far.
  std::size_t previewLines() const {
    std::size_t count = 0;
    for (const engine::LogEntry& entry : log_.entries())
      if (entry.text.find("POI_Popup: preview picture") != std::string::npos) ++count;
    return count;
  }

  LoopbackServer server_;
  LogRecorder log_;
};

TEST_F(PreviewDownloadTest, PictureIsShownAtItsFittedSizeOnceTheAnimationEnds) {
  openWithPreview("/wide.png");
  EXPECT_TRUE(popup().BG->activeSelf());  // opened at once, without waiting for the picture
  waitForDownload();
  settle();
  EXPECT_TRUE(popup().PreviewPicGO->activeSelf());
  ASSERT_NE(shownPreview(), nullptr);
  EXPECT_EQ(shownPreview()->texture->width, 520);
  EXPECT_EQ(rect(*popup().PreviewPicGO).size(), (engine::Vec2{260, 50}));
}

TEST_F(PreviewDownloadTest, FailedDownloadsLeaveThePreviewRoomEmptyWithOneLogLine) {
  for (const char* path : {"/slow", "/missing.png", "/truncated.png", "/page.html"}) {
    const std::size_t before = previewLines();
    openWithPreview(path);
    waitForDownload();
    settle();
    EXPECT_TRUE(popup().IsWindowOpen()) << path;
    EXPECT_FALSE(popup().PreviewPicGO->activeSelf()) << path;
    EXPECT_EQ(previewLines() - before, 1u) << path;
    popup().CloseWindow();
    POIRo::all->clear();
  }
}

TEST_F(PreviewDownloadTest, PictureArrivingAfterThePopupClosedIsNotShown) {
  openWithPreview("/wide.png");
  popup().CloseWindow();
  const auto until = std::chrono::steady_clock::now() + 300ms;
  while (std::chrono::steady_clock::now() < until) {
    step();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(popup().PreviewPicGO->activeSelf());
  EXPECT_FALSE(popup().LoadedSprite.has_value());
}

}  // namespace
}  // namespace skimap::testing
