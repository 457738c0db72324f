// Raw images: native sizes.
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

// Takes the size from the texture window in texels; a mirroring negative width or height still
// gives a positive size.
void RawImage::setNativeSize() {
  if (!texture_) return;
  rectTransform().setSize({static_cast<float>(texture_->width) * std::abs(uvRect_.width),
                           static_cast<float>(texture_->height) * std::abs(uvRect_.height)});
}

}  // namespace engine
