// The person plate templates: the own plate and the friend plate, copied by the people
// component for each person.
//
// Layout (canvas units, y up; the plate object sits at the person's screen point):
//   AccuracyRing   first child, centred on the point; sized and flattened by the people
//                  component (shown always on the own plate, on a friend's only while selected)
//   SelectionRing  a white ring around the picture, scaled to zero unless selected
//   Drawer         a pill in the ring colour that slides out to the right from under the
//                  picture: "Name", "LastSeen", the separator "Line" and the "ReplayButton"
//   Pointer        a small diamond whose lower tip marks the person's point
//   Shadow         a soft shadow under the picture
//   PictureRing    the coloured disc around the picture (second-to-last image), flashing
//                  orange when the person moved; "Picture", the round photo, lies on it
//   Button_invisble  the transparent tap area over the picture (the plate's click)
#pragma once

#include "engine/core/Engine.h"
#include "engine/math/MathTypes.h"

#include <memory>

namespace engine {
class ResourceStore;
struct Texture;
}  // namespace engine

namespace skimap {

/// What tells the two plate templates apart.
struct PersonPlateLook {
  engine::Color ringColour;         ///< picture ring, drawer and accuracy ring colour
  bool accuracyRingShown = false;   ///< the accuracy ring is shown from the start
  const char* name = "FriendPlate";  ///< name of the plate object
};

/// A plate template. `resources` gives the sprites (plain rectangles without it); `picture` is
/// what the plate shows until the people component sets the person's picture.
engine::Template personPlateTemplate(const PersonPlateLook& look, engine::ResourceStore* resources,
                                     std::shared_ptr<const engine::Texture> picture);

/// The grey copy a trail replay leaves at the friend's current place: the plate's picture ring
/// (first child) with the "Picture" on it, and the pointer (second child), at the plate's
/// places; the replay fades and tints them.
engine::Template greyPlateCopyTemplate(engine::ResourceStore* resources);

}  // namespace skimap
