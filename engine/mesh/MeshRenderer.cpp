// MeshRenderer: a mesh with a material at its object's transform.
#include "engine/mesh/MeshRenderer.h"

#include "engine/core/SceneObject.h"

#include <stdexcept>

namespace engine {

// Ties a mesh to its object's transform and computes its box in world space. Both the constructor
// and later changes go through setMesh, which refuses null, so the other methods dereference the
// mesh without a test.
MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, Material* material_) : material(material_) {
  setMesh(std::move(mesh));
}

void MeshRenderer::setMesh(std::shared_ptr<Mesh> mesh) {
  if (!mesh) throw std::invalid_argument("a mesh renderer needs a mesh");
  mesh_ = std::move(mesh);
}

Bounds MeshRenderer::worldBounds() const {
  const Bounds& local = mesh_->bounds();
  const Mat4 toWorld = transform().localToWorld();
  Bounds world{Vec3(toWorld * Vec4(local.center, 1)), Vec3{0}};
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of corner picks a side on one axis: 5 is binary 101, giving +x, -y, +z. All eight
    // corners are needed because a rotation can make any of them the outermost.
    const Vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
    world.encapsulate(Vec3(toWorld * Vec4(local.center + local.extents * sign, 1)));
  }
  return world;
}

}  // namespace engine
