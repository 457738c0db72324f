// Writes the seed corpora of the fuzzers from the bundled and synthetic areas, so that no
// corpus has to be kept in the repository:
//   fuzz_seeds SOURCE_DIR OUT_DIR
// makes OUT_DIR/takeover (the bundled area on a 16 x 16 grid, synthetic areas on 16 x 16 and
// 32 x 32 grids), OUT_DIR/pointlist (the bundled area's point lists, packed and as text) and
// OUT_DIR/hosttext (the bundled data files and commands, each behind its message byte), and
// OUT_DIR/small-area.json, the area HostTextFuzzer runs on.
#include "apps/areagen/convert/AreaJson.h"
#include "apps/areagen/convert/SyntheticArea.h"
#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"
#include "engine/io/JsonRecord.h"
#include "records/AreaRo.h"
#include "terrain/ElevationPayload.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened throws,
// which ends the run through the catch in main.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Creates absent parent folders, so callers can name new corpus folders freely, and replaces a
// file of the same name. The temporary stream closes at the end of its statement.
void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Gzip first, then Base64; addList undoes the two in the opposite order.
std::string packed(std::string_view text) { return engine::base64Encode(engine::gzipCompress(text)); }

// The area with its elevation grid thinned to side x side samples (every n-th row and column).
skimap::AreaRo withSmallGrid(skimap::AreaRo area, int side) {
  // area is a copy, so the caller's record keeps its full grid and only the elevation of the
  // returned one changes.
  const auto inflated = skimap::unpackElevationPayload(skimap::trimWhiteSpace(area.elevation));
  if (!inflated) throw std::runtime_error("the bundled area has no elevation payload");
  // A view into the inflated bytes without a copy; inflated has to stay alive while json is in
  // use.
  const std::string_view json(reinterpret_cast<const char*>(inflated->data()), inflated->size());
  const auto grid = skimap::readPlainElevationGrid(json);
  // A grid narrower than side would give a stride of 0, and every sample would then be the first
  // one.
  if (!grid || grid->width < side) throw std::runtime_error("the bundled grid is not in the plain form");
  // Integer division, so columns left over at the end are dropped: a width of 100 with side 16
  // gives stride 6 and the columns 0, 6, ... 90.
  const int stride = grid->width / side;
  std::string small = "{\"width\":" + std::to_string(side) + ",\"height\":" + std::to_string(side) + ",\"metres\":[";
  // The samples are stored row by row. With width 64 and side 16 the stride is 4, so r = 1, c = 2
  // reads index 4 * 64 + 8 = 264. Each number but the first gets a comma in front.
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c)
      small += (r || c ? "," : "") + std::to_string(grid->metres[std::size_t(r * stride) * std::size_t(grid->width) +
                                                                 std::size_t(c * stride)]);
  area.elevation = packed(small + "]}");
  return area;
}

// The message byte of HostTextFuzzer for a message name (its list, in order).
char channel(const std::string& message) {
  // Must keep the order of kMessages in HostTextFuzzer, which picks its message by the first byte
  // modulo 10. "UpdateUI" is at index 9 in both; a reordering on one side would send the seeds to
  // other messages.
  const std::vector<std::string> names = {"MsgFromApp_JumpTo",
                                          "MsgFromApp_Own_Location",
                                          "MsgFromApp_Friend_Locations",
                                          "MsgFromApp_Lift_States",
                                          "MsgFromApp_Distance_For_Capping",
                                          "MsgFromApp_Augmented_Reality_Mode",
                                          "MsgFromApp_Video_Configuration",
                                          "UpdateMyLocation",
                                          "UpdateFriendsLocations",
                                          "UpdateUI"};
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == message) return static_cast<char>(i);
  // A misspelt name stops the run instead of writing a seed for the wrong message.
  throw std::logic_error("no message " + message);
}

}  // namespace

