// Stepped tasks, delayed calls, clocks and scene reloads over frames with a manual clock.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TaskScheduler.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Steps the engine through frames of chosen length and checks when tasks resume, when delayed
// calls run, how the clocks advance and when a reload replaces the scene. Tasks and delayed calls
// are started on a Worker, whose "Tick" answer stores the current frame number, with -1 meaning it
// has not run. The coroutines write through references to the tests' local variables, so progress
// can be read without asking the handle. The reload tests build their own engines and count in
// static members, which outlive an engine and are therefore reset before use.
class Worker : public Component {
 public:
  Worker() { answer("Tick", [this] { tickedAtFrame = engine().time().frameCount; }); }
  std::int64_t tickedAtFrame = -1;
};

class TasksTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::setEchoToStderr(false); }
  void TearDown() override { Log::setEchoToStderr(true); }
  void frames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) engine.step(dt);
  }
  // Declared before the engine, whose initialiser uses it; the worker in turn needs the engine.
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  Engine engine{{.clock = clock}};
  Worker& worker = engine.createObject("w").addComponent<Worker>();
};

// Never finishes by itself. It counts before it waits, so the start itself adds 1 and each later
// resume adds one more.
Task countFrames(int& counter) {
  for (;;) {
    ++counter;
    co_await nextFrame();
  }
}

Task setAfterScaledSeconds(bool& flag, double seconds) {
  co_await waitSeconds(seconds);
  flag = true;
}

Task setAfterRealSeconds(bool& flag, double seconds) {
  co_await waitRealSeconds(seconds);
  flag = true;
}

// Two coroutines rather than one with a co_await in each branch, which clang 14 cannot split.
Task waitThenSet(bool& flag, double seconds, bool real) {
  // This function is not a coroutine; it passes on the Task of the one it picks, so the caller
  // starts that task directly.
  return real ? setAfterRealSeconds(flag, seconds) : setAfterScaledSeconds(flag, seconds);
}

TEST_F(TasksTest, TaskRunsAtOnceThenOncePerFrame) {
  int counter = 0;
  TaskHandle handle = worker.startTask(countFrames(counter));
  EXPECT_EQ(counter, 1) << "starting runs the task until its first wait";
  frames(3);
  EXPECT_EQ(counter, 4);
  handle.stop();
  EXPECT_FALSE(handle.running());
  frames(3);
  EXPECT_EQ(counter, 4) << "a stopped task never runs again";
}

TEST_F(TasksTest, ScaledWaitFreezesAtTimeScaleZeroWhileRealWaitRuns) {
  bool scaledDone = false;
  bool realDone = false;
  engine.setTimeScale(0);
  worker.startTask(waitThenSet(scaledDone, 0.2, false));
  worker.startTask(waitThenSet(realDone, 0.2, true));
  // 20 steps of 0.02 make 0.4 real seconds, twice the wait, while scaled time stays at 0.
  frames(20);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(realDone);
  EXPECT_DOUBLE_EQ(engine.time().time, 0.0);
  engine.setTimeScale(1);
  // Eleven frames, not ten: ten additions of 0.02 may round to just under 0.2.
  frames(11);
  EXPECT_TRUE(scaledDone);
}

TEST_F(TasksTest, ScaledWaitEndsInTheFirstFrameAtOrPastItsTime) {
  bool done = false;
  worker.startTask(waitThenSet(done, 0.2, false));
  frames(9, 0.02);  // t = 0.18
  EXPECT_FALSE(done);
  frames(2, 0.02);  // t = 0.22
  EXPECT_TRUE(done);
}

TEST_F(TasksTest, EndOfFrameWaitRunsAfterLateUpdateOfTheSameFrame) {
  std::vector<std::string> order;
  class Late : public Component {
   public:
    explicit Late(std::vector<std::string>& o) : Component(kLateUpdate), order(o) {}
    void lateUpdate() override { order.push_back("late"); }
    std::vector<std::string>& order;
  };
  engine.createObject("l").addComponent<Late>(order);
  engine.step(0.02);
  // Drops the "late" entry of the first frame, so the comparison covers only the frame after the
  // task starts.
  order.clear();
  // Takes the vector as a parameter because a coroutine's captures stay in the lambda object,
  // while its parameters are kept in the coroutine's own frame.
  auto task = [](std::vector<std::string>& o) -> Task {
    co_await endOfFrame();
    o.push_back("end");
  };
  worker.startTask(task(order));
  engine.step(0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"late", "end"})) << "started between frames: ends after the next frame's late updates";
  EXPECT_EQ(engine.tasks().runningCount(), 0u);
}

