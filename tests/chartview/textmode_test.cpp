// The text display mode and what came with it: column and row sizes, fitting
// code into shapes, shapes that join their neighbours, tool tips, the SVG
// export, captions that run on into empty cells, zoom and keyboard moves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <optional>
#include <string>
#include <tuple>

#include "chart/pipeline.h"
#include "chart/shapes.h"
#include "chartview/axis.h"
#include "chartview/chartshow.h"
#include "chartview/mirtgrid.h"
#include "chartview/textmode.h"
#include "flow/languages.h"
#include "qt_test_support.h"

namespace corvanta::chart {
namespace {

using namespace corvanta::chart::testing;

TEST(AxisSizes, PositionsAndLookupsAroundTheExceptions) {
    AxisSizes axis;
    axis.reset(10, 20);
    axis.set_size(2, 50);
    axis.set_size(5, 5);
    axis.set_size(4, 99); // out of order: ignored
    axis.set_size(7, 20); // the default: nothing to keep
    const struct {
        int index;
        std::int64_t start;
        int size;
    } items[] = {{0, 0, 20},  {1, 20, 20},  {2, 40, 50},  {3, 90, 20},  {4, 110, 20},
                 {5, 130, 5}, {6, 135, 20}, {9, 195, 20}, {10, 215, 20}};
    for (const auto& i : items) {
        EXPECT_EQ(axis.start(i.index), i.start) << i.index;
        if (i.index == 10) continue;
        EXPECT_EQ(axis.size(i.index), i.size) << i.index;
        // Every pixel of the item leads back to it.
        EXPECT_EQ(axis.index_at(i.start), i.index);
        EXPECT_EQ(axis.index_at(i.start + i.size - 1), i.index);
    }
    EXPECT_EQ(axis.total(), 215);
    EXPECT_EQ(axis.index_at(-7), 0);
    EXPECT_EQ(axis.index_at(215), 10);
    EXPECT_EQ(axis.index_at(1 << 30), 10);

    // A grid of two thousand million rows costs nothing and does not overflow.
    axis.reset(2000000000, 301);
    axis.set_size(1999999998, 1);
    EXPECT_EQ(axis.total(), std::int64_t{1999999999} * 301 + 1);
    EXPECT_EQ(axis.index_at(axis.start(1999999998)), 1999999998);
    EXPECT_EQ(axis.index_at(axis.start(1999999999)), 1999999999);
}

TEST(FitLines, WrapsAtBlanksAndEndsWhatIsLeftOverWithAnEllipsis) {
    const QFontMetricsF m(text_mode_font());
    const qreal ch = m.horizontalAdvance(QLatin1Char('x')); // a monospace font
    const qreal width = ch * 12 + 0.5;                      // twelve characters
    const QString ellipsis = QStringLiteral("\u2026");
    const struct {
        QStringList lines;
        bool more;
        int max_lines;
        QStringList shown;
    } cases[] = {
        {{"a = 1;"}, false, 3, {"a = 1;"}},
        {{"a = 1;", "b = 2;"}, false, 3, {"a = 1;", "b = 2;"}},
        // Broken at the last blank that fits.
        {{"int total = first + second;"}, false, 3, {"int total =", "first +", "second;"}},
        // A word longer than the width is broken where the width ends.
        {{"abcdefghijklmnopq"}, false, 3, {"abcdefghijkl", "mnopq"}},
        // More lines than room: the last one kept ends with the ellipsis.
        {{"a();", "b();", "c();", "d();"}, false, 3, {"a();", "b();", "c(); " + ellipsis}},
        // The code goes on past its lines.
        {{"a();"}, true, 3, {"a(); " + ellipsis}},
        // No room for the ellipsis after the text: the text gives way.
        {{"abcdefghijkl", "x"},
         false,
         1,
         {m.elidedText("abcdefghijkl " + ellipsis, Qt::ElideRight, width)}},
        {{}, true, 3, {}},
    };
    for (const auto& c : cases) {
        const QStringList shown = fit_lines(c.lines, c.more, m, width, c.max_lines);
        EXPECT_EQ(shown, c.shown) << c.lines.join('|').toStdString();
        for (const QString& line : shown) EXPECT_LE(m.horizontalAdvance(line), width);
    }
    EXPECT_TRUE(fit_lines({"abcdefghijkl", "x"}, false, m, width, 1).at(0).endsWith(ellipsis));
}

// A function with a decision whose condition needs escaping, a loop, a label
// and a jump, charted by the pipeline and shown on a grid.
constexpr std::string_view kCode = "{\r\n"
                                   "  total = 0;\r\n"
                                   "again:\r\n"
                                   "  if (a < b && c) {\r\n"
                                   "    one();\r\n"
                                   "    two();\r\n"
                                   "    three();\r\n"
                                   "    four();\r\n"
                                   "  }\r\n"
                                   "  while (more())\r\n"
                                   "    total++;\r\n"
                                   "  goto again;\r\n"
                                   "}";

std::string chart_of(std::string_view code) {
    static ChartPipeline pipeline;
    return pipeline.chart(code, flow::lang::cpp, 0).layout.script;
}

// The grid position of the first cell showing `shape`.
std::optional<QPoint> find_cell(const tmirtgrid& grid, const char* shape) {
    for (int r = 0; r < grid.row_count(); ++r)
        for (int c = 0; c < grid.col_count(); ++c)
            if (grid.cell(c, r) == QLatin1String(shape)) return QPoint(c, r);
    return std::nullopt;
}

class TextMode : public ::testing::Test {
  protected:
    void SetUp() override {
        grid_.resize(900, 700);
        grid_.set_display_mode(DisplayMode::text);
        ASSERT_TRUE(show_script(grid_, chart_of(kCode), kCode));
    }
    QPoint at(const char* shape) {
        const std::optional<QPoint> p = find_cell(grid_, shape);
        EXPECT_TRUE(p) << shape;
        return p.value_or(QPoint(-1, -1));
    }
    tmirtgrid grid_;
};

TEST_F(TextMode, ShapesShowTheirCodeInColumnsAndRowsSizedToIt) {
    const QPoint decision = at("p_if"), code = at("P_code"), loop = at("P_WHILE");
    const QPoint label = at("p_label"), jump = at("p_goto"), start = at("p_start");
    const QString ellipsis = QStringLiteral("\u2026");
    EXPECT_EQ(grid_.shown_lines(decision.x(), decision.y()), QStringList{"a < b && c"});
    EXPECT_EQ(grid_.shown_lines(loop.x(), loop.y()), QStringList{"while (more())"});
    EXPECT_EQ(grid_.shown_lines(label.x(), label.y()), QStringList{"again:"});
    EXPECT_EQ(grid_.shown_lines(jump.x(), jump.y()), QStringList{"goto again;"});
    EXPECT_EQ(grid_.shown_lines(start.x(), start.y()), QStringList{"start"});
    EXPECT_EQ(grid_.shown_lines(code.x(), code.y()), QStringList{"total = 0;"});
    // Four statements in a box that shows three lines: the third ends in "…".
    bool elided = false;
    for (int r = 0; r < grid_.row_count(); ++r) {
        const QStringList lines = grid_.shown_lines(decision.x() - 1, r) +
                                  grid_.shown_lines(decision.x(), r) +
                                  grid_.shown_lines(decision.x() + 1, r);
        if (lines.size() == 3 && lines[0] == "one();" && lines[2] == "three(); " + ellipsis)
            elided = true;
    }
    EXPECT_TRUE(elided);

    // Columns are as wide as their code needs, at least the default; columns
    // of lines only keep the default, and rows of lines only their height.
    const QFontMetricsF m(text_mode_font());
    EXPECT_GT(grid_.col_width(loop.x()), m.horizontalAdvance("while (more())"));
    EXPECT_LE(grid_.col_width(loop.x()), kTextModeMaxColumn);
    EXPECT_EQ(grid_.col_width(0), kTextCell.width);
    EXPECT_EQ(grid_.row_height(decision.y() + 1), kTextCell.height); // the arrow below
    EXPECT_GT(grid_.row_height(decision.y()), kTextCell.height);
    EXPECT_GT(grid_.row_height(code.y()), kTextCell.height);
    // A box of three lines is taller than a one-line decision.
    int tallest = 0;
    for (int r = 0; r < grid_.row_count(); ++r) tallest = std::max(tallest, grid_.row_height(r));
    EXPECT_GE(tallest, 3 * m.lineSpacing());

    // A click finds the cell under it at the sizes the text gave the columns.
    std::optional<QPoint> clicked;
    QObject::connect(&grid_, &tmirtgrid::Oncellclick,
                     [&](tmirtgrid*, int c, int r) { clicked = QPoint(c, r); });
    const std::optional<QPoint> hit = grid_.cell_at(grid_.cell_rect(loop.x(), loop.y()).center());
    ASSERT_TRUE(hit);
    grid_.select_cell(hit->x(), hit->y());
    EXPECT_EQ(clicked, loop);

    // Back in the large mode every cell has the picture size again.
    grid_.set_display_mode(DisplayMode::large);
    EXPECT_EQ(grid_.col_width(loop.x()), kLargeCell.width);
    EXPECT_EQ(grid_.row_height(decision.y()), kLargeCell.height);
    EXPECT_EQ(grid_.cell(decision.x(), decision.y()), "p_if");
}

// True when the pixel is part of a line or outline (dark, not a fill colour).
bool is_line(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c) < 3 * 140;
}

TEST_F(TextMode, LinesJoinAtTheMiddleOfEveryEdgeTwoCellsShare) {
    const QImage image = grid_.render_chart();
    ASSERT_FALSE(image.isNull());
    // Every column and row but the last, at its own size.
    int width = 0, height = 0;
    for (int c = 0; c + 1 < grid_.col_count(); ++c) width += grid_.col_width(c);
    for (int r = 0; r + 1 < grid_.row_count(); ++r) height += grid_.row_height(r);
    EXPECT_EQ(image.size(), QSize(width, height));
    int joints = 0;
    for (int r = 0; r + 1 < grid_.row_count(); ++r) {
        int y = 0;
        for (int i = 0; i < r; ++i) y += grid_.row_height(i);
        for (int c = 0; c + 1 < grid_.col_count(); ++c) {
            int x = 0;
            for (int i = 0; i < c; ++i) x += grid_.col_width(i);
            const std::optional<ShapeInfo> here = find_shape(grid_.cell(c, r).toStdString());
            if (!here) continue;
            // Down: the shape below has an arm up.
            const std::optional<ShapeInfo> below = find_shape(grid_.cell(c, r + 1).toStdString());
            if (below && (here->arms & edge_s) && (below->arms & edge_n)) {
                const int mx = x + grid_.col_width(c) / 2, edge = y + grid_.row_height(r);
                EXPECT_TRUE(is_line(image.pixel(mx, edge - 1)) && is_line(image.pixel(mx, edge)))
                    << grid_.cell(c, r).toStdString() << " above "
                    << grid_.cell(c, r + 1).toStdString();
                ++joints;
            }
            // Right: the shape beside has an arm to the left.
            const std::optional<ShapeInfo> right = find_shape(grid_.cell(c + 1, r).toStdString());
            if (right && (here->arms & edge_e) && (right->arms & edge_w)) {
                const int my = y + grid_.row_height(r) / 2, edge = x + grid_.col_width(c);
                EXPECT_TRUE(is_line(image.pixel(edge - 1, my)) && is_line(image.pixel(edge, my)))
                    << grid_.cell(c, r).toStdString() << " left of "
                    << grid_.cell(c + 1, r).toStdString();
                ++joints;
            }
        }
    }
    EXPECT_GT(joints, 10);
}

TEST_F(TextMode, ToolTipsShowTheNumberedCodeOfSymbolsOnly) {
    const QPoint decision = at("p_if"), start = at("p_start");
    const QPoint arrow(decision.x(), decision.y() + 1);
    const auto tip = [&](QPoint cell) {
        return grid_.tip_at(grid_.cell_rect(cell.x(), cell.y()).center());
    };
    // Line 4 of the code, escaped for rich text.
    EXPECT_TRUE(tip(decision).contains(QStringLiteral("4</span>  if (a &lt; b &amp;&amp; c)")))
        << tip(decision).toStdString();
    EXPECT_TRUE(tip(start).isEmpty());
    EXPECT_TRUE(tip(arrow).isEmpty());
    // The same in the large mode.
    grid_.set_display_mode(DisplayMode::large);
    EXPECT_TRUE(tip(decision).contains(QStringLiteral("if (a &lt; b")));
    EXPECT_TRUE(grid_.tip_at(QPoint(-5, -5)).isEmpty());
}

// The text of every <text> element of an SVG document, which must be well-formed.
QStringList svg_texts(const QByteArray& svg) {
    QStringList texts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texts;
}

TEST_F(TextMode, SvgIsWellFormedWithTheCodeAsEscapedText) {
    QString error;
    const QByteArray svg = grid_.render_svg(&error);
    ASSERT_FALSE(svg.isEmpty()) << error.toStdString();
    const QStringList texts = svg_texts(svg);
    EXPECT_TRUE(texts.contains(QStringLiteral("a < b && c"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("goto again;")));
    EXPECT_TRUE(svg.contains("a &lt; b &amp;&amp; c"));
    EXPECT_FALSE(svg.contains("<image")); // drawn, not pasted in as pictures
    // The drawing is as large as the bitmap export.
    const QImage image = grid_.render_chart();
    EXPECT_TRUE(svg.contains(QStringLiteral("width=\"%1").arg(image.width()).toLatin1()));

    // The large mode's SVG draws the pictures' shapes and captions as well.
    grid_.set_path(folder_of(DisplayMode::large));
    grid_.set_display_mode(DisplayMode::large);
    const QByteArray big = grid_.render_svg();
    const QStringList captions = svg_texts(big);
    EXPECT_TRUE(captions.contains(QStringLiteral("if")));
    EXPECT_TRUE(captions.contains(QStringLiteral("goto again;"))); // the goto's caption
    EXPECT_FALSE(big.contains("<image"));

    // Written through a temporary file; painting off writes nothing.
    QTemporaryDir dir;
    const QString file = dir.filePath("chart.svg");
    EXPECT_EQ(grid_.export_picture(file, PictureFormat::svg).status, ExportStatus::written);
    EXPECT_TRUE(QFile(file).open(QIODevice::ReadOnly));
    grid_.enable_painting(false, false);
    EXPECT_EQ(grid_.export_picture(dir.filePath("none.svg"), PictureFormat::svg).status,
              ExportStatus::skipped);
    EXPECT_FALSE(QFile::exists(dir.filePath("none.svg")));
}

TEST(ChartPicture, TextModeAndSvgFromTheCommandLine) {
    const std::string script = chart_of(kCode);
    std::string bytes, error;
    ASSERT_TRUE(
        encode_chart_picture(script, kCode, DisplayMode::text, PictureFormat::png, bytes, error))
        << error;
    const QImage text =
        QImage::fromData(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), "PNG");
    ASSERT_TRUE(
        encode_chart_picture(script, kCode, DisplayMode::large, PictureFormat::png, bytes, error));
    const QImage big =
        QImage::fromData(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), "PNG");
    EXPECT_GT(text.width(), big.width()); // the code needs room
    ASSERT_TRUE(
        encode_chart_picture(script, kCode, DisplayMode::text, PictureFormat::svg, bytes, error));
    EXPECT_TRUE(svg_texts(QByteArray::fromStdString(bytes)).contains("while (more())"));
}

