// Points of interest: markers made for every point with a label, icons by type, clustering by
// the greedy chain rule over screen distances (depth included), count texts, what a tap on a
// cluster does, disabled points, and "jumpToPoi" flashing the marker or its cluster.
#include "tests/map_labels/PoiFixture.h"

#include "camera/SlopeAndLiftManager.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "labels/POICluster.h"
#include "engine/input/Input.h"
#include "labels/MountainLabel.h"
#include "labels/POILabel.h"

#include <algorithm>

namespace skimap::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

// Places points, has them clustered by CheckAndClusterPOIs and reads the outcome from the markers
// and from labels().poiClusters. The accessors index the area's list in the order the points were
// placed, so place() has to come before them.
class PoiTest : public PoiPlacingTest {
 protected:
  // Looks down at the ground from 60 units up, so that rays through the pixels used below come
  // down to it, as groundAt needs.
  PoiTest() { lookFrom({0, 60, 0}, {0, 0, 200}); }

  // Refers into the current list; the next place() puts another list there, so do not hold the
  // reference across it.
  POIRo& poi(std::size_t i) const { return (*POIRo::all)[i]; }
  // Use it just for points that have a label: the others have no marker, and the result of the
  // cast is dereferenced unchecked.
  POILabel& marker(std::size_t i) const { return *dynamic_cast<POILabel*>(poi(i).marker.get()); }
  // The ids of every cluster, in clustering order.
  std::vector<std::vector<std::string>> clusters() const {
    // Ids are copied out so that whole groupings can be compared by value, the order within each
    // cluster included.
    std::vector<std::vector<std::string>> out;
    for (const auto& cluster : labels().poiClusters) {
      std::vector<std::string> ids;
      for (const POIRo& p : cluster->myPois) ids.push_back(p.id);
      out.push_back(ids);
    }
    return out;
  }
};

TEST_F(PoiTest, MarkersForEveryPointWithALabelAndIconsByType) {
  engine::Sprite hut, other, ticket;
  labels().sprPOIHut = &hut;
  labels().sprPOIOther = &other;
  labels().sprPOITicketoffice = &ticket;
  POIRo unlabelled = poiAt("x", {0, 0, 100});
  // This point keeps its nameLabel and its place in the list. It therefore gets neither a marker
  // nor a name, which makes four of each for five points, and the later points stay at index 2 to
  // 4.
  unlabelled.label.reset();
  place({poiAt("a", {0, 0, 100}, "lodge"), unlabelled, poiAt("b", {30, 0, 120}, "volcano"),
         poiAt("c", {-30, 0, 120}, "ticketshop"), poiAt("d", {-60, 0, 120}, "lodge")});
  EXPECT_EQ(labels().labelsPOIs.size(), 4u);
  EXPECT_EQ(labels().labelsPOInames.size(), 4u);
  EXPECT_FALSE(poi(1).marker);
  EXPECT_EQ(marker(0).sceneObject().name(), "POI: Point a");
  EXPECT_EQ(poi(0).nameLabel->gameObject->name(), "POIname: Point a");
  EXPECT_FALSE(poi(0).nameLabel->gameObject->activeSelf()) << "name labels only in the augmented-reality view";
  EXPECT_EQ(marker(0).GetIcon()->texture, hut.texture);
  // Several types can share an icon, as "lodge" does with the hut. Types without an icon of their
  // own get the general one, and so does "Hut", since case counts.
  EXPECT_EQ(labels().GetSpriteForPOIType("lodge"), &hut);
  EXPECT_EQ(labels().GetSpriteForPOIType("volcano"), &other);
  EXPECT_EQ(labels().GetSpriteForPOIType("ticketshop"), &ticket);
  EXPECT_EQ(labels().GetSpriteForPOIType("Hut"), &other);
  EXPECT_EQ(marker(2).GetType(), "volcano");
  EXPECT_EQ(marker(2).GetID(), "b");
  // Types in the order first placed, each once.
  const auto& types = POIRo::loadedTypes;
  // The list of types is static and can hold entries from earlier tests, so only the relative
  // order and the count of "lodge" are checked.
  const auto lodge = std::find(types.begin(), types.end(), "lodge");
  const auto volcano = std::find(types.begin(), types.end(), "volcano");
  ASSERT_NE(lodge, types.end());
  ASSERT_NE(volcano, types.end());
  EXPECT_LT(lodge, volcano);
  EXPECT_EQ(std::count(types.begin(), types.end(), "lodge"), 1);
  // Returns the entry in the area's own list, not a copy. "c" is at index 3 because the unlabelled
  // point takes index 1.
  EXPECT_EQ(labels().GetPOIRoByID("c"), &poi(3));
  EXPECT_EQ(labels().GetPOIRoByID("nope"), nullptr);
}

