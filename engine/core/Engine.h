// The engine object: created by an app or a test with a screen size, dpi and clock, and stepped
// frame by frame. It owns the scene (root objects), the clocks, the stepped tasks, the delayed
// calls, the layers, the physics world, the cameras and the pluggable systems (input, UI,
// renderer), and it runs the frame in a fixed order.
//
// Frame order of step(dt):
//   0. a scene reload asked for between frames with reloadSceneBeforeNextFrame
//   1. clocks advance; systems' beginFrame (input, UI pointer events, gestures, in the order
//      the systems were added)
//   2. start hooks of components that became active since the last frame
//   3. update hooks
//   4. stepped tasks whose wait ended (next frame, scaled or real seconds), then delayed calls
//   5. lateUpdate hooks
//   6. systems' render
//   7. stepped tasks waiting for the end of the frame
//   8. deferred destruction
//   9. a pending scene reload
// Start reading at step() in Engine.cpp.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class PhysicsWorld;
class TaskScheduler;
class DelayedCalls;

/// What an app or a test gives the engine.
struct EngineConfig {
  int screenWidth = 1280;           ///< pixels
  int screenHeight = 800;           ///< pixels
  float dpi = 160;                  ///< dots per inch of the screen
  std::shared_ptr<Clock> clock;     ///< real and wall clock; a SystemClock when empty
  std::uint64_t randomSeed = 0x5eed;  ///< seed of the engine's random source
};

/// Screen size and density the map sees.
struct Screen {
  int width = 1280;  ///< pixels
  int height = 800;  ///< pixels
  float dpi = 160;   ///< dots per inch
};

/// Named layers 0..31, as in a project's settings.
class LayerRegistry {
 public:
  LayerRegistry();
  /// Index of a named layer, defining it in the first free slot if new.
  int define(std::string_view name);
  /// Index of a named layer, or -1.
  int index(std::string_view name) const;
  /// Name of a layer index ("" when unnamed).
  const std::string& name(int index) const { return names_.at(static_cast<std::size_t>(index)); }
  /// Mask with the bits of the named layers (unknown names add nothing).
  std::uint32_t mask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, 32> names_;
};

/// A part of the engine that runs in fixed places of every frame (input, UI, renderer).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Frame step 1, before start hooks: read input, deliver pointer events and gestures.
  virtual void beginFrame() {}
  /// Frame step 6: draw.
  virtual void render() {}
  /// Called before the scene is torn down for a reload or at engine destruction.
  virtual void sceneUnloading() {}
};

/// Builds a scene: creates its objects and components.
using SceneBuilder = std::function<void(Engine&)>;
/// Builds a subtree under a parent (nullptr: a root) and returns its root.
using Template = std::function<SceneObject&(Engine&, SceneObject* parent)>;

/// The engine.
class Engine {
 public:
  /// An engine with an empty scene.
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Runs one frame of dt seconds of real time.
  void step(double dt);

  /// The frame clock.
  const Time& time() const { return time_; }
  /// Sets the time scale (0 freezes scaled time and scaled waits).
  void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  /// The real and wall clock.
  Clock& clock() { return *clock_; }
  /// Wall-clock time in 100-nanosecond ticks.
  std::int64_t wallTicks() const { return clock_->wallTicks(); }
  /// Milliseconds since 1970-01-01 UTC.
  std::int64_t utcMillis() const { return clock_->utcMillis(); }
  /// Screen size and dpi.
  Screen& screen() { return screen_; }
  /// Screen size and dpi.
  const Screen& screen() const { return screen_; }
  /// The engine's seedable random source.
  Random& random() { return random_; }
  /// Named layers.
  LayerRegistry& layers() { return layers_; }
  /// Colliders and ray casts.
  PhysicsWorld& physics() { return *physics_; }

  /// Creates an object under a parent (nullptr: a root), active, with no components.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  /// Builds a template's subtree; awake and onEnable of its components run after the whole
  /// subtree exists.
  SceneObject& instantiate(const Template& subtree, SceneObject* parent = nullptr);
  /// Runs a building function; awake and onEnable of everything it created run at its end.
  void construct(const std::function<void()>& build);

