// The OpenStreetMap conversion from files to an area model.
#include "apps/areagen/convert/OsmConverter.h"

#include <cstdio>
#include <stdexcept>

#include "apps/areagen/convert/AreaJson.h"
#include "apps/areagen/convert/EntryPoints.h"
#include "apps/areagen/convert/HgtTile.h"
#include "apps/areagen/convert/OsmFeatures.h"
#include "apps/areagen/convert/OsmReader.h"

namespace skimap::areagen {
namespace {

/// Features just outside the boundary still cut into it.
constexpr double kReadMarginMetres = 500;

std::string describe(const GeoBox& box) {
  char text[128];
  std::snprintf(text, sizeof text, "%.6f..%.6f N, %.6f..%.6f E", box.south, box.north, box.west, box.east);
  return text;
}

GeoBox roundedBox(const GeoBox& box) {
  return {roundedDegrees(box.south), roundedDegrees(box.west), roundedDegrees(box.north), roundedDegrees(box.east)};
}

ElevationGrid gridFromTile(const HgtTile& tile, const GeoBox& boundary, int size) {
  ElevationGrid grid(boundary, size);
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) grid.metres[grid.indexOf(r, c)] = tile.elevationAt(grid.positionOf(r, c));
  }
  return grid;
}

std::vector<Path> skiLinesOf(const AreaModel& area) {
  std::vector<Path> lines;
  for (const Lift& lift : area.lifts) lines.push_back(lift.points);
  for (const Slope& slope : area.slopes) {
    lines.insert(lines.end(), slope.segments.begin(), slope.segments.end());
    lines.insert(lines.end(), slope.surfaces.begin(), slope.surfaces.end());
  }
  return lines;
}

}  // namespace

AreaModel convertOsm(const OsmOptions& options, ConversionReport& report) {
  if (options.grid < 16 || options.grid > 4096) throw std::runtime_error("--grid must lie between 16 and 4096");
  const GeoBox boundary = roundedBox(squareInMetres(options.bbox));
  const HgtTile tile = HgtTile::load(options.demFile);
  if (!tile.coverage().contains(boundary)) {
    throw std::runtime_error("the boundary " + describe(boundary) + " (the bbox made square) does not lie inside the DEM tile " +
                             describe(tile.coverage()));
  }
  report.converted("DEM gaps filled", tile.filledGaps());

  const OsmExtract osm = readOsmExtract(options.osmFile, boundary.grownBy(kReadMarginMetres));
  if (osm.objectsRead == 0) throw std::runtime_error("the OSM extract '" + options.osmFile.string() + "' is empty");

  AreaModel area;
  area.id = options.id;
  area.name = options.name;
  area.countryId = options.countryId;
  area.attribution = kOsmAttribution;
  area.createdTime = options.nowMillis;
  area.elevation = gridFromTile(tile, boundary, options.grid);
  paintLandCover(osm, area.elevation, report);
  area.slopes = slopesFrom(osm, boundary, report);
  area.lifts = liftsFrom(osm, area.elevation, report);
  if (area.slopes.empty() && area.lifts.empty()) {
    throw std::runtime_error("the OSM extract holds no pistes or lifts inside " + describe(boundary));
  }
  area.streets = streetsFrom(osm, boundary, report);
  area.settlements = settlementsFrom(osm, area.elevation, report);
  area.peaks = peaksFrom(osm, boundary, report);
  area.pois = poisFrom(osm, area.elevation, skiLinesOf(area), report);
  area.entryPoints = planEntryPoints(area, parkingsFrom(osm, boundary), report);
  const CameraPose start = startView(area);
  area.cameraStart = start.position;
  area.cameraBearing = start.bearing;
  return area;
}

}  // namespace skimap::areagen