TEST_F(PoiTest, ChainedMarkersClusterGreedilyInTheAreasOrder) {
  // A-B 50 px, B-C 55 px, A-C 90 px, D far away: C joins A's group through B.
  const Vec2 a{500, 300}, b{550, 300}, c{590, 262}, d{900, 250};
  // Against the limit of 60, B-C is sqrt(40² + 38²) = 55.2 px and A-C is sqrt(90² + 38²) = 97.7
  // px, so A and C can meet only through B.
  ASSERT_LT(glm::distance(b, c), 60);
  ASSERT_GT(glm::distance(a, c), 60);
  place({poiAt("A", groundAt(a)), poiAt("B", groundAt(b)), poiAt("C", groundAt(c)), poiAt("D", groundAt(d))});
  labels().CheckAndClusterPOIs();
  // The depth counts too; these points lie close enough in depth for the pixels to decide.
  ASSERT_EQ(clusters(), (std::vector<std::vector<std::string>>{{"A", "B", "C"}}));
  POICluster& cluster = *labels().poiClusters[0];
  EXPECT_EQ(cluster.sceneObject().getComponentInChildren<engine::Text>()->text(), "3");
  EXPECT_EQ(marker(0).inCluster.get(), &cluster);
  EXPECT_FALSE(marker(0).childGraphics.front()->sceneObject().activeInHierarchy()) << "clustered: gone at once";
  // A point with no neighbour in reach makes no cluster of one: it keeps its own marker.
  EXPECT_EQ(marker(3).inCluster.get(), nullptr);
  EXPECT_TRUE(marker(3).isVisible);
  // The cluster stands at the mean of its anchors in the world, which is then projected. The mean
  // of their screen positions would differ, as perspective is not linear in depth.
  const Vec3 centre = (poi(0).label->position + poi(1).label->position + poi(2).label->position) / 3.0f;
  EXPECT_NEAR(glm::distance(cluster.mapPosition, centre), 0, 1e-3);
  EXPECT_NEAR(glm::distance(cluster.sceneObject().transform().position(), screenOf(centre)), 0, 1e-3);

  // Clustering anew forgets the old clusters.
  labels().CheckAndClusterPOIs();
  // Still one: a second run that kept the earlier clusters would give two.
  EXPECT_EQ(labels().poiClusters.size(), 1u);
}

TEST_F(PoiTest, LaterPointsAreComparedOnlyWithUntakenLaterOnes) {
  // A-C and B-C close, A-B not: A takes C, and B (compared with later points only) stays alone.
  const Vec2 a{500, 300}, b{600, 300}, c{550, 300};
  // A passes over B at 100 px and takes C at 50. The chain goes on from C, behind which the list
  // ends, and on B's turn C is taken. The order matters: with C listed before B all three would
  // join.
  place({poiAt("A", groundAt(a)), poiAt("B", groundAt(b)), poiAt("C", groundAt(c))});
  labels().CheckAndClusterPOIs();
  EXPECT_EQ(clusters(), (std::vector<std::vector<std::string>>{{"A", "C"}}));
  EXPECT_TRUE(marker(1).isVisible);
}

TEST_F(PoiTest, SameScreenSpot80UnitsApartInDepthDoesNotCluster) {
  lookFrom({0, 0.5f, 0}, {0, 0.5f, 100});
  // Both points lie on one ray from the eye at height 0.5. It drops 0.1 in the first 100 units, so
  // at 180 its height is 0.4 * 1.8 - 0.5 * 0.8 = 0.32.
  place({poiAt("near", {0, 0.4f, 100}), poiAt("far", {0, 0.4f * 180 / 100 + 0.5f * (1 - 180.0f / 100), 180})});
  ASSERT_NEAR(screenOf(poi(0).label->position).x, screenOf(poi(1).label->position).x, 0.01);
  ASSERT_NEAR(screenOf(poi(0).label->position).y, screenOf(poi(1).label->position).y, 0.5);
  // On screen the points coincide; the 80 units between their depths alone exceed the limit of 60.
  labels().CheckAndClusterPOIs();
  EXPECT_TRUE(labels().poiClusters.empty());
}

