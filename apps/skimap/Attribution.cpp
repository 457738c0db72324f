// The credit canvas.
#include "apps/skimap/Attribution.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fstream>

namespace skimap {
namespace {

// Shows a one-line map credit in the lower right corner, on a canvas of its own. creditFor() picks
// a text by data folder, with a fixed credit to fall back on, and ensureShown() builds the canvas
// from text_ the first time and does nothing once canvas_ is set.
constexpr int kSortOrder = 1000;  // above every canvas of the map
constexpr int kFontSize = 9;      // canvas units: small, as a map credit is
constexpr float kMargin = 4;

}  // namespace

std::string Attribution::creditFor(const std::filesystem::path& dataPath) {
  std::ifstream file(dataPath / "Editor" / "FakeDataSource" / "attribution.txt");
  std::string line;
  // Only the first line counts; a missing file or an empty first line leads to the default.
  if (file && std::getline(file, line) && !line.empty()) return line;
  return "\xC2\xA9 OpenStreetMap contributors";
}

void Attribution::ensureShown(engine::Engine& engine) {
  if (canvas_) return;
  engine.construct([&] {
    engine::SceneObject& root = engine.createObject("Attribution");
    root.addComponent<engine::RectTransform>();
    root.addComponent<engine::Canvas>().setSortOrder(kSortOrder);
    engine::SceneObject& label = root.createChild("Credit");
    auto& rect = label.addComponent<engine::RectTransform>();
    // Anchor and pivot share the lower right corner, so the offset of (-4, 4) moves the label
    // inwards.
    rect.setAnchors({1, 0}, {1, 0});
    rect.setPivot({1, 0});
    rect.setSize({400, 14});
    rect.setAnchoredPosition({-kMargin, kMargin});
    auto& text = label.addComponent<engine::Text>();
    text.setText(text_);
    text.setFontSize(kFontSize);
    text.setAlignment(engine::TextAnchor::LowerRight);
    text.setColor(engine::Color::fromBytes(30, 30, 30, 200));
    text.setRaycastTarget(false);
    canvas_ = &root;
  });
}

}  // namespace skimap
