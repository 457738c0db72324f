// Meshes: ground polygons from outlines facing up, the checks of the arrays, bounds, normals
// and the renderer component's world bounds.
#include "ServicesFixture.h"

#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/resources/Material.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

// Builds small meshes by hand and compares them with results worked out in advance; only the
// renderer test needs an engine, as its component sits on a scene object. The helper takes the
// index offset of a triangle's first corner, so callers step by 3. It returns the y part of the
// cross product of two edges, which is positive when the triangle faces up and 0 when it has no
// area from above. Corners (0,0,0), (0,0,1), (1,0,0) in that order give 1.
float facingUp(const Mesh& mesh, std::size_t t) {
  const auto& v = mesh.vertices();
  const auto& i = mesh.triangles();
  return glm::cross(v[i[t + 1]] - v[i[t]], v[i[t + 2]] - v[i[t]]).y;
}

TEST(Mesh, GroundPolygonsFaceUpWhicheverTheOutlineTurns) {
  struct Case {
    const char* what;
    std::vector<Vec3> outline;
  };
  std::vector<Case> cases{
      {"convex", {{0, 1, 0}, {4, 1, 0}, {5, 1, 3}, {2, 1, 5}, {-1, 1, 3}}},
      {"concave", {{0, 2, 0}, {6, 2, 0}, {6, 2, 6}, {3, 2, 2}, {0, 2, 6}}},
  };
  // The count is fixed before the loop because the body appends to the vector. Two outlines become
  // four, and the reversed ones are not reversed again.
  for (std::size_t c = 0, count = cases.size(); c < count; ++c) {
    Case reversed{"reversed", cases[c].outline};
    std::reverse(reversed.outline.begin(), reversed.outline.end());
    cases.push_back(reversed);
  }
  for (const Case& c : cases) {
    const Mesh mesh = Mesh::groundPolygon(c.outline);
    ASSERT_EQ(mesh.triangleCount(), int(c.outline.size()) - 2) << c.what;
    // The concave outline is the hard case: a simple fan from its first corner would turn the
    // triangle (0,0), (6,6), (3,2) the opposite way to the others.
    for (std::size_t t = 0; t < mesh.triangles().size(); t += 3) EXPECT_GT(facingUp(mesh, t), 0) << c.what;
    // The outline order is kept even when it was reversed, so facing up has to come from the order
    // of the indices.
    EXPECT_EQ(mesh.vertices(), c.outline) << c.what;
    EXPECT_EQ(mesh.uv()[1], Vec2(c.outline[1].x, c.outline[1].z)) << c.what;  // default uv: (x, z)
    for (const Vec3& n : mesh.computeNormals()) EXPECT_LT(glm::distance(n, Vec3(0, 1, 0)), 1e-5f) << c.what;
  }
}

TEST(Mesh, GroundPolygonKeepsGivenTextureCoordinatesAndSurvivesNoArea) {
  const std::vector<Vec3> square{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  const std::vector<Vec2> latLon{{42.5f, 1.5f}, {42.4f, 1.5f}, {42.4f, 1.6f}, {42.5f, 1.6f}};
  EXPECT_EQ(Mesh::groundPolygon(square, latLon).uv(), latLon);
  EXPECT_THROW((void)Mesh::groundPolygon(square, std::vector<Vec2>(3)), std::invalid_argument);
  // Three corners on one line enclose no area, so no triangle is made, yet the vertices stay.
  const std::vector<Vec3> flat{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const Mesh line = Mesh::groundPolygon(flat);
  EXPECT_EQ(line.triangleCount(), 0);
  EXPECT_EQ(line.vertices().size(), 3u);
}

TEST(Mesh, ArraysAreCheckedAndEveryChangeCounts) {
  Mesh mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {}, {0, 2, 1});
  const std::uint64_t version = mesh.version();
  // Index 3 is out of range for three vertices, and the next call fails because two indices do not
  // make a triangle.
  EXPECT_THROW(mesh.setTriangles({0, 1, 3}), std::invalid_argument);
  EXPECT_THROW(mesh.setTriangles({0, 1}), std::invalid_argument);
  EXPECT_THROW(mesh.setUv({{0, 0}}), std::invalid_argument);
  EXPECT_THROW(mesh.setColors({Color{}, Color{}}), std::invalid_argument);
  EXPECT_THROW(mesh.setVertices({{0, 0, 0}, {1, 0, 0}}), std::invalid_argument);  // triangle uses vertex 2
  EXPECT_THROW(Mesh({{0, 0, 0}}, {}, {0, 0, 1}), std::invalid_argument);
  EXPECT_EQ(mesh.version(), version);  // failed changes leave the mesh as it was

  mesh.setUv({{0, 0}, {1, 0}, {0, 1}});
  mesh.setVertices({{0, 0, 0}, {2, 0, 0}, {0, 3, 1}, {-1, 0, 0}});  // another count drops the uv
  EXPECT_TRUE(mesh.uv().empty());
  // Two calls succeeded, so the version rises by two; dropping the uv is not counted separately.
  EXPECT_EQ(mesh.version(), version + 2);
  // The -1 comes from the fourth vertex, which no triangle uses: bounds cover all vertices.
  EXPECT_EQ(mesh.bounds().min(), Vec3(-1, 0, 0));
  EXPECT_EQ(mesh.bounds().max(), Vec3(2, 3, 1));
}

TEST(Mesh, RendererBoundsFollowTheObjectTransform) {
  Engine engine({.screenWidth = 100, .screenHeight = 100, .dpi = 160, .clock = std::make_shared<ManualClock>()});
  SceneObject& object = engine.createObject("Andorra la Vella");
  object.transform().setPosition({10, 0, 20});
  object.transform().setLocalScale({2, 1, 1});
  Material city;
  city.name = "Material/City";
  auto mesh = std::make_shared<Mesh>(Mesh::groundPolygon(std::vector<Vec3>{{0, 1, 0}, {3, 1, 0}, {3, 1, 2}}));
  MeshRenderer& renderer = object.addComponent<MeshRenderer>(mesh, &city);
  EXPECT_EQ(&renderer.mesh(), mesh.get());
  EXPECT_EQ(renderer.material->color(), Color{});
  const Bounds world = renderer.worldBounds();
  // Scale is applied before the position: x runs from 0 * 2 + 10 = 10 to 3 * 2 + 10 = 16, and z
  // ends at 2 + 20 = 22.
  EXPECT_EQ(world.min(), Vec3(10, 1, 20));
  EXPECT_EQ(world.max(), Vec3(16, 1, 22));
  EXPECT_THROW(renderer.setMesh(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace engine
