/*
 * Implements the document editor on QScintilla. The constructor sets up the margins, the bookmark
 * glyphs and the highlight marker and indicator, and set_language swaps in a lexer taken from the
 * data module. Scintilla's 0-based byte positions are turned into the 1-based column and line
 * pairs, and back, by position_of and point_of; the caret, selection and bookmark methods all go
 * through these two. The highlight block lives in the public highlight fields. apply_highlight
 * draws it as line markers and indicator ranges, queued by schedule_highlight after edits or
 * selection moves, and paintEvent fills the columns past the line ends.
 */
#include "app/mysynedit.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/datamod.h"
#include "app/highlighters.h"
#include "common/doctext.h"
#include "flow/languages.h"

namespace corvanta::app {

namespace {

using B = QsciScintillaBase;

// Marker and indicator numbers beside the bookmarks (markers 0..9).
constexpr int kHighlightMarker = 10;
constexpr int kHighlightIndicator = 8;
constexpr int kSymbolMargin = 1;
constexpr int kGutterWidth = 13;
constexpr int kRightEdgeColumn = 80;
// One bit per bookmark marker number 0..kBookmarkCount-1; with a count of 10 this is 0x3FF. The
// symbol margin and toggle_gutter_bookmark use it to leave the highlight marker (10) out.
constexpr unsigned kBookmarkMask = (1u << kBookmarkCount) - 1;

// Turns a 0xBBGGRR value, as the highlight fields store it, into a QColor through bgr().
QColor colour_of(std::uint32_t bgr_value) {
    return QColor(bgr(bgr_value));
}

} // namespace

TMySynEdit::TMySynEdit(const TeditorDataModule& data_module, QWidget* parent)
    : QsciScintilla(parent), data_(data_module) {
    // -1 means the bookmark is unset; get_bookmark and clear_bookmark test for handle < 0.
    bookmark_handles_.fill(-1);
    setUtf8(true);
    // New line breaks are CR LF, matching the document-text convention that positions count CR LF.
    setEolMode(EolWindows);

    // Appearance: white text area (as the highlighters paint it), the window
    // colour around it, no frame.
    const QColor window = colour_of(kWindowColour);
    setFrameShape(QFrame::NoFrame);
    setPaper(Qt::white);
    setEdgeMode(EdgeLine);
    setEdgeColumn(kRightEdgeColumn);
    setEdgeColor(window);
    setMarginsBackgroundColor(window);
    // Margin 0 shows the line numbers but stays zero-wide until fit_line_numbers sizes it.
    setMarginWidth(0, 0);
    setMarginLineNumbers(0, true);
    setMarginType(kSymbolMargin, SymbolMargin);
    setMarginWidth(kSymbolMargin, kGutterWidth);
    // The mask limits the symbol margin to the bookmark glyphs.
    setMarginMarkerMask(kSymbolMargin, static_cast<int>(kBookmarkMask));
    // Clicks on the gutter become margin-click notifications instead of moving the caret.
    setMarginSensitivity(kSymbolMargin, true);
    setMarginWidth(2, 0);
    // Bookmark k uses marker number k, which is what set_bookmark passes to markerAdd.
    for (int k = 0; k < kBookmarkCount; ++k) markerDefine(data_.bookmark_image(k), k);

    // The highlight block: whole rows through a line-background marker, parts of
    // rows through a box indicator drawn under the text.
    markerDefine(Background, kHighlightMarker);
    setMarkerBackgroundColor(colour_of(kHighlightColour), kHighlightMarker);
    indicatorDefine(FullBoxIndicator, kHighlightIndicator);
    // The box is drawn under the text and fully opaque, fill and outline alike, so partly
    // highlighted rows look like the whole rows painted by the background marker.
    SendScintilla(B::SCI_INDICSETUNDER, static_cast<unsigned long>(kHighlightIndicator), 1L);
    SendScintilla(B::SCI_INDICSETALPHA, static_cast<unsigned long>(kHighlightIndicator), 255L);
    SendScintilla(B::SCI_INDICSETOUTLINEALPHA, static_cast<unsigned long>(kHighlightIndicator),
                  255L);
    setIndicatorForegroundColor(colour_of(kHighlightColour), kHighlightIndicator);

    // Editing options.
    setAutoIndent(true);
    setBackspaceUnindents(true);
    setTabIndents(true);
    setIndentationsUseTabs(false);
    // Virtual space lets the caret stand past the end of a line; set_caret and caret_x rely on it
    // for columns beyond the text.
    SendScintilla(B::SCI_SETVIRTUALSPACEOPTIONS,
                  static_cast<unsigned long>(B::SCVS_USERACCESSIBLE));

    // Text changes mark the chart stale and re-queue the block, selection moves re-queue it (lines
    // under the selection are left out), and line-count changes resize the number margin.
    connect(this, &QsciScintilla::textChanged, this, &TMySynEdit::on_text_changed);
    connect(this, &QsciScintilla::selectionChanged, this, &TMySynEdit::schedule_highlight);
    connect(this, &QsciScintilla::linesChanged, this, &TMySynEdit::fit_line_numbers);
}

TMySynEdit::~TMySynEdit() = default;

void TMySynEdit::set_language(int language) {
    // The new lexer is installed before the old one is deleted, so the editor never holds a
    // deleted lexer.
    QsciLexer* old = lexer_;
    lexer_ = data_.create_highlighter(language, this);
    setLexer(lexer_);
    delete old;
    parserSlot = static_cast<std::uint8_t>(flow::parser_slot_of(language));
    languageIndex = language;
}

// ---------------------------------------------------------------------------
// Text

std::string TMySynEdit::document_text() const {
    const long length = SendScintilla(B::SCI_GETLENGTH);
    // SCI_GETTEXT writes length bytes plus a terminating NUL, so the buffer gets one byte more and
    // is cut back afterwards; a length of 5 uses a 6-byte buffer.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendScintilla(B::SCI_GETTEXT, static_cast<unsigned long>(length + 1),
                  static_cast<void*>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void TMySynEdit::load_text(std::string_view bytes) {
    const std::string text = corvanta::document_text(bytes);
    // While loading_ is set, on_text_changed neither sets the stale flags nor emits
    // documentChanged.
    loading_ = true;
    // A new text starts without marks: markers of removed lines would otherwise
    // pile up on the first line.
    for (int k = 0; k < kBookmarkCount; ++k) clear_bookmark(k);
    // By length: a NUL byte in a file must not end its text there.
    SendScintilla(B::SCI_CLEARALL);
    SendScintilla(B::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.data());
    // With the undo history emptied, undo cannot return to the text from before the load.
    SendScintilla(B::SCI_EMPTYUNDOBUFFER);
    setModified(false);
    loading_ = false;
    // Redraws a block that is still stored, now against the new text.
    apply_highlight();
}

int TMySynEdit::line_count() const {
    return static_cast<int>(SendScintilla(B::SCI_GETLINECOUNT));
}

long TMySynEdit::line_length(int line) const {
    // Takes a 1-based line. End minus start leaves out the line break, so "ab\r\n" gives 2.
    const long end = SendScintilla(B::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line - 1));
    return end - SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1));
}

