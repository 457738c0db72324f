// Settlement polygons, peak and POI label anchors and entry-point patches.
#include "ContentFixture.h"

#include "camera/SlopeAndLiftManager.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/terrain/TerrainData.h"

#include <cmath>

namespace skimap::testing {
namespace {

using engine::Vec3;

// Runs single content steps of the job against a small hand-made area. The expected positions
// follow from x = 100 * (1 - latitude) and z = 100 * longitude: the peak at 0.25, 0.75 ends up at
// x 75, z 75.
class ContentAreas : public ContentTest {
 protected:
  // Starts with an empty area record, so a test fills in only the kinds it needs before it calls
  // the matching step.
  ContentAreas() { job.area = std::make_shared<AreaRo>(); }

  // The job and the caller share the returned object, so labels that CreateSettlementAreas adds
  // can be read from it afterwards. Polygons appear in the order of these calls, which the child
  // indices in the tests rely on.
  std::shared_ptr<SettlementArea> addSettlement(std::string name, RenderStrategy strategy,
                                                std::vector<LatLonRo> shape) {
    auto area = std::make_shared<SettlementArea>();
    area->name = std::move(name);
    area->renderStrategy = strategy;
    area->shape = std::move(shape);
    job.settlementAreas.push_back(area);
    return area;
  }

  // The object must carry a MeshRenderer, because the lookup result is dereferenced without a
  // check.
  static const engine::Mesh& meshOf(const engine::SceneObject& object) {
    return object.getComponent<engine::MeshRenderer>()->mesh();
  }

