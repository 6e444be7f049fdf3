// The grid view: what it paints into picture, caption, empty and current cells,
// the refused selection and its click event, resizing and scrolling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <optional>

#include "chartview/mirtgrid.h"
#include "qt_test_support.h"

namespace corvanta::chart {
namespace {

using namespace corvanta::chart::testing;

// True when every pixel of `rect` in `view` equals the picture's pixel, except
// those for which `skip` says so.
template <typename Skip>
bool shows_picture(const QImage& view, const QRect& rect, const QImage& picture, Skip skip) {
    // x and y count from rect's corner, so the same pair indexes the picture and is what skip
    // receives.
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x) {
            if (skip(x, y)) continue;
            if (view.pixel(rect.left() + x, rect.top() + y) != picture.pixel(x, y)) return false;
        }
    }
    return true;
}

bool shows_picture(const QImage& view, const QRect& rect, const QImage& picture) {
    return shows_picture(view, rect, picture, [](int, int) { return false; });
}

bool all_white(const QImage& view, const QRect& rect) {
    // QRect's right() and bottom() are the last pixels inside it, hence the <= comparisons.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (!is_white(view.pixel(x, y))) return false;
    return true;
}

int count_pixels(const QImage& view, const QRect& rect, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) n += test(view.pixel(x, y));
    return n;
}

bool is_blueish(QRgb c) {
    // Blue must exceed both red and green by more than 60. White, grey and the green caption frame
    // all fail this test.
    return qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 60;
}

class GridView : public ::testing::Test {
  protected:
    void SetUp() override {
        grid_.set_path(folder_of(DisplayMode::large));
        // Room for 7 columns and 6 rows of 65×33 cells, the large mode's cell size.
        grid_.resize(7 * 65, 6 * 33);
        grid_.show();
        // Lets the newly shown widget handle its pending show and resize events before any test
        // grabs it.
        QApplication::processEvents();
        // A picture cell, a label with its caption, a goto without one, and the
        // current cell over a picture.
        grid_.reset_cells(9, 8);
        grid_.set_cell(1, 1, "P_code");
        grid_.set_cell(2, 1, "p_label");
        grid_.set_cell(3, 1, "p_goto");
        grid_.set_cell(1, 2, "P_code");
        // The caption list names only cell (2,1), so the goto at (3,1) has no caption.
        grid_.set_script("(2,1,again)");
        // The current cell (1,2) sits on a P_code picture, so its frame is drawn there.
        grid_.set_x(1);
        grid_.set_y(2);
        grid_.enable_painting(true, true);
    }

