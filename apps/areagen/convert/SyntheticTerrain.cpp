// Terrain of the synthetic valley.
#include "apps/areagen/convert/SyntheticTerrain.h"

#include <algorithm>
#include <cmath>

namespace skimap::areagen {
namespace {

// Computes the height of a made-up valley as a sum of smooth shapes and seeded noise. The
// constructor fills a lattice of random values once; elevation() then adds a floor that climbs
// eastward, flanks that rise with distance from the river, the spur, the peak bumps and the noise
// interpolated from that lattice. Nothing changes after construction, so a seed and a point always
// give the same height.
constexpr int kLatticeCells = 40;           // noise lattice cells per side
constexpr double kLatticeStep = 250;        // metres per noise cell
constexpr double kNoiseMetres = 30;         // noise amplitude
// 40 cells of 250 m make 10000 m, so the lattice reaches from -5000 to 5000.
constexpr double kLatticeOrigin = -5000;    // west and south edge of the lattice

double gaussian(Metres p, const Bump& bump) {
  const double dx = (p.x - bump.centre.x) / bump.radius;
  const double dy = (p.y - bump.centre.y) / bump.radius;
  return bump.height * std::exp(-(dx * dx + dy * dy));
}

// Has zero slope at 0 and 1, so the noise shows no creases along the lattice lines.
double smooth(double t) { return t * t * (3 - 2 * t); }

}  // namespace

std::uint64_t SeededRandom::next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, so the fraction stays below 1.
double SeededRandom::uniform(double low, double high) {
  return low + (high - low) * double(next() >> 11) / double(1ULL << 53);
}

SyntheticTerrain::SyntheticTerrain(std::uint64_t seed) {
  SeededRandom random(seed);
  lattice_.resize(std::size_t(kLatticeCells + 1) * (kLatticeCells + 1));
  for (double& v : lattice_) v = random.uniform(-1, 1);
}

double SyntheticTerrain::riverY(double x) { return 250 * std::sin(x / 1400) - 600; }

const std::vector<Bump>& SyntheticTerrain::peakBumps() {
  static const std::vector<Bump> kBumps{{{-2500, 3000}, 350, 550},
                                        {{500, 3250}, 420, 600},
                                        {{2900, 2950}, 300, 500},
                                        {{-1000, -3450}, 280, 500}};
  return kBumps;
}

Bump SyntheticTerrain::spur() { return {{2000, riverY(2000) - 260}, 140, 230}; }

double SyntheticTerrain::elevation(Metres p) const {
  const double floor = 1000 + 0.015 * (p.x + 4000);
  const double d = p.y - riverY(p.x);
  // Both sides are 0 at the river, so the flanks meet there without a step; they level off at 1700
  // m and 1300 m.
  const double rise = d > 0 ? 1700 * (1 - std::exp(-(d / 2000) * (d / 2000)))
                            : 1300 * (1 - std::exp(-(d / 1300) * (d / 1300)));
  double height = floor + rise + gaussian(p, spur()) + noise(p);
  for (const Bump& bump : peakBumps()) height += gaussian(p, bump);
  return height;
}

double SyntheticTerrain::noise(Metres p) const {
  // Stopping just short of 40 keeps ix at 39 or less, so ix + 1 is still a lattice node.
  const double gx = std::clamp((p.x - kLatticeOrigin) / kLatticeStep, 0.0, kLatticeCells - 1e-9);
  const double gy = std::clamp((p.y - kLatticeOrigin) / kLatticeStep, 0.0, kLatticeCells - 1e-9);
  const int ix = int(gx);
  const int iy = int(gy);
  const double fx = smooth(gx - ix);
  const double fy = smooth(gy - iy);
  const auto at = [&](int x, int y) { return lattice_[std::size_t(y) * (kLatticeCells + 1) + x]; };
  const double south = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
  const double north = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
  return kNoiseMetres * (south + (north - south) * fy);
}

LatLon LocalFrame::toLatLon(Metres p) const {
  return {centre.lat + p.y / kMetresPerDegree, centre.lon + p.x / metresPerDegreeLon(centre.lat)};
}

Path LocalFrame::toPath(const std::vector<Metres>& points) const {
  Path path;
  for (const Metres& p : points) path.push_back(toLatLon(p));
  return path;
}

}  // namespace skimap::areagen
