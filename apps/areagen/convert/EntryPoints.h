// Entry points at the lower stations of the main lifts, and camera views that show a target.
//
// The map puts a start or entry-point camera (max - min) / 15 world units above the ground,
// where one world unit is 15 m of height and (degrees of longitude per grid step) / 0.14 grid
// steps across, and turns it towards the entry point's lift. A view therefore stands back
// from its target until the target lies 35 degrees below the horizon, a little steeper than
// the 30 degrees of the start view, but at least 300 m and at most 4 km: close enough to see
// the lift, far enough not to look straight down on it.
#pragma once

#include <vector>

#include "apps/areagen/convert/AreaModel.h"
#include "apps/areagen/convert/ConversionReport.h"

namespace skimap::areagen {

/// A camera position and bearing; yaw = bearing - 270, so a bearing of 180 looks north.
struct CameraPose {
  LatLon position;     ///< camera position
  double bearing = 0;  ///< camera bearing in degrees [0, 360)
};

/// The bearing of a camera looking along a compass heading.
double bearingForHeading(double headingDeg);

/// A camera that starts at `from`, backs away from `target` along the compass heading
/// `awayHeading` until the target lies 35 degrees below the horizon (300 m to 4 km, staying
/// inside the boundary), and looks at the target.
CameraPose viewOf(const ElevationGrid& grid, LatLon from, LatLon target, double awayHeading);

/// Lift types whose lower stations can be entry points.
bool servesAsEntry(const Lift& lift);

/// Entry points at the lower stations of gondolas, cable cars, hybrid lifts, trains and chair
/// lifts that lie within 400 m of a settlement or a parking; stations closer than 300 m to a
/// better lift's are left out. The best lift (gondola-like before chair, then longer) gives
/// the main entry point, which comes first. Each looks at its lift from below the station.
std::vector<EntryPoint> planEntryPoints(const AreaModel& area, const std::vector<LatLon>& parkings,
                                        ConversionReport& report);

/// The area's start view: that of the main entry point, or, without entry points, a view of
/// the middle of all lifts and slopes from the south.
CameraPose startView(const AreaModel& area);

/// The view of an entry point at a lift's lower station.
CameraPose entryView(const ElevationGrid& grid, const Lift& lift);

}  // namespace skimap::areagen
