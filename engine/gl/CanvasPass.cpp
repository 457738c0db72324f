// The UI pass: draw list to batched triangles.
#include "engine/gl/CanvasPass.h"

#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::gl {
namespace {

// Each frame draw() rebuilds the item list, and collect() turns the items into vertices in
// pieceVertices_, where addPiece() gives every run with one texture a batch number from plan_.
// arrange() then regroups the vertices by batch, upload() sends them if they changed, and one draw
// call follows per batch. The order matters, because batch sizes are known only after the last
// item. One program serves images and text, so both can share a call.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCoverage;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out float vCoverage;
void main() {
  vUv = aUv;
  vColor = aColor;
  vCoverage = aCoverage;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Textures are premultiplied on upload; glyph pages hold coverage in their red channel. A
// draw call binds an image texture and a glyph page; each triangle says which one it reads.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vCoverage;
uniform sampler2D uTexture;
uniform sampler2D uGlyphs;
out vec4 outColor;
void main() {
  vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
  if (vCoverage > 0.5) outColor = tint * texture(uGlyphs, vUv).r;
  else outColor = texture(uTexture, vUv) * tint;
}
)";

// White for the images without a texture, sampled like the icons (mipmapped, clamped): a
// software rasteriser then runs the same compiled shader for both, instead of compiling one
// more variant of it at the first frame.
Texture untexturedWhite() {
  Texture white = Texture::blank("canvas white", 4, 4);
  // All four bytes are 255, so a texel multiplied by the tint gives the tint itself, premultiplied
  // or not.
  std::fill(white.rgba.begin(), white.rgba.end(), std::uint8_t(255));
  white.wrap = TextureWrap::Clamp;
  white.mipmaps = true;
  return white;
}

}  // namespace

CanvasPass::CanvasPass(const Engine& engine, TextureCache& textures)
    : engine_(engine),
      textures_(textures),
      white_(untexturedWhite()),
      program_("canvas", glslSource({kVertexShader}), glslSource({kFragmentShader})),
      vertexArray_(GlVertexArray::make()),
      vertexBuffer_(GlBuffer::make()) {
  // The vertex array records this layout together with the bound buffer, so draw() binds only the
  // vertex array. Attribute numbers match the locations in the vertex shader.
  glBindVertexArray(vertexArray_.name());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.name());
  vertexAttribute(0, 2, sizeof(Vertex), offsetof(Vertex, position));
  vertexAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, uv));
  vertexAttribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
  vertexAttribute(3, 1, sizeof(Vertex), offsetof(Vertex, coverage));
  glBindVertexArray(0);
}

void CanvasPass::addPiece(GLuint texture, bool coverage, const UiDrawItem& item, std::size_t first) {
  if (first == pieceVertices_.size()) return;
  const CanvasPieceKey key{texture, coverage, item.clipped, item.clip};
  // The box grows from the first vertex, not from zero, which would stretch it to the screen's
  // origin. The empty run was turned away above, so that vertex exists.
  CanvasBox box{pieceVertices_[first].position, pieceVertices_[first].position};
  for (std::size_t i = first + 1; i < pieceVertices_.size(); ++i) {
    box.min = glm::min(box.min, pieceVertices_[i].position);
    box.max = glm::max(box.max, pieceVertices_[i].position);
  }
  pieces_.push_back({plan_.add(key, box), first, pieceVertices_.size() - first});
}

void CanvasPass::addTriangles(const UiDrawItem& item) {
  if (item.vertices.empty()) return;
  const GLuint texture = textures_.get(item.texture ? *item.texture : white_);
  const std::size_t first = pieceVertices_.size();
  for (const UiVertex& v : item.vertices) {
    pieceVertices_.push_back({v.position, v.uv, v.color.toVec4(), 0});
  }
  addPiece(texture, false, item, first);
}

void CanvasPass::addGlyphs(const UiDrawItem& item) {
  // Upright text is snapped to whole pixels, which keeps small labels crisp.
  const bool upright = item.xAxis == Vec2{1, 0} && item.yAxis == Vec2{0, 1};
  int page = -1;  // of the piece being filled
  std::size_t first = pieceVertices_.size();
  for (const UiGlyph& g : item.glyphs) {
    if (g.font == nullptr) continue;
    const AtlasGlyph& glyph =
        atlas_.glyph(g.font->path(), g.codepoint, GlyphKey::pixelSizeFor(g.pixelSize), prepared_);
    // A glyph without width needs no quad. Skipping it before the page test keeps it from
    // splitting the piece.
    if (glyph.width == 0) continue;
    // A draw call reads one glyph page, so a change of page closes the piece. Glyphs on pages 0, 0
    // and 1 give pieces of 12 and 6 vertices, the last one closed after the loop.
    if (glyph.page != page) {
      if (page >= 0) addPiece(atlas_.pageTexture(page), true, item, first);
      page = glyph.page;
      first = pieceVertices_.size();
    }
    const Vec2 origin = upright ? glm::round(g.origin) : g.origin;
    // Screen y grows upward, so the quad hangs down from its top edge. For upright text at (10.4,
    // 20.6) with left 1, top 7, width 5 and height 7, the origin rounds to (10, 21) and the quad
    // runs from (11, 28) to (16, 21).
    const Vec2 topLeft = origin + item.xAxis * float(glyph.left) + item.yAxis * float(glyph.top);
    const Vec2 across = item.xAxis * float(glyph.width);
    const Vec2 down = -item.yAxis * float(glyph.height);
    const Vec4 color = g.color.toVec4();
    const Vertex tl{topLeft, glyph.uvMin, color, 1};
    const Vertex tr{topLeft + across, {glyph.uvMax.x, glyph.uvMin.y}, color, 1};
    const Vertex bl{topLeft + down, {glyph.uvMin.x, glyph.uvMax.y}, color, 1};
    const Vertex br{topLeft + across + down, glyph.uvMax, color, 1};
    pieceVertices_.insert(pieceVertices_.end(), {tl, tr, br, tl, br, bl});
  }
  if (page >= 0) addPiece(atlas_.pageTexture(page), true, item, first);
}