long TMySynEdit::position_of(int col, int line) const {
    // The line is clamped to 1..line_count and the column to 1..length+1. Column 10 on a
    // 3-character line gives start+3, the end of the text.
    line = std::clamp(line, 1, line_count());
    const long start = SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1));
    return start + std::clamp<long>(col - 1, 0, line_length(line));
}

// virtual_space adds the columns past the end of the text, so a caret standing in virtual space
// reports the column it is shown at.
TextPoint TMySynEdit::point_of(long pos, long virtual_space) const {
    const long line = SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const long start = SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return {static_cast<int>(pos - start + 1 + virtual_space), static_cast<int>(line + 1)};
}

// ---------------------------------------------------------------------------
// Caret and selection

int TMySynEdit::caret_x() const {
    const long main = SendScintilla(B::SCI_GETMAINSELECTION);
    const long pos = SendScintilla(B::SCI_GETCURRENTPOS);
    // Only the main selection's caret virtual space is read; caret_y needs none, because virtual
    // space never changes the line.
    const long virt =
        SendScintilla(B::SCI_GETSELECTIONNCARETVIRTUALSPACE, static_cast<unsigned long>(main));
    return point_of(pos, virt).col;
}

int TMySynEdit::caret_y() const {
    return point_of(SendScintilla(B::SCI_GETCURRENTPOS)).line;
}

