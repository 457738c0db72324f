// Small building blocks of the map scene's UI templates (plates, markers, labels).
#pragma once

#include "engine/math/MathTypes.h"

#include <string_view>

namespace engine {
class Engine;
class Image;
class ResourceStore;
class SceneObject;
struct Sprite;
}  // namespace engine

namespace skimap::ui_parts {

/// A sprite of the resource store by its name (null without a store or without that sprite).
const engine::Sprite* sprite(engine::ResourceStore* resources, std::string_view name);

/// A root object with a screen canvas of constant physical size, drawn in its sort order.
engine::SceneObject& screenCanvas(engine::Engine& engine, const char* name, int sortOrder = 0);

/// A UI element of a size, centred on its parent's pivot at an offset.
engine::SceneObject& element(engine::SceneObject& parent, const char* name, engine::Vec2 size,
                             engine::Vec2 position = {0, 0});

/// A decorative image on an element: a sprite (a plain rectangle without one) in a colour,
/// taking no taps.
engine::Image& image(engine::SceneObject& object, const engine::Sprite* sprite, const engine::Color& colour);

}  // namespace skimap::ui_parts
