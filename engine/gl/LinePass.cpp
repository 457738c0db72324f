// Line merging, upload and the line shader.
#include "engine/gl/LinePass.h"

#include "engine/gl/SceneLighting.h"
#include "engine/lines/Line.h"

#include <cstring>
#include <string>

namespace engine::gl {
namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = vec2(aUv.x, 1.0 - aUv.y);  // v runs up the picture, texture rows run down
  vColor = aColor;
  gl_Position = uViewProjection * vec4(pullTowardCamera(aPosition), 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  float alpha = texel.a * vColor.a;
  outColor = vec4(haze(straightColor(texel) * vColor.rgb, vWorld) * alpha, alpha);
}
)";

}  // namespace

LinePass::LinePass(const Engine& engine, TextureCache& textures)
    : engine_(engine), textures_(textures), program_("line", glslSource({kDepthPullGlsl, kVertexShader}), glslSource({kLightingGlsl, kFragmentShader})) {}

void LinePass::sceneUnloading() {
  shown_.clear();
  groups_.clear();
}

bool LinePass::unchanged(const std::vector<Line*>& lines) const {
  if (lines.size() != shown_.size()) return false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (shown_[i].line.get() != lines[i] || shown_[i].version != lines[i]->geometryVersion()) return false;
  }
  return true;
}

LinePass::Group& LinePass::groupFor(const Texture* texture) {
  for (Group& group : groups_)
    if (group.texture == texture) return group;
  Group& group = groups_.emplace_back();
  group.texture = texture;
  group.vertexArray = GlVertexArray::make();
  group.vertexBuffer = GlBuffer::make();
  group.indexBuffer = GlBuffer::make();
  glBindVertexArray(group.vertexArray.name());
  glBindBuffer(GL_ARRAY_BUFFER, group.vertexBuffer.name());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, group.indexBuffer.name());
  vertexAttribute(0, 3, sizeof(LineVertex), offsetof(LineVertex, position));
  vertexAttribute(1, 2, sizeof(LineVertex), offsetof(LineVertex, uv));
  vertexAttribute(2, 4, sizeof(LineVertex), offsetof(LineVertex, color), GL_UNSIGNED_BYTE, true);
  glBindVertexArray(0);
  return group;
}

void LinePass::rebuild(const std::vector<Line*>& lines, DrawCounters& counters) {
  for (Group& group : groups_) {
    group.nextVertices.clear();
    group.nextIndices.clear();
  }
  shown_.clear();
  for (Line* line : lines) {
    shown_.push_back({Ref<Line>(line), line->geometryVersion()});
    Group& group = groupFor(line->texture);
    const auto base = std::uint32_t(group.nextVertices.size());
    group.nextVertices.insert(group.nextVertices.end(), line->vertices().begin(), line->vertices().end());
    for (std::uint32_t index : line->indices()) group.nextIndices.push_back(base + index);
  }
  for (Group& group : groups_) upload(group, counters);
}

void LinePass::upload(Group& group, DrawCounters& counters) {
  const auto sameVertices = [](const std::vector<LineVertex>& a, const std::vector<LineVertex>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(LineVertex)) == 0;
  };
  if (sameVertices(group.vertices, group.nextVertices) && group.indices == group.nextIndices) return;
  group.vertices.swap(group.nextVertices);
  group.indices.swap(group.nextIndices);
  glBindVertexArray(group.vertexArray.name());
  glBindBuffer(GL_ARRAY_BUFFER, group.vertexBuffer.name());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(group.vertices.size() * sizeof(LineVertex)), group.vertices.data(),
               GL_DYNAMIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(group.indices.size() * sizeof(std::uint32_t)),
               group.indices.data(), GL_DYNAMIC_DRAW);
  glBindVertexArray(0);
  group.indexCount = GLsizei(group.indices.size());
  counters.bufferUploads += 2;
}

void LinePass::draw(const FrameView& view, DrawCounters& counters) {
  std::vector<Line*> lines;
  for (Line* line : engine_.findObjectsOfType<Line>())
    if (line->isActiveAndEnabled() && !line->indices().empty()) lines.push_back(line);
  if (!unchanged(lines)) rebuild(lines, counters);
  if (lines.empty()) return;

  program_.use();
  program_.set("uViewProjection", view.viewProjection);
  setLightingUniforms(program_, view);
  setDepthPullUniforms(program_, view);
  program_.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Group& group : groups_) {
    if (group.indexCount == 0) continue;
    glBindTexture(GL_TEXTURE_2D, group.texture ? textures_.get(*group.texture) : textures_.solid(255, 255, 255, 255));
    glBindVertexArray(group.vertexArray.name());
    glDrawElements(GL_TRIANGLES, group.indexCount, GL_UNSIGNED_INT, nullptr);
    ++counters.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
