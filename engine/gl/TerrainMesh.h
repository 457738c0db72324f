// The triangles the renderer draws for a terrain, built on the CPU from its heightmap: square
// chunks (for culling against the view) with levels of detail (for distance).
//
// Level 0 of every chunk is the exact surface: the heightmap's own triangles, split along the
// same diagonal as TerrainData (cell A, B = +x, C = +z, D = +x+z gives (A, D, B) and (A, C, D)),
// so what is drawn is what ray casts hit. Level k uses every 2^k-th sample with the same split
// (and, in chunks at the terrain's far edges, the last sample but one too: the heightmap's last
// row and column lie at height 0, and that drop must stay one cell wide); its `error` is the
// largest vertical distance between it and the exact surface. The renderer
// draws a chunk at the coarsest level whose error is below a small fraction of the chunk's
// distance: far away the difference stays under about a pixel and under the depth pull of the
// lines lying on the ground, so no line sinks into a simplified hill. Where chunks of different
// levels meet, skirts (strips hanging down from every chunk edge, facing outward) close the
// cracks; each edge's skirt is a range of its own, so that edges shared with a neighbour drawn
// at the same level (whose samples along it are the same) can be left out.
//
// Each chunk also has floors: quads that every level's surface over them stays at or above, which the renderer uses to find chunks hidden behind nearer ground.
#pragma once

#include "engine/math/MathTypes.h"
#include "engine/terrain/TerrainData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::gl {

/// A terrain's chunks and levels of detail, ready for upload.
struct TerrainMesh {
  /// One vertex: local position and smooth normal.
  struct Vertex {
    Vec3 position;  ///< local to the terrain's corner
    Vec3 normal;    ///< unit normal of the sample
  };
  /// The four edges of a chunk, in the order of their skirts and neighbours.
  enum Side { kLowX, kHighX, kLowZ, kHighZ };
  /// One level of detail of a chunk: a range of the index array, its surface's triangles first
  /// and then each edge's skirt.
  struct Level {
    std::size_t firstIndex = 0;            ///< first index of its triangles
    int indexCount = 0;                    ///< number of indices, skirts included
    int surfaceIndexCount = 0;             ///< of which the surface's (the first ones)
    std::array<int, 4> skirtIndexCount{};  ///< then each edge's skirt, in Side order
    float error = 0;                       ///< largest vertical distance to the exact surface, world units
  };
  /// A flat-topped or sloping quad (local) that every level's surface over it lies at or above.
  struct Floor {
    std::array<Vec3, 4> corners;  ///< local positions, in order around it
  };
  /// A square block of cells.
  struct Chunk {
    Bounds bounds;                    ///< local box around its samples and skirts
    Bounds levelBounds;               ///< local box of the block of chunks that share its levels
    std::vector<Level> levels;        ///< level 0 exact, then coarser
    std::array<int, 4> neighbours{};  ///< chunk across each edge, -1 at the terrain's border
    std::vector<Bounds> parts;        ///< local boxes around its blocks of the coarsest level's cells, skirts included
    std::vector<Floor> floors;        ///< over blocks of the coarsest level's cells and pairs of them
  };

  std::vector<Vertex> vertices;        ///< every chunk's vertices, chunk by chunk
  std::vector<std::uint32_t> indices;  ///< triangles of every chunk and level
  std::vector<Chunk> chunks;           ///< chunks, x outer, z inner
  float skirtDepth = 0;                ///< how far the skirts hang below the edges

  /// Builds the chunks of `chunkCells` cells per side with up to `levels` levels each (a
  /// level is made only when its step divides the chunk's cells). The chunks of each block of
  /// `levelCells` cells per side (a multiple of `chunkCells`; 0: each chunk alone) share their
  /// levels' errors and their levelBounds, so that they are drawn at one level, the one the
  /// block as a chunk of its own would be drawn at: small chunks cull finely and simplify as
  /// coarse ones do.
  static TerrainMesh build(const TerrainData& data, int chunkCells = 64, int levels = 4, int levelCells = 0);

  /// The level to draw a chunk at, seen from `distance` (to its levelBounds): the coarsest
  /// whose error is at most `tolerance` times the distance (0: the exact level).
  static int levelFor(const Chunk& chunk, float distance, float tolerance);
};

}  // namespace engine::gl
