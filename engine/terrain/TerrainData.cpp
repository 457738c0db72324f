// Terrain data: heightmap storage, the triangle surface over it, and the splat map.
#include "engine/terrain/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Names a block in the range errors of both grids, base first: base (30, 0) with counts 4 and 1
// reads "(30, 0) + 4 x 1".
std::string blockText(int a, int b, int countA, int countB) {
  return "(" + std::to_string(a) + ", " + std::to_string(b) + ") + " + std::to_string(countA) + " x " +
         std::to_string(countB);
}

// A grid coordinate clamped onto [0, cells]; NaN (a position computed from a broken input)
// counts as 0, so that no lookup ever converts it to an index.
float clampToGrid(float g, float cells) { return g > 0 ? std::min(g, cells) : 0.0f; }

}  // namespace

// A local point resolved to its cell, its fractional position inside it and the cell's
// corner samples; the surface there is linear on each of the cell's two triangles.
struct TerrainData::CellPoint {
  int ix = 0;    // cell along x, 0 .. R - 2
  int iz = 0;    // cell along z
  float fx = 0;  // 0 .. 1 inside the cell along x
  float fz = 0;  // 0 .. 1 along z
  float a = 0, b = 0, c = 0, d = 0;  // normalised samples at A, B, C, D (TerrainData.h)

  // On the diagonal fx == fz both triangles give the same height, but the gradient, and so the
  // flat normal, is the one of (A, D, B).
  bool lowerHalf() const { return fx >= fz; }  // on triangle (A, D, B)
  // Rise of the normalised height per cell along x and along z on the point's triangle.
  Vec2 gradient() const { return lowerHalf() ? Vec2{b - a, d - b} : Vec2{d - c, c - a}; }
  // With a = 0, b = 0.2, c = 0.4, d = 1 at fx = 0.75, fz = 0.25 the gradient is (0.2, 0.8), so the
  // height is 0.15 + 0.2 = 0.35.
  float height() const {
    const Vec2 g = gradient();
    return a + fx * g.x + fz * g.y;  // both triangles contain A
  }
};

// With no layers yet the weight block is empty, but it must exist: the weight readers dereference
// weights_ without a null test.
TerrainData::TerrainData() {
  heights_.assign(std::size_t(resolution_) * resolution_, 0.0f);
  clearWeights();
}

// ---- heightmap ---------------------------------------------------------------------------

void TerrainData::setHeightmapResolution(int resolution) {
  // A single sample would leave no cell: sampleSpacing() would divide by zero and locate() would
  // have no far corners to read.
  if (resolution < 2) throw std::invalid_argument("heightmap resolution must be at least 2, got " + std::to_string(resolution));
  resolution_ = resolution;
  heights_.assign(std::size_t(resolution) * resolution, 0.0f);
  ++versions_.heights;
}

// The test is written as a negated "greater than" so that a NaN component is refused too. Samples
// stay as they are, but world heights and slopes depend on the size, so the edit counts as a
// heights change.
void TerrainData::setSize(const Vec3& size) {
  if (!(size.x > 0 && size.y > 0 && size.z > 0)) {
    throw std::invalid_argument("terrain size must be positive on every axis");
  }
  size_ = size;
  ++versions_.heights;
}

// R samples span R - 1 gaps: 33 samples over 1000 units lie 31.25 apart. The y of the result is
// the spacing along z.
Vec2 TerrainData::sampleSpacing() const {
  const float cells = float(resolution_ - 1);
  return {size_.x / cells, size_.z / cells};
}

float TerrainData::normalizedHeight(int ix, int iz) const {
  ix = std::clamp(ix, 0, resolution_ - 1);
  iz = std::clamp(iz, 0, resolution_ - 1);
  return heights_[std::size_t(vertexIndex(ix, iz))];
}

// A block may end exactly on the last sample: with R = 33, base 30 and count 3 pass, while count 4
// throws.
void TerrainData::checkHeightBlock(int xBase, int zBase, int countX, int countZ) const {
  if (xBase < 0 || zBase < 0 || countX < 0 || countZ < 0 || xBase + countX > resolution_ ||
      zBase + countZ > resolution_) {
    throw std::out_of_range("height block " + blockText(xBase, zBase, countX, countZ) + " leaves the " +
                            std::to_string(resolution_) + " x " + std::to_string(resolution_) + " heightmap");
  }
}