void TMySynEdit::set_caret(int col, int line) {
    line = std::clamp(line, 1, line_count());
    const long pos = position_of(col, line);
    // Columns beyond the text. Column 8 on a 3-character line gives pos = start+3 and past = 8-1-3
    // = 4, and point_of then reports 3+1+4 = 8.
    const long past = std::max<long>(0, col - 1 - line_length(line));
    SendScintilla(B::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    if (past > 0) {
        // Caret and anchor get the same virtual space, so the selection stays empty at the virtual
        // column.
        SendScintilla(B::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0UL, past);
        SendScintilla(B::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0UL, past);
        // GOTOPOS only scrolled to the real end of the line, so the view is scrolled again to show
        // the virtual column.
        SendScintilla(B::SCI_SCROLLCARET);
    }
}

TextPoint TMySynEdit::selection_begin() const {
    // Virtual space is not added here, so a selection ending past the text reports the column just
    // after the text.
    return point_of(SendScintilla(B::SCI_GETSELECTIONSTART));
}

TextPoint TMySynEdit::selection_end() const {
    return point_of(SendScintilla(B::SCI_GETSELECTIONEND));
}

void TMySynEdit::select_text(TextPoint from, TextPoint to) {
    // position_of clamps both ends, so columns past a line's text select only up to its end.
    SendScintilla(B::SCI_SETSEL, static_cast<unsigned long>(position_of(from.col, from.line)),
                  position_of(to.col, to.line));
}

void TMySynEdit::go_to_line(int line) {
    line = std::clamp(line, 1, line_count());
    set_caret(1, line);
    // Scintilla counts lines from 0.
    SendScintilla(B::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(line - 1));
    setFocus();
}

void TMySynEdit::copy_all() {
    // fromStdString reads the bytes as UTF-8.
    QApplication::clipboard()->setText(QString::fromStdString(document_text()));
}

// ---------------------------------------------------------------------------
// Bookmarks

bool TMySynEdit::get_bookmark(int k, int& col, int& line) const {
    // Fails for an index out of range, an unset handle, or a handle Scintilla reports no line for.
    // The line comes from the marker, so it follows edits, while the column is the stored one.
    if (k < 0 || k >= kBookmarkCount) return false;
    const int handle = bookmark_handles_[static_cast<std::size_t>(k)];
    if (handle < 0) return false;
    const long at = SendScintilla(B::SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(handle));
    if (at < 0) return false;
    line = static_cast<int>(at) + 1;
    col = bookmark_cols_[static_cast<std::size_t>(k)];
    return true;
}

int TMySynEdit::bookmark_line(int k) const {
    int col = 0, line = 0;
    return get_bookmark(k, col, line) ? line : 0;
}

void TMySynEdit::set_bookmark(int k, int col, int line) {
    if (k < 0 || k >= kBookmarkCount) return;
    // Clearing first keeps at most one marker per bookmark. The column is kept at 1 or more but is
    // not limited to the line length.
    clear_bookmark(k);
    line = std::clamp(line, 1, line_count());
    bookmark_handles_[static_cast<std::size_t>(k)] = markerAdd(line - 1, k);
    bookmark_cols_[static_cast<std::size_t>(k)] = std::max(col, 1);
}

void TMySynEdit::clear_bookmark(int k) {
    if (k < 0 || k >= kBookmarkCount) return;
    int& handle = bookmark_handles_[static_cast<std::size_t>(k)];
    if (handle >= 0) markerDeleteHandle(handle);
    handle = -1;
}

void TMySynEdit::goto_bookmark(int k) {
    int col = 0, line = 0;
    if (!get_bookmark(k, col, line)) return;
    set_caret(col, line);
    SendScintilla(B::SCI_SCROLLCARET);
}

void TMySynEdit::toggle_gutter_bookmark(int line) {
    // Any bookmark marker on the line counts, but only numbers below kBeginMark are cleared or
    // set. A line that holds only a begin or end mark is therefore left unchanged, and when every
    // user bookmark is in use nothing is set.
    const unsigned on_line = markersAtLine(line - 1) & kBookmarkMask;
    if (on_line != 0) {
        for (int k = 0; k < kBeginMark; ++k)
            if (bookmark_line(k) == line) clear_bookmark(k);
        return;
    }
    for (int k = 0; k < kBeginMark; ++k) {
        if (bookmark_line(k) != 0) continue;
        set_bookmark(k, 1, line);
        return;
    }
}

void TMySynEdit::set_line_numbers_visible(bool visible) {
    line_numbers_ = visible;
    fit_line_numbers();
}

void TMySynEdit::fit_line_numbers() {
    if (!line_numbers_) {
        setMarginWidth(0, 0);
        return;
    }
    // Room for one digit more than the line count needs, so the gutter does not
    // jump at every power of ten.
    setMarginWidth(0, QString(QString::number(line_count()).size() + 1, QLatin1Char('9')));
}

// ---------------------------------------------------------------------------
// Change handler

QString TMySynEdit::starred_caption(const QString& caption) {
    return caption.contains(QLatin1Char('*')) ? caption : caption + QStringLiteral(" *");
}

void TMySynEdit::on_text_changed() {
    // The block stays on its lines and columns while the text moves under it;
    // redrawn once the edit is complete, never from inside the notification.
    if (highlightStartLine > 0) schedule_highlight();
    // An edit that leaves the document unmodified, or any change during load_text, does not mark
    // the chart and class browser stale.
    if (loading_ || !isModified()) return;
    chartStale = true;
    browserStale = true;
    emit documentChanged(this);
}

// ---------------------------------------------------------------------------
// Highlight block

BlockGeometry TMySynEdit::highlight_geometry() const {
    return {highlightStartCol, highlightStartLine, highlightEndCol, highlightEndLine};
}

void TMySynEdit::set_highlight_block(std::int64_t start, std::int64_t end) {
    // block_geometry turns the byte positions start..end of the whole text into the columns and
    // lines stored below.
    const BlockGeometry g = block_geometry(document_text(), start, end);
    highlightColor = kHighlightColour;
    highlightStartCol = g.start_col;
    highlightStartLine = g.start_line;
    highlightEndCol = g.end_col;
    highlightEndLine = g.end_line;
    // One column further first, so that the view scrolls the start into sight
    // from the right side as well.
    set_caret(highlightStartCol + 1, highlightStartLine);
    set_caret(highlightStartCol, highlightStartLine);
    apply_highlight();
    viewport()->update();
    setFocus();
}

void TMySynEdit::schedule_highlight() {
    // Redrawing the block costs the whole text: a burst of changes (every hit
    // of a Replace All moves the selection and changes the text) redraws it once.
    if (highlight_pending_ || (highlightStartLine <= 0 && !highlight_drawn_)) return;
    highlight_pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            highlight_pending_ = false;
            apply_highlight();
        },
        Qt::QueuedConnection);
}

