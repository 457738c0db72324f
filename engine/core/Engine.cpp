// The engine's frame loop, scene management, construction and error containment.
#include "engine/core/Engine.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/TaskScheduler.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace engine {

// ---- Layers ----------------------------------------------------------------------------------

LayerRegistry::LayerRegistry() {
  // Slots 3, 6 and 7 stay unnamed, and define does not fill them: it hands out slots from 8
  // upwards.
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

int LayerRegistry::define(std::string_view name) {
  // Defining a name twice returns the same layer, so callers need not check first.
  if (const int existing = index(name); existing >= 0) return existing;
  for (std::size_t i = 8; i < names_.size(); ++i) {
    if (names_[i].empty()) {
      names_[i] = std::string(name);
      return static_cast<int>(i);
    }
  }
  throw std::length_error("no free layer for \"" + std::string(name) + "\"");
}

int LayerRegistry::index(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (!names_[i].empty() && names_[i] == name) return static_cast<int>(i);
  return -1;
}

// Sets one bit per layer found and skips unknown names: "Default" and "Water" give 1 | 16 = 17.
std::uint32_t LayerRegistry::mask(std::initializer_list<std::string_view> names) const {
  std::uint32_t bits = 0;
  for (const auto name : names)
    if (const int i = index(name); i >= 0) bits |= 1u << i;
  return bits;
}

// ---- Engine ----------------------------------------------------------------------------------

Engine::Engine(EngineConfig config)
    : screen_{config.screenWidth, config.screenHeight, config.dpi},
      clock_(config.clock ? config.clock : std::make_shared<SystemClock>()),
      random_(config.randomSeed),
      physics_(std::make_unique<PhysicsWorld>()),
      tasks_(std::make_unique<TaskScheduler>(*this)),
      delayed_(std::make_unique<DelayedCalls>(*this)) {
  clockStart_ = clock_->realSeconds();
}

Engine::~Engine() {
  // The scene goes first, since unloadScene still calls sceneUnloading on each system.
  unloadScene();
  systems_.clear();
}

// Runs one frame in a fixed order: starts, updates, due tasks and delayed calls, late updates,
// rendering, end-of-frame tasks, and destruction last. Objects marked for destruction during the
// frame therefore exist until its hooks are done.
void Engine::step(double dt) {
  inFrame_ = true;
  // The request is cleared before loading, so a new one made by the scene's builder is kept for
  // the end of this frame.
  if (pendingLoad_ >= 0) loadScene(std::exchange(pendingLoad_, -1));
  advanceClocks(dt);
  for (std::size_t i = 0; i < systems_.size(); ++i) runSystem(*systems_[i], "beginFrame", &EngineSystem::beginFrame);
  runStarts();
  runUpdates(Component::kUpdate);
  tasks_->runDue();
  delayed_->runDue();
  runUpdates(Component::kLateUpdate);
  for (std::size_t i = 0; i < systems_.size(); ++i) runSystem(*systems_[i], "render", &EngineSystem::render);
  tasks_->runEndOfFrame();
  destroyPending();
  // Loading waits until here because it destroys the objects whose hooks ran above.
  if (pendingLoad_ >= 0) {
    const int index = std::exchange(pendingLoad_, -1);
    loadScene(index);
  }
  inFrame_ = false;
}

void Engine::runSystem(EngineSystem& system, const char* stage, void (EngineSystem::*hook)()) {
  try {
    (system.*hook)();
  } catch (...) {
    reportException(demangledTypeName(typeid(system)) + "." + stage);
  }
}

void Engine::advanceClocks(double dt) {
  // A negative step counts as zero, so the game clocks do not run backwards.
  if (dt < 0) dt = 0;
  clock_->advance(dt);
  time_.frameCount += 1;
  time_.unscaledDeltaTime = static_cast<float>(dt);
  time_.unscaledTime += dt;
  // With a timeScale of 0.5, a dt of 0.02 gives a deltaTime of 0.01 while unscaledDeltaTime stays
  // 0.02.
  time_.deltaTime = static_cast<float>(dt * time_.timeScale);
  time_.time += dt * time_.timeScale;
  time_.realtimeSinceStartup = clock_->realSeconds() - clockStart_;
}

void Engine::runStarts() {
  std::vector<Ref<Component>> due;
  // Taking the list over first means that components queued by a start hook wait for the next
  // frame.
  due.swap(starting_);
  for (const auto& ref : due) {
    Component* c = ref.get();
    // A component disabled since it was queued is dropped here; as started_ is still false,
    // setEnabled queues it again later.
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    // Marked before the hook runs, so a component queued twice starts only once.
    c->started_ = true;
    guard(*c, "Start", [&] { c->start(); });
  }
}

void Engine::runUpdates(unsigned hook) {
  const std::size_t count = updating_.size();  // components added meanwhile start next frame
  for (std::size_t i = 0; i < count; ++i) {
    // Fetched by index on each pass, because a hook may add components and so move the list's
    // storage. The reference is empty when the component is gone.
    Component* c = updating_[i].get();
    if (!c || !(c->hooks_ & hook) || !c->started_ || !c->isActiveAndEnabled()) continue;
    if (hook == Component::kUpdate) guard(*c, "Update", [&] { c->update(); });
    else guard(*c, "LateUpdate", [&] { c->lateUpdate(); });
  }
}

void Engine::track(Component& component) {
  if (component.hooks_ & (Component::kUpdate | Component::kLateUpdate)) updating_.emplace_back(component);
}

void Engine::destroyPending() {
  if (!destroyPending_) return;
  destroyPending_ = false;
  std::vector<std::unique_ptr<SceneObject>> gone;
  for (std::size_t i = 0; i < roots_.size();) {
    if (roots_[i]->destroyRequested_) {
      gone.push_back(std::move(roots_[i]));
      // The next root slides into slot i, which is why i does not advance in this branch.
      roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      roots_[i]->collectDestroyed(gone);
      ++i;
    }
  }
  // All OnDestroy hooks run while every collected object still exists, so one may still reach
  // another; the memory is freed only by the clear below.
  for (const auto& object : gone) object->callOnDestroy();
  gone.clear();
  // Has to follow the clear, since references become empty only when their components are gone.
  std::erase_if(updating_, [](const Ref<Component>& r) { return !r; });
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  // Taken before the pointer is moved into a list; the object itself stays at the same address.
  SceneObject& ref = *object;
  ref.parent_ = parent;
  if (parent) parent->children_.push_back(std::move(object));
  else roots_.push_back(std::move(object));
  // Outside construct an object is live at once. Inside, only the top of each new subtree is
  // recorded, as its descendants are reached through it in finishConstruction.
  if (constructionDepth_ == 0) {
    ref.live_ = true;
  } else if (!parent || parent->live_) {
    constructed_.emplace_back(ref);
  }
  ref.updateActiveInHierarchy();
  return ref;
}

void Engine::construct(const std::function<void()>& build) {
  // Calls may nest, as when a scene builder uses instantiate; only the outermost one finishes the
  // construction, so no part wakes before the whole is built.
  ++constructionDepth_;
  try {
    build();
  } catch (...) {
    --constructionDepth_;
    // Objects built before the failure stay in the scene and are activated too, before the
    // exception goes on to the caller.
    if (constructionDepth_ == 0) finishConstruction();
    throw;
  }
  if (--constructionDepth_ == 0) finishConstruction();
}

SceneObject& Engine::instantiate(const Template& subtree, SceneObject* parent) {
  SceneObject* root = nullptr;
  construct([&] { root = &subtree(*this, parent); });
  return *root;
}

void Engine::finishConstruction() {
  std::vector<Ref<SceneObject>> built;
  // Objects recorded by hooks during activation go into a fresh list and not the one being walked.
  built.swap(constructed_);
  // Two passes are needed: everything becomes live before the first subtree is activated, so hooks
  // do not meet half-finished neighbours.
  for (const auto& ref : built)
    if (SceneObject* o = ref.get()) o->setLiveRecursively();
  for (const auto& ref : built)
    if (SceneObject* o = ref.get()) o->activateSubtree();
}

SceneObject* Engine::find(std::string_view name) const {
  SceneObject* found = nullptr;
  for (const auto& root : roots_) {
    root->visit(false, [&](const SceneObject& o) {
      // Returning false ends the visit, so the first match in root order wins.
      if (o.name() == name) found = const_cast<SceneObject*>(&o);
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
  const auto all = findAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& root : roots_)
    root->visit(false, [&](const SceneObject& o) {
      if (o.tag() == tag) out.push_back(const_cast<SceneObject*>(&o));
      return true;
    });
  return out;
}

Camera* Engine::mainCamera() const {
  // When several cameras qualify, the one registered first is chosen.
  for (Camera* camera : cameras_)
    if (camera->isActiveAndEnabled() && camera->sceneObject().tag() == "MainCamera") return camera;
  return nullptr;
}

void Engine::registerCamera(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void Engine::unregisterCamera(Camera& camera) { std::erase(cameras_, &camera); }

int Engine::addScene(SceneBuilder builder) {
  scenes_.push_back(std::move(builder));
  return static_cast<int>(scenes_.size()) - 1;
}

void Engine::loadScene(int buildIndex) {
  // Checked before anything is unloaded, so a bad index leaves the current scene as it was.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size()))
    throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
  unloadScene();
  buildIndex_ = buildIndex;
  ++sceneLoads_;
  // Building inside construct holds back activation until the builder has returned.
  construct([&] { scenes_[static_cast<std::size_t>(buildIndex)](*this); });
}

void Engine::reloadScene() { requestSceneLoad(buildIndex_); }

// Only notes the request: step loads the scene at the start of the next frame, or at the end of
// the current one if a frame is running.
void Engine::reloadSceneBeforeNextFrame() { pendingLoad_ = buildIndex_; }

void Engine::requestSceneLoad(int buildIndex) {
  if (!inFrame_) {
    loadScene(buildIndex);
    return;
  }
  // During a frame the caller may belong to the scene being replaced, so the load is put off to
  // the end of step. A later request overwrites an earlier one.
  pendingLoad_ = buildIndex;
}

void Engine::unloadScene() {
  unloading_ = true;
  for (const auto& system : systems_) system->sceneUnloading();
  for (const auto& root : roots_) root->destroy();
  // Forces the pass below, which returns at once when the flag is not set.
  destroyPending_ = true;
  destroyPending();
  // Cleared after the OnDestroy hooks, so that whatever they started or queued does not carry over
  // into the next scene.
  tasks_->clear();
  delayed_->clear();
  starting_.clear();
  updating_.clear();
  unloading_ = false;
}

void Engine::setFocus(bool focus) {
  focus_ = focus;
  // Targets are collected first, because a handler may create or destroy objects, which must not
  // happen during the walk. Components destroyed meanwhile are skipped through their empty
  // references.
  std::vector<Ref<Component>> targets;
  for (const auto& root : roots_)
    root->visit(false, [&](const SceneObject& o) {
      for (const auto& c : o.components())
        if (c->awoken_ && c->isActiveAndEnabled()) targets.emplace_back(c.get());
      return true;
    });
  for (const auto& ref : targets)
    if (Component* c = ref.get()) guard(*c, "OnApplicationFocus", [&] { c->onApplicationFocus(focus); });
}

// Exceptions from the work end here as a log entry, so the caller carries on.
void Engine::runGuarded(std::string_view unit, const std::function<void()>& work) {
  try {
    work();
  } catch (...) {
    reportException(std::string(unit));
  }
}

void Engine::reportException(const std::string& unit) {
  std::string text;
  try {
    // Rethrows the exception being handled in order to learn its type. This must be called from
    // within a catch block; with no active exception, a bare throw ends the program.
    throw;
  } catch (const std::exception& e) {
    text = demangledTypeName(typeid(e)) + ": " + e.what();
  } catch (...) {
    text = "unknown exception";
  }
  Log::write(LogType::Exception, text, "  at " + unit + "\n");
}

std::string Engine::objectPath(const Component& component) {
  std::string path = component.sceneObject().name();
  // Walks up and puts each parent in front: "Leaf" becomes "Child/Leaf" and then
  // "Root/Child/Leaf".
  for (const SceneObject* p = component.sceneObject().parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

}  // namespace engine
