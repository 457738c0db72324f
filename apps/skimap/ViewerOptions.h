// The desktop viewer's command line: what to show, how large, headless or in a window, and
// host events to play at given frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace skimap {

/// A command line the viewer cannot run; the text says what is wrong.
class CommandLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A command JSON put into the test data source's command slot at a frame.
struct ScheduledCommand {
  long frame = 0;    ///< frame number (the first frame is 1)
  std::string json;  ///< the command JSON
};

/// A named message delivered to the host-bridge scene object at a frame.
struct ScheduledMessage {
  long frame = 0;        ///< frame number (the first frame is 1)
  std::string method;    ///< handler name ("NewCommand", "LiftStates", ...)
  std::string argument;  ///< its text argument
};

/// A tap (a touch down and up) at a frame.
struct ScheduledTap {
  long frame = 0;  ///< frame number (the first frame is 1)
  float x = 0;     ///< pixels from the left edge
  float y = 0;     ///< pixels from the top edge, as in the screenshot
};

/// Everything the command line sets.
struct ViewerOptions {
  std::filesystem::path dataPath;           ///< application data path (holds Editor/FakeDataSource/)
  std::filesystem::path areaFolder;         ///< --area: the folder of the area files, instead of the data path's
  std::string areaId;                       ///< --area: the area's id, the base of its file names
  int width = 1280;                         ///< screen width in pixels
  int height = 800;                         ///< screen height in pixels
  float dpi = 160;                          ///< screen density
  bool headless = false;                    ///< render without a window
  long frames = 0;                          ///< frames to step headless
  std::filesystem::path screenshot;         ///< PNG written after the last headless frame
  std::optional<std::filesystem::path> logFile;  ///< every log line also goes here
  std::vector<ScheduledCommand> commands;   ///< --command-at, in the given order
  std::vector<ScheduledMessage> messages;   ///< --message-at, in the given order
  std::vector<ScheduledTap> taps;           ///< --tap-at, in the given order
  std::optional<std::int64_t> utcStart;     ///< --utc: where the map's wall clock starts, ms since 1970
  std::vector<std::string> deviceCameras;   ///< --device-camera: simulated back cameras, in order
  std::optional<float> heading;             ///< --heading: a simulated compass heading, degrees
  std::filesystem::path arBackdrop;         ///< --ar-backdrop: JPEG composed under the transparent sky
  bool help = false;                        ///< --help: print usage and exit
};

/// The usage text printed by --help.
std::string usageText();

/// The folder and id of the area that `--area` names: an area file ID.json, or a folder holding
/// exactly one (as the area tool writes it, beside ID.location.own.json and the other files).
/// Throws CommandLineError when there is no such file, or a folder holds several.
void resolveAreaFiles(const std::filesystem::path& area, ViewerOptions& options);

/// Parses the arguments after the program name. `defaultData` is the bundled data folder used
/// without --data. Throws CommandLineError for an unknown option, a missing value, a size, dpi
/// or frame number that does not parse, a data folder that does not exist, --data with --area,
/// a headless run without --frames and --screenshot, or --ar-backdrop with a file that does not
/// exist.
ViewerOptions parseViewerOptions(const std::vector<std::string>& args, const std::filesystem::path& defaultData);

}  // namespace skimap
