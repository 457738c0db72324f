// Command-line parsing of the desktop viewer.
#include "apps/skimap/ViewerOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace skimap {
namespace {

/// Reads the arguments one by one, with the values options take.
class ArgumentReader {
 public:
  // Keeps a reference, so the argument list must outlive the reader.
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}
  bool done() const { return next_ >= args_.size(); }
  // Does not check for the end: callers must have seen done() return false, as the parse loop and
  // value() do.
  const std::string& take() { return args_[next_++]; }
  /// The value of an option; throws when the command line ends first.
  const std::string& value(const std::string& option, const char* what) {
    // Only a missing argument is an error here. One that starts with a dash is still taken as the
    // value, which lets --heading -90 work.
    if (done()) throw CommandLineError(option + " needs " + what);
    return take();
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
};

// True only when the entire text is one number: "12x" stops at the x and fails, as do an empty
// text, leading spaces, a leading plus and a value too large for the type. On false, `out` may
// already hold the part that was read, so callers must not use it.
template <class Number>
bool parseWhole(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && stop == end && !text.empty();
}

long parseFrame(const std::string& option, const std::string& text) {
  long frame = 0;
  // Frames count from 1, which leaves 0 free to mean "not given" for --frames.
  if (!parseWhole(text, frame) || frame < 1) {
    throw CommandLineError(option + ": \"" + text + "\" is not a frame number (1 or more)");
  }
  return frame;
}

void parseSize(const std::string& text, ViewerOptions& options) {
  const auto x = text.find_first_of("xX");
  int width = 0;
  int height = 0;
  // The missing separator is tested first because the substr calls need a real position.
  // "1280x800" splits at index 4 into 1280 and 800; "1280x800x2" fails because "800x2" is not a
  // whole number.
  if (x == std::string::npos || !parseWhole(text.substr(0, x), width) || !parseWhole(text.substr(x + 1), height) ||
      width < 16 || height < 16 || width > 16384 || height > 16384) {
    throw CommandLineError("--size: \"" + text + "\" is not a size WxH such as 1280x800 (16 to 16384 pixels each)");
  }
  // Stored only after both numbers pass, so a bad size never leaves one side changed.
  options.width = width;
  options.height = height;
}

float parsePixel(const std::string& text) {
  float pixel = 0;
  // The number parser accepts "nan" and "inf", and NaN would slip through both range comparisons,
  // hence the isfinite test.
  if (!parseWhole(text, pixel) || !std::isfinite(pixel) || pixel < 0 || pixel > 16384) {
    throw CommandLineError("--tap-at: \"" + text + "\" is not a pixel position (0 to 16384)");
  }
  return pixel;
}

float parseDpi(const std::string& text) {
  float dpi = 0;
  if (!parseWhole(text, dpi) || !std::isfinite(dpi) || dpi < 10 || dpi > 2000) {
    throw CommandLineError("--dpi: \"" + text + "\" is not a density in dots per inch (10 to 2000)");
  }
  return dpi;
}

std::int64_t parseUtc(const std::string& text) {
  std::int64_t millis = 0;
  // Zero, the start of 1970, is allowed; earlier times are refused.
  if (!parseWhole(text, millis) || millis < 0) {
    throw CommandLineError("--utc: \"" + text + "\" is not a time in milliseconds since 1970 (0 or more)");
  }
  return millis;
}

float parseHeading(const std::string& text) {
  float heading = 0;
  // The range is wider than one turn, so -90 and 450 both pass. The value is kept as typed, not
  // wrapped to 0..360.
  if (!parseWhole(text, heading) || !std::isfinite(heading) || heading < -360 || heading > 720) {
    throw CommandLineError("--heading: \"" + text + "\" is not a compass heading in degrees (0 north, 90 east)");
  }
  return heading;
}

// Checks the rules that span several options, and fills in the default data folder on the way.
void checkConsistent(ViewerOptions& options, const std::filesystem::path& defaultData) {
  if (!options.areaFolder.empty() && !options.dataPath.empty()) {
    throw CommandLineError("--area and --data name the area files twice; give one of them");
  }
  // Must stay after the --area and --data test: once the default is filled in, --area alone would
  // look like both were given.
  if (options.dataPath.empty()) options.dataPath = defaultData;
  std::error_code error;
  // The error_code overload returns false on a file system error instead of throwing, so the user
  // gets the command-line message below.
  if (!std::filesystem::is_directory(options.dataPath, error)) {
    throw CommandLineError("the data folder \"" + options.dataPath.string() + "\" does not exist");
  }
  // Zero frames and an empty path mean the options were not given, since parseFrame refuses 0.
  if (options.headless && (options.frames == 0 || options.screenshot.empty())) {
    throw CommandLineError("--headless needs --frames N and --screenshot FILE.png");
  }
  if (!options.headless && (options.frames != 0 || !options.screenshot.empty())) {
    throw CommandLineError("--frames and --screenshot need --headless");
  }
  if (!options.arBackdrop.empty()) {
    // Tests only that the file exists; whether it holds a readable JPEG is not checked here.
    if (!std::filesystem::is_regular_file(options.arBackdrop, error))
      throw CommandLineError("--ar-backdrop: the picture \"" + options.arBackdrop.string() + "\" does not exist");
  }
}

}  // namespace

