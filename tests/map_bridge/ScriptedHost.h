// A host app for the tests: answers that a test sets, a record of every call with the frame it
// came in, a command queue that hands each command out once, and the reports it received.
#pragma once

#include "bridge/AppCommunicationService.h"
#include "engine/core/Engine.h"
#include "engine/io/JsonRecord.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skimap::testing {

/// A host app scripted by the test (see the file comment).
class ScriptedHost final : public AppCommunicationService {
 public:
  /// One report to the host.
  struct Report {
    std::string operation;          ///< "mapCrashed", "log", ...
    std::vector<std::string> args;  ///< its arguments as text
  };

  std::optional<std::string> areaJson;                 ///< GetAreaJson (null: no area yet)
  std::optional<std::string> areaId = "area-1";        ///< GetAreaId
  std::optional<std::string> areaHash = "hash-1";      ///< GetAreaJsonHash
  std::optional<std::string> localizedStrings;         ///< GetLocalizedStringsJson (set by the fixture)
  std::deque<std::optional<std::string>> commands;     ///< GetAndClearCommandJson hands out the front
  std::int32_t version = 0;                            ///< GetSlopeLiftVersion
  std::int32_t entryPointRadius = 30;                  ///< GetEntryPointHLRadius
  std::int32_t distanceForCapping = 300;               ///< GetDistanceForCapping
  bool disableLiftPlates = false;                      ///< GetDisableLiftPlates
  bool disableAllPois = false;                         ///< GetDisableAllPois
  bool failCrashReports = false;                       ///< mapCrashed throws HostCallError
  std::optional<std::string> myLocation;               ///< GetMyLocationJson
  std::optional<std::string> friendsLocations;         ///< GetFriendsLocationJson
  std::optional<std::string> pictures;                 ///< GetFriendPicturesJson
  std::int32_t cutoffMinutes = 15;                     ///< GetCutoffDurationInMinutes
  bool showReplayButton = true;                        ///< GetShowReplayButton

  std::string_view handedAreaJson;                     ///< the bytes of the last area text handed out
  std::vector<Report> reports;                         ///< reports received, in order
  std::map<std::string, std::vector<std::int64_t>> callFrames;  ///< frame numbers of each pull

  /// The engine whose frame count is recorded with each pull.
  explicit ScriptedHost(const engine::Engine* engine = nullptr) : engine_(engine) {}

  /// Number of calls of a pull so far.
  int calls(const std::string& operation) const {
    const auto it = callFrames.find(operation);
    return it == callFrames.end() ? 0 : static_cast<int>(it->second.size());
  }
  /// The reports of one operation.
  std::vector<Report> reportsOf(const std::string& operation) const {
    std::vector<Report> out;
    for (const Report& r : reports)
      if (r.operation == operation) out.push_back(r);
    return out;
  }

  std::int32_t GetSlopeLiftVersion() override { return pull("GetSlopeLiftVersion", version); }
  /// Hands a copy of areaJson with the parser's room, as the C bridge does, and keeps where
  /// that copy's bytes are.
  std::optional<std::string> GetAreaJson() override {
    std::optional<std::string> text = pull("GetAreaJson", areaJson ? std::optional(engine::jsonTextCopy(*areaJson)) : std::nullopt);
    handedAreaJson = text ? std::string_view(*text) : std::string_view();
    return text;  // moved: the bytes stay where they are
  }
  std::optional<std::string> GetAreaJsonHash() override { return pull("GetAreaJsonHash", areaHash); }
  std::optional<std::string> GetLocalizedStringsJson() override {
    return pull("GetLocalizedStringsJson", localizedStrings);
  }
  std::optional<std::string> GetAreaId() override { return pull("GetAreaId", areaId); }
  std::optional<std::string> GetMyLocationJson() override { return pull("GetMyLocationJson", myLocation); }
  std::optional<std::string> GetFriendPicturesJson() override { return pull("GetFriendPicturesJson", pictures); }
  std::optional<std::string> GetFriendsLocationJson() override {
    return pull("GetFriendsLocationJson", friendsLocations);
  }
  std::int32_t GetDistanceForCapping() override { return pull("GetDistanceForCapping", distanceForCapping); }
  std::int32_t GetEntryPointHLRadius() override { return pull("GetEntryPointHLRadius", entryPointRadius); }
  std::int32_t GetReplayAnimationDuration() override { return pull("GetReplayAnimationDuration", 6); }
  bool GetShowReplayButton() override { return pull("GetShowReplayButton", showReplayButton); }
  bool GetDisableLiftPlates() override { return pull("GetDisableLiftPlates", disableLiftPlates); }
  bool GetDisableAllPois() override { return pull("GetDisableAllPois", disableAllPois); }
  std::int32_t GetCutoffDurationInMinutes() override { return pull("GetCutoffDurationInMinutes", cutoffMinutes); }
  std::optional<std::string> GetAndClearCommandJson() override {
    std::optional<std::string> next;
    if (!commands.empty()) {
      next = commands.front();
      commands.pop_front();
    }
    return pull("GetAndClearCommandJson", next);
  }
  void BackTouchedOnMap() override { reports.push_back({"BackTouchedOnMap", {}}); }
  bool inDebug() override { return pull("inDebug", false); }
  void log(const std::string& message) override { reports.push_back({"log", {message}}); }
  void mapCrashed(const std::string& message, const std::string& stackTrace) override {
    reports.push_back({"mapCrashed", {message, stackTrace}});
    if (failCrashReports) throw HostCallError("host class missing");
  }
  void kelmoToMobileApp(const std::string& id, const std::string& type, bool toBooking) override {
    reports.push_back({"kelmoToMobileApp", {id, type, toBooking ? "true" : "false"}});
  }
  void kelmoToShowWebcam(const std::string& id) override { reports.push_back({"kelmoToShowWebcam", {id}}); }
  std::string systemLanguage() override { return "test"; }
  std::string GetFieldOfView() override { return "69"; }

 private:
  template <class T>
  T pull(const std::string& operation, T answer) {
    callFrames[operation].push_back(engine_ ? engine_->time().frameCount : 0);
    return answer;
  }

  const engine::Engine* engine_;
};

}  // namespace skimap::testing
