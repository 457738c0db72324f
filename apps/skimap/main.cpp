// skimap: the desktop viewer and headless renderer of the ski-area map. See ViewerOptions.h
// for the command line, MapViewer.h for what one run holds.
#include "apps/skimap/LogFile.h"
#include "apps/skimap/Runs.h"
#include "apps/skimap/ViewerOptions.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  skimap::ViewerOptions options;
  try {
    options = skimap::parseViewerOptions(args, SKIMAP_DEFAULT_DATA_DIR);
  } catch (const skimap::CommandLineError& error) {
    std::cerr << "skimap: " << error.what() << '\n';
    return 2;
  }
  if (options.help) {
    std::cout << skimap::usageText();
    return 0;
  }
  try {
    std::unique_ptr<skimap::LogFile> log;
    if (options.logFile) log = std::make_unique<skimap::LogFile>(*options.logFile);
    return options.headless ? skimap::runHeadless(options, std::cout) : skimap::runWindow(options);
  } catch (const std::exception& error) {
    std::cerr << "skimap: " << error.what() << '\n';
    return 1;
  }
}
