// All-or-nothing writing of the tool's output files into one folder.
//
// Each file is first written to a hidden temporary file in the target folder and only renamed
// to its real name when every file has been written; a failure, or an exception before
// commit(), removes the temporary files and leaves the folder as it was.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace skimap::areagen {

/// A set of files written together.
class OutputFolder {
 public:
  /// Prepares writing into the folder, creating it if needed; throws std::runtime_error.
  explicit OutputFolder(std::filesystem::path folder);
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;
  /// Removes the temporary files of an uncommitted set.
  ~OutputFolder();

  /// Writes one file's content to its temporary file; throws std::runtime_error.
  void add(const std::string& fileName, const std::string& content);
  /// Renames every temporary file to its real name.
  void commit();
  /// The real paths of the files added so far.
  std::vector<std::filesystem::path> files() const;

 private:
  struct Staged {
    std::filesystem::path temporary;
    std::filesystem::path target;
  };
  std::filesystem::path folder_;
  std::vector<Staged> staged_;
  bool committed_ = false;
};

}  // namespace skimap::areagen