TEST_F(PoiTest, CountTextsAndWhatATapOnAClusterDoes) {
  EXPECT_EQ(POICluster::CountText(12), "9<size=8>+</size>");
  // Ten is the first count that is cut to a nine with a small plus; nine itself is written
  // plainly.
  EXPECT_EQ(POICluster::CountText(10), "9<size=8>+</size>");
  EXPECT_EQ(POICluster::CountText(9), "9");
  // Twelve points on one spot 60 and 40 units ahead.
  for (float distance : {60.0f, 40.0f}) {
    SCOPED_TRACE(distance);
    lookFrom({0, 10, 0}, {0, 0, 100});
    // On the view axis, so the distance given is the distance from the camera, then raised by 1.
    // The two distances lie on either side of the 50 units that decide between flight and list.
    const Vec3 spot = camera().transform().position() + camera().transform().forward() * distance + Vec3(0, 1, 0);
    std::vector<POIRo> twelve;
    // Twelve points in steps of 0.01 span eleven gaps, which is the 0.11 expected as
    // distanceBetweenPOIs.
    for (int i = 0; i < 12; ++i) twelve.push_back(poiAt(std::to_string(i), spot + Vec3(0.01f * float(i), 0, 0)));
    place(twelve);
    labels().CheckAndClusterPOIs();
    ASSERT_EQ(labels().poiClusters.size(), 1u);
    POICluster& cluster = *labels().poiClusters[0];
    EXPECT_EQ(cluster.GetPoiCnt(), 12);
    EXPECT_EQ(cluster.CalculateFlyToOrPopup(), distance > 50);
    EXPECT_NEAR(cluster.distanceBetweenPOIs, 0.11f, 1e-3);
  }
  std::vector<POIRo> nine;
  // 100 units is well past the distance at which twelve points lead to a flight, so the count
  // alone decides here.
  const Vec3 far = camera().transform().position() + camera().transform().forward() * 100.0f + Vec3(0, 1, 0);
  for (int i = 0; i < 9; ++i) nine.push_back(poiAt(std::to_string(i), far));
  place(nine);
  labels().CheckAndClusterPOIs();
  ASSERT_EQ(labels().poiClusters.size(), 1u);
  EXPECT_FALSE(labels().poiClusters[0]->CalculateFlyToOrPopup()) << "nine or fewer: always the list";
}

TEST_F(PoiTest, DisabledPointsNeverShow) {
  host_->disableAllPois = true;
  // 10 px apart, close enough to cluster if they were enabled. The markers are made all the same,
  // but the clustering leaves them out.
  place({poiAt("A", groundAt({500, 300})), poiAt("B", groundAt({510, 300}))});
  EXPECT_EQ(labels().labelsPOIs.size(), 2u);
  labels().CheckAndClusterPOIs();
  EXPECT_TRUE(labels().poiClusters.empty());
  EXPECT_FALSE(marker(0).isVisible);
  EXPECT_EQ(marker(0).cappingDistance, 0);
  EXPECT_FALSE(poi(0).nameLabel->gameObject->activeSelf());
}

TEST_F(PoiTest, ClusteredPointFlashesItsClusterInsteadOfItsMarker) {
  labels().settleCam = 0;  // no settling: the cluster stays the one made here
  place({poiAt("A", groundAt({500, 300})), poiAt("B", groundAt({520, 300}))});
  labels().CheckAndClusterPOIs();
  ASSERT_EQ(labels().poiClusters.size(), 1u);
  const POICluster& cluster = *labels().poiClusters[0];
  // Half of 5 is rounded up, hence three. The values are set before HighlightAnim starts the
  // flashing.
  CreateTerrain::Instance->slopeAndLiftManager->highlightFlashCount = 5;  // 2.5: three flashes
  const float phase = CreateTerrain::Instance->slopeAndLiftManager->highlightDuration * 0.5f;
  marker(1).HighlightAnim();
  // Stops the engine's scaled time: an animation that ran on it would stay at its first moment and
  // the count below would not reach three.
  engine_.setTimeScale(0);  // the flashes run on real time
  int flashes = 0;
  bool lit = false;
  // Eight phases, counted at 60 steps to a second, leave time after the third flash, so that a
  // surplus one would be counted too.
  for (int frame = 0; frame < int(8 * phase * 60); ++frame) {
    step();
    const bool now = cluster.clusterFlashOverlay->activeSelf();
    // Counts the changes from dark to lit; a flash stays lit over several frames and must count
    // once.
    if (now && !lit) ++flashes;
    lit = now;
    EXPECT_FALSE(marker(1).imgFlashOverlay->sceneObject().activeSelf()) << "the hidden marker does not flash";
  }
  EXPECT_EQ(flashes, 3);
  EXPECT_FALSE(lit);
  // The flashing ends with the overlay off and the cluster itself still shown.
  EXPECT_TRUE(cluster.clusterPOI->activeSelf());
}

