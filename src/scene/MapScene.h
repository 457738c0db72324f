// The map scene: which objects exist, their components and the references between them that a
// scene file would hold. The scene is built by a scene builder registered with the engine, so
// that a reload (a changed area, a crash restart) builds it again from scratch.
//
// Objects of the scene as far as the map exists:
//   "AppCommunication"  the host bridge object; the host app addresses its named messages here
//   "ExceptionHandler"  the crash reporter (listening before the others wake)
//   "Main Camera"       the camera, tagged "MainCamera"
//   "Map"               the hub CreateTerrain, the string provider LocalizedStringProvider and
//                       the highlighting component SlopeAndLiftManager
//   "CameraController"  the camera controller, tagged "Draggable", with its gestures and
//                       "DragHelper", its drag plane
//   "MapControlsCanvas" the on-map controls: "Compass" (NavigationScene.h)
//   "LoadingCanvas"     the loading screen: "LoadingTextBG" with the texts "LoadingText" and
//                       "AreaNameText", shown from the start while the map waits for its area
//   "ItemCanvas"        the person plates (own and friends)
//   "FriendAndMeUpdater"  the people component with its plate templates
//   "PopupCanvas"       the popups: "POI_Popup" (PopupScene.h)
//   "WindowMNG"         the window manager of the popups
//   "CommandInjector"   only when asked for (desktop runs that play the host's command queue)
#pragma once

#include "engine/core/Engine.h"

#include <functional>

namespace engine {
class ResourceStore;
}

namespace skimap {

class CreateTerrain;

/// What a map scene is built with.
struct MapSceneOptions {
  /// Resources for the terrain textures and the loading screen; none in tests that do not
  /// look at them (textures then stay unset).
  engine::ResourceStore* resources = nullptr;
  /// Adds the command injector that alternates pause and resume every 5 seconds.
  bool commandInjector = false;
  /// Runs after the map's own objects are built, for the parts of the map that later set-ups
  /// add (their objects, and the references the hub holds to them).
  std::function<void(engine::Engine&, CreateTerrain&)> extend;
};

/// Builds the map scene into the engine (called by the engine on every load of the scene).
void buildMapScene(engine::Engine& engine, const MapSceneOptions& options);

/// Registers the map scene with the engine and returns its build index.
int addMapScene(engine::Engine& engine, MapSceneOptions options = {});

}  // namespace skimap
