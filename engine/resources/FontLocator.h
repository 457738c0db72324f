// Finds font files (DejaVu Sans for text, Material Icons for icons) in the system's font
// folders at run time, so that nothing depends on one machine's layout.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A font the engine knows by name: the file to look for and the package that provides it.
struct FontFile {
  std::string_view name;      ///< resource name ("DejaVuSans")
  std::string_view fileName;  ///< file to look for ("DejaVuSans.ttf")
  std::string_view package;   ///< Debian package that installs it
};

/// Looks up font files by name in a list of folders, each searched with its sub-folders.
class FontLocator {
 public:
  /// Name of the regular text font.
  static constexpr std::string_view kSans = "DejaVuSans";
  /// Name of the bold text font.
  static constexpr std::string_view kSansBold = "DejaVuSans-Bold";
  /// Name of the icon font.
  static constexpr std::string_view kIcons = "MaterialIcons";

  /// A locator searching the given folders in order.
  explicit FontLocator(std::vector<std::filesystem::path> folders = defaultFolders());

  /// The system font folders: /usr/share/fonts, then /usr/local/share/fonts.
  static std::vector<std::filesystem::path> defaultFolders();
  /// The fonts known by name.
  static const std::vector<FontFile>& knownFonts();

  /// Path of the named font's file; throws ResourceNotFound naming the folders searched and the
  /// package to install when the name is unknown or the file is in none of the folders.
  std::filesystem::path find(std::string_view name) const;

 private:
  std::vector<std::filesystem::path> folders_;
};

}  // namespace engine
