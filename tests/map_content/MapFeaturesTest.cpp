// Area records to map features: which lifts, segments and streets are kept, the segment ids,
// the collected ratings, the line heights, the half-length points, and the settlement label
// strategies.
#include "ContentFixture.h"

#include "terrain/CreateTerrain.h"

namespace skimap::testing {
namespace {

// Two points on the unit boundary, north to south.
const std::string kNorthToSouth = encodePointList("0.8,0.5,0.2,0.5");
// A valid list that is too short to form a line, whereas the next one fails to decode because it
// carries neither the Base64 nor the gzip layer. Both must lead to the same result: the line is
// dropped.
const std::string kOnePoint = encodePointList("0.5,0.5");
const std::string kBroken = "not a point list";

// No ground is laid by default. Tests that do not call setGround get height zero plus the line's
// offset.
class MapFeatures : public ContentTest {};

TEST_F(MapFeatures, LiftsNeedTwoPointsAndRunUphillWithTheirMiddle) {
  // The record runs from latitude 0.8 to 0.2, which is x = 20 to x = 80, so the ground drops from
  // 80 to 20 along it and the lift has to be turned round.
  setGround([](float x, float) { return 100 - x; });  // falls southwards
  std::vector<LiftRo> records(3);
  records[0].id = "one point";
  records[0].points = kOnePoint;
  records[1].id = "L1";
  records[1].name = "Gondola One";
  records[1].shortName = "G1";
  records[1].liftType = "GONDOLA";
  records[1].capacity = 8;
  records[1].points = kNorthToSouth;
  records[2].id = "broken";
  records[2].points = kBroken;

  const auto lifts = job.getInternalLiftReps(records);
  // Only the middle record survives. Asserted rather than expected, because the next line reads
  // the first element.
  ASSERT_EQ(lifts.size(), 1u);
  const Lift& lift = *lifts[0];
  EXPECT_EQ(lift.id, "L1");
  EXPECT_EQ(lift.name, "Gondola One");
  EXPECT_EQ(lift.shortName, "G1");
  EXPECT_EQ(lift.liftType, "GONDOLA");
  EXPECT_EQ(lift.capacity, 8);
  // Lower station first: the southern end, 0.2 above the ground.
  EXPECT_NEAR(lift.points.front().x, 80, 1e-3f);
  EXPECT_NEAR(lift.points.front().y, 20 + CreateTerrain::LineToFloor_Lifts, 1e-3f);
  EXPECT_NEAR(lift.points.back().x, 20, 1e-3f);
  EXPECT_NEAR(lift.middle.x, 50, 1e-2f);
  EXPECT_NEAR(lift.middle.y, 50.2f, 1e-2f);
  // The turned lift runs from x = 80 to x = 20, so the start of the middle stretch may have the
  // larger x. Taking the minimum and maximum makes the check independent of direction.
  EXPECT_LE(std::min(lift.middleStart.x, lift.middleEnd.x), lift.middle.x);
  EXPECT_GE(std::max(lift.middleStart.x, lift.middleEnd.x), lift.middle.x);
}

TEST_F(MapFeatures, SlopesKeepEveryRecordAndNumberSegmentsByTheirList) {
  std::vector<SlopeRo> records(2);
  records[0].id = "S1";
  records[0].name = "Valley run";
  records[0].shortName = "7";
  records[0].rating = 2;
  records[0].isConnector = true;
  // Ids use the position in this list, not the number of segments kept. Positions 0 and 2 are
  // dropped, so the two survivors are S1-1 and S1-3, and a bad list does not renumber those after
  // it.
  records[0].segments = {kBroken, kNorthToSouth, kOnePoint, kNorthToSouth};
  records[1].id = "S2";
  records[1].rating = 173;
  records[1].segments = {kBroken, kOnePoint};

  const auto slopes = job.getInternalSlopeReps(records);
  ASSERT_EQ(slopes.size(), 2u);
  const Slope& s1 = *slopes[0];
  EXPECT_EQ(s1.id, "S1");
  EXPECT_EQ(s1.name, "Valley run");
  EXPECT_EQ(s1.shortName, "7");
  EXPECT_EQ(s1.rating, 2);
  EXPECT_TRUE(s1.isConnector);
  ASSERT_EQ(s1.segments.size(), 2u);
  EXPECT_EQ(s1.segments[0].id, "S1-1");
  EXPECT_EQ(s1.segments[1].id, "S1-3");
  // Without a ground the ray misses, which leaves the offset alone as the height.
  EXPECT_NEAR(s1.segments[0].points.front().y, CreateTerrain::LineToFloor_Slopes, 1e-5f);
  EXPECT_NEAR(s1.segments[0].middle.x, 50, 1e-2f);

  // A slope whose lists all fail still exists, and its rating is collected.
  EXPECT_EQ(slopes[1]->id, "S2");
  EXPECT_TRUE(slopes[1]->segments.empty());
  // The set is shared by the whole class and may hold ratings from other tests, so only presence
  // is checked, not its size.
  EXPECT_TRUE(Slope::loadedRatings.count(2));
  EXPECT_TRUE(Slope::loadedRatings.count(173));
}

TEST_F(MapFeatures, StreetsNeedTwoPointsAndKeepTheirOrderAndValues) {
  setGround([](float x, float) { return 100 - x; });
  std::vector<StreetRo> records(2);
  records[0].id = "short";
  records[0].points = kOnePoint;
  records[1].id = "R1";
  records[1].name = "Main road";
  records[1].shortName = "CG-2";
  records[1].type = "Bridge";
  records[1].category = "Eisenbahn";
  records[1].points = kNorthToSouth;

  const auto streets = job.getInternalStreetReps(records);
  ASSERT_EQ(streets.size(), 1u);
  const Street& street = *streets[0];
  EXPECT_EQ(street.id, "R1");
  EXPECT_EQ(street.name, "Main road");
  EXPECT_EQ(street.shortName, "CG-2");
  EXPECT_EQ(street.type, "Bridge");
  EXPECT_EQ(street.category, "Eisenbahn");
  // The same ground and points as in the lift test, but x = 20 stays in front: streets are not
  // turned to run uphill.
  EXPECT_NEAR(street.points.front().x, 20, 1e-3f);  // still north to south, downhill
  EXPECT_NEAR(street.points.front().y, 80 + CreateTerrain::LineToFloor_Streets, 1e-3f);
  // Unlike lifts and slope segments, streets get no half-length point from this conversion, so the
  // field stays at the zero vector.
  EXPECT_EQ(street.middle, engine::Vec3(0));
}

TEST_F(MapFeatures, SettlementAreasKeepTheirOutlineAndMatchTheStrategyExactly) {
  struct Case {
    const char* strategy;
    RenderStrategy expected;
  };
  // Names match only in their exact case, and empty or unknown text falls back to Default. The
  // digit text "3" is also accepted and selects NoLabel.
  const Case cases[] = {
      {"", RenderStrategy::Default},           {"NoLabel", RenderStrategy::NoLabel},
      {"nolabel", RenderStrategy::Default},    {"NOLABEL", RenderStrategy::Default},
      {"NameOnly", RenderStrategy::NameOnly},  {"SubNameOnly", RenderStrategy::SubNameOnly},
      {"3", RenderStrategy::NoLabel},          {"Village", RenderStrategy::Default},
  };
  std::vector<SettlementAreaRo> records;
  for (const Case& c : cases) {
    SettlementAreaRo record;
    record.id = c.strategy;
    record.name = "Soldeu";
    record.subName = "Canillo";
    record.renderStrategy = c.strategy;
    record.polygon.outer = encodePointList("0.1,0.1,0.1,0.2,0.2,0.2");
    records.push_back(record);
  }
  // Breaks the outline of the last case only, "Village", to show that an area outlives a failed
  // point list.
  records.back().polygon.outer = kBroken;

  // Called without a job, since the outline stays in latitude and longitude and needs neither
  // boundary nor ground.
  const auto areas = UpdateSlopesAndLiftsJob::getInternalSettlementAreaReps(records);
  // Nothing may be dropped or reordered, because the loop pairs area k with case k.
  ASSERT_EQ(areas.size(), records.size());
  for (std::size_t k = 0; k < areas.size(); ++k) {
    EXPECT_EQ(areas[k]->renderStrategy, cases[k].expected) << cases[k].strategy;
    EXPECT_EQ(areas[k]->name, "Soldeu");
    EXPECT_EQ(areas[k]->subName, "Canillo");
    EXPECT_TRUE(areas[k]->labels.empty());
    EXPECT_EQ(areas[k]->createdTime, 0);
  }
  EXPECT_EQ(areas[0]->shape.size(), 3u);
  // The second pair is 0.1,0.2, so swapped latitude and longitude would show here as 0.1.
  EXPECT_EQ(areas[0]->shape[1].lon, 0.2f);
  EXPECT_TRUE(areas.back()->shape.empty());  // kept, with an empty outline
}

}  // namespace
}  // namespace skimap::testing