TEST_F(TasksTest, TasksEndWhenTheirObjectBecomesInactiveOrIsDestroyed) {
  int counter = 0;
  TaskHandle handle = worker.startTask(countFrames(counter));
  worker.sceneObject().setActive(false);
  // Deactivation ends the task for good. Activating the object again does not resume it, so the
  // counter stays at 1 until a second task is started.
  EXPECT_FALSE(handle.running());
  frames(2);
  EXPECT_EQ(counter, 1);
  worker.sceneObject().setActive(true);
  TaskHandle again = worker.startTask(countFrames(counter));
  worker.sceneObject().destroy();
  EXPECT_FALSE(again.running());
  // The worker can still be called here because no step has run since destroy(); its memory lasts
  // until the end of the next frame.
  EXPECT_FALSE(worker.startTask(countFrames(counter)).running()) << "no task starts on a destroyed object";
}

TEST_F(TasksTest, TaskCanStopItselfAndAwaitInnerTasks) {
  int inner = 0;
  TaskHandle self;
  auto innerTask = [](int& n) -> Task {
    co_await nextFrame();
    ++n;
  };
  // This lambda captures self by reference, so both the lambda and self must outlive the running
  // task; here both are locals of the test.
  auto outer = [&](int& n) -> Task {
    co_await innerTask(n);
    co_await innerTask(n);
    self.stop();
    ++n;  // still runs: stopping ends the task at its next wait
    co_await nextFrame();
    ++n;
  };
  // The handle is assigned after the task has run to its first wait. That is early enough, since
  // self.stop() is reached only in a later frame.
  self = worker.startTask(outer(inner));
  frames(5);
  // Two inner increments plus the one after stop() make 3. Resuming after the last wait would have
  // made it 4.
  EXPECT_EQ(inner, 3);
  EXPECT_FALSE(self.running());
}

TEST_F(TasksTest, ExceptionInTaskEndsItAndIsLoggedOnce) {
  int exceptions = 0;
  // The comparison yields a bool, which adds 1 for an exception entry and 0 for other types.
  ScopedLogCallback cb([&](const LogEntry& e) { exceptions += e.type == LogType::Exception; });
  auto failing = []() -> Task {
    co_await nextFrame();
    throw std::logic_error("inner failure");
  };
  // The exception passes from the inner task through the one awaiting it. The count of 1 shows
  // that it is not logged at each level.
  auto outer = [&]() -> Task { co_await failing(); };
  TaskHandle h = worker.startTask(outer());
  frames(3);
  EXPECT_EQ(exceptions, 1);
  EXPECT_FALSE(h.running());
}

TEST_F(TasksTest, DelayedCallRunsInTheRightFrameAndCanBeCancelled) {
  engine.step(0.016);
  // Taken just before the call is scheduled. After 0.005 s the 0.01 s delay is not over; after
  // 0.005 + 0.006 = 0.011 s it is, which is the second frame from here.
  const std::int64_t start = engine.time().frameCount;
  worker.invoke("Tick", 0.01f);
  EXPECT_TRUE(worker.isInvoking("Tick"));
  engine.step(0.005);
  EXPECT_EQ(worker.tickedAtFrame, -1);
  engine.step(0.006);
  EXPECT_EQ(worker.tickedAtFrame, start + 2);
  EXPECT_FALSE(worker.isInvoking("Tick"));
  worker.invoke("Tick", 0.01f);
  worker.cancelInvoke("Tick");
  // 0.06 s is well past the delay, so a call that was still pending would have changed the stored
  // frame.
  frames(3);
  EXPECT_EQ(worker.tickedAtFrame, start + 2);
}

