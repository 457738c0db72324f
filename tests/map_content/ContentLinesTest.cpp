// Lines of the content build: one per slope segment, lift and drawn street, their names, styles,
// widths at the screen's dpi and colours, the groups they live in, the two station point lines,
// the class-wide lists, and the three log lines of the desktop run.
#include "ContentFixture.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/lines/Line.h"

namespace skimap::testing {
namespace {

using engine::Color32;
using engine::Line;
using engine::Vec3;

// A job at 460 dpi over flat ground, with features made directly (no point lists).
class ContentLines : public ContentTest {
 protected:
  ContentLines() {
    // The base class built the engine at 160 dpi. Widths are worked out when the lines are
    // created, so setting 460 here, before a test calls a create method, is early enough. Expected
    // widths below are 460 over a divisor.
    eng.screen().dpi = 460;
    job.lineTexture = &lineTexture;
    job.dashTexture = &dashTexture;
    job.liftLineEnd = &stationTexture;
  }

  // Evenly spaced points with both ends included: a count of 4 gives the fractions 0, 1/3, 2/3 and
  // 1. The count must be at least 2, because 1 would divide zero by zero and yield a NaN point.
  static std::vector<Vec3> straight(Vec3 from, Vec3 to, int count) {
    std::vector<Vec3> points;
    for (int i = 0; i < count; ++i) points.push_back(from + (to - from) * (float(i) / float(count - 1)));
    return points;
  }

  // Adds a slope whose segments have three points each and start 10 units apart in x, with ids
  // such as "Red run-0". Zero segments gives a slope that is registered with the job but has
  // nothing to draw.
  std::shared_ptr<Slope> addSlope(std::string name, std::int32_t rating, int segments) {
    auto slope = std::make_shared<Slope>();
    // The id is copied before the name is moved away; in the other order it would be taken from a
    // moved-from string.
    slope->id = name;
    slope->name = std::move(name);
    slope->rating = rating;
    for (int i = 0; i < segments; ++i) {
      Segment segment;
      segment.id = slope->id + "-" + std::to_string(i);
      segment.points = {{10.0f * i, 0.3f, 0}, {10.0f * i + 3, 0.3f, 4}, {10.0f * i + 5, 0.5f, 9}};
      slope->segments.push_back(segment);
    }
    job.slopes.push_back(slope);
    return slope;
  }

  std::shared_ptr<Lift> addLift(std::string name, Vec3 bottom, Vec3 top) {
    auto lift = std::make_shared<Lift>();
    lift->id = name;
    lift->name = std::move(name);
    // Four points, so the smoothed lift line is expected to have 2 * 4 + 1 = 9.
    lift->points = straight(bottom, top, 4);
    job.lifts.push_back(lift);
    return lift;
  }

  std::shared_ptr<Street> addStreet(std::string name, std::string type, std::string category) {
    auto street = std::make_shared<Street>();
    street->id = name;
    street->name = std::move(name);
    street->type = std::move(type);
    street->category = std::move(category);
    // The streets share one path because the tests compare only their style and names, not where
    // they lie.
    street->points = straight({50, 0.9f, 0}, {60, 0.9f, 30}, 5);
    job.streets.push_back(street);
    return street;
  }

  // A line without a parent yields an empty string, so a missing group fails the comparison
  // instead of dereferencing null.
  static std::string parentName(const Line& line) {
    const engine::SceneObject* parent = line.sceneObject().parent();
    return parent ? parent->name() : "";
  }

