// The UI system: canvas upkeep, the font cache, hit tests and the routing of pointer events.
#include "engine/ui/UiSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/resources/FontLocator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_set>

namespace engine {

namespace {

template <class Handler>
bool hasHandler(const SceneObject& object) {
  // Disabled components don't count, so an event passes on to an ancestor when the nearer handler
  // is switched off.
  return std::any_of(object.components().begin(), object.components().end(), [](const auto& c) {
    return c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get()) != nullptr;
  });
}

// The first object from `from` up through its ancestors with an enabled handler of the kind.
template <class Handler>
SceneObject* bubble(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->parent())
    if (hasHandler<Handler>(*o)) return o;
  return nullptr;
}

// Calls every enabled handler of the kind on the object, each contained like a hook.
template <class Handler, class Call>
void send(Engine& engine, SceneObject* object, const char* hook, Call&& call) {
  if (!object || !object->activeInHierarchy()) return;
  // The receivers are collected before any call, because a handler may change the object's
  // components while they are being walked. Each one is checked again just before its turn, as an
  // earlier handler may have removed or disabled it.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : object->components())
    if (dynamic_cast<Handler*>(c.get())) receivers.emplace_back(c.get());
  for (const auto& ref : receivers) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    engine.guard(*c, hook, [&] { call(*dynamic_cast<Handler*>(c)); });
  }
}

std::vector<Ref<SceneObject>> chainOf(SceneObject* hit) {
  std::vector<Ref<SceneObject>> chain;
  // The hit object comes first and the root last; no hit gives an empty chain.
  for (SceneObject* o = hit; o; o = o->parent()) chain.emplace_back(o);
  return chain;
}

bool contains(const std::vector<Ref<SceneObject>>& chain, const SceneObject* object) {
  return std::any_of(chain.begin(), chain.end(), [&](const Ref<SceneObject>& r) { return r.get() == object; });
}

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// True when the point lies in the convex quad (either winding; edges included).
bool insideQuad(const std::array<Vec2, 4>& q, Vec2 p) {
  bool anyPositive = false, anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    // The sign tells on which side of the edge the point lies. In the square (0,0), (0,1), (1,1),
    // (1,0) the centre is negative for every edge and so inside; (2, 0.5) gives -2 for the first
    // edge and +1 for the third, so it is outside. A point on an edge gives 0 and sets neither
    // flag.
    const float side = cross(q[(i + 1) % 4] - q[i], p - q[i]);
    anyPositive = anyPositive || side > 0;
    anyNegative = anyNegative || side < 0;
  }
  // The cross product of the diagonals is twice the signed area. A quad collapsed to a line or
  // point has 0 and can't be hit, although its edge signs might never conflict.
  const float area = cross(q[2] - q[0], q[3] - q[1]);
  return area != 0 && !(anyPositive && anyNegative);
}

}  // namespace

bool PointerEvent::isOver(const SceneObject& object) const { return hovered && hovered->isDescendantOf(object); }

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

UiSystem::~UiSystem() = default;

void UiSystem::beginFrame() { processFrame(); }

// Forgets presses and hovers without sending any exit, up or end-drag event.
void UiSystem::sceneUnloading() { pointers_.clear(); }

void UiSystem::processFrame() {
  const std::int64_t frame = engine_.time().frameCount;
  // Runs once per frame however often it is called. The frame is marked before the work starts, so
  // a handler that calls back in returns at once as well.
  if (processedFrame_ == frame) return;
  processedFrame_ = frame;
  Input* input = engine_.system<Input>();
  // The order matters: input is applied first, then the canvases are refreshed, and only then are
  // pointers tested against them.
  if (input) input->applyPending();
  refreshCanvases();
  if (input) routePointers(*input);
}

void UiSystem::render() { prepareGlyphsOfChangedTexts(); }

// The same text may be queued several times; prepareGlyphsOfChangedTexts skips the repeats.
void UiSystem::textChanged(Text& text) { changedTexts_.emplace_back(text); }

