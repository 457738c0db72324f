// Small generated textures that are shapes rather than pictures: the line textures (solid band,
// railway dash, lift station mark), the entry point glow and plain UI shapes that the scene
// tints (disc, ring, rounded rectangle, dotted line, accuracy ring, fully transparent).
//
// Line textures run along u (columns) and across v (rows): a line repeats or stretches its
// texture along its length and maps the texture's height onto the line's width.
#pragma once

#include "engine/resources/Texture.h"

#include <string>

namespace engine {

/// White band across the line's width with soft edges, for slope, lift and street lines.
Texture makeLineTexture(std::string name);
/// One period of a railway dash: a dark dash over about half the length and a transparent gap.
Texture makeDashTexture(std::string name);
/// Lift station mark: a dark dot with a white rim, for point lines.
Texture makeStationTexture(std::string name);
/// Golden glow fading out towards the edges of the square, for the entry point patch.
Texture makeEntryPointGlowTexture(std::string name);

/// A texture of the given size in which every pixel is fully transparent.
Texture makeTransparentTexture(std::string name, int size);
/// White anti-aliased disc filling the square.
Texture makeDiscTexture(std::string name, int size);
/// White anti-aliased ring of the given stroke width (pixels) at the square's edge.
Texture makeRingTexture(std::string name, int size, float strokeWidth);
/// White square with rounded corners of the given radius (pixels), for nine-slice panels.
Texture makeRoundedRectTexture(std::string name, int size, float cornerRadius);
/// One white dot in a tile that repeats vertically, for dotted lines.
Texture makeDottedLineTexture(std::string name);
/// Share of a shadowed shape's square that the shape itself fills; the rest holds its shadow.
inline constexpr float kShadowedShapeShare = 0.75f;
/// White disc over a soft drop shadow, for round badges the scene tints (the shadow stays
/// black under any tint).
Texture makeShadowedDiscTexture(std::string name, int size);
/// White rounded square over a soft drop shadow, for nine-slice plates the scene tints.
Texture makeShadowedRoundedRectTexture(std::string name, int size, float cornerRadius);
/// White triangle pointing down with a faint shadow, for the pointer under a label.
Texture makePointerTexture(std::string name, int size);
/// White disc of low opacity with an opaque rim, for position accuracy circles.
Texture makeAccuracyRingTexture(std::string name, int size);

}  // namespace engine
