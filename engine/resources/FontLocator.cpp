// Font lookup: a recursive search of each folder for the font's file name.
#include "engine/resources/FontLocator.h"

#include "engine/resources/ResourceError.h"

#include <algorithm>
#include <system_error>

namespace engine {
namespace {

// Turns a known font name into a path on disk. The find method maps the name through a fixed table
// to a file name, then walks the folders in the order given to the constructor and returns the
// first match. A folder that is missing or holds no match yields an empty path, which sends find
// on to the next one. Nothing is cached, so each lookup walks the disk again.
std::filesystem::path searchFolder(const std::filesystem::path& folder, std::string_view fileName) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return {};
  const auto options = std::filesystem::directory_options::skip_permission_denied;
  // The error_code overloads turn a failed walk into a stop, so find can still try the remaining
  // folders.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, options, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // The name must match exactly; a link to a regular file counts, a directory of that name does
    // not.
    if (it->path().filename() == fileName && it->is_regular_file(error)) return it->path();
  }
  return {};
}

}  // namespace

FontLocator::FontLocator(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

std::vector<std::filesystem::path> FontLocator::defaultFolders() {
  return {"/usr/share/fonts", "/usr/local/share/fonts"};
}

const std::vector<FontFile>& FontLocator::knownFonts() {
  static const std::vector<FontFile> fonts{
      {kSans, "DejaVuSans.ttf", "fonts-dejavu-core"},
      {kSansBold, "DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
      {kIcons, "MaterialIcons-Regular.ttf", "fonts-material-design-icons-iconfont"},
  };
  return fonts;
}

std::filesystem::path FontLocator::find(std::string_view name) const {
  const auto& fonts = knownFonts();
  const auto font = std::find_if(fonts.begin(), fonts.end(), [&](const FontFile& f) { return f.name == name; });
  if (font == fonts.end()) {
    throw ResourceNotFound(std::string(name), ResourceKind::Font, "Unknown font \"" + std::string(name) + "\"");
  }
  std::string searched;
  for (const auto& folder : folders_) {
    if (auto path = searchFolder(folder, font->fileName); !path.empty()) return path;
    // Kept only for the error text: the two default folders give "/usr/share/fonts,
    // /usr/local/share/fonts".
    searched += (searched.empty() ? "" : ", ") + folder.string();
  }
  throw ResourceNotFound(std::string(name), ResourceKind::Font,
                         "Font \"" + std::string(name) + "\": " + std::string(font->fileName) + " not found in " +
                             (searched.empty() ? "no folder" : searched) + " (install " +
                             std::string(font->package) + ")");
}

}  // namespace engine
