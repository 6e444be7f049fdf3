// The shape pictures the build draws: one per shape and display mode, of the mode's
// cell size and 8 bits deep, with arms that meet the neighbouring cells exactly at
// the middle of the edges the shape table names, arrowheads where it says, and the
// branch labels in their colours.
#include <gtest/gtest.h>

#include <QPoint>
#include <array>

#include "chart/shapes.h"
#include "qt_test_support.h"

namespace corvanta::chart {
namespace {

using namespace corvanta::chart::testing;

constexpr DisplayMode kModes[] = {DisplayMode::large, DisplayMode::small};

const char* mode_name(DisplayMode mode) {
    return mode == DisplayMode::small ? "small" : "large";
}

QString name_of(const ShapeInfo& shape) {
    return QString::fromLatin1(shape.name.data(), qsizetype(shape.name.size()));
}

// Pixels that decide whether an edge carries an arm or an arrowhead. The arm is
// the middle pixel of the edge and its neighbours along the edge stay clear, so
// the arm is one pixel exactly on the middle and meets its neighbour without a
// step. An arrowhead widens the line on both sides just inside the edge.
struct EdgeProbe {
    Edge edge;
    QPoint mid;
    QPoint aside[2];
    QPoint head[2];
};

std::array<EdgeProbe, 4> probes(int w, int h) {
    const int cx = w / 2, cy = h / 2;
    return {{
        {edge_n, {cx, 0}, {{cx - 1, 0}, {cx + 1, 0}}, {{cx - 1, 2}, {cx + 1, 2}}},
        {edge_e,
         {w - 1, cy},
         {{w - 1, cy - 1}, {w - 1, cy + 1}},
         {{w - 3, cy - 1}, {w - 3, cy + 1}}},
        {edge_s,
         {cx, h - 1},
         {{cx - 1, h - 1}, {cx + 1, h - 1}},
         {{cx - 1, h - 3}, {cx + 1, h - 3}}},
        {edge_w, {0, cy}, {{0, cy - 1}, {0, cy + 1}}, {{2, cy - 1}, {2, cy + 1}}},
    }};
}

const char* edge_name(Edge edge) {
    switch (edge) {
    case edge_n:
        return "N";
    case edge_e:
        return "E";
    case edge_s:
        return "S";
    case edge_w:
        return "W";
    }
    return "?";
}

TEST(ShapePictures, EveryShapeHasAnEightBitPictureOfTheCellSizeInBothFolders) {
    for (DisplayMode mode : kModes) {
        for (const ShapeInfo& shape : kShapes) {
            const QImage image = load_picture(mode, name_of(shape));
            ASSERT_FALSE(image.isNull()) << mode_name(mode) << " " << shape.name;
            EXPECT_EQ(image.width(), cell_size(mode).width) << shape.name;
            EXPECT_EQ(image.height(), cell_size(mode).height) << shape.name;
            EXPECT_EQ(image.depth(), 8) << mode_name(mode) << " " << shape.name;
        }
    }
}

TEST(ShapePictures, ArmsMeetTheMiddleOfExactlyTheEdgesTheTableNames) {
    for (DisplayMode mode : kModes) {
        for (const ShapeInfo& shape : kShapes) {
            const QImage image = load_picture(mode, name_of(shape));
            ASSERT_FALSE(image.isNull()) << shape.name;
            for (const EdgeProbe& probe : probes(image.width(), image.height())) {
                const bool arm = shape.arms & probe.edge;
                EXPECT_EQ(is_ink(image.pixel(probe.mid)), arm)
                    << mode_name(mode) << " " << shape.name << " edge " << edge_name(probe.edge);
                for (const QPoint& aside : probe.aside) {
                    EXPECT_FALSE(is_ink(image.pixel(aside)))
                        << mode_name(mode) << " " << shape.name << " beside edge "
                        << edge_name(probe.edge);
                }
            }
        }
    }
}

TEST(ShapePictures, ConnectorsCarryArrowheadsExactlyWhereTheTableSays) {
    for (DisplayMode mode : kModes) {
        for (const ShapeInfo& shape : kShapes) {
            if (shape.symbol != ShapeSymbol::none) continue;
            const QImage image = load_picture(mode, name_of(shape));
            ASSERT_FALSE(image.isNull()) << shape.name;
            for (const EdgeProbe& probe : probes(image.width(), image.height())) {
                const bool arrow = shape.arrow & probe.edge;
                for (const QPoint& head : probe.head) {
                    EXPECT_EQ(is_ink(image.pixel(head)), arrow)
                        << mode_name(mode) << " " << shape.name << " arrow at "
                        << edge_name(probe.edge);
                }
            }
        }
    }
}

TEST(ShapePictures, BranchLabelsShowInTheirColourOnlyWhereTheTableSays) {
    for (DisplayMode mode : kModes) {
        for (const ShapeInfo& shape : kShapes) {
            if (shape.symbol != ShapeSymbol::none) continue;
            const QImage image = load_picture(mode, name_of(shape));
            ASSERT_FALSE(image.isNull()) << shape.name;
            int green = 0, red = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    green += is_greenish(image.pixel(x, y));
                    red += is_reddish(image.pixel(x, y));
                }
            }
            // A label of a few glyphs, not a stray pixel.
            EXPECT_EQ(green > 4, shape.label == BranchLabel::yes)
                << mode_name(mode) << " " << shape.name;
            EXPECT_EQ(red > 4, shape.label == BranchLabel::no)
                << mode_name(mode) << " " << shape.name;
        }
    }
}

} // namespace
} // namespace corvanta::chart
