// The point-of-interest popup: the preview download, shown once the popup has opened.
#include "ui/POI_Popup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/ImageCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace skimap {
namespace {

// Corner radius of the preview picture, canvas units.
constexpr float kPreviewCornerRadius = 8;

// Makes the corners of a picture transparent, rounded with a radius in pixels (smooth edge).
void roundCorners(engine::Texture& picture, float radius) {
  const int w = picture.width;
  const int h = picture.height;
  radius = std::min({radius, w / 2.0f, h / 2.0f});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float cx = std::clamp(x + 0.5f, radius, w - radius);
      const float cy = std::clamp(y + 0.5f, radius, h - radius);
      const float outside = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
      if (outside <= -0.5f) continue;
      const float cover = std::clamp(0.5f - outside, 0.0f, 1.0f);
      std::uint8_t& alpha = picture.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3];
      alpha = static_cast<std::uint8_t>(std::lround(alpha * cover));
    }
  }
  picture.markChanged();
}

}  // namespace

void POI_Popup::animationFinished() {
  if (LoadedSprite) showPreview(*LoadedSprite);
}

void POI_Popup::startDownload(const std::string& url) {
  downloadTask_ = startTask(DownloadPrevImage(url), "DownloadPrevImage");
}

void POI_Popup::cancelDownload() {
  downloadTask_.stop();
  if (http_ && download_ != 0) http_->cancel(download_);
  download_ = 0;
}

void POI_Popup::showPreview(const engine::Sprite& sprite) {
  if (PreviewPicGO) PreviewPicGO->setActive(true);
  if (engine::Image* image = PreviewPicGO ? PreviewPicGO->getComponent<engine::Image>() : nullptr)
    image->setSprite(&sprite);
}

// The popup is never held up by it: a failure leaves the preview room empty with one log line,
// and a picture that arrives after the popup closed or moved on to another point is dropped
// (the task is stopped and its request cancelled then).
engine::Task POI_Popup::DownloadPrevImage(std::string url) {
  if (!http_) http_ = std::make_unique<engine::HttpClient>(previewDownloads);
  auto result = std::make_shared<std::optional<engine::HttpResponse>>();
  download_ = http_->get(url, [result](engine::HttpResponse response) { *result = std::move(response); });
  while (!*result) {
    co_await engine::nextFrame();
    http_->deliverCompleted();
  }
  download_ = 0;
  const engine::HttpResponse& response = **result;
  if (!response.ok()) {
    engine::Log::warning("POI_Popup: preview picture " + url + " not loaded: " + response.error);
    co_return;
  }
  std::optional<engine::Texture> picture;
  try {
    picture = engine::decodeImage(response.body);
  } catch (const engine::ImageDecodeError& failure) {
    engine::Log::warning("POI_Popup: preview picture " + url + " is not a readable picture: " + failure.what());
    co_return;
  }
  const auto pw = static_cast<float>(picture->width);
  const auto ph = static_cast<float>(picture->height);
  const float s = std::min(std::min(pw, maxPrevWidth) / pw, std::min(ph, maxPrevHeight) / ph);
  picture->wrap = engine::TextureWrap::Clamp;
  roundCorners(*picture, kPreviewCornerRadius / s);
  const engine::Sprite sprite = engine::Sprite::whole(std::make_shared<const engine::Texture>(std::move(*picture)));
  if (animationOn) {
    LoadedSprite = sprite;
  } else {
    showPreview(sprite);
  }
  if (engine::RectTransform* rect = PreviewPicGO ? engine::RectTransform::of(*PreviewPicGO) : nullptr)
    rect->setSize({s * pw, s * ph});
}

}  // namespace skimap
