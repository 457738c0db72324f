// What the map fuzzers share: the map scene on a headless engine (manual clock, UI systems, no
// GL) with a scripted host, and the check that an area the map does not show was explained in
// the log.
#pragma once

#include "bridge/AppCommunication.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "scene/MapScene.h"
#include "terrain/CreateTerrain.h"
#include "tests/map_bridge/FreshMapProcess.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace skimap::fuzzing {

/// The map scene on a headless engine and a scripted host (see the file comment).
class HeadlessMap {
 public:
  HeadlessMap() : host_(std::make_shared<testing::ScriptedHost>(&engine_)) {
    testing::prepareFreshMap(engine_, host_);
    engine_.loadScene(addMapScene(engine_));
  }
  ~HeadlessMap() { AppCommunication::useService(nullptr); }
  HeadlessMap(const HeadlessMap&) = delete;
  HeadlessMap& operator=(const HeadlessMap&) = delete;

  /// Steps frames of 1/60 s.
  void step(int frames) {
    for (int i = 0; i < frames; ++i) engine_.step(1.0 / 60);
  }
  /// The scripted host.
  testing::ScriptedHost& host() { return *host_; }
  /// The engine.
  engine::Engine& engine() { return engine_; }

 private:
  engine::Engine engine_{{.screenWidth = 800, .screenHeight = 600, .clock = std::make_shared<engine::ManualClock>()}};
  std::shared_ptr<testing::ScriptedHost> host_;
};

/// Counts the log entries that explain a problem (warnings, errors, exceptions).
class ProblemCounter {
 public:
  ProblemCounter()
      : callback_([this](const engine::LogEntry& entry) {
          if (entry.type != engine::LogType::Log) ++count_;
        }) {}
  /// Problems logged so far.
  int count() const { return count_; }

 private:
  int count_ = 0;
  engine::ScopedLogCallback callback_;
};

/// Stops the run with a message, as a failed check.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace skimap::fuzzing