// The defaults quoted in this text (1280x800, 160 dpi) repeat the initial values in ViewerOptions
// and must be changed together with them.
std::string usageText() {
  return "usage: skimap [options]\n"
         "Runs the ski-area map on the test data of DIR/Editor/FakeDataSource/.\n"
         "\n"
         "  --data DIR            application data path (default: the bundled data/)\n"
         "  --area FILE|DIR       the area file ID.json (with its ID.location.own.json and so on\n"
         "                        beside it), or the folder the area tool wrote, instead of --data\n"
         "  --size WxH            screen size the map sees (default 1280x800)\n"
         "  --dpi D               screen density in dots per inch (default 160)\n"
         "  --headless            no window: step frames of 1/60 s with a manual clock\n"
         "  --frames N            frames to step headless\n"
         "  --screenshot FILE     PNG of the last headless frame\n"
         "  --log FILE            also write every log line (type, text) to FILE\n"
         "  --command-at F JSON   put JSON into the test data source's command slot at frame F\n"
         "  --message-at F M ARG  deliver message M with text ARG to the host bridge object at frame F\n"
         "  --tap-at F X Y        tap (touch down and up) at frame F at pixel X, Y from the top-left\n"
         "  --utc MILLIS          start the map's clock at this UTC time, milliseconds since 1970\n"
         "                        (default: when the data was recorded, its area's updatedTime)\n"
         "  --device-camera NAME  a simulated back camera of the device (repeatable); on Linux the\n"
         "                        machine's own video capture devices come first\n"
         "  --heading DEG         a simulated compass heading, degrees clockwise from north, with the\n"
         "                        gyroscope that the augmented-reality view needs to follow it\n"
         "  --ar-backdrop FILE    a JPEG composed under the map where the augmented-reality view leaves\n"
         "                        the sky transparent, as a host shows its camera preview there\n"
         "  --help                this text\n"
         "\n"
         "In the window: left drag moves, the wheel zooms, right drag turns, shift + right drag tilts,\n"
         "middle drag lifts; touches on a touch screen work as on a phone; Escape is the back key.\n"
         "The augmented-reality view: the AR button (lower right, desktop runs) switches it one second\n"
         "after a tap when the device has a camera (--device-camera); so does the host's message, e.g.\n"
         "--message-at 60 MsgFromApp_Augmented_Reality_Mode '{\"isOn\":true}' while the own position\n"
         "lies in the area. The camera stands there at eye height, turned to --heading.\n"
         "Without a window (--headless) every frame is drawn by Mesa's software renderer if no GPU is\n"
         "there; only the last frame is drawn multisampled and written.\n"
         "\n"
         "Exit status: 0 when the run went to its end (headless: all N frames, the screenshot\n"
         "written); 1 when the viewer failed; 2 for a bad command line; 3 when the map quit by\n"
         "itself (its second crash in the process): headless, stepping stops there and the\n"
         "screenshot shows the last frame drawn.\n";
}

