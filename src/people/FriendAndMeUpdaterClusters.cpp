// The people component's grouping of friends: every 0.6 s while the app has focus, the friends
// whose plates would fall on nearly the same spot of the screen are grouped (ClusterForPlate.h).
// The per-frame repositioning stacks a group's plates on a staircase at the group's mean
// position, and the own plate joins the first group it is close to.
#include "people/FriendAndMeUpdater.h"

#include "engine/core/Camera.h"

namespace skimap {
namespace {

// Seconds between two grouping passes.
constexpr double kClusterPeriod = 0.6;

}  // namespace

void FriendAndMeUpdater::CheckFriendCluster() {
  const std::map<std::string, ClusterForPlate> shown = clusterHolder;
  const engine::Vec3 userShown = clusteredUserLoc;
  clusterHolder.clear();
  screenPoints.clear();
  const CreateTerrain* hub = terrain.get();
  if (!lastFriendLocationsRo || !hub) return;  // clusteredUserLoc keeps its value

  // The user counts whenever there is an own location, shown as a plate or not.
  std::optional<engine::Vec3> userPoint;
  if (lastLocationRo) userPoint = hub->GetScreenPosFromLatLon(lastLocationRo->lat, lastLocationRo->lon, plateHeight);
  std::vector<engine::Vec3> points;
  for (const FriendLocationRo& f : lastFriendLocationsRo->locations) {
    points.push_back(hub->GetScreenPosFromLatLon(f.lat, f.lon, plateHeight));
    screenPoints[f.name] = points.back();
  }
  FriendGrouping grouping = groupFriends(lastFriendLocationsRo->locations, points, userPoint, clusterThreshold);
  clusterHolder = std::move(grouping.clusterHolder);
  clusteredUserLoc = grouping.clusteredUserLoc;
  if (clusterHolder != shown || clusteredUserLoc != userShown) groupingNotShown_ = true;
}

engine::Task FriendAndMeUpdater::CheckClusters() {
  for (;;) {
    if (hasMainCamera()) CheckFriendCluster();
    co_await engine::waitSeconds(kClusterPeriod);
    co_await engine::endOfFrame();
  }
}

}  // namespace skimap