void TMySynEdit::apply_highlight() {
    // Guards against apply_highlight running inside itself.
    if (applying_highlight_) return;
    // Nothing drawn and nothing to draw: nothing to clear either.
    if (highlightStartLine <= 0 && !highlight_drawn_) return;
    applying_highlight_ = true;
    // Records whether anything will be drawn, so a later call with no block still clears it.
    highlight_drawn_ = highlightStartLine > 0;
    const long length = SendScintilla(B::SCI_GETLENGTH);
    SendScintilla(B::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(kHighlightIndicator));
    // Everything is cleared over the whole text before the block is drawn again, since the block's
    // lines may have moved.
    SendScintilla(B::SCI_INDICATORCLEARRANGE, 0UL, length);
    markerDeleteAll(kHighlightMarker);
    const BlockGeometry block = highlight_geometry();
    if (block.start_line > 0) {
        const QColor colour = colour_of(highlightColor);
        setMarkerBackgroundColor(colour, kHighlightMarker);
        setIndicatorForegroundColor(colour, kHighlightIndicator);
        // On lines that hold the selection only the selection shows.
        const bool selecting = hasSelectedText();
        const int sel_first = selecting ? selection_begin().line : 0;
        // With no selection the range is 0..-1, so no line is skipped.
        const int sel_last = selecting ? selection_end().line : -1;
        const int last = std::min(block.end_line, line_count());
        for (int line = std::max(block.start_line, 1); line <= last; ++line) {
            if (line >= sel_first && line <= sel_last) continue;
            const RowSpan span = highlight_row(block, line);
            if (span.kind == RowHighlight::whole) {
                markerAdd(line - 1, kHighlightMarker);
                continue;
            }
            // Only the columns on the text; paintEvent adds those past it.
            const long len = line_length(line);
            // Columns are cut to the text plus one. With a line of length 5 and a span 3..0 (0
            // means to the end of the row), from is 3 and to is 6, which fills columns 3..5. A
            // span starting at 8 gives from = to = 6 and is skipped here.
            const long from = std::min<long>(span.first_col, len + 1);
            const long to = span.end_col == 0 ? len + 1 : std::min<long>(span.end_col, len + 1);
            if (to <= from) continue;
            const long start =
                SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1));
            // Column c on the line is byte start+c-1.
            SendScintilla(B::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start + from - 1),
                          to - from);
        }
    }
    applying_highlight_ = false;
    viewport()->update();
}