TEST_F(PoiTest, JumpToPoiHighlightsThePointAndFliesThere) {
  place({poiAt("A", groundAt({500, 300})), poiAt("B", groundAt({900, 250}))});
  const float before = glm::distance(camera().transform().position(), marker(1).location());
  // Goes in through the hub as a command text, so the parsing and the forwarding to the marker
  // layer are covered as well.
  CreateTerrain::Instance->DoCommandExecution(R"({"command":"jumpToPoi","data1":"B"})");
  EXPECT_EQ(labels().lastPoiHL, "B");
  EXPECT_TRUE(marker(1).animating);
  // Gives the flight time to end. The wide tolerance below checks roughly where the camera stops,
  // not the exact spot.
  stepSeconds(4);
  const float after = glm::distance(camera().transform().position(), marker(1).location());
  EXPECT_LT(after, before);
  EXPECT_NEAR(after, MarkerManager::kPoiFlightDistance, 30);
}

TEST_F(PoiTest, JumpToAPointFlashesItsMarkerUntilTheNextCommand) {
  place({poiAt("A", groundAt({500, 300}))});
  labels().zoomToPoi("A");
  step(3);
  EXPECT_TRUE(marker(0).animating);
  stepSeconds(0.05);
  EXPECT_TRUE(marker(0).imgFlashOverlay->sceneObject().activeSelf());
  // A command that has nothing to do with points ends the highlight too, and at once: no step runs
  // before the checks.
  CreateTerrain::Instance->DoCommandExecution(R"({"command":"pause"})");
  EXPECT_FALSE(marker(0).animating);
  EXPECT_FALSE(marker(0).imgFlashOverlay->sceneObject().activeSelf());
  // An unknown id is ignored, and the last highlighted point stays on record.
  labels().zoomToPoi("unknown");
  EXPECT_EQ(labels().lastPoiHL, "A");
}

}  // namespace
}  // namespace skimap::testing

namespace skimap::testing {
namespace {

// Does without the placing helpers: the points stand at fixed world positions and go straight to
// labels().addPOIs.
class PoiKeysTest : public LabelTest {};

TEST_F(PoiKeysTest, Keys1To3FlyToTheFirstPointsAndNameLabelsFollowTheArView) {
  POIRo first, second;
  first.id = "first", first.name = "Hut", first.type = "hut";
  first.label = Label::make("Hut", {20, 1, 150});
  first.nameLabel = Label::make("Hut", {20, 1, 150});
  // The copy takes over the id and both labels, so all three are replaced; otherwise the second
  // point would stand on the first and answer to its id.
  second = first;
  second.id = "second";
  second.label = Label::make("Hut", {-20, 1, 150});
  second.nameLabel = Label::make("Hut", {-20, 1, 150});
  // addPOIs gets the very list that POIRo::all holds, so the objects it makes can be reached
  // through that list below.
  POIRo::all = std::make_shared<std::vector<POIRo>>(std::vector<POIRo>{first, second});
  labels().addPOIs(*POIRo::all, true);
  engine::Input& input = *engine_.system<engine::Input>();
  input.key(engine::Key::Digit3, true);  // the area has two points: nothing
  step();
  input.key(engine::Key::Digit3, false);
  EXPECT_EQ(labels().lastPoiHL, "");
  // Key 2 stands for the second point in the list. The step is needed because keys are looked at
  // once a frame, and the release afterwards keeps a key from counting as held.
  input.key(engine::Key::Digit2, true);
  step();
  input.key(engine::Key::Digit2, false);
  EXPECT_EQ(labels().lastPoiHL, "second");

  engine::SceneObject& name = *(*POIRo::all)[0].nameLabel->gameObject;
  auto& label = *name.getComponent<PoiNameLabel>();
  // Forces a check, so that the label is found hidden by its rule and not for want of a check.
  label.DoVisibilityCheck();
  EXPECT_FALSE(label.isVisible) << "no name labels outside the augmented-reality view";
  // The switch acts on the objects themselves and at once; no frame has to pass before the name is
  // active or gone.
  labels().SwitchPoiNameLabelsOnOff(true);
  EXPECT_TRUE(name.activeSelf());
  labels().SwitchPoiNameLabelsOnOff(false);
  EXPECT_FALSE(name.activeSelf());
}

}  // namespace
}  // namespace skimap::testing