// ---------------------------------------------------------------------------
// The large mode's captions

class Captions : public ::testing::Test {
  protected:
    void SetUp() override {
        grid_.set_path(folder_of(DisplayMode::large));
        grid_.resize(10 * 65, 5 * 33);
        grid_.show();
        grid_.reset_cells(10, 4);
        grid_.set_cell(4, 1, "p_goto");
        grid_.set_script("(4,1,goto StartPrecedenceCheck;)");
        grid_.enable_painting(true, true);
    }
    int blue_in(const QImage& image, const QRect& rect) {
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb c = image.pixel(x, y);
                n += qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 60;
            }
        return n;
    }
    tmirtgrid grid_;
};

TEST_F(Captions, RunOnIntoEmptyNeighboursInsteadOfBeingCut) {
    const QFontMetricsF m(grid_.caption_style().font);
    const QRect room = grid_.caption_rect(4, 1);
    EXPECT_GE(room.width(), m.horizontalAdvance("goto StartPrecedenceCheck;"));
    EXPECT_EQ(room.center().x() / 65, 4); // grown on both sides
    const QImage image = grid_.render_chart();
    EXPECT_GT(blue_in(image, QRect(3 * 65, 33, 65, 33)), 20);
    EXPECT_GT(blue_in(image, QRect(5 * 65, 33, 65, 33)), 20);
    // The view draws it in the same font, pixel for pixel.
    const QImage view = grid_.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(view.copy(room) == image.copy(room));

    // A neighbour in the way: the caption grows the other way only.
    grid_.set_cell(5, 1, "P_vline");
    const QRect left_only = grid_.caption_rect(4, 1);
    EXPECT_EQ(left_only.right(), 5 * 65 - 1);
    EXPECT_LT(left_only.left(), 3 * 65);
    // Hemmed in on both sides it keeps its cell and wraps there.
    grid_.set_cell(3, 1, "P_vline");
    EXPECT_EQ(grid_.caption_rect(4, 1), QRect(4 * 65, 33, 65, 33));
    // A short caption keeps its cell.
    grid_.set_cell(3, 1, QString());
    grid_.set_script("(4,1,again)");
    EXPECT_EQ(grid_.caption_rect(4, 1), QRect(4 * 65, 33, 65, 33));
}

