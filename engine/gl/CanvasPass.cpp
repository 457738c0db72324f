// The UI pass: draw list to batched triangles.
#include "engine/gl/CanvasPass.h"

#include "engine/ui/Font.h"

#include <cmath>
#include <cstring>

namespace engine::gl {
namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Textures are premultiplied on upload; glyph pages hold coverage in their red channel.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uCoverage;
out vec4 outColor;
void main() {
  vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
  if (uCoverage) outColor = tint * texture(uTexture, vUv).r;
  else outColor = texture(uTexture, vUv) * tint;
}
)";

bool sameClip(bool clippedA, const Rect& a, bool clippedB, const Rect& b) {
  return clippedA == clippedB && (!clippedA || a == b);
}

}  // namespace

CanvasPass::CanvasPass(const Engine& engine, TextureCache& textures)
    : engine_(engine),
      textures_(textures),
      program_("canvas", glslSource({kVertexShader}), glslSource({kFragmentShader})),
      vertexArray_(GlVertexArray::make()),
      vertexBuffer_(GlBuffer::make()) {
  glBindVertexArray(vertexArray_.name());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.name());
  vertexAttribute(0, 2, sizeof(Vertex), offsetof(Vertex, position));
  vertexAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, uv));
  vertexAttribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
  glBindVertexArray(0);
}

CanvasPass::Batch& CanvasPass::batchFor(GLuint texture, bool coverage, const UiDrawItem& item) {
  if (!batches_.empty()) {
    Batch& last = batches_.back();
    if (last.texture == texture && last.coverage == coverage &&
        sameClip(last.clipped, last.clip, item.clipped, item.clip)) {
      return last;
    }
  }
  Batch batch;
  batch.texture = texture;
  batch.coverage = coverage;
  batch.clipped = item.clipped;
  batch.clip = item.clip;
  batch.first = GLint(vertices_.size());
  return batches_.emplace_back(batch);
}

void CanvasPass::addTriangles(const UiDrawItem& item) {
  if (item.vertices.empty()) return;
  const GLuint texture = item.texture ? textures_.get(*item.texture) : textures_.solid(255, 255, 255, 255);
  Batch& batch = batchFor(texture, false, item);
  for (const UiVertex& v : item.vertices) {
    vertices_.push_back({v.position, v.uv, v.color.toVec4()});
  }
  batch.count += GLsizei(item.vertices.size());
}

void CanvasPass::addGlyphs(const UiDrawItem& item) {
  // Upright text is snapped to whole pixels, which keeps small labels crisp.
  const bool upright = item.xAxis == Vec2{1, 0} && item.yAxis == Vec2{0, 1};
  for (const UiGlyph& g : item.glyphs) {
    if (g.font == nullptr) continue;
    const AtlasGlyph& glyph = atlas_.glyph(g.font->path(), g.codepoint, int(std::lround(g.pixelSize)));
    if (glyph.width == 0) continue;
    const Vec2 origin = upright ? glm::round(g.origin) : g.origin;
    const Vec2 topLeft = origin + item.xAxis * float(glyph.left) + item.yAxis * float(glyph.top);
    const Vec2 across = item.xAxis * float(glyph.width);
    const Vec2 down = -item.yAxis * float(glyph.height);
    const Vec4 color = g.color.toVec4();
    const Vertex tl{topLeft, glyph.uvMin, color};
    const Vertex tr{topLeft + across, {glyph.uvMax.x, glyph.uvMin.y}, color};
    const Vertex bl{topLeft + down, {glyph.uvMin.x, glyph.uvMax.y}, color};
    const Vertex br{topLeft + across + down, glyph.uvMax, color};
    Batch& batch = batchFor(atlas_.pageTexture(glyph.page), true, item);
    vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
    batch.count += 6;
  }
}

void CanvasPass::collect(const UiDrawItem& item) {
  if (item.kind == GraphicKind::Text) addGlyphs(item);
  else addTriangles(item);
}

void CanvasPass::upload(DrawCounters& counters) {
  const bool same = uploaded_.size() == vertices_.size() &&
                    std::memcmp(uploaded_.data(), vertices_.data(), vertices_.size() * sizeof(Vertex)) == 0;
  if (same) return;
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.name());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  uploaded_ = vertices_;
  ++counters.bufferUploads;
}

void CanvasPass::applyClip(const Batch& batch, const FrameView& view) const {
  if (!batch.clipped) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // The clip is in the engine's screen pixels; the target may have more pixels (high density).
  const float sx = float(view.targetWidth) / float(view.screenWidth);
  const float sy = float(view.targetHeight) / float(view.screenHeight);
  const int x0 = int(std::floor(batch.clip.x * sx));
  const int y0 = int(std::floor(batch.clip.y * sy));
  const int x1 = int(std::ceil(batch.clip.xMax() * sx));
  const int y1 = int(std::ceil(batch.clip.yMax() * sy));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void CanvasPass::draw(const FrameView& view, DrawCounters& counters) {
  list_.buildInto(engine_);
  vertices_.clear();
  batches_.clear();
  for (const UiDrawItem& item : list_.items) collect(item);
  if (batches_.empty()) return;
  upload(counters);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  program_.set("uScreen", Vec2{float(view.screenWidth), float(view.screenHeight)});
  program_.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_.name());
  for (const Batch& batch : batches_) {
    applyClip(batch, view);
    program_.set("uCoverage", batch.coverage ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++counters.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace engine::gl
