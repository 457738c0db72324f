// The credit canvas.
#include "capi/Attribution.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fstream>

namespace skimap {
namespace {

constexpr int kSortOrder = 1000;  // above every canvas of the map
constexpr int kFontSize = 9;      // canvas units: small, as a map credit is
constexpr float kPadding = 3;  // canvas units around the text

// The line cut to at most kMaxCreditBytes, at a character boundary, with an ellipsis.
std::string cutCredit(std::string line) {
  if (line.size() <= Attribution::kMaxCreditBytes) return line;
  std::size_t end = Attribution::kMaxCreditBytes;
  while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;  // not inside a character
  line.resize(end);
  engine::Log::warning("attribution.txt: the credit line is cut to " + std::to_string(Attribution::kMaxCreditBytes) +
                       " bytes");
  return line + "\xE2\x80\xA6";
}

}  // namespace

std::string Attribution::creditFor(const std::filesystem::path& dataPath) {
  return creditIn(dataPath / "Editor" / "FakeDataSource");
}

std::string Attribution::creditIn(const std::filesystem::path& areaFolder) {
  std::ifstream file(areaFolder / "attribution.txt");
  std::string line;
  if (file && std::getline(file, line) && !line.empty()) return cutCredit(std::move(line));
  return "\xC2\xA9 OpenStreetMap contributors";
}

void Attribution::ensureShown(engine::Engine& engine) {
  if (canvas_) return;
  engine.construct([&] {
    engine::SceneObject& root = engine.createObject("Attribution");
    root.addComponent<engine::RectTransform>();
    root.addComponent<engine::Canvas>().setSortOrder(kSortOrder);

    // A pale plate in the lower right corner keeps the dark text readable on forest and snow.
    engine::SceneObject& plate = root.createChild("Credit");
    auto& plateRect = plate.addComponent<engine::RectTransform>();
    plateRect.setAnchors({1, 0}, {1, 0});
    plateRect.setPivot({1, 0});
    auto& background = plate.addComponent<engine::Image>();
    background.setColor(engine::Color{1, 1, 1, 0.6f});
    background.setRaycastTarget(false);

    engine::SceneObject& label = plate.createChild("Text");
    auto& labelRect = label.addComponent<engine::RectTransform>();
    labelRect.setAnchors({0, 0}, {1, 1});
    labelRect.setOffsetMin({0, 0});
    labelRect.setOffsetMax({0, 0});
    auto& text = label.addComponent<engine::Text>();
    text.setText(text_);
    text.setFontSize(kFontSize);
    text.setAlignment(engine::TextAnchor::MiddleCenter);
    text.setHorizontalOverflow(engine::HorizontalOverflow::Overflow);
    text.setColor(engine::Color::fromBytes(40, 40, 40));
    text.setRaycastTarget(false);

    plateRect.setSize({text.preferredWidth() + 2 * kPadding, float(kFontSize) + 2 * kPadding});
    plateRect.setAnchoredPosition({0, 0});
    canvas_ = &root;
  });
}

}  // namespace skimap
