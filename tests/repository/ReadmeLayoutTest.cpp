// The README's layout table names exactly the folders that are there: every folder of the top
// level and of src/ has its row, and every row names a folder that exists. A new folder fails
// this test until the README describes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace {

const std::filesystem::path kRoot = SKIMAP_SOURCE_DIR;

/// The folders the rows of the README's layout table start with ("src/bridge/", "apps/").
std::set<std::string> foldersOfTheLayoutTable() {
  std::ifstream file(kRoot / "README.md");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t start = text.find("\n## Layout");
  const std::size_t end = text.find("\n## ", start + 1);
  const std::string layout = text.substr(start, end - start);
  std::set<std::string> folders;
  const std::regex row(R"(\n\| `([^`]+/)` \|)");
  for (auto it = std::sregex_iterator(layout.begin(), layout.end(), row); it != std::sregex_iterator(); ++it)
    folders.insert((*it)[1]);
  return folders;
}

/// Folders of `dir` (relative to the root, "" for the root), as "name/" under that prefix;
/// hidden folders and build output (ignored by git) are not part of the tree.
std::set<std::string> foldersIn(const std::string& dir) {
  std::set<std::string> folders;
  for (const auto& entry : std::filesystem::directory_iterator(kRoot / dir)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name.starts_with(".") || name.starts_with("build") || name == "out") continue;
    folders.insert(dir + name + "/");
  }
  return folders;
}

TEST(ReadmeLayoutTest, EveryFolderHasItsRowAndEveryRowItsFolder) {
  const std::set<std::string> rows = foldersOfTheLayoutTable();
  ASSERT_FALSE(rows.empty()) << "no layout table in README.md";
  // A row of the folder itself or of a folder inside it ("include/skimap/") describes it.
  const auto described = [&](const std::string& folder) {
    return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) { return row.starts_with(folder); });
  };
  for (const std::string& dir : {std::string(), std::string("src/")})
    for (const std::string& folder : foldersIn(dir)) EXPECT_TRUE(described(folder)) << folder << " has no row";
  for (const std::string& folder : rows)
    EXPECT_TRUE(std::filesystem::is_directory(kRoot / folder)) << "the README names " << folder << ", which is not there";
}

}  // namespace
