// The map scene on a scripted host with a small area: one slope, a lift served by the entry
// point "e" and a lift that no entry point serves. For the tests that reach the highlighting
// and the flights through the host's commands.
#pragma once

#include "camera/SlopeAndLiftManager.h"
#include "engine/resources/ResourceStore.h"
#include "labels/MarkerManager.h"
#include "tests/map_bridge/MapFixture.h"

#include <memory>
#include <string>
#include <string_view>

namespace skimap::testing {

/// The map with the small area above, taken over and built.
class MapWithLiftsTest : public MapTest {
 public:
  static constexpr const char* kSlope = "slope-1";
  static constexpr const char* kLift = "lift-e";         // served by the entry point "e"
  static constexpr const char* kFreeLift = "lift-free";  // served by no entry point

  static void SetUpTestSuite() { store_ = std::make_unique<engine::ResourceStore>(); }
  static void TearDownTestSuite() { store_.reset(); }

  MapWithLiftsTest() {
    MapSceneOptions options;
    options.resources = store_.get();
    loadMap(options);
    AreaRo area = engine::parseRecord<AreaRo>(areaJson({TestEntryPoint{"e", true, 47.40f, 10.85f, 120}}));
    SlopeRo slope;
    slope.id = kSlope;
    slope.name = "Abfahrt";
    slope.segments = {encodedPoints("47.40,10.85,47.38,10.87,47.36,10.89")};
    area.slopes.push_back(slope);
    area.lifts.push_back(liftRo(kLift, "Sessellift Eck", "47.35,10.82,47.42,10.90"));
    area.lifts.push_back(liftRo(kFreeLift, "Schlepplift Tal", "47.34,10.88,47.36,10.91"));
    takeOver(engine::recordToJson(area));
    step();
  }
  /// A point list as the area JSON carries it.
  static std::string encodedPoints(std::string_view text) { return engine::base64Encode(engine::gzipCompress(text)); }
  /// A chair lift record.
  static LiftRo liftRo(const std::string& id, const std::string& name, std::string_view points) {
    LiftRo lift;
    lift.id = id;
    lift.name = name;
    lift.liftType = "CHAIR";
    lift.points = encodedPoints(points);
    return lift;
  }
  /// The highlighting component.
  SlopeAndLiftManager& highlighting() const { return *hub().slopeAndLiftManager; }
  /// The label layer.
  MarkerManager& labels() const { return *hub().markerManager; }
  /// Sends a host command as the named message "MsgFromApp_JumpTo".
  void jumpTo(const std::string& command, const std::string& id) {
    engine_.find("AppCommunication")->sendMessage("MsgFromApp_JumpTo",
                                                  std::string(R"({"command":")" + command + R"(","data1":")" + id + R"("})"));
  }
  /// Sends a named message with a text to the host bridge object.
  void message(const std::string& name, const std::string& text) {
    engine_.find("AppCommunication")->sendMessage(name, text);
  }

 private:
  static inline std::unique_ptr<engine::ResourceStore> store_;
};

}  // namespace skimap::testing
