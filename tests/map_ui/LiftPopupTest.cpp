// The lift popup on the map scene with a small area (a chair lift served by the entry point "e"
// and a drag lift without one): the type line for every lift type and capacity, the name line,
// the alternating icon of a hybrid lift, the highlight of the lift and its entry point while the
// popup is open, the state dot, and a tap on the lift marker.
#include "tests/map_camera/MapWithLiftsFixture.h"

#include "camera/MyCameraController.h"
#include "content/Lift.h"
#include "engine/input/Input.h"
#include "engine/lines/Line.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/resources/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "labels/LiftState.h"
#include "labels/VisibilityChecker.h"
#include "ui/Button_LiftLabel.h"
#include "ui/Cluster_Popup.h"
#include "ui/Lift_Popup.h"
#include "ui/WindowMNG.h"

#include <string>
#include <vector>

namespace skimap::testing {
namespace {

// Tests that vary a lift's type, capacity or name edit a copy of it, so the record the area holds
// keeps its values. Tests about the highlight use the shared record itself, because they compare
// its line before and after.
class LiftPopupTest : public MapWithLiftsTest {
 protected:
  LiftPopupTest() { step(5); }
  Lift_Popup& popup() const { return *Lift_Popup::Instance; }
  // Linear search by id over the lifts the highlighting holds. An unknown id gives null, and the
  // tests dereference the result unchecked, so they pass only ids the small area contains.
  std::shared_ptr<Lift> lift(const std::string& id) const {
    for (const auto& l : highlighting().lifts)
      if (l->id == id) return l;
    return nullptr;
  }
  // A copied Lift still refers to the marker of the lift it was copied from, so edited copies open
  // on a real marker of the scene.
  engine::SceneObject& markerOf(const Lift& l) const { return l.marker->sceneObject(); }
  /// Opens the popup as a tap on the lift's marker does.
  void open(const Lift& l, engine::Color state = {1, 1, 1, 1}) {
    // The popup gets its own snapshot of the lift: changing `l` afterwards does not reach an open
    // popup, so a test must open it again to see an edit. The null argument is the icon sprite,
    // which the hybrid test passes explicitly.
    WindowMNG::Instance->OpenLiftPopup(markerOf(l), std::make_shared<const Lift>(l), nullptr, state);
  }
  std::string typeLine() const { return popup().TypeGO->getComponent<engine::Text>()->text(); }
  std::string nameLine() const { return popup().LongNameGO->getComponent<engine::Text>()->text(); }
  /// Name of the sprite the popup's icon shows ("" for none).
  std::string iconShown() const {
    const engine::Sprite* sprite = popup().Icon->getComponent<engine::Image>()->sprite();
    return sprite ? sprite->name : "";
  }
  const engine::Sprite* liftIcon(const char* type) const { return store().findSprite(std::string("icons/lift/") + type); }
  engine::ResourceStore& store() const { return *hub().resources; }
  // The midpoint of two opposite corners is the centre wherever the pivot lies. Its x and y serve
  // directly as the pixel to tap.
  engine::Vec2 centreOf(const engine::SceneObject& object) const {
    const auto corners = engine::RectTransform::of(object)->worldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
};

TEST_F(LiftPopupTest, TypeLineGivesTheLocalisedTypeWithTheCapacityOnlyWhenThereIsOne) {
  struct Case {
    const char* type;
    int capacity;
    const char* line;
  };
  // A capacity above zero adds "for N people", while 0 and -1 both leave the bare type word. Types
  // match by exact case: "chair", "Sessel" and the empty type all fall back to "gondola", whereas
  // "UNKNOWN" has a word of its own.
  const Case cases[] = {
      {"CHAIR", 4, "chair for 4 people"},     {"GONDOLA", 8, "gondola for 8 people"},
      {"HIGHGONDOLA", 80, "highgondola for 80 people"}, {"TRAIN", 120, "train for 120 people"},
      {"MATERIAL", 1, "material for 1 people"}, {"DRAG", 0, "drag"},
      {"HYBRID", -1, "hybrid"},               {"ZIP", 1, "zip for 1 people"},
      {"UNKNOWN", 6, "unknown for 6 people"}, {"chair", 4, "gondola for 4 people"},
      {"", -1, "gondola"},                    {"Sessel", 0, "gondola"},
  };
  Lift l = *lift(kLift);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    l.liftType = c.type;
    l.capacity = c.capacity;
    open(l);
    ASSERT_TRUE(popup().IsWindowOpen());
    EXPECT_EQ(typeLine(), c.line);
    // The expected word is the line up to its first space: "chair for 4 people" gives "chair". For
    // "drag" there is no space, find returns npos, and substr then keeps the whole line.
    EXPECT_EQ(popup().GetLiftTypeTranslation(c.type), std::string(c.line).substr(0, std::string(c.line).find(' ')));
    // Each case opens the same lift, and opening a lift whose popup is already open closes it.
    // Without this call every second case would find the popup shut.
    popup().CloseWindow();
  }
}

TEST_F(LiftPopupTest, NameLineShowsTheShortNameInGreyParenthesesAndNeverAnEmptyName) {
  struct Case {
    const char* name;
    const char* shortName;
    const char* line;
  };
  // The parentheses appear only when both names are present. A short name alone takes the place of
  // the name without them, and with neither the line falls back to the translated type, here
  // "chair".
  const Case cases[] = {
      {"Sessellift Eck", "A", "Sessellift Eck<color='#666666'> (A)</color>"},
      {"Sessellift Eck", "", "Sessellift Eck"},
      {"", "A", "A"},
      {"", "", "chair"},
  };
  Lift l = *lift(kLift);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    l.name = c.name;
    l.shortName = c.shortName;
    open(l);
    EXPECT_EQ(nameLine(), c.line);
    popup().CloseWindow();
  }
  // The grey short name is drawn as such: the rich text keeps the colour tag out of the text.
  EXPECT_TRUE(popup().LongNameGO->getComponent<engine::Text>()->richText());
}

TEST_F(LiftPopupTest, TallNamePushesTheTypeLineDownByAThirdOfItsExtraHeight) {
  Lift l = *lift(kLift);
  l.name = "Telecabina de la Vall d'Incles fins al Refugi del Llac";
  open(l);
  // Measured after opening, since the preferred height depends on the text the popup has just set.
  const float extra = popup().LongNameGO->getComponent<engine::Text>()->preferredHeight() - popup().origNameHeight;
  // Guards the test itself: a name that fits its designed height would give no extra and make the
  // next check prove nothing.
  ASSERT_GT(extra, 0);
  const engine::RectTransform& type = *engine::RectTransform::of(*popup().TypeGO);
  // Up is positive y, so moving down subtracts. With 30 units of extra height the type line would
  // sit 10 below its designed place.
  EXPECT_NEAR(type.anchoredPosition3D().y, popup().origInfoPos.y - extra / 3, 1e-3);
  // The card itself does not grow for a tall name, only the type line moves.
  EXPECT_EQ(engine::RectTransform::of(*popup().BG)->size(), popup().origWinSize);
}

TEST_F(LiftPopupTest, OpenPopupHighlightsTheLiftAndItsEntryPointAndClosingRestoresTheMap) {
  const std::shared_ptr<Lift> chair = lift(kLift);
  engine::Line& line = *chair->line;
  // Colour and width are taken before the popup opens, because the highlight overwrites both on
  // the line.
  const engine::Color ownColour = line.color(0);
  const float ownWidth = line.width(0);
  engine::SceneObject* patch = object("EntryPointAreas/e");
  ASSERT_NE(patch, nullptr);

  open(*chair);
  EXPECT_TRUE(popup().BG->activeSelf());
  EXPECT_EQ(highlighting().lastHL, kLift);
  EXPECT_EQ(line.color(0), highlighting().highlightColor);
  EXPECT_EQ(line.width(0), highlighting().highlightWidth);
  EXPECT_TRUE(MarkerManager::liftNameLabelOf(markerOf(*chair))->activeSelf());
  EXPECT_TRUE(patch->activeSelf());
  EXPECT_FLOAT_EQ(patch->getComponent<engine::MeshRenderer>()->material->color().a, 1);
  EXPECT_FALSE(MyCameraController::Instance->GetEnabled());
  // A steady highlight: it outlasts any blink sequence.
  stepSeconds(8);
  EXPECT_EQ(highlighting().lastHL, kLift);
  EXPECT_EQ(line.color(0), highlighting().highlightColor);

  // The close button closes it and the map looks as before.
  tap(centreOf(*popup().BG->findChild("CloseButton")));
  EXPECT_FALSE(popup().IsWindowOpen());
  EXPECT_FALSE(popup().BG->activeSelf());
  EXPECT_EQ(highlighting().lastHL, "");
  // The restored line is expected to be fully opaque, so only red, green and blue are compared
  // with what it had before.
  EXPECT_EQ(line.color(0), ownColour.withAlpha(1));
  EXPECT_EQ(line.width(0), ownWidth);
  EXPECT_FALSE(MarkerManager::liftNameLabelOf(markerOf(*chair))->activeSelf());
  EXPECT_FALSE(patch->activeSelf());
  EXPECT_TRUE(MyCameraController::Instance->GetEnabled());

  // A lift without an entry point is highlighted alone; the same lift again closes its popup.
  const std::shared_ptr<Lift> drag = lift(kFreeLift);
  open(*drag);
  EXPECT_EQ(highlighting().lastHL, kFreeLift);
  EXPECT_FALSE(patch->activeSelf());
  // A second open for the same lift acts as a toggle, and closing this way must clear the
  // highlight just as the close button does.
  open(*drag);
  EXPECT_FALSE(popup().IsWindowOpen());
  EXPECT_EQ(highlighting().lastHL, "");
}

TEST_F(LiftPopupTest, OneLiftPopupReplacesAnotherAndAnyOtherPopup) {
  // A bare scene object is enough to stand as the cluster's marker, since only the opening and
  // closing of its popup matters here.
  engine::SceneObject& cluster = engine_.createObject("Cluster");
  POIRo hut;
  hut.id = "h";
  hut.name = "Hütte";
  hut.type = "hut";
  WindowMNG::Instance->OpenClusterPopup(cluster, {hut});
  ASSERT_TRUE(Cluster_Popup::Instance->IsWindowOpen());
  open(*lift(kLift));
  EXPECT_FALSE(Cluster_Popup::Instance->IsWindowOpen());
  EXPECT_TRUE(WindowMNG::Instance->IsAnyWindowOpen());
  // Opened while the first lift's popup is still up: a different lift switches the popup instead
  // of toggling it shut, and the highlight moves along with it.
  open(*lift(kFreeLift));
  EXPECT_TRUE(popup().IsWindowOpen());
  EXPECT_EQ(popup().clicked_ID, kFreeLift);
  EXPECT_EQ(highlighting().lastHL, kFreeLift);
  // Closing through the window manager must also remove the highlight, not only hide the card.
  WindowMNG::Instance->CloseAllWindows();
  EXPECT_FALSE(WindowMNG::Instance->IsAnyWindowOpen());
  EXPECT_EQ(highlighting().lastHL, "");
}

TEST_F(LiftPopupTest, HybridLiftsIconAlternatesEvery087SecondsUntilAnotherLiftOpens) {
  Lift hybrid = *lift(kLift);
  hybrid.liftType = "HYBRID";
  open(hybrid);
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    shown.push_back(iconShown());
    // Slightly longer than the 0.87 s period, so exactly one change falls between samples: they
    // are taken at 0, 0.9, 1.8 and 2.7 s, the changes come at 0.87, 1.74 and 2.61 s.
    stepSeconds(0.9);
  }
  EXPECT_EQ(shown[0], shown[2]);
  EXPECT_EQ(shown[1], shown[3]);
  EXPECT_NE(shown[0], shown[1]);
  // Which of the two icons comes first is left open, only the pair is fixed.
  for (const std::string& name : shown) EXPECT_TRUE(name == "icons/lift/CHAIR" || name == "icons/lift/GONDOLA") << name;

