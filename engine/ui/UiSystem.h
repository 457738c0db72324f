// The UI layer's engine system: it keeps the canvases in step with the screen, shares the
// fonts, hit-tests pointers and delivers the pointer events of PointerEvents.h, all in frame
// step 1 (after the input of the frame is applied, before gestures and per-frame updates).
//
// Hit test: the canvases in descending sort order, each one's graphics from the last drawn to
// the first; the first enabled raycast-target graphic whose rectangle (rotation and scale
// included, inside every RectMask above it, below no CanvasGroup that blocks no raycasts)
// contains the point is the hit. A pointer that went down on a hit is owned by the UI until it
// lifts: gestures ignore it (pointerOwnedByUi), so a press on a popup button never reaches the
// map.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PreparedGlyphs.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

class Canvas;
class Font;
class Input;
class Text;

/// The UI layer's frame work: canvases, fonts, pointer events.
class UiSystem final : public EngineSystem {
 public:
  /// A UI system for the engine; fonts are looked up by FontLocator in the system's font folders.
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  /// Frame step 1: applies the frame's input if not yet done, refreshes canvases, routes pointers.
  void beginFrame() override;
  /// Before the renderer draws (the UI system is installed first): has the glyphs of the texts
  /// changed since the last frame made on a worker while the 3D passes draw.
  void render() override;
  /// Drops the pointer states (their targets are about to go).
  void sceneUnloading() override;
  /// Does this frame's pointer work unless it was done already (gestures call it first).
  void processFrame();

  /// The font of that name (FontLocator names), opened once and shared; throws
  /// ResourceNotFound when the file is missing.
  const Font& font(std::string_view name);

  /// The topmost raycast-target graphic's object under a screen point, or nullptr.
  SceneObject* raycast(Vec2 screenPoint) const;
  /// True when the pointer went down over a UI element and has not lifted yet.
  bool pointerOwnedByUi(int pointerId) const;
  /// True when the pointer (touch or mouse) is over a UI element now.
  bool pointerOverUi(int pointerId) const;
  /// Pixels a pressed pointer must move before a drag begins (default 10).
  float dragThreshold() const { return dragThreshold_; }
  /// Sets the drag threshold in pixels.
  void setDragThreshold(float pixels) { dragThreshold_ = pixels; }

  /// Notes a text whose string or settings changed (Text does this itself), so that its glyphs
  /// are made ahead before the frame is drawn.
  void textChanged(Text& text);
  /// The glyphs made ahead, for the renderer's glyph atlas.
  PreparedGlyphs& preparedGlyphs() const { return preparedGlyphs_; }

  /// Registers an enabled canvas (Canvas does this itself).
  void addCanvas(Canvas& canvas);
  /// Unregisters a canvas (Canvas does this itself).
  void removeCanvas(Canvas& canvas);
  /// Root canvases in drawing order (ascending sort order, ties in registration order).
  std::vector<Canvas*> canvasesInOrder() const;

 private:
  // What the UI remembers of one pointer between frames.
  struct PointerState {
    int id = 0;
    Vec2 position{0};
    Vec2 delta{0};
    Vec2 pressPosition{0};
    double pressTime = 0;
    bool down = false;
    bool pressedOnUi = false;
    bool dragging = false;
    bool seen = false;                      // reported by the input this frame
    std::vector<Ref<SceneObject>> hovered;  // hit object and its ancestors, innermost first
    Ref<SceneObject> hit;
    Ref<SceneObject> pressTarget;
    Ref<SceneObject> clickTarget;
    Ref<SceneObject> dragTarget;
  };
  // A raycast-target graphic as the hit test sees it.
  struct Target {
    SceneObject* object = nullptr;
    std::array<Vec2, 4> corners{};
    bool clipped = false;
    Rect clip;
  };
  void refreshCanvases();
  std::vector<Target> collectTargets() const;
  static SceneObject* hitAt(const std::vector<Target>& targets, Vec2 point);
  void routePointers(const Input& input);
  void routePointer(PointerState& state, bool down, bool held, bool up, Vec2 position, Vec2 delta);
  void updateHover(PointerState& state, SceneObject* hit);
  void press(PointerState& state);
  void drag(PointerState& state);
  void release(PointerState& state);
  PointerEvent eventFor(const PointerState& state) const;
  void prepareGlyphsOfChangedTexts();

  Engine& engine_;
  std::vector<Ref<Canvas>> canvases_;
  std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts_;
  std::map<int, PointerState> pointers_;
  std::vector<Target> targets_;
  std::int64_t processedFrame_ = -1;
  float dragThreshold_ = 10;
  // A glyph asked for ahead: its font, character and pixel size.
  struct AskedGlyph {
    const Font* font = nullptr;
    char32_t codepoint = 0;
    int pixelSize = 0;
    friend bool operator==(const AskedGlyph&, const AskedGlyph&) = default;
  };
  struct AskedGlyphHash {
    std::size_t operator()(const AskedGlyph& g) const {
      return std::hash<const void*>{}(g.font) ^ (std::size_t(g.codepoint) * 0x9E3779B97F4A7C15ull) ^ std::size_t(g.pixelSize) << 1;
    }
  };
  std::vector<Ref<Text>> changedTexts_;
  std::unordered_set<AskedGlyph, AskedGlyphHash> askedGlyphs_;
  mutable PreparedGlyphs preparedGlyphs_;
};

}  // namespace engine
