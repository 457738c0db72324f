// Mesh upload, sorting and the mesh shader.
#include "engine/gl/MeshPass.h"

#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/gl/SceneLighting.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/resources/Material.h"

#include <algorithm>
#include <string>
#include <utility>

namespace engine::gl {
namespace {

// The world position passed on is the one before the pull, so haze is measured from where the mesh
// really lies; the pull only affects gl_Position.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = vec2(aUv.x, 1.0 - aUv.y);  // mesh v runs up the picture, texture rows run down
  vColor = aColor;
  gl_Position = uViewProjection * vec4(pullTowardCamera(vWorld), 1.0);
}
)";

// Textures are premultiplied on upload: light the straight colour, output premultiplied.
constexpr const char* kFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uTint;
uniform bool uTwoSided;
out vec4 outColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  vec3 albedo = straightColor(texel) * uTint.rgb * vColor.rgb;
  float alpha = texel.a * uTint.a * vColor.a;
  vec3 normal = normalize(vNormal);
  if (uTwoSided && !gl_FrontFacing) normal = -normal;
  outColor = vec4(haze(shade(albedo, normal), vWorld) * alpha, alpha);
}
)";

// One interleaved vertex as it lies in the buffer. Attributes 0 to 3 in copyOf take their offsets
// from these fields, so a change here has to be matched there and in the vertex shader's
// locations.
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Vec4 color;
};

}  // namespace

// Both shaders call functions they do not define, such as pullTowardCamera, shade and haze, so the
// shared sources go ahead of them: GLSL wants a function declared before its use.
MeshPass::MeshPass(const Engine& engine, TextureCache& textures)
    : engine_(engine), textures_(textures), program_("mesh", glslSource({kDepthPullGlsl, kVertexShader}), glslSource({kLightingGlsl, kFragmentShader})) {}

// Finds or makes the mesh's GPU copy and uploads it only if its version differs from the mesh's. A
// fresh entry starts at version ~0, so its first call uploads. The reference points into a
// std::map and survives later insertions, until draw erases the entry.
MeshPass::GpuMesh& MeshPass::copyOf(const std::shared_ptr<Mesh>& mesh, DrawCounters& counters) {
  GpuMesh& gpu = copies_[mesh.get()];
  if (gpu.mesh.lock() != mesh) gpu = GpuMesh{};  // a new mesh at a freed one's address
  gpu.mesh = mesh;
  if (gpu.version == mesh->version()) return gpu;

  const std::vector<Vec3> normals = mesh->computeNormals();
  const auto& positions = mesh->vertices();
  std::vector<MeshVertex> vertices(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    vertices[i].position = positions[i];
    vertices[i].normal = normals[i];
    // A mesh without texture coordinates gets 0 and one without colours gets white, which leaves
    // the product in the shader unchanged. Arrays that are not empty are indexed by vertex and so
    // need an entry for each one.
    vertices[i].uv = mesh->uv().empty() ? Vec2{0} : mesh->uv()[i];
    vertices[i].color = mesh->colors().empty() ? Vec4{1} : mesh->colors()[i].toVec4();
  }
  if (!gpu.vertexArray) {
    gpu.vertexArray = GlVertexArray::make();
    gpu.vertices = GlBuffer::make();
    gpu.indices = GlBuffer::make();
  }
  glBindVertexArray(gpu.vertexArray.name());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.name());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this index buffer binding, so it has to be made while the vertex
  // array is bound; drawMesh then binds the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.name());
  const auto& triangles = mesh->triangles();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(triangles.size() * sizeof(std::uint32_t)), triangles.data(),
               GL_STATIC_DRAW);
  vertexAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  vertexAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  vertexAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
  vertexAttribute(3, 4, sizeof(MeshVertex), offsetof(MeshVertex, color));
  glBindVertexArray(0);
  gpu.indexCount = GLsizei(triangles.size());
  gpu.version = mesh->version();
  // One for the vertices and one for the indices. Besides being a statistic, the count is how draw
  // notices that a copy changed.
  counters.bufferUploads += 2;
  return gpu;
}

void MeshPass::drawMesh(const MeshRenderer& renderer, DrawCounters& counters) {
  const Material& material = *renderer.material;
  GpuMesh& gpu = copyOf(renderer.sharedMesh(), counters);
  const Mat4 model = renderer.transform().localToWorld();
  program_.set("uModel", model);
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling: a
  // scale of (2, 1, 1) multiplies them by (0.5, 1, 1). The fragment shader brings them back to
  // unit length.
  glUniformMatrix3fv(program_.location("uNormalMatrix"), 1, GL_FALSE,
                     &glm::transpose(glm::inverse(glm::mat3(model)))[0][0]);
  const Color tint = material.hasColor(Material::kColor) ? material.color() : Color{};
  program_.set("uTint", tint.toVec4());
  program_.set("uTwoSided", material.twoSided ? 1 : 0);
  // Culling is set for every mesh because the one drawn before may have left it either way.
  if (material.twoSided) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  // Without a texture a solid white one is bound, so the shader's product is just the tint times
  // the vertex colour.
  glBindTexture(GL_TEXTURE_2D, material.mainTexture ? textures_.get(*material.mainTexture)
                                                    : textures_.solid(255, 255, 255, 255));
  glBindVertexArray(gpu.vertexArray.name());
  glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  ++counters.drawCalls;
}