// z is the inner index, so the samples of one x are contiguous and each pass copies one run of
// countZ values.
std::vector<float> TerrainData::heights(int xBase, int zBase, int countX, int countZ) const {
  checkHeightBlock(xBase, zBase, countX, countZ);
  std::vector<float> out(std::size_t(countX) * countZ);
  for (int i = 0; i < countX; ++i) {
    const float* row = &heights_[std::size_t(vertexIndex(xBase + i, zBase))];
    std::copy(row, row + countZ, out.begin() + std::ptrdiff_t(i) * countZ);
  }
  return out;
}

// Both checks and the scan for finite values come before the first write, so a throw leaves
// samples and version as they were.
void TerrainData::setHeights(int xBase, int zBase, int countX, int countZ, std::span<const float> values) {
  checkHeightBlock(xBase, zBase, countX, countZ);
  if (values.size() != std::size_t(countX) * countZ) {
    throw std::invalid_argument("setHeights needs " + std::to_string(countX * countZ) + " values, got " +
                                std::to_string(values.size()));
  }
  // Clamping alone would not do here: it would quietly turn an infinity into 0 or 1 and would not
  // make a NaN a valid height.
  for (float v : values) {
    if (!std::isfinite(v)) throw std::invalid_argument("setHeights got a height that is not a finite number");
  }
  for (int i = 0; i < countX; ++i) {
    const float* source = values.data() + std::ptrdiff_t(i) * countZ;
    float* row = &heights_[std::size_t(vertexIndex(xBase + i, zBase))];
    for (int j = 0; j < countZ; ++j) row[j] = std::clamp(source[j], 0.0f, 1.0f);
  }
  ++versions_.heights;
}

void TerrainData::setHeightmap(int resolution, std::vector<float> samples) {
  if (resolution < 2) throw std::invalid_argument("heightmap resolution must be at least 2, got " + std::to_string(resolution));
  // Multiplied as size_t, because a resolution of 50000 already gives 2.5 billion samples, more
  // than a 32-bit int holds.
  const std::size_t count = std::size_t(resolution) * std::size_t(resolution);
  if (samples.size() != count) {
    throw std::invalid_argument("setHeightmap needs " + std::to_string(count) + " samples, got " +
                                std::to_string(samples.size()));
  }
  // One pass that clamps and notes a value that is not finite (NaN fails both comparisons);
  // the samples are the caller's own until the test has passed, so a bad one changes nothing.
  int notFinite = 0;
  float* values = samples.data();
  for (std::size_t i = 0; i < count; ++i) {
    const float v = values[i];
    notFinite |= !(std::fabs(v) <= std::numeric_limits<float>::max());
    // A NaN fails v > 0 and becomes 0 here, but the flag set above still rejects the whole map
    // after the loop.
    values[i] = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
  }
  if (notFinite) throw std::invalid_argument("setHeightmap got a height that is not a finite number");
  // Resolution and samples have to change together, since vertexIndex() uses resolution_ to
  // address heights_.
  resolution_ = resolution;
  heights_ = std::move(samples);
  ++versions_.heights;
}

TerrainData::CellPoint TerrainData::locate(float x, float z) const {
  // Positions are clamped onto the terrain; the last sample row belongs to the last cell.
  const Vec2 spacing = sampleSpacing();
  // With R = 33 and size.x = 1000, x = 100 gives gx = 3.2, so cell 3 and fx = 0.2. The far edge x
  // = 1000 gives gx = 32, which is capped to cell 31 with fx = 1, so the reads at ix + 1 and iz +
  // 1 stay inside the grid.
  const int cells = resolution_ - 1;
  const float gx = clampToGrid(x / spacing.x, float(cells));
  const float gz = clampToGrid(z / spacing.y, float(cells));
  CellPoint p;
  p.ix = std::min(int(gx), cells - 1);
  p.iz = std::min(int(gz), cells - 1);
  p.fx = gx - float(p.ix);
  p.fz = gz - float(p.iz);
  // The next sample in memory is one step along z (C); one step along x (B) is resolution_ entries
  // further on.
  const float* row = &heights_[std::size_t(vertexIndex(p.ix, p.iz))];
  p.a = row[0];
  p.c = row[1];
  p.b = row[resolution_];
  p.d = row[resolution_ + 1];
  return p;
}

float TerrainData::interpolatedHeight(float x, float z) const { return locate(x, z).height() * size_.y; }