  // Three separate objects, since the tests recognise the texture given to a line by its address,
  // not by its content.
  engine::Texture lineTexture = engine::Texture::blank("lines/solid", 4, 4);
  engine::Texture dashTexture = engine::Texture::blank("lines/dash", 4, 4);
  engine::Texture stationTexture = engine::Texture::blank("lines/station", 4, 4);
};

TEST_F(ContentLines, SlopeSegmentsBecomeSmoothLinesInTheirRatingColour) {
  const auto red = addSlope("Red run", 2, 2);
  addSlope("No segments", 1, 0);
  job.CreateLinesForSlopesAndLifts(false);

  ASSERT_EQ(red->lines.size(), 2u);
  // A slope without segments gets no line, yet it still counts as a slope in the class-wide list
  // compared below.
  EXPECT_TRUE(job.slopes[1]->lines.empty());
  for (std::size_t i = 0; i < 2; ++i) {
    const Line& line = *red->lines[i];
    EXPECT_EQ(line.name(), "Red run");
    EXPECT_EQ(parentName(line), "Slopes");
    EXPECT_EQ(line.texture, &lineTexture);
    EXPECT_EQ(line.kind, engine::LineKind::Continuous);
    EXPECT_EQ(line.joins, engine::LineJoins::Fill);
    EXPECT_FLOAT_EQ(line.width(), 10);  // 460 dpi / 46
    EXPECT_EQ(Color32::from(line.color()), (Color32{255, 56, 56, 179}));
    // 2n + 1 points of a curve through every one of the n positions.
    const auto& positions = red->segments[i].points;
    // Three positions per segment give 2 * 3 + 1 = 7. The check stops the test here on a mismatch,
    // before the points are searched.
    ASSERT_EQ(line.pointCount(), 7);
    for (const Vec3& p : positions) {
      bool onCurve = false;
      for (const Vec3& q : line.points()) onCurve = onCurve || glm::distance(p, q) < 1e-4f;
      EXPECT_TRUE(onCurve) << p.x << "," << p.z;
    }
  }
  EXPECT_EQ(Slope::all, job.slopes);
  EXPECT_EQ(job.allLines->size(), 2u);
}

TEST_F(ContentLines, LiftsAreBlackOrNorthAmericanRedWithSharedStationMarks) {
  for (const bool northAmerica : {false, true}) {
    // The same job serves both passes. Without clearing, the second pass would still hold the
    // lifts and marks of the first, and the count of two station lines below would no longer
    // describe one run.
    job.lifts.clear();
    job.allLines->clear();
    job.allBlobs->clear();
    const auto a = addLift("Chair A", {0, 1, 0}, {20, 9, 5});
    const auto b = addLift("Drag B", {30, 2, 0}, {40, 6, 0});
    job.CreateLinesForSlopesAndLifts(northAmerica);

    const Color32 expected = northAmerica ? Color32{192, 14, 14, 255} : Color32{0, 0, 0, 255};
    for (const auto& lift : {a, b}) {
      ASSERT_TRUE(lift->line);
      EXPECT_EQ(lift->line->name(), lift->name);
      EXPECT_EQ(parentName(*lift->line), "Lifts");
      // 460 dpi / 115 gives 4.
      EXPECT_FLOAT_EQ(lift->line->width(), 4);
      EXPECT_EQ(Color32::from(lift->line->color()), expected);
      EXPECT_EQ(lift->line->pointCount(), 9);
    }

    // Two station lines in total, not two per lift: one collects the lower ends of both lifts and
    // the other the upper ends.
    ASSERT_EQ(job.allBlobs->size(), 2u);
    const Line& starts = *Lift::starts;
    const Line& ends = *Lift::ends;
    EXPECT_EQ(starts.name(), "starts");
    EXPECT_EQ(ends.name(), "ends");
    EXPECT_EQ(starts.sceneObject().parent(), nullptr);
    EXPECT_EQ(starts.kind, engine::LineKind::Points);
    EXPECT_EQ(starts.texture, &stationTexture);
    EXPECT_FLOAT_EQ(starts.width(), 5.6f);
    EXPECT_TRUE(starts.drawsAuto());
    EXPECT_TRUE(ends.drawsAuto());
    ASSERT_EQ(starts.pointCount(), 2);
    // Point i belongs to the i-th lift of the job, so Chair A comes first in both lists. The
    // coordinates are compared exactly because the station marks sit on the lift's own end points.
    EXPECT_EQ(starts.points()[0], Vec3(0, 1, 0));
    EXPECT_EQ(starts.points()[1], Vec3(30, 2, 0));
    EXPECT_EQ(ends.points()[0], Vec3(20, 9, 5));
    EXPECT_EQ(ends.points()[1], Vec3(40, 6, 0));
    EXPECT_EQ(Lift::all, job.lifts);
  }
}

// The type decides whether a street is drawn and the category whether it is a railway. The match
// on "Tunnel" is case-sensitive, so the street typed "tunnel" is drawn like an ordinary road.
TEST_F(ContentLines, StreetsAreGreyRailwaysDashedAndTunnelsLeftOut) {
  const auto road = addStreet("CG-2", "", "trunk");
  const auto bridge = addStreet("Pont", "Bridge", "secondary");
  const auto tunnel = addStreet("Tunnel d'Envalira", "Tunnel", "trunk");
  const auto lowerCase = addStreet("Galeria", "tunnel", "trunk");
  const auto railway = addStreet("Funicamp", "", "Eisenbahn");
  job.CreateStreets();

  EXPECT_FALSE(tunnel->line);
  for (const auto& street : {road, bridge, lowerCase}) {
    ASSERT_TRUE(street->line) << street->name;
    const Line& line = *street->line;
    EXPECT_EQ(line.name(), street->name);
    EXPECT_EQ(parentName(line), "Streets");
    EXPECT_EQ(line.texture, &lineTexture);
    EXPECT_EQ(line.joins, engine::LineJoins::Weld);
    EXPECT_NEAR(line.width(), 13.14f, 0.01f);  // 460 / 35
    // Both sides go through the same conversion to bytes, so rounding of 0.3 and 0.7 cannot make
    // them differ.
    EXPECT_EQ(Color32::from(line.color()), Color32::from({0.3f, 0.3f, 0.3f, 0.7f}));
  }
  ASSERT_TRUE(railway->line);
  const Line& rail = *railway->line;
  EXPECT_EQ(rail.name(), "Eisenbahn: Funicamp");
  EXPECT_EQ(rail.texture, &dashTexture);
  EXPECT_FLOAT_EQ(rail.textureScale, 6);
  EXPECT_NEAR(rail.width(), 6.67f, 0.01f);  // 460 / 69
  EXPECT_EQ(Color32::from(rail.color()), (Color32{255, 255, 255, 255}));  // the dash texture's own colours
  // Three grey streets and one railway; the tunnel adds nothing to the list.
  EXPECT_EQ(job.allLines->size(), 4u);
}

TEST_F(ContentLines, AScreenWithoutAKnownDensityStillGetsVisibleLines) {
  // Replaces the 460 set by the fixture. Dividing a density of 0 would give lines of zero width,
  // so 160 is expected in its place: 160 / 46 is about 3.48 and 160 / 35 about 4.57.
  eng.screen().dpi = 0;
  const auto slope = addSlope("Blue", 1, 1);
  const auto road = addStreet("Road", "", "trunk");
  job.CreateLinesForSlopesAndLifts(false);
  job.CreateStreets();
  EXPECT_NEAR(slope->lines[0]->width(), 160.0f / 46, 1e-4f);
  EXPECT_NEAR(road->line->width(), 160.0f / 35, 1e-4f);
}

TEST_F(ContentLines, TheDesktopRunLogsWhatWasAdded) {
  addSlope("A", 0, 2);
  // Counted among the slopes but adding no segments, which keeps the two logged numbers apart in
  // meaning: 2 slopes, and 2 segments that both come from A.
  addSlope("B", 0, 0);
  addLift("L", {0, 0, 0}, {5, 5, 5});
  auto& device = eng.addSystem<engine::Device>(eng);
  for (const auto platform : {engine::Platform::Android, engine::Platform::LinuxEditor}) {
    device.setPlatform(platform);
    std::vector<std::string> lines;
    // Declared after the list it writes to, so it is destroyed first and the callback cannot
    // outlive the list. Both are new in each pass, which keeps the messages of the two platforms
    // apart.
    engine::ScopedLogCallback capture([&](const engine::LogEntry& entry) { lines.push_back(entry.text); });
    job.CreateLinesForSlopesAndLifts(false);
    if (platform == engine::Platform::Android) {
      EXPECT_TRUE(lines.empty());
    } else {
      // Comparing the whole list fixes the order and rules out extra messages. The earlier run on
      // the same job must not add to the counts.
      EXPECT_EQ(lines, (std::vector<std::string>{"Added 1 lifts", "Added 2 slopes", "Added 2 segments"}));
    }
  }
}

}  // namespace
}  // namespace skimap::testing
