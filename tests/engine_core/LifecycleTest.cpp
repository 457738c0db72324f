// Hook order, activation, destruction, templates, messages, delayed calls and exceptions.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace engine;

namespace {

// Checks the component lifecycle by letting components write every hook and message they receive
// into one shared list and comparing that list with the expected sequence. The fixture points this
// global at its own vector, Recorder appends entries such as "A.awake", and take() returns what
// has gathered and empties the vector, so an expectation covers only what happened since the
// previous take. Frames happen only where a test calls engine.step. The exception tests also put a
// CapturedLog in scope before the failing code runs, so that they can count and read what was
// logged.
std::vector<std::string>* journal = nullptr;

// Hands both update flags to the base so that it takes part in both phases of a frame. The "Boom"
// answer throws without a note, so a failing message leaves no trace in the journal and has to be
// observed through the log.
class Recorder : public Component {
 public:
  explicit Recorder(std::string id) : Component(kUpdate | kLateUpdate), id_(std::move(id)) {
    answer("Ping", [this] { note("Ping"); });
    answer<std::string>("Say", [this](const std::string& s) { note("Say:" + s); });
    answer("Boom", [] { throw std::runtime_error("boom"); });
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onApplicationFocus(bool f) override { note(f ? "focus" : "unfocus"); }
  void note(const std::string& what) const {
    // The pointer is null outside a running test. TearDown clears it before the fixture's members
    // are destroyed, so a hook fired while the engine goes away writes nothing.
    if (journal) journal->push_back(id_ + "." + what);
  }

 private:
  std::string id_;
};

struct CapturedLog {
  std::mutex mutex;
  std::vector<LogEntry> entries;
  // Declared last so that it is built after the mutex and the vector its lambda uses and is
  // destroyed before them.
  ScopedLogCallback callback{[this](const LogEntry& e) {
    std::lock_guard lock(mutex);
    entries.push_back(e);
  }};
  int count(LogType type) {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.type == type; }));
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine member already exists at this point, so anything it does while being constructed
    // is not recorded.
    journal = &events;
    Log::setEchoToStderr(false);
  }
  void TearDown() override {
    journal = nullptr;
    Log::setEchoToStderr(true);
  }
  // Moves the entries out and leaves an empty vector in the same place, so the journal pointer
  // stays valid.
  std::vector<std::string> take() { return std::exchange(events, {}); }
  std::vector<std::string> events;
  Engine engine{{.clock = std::make_shared<ManualClock>()}};
};

using Strings = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
  SceneObject& a = engine.createObject("a");
  a.addComponent<Recorder>("A");
  // On an active object awake and enable run inside addComponent. Start waits for the next step,
  // where it comes before the first update.
  EXPECT_EQ(take(), (Strings{"A.awake", "A.enable"}));
  engine.step(0.016);
  EXPECT_EQ(take(), (Strings{"A.start", "A.update", "A.late"}));
  engine.step(0.016);
  EXPECT_EQ(take(), (Strings{"A.update", "A.late"}));
  // Destruction has two halves: disable runs inside destroy(), while the destroy hook waits for
  // the next step. That step gives the object no further update or late update.
  a.destroy();
  EXPECT_EQ(take(), (Strings{"A.disable"}));
  EXPECT_EQ(engine.find("a"), nullptr) << "a destroyed object leaves lookups at once";
  engine.step(0.016);
  EXPECT_EQ(take(), (Strings{"A.destroy"}));
}

