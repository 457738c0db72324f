// The people's grouping pass: friends spread over a screen, grouped by their screen points.
#include "people/ClusterForPlate.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// n friends on a grid of a 1080 x 1920 screen, every fourth one next to its neighbour, so that
// groups of two form besides the singles; the threshold is a 450-dpi screen's.
void peopleGrouping(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<skimap::FriendLocationRo> friends;
  std::vector<engine::Vec3> points;
  for (int i = 0; i < n; ++i) {
    friends.push_back({"friend " + std::to_string(i), 47.0f + 0.001f * static_cast<float>(i), 10.0f,
                       std::to_string(1481277293542LL + i * 997 % 5000), 5, {}});
    const float x = static_cast<float>((i * 173) % 1080);
    const float y = static_cast<float>((i * 311) % 1920);
    points.push_back(i % 4 == 1 ? points.back() + engine::Vec3{40, 0, 0} : engine::Vec3{x, y, 50});
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(skimap::groupFriends(friends, points, engine::Vec3{540, 960, 50}, 150));
  }
  state.SetComplexityN(n);
}
BENCHMARK(peopleGrouping)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
