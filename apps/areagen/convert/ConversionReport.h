// Counts of what a conversion produced and of what it left out, printed by the tool.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace skimap::areagen {

/// Tallies of converted and skipped objects, each under a short description.
class ConversionReport {
 public:
  /// Adds to the count of a kind of converted object.
  void converted(const std::string& what, std::size_t count = 1) { converted_[what] += count; }
  /// Adds to the count of a reason for skipping.
  void skipped(const std::string& why, std::size_t count = 1) { skipped_[why] += count; }
  /// The count of a kind of converted object (0 when none).
  std::size_t convertedCount(const std::string& what) const;
  /// The count of a reason for skipping (0 when none).
  std::size_t skippedCount(const std::string& why) const;
  /// Adds a warning, printed before the tallies.
  void warn(const std::string& text) { warnings_.push_back(text); }
  /// The warnings so far.
  const std::vector<std::string>& warnings() const { return warnings_; }
  /// The warnings as lines "warning: ...", then both tallies as lines "converted  12 slopes"
  /// and "skipped  3 piste:difficulty=extreme".
  std::string text() const;

 private:
  std::vector<std::string> warnings_;
  std::map<std::string, std::size_t> converted_;
  std::map<std::string, std::size_t> skipped_;
};

}  // namespace skimap::areagen
