// A triangle mesh: vertices, texture coordinates, optional vertex colours and triangles, with
// its bounds and a version counter that tells the renderer when to re-upload. Triangles face
// the side from which their corners turn clockwise on screen (the engine's winding: (b - a) x
// (c - a) points toward the viewer of the front face). Start with Mesh::groundPolygon for a
// flat polygon from an outline.
#pragma once

#include "engine/math/MathTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// Vertices, texture coordinates, colours and triangles in the mesh's local space.
class Mesh {
 public:
  /// An empty mesh.
  Mesh() = default;
  /// A mesh from its arrays, checked as the setters check them (throws std::invalid_argument).
  Mesh(std::vector<Vec3> vertices, std::vector<Vec2> uv, std::vector<std::uint32_t> triangles,
       std::vector<Color> colors = {});

  /// A mesh of a simple polygon lying in the ground plane, triangulated by ear clipping so
  /// that every triangle faces up (+y) whichever the outline's orientation. uv holds one
  /// coordinate per outline point, or is empty (then each uv is the point's (x, z)). An outline
  /// without area gives a mesh with its vertices and no triangles.
  static Mesh groundPolygon(std::span<const Vec3> outline, std::span<const Vec2> uv = {});

  /// Vertex positions.
  const std::vector<Vec3>& vertices() const { return vertices_; }
  /// Texture coordinates, one per vertex, or empty.
  const std::vector<Vec2>& uv() const { return uv_; }
  /// Vertex colours, one per vertex, or empty (white).
  const std::vector<Color>& colors() const { return colors_; }
  /// Triangles, three vertex indices each.
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }

  /// Replaces the vertices. Texture coordinates and colours of another count are dropped;
  /// throws std::invalid_argument when a triangle would index past the new vertices.
  void setVertices(std::vector<Vec3> vertices);
  /// Replaces the texture coordinates; throws std::invalid_argument unless empty or one per vertex.
  void setUv(std::vector<Vec2> uv);
  /// Replaces the colours; throws std::invalid_argument unless empty or one per vertex.
  void setColors(std::vector<Color> colors);
  /// Replaces the triangles; throws std::invalid_argument when the count is not a multiple of
  /// three or an index is not a vertex.
  void setTriangles(std::vector<std::uint32_t> triangles);
  /// Removes everything.
  void clear();

  /// Number of triangles.
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  /// Local box around the vertices (empty at the origin for no vertices).
  const Bounds& bounds() const { return bounds_; }
  /// Per-vertex unit normals: the area-weighted sum of the front-face normals of the triangles
  /// around each vertex (up for a vertex in no triangle).
  std::vector<Vec3> computeNormals() const;
  /// Grows with every change; the renderer re-uploads when it changes.
  std::uint64_t version() const { return version_; }

 private:
  void changed() { ++version_; }

  std::vector<Vec3> vertices_;
  std::vector<Vec2> uv_;
  std::vector<Color> colors_;
  std::vector<std::uint32_t> triangles_;
  Bounds bounds_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