// Exits with 2 on wrong usage and 1 on any standard exception. Files written before a failure stay
// in OUT_DIR.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds SOURCE_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path data = fs::path(argv[1]) / "data" / "Editor" / "FakeDataSource";
  const fs::path out = argv[2];
  try {
    const skimap::AreaRo bundled = engine::parseRecord<skimap::AreaRo>(readFile(data / "steyr.json"));
    // One text serves twice: as the area HostTextFuzzer loads and as a takeover seed.
    const std::string smallArea = engine::recordToJson(withSmallGrid(bundled, 16));
    writeFile(out / "small-area.json", smallArea);
    writeFile(out / "takeover" / "bundled-16.json", smallArea);
    // Two seeds times two grid sizes give four files, from synth-1-16.json to synth-2-32.json.
    for (const int seed : {1, 2}) {
      for (const int grid : {16, 32}) {
        const auto area = skimap::areagen::makeSyntheticArea(std::uint64_t(seed), grid, 1798000000000);
        writeFile(out / "takeover" / ("synth-" + std::to_string(seed) + "-" + std::to_string(grid) + ".json"),
                  skimap::areagen::writeAreaJson(area));
      }
    }

    int lists = 0;
    const auto addList = [&](const std::string& base64) {
      // Checked before decoding, so lists past the fortieth cost nothing. Lifts are added first
      // and slope segments fill what is left, for at most 80 files.
      if (lists >= 40) return;
      const auto inflated = engine::gunzip(engine::base64Decode(base64));
      const std::string text(inflated.begin(), inflated.end());
      // PointListFuzzer takes an even first byte as Base64 text to decode directly and an odd one
      // as plain text to pack first. The count constructor is needed for the zero byte, since a
      // literal "\0" would convert to an empty string.
      writeFile(out / "pointlist" / ("packed-" + std::to_string(lists) + ".txt"), std::string(1, '\0') + base64);
      writeFile(out / "pointlist" / ("text-" + std::to_string(lists) + ".txt"), std::string(1, '\1') + text);
      // Raised only after both writes, so the packed and text files of one list share a number.
      ++lists;
    };
    for (const skimap::LiftRo& lift : bundled.lifts) addList(lift.points);
    for (const skimap::SlopeRo& slope : bundled.slopes)
      for (const std::string& segment : slope.segments) addList(segment);

    const auto addText = [&](const std::string& name, const std::string& message, const std::string& text) {
      // For "capping" the file is the byte 4 followed by "1500"; the fuzzer strips the byte and
      // sends the rest.
      writeFile(out / "hosttext" / name, channel(message) + text);
    };
    addText("lift-states", "MsgFromApp_Lift_States", readFile(data / "steyr.lift.states.json"));
    addText("own-location", "MsgFromApp_Own_Location", readFile(data / "steyr.location.own.json"));
    addText("friends", "MsgFromApp_Friend_Locations", readFile(data / "steyr.location.friends.json"));
    addText("capping", "MsgFromApp_Distance_For_Capping", "1500");
    addText("ar-on", "MsgFromApp_Augmented_Reality_Mode", "true");
    addText("video", "MsgFromApp_Video_Configuration", R"({"fov":60,"width":1280,"height":720})");
    addText("ui", "UpdateUI", "0.5");
    int commands = 0;
    const auto addCommand = [&](const std::string& command, const std::string& data1) {
      // The values are inserted without JSON escaping, so they must hold no quotes or backslashes.
      // "pause" becomes command-0 with {"command":"pause","data1":"","data2":"","data3":""}.
      addText("command-" + std::to_string(commands++), "MsgFromApp_JumpTo",
              R"({"command":")" + command + R"(","data1":")" + data1 + R"(","data2":"","data3":""})");
    };
    for (const char* name : {"pause", "resume"}) addCommand(name, "");
    // front() on an empty vector is undefined, hence the checks. The ids also exist in
    // small-area.json, because withSmallGrid changes nothing but the elevation.
    if (!bundled.lifts.empty()) addCommand("jumpToLift", bundled.lifts.front().id);
    if (!bundled.slopes.empty()) addCommand("jumpToSlope", bundled.slopes.front().id);
    if (!bundled.pois.empty()) addCommand("jumpToPoi", bundled.pois.front().id);
    if (!bundled.entrypoints.empty()) addCommand("jumpToEntryPoint", bundled.entrypoints.front().id);
    addCommand("jumpToFriend", " userPic");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", error.what());
    return 1;
  }
  return 0;
}
