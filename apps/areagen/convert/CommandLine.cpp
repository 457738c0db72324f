// Command-line parsing, the two modes and the output files.
#include "apps/areagen/convert/CommandLine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <stdexcept>

#include "apps/areagen/convert/AreaJson.h"
#include "apps/areagen/convert/OsmConverter.h"
#include "apps/areagen/convert/OutputFolder.h"
#include "apps/areagen/convert/PeopleFiles.h"
#include "apps/areagen/convert/SyntheticArea.h"

namespace skimap::areagen {
namespace {

// Parses the arguments of the area tool, runs one of its two modes and writes the resulting files.
// runCommandLine picks the mode from the first argument; runOsm and runSynth read their options
// through parseOptions and the typed getters, obtain an AreaModel and pass it to writeFiles.
// Malformed input is thrown as UsageError from wherever it is noticed, and runCommandLine alone
// turns exceptions into messages and exit statuses.
constexpr const char* kUsage =
    "usage:\n"
    "  areagen osm --osm FILE.osm.pbf --dem FILE.hgt [--dem FILE.hgt ...] --bbox S,W,N,E --out DIR\n"
    "              [--id ID] [--name NAME] [--country CC] [--grid 512] [--now MILLIS]\n"
    "  areagen osm --osm FILE.osm.pbf --dem MODEL.tif --bbox S,W,N,E --out DIR [...]\n"
    "  areagen synth --out DIR [--seed N] [--id ID] [--grid 256] [--now MILLIS]\n"
    "--grid takes 256 to 4096 samples a side.\n";

/// A malformed command line.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Each option's values in the order given; only --dem may be given more than once.
using Options = std::map<std::string, std::vector<std::string>>;

// Reads strict pairs of option and value, starting at 1 because args[0] is the mode. The argument
// after an option is taken as its value whatever it looks like: "--out --id" sets the folder to
// "--id". Keys are stored without their dashes, and a stored list has at least one value, which
// lets the getters call front().
Options parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& allowed) {
  Options options;
  for (std::size_t i = 1; i < args.size(); i += 2) {
    const std::string& key = args[i];
    if (!key.starts_with("--") || std::find(allowed.begin(), allowed.end(), key.substr(2)) == allowed.end()) {
      throw UsageError("unknown option '" + key + "'");
    }
    if (i + 1 >= args.size()) throw UsageError("option '" + key + "' needs a value");
    std::vector<std::string>& values = options[key.substr(2)];
    // operator[] creates an empty list on first sight, so a filled one means that the option was
    // repeated.
    if (!values.empty() && key != "--dem") throw UsageError("option '" + key + "' given twice");
    values.push_back(args[i + 1]);
  }
  return options;
}

// An empty value counts as missing, both here and in required.
std::vector<std::string> allOf(const Options& options, const std::string& key) {
  const auto found = options.find(key);
  if (found == options.end()) throw UsageError("missing --" + key);
  for (const std::string& value : found->second) {
    if (value.empty()) throw UsageError("missing --" + key);
  }
  return found->second;
}

std::string required(const Options& options, const std::string& key) { return allOf(options, key).front(); }

// The fallback stands in only for an option that was not given; an explicitly empty value is
// returned as it is.
std::string optional(const Options& options, const std::string& key, const std::string& fallback) {
  const auto found = options.find(key);
  return found == options.end() ? fallback : found->second.front();
}

// Returns the fallback unchecked when the option is absent.
template <typename Number>
Number number(const Options& options, const std::string& key, Number fallback) {
  const auto found = options.find(key);
  if (found == options.end()) return fallback;
  try {
    std::size_t used = 0;
    const std::string& text = found->second.front();
    const long long value = std::stoll(text, &used);
    // stoll stops at the first character that is no digit, so the whole text must have been used:
    // "12x" uses 2 of 3 characters and is refused. Failures of stoll are swallowed below, so that
    // every bad value ends in the same UsageError.
    if (used == text.size() && value >= 0) return static_cast<Number>(value);
  } catch (const std::exception&) {
  }
  throw UsageError("--" + key + " needs a non-negative whole number");
}

// Both limits are allowed values, and the mode's own default passes through the same check.
int gridSize(const Options& options, int fallback) {
  const int grid = number<int>(options, "grid", fallback);
  if (grid < kMinGrid || grid > kMaxGrid) {
    throw UsageError("--grid must lie between " + std::to_string(kMinGrid) + " and " + std::to_string(kMaxGrid));
  }
  return grid;
}

// The clock supplies only the default; a given --now makes the times in the output repeatable.
std::int64_t nowMillis(const Options& options) {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return number<std::int64_t>(options, "now", now.count());
}

// Counts 1000 bytes to the kB: 1234 bytes give "1.2 kB".
std::string sizeText(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f kB", double(bytes) / 1000);
  return text;
}

std::string summary(const AreaModel& area) {
  std::size_t segments = 0, surfaces = 0, connectors = 0, railways = 0;
  for (const Slope& s : area.slopes) {
    segments += s.segments.size();
    surfaces += s.surfaces.size();
    // The flag adds 0 or 1, as does the comparison for railways below.
    connectors += s.isConnector;
  }
  for (const Street& s : area.streets) railways += s.category == kRailwayCategory;
  char text[512];
  const GeoBox& b = area.boundary();
  // snprintf stops at the size of the buffer, so a very long name shortens the summary instead of
  // overrunning it.
  std::snprintf(text, sizeof text,
                "area %s \"%s\": grid %d x %d over %.6f..%.6f N, %.6f..%.6f E (%.1f km a side)\n"
                "  slopes %zu (connectors %zu), segments %zu, polygons %zu, lifts %zu, streets %zu (railways %zu),\n"
                "  settlements %zu, peaks %zu, points of interest %zu, entry points %zu\n",
                area.id.c_str(), area.name.c_str(), area.elevation.size, area.elevation.size, b.south, b.north, b.west,
                b.east, b.widthMetres() / 1000, area.slopes.size(), connectors, segments, surfaces, area.lifts.size(),
                area.streets.size(), railways, area.settlements.size(), area.peaks.size(), area.pois.size(),
                area.entryPoints.size());
  return text;
}

// The text as one word of a POSIX shell command line.
std::string shellQuoted(const std::string& text) {
  // An empty text is not plain: it has to become '' to remain a word at all.
  const bool plain = !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                              "0123456789/._-+:@%") == std::string::npos;
  if (plain) return text;
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // reopens them: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// All contents are made before the first add, so a failure in a writer comes before any file is
// handed over. The list stays alive after commit because its names and sizes are printed.
void writeFiles(const AreaModel& area, std::int64_t now, const std::string& folder, std::ostream& out) {
  const PeopleFiles people = makePeopleFiles(area, now);
  OutputFolder output(folder);
  std::vector<std::pair<std::string, std::string>> files{
      {area.id + ".json", writeAreaJson(area)},
      {area.id + ".location.own.json", people.ownLocation},
      {area.id + ".location.friends.json", people.friendsLocations},
      {"user.pictures.json", people.pictures},
      {area.id + ".lift.states.json", people.liftStates},
  };
  if (!area.attribution.empty()) files.emplace_back("attribution.txt", area.attribution + "\n");
  for (const auto& [name, content] : files) output.add(name, content);
  // Must come before the printing: if commit throws, no "wrote" line claims a file.
  output.commit();
  out << summary(area);
  for (const auto& [name, content] : files) out << "wrote " << name << " (" << sizeText(content.size()) << ")\n";
  // Made absolute so that the printed command also works from another directory.
  const std::filesystem::path areaFile = std::filesystem::absolute(std::filesystem::path(folder) / (area.id + ".json"));
  out << "view it with:\n  skimap --area " << shellQuoted(areaFile.string()) << "\n";
}

// writeFiles puts the id at the start of file names, where a slash or backslash would lead into
// another folder.
std::string checkedId(const Options& options) {
  const std::string id = optional(options, "id", "steyr");
  const bool safe = !id.empty() && id.find_first_of("/\\") == std::string::npos && id != "." && id != "..";
  if (!safe) throw UsageError("--id must be a plain file name");
  return id;
}

// Reads and checks all options before convertOsm starts, so a malformed command line fails without
// the cost of a conversion.
int runOsm(const std::vector<std::string>& args, std::ostream& out) {
  const Options options =
      parseOptions(args, {"osm", "dem", "bbox", "out", "id", "name", "country", "grid", "now"});
  OsmOptions osm;
  osm.osmFile = required(options, "osm");
  for (const std::string& dem : allOf(options, "dem")) osm.demFiles.emplace_back(dem);
  try {
    osm.bbox = parseBox(required(options, "bbox"));
  } catch (const std::invalid_argument& error) {
    throw UsageError(error.what());
  }
  const std::string folder = required(options, "out");
  osm.id = checkedId(options);
  osm.name = optional(options, "name", "");
  osm.countryId = optional(options, "country", "");
  osm.grid = gridSize(options, 512);
  osm.nowMillis = nowMillis(options);
  ConversionReport report;
  const AreaModel area = convertOsm(osm, report);
  // Printed before the files are written, so the tallies are shown even when writing fails.
  out << report.text();
  // Gets the same time as the conversion, so that area records and location files count from one
  // moment.
  writeFiles(area, osm.nowMillis, folder, out);
  return kExitOk;
}

int runSynth(const std::vector<std::string>& args, std::ostream& out) {
  const Options options = parseOptions(args, {"out", "seed", "id", "grid", "now"});
  const std::string folder = required(options, "out");
  const int grid = gridSize(options, kSyntheticGrid);
  const std::int64_t now = nowMillis(options);
  AreaModel area = makeSyntheticArea(number<std::uint64_t>(options, "seed", 1), grid, now);
  // The generator is not given an id, so the chosen one is set here, before writeFiles derives
  // file names from it.
  area.id = checkedId(options);
  writeFiles(area, now, folder, out);
  return kExitOk;
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    // Has to precede the comparisons below, which read args[0].
    if (args.empty()) throw UsageError("no mode given");
    if (args[0] == "osm") return runOsm(args, out);
    if (args[0] == "synth") return runSynth(args, out);
    if (args[0] == "--help" || args[0] == "-h") {
      out << kUsage;
      return kExitOk;
    }
    throw UsageError("unknown mode '" + args[0] + "'");
  } catch (const UsageError& error) {
    err << "areagen: " << error.what() << "\n" << kUsage;
    return kExitUsage;
  } catch (const std::exception& error) {
    err << "areagen: error: " << error.what() << "\n";
    return kExitFailed;
  }
}

}  // namespace skimap::areagen
