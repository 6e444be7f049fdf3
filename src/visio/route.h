// Right-angled routes of connectors between sides of shapes. A drawing reader
// without a router draws a connector exactly as its stored points say, so the
// writer works every bend out itself.
#pragma once

#include <vector>

#include "visio/vlists.h"

namespace corvanta::visio {

struct Point {
    double x = 0;
    double y = 0;
};

// The route from B on side `sb` of one shape to E on side `se` of another,
// page inches (y grows upward), both ends included. It leaves B along the
// side's outward normal and arrives at E against E's. `lane_b` and `lane_e`
// are free lanes beyond each end (an x for a left or right side, a y for a
// top or bottom side): the route turns in them where it must go around,
// jogs in the lane before E, and a U-turn runs in the farther one.
std::vector<Point> route_points(Point b, Side sb, double lane_b, Point e, Side se, double lane_e);

} // namespace corvanta::visio