// The gradient is a normalised rise per cell; multiplying by size.y and dividing by the spacing
// makes it a world slope. A rise of 0.1 with height 600 and spacing 31.25 is a slope of 1.92,
// giving the direction (-1.92, 1, 0) before normalising.
Vec3 TerrainData::surfaceNormal(float x, float z) const {
  const Vec2 rise = locate(x, z).gradient() * size_.y / sampleSpacing();
  return glm::normalize(Vec3{-rise.x, 1.0f, -rise.y});
}

// The slope is taken between the two neighbours and divided by the distance really spanned: two
// cells inside the grid, one at an edge where an index is clamped. Neighbours at heights 10 and 16
// with spacing 2 give 6 / 4 = 1.5.
Vec3 TerrainData::sampleNormal(int ix, int iz) const {
  const Vec2 spacing = sampleSpacing();
  const int x0 = std::max(ix - 1, 0), x1 = std::min(ix + 1, resolution_ - 1);
  const int z0 = std::max(iz - 1, 0), z1 = std::min(iz + 1, resolution_ - 1);
  const float slopeX = (height(x1, iz) - height(x0, iz)) / (float(x1 - x0) * spacing.x);
  const float slopeZ = (height(ix, z1) - height(ix, z0)) / (float(z1 - z0) * spacing.y);
  return glm::normalize(Vec3{-slopeX, 1.0f, -slopeZ});
}

Vec3 TerrainData::interpolatedNormal(float x, float z) const {
  // The sample normals blended with the same weights as the heights on the point's triangle.
  const CellPoint p = locate(x, z);
  // locate() keeps the cell at most R - 2, so the + 1 corners are always real samples. A and D
  // belong to both triangles; only the third corner depends on the half.
  const Vec3 a = sampleNormal(p.ix, p.iz);
  const Vec3 d = sampleNormal(p.ix + 1, p.iz + 1);
  Vec3 n;
  if (p.lowerHalf()) {
    const Vec3 b = sampleNormal(p.ix + 1, p.iz);
    n = a + p.fx * (b - a) + p.fz * (d - b);
  } else {
    const Vec3 c = sampleNormal(p.ix, p.iz + 1);
    n = a + p.fz * (c - a) + p.fx * (d - c);
  }
  // A blend of unit vectors that differ is shorter than one, so it needs normalising again.
  return glm::normalize(n);
}

// Only the height lookup clamps its indices: ix = -1 lies one spacing outside the terrain at the
// height of the edge sample.
Vec3 TerrainData::samplePosition(int ix, int iz) const {
  const Vec2 spacing = sampleSpacing();
  return {float(ix) * spacing.x, height(ix, iz), float(iz) * spacing.y};
}

// Indices count from this terrain's vertex 0, whatever out already holds. Six are reserved per
// cell: R = 33 gives 32 * 32 * 6 = 6144.
void TerrainData::appendTriangleIndices(std::vector<std::uint32_t>& out) const {
  const auto r = std::uint32_t(resolution_);
  out.reserve(out.size() + std::size_t(r - 1) * (r - 1) * 6);
  for (std::uint32_t ix = 0; ix + 1 < r; ++ix) {
    for (std::uint32_t iz = 0; iz + 1 < r; ++iz) {
      // With R = 33, cell (1, 2) has a = 35, b = 68, c = 36, d = 69. The corner order sets the
      // winding, so swapping two of them would turn a triangle face down.
      const std::uint32_t a = ix * r + iz, b = a + r, c = a + 1, d = a + r + 1;
      out.insert(out.end(), {a, d, b, a, c, d});
    }
  }
}

// ---- splat map ---------------------------------------------------------------------------

void TerrainData::setSplatLayers(std::vector<SplatLayer> layers) {
  // Compared before the move replaces layers_. When the count stays, weights keep their index, so
  // reordering layers gives each weight to whichever layer now has that place.
  const bool sameCount = layers.size() == layers_.size();
  layers_ = std::move(layers);
  ++versions_.layers;
  if (!sameCount) {
    clearWeights();
    ++versions_.alphamap;
  }
}

// The new resolution is stored first because clearWeights() sizes the block from it.
void TerrainData::setAlphamapResolution(int resolution) {
  if (resolution < 1) throw std::invalid_argument("alphamap resolution must be at least 1, got " + std::to_string(resolution));
  alphamapResolution_ = resolution;
  clearWeights();
  ++versions_.alphamap;
}

// Installs a new zero block instead of clearing the old one, which shared readers may still hold.
// 16 x 16 cells with 3 layers make 768 weights.
void TerrainData::clearWeights() {
  weights_ = std::make_shared<const std::vector<float>>(
      std::size_t(alphamapResolution_) * alphamapResolution_ * layers_.size(), 0.0f);
}

