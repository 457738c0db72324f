// The steps of the OpenStreetMap conversion: each turns the objects of an extract into one kind
// of area record, cut to the boundary, and counts what it took and what it left out.
#pragma once

#include <vector>

#include "apps/areagen/convert/AreaModel.h"
#include "apps/areagen/convert/ConversionReport.h"
#include "apps/areagen/convert/OsmReader.h"

namespace skimap::areagen {

/// Forest density code given to OpenStreetMap forest, which records no canopy density.
inline constexpr int kOsmForestDensity = 8;

/// Points of interest that serve skiers are kept within this distance of a piste or lift.
inline constexpr double kSkiAreaReachMetres = 400;

/// Marks forest (landuse=forest, natural=wood) and then water (natural=water,
/// waterway=riverbank, landuse=reservoir) on the grid; water wins where both lie.
void paintLandCover(const OsmExtract& osm, ElevationGrid& grid, ConversionReport& report);

/// Slopes from piste:type=downhill (and piste:type=connection as connectors): lines become
/// segments, areas (closed ways with area=yes and multipolygon relations) surfaces. Named or
/// referenced pistes form one slope per name, reference and rating; unnamed lines joined by a
/// shared node form one slope, or join the named slope of the same rating that they touch;
/// such an unnamed slope shorter than 500 m in all is a link between pistes: a connector.
/// Each surface joins the slope whose segments run through it.
std::vector<Slope> slopesFrom(const OsmExtract& osm, const GeoBox& boundary, ConversionReport& report);

/// Lifts from aerialway ways. Points stay in the order given (lower station first by the
/// OpenStreetMap convention), except that a lift other than a zip line whose first point lies
/// clearly higher on the grid than its last is turned round.
std::vector<Lift> liftsFrom(const OsmExtract& osm, const ElevationGrid& grid, ConversionReport& report);

/// Roads of the main classes and railways; consecutive ways of the same kind and name are
/// joined into one line.
std::vector<Street> streetsFrom(const OsmExtract& osm, const GeoBox& boundary, ConversionReport& report);

/// Settlements from landuse=residential areas named by themselves or by the place node inside
/// or nearest to them. The largest outline of each name carries the label ("Default", with
/// the elevation as second line), the others "NoLabel".
std::vector<Settlement> settlementsFrom(const OsmExtract& osm, const ElevationGrid& grid, ConversionReport& report);

/// Named peaks with a numeric ele.
std::vector<Peak> peaksFrom(const OsmExtract& osm, const GeoBox& boundary, ConversionReport& report);

/// Points of interest (types in OsmTags.h); those that serve skiers only near the pistes and
/// lifts given.
std::vector<Poi> poisFrom(const OsmExtract& osm, const ElevationGrid& grid, const std::vector<Path>& skiLines,
                          ConversionReport& report);

/// Positions of every parking, node or area, in the boundary.
std::vector<LatLon> parkingsFrom(const OsmExtract& osm, const GeoBox& boundary);

}  // namespace skimap::areagen
