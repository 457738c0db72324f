// Staged output files.
#include "apps/areagen/convert/OutputFolder.h"

#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace skimap::areagen {

// Stages each file under a hidden, per-process name beside its target, so that the final rename
// stays within one directory. The staged list ties the steps together: add() extends it, commit()
// walks it in the order of adding, and the destructor deletes the temporaries of a set that never
// reached the end of commit().
OutputFolder::OutputFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error || !std::filesystem::is_directory(folder_)) {
    throw std::runtime_error("cannot create output folder '" + folder_.string() + "'" +
                             (error ? ": " + error.message() : ""));
  }
}

OutputFolder::~OutputFolder() {
  if (committed_) return;
  for (const Staged& file : staged_) {
    std::error_code ignored;
    std::filesystem::remove(file.temporary, ignored);
  }
}

void OutputFolder::add(const std::string& fileName, const std::string& content) {
  const std::filesystem::path target = folder_ / fileName;
  const std::filesystem::path temporary = folder_ / ("." + fileName + ".tmp" + std::to_string(::getpid()));
  // Recorded before the file is opened, so that a write that throws below still leaves an entry
  // for the destructor to delete.
  staged_.push_back({temporary, target});
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(content.data(), std::streamsize(content.size()));
  // Closing flushes the buffer, so a late failure such as a full disk shows in the stream state
  // tested next.
  out.close();
  if (!out) throw std::runtime_error("cannot write '" + temporary.string() + "'");
}

void OutputFolder::commit() {
  for (const Staged& file : staged_) {
    std::error_code error;
    std::filesystem::rename(file.temporary, file.target, error);
    if (error) throw std::runtime_error("cannot rename to '" + file.target.string() + "': " + error.message());
  }
  committed_ = true;
}

std::vector<std::filesystem::path> OutputFolder::files() const {
  std::vector<std::filesystem::path> paths;
  for (const Staged& file : staged_) paths.push_back(file.target);
  return paths;
}

}  // namespace skimap::areagen
