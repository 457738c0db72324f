// What one content build skipped, cut or found odd in the area data, and the limits beyond
// which it stops taking more. The build goes on past every such thing (a broken line is left
// out, a missing lift leaves its entry point's patch at the origin); the report lets one
// warning per build tell the host developer what happened, with counts and the first ids.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skimap {

/// Most lifts, slope segments, streets or settlement areas taken from one area, each kind on
/// its own. Real resorts have at most a few thousand lines of all kinds together.
inline constexpr std::size_t kMaxLinesPerKind = 20000;
/// Most entry points given a ground patch. Real areas have a few dozen.
inline constexpr std::size_t kMaxEntryPoints = 2000;
/// Most positions of one line after the filler points; the rest of the line is cut off. A real
/// line of 20 km at one point per 0.001 degree (about 100 m) needs a few hundred.
inline constexpr std::size_t kMaxPositionsPerLine = 100000;
/// Most positions of all lines of one build together; lines beyond are left out. The bundled
/// area, one of the largest resorts, has about 20 000; the budget keeps the lines' memory
/// (about 300 bytes a position with their drawn geometry) within some 150 MB.
inline constexpr std::size_t kMaxPositionsPerBuild = 500000;
/// Points farther outside the boundary than this many times its own extent are skipped: they
/// lie off any terrain the map can show.
inline constexpr float kFarOutsideExtents = 1;

/// The findings of one content build (see the file comment).
class ContentBuildReport {
 public:
  /// The kinds of finding, each counted on its own.
  enum Kind : std::size_t {
    LineLeftOut,          ///< point list did not decode or holds fewer than two points
    FarPointsSkipped,     ///< a line lost points far outside the boundary
    LineCut,              ///< a line reached kMaxPositionsPerLine
    DuplicateLiftId,      ///< a second lift with the id of an earlier one
    DuplicateSlopeId,     ///< a second slope with the id of an earlier one
    EntryPointWithoutLift,  ///< an entry point naming a lift the area does not have
    UnknownRating,        ///< a slope rating outside 0 .. 4
    OverLimit,            ///< a feature beyond the limits of its kind or of the build
    KindCount
  };

  /// Records one finding about the feature `id`.
  void note(Kind kind, std::string_view id);
  /// Count of one kind so far.
  std::size_t count(Kind kind) const { return findings_[kind].count; }
  /// Counts the positions of a line taken into the build.
  void takePositions(std::size_t count) { positions_ += count; }
  /// Positions of all lines taken so far.
  std::size_t positions() const { return positions_; }
  /// True while the build may take more lines (kMaxPositionsPerBuild).
  bool roomForLines() const { return positions_ < kMaxPositionsPerBuild; }
  /// The one warning line of the build, or nullopt when nothing was found.
  std::optional<std::string> summary() const;

 private:
  static constexpr std::size_t kIdsShown = 3;
  struct Finding {
    std::size_t count = 0;
    std::vector<std::string> firstIds;
  };
  std::array<Finding, KindCount> findings_;
  std::size_t positions_ = 0;
};

}  // namespace skimap
