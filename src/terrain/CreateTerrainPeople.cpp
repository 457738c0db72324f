// The hub's calls into the people component: the jump to a person and the clean-up before
// an area change. A scene without the people component skips both.
#include "people/FriendAndMeUpdater.h"
#include "terrain/CreateTerrain.h"

namespace skimap {

void CreateTerrain::JumpToFriend(const std::string& name) {
  if (FriendAndMeUpdater* people = friendAndMeUpdater.get()) people->zoomToFriend(name);
}

void CreateTerrain::PeopleAreaChanging() {
  if (FriendAndMeUpdater* people = friendAndMeUpdater.get()) people->mapAreaChanging();
}

}  // namespace skimap
