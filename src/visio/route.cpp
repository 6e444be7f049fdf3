#include "visio/route.h"

#include <algorithm>
#include <cmath>

namespace corvanta::visio {

namespace {

constexpr double kEps = 1e-6;
// How far a route leaves a shape when its lane lies on the wrong side.
constexpr double kStub = 0.25;

bool horizontal(Side s) {
    return s == Side::left || s == Side::right;
}

// The outward normal of a side.
Point normal(Side s) {
    switch (s) {
    case Side::bottom:
        return {0, -1};
    case Side::top:
        return {0, 1};
    case Side::left:
        return {-1, 0};
    case Side::right:
        return {1, 0};
    }
    return {0, 0};
}

double along(Point from, Point to, Point dir) {
    return (to.x - from.x) * dir.x + (to.y - from.y) * dir.y;
}

// The point beyond p in the lane of its side, or a stub away when the lane
// is not beyond it.
Point out_to_lane(Point p, Side s, double lane) {
    const Point n = normal(s);
    Point q = horizontal(s) ? Point{lane, p.y} : Point{p.x, lane};
    if (along(p, q, n) <= kEps) q = {p.x + n.x * kStub, p.y + n.y * kStub};
    return q;
}

bool between(double v, double a, double b) {
    return (v > a + kEps && v < b - kEps) || (v > b + kEps && v < a - kEps);
}

// Drops repeated points and points in the middle of a straight run.
std::vector<Point> simplified(const std::vector<Point>& pts) {
    std::vector<Point> out;
    for (const Point& p : pts) {
        if (!out.empty() && std::fabs(out.back().x - p.x) < kEps &&
            std::fabs(out.back().y - p.y) < kEps)
            continue;
        if (out.size() >= 2) {
            const Point& a = out[out.size() - 2];
            const Point& b = out.back();
            // b lies on the straight run from a to p (not where it turns back).
            const bool same_x = std::fabs(a.x - b.x) < kEps && std::fabs(b.x - p.x) < kEps &&
                                (b.y - a.y) * (p.y - b.y) >= 0;
            const bool same_y = std::fabs(a.y - b.y) < kEps && std::fabs(b.y - p.y) < kEps &&
                                (b.x - a.x) * (p.x - b.x) >= 0;
            if (same_x || same_y) out.pop_back();
        }
        out.push_back(p);
    }
    if (out.size() == 1) out.push_back(out.front());
    return out;
}

} // namespace

std::vector<Point> route_points(Point b, Side sb, double lane_b, Point e, Side se, double lane_e) {
    const Point nb = normal(sb);
    const Point ne = normal(se);
    const Point arrive{-ne.x, -ne.y};
    std::vector<Point> pts{b};

    if (horizontal(sb) != horizontal(se)) {
        // One bend where the two directions meet, if both legs run forward.
        const Point corner = horizontal(sb) ? Point{e.x, b.y} : Point{b.x, e.y};
        if (along(b, corner, nb) > kEps && along(corner, e, arrive) > kEps) {
            pts.push_back(corner);
        } else {
            // Out into both lanes and around.
            const Point bs = out_to_lane(b, sb, lane_b);
            const Point es = out_to_lane(e, se, lane_e);
            pts.push_back(bs);
            pts.push_back(horizontal(sb) ? Point{bs.x, es.y} : Point{es.x, bs.y});
            pts.push_back(es);
        }
    } else if (nb.x == arrive.x && nb.y == arrive.y) {
        // Both ends run the same way: straight, or a jog in the lane before E.
        if (along(b, e, nb) > kEps) {
            if (horizontal(sb)) {
                const double m = between(lane_e, b.x, e.x) ? lane_e : (b.x + e.x) / 2;
                pts.push_back({m, b.y});
                pts.push_back({m, e.y});
            } else {
                const double m = between(lane_e, b.y, e.y) ? lane_e : (b.y + e.y) / 2;
                pts.push_back({b.x, m});
                pts.push_back({e.x, m});
            }
        } else {
            // E lies behind B: out, across, and in from beyond E.
            const Point bs = out_to_lane(b, sb, lane_b);
            const Point es = out_to_lane(e, se, lane_e);
            if (horizontal(sb)) {
                const double m = std::fabs(b.y - e.y) > 0.2 ? (b.y + e.y) / 2 : b.y + 0.5;
                pts.insert(pts.end(), {bs, {bs.x, m}, {es.x, m}, es});
            } else {
                const double m = std::fabs(b.x - e.x) > 0.2 ? (b.x + e.x) / 2 : b.x - 0.5;
                pts.insert(pts.end(), {bs, {m, bs.y}, {m, es.y}, es});
            }
        }
    } else {
        // Both ends on the same side: a U beyond both, in the farther lane.
        const Point bs = out_to_lane(b, sb, lane_b);
        const Point es = out_to_lane(e, se, lane_e);
        if (horizontal(sb)) {
            const double t = nb.x > 0 ? std::max(bs.x, es.x) : std::min(bs.x, es.x);
            pts.push_back({t, b.y});
            pts.push_back({t, e.y});
        } else {
            const double t = nb.y > 0 ? std::max(bs.y, es.y) : std::min(bs.y, es.y);
            pts.push_back({b.x, t});
            pts.push_back({e.x, t});
        }
    }
    pts.push_back(e);
    return simplified(pts);
}

} // namespace corvanta::visio
