// Cost of the engine's frame loop: many components of which few ask for per-frame hooks.
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

class Ticker : public engine::Component {
 public:
  Ticker() : Component(kUpdate) {}
  void update() override { ++ticks; }
  long ticks = 0;
};

class Idle : public engine::Component {};

void frameStep(benchmark::State& state) {
  engine::Engine eng({.clock = std::make_shared<engine::ManualClock>()});
  const int idle = static_cast<int>(state.range(0));
  for (int i = 0; i < idle; ++i) eng.createObject("plate").addComponent<Idle>();
  for (int i = 0; i < 50; ++i) eng.createObject("ticker").addComponent<Ticker>();
  for (auto _ : state) eng.step(1.0 / 60);
  state.SetLabel(std::to_string(idle) + " idle components, 50 updating");
}
BENCHMARK(frameStep)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

