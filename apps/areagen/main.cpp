// The area tool's entry point: see convert/CommandLine.h for its modes and options.
#include <iostream>
#include <string>
#include <vector>

#include "apps/areagen/convert/CommandLine.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return skimap::areagen::runCommandLine(args, std::cout, std::cerr);
}
