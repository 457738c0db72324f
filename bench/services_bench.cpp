// Speed of the engine's scene services: building a 512 x 512 heightfield from normalised
// samples, ray casts onto it (straight down, as the line builder casts, and slanted, as the
// camera's screen rays are), and building the screen-width geometry of the map's lines.
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/lines/Line.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr int kGrid = 512;                 // elevation grid cells per side
constexpr int kResolution = kGrid + 1;     // heightmap samples per side
const Vec3 kSize{kGrid, 117.2f, kGrid};    // one world unit per grid step, 1758 m of relief

// Normalised samples of a valley between ridges, x outer.
std::vector<float> valleySamples() {
  std::vector<float> samples(std::size_t(kResolution) * kResolution);
  for (int ix = 0; ix < kResolution; ++ix)
    for (int iz = 0; iz < kResolution; ++iz)
      samples[std::size_t(ix) * kResolution + iz] =
          0.5f + 0.3f * std::sin(float(ix) * 0.013f) * std::cos(float(iz) * 0.017f) +
          0.15f * std::sin(float(ix) * 0.05f + float(iz) * 0.03f);
  return samples;
}

std::shared_ptr<TerrainData> valleyTerrain() {
  auto data = std::make_shared<TerrainData>();
  data->setHeightmapResolution(kResolution);
  data->setSize(kSize);
  const std::vector<float> samples = valleySamples();
  data->setHeights(0, 0, kResolution, kResolution, samples);
  return data;
}

void heightfieldFromSamples512(benchmark::State& state) {
  const std::vector<float> samples = valleySamples();
  for (auto _ : state) {
    TerrainData data;
    data.setHeightmapResolution(kResolution);
    data.setSize(kSize);
    data.setHeights(0, 0, kResolution, kResolution, samples);
    benchmark::DoNotOptimize(data.samples().data());
  }
  state.SetLabel("513 x 513 samples");
}
BENCHMARK(heightfieldFromSamples512)->Unit(benchmark::kMillisecond);

void terrainTriangleIndices512(benchmark::State& state) {
  const auto data = valleyTerrain();
  std::vector<std::uint32_t> indices;
  for (auto _ : state) {
    indices.clear();
    data->appendTriangleIndices(indices);
    benchmark::DoNotOptimize(indices.data());
  }
  state.SetLabel(std::to_string(indices.size() / 3) + " triangles");
}
BENCHMARK(terrainTriangleIndices512)->Unit(benchmark::kMillisecond);

// An engine with the valley on the layer "LayerWithHeight" and a main camera over it.
struct TerrainScene {
  Engine engine{{.screenWidth = 1080, .screenHeight = 2160, .dpi = 460, .clock = std::make_shared<ManualClock>()}};
  std::uint32_t mask = 0;
  Camera* camera = nullptr;

  TerrainScene() {
    const auto data = valleyTerrain();
    SceneObject& terrain = engine.createObject("TerrainObj");
    terrain.setLayer(engine.layers().define("LayerWithHeight"));
    terrain.addComponent<Terrain>(data);
    terrain.addComponent<TerrainCollider>(data);
    mask = engine.layers().mask({"LayerWithHeight"});
    SceneObject& eye = engine.createObject("Main Camera");
    eye.setTag("MainCamera");
    camera = &eye.addComponent<Camera>();
    eye.transform().setPosition({60, 160, 60});
    eye.transform().lookAt({300, 40, 300});
  }
};

void downwardRaycasts10000(benchmark::State& state) {
  TerrainScene scene;
  Random random(3);
  std::vector<Ray> rays;
  for (int i = 0; i < 10000; ++i) {
    rays.push_back({{random.range(0.0f, float(kGrid)), 10000, random.range(0.0f, float(kGrid))}, {0, -1, 0}});
  }
  for (auto _ : state) {
    for (const Ray& ray : rays) benchmark::DoNotOptimize(scene.engine.physics().raycast(ray, 20000, scene.mask));
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(rays.size()));
}
BENCHMARK(downwardRaycasts10000)->Unit(benchmark::kMillisecond);

