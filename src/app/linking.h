// The links between the editor and the flowchart: a click on a cell highlights
// the code it stands for, the caret can be traced back to its cell, the begin
// and end marks are placed by hand, from the selection or from the highlight
// block (and every such change recharts), the code of the last clicked cell can
// be copied, and a stale chart is rebuilt when the pointer comes back to it.
//
// The class browser joins in through FunctionLocator: it finds the function
// around a line, and Select member charts its body.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "app/deal.h"

namespace corvanta::app {

class TMySynEdit;

// A function body the class browser found: the file and line of its
// declaration and the lines its body spans.
struct FunctionBody {
    QString file_name;
    int line = 0;
    int body_start = 0;
    int body_end = 0;
};

// What function detection needs of the class browser.
class FunctionLocator {
  public:
    virtual ~FunctionLocator() = default;
    // The last statement, searching backwards, whose body holds `line` in
    // `file_name` (compared ignoring case).
    virtual std::optional<FunctionBody> function_at(const QString& file_name, int line) = 0;
    // Selects that function's node in the class browser.
    virtual void select_function(const FunctionBody& body) = 0;
};

class TChartLinker : public CellClicker {
  public:
    TChartLinker(TDeal& deal, ChartWindow& window);
    ~TChartLinker() override;
    TChartLinker(const TChartLinker&) = delete;
    TChartLinker& operator=(const TChartLinker&) = delete;

    // The source text of the cell clicked last, in whichever document; empty
    // until a cell was clicked, and never cleared afterwards.
    const std::string& highlighted_code() const { return highlighted_code_; }

    // --- cells -------------------------------------------------------------------
    // The grid's cell click (also run by the driver for the cell it selects).
    void cell_click(int column, int row) override;

    struct CodeRange {
        std::int64_t start; // document positions, both included
        std::int64_t end;
    };
    // The document text a grid cell stands for. Stores the entry's range text in
    // the document's selectedRange whenever the cell has an entry.
    std::optional<CodeRange> cell_range(TMySynEdit& doc, int column, int row) const;

    // --- commands ------------------------------------------------------------------
    // Selects the first cell whose code contains the caret position.
    void highlight_related();
    bool can_highlight_related();

    // Marks the lines of the selection (tag 0) or of the highlight block (tag 1)
    // and charts them afresh.
    void parse_code(int tag);
    bool can_parse_code(int tag);

    // Sets bookmark k (8 begin, 9 end) at the caret, or removes it when it is on
    // the caret line; recharts when the marks enclose code.
    void mark_line(int k);
    bool is_marked(int k);

    void goto_mark(int k);
    bool can_goto_mark(int k) { return is_marked(k); }

    void copy_highlighted_code();
    bool can_copy_highlighted_code() const { return !highlighted_code_.empty(); }

    // The pointer entered the flowchart panel, or a mouse button went down on the
    // grid: the grid takes the focus and a stale chart is rebuilt.
    void flowchart_entered();
    void grid_mouse_pressed();

    // --- class browser ------------------------------------------------------------
    void set_function_locator(FunctionLocator* locator) { locator_ = locator; }
    // A click in the text: when the marks do not enclose the caret line, marks the
    // body of the function around it and charts it (the class browser's C/C++
    // functions); with charting on click, the routine under the caret in any
    // language.
    void function_detection();
    void set_chart_on_click(bool on) { chart_on_click_ = on; }
    bool chart_on_click() const { return chart_on_click_; }
    // Opens `file_name`, goes to `line` and charts the body between `body_start`
    // and `body_end` (the class browser's selection).
    void select_member(const QString& file_name, int line, int body_start, int body_end);

  private:
    TMySynEdit* document();
    // Places both marks at column 1 of `first` and `last` and charts the marked
    // code afresh when there is some.
    void mark_and_chart(TMySynEdit& doc, int first, int last);
    // Stores the marked code, if the marks enclose some, and charts it afresh.
    void chart_marked_code(TMySynEdit& doc);
    void rechart_if_stale();

    TDeal& deal_;
    ChartWindow& window_;
    FunctionLocator* locator_ = nullptr;
    bool chart_on_click_ = true;
    std::string highlighted_code_;
};

} // namespace corvanta::app
