// Elevation sources: several SRTM tiles joined across their borders, GeoTIFF models in a
// projected reference system with no-data gaps, the converter on both, and their bad input.
#include <gdal/gdal.h>
#include <gdal/ogr_srs_api.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "AreagenTestSupport.h"
#include "apps/areagen/convert/ElevationSource.h"
#include "apps/areagen/convert/HgtMosaic.h"

namespace skimap::areagen {
namespace {

using test::TempDir;

// A terrain with relief at every scale the tests sample, the same in every tile.
double rollingTerrain(double lat, double lon) {
  return 1500 + 400 * std::sin(lat * 37) * std::cos(lon * 23) + 150 * std::sin((lat + lon) * 91);
}

// Writes the tile with the given south-west corner, `size` samples a side, from `terrain`.
std::filesystem::path writeTile(const TempDir& dir, int south, int west, int size,
                                const std::function<double(double, double)>& terrain) {
  const std::filesystem::path file = dir / hgtTileName(south, west);
  test::writeHgt(file, size, [&](int r, int c) {
    const double step = 1.0 / (size - 1);
    return static_cast<int>(std::lround(terrain(south + 1 - r * step, west + c * step)));
  });
  return file;
}

// Writes a GeoTIFF in UTM zone 32 north (EPSG:32632) of `pixel` metres, covering the box,
// from the test terrain of the .hgt tests; the pixels listed hold the no-data value.
std::filesystem::path writeGeoTiff(const TempDir& dir, const GeoBox& box, double pixel,
                                   const std::vector<std::pair<int, int>>& noData = {}) {
  GDALAllRegister();
  OGRSpatialReferenceH utm = OSRNewSpatialReference(nullptr);
  OSRImportFromEPSG(utm, 32632);
  OSRSetAxisMappingStrategy(utm, OAMS_TRADITIONAL_GIS_ORDER);
  OGRSpatialReferenceH degrees = OSRNewSpatialReference(nullptr);
  OSRSetWellKnownGeogCS(degrees, "WGS84");
  OSRSetAxisMappingStrategy(degrees, OAMS_TRADITIONAL_GIS_ORDER);
  OGRCoordinateTransformationH toUtm = OCTNewCoordinateTransformation(degrees, utm);
  OGRCoordinateTransformationH toDegrees = OCTNewCoordinateTransformation(utm, degrees);

  double xs[2] = {box.west, box.east}, ys[2] = {box.south, box.north};
  double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
  for (double lon : xs) {
    for (double lat : ys) {
      double x = lon, y = lat;
      OCTTransform(toUtm, 1, &x, &y, nullptr);
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  minX -= 4 * pixel, maxY += 4 * pixel, maxX += 4 * pixel, minY -= 4 * pixel;  // a margin: UTM is not axis-aligned
  const int width = static_cast<int>(std::ceil((maxX - minX) / pixel));
  const int height = static_cast<int>(std::ceil((maxY - minY) / pixel));
  std::vector<float> values(std::size_t(width) * height);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      double x = minX + (c + 0.5) * pixel, y = maxY - (r + 0.5) * pixel;
      OCTTransform(toDegrees, 1, &x, &y, nullptr);
      values[std::size_t(r) * width + c] = static_cast<float>(test::testTerrain(y, x));
    }
  }
  for (const auto& [r, c] : noData) values[std::size_t(r) * width + c] = -9999;

  const std::filesystem::path file = dir / "model.tif";
  GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GTiff"), file.string().c_str(), width, height, 1, GDT_Float32, nullptr);
  double transform[6] = {minX, pixel, 0, maxY, 0, -pixel};
  GDALSetGeoTransform(dataset, transform);
  GDALSetSpatialRef(dataset, utm);
  GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
  GDALSetRasterNoDataValue(band, -9999);
  EXPECT_EQ(GDALRasterIO(band, GF_Write, 0, 0, width, height, values.data(), width, height, GDT_Float32, 0, 0), CE_None);
  GDALClose(dataset);
  OCTDestroyCoordinateTransformation(toUtm);
  OCTDestroyCoordinateTransformation(toDegrees);
  OSRDestroySpatialReference(utm);
  OSRDestroySpatialReference(degrees);
  return file;
}

// The fixture's pistes, around the 7th meridian, in a box that crosses it.
const GeoBox kAcrossTheMeridian{46.005, 6.985, 46.025, 7.030};

std::vector<std::string> osmRun(const TempDir& dir, const std::vector<std::filesystem::path>& dems, const char* bbox,
                                const char* grid = "256") {
  std::vector<std::string> args{"osm", "--osm", test::sourceFile("tests/areagen/fixture.osm").string(),
                                "--bbox", bbox, "--out", (dir / "out").string(), "--grid", grid, "--now", "1700000000000"};
  for (const auto& dem : dems) {
    args.push_back("--dem");
    args.push_back(dem.string());
  }
  return args;
}

TEST(HgtMosaic, JoinsTilesWithoutASeam) {
  TempDir dir;
  // Two tile sizes side by side: a 1 arc-second-like tile west of a coarser one.
  const HgtMosaic mosaic = HgtMosaic::load({writeTile(dir, 46, 6, 361, rollingTerrain),
                                            writeTile(dir, 46, 7, 121, rollingTerrain)});
  mosaic.checkCovers(kAcrossTheMeridian);
  // Steps along a row that crosses the tile edge: the step over the seam is no larger than
  // the steps next to it, and each side matches the terrain within its tile's resolution.
  const double lat = 46.4321;
  double largestStep = 0, seamStep = 0;
  for (int i = -20; i < 20; ++i) {
    const double a = mosaic.elevationAt({lat, 7 + i * 0.001}), b = mosaic.elevationAt({lat, 7 + (i + 1) * 0.001});
    (i == -1 || i == 0 ? seamStep : largestStep) = std::max(i == -1 || i == 0 ? seamStep : largestStep, std::abs(b - a));
  }
  EXPECT_LE(seamStep, largestStep * 1.5 + 1);
  EXPECT_NEAR(mosaic.elevationAt({lat, 7.0}), rollingTerrain(lat, 7.0), 15);
  EXPECT_NEAR(mosaic.elevationAt({lat, 6.9}), rollingTerrain(lat, 6.9), 5);
}

TEST(HgtMosaic, RefusesMissingLooseAndRepeatedTiles) {
  TempDir dir;
  const auto tile = [&](int south, int west) { return writeTile(dir, south, west, 5, rollingTerrain); };
  const auto message = [](const std::function<void()>& run) {
    try {
      run();
    } catch (const std::runtime_error& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_NE(message([&] { HgtMosaic::load({tile(46, 7)}).checkCovers(kAcrossTheMeridian); }).find("needs the DEM tile N46E006.hgt"),
            std::string::npos);
  EXPECT_NE(message([&] { HgtMosaic::load({tile(46, 7), tile(48, 7)}); }).find("does not touch"), std::string::npos);
  EXPECT_NE(message([&] { HgtMosaic::load({tile(46, 7), tile(47, 8)}); }).find("does not touch"), std::string::npos);
  EXPECT_NE(message([&] { HgtMosaic::load({tile(46, 7), tile(46, 7)}); }).find("given twice"), std::string::npos);
  EXPECT_NE(message([&] { HgtMosaic::load({tile(-1, -1), tile(-1, 0), tile(0, 0)}).checkCovers({-0.5, -0.5, 0.5, 0.5}); })
                .find("N00W001.hgt"),
            std::string::npos);
}

TEST(HgtMosaic, ConvertsAnAreaAcrossATileBorder) {
  TempDir dir;
  const test::Run run = test::runTool(
      osmRun(dir, {writeTile(dir, 46, 6, 1201, rollingTerrain), writeTile(dir, 46, 7, 1201, rollingTerrain)},
             "46.005,6.990,46.025,7.020", "512"));
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_NE(run.out.find("view it with:\n  skimap --area "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("steyr.json"), std::string::npos);

  // The grid column on the 7th meridian: neighbouring columns differ there no more than
  // anywhere else along the rows (elevation in metres, land cover codes stripped).
  const test::DecodedGrid grid = test::decodeGrid(test::readJson(dir / "out/steyr.json"));
  const auto metres = [&](int r, int c) { return static_cast<double>(grid.at(r, c) % 10000); };
  const nlohmann::json area = test::readJson(dir / "out/steyr.json");
  const double west = area.at("boundary").at("leftLon"), east = area.at("boundary").at("rightLon");
  const int seam = static_cast<int>(std::lround((7.0 - west) / (east - west) * grid.width));
  ASSERT_GT(seam, 2);
  ASSERT_LT(seam, grid.width - 2);
  double seamStep = 0, otherSteps = 0;
  for (int r = 0; r < grid.height; ++r) {
    for (int c = 1; c < grid.width; ++c) {
      const double step = std::abs(metres(r, c) - metres(r, c - 1));
      if (step > 500) continue;  // a land-cover code boundary, not terrain
      (std::abs(c - seam) <= 1 ? seamStep : otherSteps) = std::max(std::abs(c - seam) <= 1 ? seamStep : otherSteps, step);
    }
  }
  EXPECT_LE(seamStep, otherSteps + 1);
}

TEST(GeoTiffElevation, MatchesTheSameAreaFromAnHgtTile) {
  TempDir dir;
  const GeoBox box{46.005, 7.000, 46.025, 7.030};
  const std::filesystem::path tiff = writeGeoTiff(dir, box, 25, {{10, 10}, {10, 11}, {11, 10}, {40, 30}});
  const auto fromTiff = openElevationSource({tiff}, box);
  const auto fromHgt = openElevationSource({test::writeTestTile(dir.path())}, box);
  EXPECT_EQ(fromTiff->filledGaps(), 4u);
  EXPECT_NEAR(fromTiff->sampleSpacingMetres(box), 25, 1);
  for (int i = 0; i <= 10; ++i) {
    for (int j = 0; j <= 10; ++j) {
      const LatLon p{box.south + (box.north - box.south) * i / 10, box.west + (box.east - box.west) * j / 10};
      EXPECT_NEAR(fromTiff->elevationAt(p), fromHgt->elevationAt(p), 2.0) << p.lat << ", " << p.lon;
    }
  }
}

TEST(GeoTiffElevation, ConvertsLikeTheTileAndWarnsOfACoarseGrid) {
  TempDir tiffDir, hgtDir;
  const char* bbox = "46.005,7.000,46.025,7.030";
  const test::Run fromTiff =
      test::runTool(osmRun(tiffDir, {writeGeoTiff(tiffDir, {46.0, 6.99, 46.03, 7.04}, 5)}, bbox));
  const test::Run fromHgt = test::runTool(osmRun(hgtDir, {test::writeTestTile(hgtDir.path())}, bbox));
  ASSERT_EQ(fromTiff.status, kExitOk) << fromTiff.err;
  ASSERT_EQ(fromHgt.status, kExitOk) << fromHgt.err;
  // 5 m pixels under a grid of 256 over about 2.3 km: about 9 m a sample.
  EXPECT_NE(fromTiff.out.find("warning: grid 256 is coarser than the elevation data"), std::string::npos) << fromTiff.out;
  EXPECT_EQ(fromHgt.out.find("warning:"), std::string::npos) << fromHgt.out;
  const test::DecodedGrid a = test::decodeGrid(test::readJson(tiffDir / "out/steyr.json"));
  const test::DecodedGrid b = test::decodeGrid(test::readJson(hgtDir / "out/steyr.json"));
  ASSERT_EQ(a.values.size(), b.values.size());
  for (std::size_t i = 0; i < a.values.size(); ++i) ASSERT_LE(std::abs(a.values[i] - b.values[i]), 2) << i;
}

TEST(GeoTiffElevation, BadModelsAreClearErrorsAndWriteNothing) {
  TempDir dir;
  std::ofstream(dir / "corrupt.tif") << "II*\0 this is no TIFF";
  const std::filesystem::path model = writeGeoTiff(dir, {46.0, 6.99, 46.03, 7.04}, 50);
  struct Case {
    std::vector<std::filesystem::path> dems;
    const char* bbox;
    const char* message;
  };
  const Case cases[] = {
      {{dir / "corrupt.tif"}, "46.005,7.000,46.025,7.030", "cannot be read"},
      {{dir / "absent.tif"}, "46.005,7.000,46.025,7.030", "cannot be read"},
      {{model}, "46.1,7.0,46.12,7.03", "does not cover the boundary"},
      {{model, test::writeTestTile(dir.path())}, "46.005,7.000,46.025,7.030", "given alone"},
  };
  for (const Case& c : cases) {
    const test::Run run = test::runTool(osmRun(dir, c.dems, c.bbox));
    EXPECT_EQ(run.status, kExitFailed) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(dir.entries("out").empty());
  }
}

}  // namespace
}  // namespace skimap::areagen
