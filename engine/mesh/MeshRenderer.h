// Draws a mesh with a material at its object's transform. The renderer draws every enabled
// MeshRenderer on an active object that has a mesh with triangles: opaque materials first,
// then transparent ones, farthest first.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/mesh/Mesh.h"

#include <memory>

namespace engine {

struct Material;

/// A mesh shown with a material.
class MeshRenderer : public Component {
 public:
  /// A renderer with an empty mesh of its own and no material.
  MeshRenderer() = default;
  /// A renderer of a mesh (which may be shared) with a material.
  explicit MeshRenderer(std::shared_ptr<Mesh> mesh, Material* material = nullptr);

  /// The mesh, to read or to change in place.
  Mesh& mesh() { return *mesh_; }
  /// The mesh.
  const Mesh& mesh() const { return *mesh_; }
  /// The mesh as shared.
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  /// Shows another mesh; throws std::invalid_argument for null.
  void setMesh(std::shared_ptr<Mesh> mesh);

  /// The material (owned by the resource store and shared between renderers), or none.
  Material* material = nullptr;

  /// World-space box around the mesh at the object's transform.
  Bounds worldBounds() const;

 private:
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

}  // namespace engine
