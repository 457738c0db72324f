// The test data source of desktop runs: canned settings in class-wide fields and JSON files
// read, anew on every request, from "/Editor/FakeDataSource/" under the application data path.
// The files are named after AREA_ID: "<id>.json", "<id>.location.own.json",
// "<id>.location.friends.json" and "user.pictures.json". A missing file logs an error and
// reads as the empty text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace skimap {

/// The desktop test data source (see the file comment).
class FakeDataSource {
 public:
  /// The folder under the application data path that holds the files.
  static constexpr const char* kFolder = "/Editor/FakeDataSource/";

  /// The application data path (the viewer's --data folder); empty means the working folder.
  static inline std::filesystem::path applicationDataPath;
  /// When set, the folder the files are read from instead of the one under the application
  /// data path (the viewer's --area).
  static inline std::filesystem::path areaFolder;

  static inline std::string AREA_ID = "steyr";                      ///< GetAreaId; base of the file names
  static inline std::string AREA_JSON_HASH = "123";                 ///< GetAreaJsonHash
  static const std::string LOCALIZED_STRINGS_JSON;                  ///< GetLocalizedStringsJson
  static inline std::int32_t DISTANCE_FOR_CAPPING = 300;            ///< GetDistanceForCapping
  static inline std::int32_t ENTRY_POINT_HILITE_RADIUS = 400;       ///< GetEntryPointHLRadius
  static inline std::int32_t REPLAY_ANIMATION_DURATION = 6;         ///< GetReplayAnimationDuration
  static inline bool SHOW_REPLAY_BUTTON = true;                     ///< GetShowReplayButton
  static inline bool DISABLE_LIFT_PLATES = false;                   ///< GetDisableLiftPlates
  static inline bool DISABLE_ALL_POIS = false;                      ///< GetDisableAllPois
  static inline std::int32_t CUTOFF_DURATION_IN_MINUTES = 15;       ///< GetCutoffDurationInMinutes
  static inline std::string MAP_COMMAND;                            ///< the command slot; emptied when read
  /// The own location text a host message pushed last: from then on the host's current one,
  /// answered in place of the own location file (a host polled after a push answers the same).
  static inline std::optional<std::string> PUSHED_LOCATION;
  /// The friends text a host message pushed last, answered in place of the friends file.
  static inline std::optional<std::string> PUSHED_FRIENDS_LOCATIONS;

  /// The area file AREA_ID + ".json".
  static std::string AREA_JSON();
  /// The own location file AREA_ID + ".location.own.json" (or the pushed text).
  static std::string LOCATION();
  /// The friends file AREA_ID + ".location.friends.json" (or the pushed text).
  static std::string FRIENDS_LOCATIONS();
  /// The pictures file "user.pictures.json".
  static std::string USER_PICTURES_JSON();

  /// The whole text of the first file of the folder whose name matches the file-name pattern
  /// (`*` any run of characters, `?` one character), in name order; empty when none matches.
  static std::string getAreaFile(const std::string& fileName);

  /// The folder the files are read from.
  static std::filesystem::path folder();
};

}  // namespace skimap
