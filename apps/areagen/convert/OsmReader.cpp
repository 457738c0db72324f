// OpenStreetMap reading with libosmium.
#include "apps/areagen/convert/OsmReader.h"

#include <osmium/area/assembler.hpp>
#include <osmium/area/multipolygon_manager.hpp>
#include <osmium/handler.hpp>
#include <osmium/handler/node_locations_for_ways.hpp>
#include <osmium/index/map/flex_mem.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/relations/relations_manager.hpp>
#include <osmium/visitor.hpp>

#include <array>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace skimap::areagen {
namespace {

using LocationIndex = osmium::index::map::FlexMem<osmium::unsigned_object_id_type, osmium::Location>;

/// Keys that make an object worth keeping.
constexpr std::array<std::string_view, 13> kKeys{"piste:type", "aerialway", "highway", "railway",  "landuse",
                                                 "natural",    "waterway",  "amenity", "tourism",  "shop",
                                                 "place",      "man_made",  "information"};

// Only the key decides here, so an object with an unused value, such as highway=footway, is still
// kept and is sorted out later by the functions that read the tag values.
bool interesting(const osmium::TagList& tags) {
  for (const osmium::Tag& tag : tags) {
    for (std::string_view key : kKeys) {
      if (key == tag.key()) return true;
    }
  }
  return false;
}

Tags copyTags(const osmium::TagList& tags) {
  Tags out;
  for (const osmium::Tag& tag : tags) out.emplace(tag.key(), tag.value());
  return out;
}

// Latitude comes first in LatLon. The accessors of osmium::Location throw on an invalid location,
// so callers test valid() before they come here.
LatLon toLatLon(const osmium::Location& location) { return {location.lat(), location.lon()}; }

/// A ring's positions without the repeated closing point.
template <typename Ring>
Path ringPath(const Ring& ring) {
  Path path;
  for (const osmium::NodeRef& node : ring) {
    // A ring node without a usable position is left out rather than failing the whole area.
    if (node.location().valid()) path.push_back(toLatLon(node.location()));
  }
  // libosmium repeats the first node at the end of a ring: A B C A becomes A B C. The size test
  // keeps a ring of one point from being emptied.
  if (path.size() > 1 && path.front() == path.back()) path.pop_back();
  return path;
}

/// Areas worth assembling: land cover, settlements, piste surfaces and points of interest.
osmium::TagsFilter areaFilter() {
  // The filter starts from false, so an area is assembled only when one of its tags matches a rule
  // below. A new kind of area needs a rule here as well as its key in kKeys if nodes and ways are
  // wanted too.
  osmium::TagsFilter filter{false};
  filter.add_rule(true, "natural", "water");
  filter.add_rule(true, "natural", "wood");
  filter.add_rule(true, "waterway", "riverbank");
  filter.add_rule(true, "landuse", "reservoir");
  filter.add_rule(true, "landuse", "forest");
  filter.add_rule(true, "landuse", "residential");
  filter.add_rule(true, "piste:type", "downhill");
  // A matcher built from a key alone accepts every value, so the choice among amenities, tourism
  // objects and shops is left to poiTypeFor.
  for (const char* key : {"amenity", "tourism", "shop"}) filter.add_rule(true, osmium::TagMatcher{key});
  return filter;
}

/// Collects nodes and ways.
class Collector : public osmium::handler::Handler {
 public:
  Collector(OsmExtract& out, const GeoBox& region) : out_(out), region_(region) {}

  void node(const osmium::Node& node) {
    // Counted before any test, so that objectsRead also covers the objects dropped below.
    ++out_.objectsRead;
    if (!node.location().valid() || !interesting(node.tags())) return;
    const LatLon position = toLatLon(node.location());
    if (region_.contains(position)) out_.nodes.push_back({node.id(), position, copyTags(node.tags())});
  }

