// The bitmap export and filling the grid from a script: image size per display
// mode, captions, what is written when, and the picture files of the command line.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "chartview/chartshow.h"
#include "chartview/mirtgrid.h"
#include "qt_test_support.h"

namespace corvanta::chart {
namespace {

using namespace corvanta::chart::testing;

// The fully expanded chart of "{ a = 1; if (a) b(); else c(); }".
constexpr std::string_view kIfElseCode = "{ a = 1; if (a) b(); else c(); }";
// The script sets 6 columns and 10 rows. After script98, each entry reads as (column + 98, row,
// shape, range): (100,1,p_start,…) lands in cell (2,1) and (99,4,…) in cell (1,4), as the
// ShowScript tests below check.
constexpr std::string_view kIfElseScript =
    "colcount6rowcount10script98(100,1,p_start,1-2)(100,2,P_code,6-11)(100,3,P_downarrow,6-11)"
    "(100,4,p_if,16-21)(99,4,p_leftdownturntruearrow,16-21)(99,5,P_code,23-26)"
    "(99,6,P_leftturn,23-26)(101,4,p_rightdownturnfalsearrow,26-26)(101,5,P_code,33-36)"
    "(101,6,P_rightturn,33-36)(100,6,p_threearrow,36-36)(100,7,p_end,42-42)\x01";

// Points the grid at the mode's picture folder and sizes its default cells to match, so each drawn
// picture fills its cell exactly.
void use_mode(tmirtgrid& grid, DisplayMode mode) {
    grid.set_path(folder_of(mode));
    grid.set_default_col_width(cell_size(mode).width);
    grid.set_default_row_height(cell_size(mode).height);
}

class Export : public ::testing::Test {
  protected:
    QString file(const char* name) const { return dir_.filePath(name); }
    // Each test gets a fresh temporary folder that is removed with the fixture, so the
    // file-existence checks never see files left from another test.
    QTemporaryDir dir_;
};

TEST_F(Export, ImageIsOneColumnAndRowSmallerThanTheGridInEitherMode) {
    for (DisplayMode mode : {DisplayMode::large, DisplayMode::small}) {
        tmirtgrid grid;
        use_mode(grid, mode);
        ASSERT_TRUE(show_script(grid, kIfElseScript, kIfElseCode));
        const QString out = file("chart.bmp");
        ASSERT_EQ(grid.export_bitmap(out).status, ExportStatus::written);
        const QImage image(out);
        ASSERT_FALSE(image.isNull());
        // The script's 6×10 grid gives an image of 5×9 cells: one column and one row of the grid
        // are not part of the exported picture.
        EXPECT_EQ(image.width(), 5 * cell_size(mode).width);
        EXPECT_EQ(image.height(), 9 * cell_size(mode).height);
        EXPECT_EQ(image.depth(), 8);
    }
}

TEST_F(Export, DrawsEveryCellAtItsPlaceRegardlessOfScrollingAndWithoutTheCurrentFrame) {
    tmirtgrid grid;
    use_mode(grid, DisplayMode::large);
    // A 100×60 view holds less than two large cells, so the scroll settings below move the chart
    // well out of view, and render_chart has to ignore them.
    grid.resize(100, 60);
    ASSERT_TRUE(show_script(grid, kIfElseScript, kIfElseCode));
    grid.set_left_col(3);
    grid.set_top_row(5);
    // The current cell (2,4) is the decision shape. An exact match of that cell against the bare
    // p_if picture shows that no current-cell frame is drawn.
    grid.set_x(2);
    grid.set_y(4);
    const QImage image = grid.render_chart();
    ASSERT_FALSE(image.isNull());
    const QImage decision = load_picture(DisplayMode::large, "p_if");
    // render_chart places cell (c, r) at (c·65, r·33) from the image origin, whatever the scroll
    // position: cell (2,4) starts at (130,132). The picture is converted to RGB32 so both sides
    // share a format, which QImage equality requires.
    EXPECT_TRUE(image.copy(2 * 65, 4 * 33, 65, 33) ==
                decision.convertToFormat(QImage::Format_RGB32));
    const QImage start = load_picture(DisplayMode::large, "p_start");
    EXPECT_TRUE(image.copy(2 * 65, 1 * 33, 65, 33) == start.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(is_white(image.pixel(3 * 65 + 30, 2 * 33 + 10))); // an empty cell
}

TEST_F(Export, WritesNothingWhilePaintingIsDisabled) {
    tmirtgrid grid;
    use_mode(grid, DisplayMode::large);
    ASSERT_TRUE(show_script(grid, kIfElseScript, kIfElseCode));
    // With painting off, export reports skipped and creates no file at all, rather than writing a
    // blank image.
    grid.enable_painting(false, false);
    EXPECT_EQ(grid.export_bitmap(file("none.bmp")).status, ExportStatus::skipped);
    EXPECT_FALSE(QFile::exists(file("none.bmp")));

    // A script that shows no chart leaves painting off, so nothing is exported.
    EXPECT_FALSE(show_script(grid, "colcount0rowcount5script99(100,1,p_start,1-2)\x01", "x"));
    // colcount0 makes show_script return false and painting stays disabled, so this export is
    // skipped as well.
    EXPECT_EQ(grid.export_bitmap(file("none.bmp")).status, ExportStatus::skipped);
    EXPECT_FALSE(QFile::exists(file("none.bmp")));
}

TEST_F(Export, AnUnreadablePictureFailsAndKeepsTheOldFile) {
    QFile old(file("old.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    tmirtgrid grid;
    ASSERT_TRUE(show_script(grid, kIfElseScript, kIfElseCode));
    // The folder does not exist, so no shape picture can be loaded for drawing.
    grid.set_path(dir_.path() + "/nothing-here/");
    // The target already holds the bytes "previous". A failed export must report a non-empty error
    // and leave those bytes untouched.
    const ExportResult result = grid.export_bitmap(file("old.bmp"));
    EXPECT_EQ(result.status, ExportStatus::failed);
    EXPECT_FALSE(result.error.isEmpty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "previous");
}

TEST_F(Export, LabelCaptionsAreCutAtTheFirstClosingParenthesis) {
    // Builds a 4×4 grid by hand, with one label at (1,1) and the given caption list, and renders
    // it without going through show_script.
    auto render_label = [](const QString& label_list) {
        tmirtgrid grid;
        use_mode(grid, DisplayMode::large);
        grid.reset_cells(4, 4);
        grid.set_cell(1, 1, "p_label");
        grid.set_script(label_list);
        grid.enable_painting(true, false);
        return grid.render_chart();
    };
    // The caption stops at the first ')', so the first two lists both give "retry(a" and must
    // render the same image. "retry(b" must render differently.
    const QImage cut = render_label("(1,1,retry(a) again)");
    const QImage same = render_label("(1,1,retry(a)");
    const QImage other = render_label("(1,1,retry(b)");
    ASSERT_FALSE(cut.isNull());
    EXPECT_TRUE(cut == same);
    EXPECT_FALSE(cut == other);
    // The caption is framed in green: 1 pixel at the left, 2 at the bottom.
    EXPECT_TRUE(is_pure(cut.pixel(65, 33 + 16), 0, 128, 0));
    // Cell (1,1) spans y 33 to 65, so y = 64 is the upper of its two green bottom rows. x = 65 is
    // the cell's left column.
    EXPECT_TRUE(is_pure(cut.pixel(65 + 30, 2 * 33 - 2), 0, 128, 0));
}

TEST(ShowScript, FillsTheGridAsTheScriptPlacesTheShapes) {
    tmirtgrid grid;
    ASSERT_TRUE(show_script(grid, kIfElseScript, kIfElseCode));
    // The counts come straight from colcount6 and rowcount10.
    EXPECT_EQ(grid.col_count(), 6);
    EXPECT_EQ(grid.row_count(), 10);
    EXPECT_TRUE(grid.painting_enabled());
    // Shapes that kIfElseScript places, plus two cells it leaves empty: (2,5), between the two
    // branches, and (0,1), in column 0.
    const struct {
        int column, row;
        const char* shape;
    } cells[] = {
        {2, 1, "p_start"},
        {2, 4, "p_if"},
        {1, 4, "p_leftdownturntruearrow"},
        {1, 5, "P_code"},
        {3, 6, "P_rightturn"},
        {2, 7, "p_end"},
        {2, 5, ""},
        {0, 1, ""},
    };
    for (const auto& c : cells)
        EXPECT_EQ(grid.cell(c.column, c.row), c.shape) << c.column << "," << c.row;
}

TEST(ShowScript, LaterEntriesReplaceEarlierOnesAndLabelsGetTheirSourceText) {
    tmirtgrid grid;
    const std::string_view code = "  again:  x = 1;";
    // (100,2) is given first as P_code and then as p_label, and the later entry wins.
    ASSERT_TRUE(show_script(grid,
                            "colcount4rowcount6script99(100,1,p_start,1-2)(100,2,P_code,3-9)"
                            "(100,2,p_label,3-9)(100,3,P_downarrow,3-9)(100,4,p_end,16-16)\x01",
                            code));
    EXPECT_EQ(grid.cell(1, 2), "p_label");
    // The p_label entry carries the source range 3-9. The caption recorded for (1,2) in
    // grid.script() is the label text "again:" taken from the code.
    EXPECT_EQ(find_caption(grid.script(), 1, 2), QString("again:"));
}

TEST(ShowScript, RefusesScriptsWithoutAChartAndLeavesTheGridCleared) {
    // Empty text, a missing colcount, zero rows and a negative column count must each be refused.
    const std::string_view bad[] = {
        "",
        "rowcount5script99(100,1,p_start,1-2)\x01",
        "colcount5rowcount0script99(100,1,p_start,1-2)\x01",
        "colcount-3rowcount5script99(100,1,p_start,1-2)\x01",
    };
    for (std::string_view script : bad) {
        tmirtgrid grid;
        // A good chart is shown first so the test can see what a refused script leaves behind:
        // painting off and the old cells emptied, while col_count keeps its earlier 6.
        ASSERT_TRUE(show_script(grid, kIfElseScript, kIfElseCode));
        EXPECT_FALSE(show_script(grid, script, kIfElseCode)) << script;
        EXPECT_FALSE(grid.painting_enabled());
        EXPECT_EQ(grid.col_count(), 6);
        EXPECT_TRUE(grid.cell(2, 1).isEmpty());
    }
}

TEST(ShowScript, IgnoresCellsOutsideTheGrid) {
    tmirtgrid grid;
    // With script99, (0,1) means column -1, (104,2) means column 5 of a 4-column grid and (100,5)
    // means row 5 of a 5-row grid. All three are dropped, while the in-range entries still land.
    ASSERT_TRUE(show_script(grid,
                            "colcount4rowcount5script99(100,1,p_start,1-2)(0,1,P_code,1-1)"
                            "(104,2,P_code,1-1)(100,5,P_code,1-1)(100,2,p_end,1-1)\x01",
                            "x"));
    EXPECT_EQ(grid.cell(1, 1), "p_start");
    EXPECT_EQ(grid.cell(1, 2), "p_end");
}

TEST_F(Export, AChartTooLargeForOneImageFailsWithoutAFile) {
    tmirtgrid grid;
    grid.resize(200, 100);
    // Counts of 2000000000 are accepted by show_script, but one image cannot hold that many cells.
    ASSERT_TRUE(show_script(grid,
                            "colcount2000000000rowcount2000000000script99(100,1,p_start,1-2)"
                            "(100,2,p_end,1-1)\x01",
                            "x"));
    EXPECT_EQ(grid.cell(1, 2), "p_end");
    // The far corner of the grid is touched before the export. The export must then fail with an
    // error and leave no file.
    grid.invalidate_cell(1999999999, 1999999999);
    grid.centre_on(1999999999, 1999999999);
    const ExportResult result = grid.export_bitmap(file("huge.bmp"));
    EXPECT_EQ(result.status, ExportStatus::failed);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(QFile::exists(file("huge.bmp")));
}

TEST(ChartPicture, EncodesTheExportedImageAsBmpOrPng) {
    for (PictureFormat format : {PictureFormat::bmp, PictureFormat::png}) {
        for (DisplayMode mode : {DisplayMode::large, DisplayMode::small}) {
            std::string bytes, error;
            // encode_chart_picture returns the encoded picture in memory. Decoding it in the
            // matching format must give the same 5×9-cell, 8-bit image as the file export.
            ASSERT_TRUE(
                encode_chart_picture(kIfElseScript, kIfElseCode, mode, format, bytes, error))
                << error;
            const QImage image =
                QImage::fromData(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())),
                                 format == PictureFormat::bmp ? "BMP" : "PNG");
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.width(), 5 * cell_size(mode).width);
            EXPECT_EQ(image.height(), 9 * cell_size(mode).height);
            EXPECT_EQ(image.depth(), 8);
        }
    }
    std::string bytes, error;
    // Text that is not a chart script makes encoding fail with a message in error.
    EXPECT_FALSE(encode_chart_picture("no chart", kIfElseCode, DisplayMode::large,
                                      PictureFormat::png, bytes, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace corvanta::chart