void UiSystem::prepareGlyphsOfChangedTexts() {
  if (changedTexts_.empty()) return;
  std::vector<GlyphKey> keys;
  std::unordered_set<const Text*> seen;
  for (const Ref<Text>& ref : changedTexts_) {
    const Text* text = ref.get();
    if (text == nullptr || !seen.insert(text).second || text->text().empty()) continue;
    // The pixel size the draw list gives: font size x the element's scale on screen.
    const Vec3 scale = text->sceneObject().transform().lossyScale();
    // This has to follow the same averaging as fillText in the draw list, otherwise glyphs would
    // be prepared at a size that isn't drawn.
    const float pixelsPerUnit = (std::abs(scale.x) + std::abs(scale.y)) * 0.5f;
    try {
      for (const LaidOutGlyph& g : text->layout().glyphs) {
        if (g.font == nullptr) continue;
        const AskedGlyph asked{g.font, g.codepoint, GlyphKey::pixelSizeFor(g.size * pixelsPerUnit)};
        // The set outlasts the call, so a glyph of one face and pixel size is requested only the
        // first time it turns up.
        if (askedGlyphs_.insert(asked).second) keys.push_back({g.font->path().string(), asked.codepoint, asked.pixelSize});
      }
    } catch (const std::exception&) {
      // A text whose font is missing is reported where it is drawn.
    }
  }
  // Texts whose layout threw are dropped too; they are looked at again once textChanged names them
  // anew.
  changedTexts_.clear();
  preparedGlyphs_.prepare(keys);
}

const Font& UiSystem::font(std::string_view name) {
  if (const auto it = fonts_.find(name); it != fonts_.end()) return *it->second;
  // If finding or loading the face throws, nothing is cached and the next call tries again. The
  // map owns each Font through a pointer, so adding further fonts doesn't move one already handed
  // out.
  auto font = std::make_unique<Font>(std::string(name), FontLocator().find(name));
  const Font& ref = *font;
  fonts_.emplace(std::string(name), std::move(font));
  return ref;
}

void UiSystem::addCanvas(Canvas& canvas) {
  // A canvas listed twice would be walked twice, giving duplicate draw items and targets.
  const bool known = std::any_of(canvases_.begin(), canvases_.end(), [&](const Ref<Canvas>& r) { return r.get() == &canvas; });
  if (!known) canvases_.emplace_back(canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &canvas; });
}

std::vector<Canvas*> UiSystem::canvasesInOrder() const {
  std::vector<Canvas*> out;
  for (const auto& ref : canvases_) {
    Canvas* canvas = ref.get();
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    bool nested = false;
    // A canvas below another enabled canvas is not returned on its own. If the outer component is
    // disabled, the inner canvas counts as a root.
    for (const SceneObject* o = canvas->sceneObject().parent(); o && !nested; o = o->parent())
      if (const Canvas* outer = o->getComponent<Canvas>(); outer && outer->isActiveAndEnabled()) nested = true;
    if (!nested) out.push_back(canvas);
  }
  // Being stable, the sort keeps the order of registration among equals: sort orders 1, 0, 1 come
  // out as second, first, third.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
  return out;
}

void UiSystem::refreshCanvases() {
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  for (const auto& ref : canvases_)
    if (Canvas* canvas = ref.get(); canvas && canvas->isActiveAndEnabled()) canvas->refresh();
}

// ---- Hit test ----------------------------------------------------------------------------------

std::vector<UiSystem::Target> UiSystem::collectTargets() const {
  std::vector<Target> targets;
  for (const Canvas* canvas : canvasesInOrder()) {
    detail::walkCanvas(*canvas, [&](const Graphic& graphic, const Rect& area, const detail::WalkState& state) {
      // Targets are gathered in drawing order. Alpha isn't tested, so a graphic left out of the
      // draw list for being transparent can still be hit.
      if (!graphic.raycastTarget() || !state.blocksRaycasts) return;
      targets.push_back({&graphic.sceneObject(), state.corners(area), state.clipped, state.clip});
    });
  }
  return targets;
}