void TMySynEdit::paintEvent(QPaintEvent* event) {
    QsciScintilla::paintEvent(event);
    const BlockGeometry block = highlight_geometry();
    if (block.start_line <= 0) return;
    // Turns the first visible display line into a 1-based document line, so wrapped or folded
    // lines are counted correctly.
    const int first = static_cast<int>(SendScintilla(
                          B::SCI_DOCLINEFROMVISIBLE,
                          static_cast<unsigned long>(SendScintilla(B::SCI_GETFIRSTVISIBLELINE)))) +
                      1;
    const int last = std::min({first + static_cast<int>(SendScintilla(B::SCI_LINESONSCREEN)),
                               block.end_line, line_count()});
    if (block.start_line > last || block.end_line < first) return;
    const bool selecting = hasSelectedText();
    const int sel_first = selecting ? selection_begin().line : 0;
    const int sel_last = selecting ? selection_end().line : -1;
    QPainter painter(viewport());
    // The text area starts after the left padding and the widths of margins 0..4; the clip keeps
    // the fill out of the gutter.
    int text_left = static_cast<int>(SendScintilla(B::SCI_GETMARGINLEFT));
    for (int m = 0; m < 5; ++m) text_left += marginWidth(m);
    painter.setClipRect(QRect(text_left, 0, viewport()->width() - text_left, viewport()->height()));
    for (int line = std::max(first, block.start_line); line <= last; ++line) {
        if (line >= sel_first && line <= sel_last) continue;
        const RowSpan span = highlight_row(block, line);
        // Whole rows already get the marker background, so only partial rows can have columns past
        // the text.
        if (span.kind == RowHighlight::partial) paint_past_text(painter, line, span);
    }
}

void TMySynEdit::paint_past_text(QPainter& painter, int line, const RowSpan& span) {
    // Columns past the end of the text of a partly highlighted line; whole lines
    // get their grey row from the line-background marker.
    const long len = line_length(line);
    // The first column past the text. With a length of 5, a span starting at 3 gives 6 and one
    // starting at 9 gives 9.
    const long first_past = std::max<long>(span.first_col, len + 1);
    // The span ends within the text, so there is nothing to paint past it.
    if (span.end_col != 0 && span.end_col <= first_past) return;
    const long end_pos =
        SendScintilla(B::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line - 1));
    const long line_start =
        SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1));
    const int text_end_x = static_cast<int>(SendScintilla(B::SCI_POINTXFROMPOSITION, 0UL, end_pos));
    const int y = static_cast<int>(SendScintilla(B::SCI_POINTYFROMPOSITION, 0UL, line_start));
    const int height =
        static_cast<int>(SendScintilla(B::SCI_TEXTHEIGHT, static_cast<unsigned long>(line - 1)));
    const int space = static_cast<int>(
        SendScintilla(B::SCI_TEXTWIDTH, static_cast<uintptr_t>(B::STYLE_DEFAULT), " "));
    // Each virtual column is one space wide in the default style. With a length of 5 and
    // first_past at 9, the fill starts three spaces after the end of the text.
    const int left = text_end_x + static_cast<int>(first_past - (len + 1)) * space;
    // An end column of 0 runs the fill to the right edge of the viewport.
    const int right = span.end_col == 0
                          ? viewport()->width()
                          : text_end_x + static_cast<int>(span.end_col - (len + 1)) * space;
    if (right > left)
        painter.fillRect(QRect(left, y, right - left, height), colour_of(highlightColor));
}

// ---------------------------------------------------------------------------
// Mouse

void TMySynEdit::mousePressEvent(QMouseEvent* event) {
    int text_left = static_cast<int>(SendScintilla(B::SCI_GETMARGINLEFT));
    for (int m = 0; m < 5; ++m) text_left += marginWidth(m);
    // Remembered for mouseReleaseEvent, which emits textClicked only for presses that began in the
    // text area.
    pressed_in_text_ = event->position().x() >= text_left;
    if (event->button() == Qt::RightButton && pressed_in_text_) {
        // The right button moves the caret, unless it points into the selection
        // the pop-up menu is about to act on.
        const long pos = SendScintilla(B::SCI_POSITIONFROMPOINT,
                                       static_cast<unsigned long>(event->position().x()),
                                       static_cast<long>(event->position().y()));
        const long sel_start = SendScintilla(B::SCI_GETSELECTIONSTART);
        const long sel_end = SendScintilla(B::SCI_GETSELECTIONEND);
        // With no selection, or a click outside it, the caret moves to the click. A click exactly
        // at either end of the selection counts as inside.
        if (sel_start == sel_end || pos < sel_start || pos > sel_end)
            SendScintilla(B::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    }
    QsciScintilla::mousePressEvent(event);
}

void TMySynEdit::mouseReleaseEvent(QMouseEvent* event) {
    QsciScintilla::mouseReleaseEvent(event);
    // The flag is reset after every release, whatever the button.
    if (event->button() == Qt::LeftButton && pressed_in_text_) emit textClicked(this);
    pressed_in_text_ = false;
}

void TMySynEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QsciScintilla::mouseDoubleClickEvent(event);
    emit textDoubleClicked(this);
}

} // namespace corvanta::app
