// Pointer events of UI elements over frames: routing by hit test, press, release, click,
// enter, exit and drag, sibling and canvas order, groups and masks.
#include "UiTestSupport.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"

#include <string>
#include <vector>

namespace engine::test {
namespace {

// Records every pointer event it gets, with the name of its object.
class Recorder final : public Component,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler,
                       public PointerEnterHandler,
                       public PointerExitHandler,
                       public BeginDragHandler,
                       public DragHandler,
                       public EndDragHandler {
 public:
  // Keeps a reference, so the log must outlive the recorder's last event. Recorders on several
  // objects write to the same log, which makes the order between objects visible.
  explicit Recorder(std::vector<std::string>& log) : log_(log) {}
  void onPointerDown(const PointerEvent&) override { note("down"); }
  // The object that was pressed gets the release even when the pointer has left it; the suffix
  // records which case it was.
  void onPointerUp(const PointerEvent& e) override { note(e.isOver(sceneObject()) ? "up-over" : "up-away"); }
  void onPointerClick(const PointerEvent&) override { note("click"); }
  void onPointerEnter(const PointerEvent&) override { note("enter"); }
  void onPointerExit(const PointerEvent&) override { note("exit"); }
  void onBeginDrag(const PointerEvent&) override { note("begin-drag"); }
  // Logs the horizontal movement of the frame, cut to a whole number; the vertical part is not
  // recorded.
  void onDrag(const PointerEvent& e) override { note("drag " + std::to_string(int(e.delta.x))); }
  void onEndDrag(const PointerEvent&) override { note("end-drag"); }

 private:
  void note(const std::string& what) { log_.push_back(sceneObject().name() + ":" + what); }
  std::vector<std::string>& log_;
};

class PointerEventsTest : public UiTest {
 protected:
  // A raycast-target image with a recorder, centred at screen point (540 + at.x, 960 + at.y).
  SceneObject& control(SceneObject& parent, const std::string& name, Vec2 at = {0, 0}, Vec2 size = {100, 100}) {
    SceneObject& object = makeElement(parent, name, size, at);
    // The image is what a pointer can hit. The recorder alone would receive nothing.
    object.addComponent<Image>();
    object.addComponent<Recorder>(log_);
    return object;
  }
  Input& input() { return services_.input; }
  // Offsets from the screen centre are pixels here, so they can be compared directly with element
  // sizes and positions.
  static Vec2 screen(Vec2 offset) { return Vec2{540, 960} + offset; }