// Settles --area while the arguments are being read, setting both the folder and the id. A file is
// taken by its name alone; its content is not opened.
void resolveAreaFiles(const std::filesystem::path& area, ViewerOptions& options) {
  std::error_code error;
  if (std::filesystem::is_regular_file(area, error)) {
    if (area.extension() != ".json") throw CommandLineError("--area: \"" + area.string() + "\" is not an area file ID.json");
    // A bare "ID.json" has an empty parent path. It becomes "." because an empty areaFolder means
    // that --area was not given.
    options.areaFolder = area.parent_path().empty() ? std::filesystem::path(".") : area.parent_path();
    // The stem drops the last extension only: "maps/12.json" gives folder "maps" and id "12".
    options.areaId = area.stem().string();
    return;
  }
  if (!std::filesystem::is_directory(area, error)) {
    throw CommandLineError("--area: \"" + area.string() + "\" is neither an area file nor a folder");
  }
  // The area file is the JSON file that is none of the others the area tool writes.
  std::vector<std::string> ids;
  // If the folder cannot be opened, the loop runs zero times and the result is reported as no area
  // file.
  for (const auto& entry : std::filesystem::directory_iterator(area, error)) {
    const std::string name = entry.path().filename().string();
    // Any other .json name counts as an area file, so a new kind of companion file has to be added
    // here or its folder is refused as ambiguous.
    const bool companion = name == "user.pictures.json" || name.ends_with(".location.own.json") ||
                           name.ends_with(".location.friends.json") || name.ends_with(".lift.states.json");
    if (entry.is_regular_file() && entry.path().extension() == ".json" && !companion) ids.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting keeps the list in the error message the same from run
  // to run.
  std::sort(ids.begin(), ids.end());
  if (ids.size() != 1) {
    std::string found;
    for (const std::string& id : ids) found += (found.empty() ? "" : ", ") + id + ".json";
    throw CommandLineError("--area: the folder \"" + area.string() + "\" holds " +
                           (ids.empty() ? std::string("no area file ID.json") : "several area files (" + found + "); name one"));
  }
  options.areaFolder = area;
  options.areaId = ids.front();
}

// Reads from left to right. A repeated single-valued option overwrites the earlier one, while
// commands, messages, taps and cameras add up.
ViewerOptions parseViewerOptions(const std::vector<std::string>& args, const std::filesystem::path& defaultData) {
  ViewerOptions options;
  ArgumentReader reader(args);
  while (!reader.done()) {
    const std::string option = reader.take();
    if (option == "--help" || option == "-h") {
      options.help = true;
      // Leaves before the consistency checks, so the help works even without a data folder. A bad
      // option placed before --help still throws first.
      return options;
    } else if (option == "--data") {
      options.dataPath = reader.value(option, "a folder");
    } else if (option == "--area") {
      resolveAreaFiles(reader.value(option, "an area file or folder"), options);
    } else if (option == "--size") {
      parseSize(reader.value(option, "a size WxH"), options);
    } else if (option == "--dpi") {
      options.dpi = parseDpi(reader.value(option, "a density"));
    } else if (option == "--headless") {
      options.headless = true;
    } else if (option == "--frames") {
      options.frames = parseFrame(option, reader.value(option, "a number of frames"));
    } else if (option == "--screenshot") {
      options.screenshot = reader.value(option, "a file name");
    } else if (option == "--log") {
      options.logFile = reader.value(option, "a file name");
    } else if (option == "--command-at") {
      // The frame is read in a statement of its own because each value() call moves the reader on:
      // the order of the reads is the order on the command line.
      const long frame = parseFrame(option, reader.value(option, "a frame and a JSON text"));
      options.commands.push_back({frame, reader.value(option, "a JSON text after the frame")});
    } else if (option == "--message-at") {
      const long frame = parseFrame(option, reader.value(option, "a frame, a method and a text"));
      std::string method = reader.value(option, "a method name after the frame");
      options.messages.push_back({frame, std::move(method), reader.value(option, "a text after the method")});
    } else if (option == "--tap-at") {
      const long frame = parseFrame(option, reader.value(option, "a frame and a pixel X Y"));
      const float x = parsePixel(reader.value(option, "a pixel X after the frame"));
      // X is already taken by the line above, so this read yields Y. Both stay counted from the
      // top-left here.
      options.taps.push_back({frame, x, parsePixel(reader.value(option, "a pixel Y after X"))});
    } else if (option == "--device-camera") {
      options.deviceCameras.push_back(reader.value(option, "a camera name"));
    } else if (option == "--heading") {
      options.heading = parseHeading(reader.value(option, "a heading in degrees"));
    } else if (option == "--ar-backdrop") {
      options.arBackdrop = reader.value(option, "a JPEG file");
    } else if (option == "--utc") {
      options.utcStart = parseUtc(reader.value(option, "a time in milliseconds since 1970"));
    } else {
      // Stray words that belong to no option end up here as well.
      throw CommandLineError("unknown option \"" + option + "\" (see skimap --help)");
    }
  }
  // Runs after the loop so that the order of options does not matter: --frames 5 may come before
  // --headless.
  checkConsistent(options, defaultData);
  return options;
}

}  // namespace skimap
