// From layout lists to inches: the texts each shape shows (keyword, source
// line numbers, source code), and from them the height of every grid row and
// the width of every grid column, turned into centre offsets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "visio/vlists.h"

namespace corvanta::visio {

// The drawing options, in inches.
struct DrawOptions {
    double maxwidth = 1.0;   // widest master of the stencil
    double maxheight = 0.4;  // tallest master of the stencil
    double distance = 0.3;   // vertical space between two shapes
    double hdistance = 0.8;  // horizontal space between two shapes
    double hfont = 0.12;     // height of one line of text
    double wfont = 0.07;     // width of one character
    double cheight = 0.5;    // height of the template's header area
    int charlimit = 2000;    // most code characters a shape shows; 0 or less: no limit
    bool centre = false;     // centre the drawing on the page
    bool fit_width = false;  // make the page as wide as the drawing
    bool only_width = true;  // ... only when it is narrower
    bool fit_height = false; // make the page as tall as the drawing
    bool only_height = true; // ... only when it is lower
    bool source = true;      // show the source code (in text boxes)
    bool line_numbers = true;
    bool keywords = true;
};

// The charted code: the document text and the position of the code in it
// (positions in the lists are relative to the code).
struct CodeSource {
    std::string_view text;
    std::int64_t offset = 0;
};

// Where each line of a text starts, found once.
class LineIndex {
  public:
    explicit LineIndex(std::string_view text);
    // The line (1-based) that holds position `pos` (1-based, within the text):
    // 1 + the line feeds before it.
    int line_of(std::int64_t pos) const;
    // The most bytes of one line between positions a and b (within the text,
    // a <= b), each line counted with its line break.
    std::int64_t widest(std::int64_t a, std::int64_t b) const;

  private:
    std::int64_t length_of(int line) const;

    std::int64_t size_;
    std::vector<std::int64_t> starts_; // starts_[k]: first position of line k + 1
    std::vector<std::int64_t> tree_;   // maximum line lengths, as a segment tree
    std::size_t leaves_ = 1;
};

// What one shape shows and how much room its code takes.
struct ShapeText {
    bool present = false;     // sized and placed by its texts (not a dot or a switch end)
    int lines = 0;            // lines of code, with the cut mark's line
    std::int64_t widest = 0;  // bytes of its widest code line, line breaks included
    std::string line_numbers; // "p-q": the document lines its code spans
    std::string code;         // the raw code, with " ..." on a line of its own when cut
};

// The texts of a shape whose range is `range` (S-E, relative to the code). A
// range that is not valid, or that lies outside the text, gives empty texts.
ShapeText shape_text(std::string_view range, const CodeSource& source, const LineIndex& lines,
                     int charlimit);

// The lists measured out: the texts of every shape (by list index), and the
// width of every grid column and the height of every grid row in inches.
struct DrawingGrid {
    std::vector<ShapeText> texts;
    int first_col = 0; // grid column of col_width[0]: 0, or less when a shape lies further left
    std::vector<double> col_width;
    std::vector<double> row_height; // from row 0
    std::vector<double> col_centre; // from the grid's left edge
    std::vector<double> row_centre; // from the grid's top edge

    double col_centre_of(int gcol) const { return col_centre[gcol - first_col]; }
    double col_width_of(int gcol) const { return col_width[gcol - first_col]; }
};

DrawingGrid measure_grid(const VisioLists& lists, const CodeSource& source,
                         const DrawOptions& options);

// "P col row type x y w h" for each shape of the lists: its column, row and
// type, the centre of its grid cell, and the cell's width and height, in
// inches with six decimals.
std::string geometry_text(const VisioLists& lists, const DrawingGrid& grid);

// A number in fixed notation with at most `decimals` decimals (trailing zeros
// dropped when `trim`), independent of the locale. Values within 1e-9 of 0
// are "0"; values that are not finite are 0 too (callers check before).
std::string format_number(double v, int decimals = 10, bool trim = true);

} // namespace corvanta::visio
