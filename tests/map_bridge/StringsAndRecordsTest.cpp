// Localised strings (the lift popup's type and capacity line, read once per scene) and the
// parse rules and value sets of the area records.
#include "MapFixture.h"

#include "bridge/LocalizedStringProvider.h"
#include "records/AreaValueSets.h"
#include "records/LocalizationRo.h"

namespace skimap::testing {
namespace {

// One row of the capacity line test: the lift type text and the capacity as they go into
// LiftTypeAndCapacityLine, and the complete line expected back.
struct CapacityCase {
  const char* liftType;
  std::int32_t capacity;
  const char* line;
};

class CapacityLineTest : public MapTest, public ::testing::WithParamInterface<CapacityCase> {};

// The capacity part is added only to a count above zero: in the rows, -1 and 0 leave the bare type
// text. A capacity of 1 still reads "people", since the line has no singular form.
TEST_P(CapacityLineTest, FollowsTheTypeTextWithTheCapacityWhenThereIsOne) {
  loadMap();
  const auto* strings = engine_.findObjectOfType<LocalizedStringProvider>();
  ASSERT_NE(strings, nullptr);
  EXPECT_EQ(strings->LiftTypeAndCapacityLine(GetParam().liftType, GetParam().capacity), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Lifts, CapacityLineTest,
                         ::testing::Values(CapacityCase{"CHAIR", 4, "chair for 4 people"},
                                           CapacityCase{"CHAIR", -1, "chair"},
                                           CapacityCase{"CHAIR", 0, "chair"},
                                           CapacityCase{"DRAG", 1, "drag for 1 people"},
                                           CapacityCase{"ZIP", 2, "zip for 2 people"},
                                           CapacityCase{"chair", 6, "gondola for 6 people"},  // case matters
                                           CapacityCase{"CABLECAR", 80, "gondola for 80 people"}));

// The host's strings are swapped after the scene has pulled them. Three frames later the old text
// still shows, and the new one arrives only with the scene reload. The provider is looked up again
// after the reload, not kept in a pointer across it.
TEST_F(MapTest, TheStringsAreReadOnceSoALanguageChangeShowsAfterTheNextReload) {
  loadMap();
  LocalizationRo german = englishStrings();
  german.loading = "Lade Gebiet...";
  // Serialises the whole record, so the strings other than loading stay as in the English set and
  // no key goes missing.
  host_->localizedStrings = engine::recordToJson(german);
  step(3);
  EXPECT_EQ(engine_.findObjectOfType<LocalizedStringProvider>()->loading(), "Loading area...");
  // Must be counted before the reload, because the reload pulls the strings again to get the
  // German text.
  EXPECT_EQ(host_->calls("GetLocalizedStringsJson"), 1);
  engine_.reloadScene();
  EXPECT_EQ(engine_.findObjectOfType<LocalizedStringProvider>()->loading(), "Lade Gebiet...");
}

// Separates two kinds of gap. A key that is absent from valid JSON leaves its field empty, while
// no text at all (nullopt) and JSON that is cut off both throw JsonSyntaxError.
TEST(LocalizationRecord, AMissingKeyGivesAnEmptyTextAndNoDefault) {
  const LocalizationRo strings = parseLocalization(std::string(R"({"chair":"Sessel","forPrep":"für"})"));
  EXPECT_EQ(strings.chair, "Sessel");
  EXPECT_EQ(strings.forPrep, "für");
  EXPECT_EQ(strings.people, "");
  EXPECT_EQ(strings.loading, "");
  EXPECT_THROW(parseLocalization(std::nullopt), engine::JsonSyntaxError);
  EXPECT_THROW(parseLocalization(std::string(R"({"chair":)")), engine::JsonSyntaxError);
}

TEST(AreaRecord, ParsesWithoutOptionalPartsAndIgnoresWhatItDoesNotRead) {
  const AreaRo area = engine::parseRecord<AreaRo>(R"({
    "name": "Bare", "extras": {}, "region": ["any", 1], "createdTime": "yesterday",
    "lifts": [{"id": "L1", "liftType": "CHAIR", "capacity": -1, "updatedTime": {"x": 1}}],
    "slopes": [{"id": "S1", "rating": 2, "polygons": [{"outer": "abc", "inners": 7}]}],
    "somethingNew": [1, 2, 3]})");
  EXPECT_EQ(area.name, "Bare");
  // This field keeps its JSON value as text, so an empty object comes back as the two characters
  // {}.
  EXPECT_EQ(area.extras, "{}");
  EXPECT_TRUE(area.entrypoints.empty());
  EXPECT_TRUE(area.pois.empty());
  EXPECT_TRUE(area.mountainPeaks.empty());
  EXPECT_TRUE(area.settlementAreas.empty());
  EXPECT_TRUE(area.streets.empty());
  EXPECT_EQ(area.boundary.topLat, 0);  // present with defaults
  EXPECT_EQ(area.cameraStartPosition.lat, 0);
  // ASSERT, not EXPECT: the next line indexes the vector, which would be undefined behaviour on an
  // empty one.
  ASSERT_EQ(area.lifts.size(), 1u);
  EXPECT_EQ(area.lifts[0].capacity, -1);
  ASSERT_EQ(area.slopes.size(), 1u);
  EXPECT_EQ(area.slopes[0].polygons[0].outer, "abc");
}

// The counterpart to the ignored fields above: both inputs are valid JSON, so the error is
// JsonTypeError and not JsonSyntaxError. One bad value in a nested record is enough to fail the
// whole parse.
TEST(AreaRecord, AValueOfTheWrongTypeInAFieldThatIsReadRejectsTheArea) {
  EXPECT_THROW(engine::parseRecord<AreaRo>(R"({"entrypoints": [{"main": "yes"}]})"), engine::JsonTypeError);
  EXPECT_THROW(engine::parseRecord<AreaRo>(R"({"boundary": {"topLat": "north"}})"), engine::JsonTypeError);
}

TEST(LatLonRecord, HasTheTwoArgumentConstructorAndItsVectorForm) {
  const LatLonRo point(47.5f, 10.8f);
  EXPECT_EQ(point.ToVector2(), engine::Vec2(47.5f, 10.8f));
}

// "UNKNOWN" is a type name of its own and does not fall back. "Chair" differs from a known name
// only in case, yet ends as GONDOLA, as the empty text does.
TEST(AreaValueSets, LiftTypesMatchExactlyAndAnythingElseIsAGondola) {
  EXPECT_EQ(liftTypeFromString("HIGHGONDOLA"), LiftType::HIGHGONDOLA);
  EXPECT_EQ(liftTypeFromString("UNKNOWN"), LiftType::UNKNOWN);
  EXPECT_EQ(liftTypeFromString("Chair"), LiftType::GONDOLA);
  EXPECT_EQ(liftTypeFromString(""), LiftType::GONDOLA);
  EXPECT_EQ(liftTypeLocalizationKey(LiftType::HYBRID), "hybrid");
  EXPECT_EQ(liftTypeName(LiftType::ZIP), "ZIP");
}

// Digits are accepted as the number of a strategy, so "2" gives SubNameOnly. Numbers outside the
// set, here 4 and -1, give Default just as a misspelt name does.
TEST(AreaValueSets, RenderStrategiesByExactNameOrNumberElseDefault) {
  EXPECT_EQ(renderStrategyFromString("NameOnly"), RenderStrategy::NameOnly);
  EXPECT_EQ(renderStrategyFromString("NoLabel"), RenderStrategy::NoLabel);
  EXPECT_EQ(renderStrategyFromString("2"), RenderStrategy::SubNameOnly);
  EXPECT_EQ(renderStrategyFromString("nameonly"), RenderStrategy::Default);
  EXPECT_EQ(renderStrategyFromString("4"), RenderStrategy::Default);
  EXPECT_EQ(renderStrategyFromString("-1"), RenderStrategy::Default);
  EXPECT_EQ(renderStrategyFromString(""), RenderStrategy::Default);
}

TEST(AreaValueSets, PoiTypesAreKnownOnlyInTheirExactSpelling) {
  EXPECT_TRUE(PoiType::isKnown("ticketshop"));
  EXPECT_TRUE(PoiType::isKnown("lodge"));
  EXPECT_FALSE(PoiType::isKnown("Hut"));
  EXPECT_FALSE(PoiType::isKnown("restaurant"));
}

TEST_F(MapTest, SlopeColoursFollowTheRatingAndUnknownRatingsAreGreen) {
  loadMap();
  EXPECT_EQ(hub().GetColourForRating(2), engine::Color::fromBytes(255, 56, 56, 255));
  EXPECT_EQ(hub().GetColourForRating(4), engine::Color::fromBytes(233, 111, 12, 255));
  EXPECT_EQ(hub().GetColourForRating(7), engine::Color::fromBytes(14, 255, 12, 255));
  // Compared with the hub's own field, not with fixed bytes, so this line holds whatever shade of
  // green the hub uses.
  EXPECT_EQ(hub().GetColourForRating(-1), hub().greenPisteColor);
}

}  // namespace
}  // namespace skimap::testing
