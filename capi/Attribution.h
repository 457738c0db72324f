// The data credit in a corner of the screen ("© OpenStreetMap contributors" for the bundled
// area): a small canvas of its own, above the map's canvases, made again whenever a scene
// reload has swept it away.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <filesystem>
#include <string>

namespace skimap {

/// Keeps the credit line on screen.
class Attribution {
 public:
  /// Longest credit shown, bytes of UTF-8: a credit is one short line, and a longer one
  /// (a file that is not a credit) would only cost time to measure and draw.
  static constexpr std::size_t kMaxCreditBytes = 200;

  /// The credit of the area in the data folder: the first line of
  /// Editor/FakeDataSource/attribution.txt, cut to kMaxCreditBytes with an ellipsis and a
  /// warning, or the OpenStreetMap credit when there is none.
  static std::string creditFor(const std::filesystem::path& dataPath);
  /// The same for the attribution.txt in the given folder of area files.
  static std::string creditIn(const std::filesystem::path& areaFolder);

  /// A credit line to show.
  explicit Attribution(std::string text) : text_(std::move(text)) {}
  /// Creates the credit's canvas if the scene has none (call once per frame, before stepping).
  void ensureShown(engine::Engine& engine);

 private:
  std::string text_;
  engine::Ref<engine::SceneObject> canvas_;
};

}  // namespace skimap
