// The still picture a headless run composes under the map: in the augmented-reality view the
// map clears its sky to transparent, as a phone host wants it to put the device camera's
// preview under the map's surface; this does the host's part with a JPEG, so that the result
// can be looked at. The map's pixels hold colours premultiplied by their alpha.
#pragma once

#include "engine/gl/RenderTarget.h"
#include "engine/resources/Texture.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace skimap {

/// The frame over the backdrop: each pixel is frame + backdrop x (1 - frame alpha), the
/// backdrop scaled (bilinear) to cover the frame and centred, cropping what overhangs. Rows
/// come bottom first, as the frame's; every alpha of the result is 255.
engine::gl::FramePixels composeOverBackdrop(const engine::gl::FramePixels& frame, const engine::Texture& backdrop);

/// Reads a JPEG file as the backdrop; throws std::runtime_error naming the file when it cannot
/// be read or is not a JPEG.
engine::Texture loadBackdrop(const std::filesystem::path& file);

}  // namespace skimap