SceneObject* UiSystem::hitAt(const std::vector<Target>& targets, Vec2 point) {
  // Walks from the last drawn target to the first, so the topmost one wins. A point outside a
  // target's clip falls through to whatever lies beneath.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (it->clipped && !it->clip.contains(point)) continue;
    if (insideQuad(it->corners, point)) return it->object;
  }
  return nullptr;
}

SceneObject* UiSystem::raycast(Vec2 screenPoint) const { return hitAt(collectTargets(), screenPoint); }

bool UiSystem::pointerOwnedByUi(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  // pressedOnUi is fixed at the press, so a pointer dragged off the UI stays owned until its
  // release, while pointerOverUi follows the current hit.
  return it != pointers_.end() && it->second.down && it->second.pressedOnUi;
}

bool UiSystem::pointerOverUi(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.hit;
}

// ---- Routing -----------------------------------------------------------------------------------

void UiSystem::routePointers(const Input& input) {
  // Hit tests need the targets only while some pointer is there (no touch: no walk at all).
  const bool pointers = !input.touches().empty() || input.mouse().present || !pointers_.empty();
  if (pointers) targets_ = collectTargets();
  else targets_.clear();
  // Whatever is still unmarked after the touches and the mouse are handled was not reported this
  // frame and is cleaned up below.
  for (auto& [id, state] : pointers_) state.seen = false;
  for (const Touch& touch : input.touches()) {
    PointerState& state = pointers_[touch.id];
    state.id = touch.id;
    state.seen = true;
    const bool down = touch.phase == PointerPhase::Began;
    routePointer(state, down, !touch.lifted(), touch.lifted(), touch.position, touch.delta);
  }
  const MouseState& mouse = input.mouse();
  if (mouse.present) {
    PointerState& state = pointers_[kMousePointerId];
    state.id = kMousePointerId;
    state.seen = true;
    const auto left = static_cast<std::size_t>(MouseButton::Left);
    routePointer(state, mouse.wentDown[left], mouse.held[left], mouse.wentUp[left], mouse.position, mouse.delta);
  }
  // Pointers the input no longer reports (lifted touches) are forgotten.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // The mouse is kept while reported, since it hovers without a button down. A touch is kept
    // only while down, so a lifted one, already released by routePointer, is erased in the same
    // frame.
    if (it->second.seen && (it->first == kMousePointerId || it->second.down)) {
      ++it;
      continue;
    }
    // A pointer that vanished while down still gets its release, using its last known position and
    // hit; the empty hover then sends exits to everything it was over.
    if (it->second.down) release(it->second);
    updateHover(it->second, nullptr);
    it = pointers_.erase(it);
  }
}

void UiSystem::routePointer(PointerState& state, bool down, bool held, bool up, Vec2 position, Vec2 delta) {
  state.position = position;
  state.delta = delta;
  const bool touch = state.id != kMousePointerId;
  SceneObject* hit = hitAt(targets_, position);
  // Hover comes first because press and release read the hit it stores.
  updateHover(state, (touch && !down && !held && !up) ? nullptr : hit);
  if (down) press(state);
  // The frame of the press never drags. Dragging comes before the release, so the last movement is
  // delivered ahead of OnEndDrag.
  if (state.down && !down && delta != Vec2{0}) drag(state);
  if (up && state.down) release(state);
}