void CanvasPass::collect(const UiDrawItem& item) {
  if (item.kind == GraphicKind::Text) addGlyphs(item);
  else addTriangles(item);
}

// Works as a counting sort: sum the vertices per batch, turn the sums into start offsets, then
// copy each piece to its batch's next free place. Pieces of 6, 12 and 6 vertices in batches 0, 1
// and 0 give starts 0 and 12, and the third piece lands at 6. Pieces of one batch keep their item
// order, so later ones still blend over earlier ones.
void CanvasPass::arrange() {
  const std::vector<CanvasBatchKey>& keys = plan_.keys();
  batches_.assign(keys.size(), Batch{});
  for (std::size_t i = 0; i < keys.size(); ++i) batches_[i].key = keys[i];
  for (const Piece& piece : pieces_) batches_[std::size_t(piece.batch)].count += GLsizei(piece.count);
  GLint first = 0;
  for (Batch& batch : batches_) {
    batch.first = first;
    first += batch.count;
  }
  vertices_.resize(std::size_t(first));
  std::vector<GLint> next(batches_.size());
  for (std::size_t i = 0; i < batches_.size(); ++i) next[i] = batches_[i].first;
  for (const Piece& piece : pieces_) {
    GLint& at = next[std::size_t(piece.batch)];
    std::copy_n(pieceVertices_.begin() + std::ptrdiff_t(piece.first), piece.count, vertices_.begin() + at);
    at += GLint(piece.count);
  }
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

void CanvasPass::bindTexture(int unit, GLuint texture) {
  glActiveTexture(GLenum(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, texture);
}

void CanvasPass::bindFirstTextures() {
  // Both samplers always have a texture of the kind they read, so the driver sees one state.
  GLuint image = 0, glyphs = 0;
  for (const Batch& batch : batches_) {
    if (image == 0) image = batch.key.image;
    if (glyphs == 0) glyphs = batch.key.glyphs;
  }
  // Name 0 means that no batch reads this slot. The loop in draw() skips such binds, so without
  // these two calls a batch could run with whatever other code left bound.
  bindTexture(0, image != 0 ? image : textures_.get(white_));
  bindTexture(1, glyphs != 0 ? glyphs : atlas_.pageCount() > 0 ? atlas_.pageTexture(0) : textures_.solid(0, 0, 0, 0));
}

void CanvasPass::applyClip(const Batch& batch, const FrameView& view) const {
  if (!batch.key.clipped) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // The clip is in the engine's screen pixels; the target may have more pixels (high density).
  const float sx = float(view.targetWidth) / float(view.screenWidth);
  const float sy = float(view.targetHeight) / float(view.screenHeight);
  const Rect& clip = batch.key.clip;
  // Edges round outward so that partly covered pixels stay visible: a clip from x 11 to 15 at
  // scale 1.5 spans 16.5 to 22.5 and becomes 16 to 23.
  const int x0 = int(std::floor(clip.x * sx));
  const int y0 = int(std::floor(clip.y * sy));
  const int x1 = int(std::ceil(clip.xMax() * sx));
  const int y1 = int(std::ceil(clip.yMax() * sy));
  glEnable(GL_SCISSOR_TEST);
  // GL rejects negative sizes, so an inverted clip becomes size 0 and hides the batch.
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void CanvasPass::draw(const FrameView& view, DrawCounters& counters) {
  list_.buildInto(engine_);
  const UiSystem* ui = engine_.system<UiSystem>();
  // Set before the items are collected, because addGlyphs() hands it to the atlas; it is null
  // without a UI system.
  prepared_ = ui ? &ui->preparedGlyphs() : nullptr;
  plan_.begin(float(view.screenWidth), float(view.screenHeight));
  pieceVertices_.clear();
  pieces_.clear();
  for (const UiDrawItem& item : list_.items) collect(item);
  if (pieces_.empty()) return;
  arrange();
  upload(counters);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The shader outputs premultiplied colour, so the source factor is one. Red at alpha 0.5 arrives
  // as 0.5, and the target keeps half of its own colour.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  program_.set("uScreen", Vec2{float(view.screenWidth), float(view.screenHeight)});
  program_.set("uTexture", 0);
  program_.set("uGlyphs", 1);
  bindFirstTextures();
  glBindVertexArray(vertexArray_.name());
  for (const Batch& batch : batches_) {
    applyClip(batch, view);
    // A slot that none of the call's triangles reads keeps the texture bound before.
    if (batch.key.image != 0) bindTexture(0, batch.key.image);
    if (batch.key.glyphs != 0) bindTexture(1, batch.key.glyphs);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++counters.drawCalls;
  }
  glActiveTexture(GL_TEXTURE0);
  // If a clipped last batch left the scissor test on, it would also limit later clears.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace engine::gl
