// The map scene as far as the map exists: until the scene builder of src/scene is part of the
// build, the viewer shows an empty sky under a main camera.
#include "apps/skimap/MapScene.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace skimap {

void loadMapScene(engine::Engine& engine, const std::filesystem::path& dataPath) {
  (void)dataPath;
  const int index = engine.addScene([](engine::Engine& e) {
    engine::SceneObject& camera = e.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
  });
  engine.loadScene(index);
}

void putHostCommand(const std::string& json) {
  engine::Log::warning("no test data source in this build; command ignored: " + json);
}

bool deliverHostMessage(engine::Engine& engine, const std::string& method, const std::string& argument) {
  (void)engine;
  engine::Log::warning("no host bridge object in this build; message " + method + "(" + argument + ") ignored");
  return false;
}

}  // namespace skimap
