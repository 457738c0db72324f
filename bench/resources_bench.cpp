// Cost of the generated assets and of the geometry helpers: what the first area load pays for
// the ground textures, what the icon set costs, and ear clipping and Catmull-Rom at the sizes
// the map uses (settlement outlines, lines of a few hundred points).
#include "engine/geometry/CatmullRom.h"
#include "engine/geometry/EarClipping.h"
#include "engine/resources/GroundTextures.h"
#include "engine/resources/IconTextures.h"
#include "engine/resources/ResourceStore.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace engine;

void groundTexturePair(benchmark::State& state) {
  const auto ground = Ground(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(makeGroundTextures(ground, kGroundTextureSize, "color", "normal"));
  static const char* const kNames[] = {"snow", "forest", "water", "settlement"};
  state.SetLabel(std::string(kNames[state.range(0)]) + ", 512 x 512 colour + normal map");
}
BENCHMARK(groundTexturePair)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

/// What the first area costs: the seven terrain textures looked up in a fresh store.
void firstAreaTerrainTextures(benchmark::State& state) {
  for (auto _ : state) {
    ResourceStore store;
    for (const char* name : {"snow", "snow_NRM2", "forest_texture3", "forest_texture_NRM", "water", "water_NRM", "city"}) {
      benchmark::DoNotOptimize(store.texture(name));
    }
  }
  state.SetLabel("7 textures (4 grounds) in a fresh store");
}
BENCHMARK(firstAreaTerrainTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

void allIcons(benchmark::State& state) {
  for (auto _ : state) {
    ResourceStore store;
    for (const IconRecipe& recipe : iconRecipes()) benchmark::DoNotOptimize(store.sprite(recipe.name));
  }
  state.SetLabel(std::to_string(iconRecipes().size()) + " icons (64 x 64, the compass 128 x 128), font opened once");
}
BENCHMARK(allIcons)->Unit(benchmark::kMillisecond);

/// A wavy, concave outline of n corners in the ground plane.
std::vector<Vec3> wavyOutline(int n) {
  std::vector<Vec3> outline;
  for (int i = 0; i < n; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * float(i) / float(n);
    const float radius = 100.0f + 25.0f * std::sin(angle * 9.0f);
    outline.emplace_back(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
  }
  return outline;
}

void earClipping(benchmark::State& state) {
  const std::vector<Vec3> outline = wavyOutline(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(triangulateGroundPolygon(outline));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(earClipping)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

void catmullRomFill(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<Vec3> positions;
  for (int i = 0; i < n; ++i) positions.emplace_back(float(i), std::sin(float(i) * 0.3f) * 4.0f, float(i % 7));
  std::vector<Vec3> points(std::size_t(2 * n + 1));
  for (auto _ : state) {
    fillCatmullRom(positions, points);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
  state.SetLabel(std::to_string(n) + " positions into 2n + 1 points");
}
BENCHMARK(catmullRomFill)->Arg(400);

}  // namespace
