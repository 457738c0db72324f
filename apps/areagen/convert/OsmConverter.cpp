// The OpenStreetMap conversion from files to an area model.
#include "apps/areagen/convert/OsmConverter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "apps/areagen/convert/AreaJson.h"
#include "apps/areagen/convert/EntryPoints.h"
#include "apps/areagen/convert/ElevationSource.h"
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

// The rounded box is the one used for the elevation window, the grid and all clipping, so these
// share exactly the same edges.
GeoBox roundedBox(const GeoBox& box) {
  return {roundedDegrees(box.south), roundedDegrees(box.west), roundedDegrees(box.north), roundedDegrees(box.east)};
}

// Resamples the source at each grid position; the source's own spacing may be finer or coarser
// than the grid's.
ElevationGrid gridFrom(const ElevationSource& source, const GeoBox& boundary, int size) {
  ElevationGrid grid(boundary, size);
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) grid.metres[grid.indexOf(r, c)] = source.elevationAt(grid.positionOf(r, c));
  }
  return grid;
}

// Warns when grid samples lie further apart than the data's, and names the grid that keeps
// every sample of the data (up to kMaxGrid).
void warnWhenCoarse(const ElevationSource& source, const GeoBox& boundary, int size, ConversionReport& report) {
  const double dataSpacing = source.sampleSpacingMetres(boundary);
  const double gridSpacing = boundary.heightMetres() / size;
  // Written as a negated comparison so that a NaN spacing leaves here as well as zero or less. The
  // 5 percent allowance avoids a warning for a nearly equal grid.
  if (!(dataSpacing > 0) || gridSpacing <= dataSpacing * 1.05) return;
  // For a boundary 20000 m high and data every 30 m, a grid of 512 has 39.1 m a sample, above the
  // limit of 31.5 m, and the grid named is 667.
  const int keeping = std::min(kMaxGrid, static_cast<int>(std::ceil(boundary.heightMetres() / dataSpacing)));
  char text[256];
  std::snprintf(text, sizeof text,
                "grid %d is coarser than the elevation data over the area (%.1f m a sample against %.1f m); "
                "--grid %d keeps its detail",
                size, gridSpacing, dataSpacing, keeping);
  report.warn(text);
}

// Gathers lift lines and both the segments and surfaces of slopes, against which poisFrom measures
// nearness. Slopes and lifts must already be in the area.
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
  // Checked before any file is opened, so a bad grid fails at once.
  if (options.grid < 2 || options.grid > kMaxGrid) {
    throw std::runtime_error("the grid must lie between 2 and " + std::to_string(kMaxGrid) + " samples a side");
  }
  // Squared first and rounded after; all later steps use this box rather than the one asked for.
  const GeoBox boundary = roundedBox(squareInMetres(options.bbox));
  const std::unique_ptr<ElevationSource> elevation = openElevationSource(options.demFiles, boundary);
  report.converted("DEM gaps filled", elevation->filledGaps());
  warnWhenCoarse(*elevation, boundary, options.grid, report);

  // Objects are read from a wider box than they are clipped to, so that those crossing the edge
  // are available to the clipping steps.
  const OsmExtract osm = readOsmExtract(options.osmFile, boundary.grownBy(kReadMarginMetres));
  if (osm.objectsRead == 0) throw std::runtime_error("the OSM extract '" + options.osmFile.string() + "' is empty");

  AreaModel area;
  area.id = options.id;
  area.name = options.name;
  area.countryId = options.countryId;
  area.attribution = kOsmAttribution;
  area.createdTime = options.nowMillis;
  // The grid comes before the features because lifts, settlements and points of interest take
  // heights from it.
  area.elevation = gridFrom(*elevation, boundary, options.grid);
  paintLandCover(osm, area.elevation, report);
  area.slopes = slopesFrom(osm, boundary, report);
  area.lifts = liftsFrom(osm, area.elevation, report);
  // Without slopes and lifts there is no ski area to show, so the conversion stops before the
  // remaining features are built.
  if (area.slopes.empty() && area.lifts.empty()) {
    throw std::runtime_error("the OSM extract holds no pistes or lifts inside " + describe(boundary));
  }
  area.streets = streetsFrom(osm, boundary, report);
  area.settlements = settlementsFrom(osm, area.elevation, report);
  area.peaks = peaksFrom(osm, boundary, report);
  area.pois = poisFrom(osm, area.elevation, skiLinesOf(area), report);
  // Planned from the partly filled area, so this stays after the steps that fill its features;
  // startView likewise reads the area last.
  area.entryPoints = planEntryPoints(area, parkingsFrom(osm, boundary), report);
  const CameraPose start = startView(area);
  area.cameraStart = start.position;
  area.cameraBearing = start.bearing;
  return area;
}

}  // namespace skimap::areagen