    QImage view() {
        // grab() renders the viewport on demand, so a view() taken right after a state change
        // already shows that change. RGB32 gives one QRgb per pixel for direct comparison.
        return grid_.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Presses the left button over the middle of a cell.
    void click(int column, int row) {
        const QPointF at = QRectF(grid_.cell_rect(column, row)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, grid_.viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the press synchronously, so any connected handler has run by the time
        // click returns.
        QApplication::sendEvent(grid_.viewport(), &press);
    }

    tmirtgrid grid_;
};

TEST_F(GridView, PaintsPicturesCaptionsEmptyCellsAndTheCurrentFrame) {
    const QImage shot = view();
    const QImage code = load_picture(DisplayMode::large, "P_code");
    ASSERT_FALSE(code.isNull());

    EXPECT_TRUE(shows_picture(shot, grid_.cell_rect(1, 1), code));

    // The current cell: blue 3 pixels wide left and top, 6 at the bottom and right,
    // the picture inside.
    const QRect current = grid_.cell_rect(1, 2);
    // left + 2 and top + 2 fall inside the 3-pixel bands. right - 5 and bottom - 5 fall inside the
    // 6-pixel bands, because right() and bottom() are the last pixels of the cell.
    EXPECT_TRUE(is_pure(shot.pixel(current.left() + 2, current.center().y()), 0, 0, 255));
    EXPECT_TRUE(is_pure(shot.pixel(current.center().x(), current.top() + 2), 0, 0, 255));
    EXPECT_TRUE(is_pure(shot.pixel(current.right() - 5, current.center().y()), 0, 0, 255));
    EXPECT_TRUE(is_pure(shot.pixel(current.center().x(), current.bottom() - 5), 0, 0, 255));
    EXPECT_TRUE(shows_picture(shot, current, code, [&](int x, int y) {
        return x < 3 || y < 3 || x >= current.width() - 6 || y >= current.height() - 6;
    }));

    // The label: its caption in the view's blue, framed in green (1 left, 2 bottom).
    const QRect label = grid_.cell_rect(2, 1);
    // The shrunk rectangle leaves out the frame. More than 10 bluish pixels means caption text was
    // drawn.
    EXPECT_GT(count_pixels(shot, label.adjusted(2, 2, -3, -3), is_blueish), 10);
    EXPECT_TRUE(is_pure(shot.pixel(label.left(), label.center().y()), 0, 128, 0));
    // Only the outermost column is green; one pixel further in is not.
    EXPECT_FALSE(is_pure(shot.pixel(label.left() + 1, label.center().y()), 0, 128, 0));
    // bottom - 1 is the upper of the two green rows.
    EXPECT_TRUE(is_pure(shot.pixel(label.center().x(), label.bottom() - 1), 0, 128, 0));

    // A goto without a caption, an empty cell and the corner cell stay white.
    EXPECT_TRUE(all_white(shot, grid_.cell_rect(3, 1)));
    EXPECT_TRUE(all_white(shot, grid_.cell_rect(4, 1)));
    EXPECT_TRUE(all_white(shot, grid_.cell_rect(0, 0)));

    // The current-cell frame is only drawn over a shape.
    grid_.set_x(4);
    grid_.set_y(1);
    // update() only schedules a repaint, but the grab in view() paints the current state anyway.
    grid_.viewport()->update();
    EXPECT_TRUE(all_white(view(), grid_.cell_rect(4, 1)));
}

TEST_F(GridView, SmallModeShowsLabelAndGotoAsPictures) {
    grid_.set_path(folder_of(DisplayMode::small));
    grid_.set_default_col_width(kSmallCell.width);
    grid_.set_default_row_height(kSmallCell.height);
    // Setting the small folder is enough to switch the grid into small mode, and this is checked
    // before anything is painted.
    ASSERT_TRUE(grid_.small_mode());
    const QImage shot = view();
    // In small mode, the label and goto cells show their own pictures instead of a caption or
    // white.
    EXPECT_TRUE(
        shows_picture(shot, grid_.cell_rect(2, 1), load_picture(DisplayMode::small, "p_label")));
    EXPECT_TRUE(
        shows_picture(shot, grid_.cell_rect(3, 1), load_picture(DisplayMode::small, "p_goto")));
}

TEST(PictureFolder, OnlyAFolderNamedPhoto2IsTheSmallMode) {
    const struct {
        const char* path;
        bool small;
    } cases[] = {
        {"/opt/corvanta/photo2/", true},  {"C:\\corvanta\\photo2\\", true},
        {"/opt/corvanta/photo1/", false}, {"/opt/corvanta/photo2", false},
        {"/opt/photo2x/", false},         {"", false},
    };
    // Only a last folder named exactly photo2 and followed by a separator counts, with either / or
    // \. A missing trailing separator, a longer name or an empty path does not count.
    for (const auto& c : cases) EXPECT_EQ(is_small_folder(c.path), c.small) << c.path;
}

TEST_F(GridView, NothingIsPaintedWhilePaintingIsDisabled) {
    // Cells and captions are unchanged; only the painting flag is off, and the whole viewport must
    // come out white.
    grid_.enable_painting(false, true);
    const QImage shot = view();
    EXPECT_TRUE(all_white(shot, shot.rect()));
}

TEST_F(GridView, ClickOnAnEmptyCellIsRefusedSilently) {
    std::optional<QPoint> raised;
    QObject::connect(&grid_, &tmirtgrid::Oncellclick,
                     [&](tmirtgrid*, int column, int row) { raised = QPoint(column, row); });
    // Cell (4,1) is empty: no signal is raised and the current cell stays at (1,2).
    click(4, 1);
    EXPECT_FALSE(raised);
    EXPECT_EQ(grid_.x(), 1);
    EXPECT_EQ(grid_.y(), 2);
}

TEST_F(GridView, ClickOnAShapeRaisesTheEventAndTheHandlerMovesTheFrame) {
    std::optional<QPoint> raised;
    tmirtgrid* sender = nullptr;
    // The handler moves the current cell itself with set_x and set_y.
    QObject::connect(&grid_, &tmirtgrid::Oncellclick, [&](tmirtgrid* from, int column, int row) {
        sender = from;
        raised = QPoint(column, row);
        from->set_x(column);
        from->set_y(row);
    });
    click(1, 1);
    ASSERT_TRUE(raised);
    EXPECT_EQ(*raised, QPoint(1, 1));
    EXPECT_EQ(sender, &grid_);
    const QImage shot = view();
    const QRect now = grid_.cell_rect(1, 1), before = grid_.cell_rect(1, 2);
    // left + 1 lies inside the 3-pixel frame band, so it is blue at the new cell and not at the
    // old one.
    EXPECT_TRUE(is_pure(shot.pixel(now.left() + 1, now.center().y()), 0, 0, 255));
    EXPECT_FALSE(is_pure(shot.pixel(before.left() + 1, before.center().y()), 0, 0, 255));
}

TEST_F(GridView, ClicksFollowTheScrollPosition) {
    grid_.reset_cells(40, 40);
    grid_.set_cell(12, 20, "P_code");
    // After scrolling to column 10 and row 18, cell (12,20) is the third visible column and row.
    // cell_rect must give its place in the viewport, and the click must map back to that cell.
    grid_.set_left_col(10);
    grid_.set_top_row(18);
    ASSERT_EQ(grid_.left_col(), 10);
    ASSERT_EQ(grid_.top_row(), 18);
    std::optional<QPoint> raised;
    QObject::connect(&grid_, &tmirtgrid::Oncellclick,
                     [&](tmirtgrid*, int column, int row) { raised = QPoint(column, row); });
    click(12, 20);
    ASSERT_TRUE(raised);
    EXPECT_EQ(*raised, QPoint(12, 20));
    // A point near the viewport's corner falls in the first visible cell, which is (left_col,
    // top_row).
    EXPECT_EQ(grid_.cell_at(QPoint(3, 3)), QPoint(10, 18));
}

TEST_F(GridView, ResetCellsIgnoresNonPositiveCounts) {
    const QPoint bad[] = {{0, 5}, {5, 0}, {-1, 3}, {3, -1}};
    for (const QPoint& counts : bad) {
        // Non-positive counts return false and leave the size and the cells as they were.
        EXPECT_FALSE(grid_.reset_cells(counts.x(), counts.y()));
        EXPECT_EQ(grid_.col_count(), 9);
        EXPECT_EQ(grid_.row_count(), 8);
        EXPECT_EQ(grid_.cell(1, 1), "P_code");
    }
}

TEST_F(GridView, ResetCellsEmptiesEveryCellAndKeepsThePaintingFlag) {
    // Resetting to the same 9×8 returns false, yet every cell is still emptied and painting stays
    // on.
    EXPECT_FALSE(grid_.reset_cells(grid_.col_count(), grid_.row_count()));
    EXPECT_EQ(grid_.col_count(), 9);
    EXPECT_EQ(grid_.row_count(), 8);
    EXPECT_TRUE(grid_.cell(1, 1).isEmpty());
    EXPECT_TRUE(grid_.painting_enabled());
    grid_.enable_painting(false, false);
    // Painting stays off across a resize to 3×4.
    grid_.reset_cells(3, 4);
    EXPECT_FALSE(grid_.painting_enabled());
    EXPECT_EQ(grid_.col_count(), 3);
    EXPECT_EQ(grid_.row_count(), 4);
}

TEST_F(GridView, CentreOnScrollsOnlyWhereTheChartIsLargerThanTheView) {
    grid_.reset_cells(60, 80);
    const int cols = grid_.visible_col_count(), rows = grid_.visible_row_count();
    ASSERT_GT(cols, 1);
    ASSERT_GT(rows, 1);
    grid_.centre_on(30, 40);
    // Centring puts the cell about half a view from the left and top edges. For example, with 7
    // visible columns the left column is 30 − 7/2 = 27.
    EXPECT_EQ(grid_.left_col(), 30 - cols / 2);
    EXPECT_EQ(grid_.top_row(), 40 - rows / 2);
    grid_.centre_on(2, 1);
    // Near the top-left corner, scrolling stops at column 0 and row 0 instead of going negative.
    EXPECT_EQ(grid_.left_col(), 0);
    EXPECT_EQ(grid_.top_row(), 0);

    // A chart that fits is never scrolled.
    grid_.reset_cells(3, 3);
    // A 3×3 chart fits inside the 7×6-cell view, so centring leaves it unscrolled.
    grid_.centre_on(2, 2);
    EXPECT_EQ(grid_.left_col(), 0);
    EXPECT_EQ(grid_.top_row(), 0);
}

TEST(CaptionLookup, FindsTheFirstItemOfTheCellAndCutsAtTheParenthesis) {
    // The list has a column whose digits contain another's (13 and 3), a repeated cell, a ')'
    // inside the text, an empty caption and a last item with no closing ')'.
    const QString list = "(13,5,far)(3,5,near)(3,5,second)(4,6,f(x) + 1)(5,7,)(6,8,open";
    const struct {
        int column, row;
        // nullopt means there is no item for the cell, which is different from the empty caption
        // found at (5,7).
        std::optional<QString> caption;
    } cases[] = {
        {3, 5, "near"}, {13, 5, "far"},       {4, 6, "f(x"},        {5, 7, ""},
        {6, 8, "open"}, {3, 6, std::nullopt}, {1, 1, std::nullopt},
    };
    // (3,5) must not match inside (13,5,…), the first of two items for a cell wins, and "f(x) + 1"
    // is cut to "f(x".
    for (const auto& c : cases)
        EXPECT_EQ(find_caption(list, c.column, c.row), c.caption) << c.column << "," << c.row;
}

} // namespace
} // namespace corvanta::chart
