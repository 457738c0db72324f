// Mesh arrays with their checks, bounds, normals and the ground polygon helper.
#include "engine/mesh/Mesh.h"

#include "engine/geometry/EarClipping.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Keeps a mesh's arrays consistent with each other and derives its bounds and normals. The
// constructor and setters follow one order: check the new data, move it in, refresh the bounds if
// the vertices changed, then raise the version. Because the checks come first, rejected input
// throws before a setter has altered the mesh. With no vertices the box is a default one, since
// there is no first vertex to start the minimum and maximum from.
Bounds boundsOf(const std::vector<Vec3>& vertices) {
  if (vertices.empty()) return {};
  Vec3 low = vertices.front(), high = vertices.front();
  for (const Vec3& v : vertices) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  return Bounds::fromMinMax(low, high);
}

// An empty array passes, as it means the mesh does without that attribute.
template <class T>
void requirePerVertex(const std::vector<T>& values, std::size_t vertexCount, const char* what) {
  if (!values.empty() && values.size() != vertexCount) {
    throw std::invalid_argument(std::string("a mesh needs one ") + what + " per vertex (" +
                                std::to_string(vertexCount) + "), got " + std::to_string(values.size()));
  }
}

// Lets the rest of the class index vertices without range tests. With 4 vertices, index 3 passes
// and 4 throws; an empty list passes too.
void requireTriangles(const std::vector<std::uint32_t>& triangles, std::size_t vertexCount) {
  if (triangles.size() % 3 != 0) {
    throw std::invalid_argument("mesh triangles need three indices each, got " + std::to_string(triangles.size()));
  }
  for (std::uint32_t index : triangles) {
    if (index >= vertexCount) {
      throw std::invalid_argument("mesh triangle index " + std::to_string(index) + " is not one of the " +
                                  std::to_string(vertexCount) + " vertices");
    }
  }
}

}  // namespace

Mesh::Mesh(std::vector<Vec3> vertices, std::vector<Vec2> uv, std::vector<std::uint32_t> triangles,
           std::vector<Color> colors) {
  // The checks read vertices.size(), so they must run before the vectors are moved from.
  requirePerVertex(uv, vertices.size(), "texture coordinate");
  requirePerVertex(colors, vertices.size(), "colour");
  requireTriangles(triangles, vertices.size());
  vertices_ = std::move(vertices);
  uv_ = std::move(uv);
  colors_ = std::move(colors);
  triangles_ = std::move(triangles);
  bounds_ = boundsOf(vertices_);
  changed();
}

Mesh Mesh::groundPolygon(std::span<const Vec3> outline, std::span<const Vec2> uv) {
  if (!uv.empty() && uv.size() != outline.size()) {
    throw std::invalid_argument("a ground polygon needs one texture coordinate per outline point");
  }
  std::vector<Vec2> coordinates(uv.begin(), uv.end());
  if (uv.empty()) {
    for (const Vec3& p : outline) coordinates.emplace_back(p.x, p.z);
  }
  // The corners index the outline's points, which become the vertices in the same order, so no
  // remapping is needed. The constructor still checks them, and a negative corner would turn into
  // a huge unsigned index and throw.
  const std::vector<int> corners = triangulateGroundPolygon(outline);
  return Mesh(std::vector<Vec3>(outline.begin(), outline.end()), std::move(coordinates),
              std::vector<std::uint32_t>(corners.begin(), corners.end()));
}

void Mesh::setVertices(std::vector<Vec3> vertices) {
  // The existing triangles are tested against the new count, so to shrink a mesh below an index in
  // use, replace the triangles or call clear first.
  requireTriangles(triangles_, vertices.size());
  // Arrays whose count still fits are kept, so moving vertices in place does not lose the texture
  // coordinates or colours.
  if (uv_.size() != vertices.size()) uv_.clear();
  if (colors_.size() != vertices.size()) colors_.clear();
  vertices_ = std::move(vertices);
  bounds_ = boundsOf(vertices_);
  changed();
}

void Mesh::setUv(std::vector<Vec2> uv) {
  requirePerVertex(uv, vertices_.size(), "texture coordinate");
  uv_ = std::move(uv);
  changed();
}

void Mesh::setColors(std::vector<Color> colors) {
  requirePerVertex(colors, vertices_.size(), "colour");
  colors_ = std::move(colors);
  changed();
}

void Mesh::setTriangles(std::vector<std::uint32_t> triangles) {
  requireTriangles(triangles, vertices_.size());
  triangles_ = std::move(triangles);
  changed();
}

void Mesh::clear() {
  vertices_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  bounds_ = {};
  // Clearing raises the version too instead of resetting it, so a reader comparing versions
  // notices the change.
  changed();
}

// Sums the face normals at each corner, then scales the sums to unit length. A vertex shared by
// triangles of area 1 and 3 receives vectors of length 2 and 6, so the larger one counts three
// times as much.
std::vector<Vec3> Mesh::computeNormals() const {
  std::vector<Vec3> sums(vertices_.size(), Vec3{0});
  for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const std::uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // Twice the area along the front-face normal, so larger triangles weigh more.
    const Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    sums[a] += n;
    sums[b] += n;
    sums[c] += n;
  }
  for (Vec3& n : sums) {
    const float length = glm::length(n);
    // The sum is also zero when a vertex has only degenerate triangles or its normals cancel out;
    // dividing would then give NaN.
    n = length > 0 ? n / length : Vec3{0, 1, 0};
  }
  return sums;
}

}  // namespace engine
