// TMySynEdit: the editor of one document tab. A syntax-highlighting editor that
// also carries the document's flowchart state (language, the code last charted,
// its xmls and script, the level, the selected cell's code range, the class
// browser pairing) and paints the highlight block: the grey range that shows
// which source text the selected flowchart cell stands for, or where a parse
// error lies.
//
// Text conventions: the document text is the editor's lines joined with CR LF;
// positions are 1-based byte indices into it; lines and columns are 1-based, the
// caret column being the column the caret stands before.
#pragma once

#include <QPointer>
#include <QString>
#include <Qsci/qsciscintilla.h>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/positions.h"

namespace corvanta::app {

class TeditorDataModule;

struct TextPoint {
    int col = 0;
    int line = 0;
};

class TMySynEdit : public QsciScintilla {
    Q_OBJECT

  public:
    // The appearance and options every document editor has. The data module gives
    // the bookmark glyphs and, through set_language, the highlighter.
    explicit TMySynEdit(const TeditorDataModule& data_module, QWidget* parent = nullptr);
    ~TMySynEdit() override;

    // --- document and flowchart state ---------------------------------------
    std::uint32_t highlightColor = 0; // 0xBBGGRR; 0xD0D0D0 once a block is set
    std::int32_t highlightStartCol = 0;
    std::int32_t highlightStartLine = 0;
    std::int32_t highlightEndCol = 0; // column just after the last highlighted character
    std::int32_t highlightEndLine = 0;
    QString fileName;              // full path; empty for a new document
    std::int32_t level = 2;        // level index of the chart: 0 all, n + 1 expansion level n
    std::string selectedRange;     // code range S-E of the selected cell, relative to `code`
    std::string code;              // the code last cut out for charting
    std::string script;            // grid script of the last generation
    std::string xmls;              // xmls of the last parse of `code`
    std::int32_t scriptOrigin = 0; // the script column shown in grid column 0
    std::int32_t deepestLevel = 1;
    std::uint8_t parserSlot = 0;
    bool chartStale = false; // the text changed since the chart was generated
    std::int32_t languageIndex = 0;
    bool isCppFile = false;
    bool browserStale = false;
    std::uint8_t cppKind = 0;     // 0 source, 1 header, 3 any other file
    QPointer<TMySynEdit> partner; // the open header of a source or source of a header

    static constexpr std::uint32_t kHighlightColour = 0xD0D0D0;

    // Highlighter, parser slot and language index of a language.
    void set_language(int language);

    // --- text ------------------------------------------------------------------
    std::string document_text() const;
    // Replaces the text with `bytes`, line breaks made CR LF, as a freshly loaded
    // file: the change handler does not run and the modified flag is cleared.
    void load_text(std::string_view bytes);
    int line_count() const;

    // --- caret and selection -----------------------------------------------------
    int caret_x() const;
    int caret_y() const;
    // Moves the caret (and clears the selection); a column past the end of the
    // line puts the caret there, in the space past the text.
    void set_caret(int col, int line);
    TextPoint selection_begin() const;
    TextPoint selection_end() const;
    // Selects from `from` up to `to` (columns and lines as the caret's).
    void select_text(TextPoint from, TextPoint to);

    // Caret to column 1 of `line`, that line at the top of the view, focus.
    void go_to_line(int line);
    // The whole document text to the clipboard.
    void copy_all();

    // --- bookmarks 0..9 ----------------------------------------------------------
    bool get_bookmark(int k, int& col, int& line) const;
    // The bookmark's line, or 0 when it is not set.
    int bookmark_line(int k) const;
    void set_bookmark(int k, int col, int line);
    void clear_bookmark(int k);
    // Caret to the bookmark's line and column, scrolled into view.
    void goto_bookmark(int k);
    // A click in the gutter on `line`: removes the user's bookmarks there when any
    // bookmark (marks included) is on it, otherwise sets the lowest free user
    // bookmark at column 1. The begin and end marks are never touched.
    void toggle_gutter_bookmark(int line);

    // Line numbers in the gutter, sized to the line count.
    void set_line_numbers_visible(bool visible);
    bool line_numbers_visible() const { return line_numbers_; }

    // --- highlight block -----------------------------------------------------------
    // Highlights positions start..end of the document text (both included):
    // stores the block with the grey colour, clears the selection, moves the
    // caret to the block's start and focuses the editor.
    void set_highlight_block(std::int64_t start, std::int64_t end);
    BlockGeometry highlight_geometry() const;

    // Appends " *" to a tab caption that has no star yet.
    static QString starred_caption(const QString& caption);

  signals:
    // The change handler ran: the text changed while the document is modified.
    // The main window marks the tab caption.
    void documentChanged(corvanta::app::TMySynEdit* editor);
    // A click in the text (function detection) and a double click (toggles the
    // flowchart panel).
    void textClicked(corvanta::app::TMySynEdit* editor);
    void textDoubleClicked(corvanta::app::TMySynEdit* editor);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void on_text_changed();
    void fit_line_numbers();
    void apply_highlight();
    void schedule_highlight();
    void paint_past_text(QPainter& painter, int line, const RowSpan& span);
    long position_of(int col, int line) const;
    TextPoint point_of(long pos, long virtual_space = 0) const;
    long line_length(int line) const; // without its line break

    const TeditorDataModule& data_;
    QsciLexer* lexer_ = nullptr;
    bool loading_ = false;
    bool applying_highlight_ = false;
    bool highlight_pending_ = false; // a redraw of the block is queued
    bool highlight_drawn_ = false;   // markers or indicators of the block are set
    bool pressed_in_text_ = false;
    bool line_numbers_ = false;
    // Bookmarks as marker handles (so they move with edited lines) and columns.
    std::array<int, 10> bookmark_handles_;
    std::array<int, 10> bookmark_cols_{};
};

} // namespace corvanta::app