// ---------------------------------------------------------------------------
// Zoom, keys and clearing

class GridKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        grid_.set_path(folder_of(DisplayMode::large));
        grid_.resize(6 * 65, 5 * 33);
        grid_.show();
        QApplication::processEvents();
        // Row 1: start; row 3: a decision with branches left and right; row 5:
        // a cell whose code maps to nothing; row 6: the end.
        grid_.reset_cells(8, 40);
        for (auto [c, r, shape] : {std::tuple{2, 1, "p_start"},
                                   {2, 3, "p_if"},
                                   {1, 3, "P_code"},
                                   {4, 3, "P_code"},
                                   {2, 5, "P_code"},
                                   {2, 6, "p_end"}})
            grid_.set_cell(c, r, shape);
        grid_.enable_painting(true, true);
        QObject::connect(&grid_, &tmirtgrid::Oncellclick, [this](tmirtgrid*, int c, int r) {
            clicks_ << QPoint(c, r);
            if (QPoint(c, r) != QPoint(2, 5)) {
                grid_.set_x(c);
                grid_.set_y(r);
            }
        });
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(&grid_, &press);
    }
    QPoint current() const { return {grid_.x(), grid_.y()}; }
    tmirtgrid grid_;
    QList<QPoint> clicks_;
};

TEST_F(GridKeys, ArrowsSelectTheNextShapeThatWayAsAClickWould) {
    key(Qt::Key_Down); // no current cell: the first shape
    EXPECT_EQ(current(), QPoint(2, 1));
    key(Qt::Key_Down); // the empty row between is passed over
    EXPECT_EQ(current(), QPoint(2, 3));
    key(Qt::Key_Right); // past the empty column 3
    EXPECT_EQ(current(), QPoint(4, 3));
    key(Qt::Key_Right); // nothing further: stays
    EXPECT_EQ(current(), QPoint(4, 3));
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(current(), QPoint(1, 3));
    key(Qt::Key_Right);
    // A cell whose selection leaves the frame is clicked, then passed over.
    clicks_.clear();
    key(Qt::Key_Down);
    EXPECT_EQ(clicks_, (QList<QPoint>{{2, 5}, {2, 6}}));
    EXPECT_EQ(current(), QPoint(2, 6));
    key(Qt::Key_Up);
    EXPECT_EQ(current(), QPoint(2, 3));
}

