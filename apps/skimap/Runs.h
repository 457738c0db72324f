// The viewer's two ways to run: in a window until it is closed, or headless for a number of
// frames ending in a screenshot.
#pragma once

#include "apps/skimap/ViewerOptions.h"

#include <iosfwd>

namespace skimap {

/// Exit status of a run that the map ended itself (it quits after a second crash), told apart
/// from 0 (the run went to its end), 1 (the viewer failed) and 2 (a bad command line).
constexpr int kExitMapQuit = 3;

/// Opens the window and runs the map until the window closes or the map quits; returns the
/// process exit code (0, or kExitMapQuit when the map quit).
int runWindow(const ViewerOptions& options);

/// Steps the frames of the options with a manual clock (1/60 s each), draws the last one into
/// an offscreen target and writes it as PNG; prints the file's path to `out`. Stops stepping
/// early when the map quits, still writing the last frame drawn. Returns 0 when all frames
/// were stepped, kExitMapQuit when the map quit first.
int runHeadless(const ViewerOptions& options, std::ostream& out);

}  // namespace skimap
