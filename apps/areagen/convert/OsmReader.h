// Reading an OpenStreetMap file (.osm XML, .osm.pbf) into the plain objects the converter uses.
//
// One pass collects the multipolygon relations, a second pass the nodes, the ways with their
// node positions, and the areas that libosmium assembles from closed ways and multipolygon
// relations. Only objects with a tag the converter looks at, and only those that reach into the
// region of interest, are kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "apps/areagen/convert/Geo.h"
#include "apps/areagen/convert/OsmTags.h"

namespace skimap::areagen {

/// A tagged node.
struct OsmNode {
  std::int64_t id = 0;  ///< node id
  LatLon position;      ///< where it lies
  Tags tags;            ///< its tags
};

/// A way with the positions of its nodes.
struct OsmWay {
  std::int64_t id = 0;                ///< way id
  Tags tags;                          ///< its tags
  Path points;                        ///< node positions (nodes without one left out)
  std::vector<std::int64_t> nodeIds;  ///< node ids, same order as points

  /// True when the way ends at its first node.
  bool closed() const { return nodeIds.size() > 2 && nodeIds.front() == nodeIds.back(); }
};

/// An area: a closed way or a multipolygon relation, with its rings (not closed explicitly).
struct OsmArea {
  std::int64_t id = 0;       ///< id of the way or relation it came from
  bool fromWay = true;       ///< made from a closed way rather than a relation
  Tags tags;                 ///< its tags
  std::vector<Path> outers;  ///< outer rings
  std::vector<Path> inners;  ///< inner rings (holes)
};

/// What the converter reads from a file.
struct OsmExtract {
  std::vector<OsmNode> nodes;   ///< tagged nodes in the region
  std::vector<OsmWay> ways;     ///< tagged ways reaching into the region
  std::vector<OsmArea> areas;   ///< assembled areas reaching into the region
  std::size_t objectsRead = 0;  ///< every node, way and relation of the file
};

/// Reads the file; throws std::runtime_error with a readable reason when it cannot.
OsmExtract readOsmExtract(const std::filesystem::path& file, const GeoBox& region);

}  // namespace skimap::areagen