TEST_F(GridKeys, PageKeysScrollAndTheSelectedCellIsScrolledIntoView) {
    const int page = grid_.visible_row_count();
    ASSERT_GT(page, 0);
    key(Qt::Key_PageDown);
    EXPECT_EQ(grid_.top_row(), page);
    key(Qt::Key_PageUp);
    EXPECT_EQ(grid_.top_row(), 0);
    grid_.set_cell(2, 30, "P_code");
    grid_.set_x(2);
    grid_.set_y(6);
    key(Qt::Key_Down);
    EXPECT_EQ(current(), QPoint(2, 30));
    EXPECT_LE(grid_.top_row(), 30);
    EXPECT_GT(grid_.top_row() + grid_.visible_row_count(), 30);
}

TEST_F(GridKeys, ZoomStepsScaleTheViewButNotTheExport) {
    const QImage before = grid_.render_chart();
    const int rows = grid_.visible_row_count();
    key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(grid_.zoom_percent(), 110);
    key(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(grid_.zoom_percent(), 125);
    // 65 x 33 at 125 %, the edges on whole pixels so that cells tile the view.
    EXPECT_EQ(grid_.cell_rect(2, 3), QRect(162, 123, 81, 42));
    EXPECT_EQ(grid_.cell_rect(3, 3).left(), grid_.cell_rect(2, 3).right() + 1);
    EXPECT_EQ(grid_.cell_at(QPoint(170, 130)), QPoint(2, 3));
    EXPECT_EQ(grid_.cell_at(QPoint(161, 130)), QPoint(1, 3));
    for (int i = 0; i < 20; ++i) key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(grid_.zoom_percent(), kZoomSteps[0]); // the smallest step holds
    EXPECT_GE(grid_.visible_row_count(), 2 * rows);
    key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(grid_.zoom_percent(), 100);
    grid_.zoom_out();
    EXPECT_TRUE(grid_.render_chart() == before);
    // Clicks find their cell at any zoom.
    std::optional<QPoint> clicked;
    QObject::connect(&grid_, &tmirtgrid::Oncellclick,
                     [&](tmirtgrid*, int c, int r) { clicked = QPoint(c, r); });
    grid_.select_cell(grid_.cell_at(grid_.cell_rect(4, 3).center())->x(), 3);
    EXPECT_EQ(clicked, QPoint(4, 3));
}

TEST_F(GridKeys, ClearingRepaintsAndLeavesNoChart) {
    EXPECT_TRUE(grid_.has_chart());
    PaintCounter counter;
    grid_.viewport()->installEventFilter(&counter);
    QApplication::processEvents();
    counter.paints = 0;
    grid_.reset_cells(grid_.col_count(), grid_.row_count());
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
    EXPECT_FALSE(grid_.has_chart());
    EXPECT_TRUE(grid_.painting_enabled());
    clicks_.clear();
    grid_.select_cell(2, 1);
    EXPECT_TRUE(clicks_.isEmpty());
}

} // namespace
} // namespace corvanta::chart
