// The viewer's two ways to run: in a window until it is closed, or headless for a number of
// frames ending in a screenshot.
#pragma once

#include "apps/skimap/ViewerOptions.h"

#include <iosfwd>

namespace skimap {

/// Opens the window and runs the map until the window closes or the map quits; returns the
/// process exit code.
int runWindow(const ViewerOptions& options);

/// Steps the frames of the options with a manual clock (1/60 s each), draws the last one into
/// an offscreen target and writes it as PNG; prints the file's path to `out`. Returns 0 when
/// the file was written.
int runHeadless(const ViewerOptions& options, std::ostream& out);

}  // namespace skimap