  // Checks the winding of each index triple through its cross product. The corners (0,0,0),
  // (0,0,1), (1,0,0) give (0,1,0) and pass; swapping the last two gives -1 and fails. The
  // comparison is strict, so a triangle without area fails as well.
  static void expectFacingUp(const engine::Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    for (std::size_t k = 0; k < t.size(); k += 3) {
      const Vec3 normal = glm::cross(v[t[k + 1]] - v[t[k]], v[t[k + 2]] - v[t[k]]);
      EXPECT_GT(normal.y, 0) << "triangle " << k / 3;
    }
  }
};

TEST_F(ContentAreas, SettlementsBecomeUpFacingPolygonsWithALabelUnlessNoLabel) {
  // The same L-shaped outline in both orientations, and a plain square.
  const std::vector<LatLonRo> lShape = {{0.2f, 0.2f}, {0.2f, 0.4f}, {0.3f, 0.4f}, {0.3f, 0.3f}, {0.5f, 0.3f}, {0.5f, 0.2f}};
  // The outline is concave at (0.3, 0.3). A plain fan from the first point of this reversed list,
  // (0.5, 0.2), would turn the triangle with (0.3, 0.3) and (0.3, 0.4) the other way round from
  // its neighbour, so this case needs a real triangulation and not just a flipped winding.
  const std::vector<LatLonRo> reversed(lShape.rbegin(), lShape.rend());
  setGround([](float, float) { return 3.0f; });
  const auto canillo = addSettlement("Canillo", RenderStrategy::Default, lShape);
  const auto soldeu = addSettlement("Soldeu", RenderStrategy::NoLabel, reversed);
  const auto pas = addSettlement("Pas", RenderStrategy::NameOnly, {{0.6f, 0.6f}, {0.6f, 0.7f}, {0.7f, 0.7f}, {0.7f, 0.6f}});
  const auto empty = addSettlement("Nowhere", RenderStrategy::Default, {});
  job.CreateSettlementAreas();

  engine::SceneObject* parent = eng.find("SettlementAreas");
  ASSERT_NE(parent, nullptr);
  ASSERT_EQ(parent->childCount(), 3);  // the one without an outline is skipped
  for (int i = 0; i < 3; ++i) {
    const engine::SceneObject& child = parent->child(i);
    const engine::Mesh& mesh = meshOf(child);
    // A simple polygon with n corners splits into n - 2 triangles: 4 for the six-cornered L, 2 for
    // the square.
    EXPECT_EQ(mesh.triangleCount(), static_cast<int>(mesh.vertices().size()) - 2) << child.name();
    expectFacingUp(mesh);
    for (const Vec3& v : mesh.vertices()) EXPECT_NEAR(v.y, 4, 1e-4f);  // one unit above the ground
  }
  EXPECT_EQ(parent->child(1).name(), "Soldeu");
  // Texture coordinates are the outline's degrees.
  EXPECT_EQ(meshOf(parent->child(0)).uv()[1], engine::Vec2(0.2f, 0.4f));

  ASSERT_EQ(canillo->labels.size(), 1u);
  EXPECT_EQ(canillo->labels[0]->name, "Canillo");
  // The middle of the box around the vertices (x 50..80, z 20..40) and the unit box that
  // starts it at the first point (80, 4, 20).
  EXPECT_NEAR(glm::distance(canillo->labels[0]->position, Vec3(65.25f, 4, 29.75f)), 0, 1e-3f);
  // NoLabel drops only the label, as the Soldeu polygon was found above. NameOnly keeps its label,
  // and the settlement without an outline gets neither polygon nor label.
  EXPECT_TRUE(soldeu->labels.empty());
  EXPECT_EQ(pas->labels.size(), 1u);
  EXPECT_TRUE(empty->labels.empty());
}

TEST_F(ContentAreas, ASettlementReachingBeyondTheBoundaryIsClippedToItsEdge) {
  addSettlement("Edge", RenderStrategy::Default, {{0.5f, 0.8f}, {0.5f, 1.3f}, {0.7f, 1.3f}, {0.7f, 0.8f}});
  job.CreateSettlementAreas();
  // Vertices keep the outline's order, so 1 and 2 are the points at longitude 1.3. They would lie
  // at z 130 and are pulled back to 100, while vertex 0 at longitude 0.8 stays at 80.
  const engine::Mesh& mesh = meshOf(eng.find("SettlementAreas")->child(0));
  EXPECT_NEAR(mesh.vertices()[1].z, 100, 1e-4f);  // the eastern edge
  EXPECT_NEAR(mesh.vertices()[2].z, 100, 1e-4f);
  EXPECT_NEAR(mesh.vertices()[0].z, 80, 1e-4f);
}

TEST_F(ContentAreas, PeaksGetOneLabelAndPointsOfInterestTwoDistinctOnes) {
  // One metre of height is 1/15 of a world unit. Only the POI labels depend on it: they float one
  // metre above the ground at 7, the peak label a whole unit.
  job.oneHeightMeter = 1.0f / 15;
  setGround([](float, float) { return 7.0f; });
  job.area->mountainPeaks.resize(1);
  job.area->mountainPeaks[0].name = "Pic Blanc";
  job.area->mountainPeaks[0].lat = 0.25f;
  job.area->mountainPeaks[0].lon = 0.75f;
  job.area->pois.resize(2);
  job.area->pois[0].name = "Refugi";
  job.area->pois[0].lat = 0.5f;
  job.area->pois[0].lon = 0.5f;
  job.CreatePeaks();
  job.CreatePOIs();

  const auto& peak = job.area->mountainPeaks[0];
  ASSERT_EQ(peak.labels.size(), 1u);
  EXPECT_EQ(peak.labels[0]->name, "Pic Blanc");
  EXPECT_NEAR(glm::distance(peak.labels[0]->position, Vec3(75, 8, 75)), 0, 1e-4f);

  const POIRo& poi = job.area->pois[0];
  // Must hold before the pointers are followed below. The two labels are separate objects that
  // share one position.
  ASSERT_TRUE(poi.label && poi.nameLabel);
  EXPECT_NE(poi.label, poi.nameLabel);
  EXPECT_EQ(poi.nameLabel->name, "Refugi");
  EXPECT_EQ(poi.label->position, poi.nameLabel->position);
  EXPECT_NEAR(poi.label->position.y, 7 + 1.0f / 15, 1e-5f);

  // POIRo::all is the area's own array.
  ASSERT_TRUE(POIRo::all);
  // Compares addresses, so a copy with equal contents would fail.
  EXPECT_EQ(POIRo::all.get(), &job.area->pois);
}

TEST_F(ContentAreas, AnEntryPointPatchIsAGridDrapedJustAboveTheTerrain) {
  auto terrain = std::make_shared<engine::TerrainData>();
  terrain->setHeightmapResolution(101);
  terrain->setSize({100, 10, 100});
  // One sample per world unit in both directions, with x as the outer index. Heights are fractions
  // of the terrain's height of 10, so a step of 0.01 rises by 0.1.
  std::vector<float> heights(101 * 101);
  for (int ix = 0; ix <= 100; ++ix)
    for (int iz = 0; iz <= 100; ++iz) heights[ix * 101 + iz] = 0.01f * ix;  // 0.1 per unit along x
  terrain->setHeights(0, 0, 101, 101, heights);
  job.terrainData = terrain;

  // A highlight radius of 30 m with half a world unit per metre: a side of 15.
  const engine::Mesh patch = job.entryPointPatch({40, 9, 60}, 30 * 0.5f);
  // A side of 15 gives 15 cells of one unit, hence 16 vertices per row and 15 * 15 * 2 = 450
  // triangles.
  ASSERT_EQ(patch.vertices().size(), 16u * 16u);
  EXPECT_EQ(patch.triangleCount(), 450);
  expectFacingUp(patch);
  const Vec3 first = patch.vertices()[0];
  // The patch is centred, so its first corner lies half a side away: 40 - 7.5 and 60 - 7.5.
  EXPECT_NEAR(first.x, 32.5f, 1e-4f);
  EXPECT_NEAR(first.z, 52.5f, 1e-4f);
  // The terrain at x 32.5 is 3.25 high, and the patch floats 1.01 above it. The centre's own
  // height of 9 plays no part.
  EXPECT_NEAR(first.y, 3.25f + 1.01f, 1e-3f);
  // Row-major: the column d runs along x, the row c along z.
  EXPECT_NEAR(patch.vertices()[1].x, 33.5f, 1e-4f);
  EXPECT_NEAR(patch.vertices()[16].z, 53.5f, 1e-4f);
  // Index 17 is row 1, column 1, one cell of 15 along each axis.
  EXPECT_EQ(patch.uv()[17], engine::Vec2(1.0f / 15, 1.0f / 15));

  // A radius that is not whole keeps the square a little smaller than the radius.
  EXPECT_EQ(job.entryPointPatch({40, 0, 60}, 2.7f).vertices().size(), 9u);
}

// The host's highlight radius may exceed the terrain (100 units here): the patch is then the
// terrain's size, still centred on the lift, with its texture spanning it from 0 to 1.
TEST_F(ContentAreas, AnEntryPointPatchLargerThanTheTerrainStaysOnItsLift) {
  // The second side is far beyond the range of an int, so the limit has to apply before the side
  // becomes a cell count.
  for (const float side : {1000.0f, 1e30f}) {
    const engine::Mesh patch = job.entryPointPatch({40, 0, 60}, side);
    ASSERT_EQ(patch.vertices().size(), 101u * 101u) << side;
    // The corner at -10 lies outside the terrain: the patch is cut in size but not shifted to fit.
    EXPECT_NEAR(patch.vertices().front().x, 40 - 50, 1e-3f) << side;
    EXPECT_NEAR(patch.vertices().back().x, 40 + 50, 1e-3f) << side;
    EXPECT_NEAR(patch.vertices().back().z, 60 + 50, 1e-3f) << side;
    EXPECT_NEAR(patch.uv().back().x, 1, 1e-5f) << side;
  }
  // A side that is not a number yields no cells, leaving a single vertex.
  EXPECT_EQ(job.entryPointPatch({40, 0, 60}, std::nanf("")).vertices().size(), 1u);
}

TEST_F(ContentAreas, EntryPointPatchesAreHiddenAroundTheirLiftsLowerStation) {
  // Has to hold the lifts before CreateEntryPointAreas runs, since the entry points name their
  // lift only by id.
  SlopeAndLiftManager manager;
  auto lift = std::make_shared<Lift>();
  lift->id = "L1";
  lift->points = {{20, 5, 30}, {40, 9, 30}};
  manager.setLiftsAndSlopes({lift}, {});
  job.slopeAndLiftManager = &manager;
  job.entryPointHighlightRadius = 4;
  job.area->entrypoints.resize(2);
  job.area->entrypoints[0].id = "entry-1";
  job.area->entrypoints[0].liftId = "L1";
  job.area->entrypoints[1].id = "entry-2";
  job.area->entrypoints[1].liftId = "no such lift";
  job.CreateEntryPointAreas();

  engine::SceneObject* parent = eng.find("EntryPointAreas");
  ASSERT_NE(parent, nullptr);
  ASSERT_EQ(parent->childCount(), 2);
  const engine::SceneObject& first = parent->child(0);
  EXPECT_EQ(first.name(), "entry-1");
  EXPECT_FALSE(first.activeSelf());
  // The highlight radius of 4 serves as the side length, so the corner is 2 away from the lower
  // station at (20, 5, 30).
  EXPECT_NEAR(meshOf(first).vertices()[0].x, 18, 1e-4f);
  EXPECT_NEAR(meshOf(first).vertices()[0].z, 28, 1e-4f);
  // An unknown lift id still produces a patch, so the number of children matches the number of
  // entry points.
  EXPECT_NEAR(meshOf(parent->child(1)).vertices()[0].x, -2, 1e-4f);  // around the origin
}

TEST_F(ContentAreas, AnAreaWithoutOptionalKindsBuildsTheRest) {
  SlopeRo slope;
  slope.id = "S";
  slope.segments = {encodePointList("0.8,0.5,0.2,0.5")};
  job.area->slopes = {slope};
  job.terrainAlphaMapWidth = job.terrainAlphaMapHeight = 8;
  job.StartLoad();

  // The only line is the slope's single segment. There are no lifts or streets to add more.
  EXPECT_EQ(job.allLines->size(), 1u);
  EXPECT_EQ(job.allBlobs->size(), 2u);  // the station lines exist, empty
  for (const char* group : {"Slopes", "Lifts", "Streets", "SettlementAreas", "EntryPointAreas"})
    ASSERT_NE(eng.find(group), nullptr) << group;
  EXPECT_EQ(eng.find("SettlementAreas")->childCount(), 0);
  EXPECT_EQ(eng.find("EntryPointAreas")->childCount(), 0);
  // An area without POIs still sets the shared pointer, to an empty list.
  ASSERT_TRUE(POIRo::all);
  EXPECT_TRUE(POIRo::all->empty());
}

TEST_F(ContentAreas, NothingIsBuiltWithoutAnArea) {
  // Removes the record the fixture put in place. StartLoad must then return without creating even
  // the empty group objects.
  job.area.reset();
  job.StartLoad();
  EXPECT_TRUE(job.allLines->empty());
  EXPECT_EQ(eng.find("Slopes"), nullptr);
}

}  // namespace
}  // namespace skimap::testing
