// The command line of the area tool: its two modes, their options and the files they write.
//
//   areagen osm --osm FILE.osm.pbf --dem FILE.hgt [--dem FILE.hgt ...] --bbox S,W,N,E --out DIR
//               [--id ID] [--name NAME] [--country CC] [--grid 512] [--now MILLIS]
//   areagen osm --osm FILE.osm.pbf --dem MODEL.tif ...        (a GeoTIFF instead of tiles)
//   areagen synth --out DIR [--seed N] [--id ID] [--grid 256] [--now MILLIS]
//
// Both write, all or nothing, into DIR: ID.json (the area), ID.location.own.json,
// ID.location.friends.json, user.pictures.json and ID.lift.states.json; the osm mode also
// attribution.txt with the data credit. ID defaults to "steyr", the name under which the
// desktop test data source looks for its files. --now sets the time that the records and the
// location times count from (default: the current time). --grid takes 256 to 4096. At the end
// the tool prints the viewer command that shows what it wrote.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace skimap::areagen {

/// Exit status for success.
inline constexpr int kExitOk = 0;
/// Exit status when the input cannot be converted.
inline constexpr int kExitFailed = 1;
/// Exit status for a malformed command line.
inline constexpr int kExitUsage = 2;

/// Runs the tool with the arguments after the program name; reports go to `out`, errors
/// to `err`. Returns the exit status.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace skimap::areagen