  std::vector<std::string> log_;
};

TEST_F(PointerEventsTest, TapOnAControlGivesEnterDownUpClickExit) {
  SceneObject& canvas = makeCanvas("Top").sceneObject();
  control(canvas, "Close");
  input().touchDown(1, screen({10, 10}));
  input().touchUp(1, screen({10, 10}));  // the same frame: seen as down, then up in the next
  step();
  EXPECT_EQ(log_, (std::vector<std::string>{"Close:enter", "Close:down"}));
  step();
  // A finger that goes up no longer hovers over anything, so the exit follows the click in the
  // same frame.
  EXPECT_EQ(log_, (std::vector<std::string>{"Close:enter", "Close:down", "Close:up-over", "Close:click", "Close:exit"}));
}

TEST_F(PointerEventsTest, SlidingOffBeforeReleaseCancelsTheClick) {
  SceneObject& canvas = makeCanvas("Top").sceneObject();
  control(canvas, "Close");
  input().touchDown(1, screen({0, 0}));
  step();
  // The control reaches 50 px to each side, so 300 px is far outside.
  input().touchMove(1, screen({300, 0}));
  step();
  input().touchUp(1, screen({300, 0}));
  step();
  // The pressed control stays the target of the drag after the pointer has left it. Both up and
  // end-drag still arrive, but there is no click because the release happened elsewhere.
  EXPECT_EQ(log_, (std::vector<std::string>{"Close:enter", "Close:down", "Close:exit", "Close:begin-drag",
                                            "Close:drag 300", "Close:up-away", "Close:end-drag"}));
}

TEST_F(PointerEventsTest, EventsBubbleToTheNearestHandlerAndEnterTheWholeChain) {
  SceneObject& canvas = makeCanvas("Top").sceneObject();
  SceneObject& marker = control(canvas, "Marker");
  makeElement(marker, "Icon", {40, 40}).addComponent<Image>();  // a hit target without handlers
  // The point lies inside the 40 px icon, so the icon is hit first and the event goes up to its
  // parent, the nearest object with handlers.
  input().touchDown(3, screen({5, 5}));
  step();
  EXPECT_EQ(log_, (std::vector<std::string>{"Marker:enter", "Marker:down"}));
}

TEST_F(PointerEventsTest, SiblingOrderDecidesWhichOverlappingControlIsHit) {
  SceneObject& canvas = makeCanvas("Labels").sceneObject();
  SceneObject& far = control(canvas, "Far");
  SceneObject& near = control(canvas, "Near", {20, 0});
  // The controls cover x from -50 to 50 and from -30 to 70, so the point at 10 lies in both. The
  // later sibling is on top and wins.
  EXPECT_EQ(services_.ui.raycast(screen({10, 0})), &near);
  // Putting Near first in the order leaves Far on top, without changing any position.
  near.setAsFirstSibling();
  EXPECT_EQ(services_.ui.raycast(screen({10, 0})), &far);
  input().touchDown(1, screen({10, 0}));
  step();
  EXPECT_EQ(log_, (std::vector<std::string>{"Far:enter", "Far:down"}));
}

TEST_F(PointerEventsTest, HigherCanvasWinsAndGroupsAndMasksDecideHits) {
  // Both canvases cover the same point, so the second argument of makeCanvas, 0 against 1, decides
  // which one is asked first.
  SceneObject& labels = makeCanvas("Labels", 0).sceneObject();
  SceneObject& top = makeCanvas("Top", 1).sceneObject();
  SceneObject& plate = control(labels, "Plate");
  SceneObject& menu = control(top, "Menu");
  EXPECT_EQ(services_.ui.raycast(screen({0, 0})), &menu);

  CanvasGroup& group = menu.addComponent<CanvasGroup>();
  group.setBlocksRaycasts(false);  // a hidden menu lets touches through
  EXPECT_EQ(services_.ui.raycast(screen({0, 0})), &plate);

  // A mask hides the part of the plate outside it from pointers too.
  plate.setActive(false);
  // The mask reaches 20 px from the centre and its child 100 px. The point (10, 10) is inside
  // both, while (60, 60) is inside the child but cut off by the mask.
  SceneObject& mask = makeElement(labels, "Mask", {40, 40});
  mask.addComponent<RectMask>();
  SceneObject& entry = control(mask, "Entry", {0, 0}, {200, 200});
  EXPECT_EQ(services_.ui.raycast(screen({10, 10})), &entry);
  EXPECT_EQ(services_.ui.raycast(screen({60, 60})), nullptr);

  // Raycast targets only: a transparent tap area is hit, a label with targets off is not.
  entry.getComponent<Image>()->setRaycastTarget(false);
  // With its image no longer a raycast target, the entry is passed over, and nothing else at this
  // point can be hit.
  EXPECT_EQ(services_.ui.raycast(screen({10, 10})), nullptr);
}

TEST_F(PointerEventsTest, DragStartsBeyondTheThresholdAndFollowsThePointer) {
  SceneObject& canvas = makeCanvas("Top").sceneObject();
  control(canvas, "Handle");
  input().touchDown(1, screen({0, 0}));
  step();
  // Four pixels are still below the drag threshold, so this frame logs nothing.
  input().touchMove(1, screen({4, 0}));
  step();
  // Twelve pixels from the press start the drag. The first drag event carries this frame's
  // movement, 12 - 4 = 8, and not the full distance since the press.
  input().touchMove(1, screen({12, 0}));
  step();
  input().touchMove(1, screen({20, 0}));
  step();
  input().touchUp(1, screen({20, 0}));
  step();
  // The release happens over the handle, so a click is sent although a drag took place; the end of
  // the drag follows it.
  EXPECT_EQ(log_, (std::vector<std::string>{"Handle:enter", "Handle:down", "Handle:begin-drag", "Handle:drag 8",
                                            "Handle:drag 8", "Handle:up-over", "Handle:click", "Handle:end-drag",
                                            "Handle:exit"}));
}

TEST_F(PointerEventsTest, MouseHoversAndClicksWithTheLeftButton) {
  SceneObject& canvas = makeCanvas("Top").sceneObject();
  control(canvas, "Button");
  // Starts outside the control, which reaches 50 px, so that the enter comes from the move in the
  // next frame.
  input().mouseMove(screen({200, 0}));
  step();
  input().mouseMove(screen({0, 0}));
  step();
  input().mouseButton(MouseButton::Right, true);  // only the left button presses controls
  step();
  input().mouseButton(MouseButton::Left, true);
  step();
  input().mouseButton(MouseButton::Left, false);
  step();
  // Unlike a finger, the mouse stays over the control after the release, so no exit is logged and
  // the pointer still counts as over the UI.
  EXPECT_EQ(log_, (std::vector<std::string>{"Button:enter", "Button:down", "Button:up-over", "Button:click"}));
  EXPECT_TRUE(services_.ui.pointerOverUi(kMousePointerId));
}

TEST_F(PointerEventsTest, ButtonFiresOnlyWhenInteractable) {
  SceneObject& canvas = makeCanvas("Top").sceneObject();
  SceneObject& object = makeElement(canvas, "Replay");
  object.addComponent<Image>();
  Button& button = object.addComponent<Button>();
  int clicks = 0;
  button.addListener([&] { ++clicks; });
  const auto tap = [&] {
    input().touchDown(1, screen({0, 0}));
    step();
    // Checked while the finger is down: a button that is not interactable must not look pressed
    // either.
    EXPECT_EQ(button.pressed(), button.isInteractable());
    input().touchUp(1, screen({0, 0}));
    step();
  };
  tap();
  EXPECT_EQ(clicks, 1);
  button.setInteractable(false);
  tap();
  EXPECT_EQ(clicks, 1);
  button.setInteractable(true);
  // The button's own flag is true again, but a group that is not interactable still blocks the
  // click.
  object.addComponent<CanvasGroup>().setInteractable(false);
  tap();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, AHandlerThatThrowsIsContainedAndLogged) {
  // Sits on the same object as a recorder, so one press goes to a handler that throws and to one
  // that does not.
  struct Throwing final : Component, PointerDownHandler {
    void onPointerDown(const PointerEvent&) override { throw std::runtime_error("boom"); }
  };
  SceneObject& canvas = makeCanvas("Top").sceneObject();
  SceneObject& object = control(canvas, "Fragile");
  object.addComponent<Throwing>();
  std::vector<LogEntry> entries;
  // Collects each log entry, so the count below also shows that the failure is reported once.
  // Declared after the list it writes to, so it is gone before the list is.
  ScopedLogCallback callback([&](const LogEntry& e) { entries.push_back(e); });
  input().touchDown(1, screen({0, 0}));
  step();
  EXPECT_EQ(log_, (std::vector<std::string>{"Fragile:enter", "Fragile:down"}));  // the other handler still ran
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type, LogType::Exception);
  // The exception's own message has to be part of the logged text, or the log would not tell what
  // went wrong.
  EXPECT_NE(entries[0].text.find("boom"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
