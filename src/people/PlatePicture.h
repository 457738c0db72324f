// Pictures as the person plates show them: the centred square of the picture, cut round with a
// soft edge, so that any photo fits the plate's round ring.
#pragma once

#include "engine/resources/Texture.h"

namespace skimap {

/// The centred square of a picture with everything outside its inscribed circle transparent
/// (anti-aliased over one pixel). An empty texture stays empty.
engine::Texture roundPicture(const engine::Texture& picture);

}  // namespace skimap
