// File reading of the desktop test data source.
#include "bridge/FakeDataSource.h"

#include "bridge/EnglishStrings.h"
#include "engine/core/Log.h"
#include "engine/io/JsonRecord.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <optional>

namespace skimap {
namespace {

// Shell-style match of a whole file name: '*' matches any run, '?' one character.
bool matchesPattern(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The file's bytes read straight into the text that is handed on, with the room that lets a
// JSON text be parsed in place; empty when the file cannot be read.
std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!in || error) return {};
  std::string text;
  text.reserve(static_cast<std::size_t>(size) + engine::kJsonTextPadding);
  text.resize(static_cast<std::size_t>(size));
  in.read(text.data(), static_cast<std::streamsize>(size));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// The first file of the folder (in name order) whose name matches the pattern.
std::optional<std::filesystem::path> firstMatch(const std::filesystem::path& folder, const std::string& pattern) {
  std::error_code error;
  // A plain name (no wildcard, no folder part) matches only itself: one look-up instead of
  // listing the folder, which the viewer's first frame would do for each of its five files.
  if (pattern.find_first_of("*?/\\") == std::string::npos) {
    const std::filesystem::path only = folder / pattern;
    if (std::filesystem::is_regular_file(only, error)) return only;
    return std::nullopt;
  }
  std::optional<std::filesystem::path> first;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error) || !matchesPattern(it->path().filename().string(), pattern)) continue;
    if (!first || it->path() < *first) first = it->path();
  }
  return first;
}

// The file's text, or the empty text and the error line when no file matches; a second line
// names the folder actually searched, so that a desktop user sees where the file belongs.
std::string fileOrLogError(const std::string& fileName, const std::string& missingLine) {
  const std::filesystem::path folder = FakeDataSource::folder();
  const auto path = firstMatch(folder, fileName);
  if (!path) {
    engine::Log::error(missingLine);
    std::error_code error;
    const std::filesystem::path shown = std::filesystem::absolute(folder, error);
    engine::Log::info("searched " + (error ? folder : shown).lexically_normal().string() + " for " + fileName);
    return {};
  }
  return readWholeFile(*path);
}

}  // namespace

const std::string FakeDataSource::LOCALIZED_STRINGS_JSON = englishStringsJson("auf %@ gelegen");

std::filesystem::path FakeDataSource::folder() {
  if (!areaFolder.empty()) return areaFolder.string() + "/";
  const std::filesystem::path base = applicationDataPath.empty() ? std::filesystem::path(".") : applicationDataPath;
  return base.string() + kFolder;
}

std::string FakeDataSource::getAreaFile(const std::string& fileName) {
  const auto path = firstMatch(folder(), fileName);
  return path ? readWholeFile(*path) : std::string();
}

std::string FakeDataSource::AREA_JSON() {
  return fileOrLogError(AREA_ID + ".json", std::string("No json area file in ") + kFolder);
}

std::string FakeDataSource::LOCATION() {
  if (PUSHED_LOCATION) return *PUSHED_LOCATION;
  return fileOrLogError(AREA_ID + ".location.own.json",
                        "No json file for own location for area " + AREA_ID + " in " + kFolder);
}

std::string FakeDataSource::FRIENDS_LOCATIONS() {
  if (PUSHED_FRIENDS_LOCATIONS) return *PUSHED_FRIENDS_LOCATIONS;
  return fileOrLogError(AREA_ID + ".location.friends.json",
                        "No json file for friend locations for area " + AREA_ID + " in " + kFolder);
}

std::string FakeDataSource::USER_PICTURES_JSON() {
  return fileOrLogError("user.pictures.json", std::string("No user pictures json file in ") + kFolder);
}

}  // namespace skimap
