// The terrain of the synthetic valley: a river valley running west to east, a high ridge to
// the north that carries the ski area, a lower one to the south, a few peaks and a rocky spur
// on the valley floor, roughened by seeded value noise.
//
// Positions are metres east (x) and north (y) of the area's centre.
#pragma once

#include <cstdint>
#include <vector>

#include "apps/areagen/convert/Geo.h"

namespace skimap::areagen {

/// A position in metres east and north of the area's centre.
struct Metres {
  double x = 0;  ///< metres east
  double y = 0;  ///< metres north
};

/// A small, portable random number generator (splitmix64): the same numbers on every platform.
class SeededRandom {
 public:
  /// Starts the sequence of a seed.
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
  /// The next 64 random bits.
  std::uint64_t next();
  /// A uniform number in [low, high).
  double uniform(double low, double high);

 private:
  std::uint64_t state_;
};

/// A raised bump of the terrain.
struct Bump {
  Metres centre;       ///< top
  double height = 0;   ///< metres above the surrounding terrain
  double radius = 0;   ///< metres at which it has fallen to about a third
};

/// The valley's elevation field.
class SyntheticTerrain {
 public:
  /// The terrain of a seed.
  explicit SyntheticTerrain(std::uint64_t seed);
  /// North coordinate of the river at an east coordinate.
  static double riverY(double x);
  /// Elevation in metres.
  double elevation(Metres p) const;
  /// The named peaks' bumps, in the order of the peak names of the area.
  static const std::vector<Bump>& peakBumps();
  /// The spur on the valley floor that the road tunnels through.
  static Bump spur();

 private:
  double noise(Metres p) const;
  std::vector<double> lattice_;
};

/// Conversion between local metres and degrees around a centre.
struct LocalFrame {
  LatLon centre;  ///< the position of (0, 0)
  /// Degrees of a local position.
  LatLon toLatLon(Metres p) const;
  /// Degrees of every position of a local path.
  Path toPath(const std::vector<Metres>& points) const;
};

}  // namespace skimap::areagen