// Everything a frame's meshes are drawn from, in drawing order. A mesh replaced by another at
// the same address is new to the GPU copies, whose upload changes the inputs.
TerrainPictureInputs MeshPass::pictureInputs(const FrameView& view) {
  TerrainPictureInputs inputs;
  addViewInputs(inputs, view);
  for (const auto* items : {&opaque_, &transparent_}) {
    // The size separates the two lists, so that a mesh moving from one to the other cannot give
    // the same sequence of inputs.
    inputs.add(items->size());
    for (const Item& item : *items) {
      const MeshRenderer& renderer = *item.renderer;
      const Material& material = *renderer.material;
      inputs.add(&renderer);
      inputs.add(renderer.sharedMesh().get());
      inputs.add(renderer.sharedMesh()->version());
      inputs.add(renderer.transform().localToWorld());
      // The -1 vector marks a material without the colour, which keeps it apart from one whose
      // colour happens to equal the default.
      inputs.add(material.hasColor(Material::kColor) ? material.color().toVec4() : Vec4{-1});
      inputs.add(material.twoSided);
      inputs.add(material.transparent);
      addTextureInputs(inputs, material.mainTexture.get(), textures_);
    }
  }
  return inputs;
}

// Collects the visible meshes, brings their copies up to date, compares the inputs with the last
// frame's and then draws or defers. The lists stay filled after it, since drawDeferred draws from
// them.
void MeshPass::draw(const FrameView& view, DrawCounters& counters) {
  std::erase_if(copies_, [](const auto& entry) { return entry.second.mesh.expired(); });
  opaque_.clear();
  transparent_.clear();
  for (const MeshRenderer* renderer : engine_.findObjectsOfType<MeshRenderer>()) {
    if (!renderer->isActiveAndEnabled() || renderer->material == nullptr || renderer->mesh().triangleCount() == 0)
      continue;
    const Bounds bounds = renderer->worldBounds();
    if (!view.camera->isVisible(bounds)) continue;
    const float distance = glm::distance(bounds.center, view.cameraPosition);
    (renderer->material->transparent ? transparent_ : opaque_).push_back({renderer, distance});
  }
  // Blending depends on order, so distances of 5, 20 and 10 are drawn as 20, 10, 5. Opaque meshes
  // need no sorting, as the depth test settles them.
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Item& a, const Item& b) { return a.distance > b.distance; });
  // All uploads happen before the comparison, so that a new mesh at an old address with an equal
  // version still counts as a change. The copyOf call in drawMesh then finds each copy current.
  const std::uint64_t uploadsBefore = counters.bufferUploads;
  for (const auto* items : {&opaque_, &transparent_})
    for (const Item& item : *items) copyOf(item.renderer->sharedMesh(), counters);
  TerrainPictureInputs inputs = pictureInputs(view);
  counters.meshesAsBefore = counters.bufferUploads == uploadsBefore && inputs == lastInputs_;
  lastInputs_ = std::move(inputs);
  // Deferring needs a later pass that asked for it, reused terrain and unchanged meshes; if one is
  // missing, the meshes are drawn at once.
  deferred_ = defersWhenStill_ && counters.terrainReused && counters.meshesAsBefore;
  if (!deferred_) drawItems(view, counters);
}

void MeshPass::drawDeferred(const FrameView& view, DrawCounters& counters) {
  // The exchange clears the flag as it reads it, so a second call in the same frame draws nothing.
  if (std::exchange(deferred_, false)) drawItems(view, counters);
}

void MeshPass::drawItems(const FrameView& view, DrawCounters& counters) {
  if (opaque_.empty() && transparent_.empty()) return;
  program_.use();
  program_.set("uViewProjection", view.viewProjection);
  setLightingUniforms(program_, view);
  setDepthPullUniforms(program_, view);
  program_.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Clockwise triangles are the front faces here, the opposite of OpenGL's default; both culling
  // and gl_FrontFacing in the shader follow this.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const Item& item : opaque_) drawMesh(*item.renderer, counters);

  glEnable(GL_BLEND);
  // The shader's output is already multiplied by alpha, hence the factor of one: white at alpha
  // 0.5 over 0.2 gives 0.5 + 0.2 * 0.5 = 0.6.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Item& item : transparent_) drawMesh(*item.renderer, counters);
  // The depth mask also governs glClear, so leaving it off would keep a later depth clear from
  // having any effect.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine::gl
