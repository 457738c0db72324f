// A latitude/longitude pair in degrees, as the host app writes it in the area JSON and as the
// point-list decoder produces it.
#pragma once

#include "engine/io/JsonRecord.h"
#include "engine/math/MathTypes.h"

namespace skimap {

/// A geographic position in degrees, north and east positive, single precision.
struct LatLonRo {
  float lat = 0;  ///< latitude, degrees
  float lon = 0;  ///< longitude, degrees

  LatLonRo() = default;
  /// A position from its latitude and longitude.
  LatLonRo(float lat_, float lon_) : lat(lat_), lon(lon_) {}
  /// The pair as a 2D vector: x = latitude, y = longitude.
  engine::Vec2 ToVector2() const { return {lat, lon}; }
};
SKIMAP_RECORD(LatLonRo, lat, lon)

}  // namespace skimap