// The same rays against the heightfield alone, without the physics world's collider loop.
void downwardHeightfieldCasts10000(benchmark::State& state) {
  const auto data = valleyTerrain();
  Random random(3);
  std::vector<Ray> rays;
  for (int i = 0; i < 10000; ++i) {
    rays.push_back({{random.range(0.0f, float(kGrid)), 10000, random.range(0.0f, float(kGrid))}, {0, -1, 0}});
  }
  for (auto _ : state) {
    for (const Ray& ray : rays) benchmark::DoNotOptimize(raycastHeightfield(*data, ray, 20000));
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(rays.size()));
}
BENCHMARK(downwardHeightfieldCasts10000)->Unit(benchmark::kMillisecond);

void screenRaycasts10000(benchmark::State& state) {
  TerrainScene scene;
  Random random(5);
  std::vector<Ray> rays;
  for (int i = 0; i < 10000; ++i) {
    rays.push_back(scene.camera->screenPointToRay({random.range(0.0f, 1080.0f), random.range(0.0f, 2160.0f)}));
  }
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& ray : rays) hits += scene.engine.physics().raycast(ray, 20000, scene.mask).has_value();
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(rays.size()));
  state.SetLabel(std::to_string(hits) + " of 10000 hit");
}
BENCHMARK(screenRaycasts10000)->Unit(benchmark::kMillisecond);

// 300 lines of 400 points winding over the valley; the first argument picks the joins (0 none,
// 1 filled as slopes and lifts, 2 welded as streets), the second what is measured:
//  0: the screen-width triangles built on the CPU for the camera, as every line needed after
//     every camera move before the GPU expanded lines (the renderer no longer does this);
//  1: draw3D after the points changed: the stroke rebuilt for upload (what a change costs);
//  2: draw3D of unchanged lines: compared and kept.
// A camera move costs no line any CPU work at all.
void draw3D300LinesOf400Points(benchmark::State& state) {
  TerrainScene scene;
  const auto joins = static_cast<LineJoins>(state.range(0));
  const int mode = int(state.range(1));
  std::vector<Line*> lines;
  Random random(9);
  for (int l = 0; l < 300; ++l) {
    Line& line = Line::create(scene.engine, "line " + std::to_string(l), 400);
    Vec3 p{random.range(50.0f, 450.0f), 0, random.range(50.0f, 450.0f)};
    float heading = random.range(0.0f, 6.28f);
    for (Vec3& point : line.points()) {
      heading += random.range(-0.3f, 0.3f);
      p += Vec3{std::cos(heading), 0, std::sin(heading)} * 0.5f;
      point = {p.x, 60 + 20 * std::sin(p.x * 0.02f), p.z};
    }
    line.setWidth(10);
    line.setColor(Color{0, 0, 1, 0.7f});
    line.joins = joins;
    line.draw3D();
    lines.push_back(&line);
  }
  LineMesh mesh;
  std::size_t vertices = 0;
  float nudge = 0.01f;
  for (auto _ : state) {
    vertices = 0;
    for (Line* line : lines) {
      if (mode == 0) {
        buildLineGeometry(line->stroke().points, line->stroke().style(), *scene.camera, mesh);
        vertices += mesh.vertices.size();
        continue;
      }
      if (mode == 1) line->points()[200].y += nudge;
      line->draw3D();
      vertices += line->stroke().vertices.size();
    }
    nudge = -nudge;
  }
  state.SetItemsProcessed(state.iterations() * 300 * 400);
  const char* what[] = {"CPU triangles for the camera", "stroke rebuilt", "unchanged, kept"};
  state.SetLabel(std::string(what[mode]) + ", " + std::to_string(vertices) + " vertices");
}
BENCHMARK(draw3D300LinesOf400Points)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace
