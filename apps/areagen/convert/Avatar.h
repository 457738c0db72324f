// Small JPEG profile pictures drawn by code: a light head-and-shoulders figure on a coloured
// disc, one colour per person, for the pictures file of the test data.
#pragma once

#include <cstdint>
#include <vector>

namespace skimap::areagen {

/// Pixels per side of an avatar.
inline constexpr int kAvatarSize = 64;

/// The JPEG bytes of the avatar with the given colour (red, green, blue); throws
/// std::runtime_error when the encoder fails.
std::vector<std::uint8_t> avatarJpeg(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace skimap::areagen