  Lift drag = *lift(kFreeLift);
  drag.liftType = "DRAG";
  // Called directly because open() passes no sprite. The hybrid's popup is deliberately left open,
  // so an alternation that kept running would replace the drag icon within the three samples
  // below.
  WindowMNG::Instance->OpenLiftPopup(markerOf(drag), std::make_shared<const Lift>(drag), liftIcon("DRAG"),
                                     {1, 1, 1, 1});
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(iconShown(), "icons/lift/DRAG");
    stepSeconds(0.9);
  }
}

TEST_F(LiftPopupTest, TapOnTheMarkerOpensThePopupWithTheMarkersStateColour) {
  const std::shared_ptr<Lift> chair = lift(kLift);
  engine::SceneObject& marker = markerOf(*chair);
  auto* checker = marker.getComponent<VisibilityChecker>();
  // The lift's state is not known yet: a white dot.
  checker->SetVisible(true, false);
  // The marker's position is already in screen pixels, so x and y are the tap point and z is
  // dropped.
  const engine::Vec3 at = marker.transform().position();
  tap({at.x, at.y});
  ASSERT_TRUE(popup().IsWindowOpen());
  EXPECT_EQ(popup().clicked_ID, kLift);
  EXPECT_EQ(popup().clicked_go.get(), &marker);
  EXPECT_EQ(popup().StateGO->getComponent<engine::Image>()->color(), (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(iconShown(), marker.getComponentInChildren<Button_LiftLabel>()->sprite->name);
  // The click flag must be down again once the tap has ended.
  EXPECT_FALSE(WindowMNG::Instance->windowClicked);
  popup().CloseWindow();

  auto* state = marker.getComponent<LiftState>();
  state->SetState("CLOSED");
  checker->SetVisible(true, false);
  tap({at.x, at.y});
  ASSERT_TRUE(popup().IsWindowOpen());
  EXPECT_EQ(popup().StateGO->getComponent<engine::Image>()->color(), state->color_closed);
  // The popup has to be shut before the last check, otherwise a tap that opens nothing could not
  // be told from one that left it open.
  popup().CloseWindow();

  // A hidden marker opens nothing.
  checker->SetVisible(false, true);
  tap({at.x, at.y});
  EXPECT_FALSE(popup().IsWindowOpen());
}

}  // namespace
}  // namespace skimap::testing