  /// Root objects in order.
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  /// First active object with the name, depth-first over the roots.
  SceneObject* find(std::string_view name) const;
  /// First active object with the tag.
  SceneObject* findWithTag(std::string_view tag) const;
  /// All active objects with the tag.
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  /// All components of type T in the scene, depth-first; only active objects unless includeInactive.
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& root : roots_)
      for (T* t : root->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }
  /// First component of type T in the scene.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (const auto& root : roots_)
      if (T* t = root->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  /// The main camera: the first enabled camera on an active object tagged "MainCamera".
  Camera* mainCamera() const;
  /// Cameras register themselves here.
  void registerCamera(Camera& camera);
  /// Cameras unregister themselves here.
  void unregisterCamera(Camera& camera);

  /// Adds a scene builder; returns its build index.
  int addScene(SceneBuilder builder);
  /// Tears down the current scene and builds the scene with the index now.
  void loadScene(int buildIndex);
  /// Reloads the active scene at the end of the frame; class-wide members survive.
  void reloadScene();
  /// Reloads the active scene before anything else of the next frame runs, so the scene that
  /// is replaced does no more work; within a frame, the same as reloadScene. For callers
  /// between frames that must not tear the scene down under the code that is running.
  void reloadSceneBeforeNextFrame();
  /// Loads the scene with the index at the end of the frame.
  void requestSceneLoad(int buildIndex);
  /// Build index of the active scene (-1 before the first load).
  int buildIndex() const { return buildIndex_; }
  /// Number of scene loads so far (tests watch reloads with it).
  int sceneLoadCount() const { return sceneLoads_; }
  /// Asks the application to quit.
  void requestQuit() { quitRequested_ = true; }
  /// True once quit was asked for.
  bool quitRequested() const { return quitRequested_; }

  /// Tells every component of the active objects that the application gained or lost focus.
  void setFocus(bool focus);
  /// The application's focus.
  bool hasFocus() const { return focus_; }

  /// Adds a system; systems run in the order they were added.
  template <class T, class... Args>
  T& addSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
  }
  /// The first system of type T, or nullptr.
  template <class T>
  T* system() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  /// Runs one unit of work; an escaping exception ends only it and is logged once with type
  /// exception, its text and a stack text naming the unit.
  void runGuarded(std::string_view unit, const std::function<void()>& work);
  /// Runs a hook of a component as one unit of work (the unit's name is built only on failure).
  template <class Work>
  void guard(const Component& component, const char* hook, Work&& work) {
    try {
      work();
    } catch (...) {
      reportException(component.className() + "." + hook + " (object \"" + objectPath(component) + "\")");
    }
  }
  /// Logs the exception being handled as one entry of type exception.
  void reportException(const std::string& unit);

  /// The stepped-task scheduler.
  TaskScheduler& tasks() { return *tasks_; }
  /// The delayed calls.
  DelayedCalls& delayedCalls() { return *delayed_; }

  /// True while inside step().
  bool inFrame() const { return inFrame_; }
  /// True while the engine is tearing a scene down (components see onDestroy without a frame).
  bool unloading() const { return unloading_; }

 private:
  friend class SceneObject;
  friend class Component;

  static std::string objectPath(const Component& component);
  void runSystem(EngineSystem& system, const char* stage, void (EngineSystem::*hook)());
  void advanceClocks(double dt);
  void runStarts();
  void runUpdates(unsigned hook);
  void destroyPending();
  void unloadScene();
  void finishConstruction();
  void track(Component& component);
  void queueStart(Component& component) { starting_.push_back(component); }
  void requestDestroy() { destroyPending_ = true; }

  Screen screen_;
  std::shared_ptr<Clock> clock_;
  double clockStart_ = 0;
  Time time_;
  Random random_;
  LayerRegistry layers_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<TaskScheduler> tasks_;
  std::unique_ptr<DelayedCalls> delayed_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Ref<Component>> updating_;      // components with kUpdate or kLateUpdate
  std::vector<Ref<Component>> starting_;      // waiting for their start hook
  std::vector<Camera*> cameras_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<SceneBuilder> scenes_;
  std::vector<Ref<SceneObject>> constructed_;  // roots of subtrees built in the current construction
  int constructionDepth_ = 0;
  int buildIndex_ = -1;
  int pendingLoad_ = -1;
  int sceneLoads_ = 0;
  bool destroyPending_ = false;
  bool quitRequested_ = false;
  bool focus_ = true;
  bool inFrame_ = false;
  bool unloading_ = false;
};

}  // namespace engine
