// The findings of a content build and their one summary line.
#include "content/ContentBuildReport.h"

namespace skimap {
namespace {

// Supplies the words that follow the count in summary(). The limits are formatted from their
// constants, so the text follows when one is changed.
std::string describe(ContentBuildReport::Kind kind) {
  switch (kind) {
    case ContentBuildReport::LineLeftOut:
      return "lines left out (point list did not decode or holds fewer than two points)";
    case ContentBuildReport::FarPointsSkipped:
      return "lines with points far outside the boundary skipped";
    case ContentBuildReport::LineCut:
      return "lines cut at " + std::to_string(kMaxPositionsPerLine) + " positions";
    case ContentBuildReport::DuplicateLiftId:
      return "duplicate lift ids";
    case ContentBuildReport::DuplicateSlopeId:
      return "duplicate slope ids";
    case ContentBuildReport::EntryPointWithoutLift:
      return "entry points naming a lift the area does not have";
    case ContentBuildReport::UnknownRating:
      return "slopes with a rating outside 0 to 4";
    case ContentBuildReport::OverLimit:
      return "features beyond the limits (" + std::to_string(kMaxLinesPerKind) + " lines of a kind, " +
             std::to_string(kMaxEntryPoints) + " entry points, " + std::to_string(kMaxPositionsPerBuild) +
             " line positions) left out";
    // Not a kind but the size of findings_; naming it here instead of using a default lets
    // compilers that check enum switches report a new kind without wording.
    case ContentBuildReport::KindCount:
      break;
  }
  return {};
}

}  // namespace

// The kind indexes findings_ directly, so it must be below KindCount.
void ContentBuildReport::note(Kind kind, std::string_view id) {
  Finding& finding = findings_[kind];
  ++finding.count;
  // The count goes on rising after the ids stop at kIdsShown, which bounds the memory; the id is
  // copied, so the caller's view may expire.
  if (finding.firstIds.size() < kIdsShown) finding.firstIds.emplace_back(id);
}

// Joins the kinds found in enum order: four duplicate lifts a, b, c, d give "content build: 4
// duplicate lift ids (a, b, c, ...)".
std::optional<std::string> ContentBuildReport::summary() const {
  std::string text;
  for (std::size_t k = 0; k < KindCount; ++k) {
    const Finding& finding = findings_[k];
    if (finding.count == 0) continue;
    text += (text.empty() ? "" : "; ") + std::to_string(finding.count) + " " + describe(static_cast<Kind>(k)) + " (";
    for (std::size_t i = 0; i < finding.firstIds.size(); ++i) text += (i ? ", " : "") + finding.firstIds[i];
    // Three findings list three ids and close plainly; a fourth adds the dots.
    text += finding.count > finding.firstIds.size() ? ", ...)" : ")";
  }
  if (text.empty()) return std::nullopt;
  return "content build: " + text;
}

}  // namespace skimap
