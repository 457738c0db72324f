// Conversion tallies.
#include "apps/areagen/convert/ConversionReport.h"

#include <algorithm>
#include <vector>

namespace skimap::areagen {
namespace {

// Looks up and prints the tallies of a conversion; lookups use find, so asking for an unknown key
// gives 0 and adds no row.
std::size_t countIn(const std::map<std::string, std::size_t>& counts, const std::string& key) {
  const auto found = counts.find(key);
  return found == counts.end() ? 0 : found->second;
}

// Puts the largest counts first. The map delivers its keys in alphabetical order and the sort is
// stable, so equal counts stay alphabetical and the text is repeatable.
void appendLines(std::string& text, const char* label, const std::map<std::string, std::size_t>& counts) {
  std::vector<std::pair<std::string, std::size_t>> rows(counts.begin(), counts.end());
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [what, count] : rows) {
    text += std::string(label) + "  " + std::to_string(count) + " " + what + "\n";
  }
}

}  // namespace

std::size_t ConversionReport::convertedCount(const std::string& what) const { return countIn(converted_, what); }

std::size_t ConversionReport::skippedCount(const std::string& why) const { return countIn(skipped_, why); }

std::string ConversionReport::text() const {
  std::string text;
  for (const std::string& warning : warnings_) text += "warning: " + warning + "\n";
  appendLines(text, "converted", converted_);
  // The label is padded to the length of "converted" to keep the counts aligned.
  appendLines(text, "skipped  ", skipped_);
  return text;
}

}  // namespace skimap::areagen