void UiSystem::updateHover(PointerState& state, SceneObject* hit) {
  std::vector<Ref<SceneObject>> chain = chainOf(hit);
  // Stored before the event is built, so exit and enter events both report the new hit as hovered.
  state.hit = hit;
  const PointerEvent event = eventFor(state);
  // Only the difference between the chains is notified. Moving from an icon to a label in the same
  // button sends an exit to the icon and an enter to the label, nothing to the button. Exits run
  // from the innermost object outwards, enters from the outermost inwards.
  for (const auto& old : state.hovered)
    if (SceneObject* o = old.get(); o && !contains(chain, o))
      send<PointerExitHandler>(engine_, o, "OnPointerExit", [&](PointerExitHandler& h) { h.onPointerExit(event); });
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (SceneObject* o = it->get(); o && !contains(state.hovered, o))
      send<PointerEnterHandler>(engine_, o, "OnPointerEnter", [&](PointerEnterHandler& h) { h.onPointerEnter(event); });
  // Replaced only now, because the enter test above still needs the old chain.
  state.hovered = std::move(chain);
}

void UiSystem::press(PointerState& state) {
  SceneObject* hit = state.hit.get();
  state.down = true;
  state.pressedOnUi = hit != nullptr;
  state.dragging = false;
  state.pressPosition = state.position;
  state.pressTime = engine_.time().unscaledTime;
  SceneObject* downTarget = bubble<PointerDownHandler>(hit);
  state.clickTarget = bubble<PointerClickHandler>(hit);
  // Without a down handler the click target stands in as the pressed object, so it can still
  // receive OnPointerUp.
  state.pressTarget = downTarget ? downTarget : state.clickTarget.get();
  state.dragTarget = bubble<DragHandler>(hit);
  const PointerEvent event = eventFor(state);
  send<PointerDownHandler>(engine_, downTarget, "OnPointerDown", [&](PointerDownHandler& h) { h.onPointerDown(event); });
}

void UiSystem::drag(PointerState& state) {
  SceneObject* target = state.dragTarget.get();
  if (!target) return;
  if (!state.dragging) {
    // Measures the distance from the press, not the last step: with a threshold of 10, two moves
    // of 6 in one direction start the drag on the second, at 12. That frame sends OnBeginDrag and
    // then OnDrag.
    if (glm::length(state.position - state.pressPosition) < dragThreshold_) return;
    state.dragging = true;
    const PointerEvent begin = eventFor(state);
    send<BeginDragHandler>(engine_, target, "OnBeginDrag", [&](BeginDragHandler& h) { h.onBeginDrag(begin); });
  }
  const PointerEvent event = eventFor(state);
  send<DragHandler>(engine_, target, "OnDrag", [&](DragHandler& h) { h.onDrag(event); });
}

void UiSystem::release(PointerState& state) {
  // Built before the fields are cleared, so the up, click and end-drag handlers still see the
  // pressed object and the dragging flag.
  const PointerEvent event = eventFor(state);
  send<PointerUpHandler>(engine_, state.pressTarget.get(), "OnPointerUp", [&](PointerUpHandler& h) { h.onPointerUp(event); });
  SceneObject* clickTarget = state.clickTarget.get();
  // A click needs the release to lead to the same handler as the press, not to the same graphic:
  // pressing a button's label and letting go over its icon still clicks.
  if (clickTarget && bubble<PointerClickHandler>(state.hit.get()) == clickTarget)
    send<PointerClickHandler>(engine_, clickTarget, "OnPointerClick", [&](PointerClickHandler& h) { h.onPointerClick(event); });
  if (state.dragging)
    send<EndDragHandler>(engine_, state.dragTarget.get(), "OnEndDrag", [&](EndDragHandler& h) { h.onEndDrag(event); });
  // With these cleared, drag and release do nothing more for this pointer until the next press,
  // and pointerOwnedByUi turns false.
  state.down = false;
  state.pressedOnUi = false;
  state.dragging = false;
  state.pressTarget = nullptr;
  state.clickTarget = nullptr;
  state.dragTarget = nullptr;
}

PointerEvent UiSystem::eventFor(const PointerState& state) const {
  PointerEvent e;
  e.pointerId = state.id;
  e.position = state.position;
  e.delta = state.delta;
  e.pressPosition = state.pressPosition;
  e.pressTime = state.pressTime;
  e.hovered = state.hit.get();
  e.pressed = state.pressTarget.get();
  e.dragging = state.dragging;
  return e;
}

}  // namespace engine
