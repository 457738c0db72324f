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
// cracks.
#pragma once

#include "engine/math/MathTypes.h"
#include "engine/terrain/TerrainData.h"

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
  /// One level of detail of a chunk: a range of the index array.
  struct Level {
    std::size_t firstIndex = 0;  ///< first index of its triangles (and skirts)
    int indexCount = 0;          ///< number of indices
    float error = 0;             ///< largest vertical distance to the exact surface, world units
  };
  /// A square block of cells.
  struct Chunk {
    Bounds bounds;              ///< local box around its samples
    std::vector<Level> levels;  ///< level 0 exact, then coarser
  };

  std::vector<Vertex> vertices;        ///< every chunk's vertices, chunk by chunk
  std::vector<std::uint32_t> indices;  ///< triangles of every chunk and level
  std::vector<Chunk> chunks;           ///< chunks, x outer, z inner
  float skirtDepth = 0;                ///< how far the skirts hang below the edges

  /// Builds the chunks of `chunkCells` cells per side with up to `levels` levels each (a
  /// level is made only when its step divides the chunk's cells).
  static TerrainMesh build(const TerrainData& data, int chunkCells = 64, int levels = 4);

  /// The level to draw a chunk at, seen from `distance`: the coarsest whose error is at most
  /// `tolerance` times the distance (0: the exact level).
  static int levelFor(const Chunk& chunk, float distance, float tolerance);
};

}  // namespace engine::gl
