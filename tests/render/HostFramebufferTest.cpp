// The host's framebuffer as the map's target: a framebuffer object of one-sample RGBA8 colour
// and depth-stencil renderbuffers lends them (so the terrain is shaded once per pixel on a
// software rasteriser, as in the map's own offscreen target), anything else lends nothing;
// either way the map draws the picture it draws into its own target.
#include "BundledAreaViewer.h"
#include "RenderFixture.h"

#include "engine/gl/GlObjects.h"
#include "engine/gl/HostFramebuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine::gl::testing {
namespace {

constexpr int kSide = 32;

/// A host framebuffer object with a colour and a depth-stencil attachment made by the host.
struct HostObjects {
  GlFramebuffer framebuffer = GlFramebuffer::make();
  GlRenderbuffer color = GlRenderbuffer::make();
  GlRenderbuffer depth = GlRenderbuffer::make();
  GlTexture texture;
};

void attachRenderbuffer(GLenum attachment, const GlRenderbuffer& buffer, GLenum format, int samples) {
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.name());
  if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, kSide, kSide);
  else glRenderbufferStorage(GL_RENDERBUFFER, format, kSide, kSide);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.name());
}

/// The host's objects: a colour renderbuffer of `colorFormat` (or an RGBA8 texture when 0) and a
/// depth-stencil renderbuffer of `depthFormat` attached as depth and stencil, `samples` each.
HostObjects hostFramebuffer(GLenum colorFormat, GLenum depthFormat, int samples) {
  HostObjects host;
  glBindFramebuffer(GL_FRAMEBUFFER, host.framebuffer.name());
  if (colorFormat == 0) {
    host.texture = GlTexture::make();
    glBindTexture(GL_TEXTURE_2D, host.texture.name());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, host.texture.name(), 0);
  } else {
    attachRenderbuffer(GL_COLOR_ATTACHMENT0, host.color, colorFormat, samples);
  }
  const GLenum attachment = depthFormat == GL_DEPTH_COMPONENT24 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;
  attachRenderbuffer(attachment, host.depth, depthFormat, samples);
  EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return host;
}

TEST(HostFramebufferTest, LendsOnlyOneSampleColourAndDepthStencilRenderbuffers) {
  sharedContext();
  struct Case {
    std::string what;
    GLenum color;
    GLenum depth;
    int samples;
    bool lends;
  };
  const Case cases[] = {
      {"RGBA8 and depth-stencil renderbuffers", GL_RGBA8, GL_DEPTH24_STENCIL8, 0, true},
      {"multisampled renderbuffers", GL_RGBA8, GL_DEPTH24_STENCIL8, 4, false},
      {"a colour texture", 0, GL_DEPTH24_STENCIL8, 0, false},
      {"a half-float colour", GL_RGBA16F, GL_DEPTH24_STENCIL8, 0, false},
      {"depth without stencil", GL_RGBA8, GL_DEPTH_COMPONENT24, 0, false},
  };
  for (const Case& c : cases) {
    const HostObjects host = hostFramebuffer(c.color, c.depth, c.samples);
    // The host's own bindings stay as they were.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const RenderTarget::Buffers lent = HostFramebuffer(host.framebuffer.name(), kSide, kSide).singleSampleBuffers();
    if (c.lends) {
      EXPECT_EQ(lent.color, host.color.name()) << c.what;
      EXPECT_EQ(lent.depthStencil, host.depth.name()) << c.what;
    } else {
      EXPECT_EQ(lent.color, 0u) << c.what;
      EXPECT_EQ(lent.depthStencil, 0u) << c.what;
    }
    GLint readBinding = -1, renderbufferBinding = -1;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbufferBinding);
    EXPECT_EQ(readBinding, 0) << c.what;
    EXPECT_EQ(renderbufferBinding, 0) << c.what;
  }
  EXPECT_EQ(HostFramebuffer(0, kSide, kSide).singleSampleBuffers().color, 0u);  // the default framebuffer
}

// The bundled area drawn into a host's framebuffer object is the picture of the map's own
// offscreen target.
TEST(HostFramebufferTest, BundledAreaInAHostFramebufferIsThePictureOfTheOwnTarget) {
  constexpr int kWidth = 320, kHeight = 200;
  sharedContext();
  Log::setEchoToStderr(false);
  const skimap::ViewerOptions options = bundledAreaOptions(kWidth, kHeight);  // the viewer keeps a reference
  OffscreenTarget offscreen(kWidth, kHeight, 1);
  const auto picture = [&](RenderTarget& target) {
    skimap::MapViewer viewer(options, target, std::make_shared<ManualClock>());
    EXPECT_TRUE(stepUntilTheAreaShows(viewer));
    viewer.stepFrame(1.0 / 60);
    return offscreen.readPixels();
  };
  const FramePixels own = picture(offscreen);
  HostFramebuffer host(offscreen.drawFramebuffer(), kWidth, kHeight);  // the same buffers, as a host's
  ASSERT_NE(host.singleSampleBuffers().color, 0u);
  const FramePixels hosts = picture(host);
  Log::setEchoToStderr(true);
  EXPECT_EQ(own.rgba, hosts.rgba);
}

}  // namespace
}  // namespace engine::gl::testing
