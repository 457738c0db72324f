// The map scene of src/scene on the test data source, and the host's two ways in.
#include "apps/skimap/MapScene.h"

#include "bridge/AppCommunication.h"
#include "bridge/FakeDataSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "scene/MapScene.h"

namespace skimap {

void loadMapScene(engine::Engine& engine, engine::ResourceStore& resources, const std::filesystem::path& dataPath) {
  FakeDataSource::applicationDataPath = dataPath;
  MapSceneOptions options;
  options.resources = &resources;
  engine.loadScene(addMapScene(engine, std::move(options)));
}

void putHostCommand(const std::string& json) { FakeDataSource::MAP_COMMAND = json; }

bool deliverHostMessage(engine::Engine& engine, const std::string& method, const std::string& argument) {
  const AppCommunication* bridge = engine.findObjectOfType<AppCommunication>();
  if (bridge == nullptr) {
    engine::Log::warning("no host bridge object in the scene; message " + method + " not delivered");
    return false;
  }
  if (bridge->sceneObject().sendMessage(method, argument) == 0) {
    engine::Log::warning("the host bridge object \"" + bridge->sceneObject().name() + "\" does not answer " + method);
    return false;
  }
  return true;
}

}  // namespace skimap