void TerrainData::checkAlphamapBlock(int columnBase, int rowBase, int columns, int rows) const {
  if (columnBase < 0 || rowBase < 0 || columns < 0 || rows < 0 || columnBase + columns > alphamapResolution_ ||
      rowBase + rows > alphamapResolution_) {
    throw std::out_of_range("alphamap block " + blockText(columnBase, rowBase, columns, rows) + " leaves the " +
                            std::to_string(alphamapResolution_) + " x " + std::to_string(alphamapResolution_) +
                            " alphamap");
  }
}

float TerrainData::alphamap(int column, int row, int layer) const {
  checkAlphamapBlock(column, row, 1, 1);
  if (layer < 0 || layer >= alphamapLayers()) {
    throw std::out_of_range("alphamap layer " + std::to_string(layer) + " of " + std::to_string(alphamapLayers()));
  }
  // Layers are innermost, then rows, then columns: with N = 16 and 4 layers, column 2, row 3,
  // layer 1 is cell 35 and entry 141.
  const std::size_t cell = std::size_t(column) * alphamapResolution_ + row;
  return (*weights_)[cell * layers_.size() + std::size_t(layer)];
}

// The rows of one column are contiguous with all their layers, so each column is one copy.
std::vector<float> TerrainData::alphamaps(int columnBase, int rowBase, int columns, int rows) const {
  checkAlphamapBlock(columnBase, rowBase, columns, rows);
  const std::size_t layers = layers_.size();
  std::vector<float> out(std::size_t(columns) * rows * layers);
  for (int c = 0; c < columns; ++c) {
    const auto from = weights_->begin() +
                      std::ptrdiff_t((std::size_t(columnBase + c) * alphamapResolution_ + rowBase) * layers);
    std::copy(from, from + std::ptrdiff_t(std::size_t(rows) * layers), out.begin() + std::ptrdiff_t(std::size_t(c) * rows * layers));
  }
  return out;
}

// Shared by both setAlphamaps overloads and run before either touches weights_. With no layers the
// only accepted count is 0.
void TerrainData::checkAlphamapWeights(int columnBase, int rowBase, int columns, int rows, std::size_t count) const {
  checkAlphamapBlock(columnBase, rowBase, columns, rows);
  const std::size_t layers = layers_.size();
  if (count != std::size_t(columns) * rows * layers) {
    throw std::invalid_argument("setAlphamaps needs " + std::to_string(std::size_t(columns) * rows * layers) +
                                " weights (" + std::to_string(layers) + " layers), got " + std::to_string(count));
  }
}

void TerrainData::setAlphamaps(int columnBase, int rowBase, int columns, int rows, std::span<const float> weights) {
  checkAlphamapWeights(columnBase, rowBase, columns, rows, weights.size());
  // A new block: readers holding the old one keep it unchanged.
  const bool whole = columns == alphamapResolution_ && rows == alphamapResolution_;
  // The range check has passed, so full counts imply base (0, 0) and the old weights need not be
  // copied. A partial edit copies the whole old block first, so even one cell costs the full
  // alphamap.
  auto edited = whole ? std::make_shared<std::vector<float>>(weights.begin(), weights.end())
                      : std::make_shared<std::vector<float>>(*weights_);
  if (!whole) {
    const std::size_t layers = layers_.size();
    for (int c = 0; c < columns; ++c) {
      const auto from = weights.begin() + std::ptrdiff_t(std::size_t(c) * rows * layers);
      std::copy(from, from + std::ptrdiff_t(std::size_t(rows) * layers),
                edited->begin() + std::ptrdiff_t((std::size_t(columnBase + c) * alphamapResolution_ + rowBase) * layers));
    }
  }
  weights_ = std::move(edited);
  ++versions_.alphamap;
}

void TerrainData::setAlphamaps(int columnBase, int rowBase, int columns, int rows, std::vector<float>&& weights) {
  checkAlphamapWeights(columnBase, rowBase, columns, rows, weights.size());
  // The move only pays off for a full block; a partial one has to be merged into the old weights
  // by the span overload.
  if (columns != alphamapResolution_ || rows != alphamapResolution_)
    return setAlphamaps(columnBase, rowBase, columns, rows, std::span<const float>(weights));
  weights_ = std::make_shared<const std::vector<float>>(std::move(weights));
  ++versions_.alphamap;
}

}  // namespace engine