  void way(const osmium::Way& way) {
    ++out_.objectsRead;
    if (!interesting(way.tags())) return;
    // The tags stay empty until the way is known to reach the region, which saves copying them for
    // ways that are thrown away.
    OsmWay kept{way.id(), {}, {}, {}};
    bool reaches = false;
    for (const osmium::NodeRef& node : way.nodes()) {
      // Skipping the node before both push_back calls keeps points and nodeIds in step: entry i of
      // one belongs to entry i of the other.
      if (!node.location().valid()) continue;
      kept.points.push_back(toLatLon(node.location()));
      kept.nodeIds.push_back(node.ref());
      // One located node inside the region is enough, and the way is then kept whole; cutting to
      // the boundary happens in later steps.
      reaches = reaches || region_.contains(kept.points.back());
    }
    if (!reaches) return;
    kept.tags = copyTags(way.tags());
    out_.ways.push_back(std::move(kept));
  }

  // Relations only add to the count here; their members reach the extract as assembled areas
  // through AreaCollector.
  void relation(const osmium::Relation&) { ++out_.objectsRead; }

 private:
  OsmExtract& out_;
  GeoBox region_;
};

/// Collects assembled areas.
class AreaCollector : public osmium::handler::Handler {
 public:
  AreaCollector(OsmExtract& out, const GeoBox& region) : out_(out), region_(region) {}

  void area(const osmium::Area& area) {
    // libosmium numbers areas in a scheme of its own: way 17 becomes area 34 and relation 17
    // becomes area 35. orig_id() gives 17 back for both, so fromWay is needed to tell them apart.
    OsmArea kept{area.orig_id(), area.from_way(), {}, {}, {}};
    for (const osmium::OuterRing& outer : area.outer_rings()) {
      kept.outers.push_back(ringPath(outer));
      // The holes of all outer rings go into one list, which does not record the outer ring each
      // came from.
      for (const osmium::InnerRing& inner : area.inner_rings(outer)) kept.inners.push_back(ringPath(inner));
    }
    bool reaches = false;
    // The test compares bounding boxes, so an area that encloses the region without a corner
    // inside it is kept. An area whose box overlaps but whose outline does not may be kept too.
    for (const Path& ring : kept.outers) reaches = reaches || boundsOf(ring).intersects(region_);
    if (!reaches) return;
    kept.tags = copyTags(area.tags());
    out_.areas.push_back(std::move(kept));
  }

 private:
  OsmExtract& out_;
  GeoBox region_;
};

void checkReadable(const std::filesystem::path& file) {
  // With an error code the check returns false instead of throwing, so a failed lookup ends in the
  // same message as a missing file.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    throw std::runtime_error("cannot read OSM file '" + file.string() + "': no such file");
  }
  if (!std::ifstream(file, std::ios::binary)) {
    throw std::runtime_error("cannot read OSM file '" + file.string() + "': not readable");
  }
}

}  // namespace

OsmExtract readOsmExtract(const std::filesystem::path& file, const GeoBox& region) {
  // Called outside the try block, so its message is not wrapped in a second "cannot read" prefix.
  checkReadable(file);
  OsmExtract out;
  try {
    const osmium::io::File input{file.string()};
    osmium::area::MultipolygonManager<osmium::area::Assembler> multipolygons{osmium::area::Assembler::config_type{},
                                                                             areaFilter()};
    // This first pass must be complete before the second, because it tells the manager which ways
    // to hold back as relation members.
    osmium::relations::read_relations(input, multipolygons);

    LocationIndex index;
    osmium::handler::NodeLocationsForWays<LocationIndex> locations{index};
    // Without this, a way that refers to a node absent from the file, as is common at the edge of
    // an extract, would end the reading with an exception. Such nodes get an invalid location,
    // which the valid() tests skip.
    locations.ignore_errors();
    Collector collector{out, region};
    AreaCollector areas{out, region};
    osmium::io::Reader reader{input, osmium::io::read_meta::no};
    // The order of handlers matters: locations fills in the node positions of each way before
    // collector and the multipolygon assembly use them. This relies on nodes standing before ways
    // in the file.
    osmium::apply(reader, locations, collector,
                  multipolygons.handler([&areas](osmium::memory::Buffer&& buffer) { osmium::apply(buffer, areas); }));
    // Closing explicitly lets a late read error surface as an exception; the reader's destructor
    // would swallow it.
    reader.close();
  } catch (const std::exception& error) {
    throw std::runtime_error("cannot read OSM file '" + file.string() + "': " + error.what());
  }
  return out;
}

}  // namespace skimap::areagen
