// The two grids of the terrain painting: the splat weights handed to the terrain (column, row,
// layer) and the slope strength grid that marks prepared slope surfaces (column, row).
#pragma once

#include <cstddef>
#include <vector>

namespace skimap {

/// Splat weights indexed [column, row, layer]: columns run west to east, rows north to south.
struct SplatmapData {
  int columns = 0;  ///< cells west to east (the terrain's alphamap width)
  int rows = 0;     ///< cells north to south (the terrain's alphamap height)
  int layers = 0;   ///< weights per cell
  std::vector<float> values;  ///< columns * rows * layers weights, one cell's layers together

  /// A grid of zero weights.
  SplatmapData(int columns_, int rows_, int layers_)
      : columns(columns_), rows(rows_), layers(layers_),
        values(static_cast<std::size_t>(columns_) * rows_ * layers_, 0.0f) {}
  SplatmapData() = default;

  /// The weight of a layer in cell (column, row).
  float& at(int column, int row, int layer) { return values[index(column, row, layer)]; }
  /// The weight of a layer in cell (column, row).
  float at(int column, int row, int layer) const { return values[index(column, row, layer)]; }
  /// Sets all four weights of a cell of a four-layer grid.
  void setCell(int column, int row, float w0, float w1, float w2, float w3) {
    float* cell = &values[index(column, row, 0)];
    cell[0] = w0;
    cell[1] = w1;
    cell[2] = w2;
    cell[3] = w3;
  }

 private:
  std::size_t index(int column, int row, int layer) const {
    return (static_cast<std::size_t>(column) * rows + row) * layers + layer;
  }
};

/// Slope strength per cell, indexed [column, row]: 1 on a slope surface, 0.5 in a softened
/// corner, 0 elsewhere.
struct SnowStrength {
  int columns = 0;  ///< cells west to east
  int rows = 0;     ///< cells north to south
  std::vector<float> values;  ///< columns * rows strengths

  /// A grid of zeros.
  SnowStrength(int columns_, int rows_)
      : columns(columns_), rows(rows_), values(static_cast<std::size_t>(columns_) * rows_, 0.0f) {}

  /// The strength of cell (column, row).
  float& at(int column, int row) { return values[static_cast<std::size_t>(column) * rows + row]; }
  /// The strength of cell (column, row).
  float at(int column, int row) const { return values[static_cast<std::size_t>(column) * rows + row]; }
};

}  // namespace skimap
