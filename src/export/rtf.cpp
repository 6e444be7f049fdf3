// The RTF writer: a font table with the exporter's font, a colour table of the
// colours in use, and one paragraph per line with a group per styled stretch.
#include <algorithm>

#include "export/codeexport.h"
#include "export/textwalk.h"

namespace corvanta::codeexport {

namespace {

using detail::kPlain;
using detail::look_of;

// Courier-like fonts are 0.6 em wide: twips per point of font size.
constexpr int kCharWidthTwipsPerPoint = 12;

// A 16-bit unit as RTF's signed \u parameter, with '?' for readers that
// cannot show it.
void append_unit(std::string& out, unsigned unit) {
    const int value = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
    out += "\\u" + std::to_string(value) + "?";
}

void append_escaped(std::string& out, char32_t c) {
    switch (c) {
    case U'\\':
        out += "\\\\";
        return;
    case U'{':
        out += "\\{";
        return;
    case U'}':
        out += "\\}";
        return;
    case U'\t':
        out += "\\tab ";
        return;
    default:
        break;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x10000) {
        append_unit(out, static_cast<unsigned>(c));
    } else {
        const char32_t v = c - 0x10000;
        append_unit(out, 0xD800 + static_cast<unsigned>(v >> 10));
        append_unit(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
    }
}

void append_escaped(std::string& out, std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = detail::shown(detail::decode_utf8(text, pos));
        append_escaped(out, c == U'\t' ? U' ' : c);
    }
}

// The colour table: index 0 is the reader's automatic colour, then every
// colour in use in order of first use.
class ColourTable {
  public:
    int index(Colour c) {
        const auto found = std::find(colours_.begin(), colours_.end(), c);
        if (found != colours_.end()) return static_cast<int>(found - colours_.begin()) + 1;
        colours_.push_back(c);
        return static_cast<int>(colours_.size());
    }
    int find(Colour c) const {
        const auto found = std::find(colours_.begin(), colours_.end(), c);
        return static_cast<int>(found - colours_.begin()) + 1;
    }
    std::string text() const {
        std::string out = "{\\colortbl;";
        for (const Colour& c : colours_)
            out += "\\red" + std::to_string(c.r) + "\\green" + std::to_string(c.g) + "\\blue" +
                   std::to_string(c.b) + ";";
        return out + "}\n";
    }

  private:
    std::vector<Colour> colours_;
};

class BodyWriter {
  public:
    BodyWriter(const StyledText& doc, const ColourTable& colours, std::string& out)
        : doc_(doc), colours_(colours), out_(out) {}

    void character(char32_t c, int style) {
        if (style != current_) {
            close();
            current_ = style;
            if (style != kPlain) open(look_of(doc_, style));
        }
        append_escaped(out_, c);
    }
    void line_break() {
        close();
        // The blank ends the control word; the line break before it only
        // keeps the file readable.
        out_ += "\n\\par ";
    }
    void close() {
        if (open_) out_ += "}";
        open_ = false;
        current_ = kPlain;
    }

  private:
    void open(const TextStyle& look) {
        out_ += "{";
        if (look.fore != doc_.plain.fore) out_ += "\\cf" + std::to_string(colours_.find(look.fore));
        if (look.back != doc_.plain.back)
            out_ += "\\chcbpat" + std::to_string(colours_.find(look.back));
        if (look.bold) out_ += "\\b";
        if (look.italic) out_ += "\\i";
        if (look.underline) out_ += "\\ul";
        out_ += " ";
        open_ = true;
    }

    const StyledText& doc_;
    const ColourTable& colours_;
    std::string& out_;
    int current_ = kPlain;
    bool open_ = false;
};

} // namespace

std::string to_rtf(const StyledText& doc) {
    ColourTable colours;
    const int fore = colours.index(doc.plain.fore);
    colours.index(doc.plain.back);
    for (const StyleRun& run : doc.runs) {
        if (run.length == 0 || run.style >= doc.styles.size()) continue;
        const TextStyle& look = doc.styles[run.style];
        if (look == doc.plain) continue;
        colours.index(look.fore);
        colours.index(look.back);
    }

    std::string out;
    out.reserve(doc.text.size() + doc.text.size() / 4 + 1024);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    out += "{\\fonttbl{\\f0\\fmodern\\fcharset0 ";
    append_escaped(out, doc.font.family);
    out += ";}}\n";
    out += colours.text();
    out += "{\\info{\\title ";
    append_escaped(out, doc.title);
    out += "}}\n";
    const int point_size = std::clamp(doc.font.point_size, 1, 1638);
    const int tab_width = std::clamp(doc.tab_width, 1, 100);
    out += "\\deftab" + std::to_string(tab_width * point_size * kCharWidthTwipsPerPoint) +
           "\\viewkind4\n";
    out += "\\pard\\plain\\f0\\fs" + std::to_string(point_size * 2) + "\\cf" +
           std::to_string(fore) + "\n";
    BodyWriter body(doc, colours, out);
    detail::walk(doc, body);
    body.close();
    out += "\n}\n";
    return out;
}

} // namespace corvanta::codeexport
