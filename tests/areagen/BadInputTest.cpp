// Bad input: clear messages, a non-zero exit, and nothing written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

#include "AreagenTestSupport.h"
#include "apps/areagen/convert/OutputFolder.h"

namespace skimap::areagen {
namespace {

using test::TempDir;

/// The arguments of an osm run on the fixture, with some replaced.
std::vector<std::string> osmArgs(const TempDir& dir, std::map<std::string, std::string> changes) {
  // These defaults describe a good run, provided the test has written N46E007.hgt into the folder
  // first. Keying by option name lets a change replace its default, while an unknown name such as
  // --colour is simply added.
  std::map<std::string, std::string> options{{"--osm", test::sourceFile("tests/areagen/fixture.osm").string()},
                                             {"--dem", (dir / "N46E007.hgt").string()},
                                             {"--bbox", "46.005,7.000,46.025,7.030"},
                                             {"--out", (dir / "out").string()},
                                             {"--grid", "256"}};
  for (const auto& [key, value] : changes) options[key] = value;
  std::vector<std::string> args{"osm"};
  for (const auto& [key, value] : options) {
    // An empty value drops the option together with its name, which is how the case with an empty
    // --bbox yields a command line without one.
    if (value.empty()) continue;  // left out
    args.push_back(key);
    args.push_back(value);
  }
  return args;
}

TEST(BadInput, EachFailsWithAReasonAndWritesNothing) {
  TempDir dir;
  test::writeTestTile(dir.path());
  std::ofstream(dir / "empty.osm") << "<?xml version='1.0'?><osm version='0.6'></osm>";
  std::ofstream(dir / "broken.osm.pbf") << "this is not protocol buffers";
  std::ofstream(dir / "noski.osm") << "<?xml version='1.0'?><osm version='0.6'>"
                                      "<node id='1' lat='46.01' lon='7.01'><tag k='natural' v='peak'/></node></osm>";
  // The extra word in the file name is the point here: the case using this file expects the
  // complaint that it does not name its tile.
  test::writeHgt(dir / "N46E007short.hgt", 3, [](int, int) { return 0; });
  struct Case {
    std::map<std::string, std::string> changes;
    int status;
    const char* message;
  };
  // Each case changes a single option of the good run, so the expected message points at that
  // option. Unusable files and absent tiles expect kExitFailed, malformed arguments kExitUsage.
  // For example, a box from 46.90 to 47.05 N reaches past the top edge of tile N46E007 at 47 N, so
  // it needs N47E007 as well.
  const Case cases[] = {
      {{{"--osm", (dir / "missing.osm.pbf").string()}}, kExitFailed, "cannot read OSM file"},
      {{{"--osm", (dir / "broken.osm.pbf").string()}}, kExitFailed, "cannot read OSM file"},
      {{{"--osm", (dir / "empty.osm").string()}}, kExitFailed, "is empty"},
      {{{"--osm", (dir / "noski.osm").string()}}, kExitFailed, "no pistes or lifts"},
      {{{"--dem", (dir / "N46E008.hgt").string()}}, kExitFailed, "cannot read DEM file"},
      {{{"--dem", (dir / "N46E007short.hgt").string()}}, kExitFailed, "does not name its tile"},
      {{{"--bbox", "46.90,7.5,47.05,7.6"}}, kExitFailed, "needs the DEM tile N47E007.hgt, not given"},
      {{{"--bbox", "45.0,6.0,45.1,6.1"}}, kExitFailed, "needs the DEM tiles N45E005.hgt, N45E006.hgt, not given"},
      {{{"--bbox", "46.025,7.0,46.005,7.03"}}, kExitUsage, "S < N"},
      {{{"--bbox", "46,7,46.1"}}, kExitUsage, "four numbers"},
      {{{"--bbox", ""}}, kExitUsage, "missing --bbox"},
      {{{"--grid", "8"}}, kExitUsage, "--grid"},
      {{{"--grid", "255"}}, kExitUsage, "--grid must lie between 256 and 4096"},
      {{{"--grid", "4097"}}, kExitUsage, "--grid must lie between 256 and 4096"},
      {{{"--grid", "many"}}, kExitUsage, "--grid"},
      {{{"--id", "../escape"}}, kExitUsage, "--id"},
      {{{"--colour", "blue"}}, kExitUsage, "unknown option"},
  };
  for (const Case& c : cases) {
    const test::Run run = test::runTool(osmArgs(dir, c.changes));
    // Labels a failure with the changed option and its value; begin() is valid because every case
    // changes one.
    const std::string what = c.changes.begin()->first + " " + c.changes.begin()->second;
    EXPECT_EQ(run.status, c.status) << what << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << what << ": " << run.err;
    // entries gives an empty list for a folder that does not exist, so this holds whether the run
    // never created the folder or left it empty. The cases share one folder, so a file left by one
    // would fail the later ones too.
    EXPECT_TRUE(dir.entries("out").empty()) << what;
  }
  EXPECT_EQ(test::runTool({"fly"}).status, kExitUsage);
  EXPECT_EQ(test::runTool({}).status, kExitUsage);
  EXPECT_EQ(test::runTool({"synth", "--seed", "1"}).status, kExitUsage);  // no --out
}

TEST(BadInput, AnOutputPathThatIsAFileIsRefused) {
  TempDir dir;
  // A plain file takes the name, so no folder can be created there. The synth run passes no OSM or
  // DEM file that could fail instead.
  std::ofstream(dir / "taken") << "x";
  const test::Run run = test::runTool({"synth", "--out", (dir / "taken").string()});
  EXPECT_EQ(run.status, kExitFailed);
  EXPECT_NE(run.err.find("cannot create output folder"), std::string::npos) << run.err;
}

TEST(OutputFolder, FilesAppearOnlyOnCommit) {
  TempDir dir;
  {
    // This scope ends without a commit, so the temporary files have to go when output is
    // destroyed.
    OutputFolder output(dir / "out");
    output.add("a.json", "{}");
    output.add("b.json", "[]");
    EXPECT_EQ(dir.entries("out").size(), 2u);  // hidden temporary files only
    for (const std::string& name : dir.entries("out")) EXPECT_EQ(name[0], '.');
  }
  EXPECT_TRUE(dir.entries("out").empty());  // given up: removed
  // A second output in the same folder shows that the abandoned one does not stand in its way.
  // After the commit only the plain name may remain, with no dotted file beside it.
  OutputFolder output(dir / "out");
  output.add("a.json", "{}");
  output.commit();
  EXPECT_EQ(dir.entries("out"), (std::vector<std::string>{"a.json"}));
  EXPECT_EQ(test::readText(dir / "out/a.json"), "{}");
}

TEST(BadInput, TheProgramExitsNonZero) {
  TempDir dir;
  // Starts the built program through the shell, so that its real exit code and error stream are
  // tested, which the runs inside this process cannot show.
  const std::string command = std::string(AREAGEN_EXE) + " osm --osm " + (dir / "none.osm").string() + " --dem " +
                              (dir / "N46E007.hgt").string() + " --bbox 46,7,46.01,7.01 --out " + (dir / "out").string() +
                              " 2>" + (dir / "err.txt").string();
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code: on Linux an exit code of 1 arrives as
  // 256. WEXITSTATUS has a meaning only once WIFEXITED holds.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitFailed);
  EXPECT_NE(test::readText(dir / "err.txt").find("areagen: error:"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

}  // namespace
}  // namespace skimap::areagen