TEST_F(LifecycleTest, ConstructionDefersAwakeUntilTheSubtreeExists) {
  // Outside a template addComponent would run awake at once, as the first test shows. Under
  // instantiate the hooks are held back until this function has returned, then run parent before
  // child, with awake and enable paired for each component.
  const Template plate = [](Engine& e, SceneObject* parent) -> SceneObject& {
    SceneObject& root = e.createObject("plate", parent);
    root.addComponent<Recorder>("root");
    root.createChild("icon").addComponent<Recorder>("icon");
    EXPECT_TRUE(journal->empty()) << "no hook may run while the template is being built";
    return root;
  };
  SceneObject& canvas = engine.createObject("canvas");
  SceneObject& made = engine.instantiate(plate, &canvas);
  EXPECT_EQ(made.parent(), &canvas);
  EXPECT_EQ(take(), (Strings{"root.awake", "root.enable", "icon.awake", "icon.enable"}));
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
  SceneObject& parent = engine.createObject("parent");
  SceneObject& child = parent.createChild("child");
  child.addComponent<Recorder>("C");
  engine.step(0.016);
  take();
  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag is untouched; only the value derived from its ancestors changes. That is
  // why activating the parent again is enough to bring the child back.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(take(), (Strings{"C.disable"}));
  engine.step(0.016);
  EXPECT_TRUE(take().empty()) << "inactive objects get no updates";
  parent.setActive(true);
  // Only enable repeats; awake belongs to the first activation.
  EXPECT_EQ(take(), (Strings{"C.enable"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivated) {
  SceneObject& o = engine.createObject("o");
  // Must come before addComponent, or awake and enable would already have run there.
  o.setActive(false);
  o.addComponent<Recorder>("R");
  EXPECT_TRUE(take().empty());
  o.setActive(true);
  EXPECT_EQ(take(), (Strings{"R.awake", "R.enable"}));
}

TEST_F(LifecycleTest, MessagesReachEveryAnsweringComponentAndBroadcastReachesDescendants) {
  SceneObject& root = engine.createObject("root");
  root.addComponent<Recorder>("R1");
  root.addComponent<Recorder>("R2");
  SceneObject& kid = root.createChild("kid");
  kid.addComponent<Recorder>("K");
  SceneObject& hidden = root.createChild("hidden");
  hidden.addComponent<Recorder>("H");
  hidden.setActive(false);
  // Drops the awake and enable entries of all four recorders, and the disable entry of H.
  take();
  // The result counts the receivers on this object alone, so K is not reached. The broadcast below
  // also goes down the tree and gives 3: R1, R2 and K, with H left out because its object is
  // inactive.
  EXPECT_EQ(root.sendMessage("Say", std::string("hi")), 2);
  EXPECT_EQ(take(), (Strings{"R1.Say:hi", "R2.Say:hi"}));
  EXPECT_EQ(root.broadcastMessage("Ping"), 3);
  EXPECT_EQ(take(), (Strings{"R1.Ping", "R2.Ping", "K.Ping"}));
  EXPECT_EQ(root.sendMessage("Unknown"), 0);
}

TEST_F(LifecycleTest, ExceptionEndsOnlyItsUnitAndIsLoggedOnce) {
  class Thrower : public Component {
   public:
    Thrower() : Component(kUpdate) {}
    void update() override { throw std::runtime_error("bad frame"); }
  };
  CapturedLog log;
  engine.createObject("t").addComponent<Thrower>();
  engine.createObject("a").addComponent<Recorder>("A");
  take();
  engine.step(0.016);
  EXPECT_EQ(take(), (Strings{"A.start", "A.update", "A.late"}));
  // An assertion that ends the test, because the lines below index entries[0].
  ASSERT_EQ(log.count(LogType::Exception), 1);
  EXPECT_NE(log.entries[0].text.find("runtime_error: bad frame"), std::string::npos);
  EXPECT_NE(log.entries[0].stackTrace.find("Thrower.Update"), std::string::npos);

  SceneObject& r = engine.createObject("r");
  r.addComponent<Recorder>("B1");
  r.addComponent<Recorder>("B2");
  take();
  EXPECT_EQ(r.sendMessage("Boom"), 2) << "each receiver is its own unit of work";
  // One entry from the frame above plus one for each of the two receivers. A receiver that throws
  // still counts in the result of sendMessage.
  EXPECT_EQ(log.count(LogType::Exception), 3);
}

TEST_F(LifecycleTest, ExceptionInASystemEndsOnlyThatStageOfTheFrame) {
  class FailingSystem : public EngineSystem {
   public:
    void render() override { throw std::runtime_error("no context"); }
  };
  CapturedLog log;
  engine.addSystem<FailingSystem>();
  engine.createObject("a").addComponent<Recorder>("A");
  take();
  engine.step(0.016);
  engine.step(0.016);
  // Two complete frames are journalled although render threw in both, so the failure neither stops
  // the component phases nor removes the system.
  EXPECT_EQ(take(), (Strings{"A.start", "A.update", "A.late", "A.update", "A.late"}));
  EXPECT_EQ(log.count(LogType::Exception), 2) << "logged once per frame it failed in";
}

TEST_F(LifecycleTest, FocusReachesActiveComponents) {
  engine.createObject("a").addComponent<Recorder>("A");
  take();
  engine.setFocus(false);
  engine.setFocus(true);
  // Focus is delivered inside setFocus, without a step.
  EXPECT_EQ(take(), (Strings{"A.unfocus", "A.focus"}));
}

TEST_F(LifecycleTest, SiblingOrderOperationsClampAndReorder) {
  SceneObject& p = engine.createObject("p");
  SceneObject& a = p.createChild("a");
  SceneObject& b = p.createChild("b");
  SceneObject& c = p.createChild("c");
  // The order goes from a, b, c to c, a, b. Index 99 is then clamped to 2, giving a, b, c, and
  // moving a to 1 gives b, a, c.
  c.setAsFirstSibling();
  EXPECT_EQ(p.child(0).name(), "c");
  c.setSiblingIndex(99);
  EXPECT_EQ(c.siblingIndex(), 2) << "an index beyond the last makes it last";
  a.setSiblingIndex(1);
  EXPECT_EQ(p.child(0).name(), "b");
  EXPECT_EQ(p.child(1).name(), "a");
  EXPECT_EQ(b.siblingIndex(), 0);
  EXPECT_EQ(p.findChild("a"), &a);
}

TEST_F(LifecycleTest, FindByNameAndTagSkipsInactive) {
  SceneObject& cam = engine.createObject("Main Camera");
  cam.setTag("MainCamera");
  SceneObject& off = engine.createObject("off");
  off.setTag("Draggable");
  off.setActive(false);
  EXPECT_EQ(engine.findWithTag("MainCamera"), &cam);
  EXPECT_EQ(engine.findWithTag("Draggable"), nullptr);
  EXPECT_EQ(engine.find("off"), nullptr);
}

TEST_F(LifecycleTest, ParentingKeepsWorldOrLocalValues) {
  SceneObject& p = engine.createObject("p");
  p.transform().setPosition({10, 0, 0});
  SceneObject& a = engine.createObject("a");
  a.transform().setPosition({1, 2, 3});
  a.setParent(&p, true);
  EXPECT_NEAR(a.transform().position().x, 1, 1e-5);
  // Keeping the world position makes the local x 1 - 10 = -9. Without it, below, the local x stays
  // 1 and the world x becomes 10 + 1 = 11.
  EXPECT_NEAR(a.transform().localPosition().x, -9, 1e-5);
  SceneObject& b = engine.createObject("b");
  b.transform().setPosition({1, 2, 3});
  b.setParent(&p, false);
  EXPECT_NEAR(b.transform().localPosition().x, 1, 1e-5);
  EXPECT_NEAR(b.transform().position().x, 11, 1e-5);
}

TEST_F(LifecycleTest, RefsTurnNullAfterDestruction) {
  SceneObject& o = engine.createObject("o");
  Recorder& r = o.addComponent<Recorder>("R");
  Ref<SceneObject> objectRef(o);
  Ref<Recorder> componentRef(r);
  o.destroy();
  EXPECT_TRUE(objectRef) << "the memory lives until the end of the frame";
  // After this step the plain references o and r dangle; only the Refs may still be asked.
  engine.step(0.016);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
}

}  // namespace