TEST_F(TasksTest, ClocksAdvanceWithTheFrameAndTheWallClock) {
  engine.setTimeScale(0.5f);
  // Both wall clock values are compared as differences, so the date the clock starts at does not
  // matter.
  const std::int64_t ticks0 = engine.wallTicks();
  const std::int64_t ms0 = engine.utcMillis();
  frames(10, 0.1);
  // Ten frames of 0.1 s at half scale: 0.5 s of scaled time, 1 s of unscaled and real time, and a
  // scaled delta of 0.05.
  EXPECT_NEAR(engine.time().time, 0.5, 1e-9);
  EXPECT_NEAR(engine.time().unscaledTime, 1.0, 1e-9);
  EXPECT_NEAR(engine.time().realtimeSinceStartup, 1.0, 1e-9);
  EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.05f);
  EXPECT_EQ(engine.utcMillis() - ms0, 1000);
  EXPECT_EQ(engine.wallTicks() - ticks0, 10'000'000) << "100-ns ticks";
  EXPECT_EQ(engine.time().frameCount, 10);
}

struct Counter {
  static int builds;  // class-wide: survives reloads
};
int Counter::builds = 0;

TEST(SceneReloadTest, ReloadRebuildsAtTheEndOfTheFrameAndKeepsClassWideMembers) {
  Log::setEchoToStderr(false);
  Engine engine({.clock = std::make_shared<ManualClock>()});
  Counter::builds = 0;
  const int index = engine.addScene([](Engine& e) {
    ++Counter::builds;
    e.createObject("hub").addComponent<Worker>();
  });
  // Builds the scene before returning, so the object can be looked up on the next line.
  engine.loadScene(index);
  SceneObject* first = engine.find("hub");
  ASSERT_NE(first, nullptr);
  Ref<SceneObject> firstRef(first);
  class Reloader : public Component {
   public:
    Reloader() { answer("ReloadMap", [this] { engine().reloadScene(); }); }
  };
  // The 0.01 s delay runs out within the 0.02 s step, so the reload is requested from inside a
  // frame.
  first->addComponent<Reloader>().invoke("ReloadMap", 0.01f);
  engine.step(0.02);
  // One build from loadScene and one from the reload. The pointer first dangles from here on, so
  // the Ref is asked instead.
  EXPECT_EQ(Counter::builds, 2);
  EXPECT_EQ(engine.sceneLoadCount(), 2);
  EXPECT_FALSE(firstRef) << "the old scene is gone";
  EXPECT_NE(engine.find("hub"), nullptr);
  EXPECT_EQ(engine.buildIndex(), index);
  engine.requestQuit();
  EXPECT_TRUE(engine.quitRequested());
  Log::setEchoToStderr(true);
}

class Updater : public Component {
 public:
  Updater() : Component(kUpdate) {}
  void update() override { ++updates; }
  static inline int updates = 0;  // class-wide: counts the updates of every scene
};

// A reload asked for between frames comes before the next frame: the old scene's components
// see no more updates, the new scene's see that frame.
TEST(SceneReloadTest, AReloadBeforeTheNextFrameLeavesTheOldSceneNoUpdate) {
  Log::setEchoToStderr(false);
  Engine engine({.clock = std::make_shared<ManualClock>()});
  Counter::builds = 0;
  Updater::updates = 0;
  const int index = engine.addScene([](Engine& e) {
    ++Counter::builds;
    e.createObject("hub").addComponent<Updater>();
  });
  engine.loadScene(index);
  Ref<SceneObject> old(engine.find("hub"));
  engine.reloadSceneBeforeNextFrame();
  EXPECT_EQ(Counter::builds, 1) << "not at once";
  // The reload comes first in this step, then the new scene's Updater runs once. An update of the
  // old scene would have raised the shared count to 2.
  engine.step(0.02);
  EXPECT_FALSE(old) << "the old scene is gone";
  EXPECT_EQ(Counter::builds, 2);
  EXPECT_EQ(Updater::updates, 1) << "one update, of the new scene";
  // The request is used up by the first step, so this frame builds nothing.
  engine.step(0.02);
  EXPECT_EQ(Counter::builds, 2);
  Log::setEchoToStderr(true);
}

}  // namespace
