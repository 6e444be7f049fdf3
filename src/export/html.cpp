// The HTML writer: one <pre> block of the whole text, a class per style that
// differs from the page, and a UTF-8 document around it.
#include <cstdio>
#include <set>

#include "export/codeexport.h"
#include "export/textwalk.h"

namespace corvanta::codeexport {

namespace {

using detail::kPlain;
using detail::look_of;

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void append_escaped(std::string& out, char32_t c) {
    switch (c) {
    case U'&':
        out += "&amp;";
        break;
    case U'<':
        out += "&lt;";
        break;
    case U'>':
        out += "&gt;";
        break;
    default:
        append_utf8(out, c);
    }
}

std::string css_colour(Colour c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

// A font family as a CSS string: only characters that cannot end or break it.
std::string css_family(std::string_view family) {
    std::string out = "'";
    for (const char ch : family)
        if (ch != '\'' && ch != '\\' && ch != '<' && ch != '>' &&
            static_cast<unsigned char>(ch) >= 0x20)
            out += ch;
    return out + "'";
}

// Declarations that draw `look` on a page drawn in `plain`.
std::string declarations(const TextStyle& look, const TextStyle& plain) {
    std::string out;
    if (look.fore != plain.fore) out += " color: " + css_colour(look.fore) + ";";
    if (look.back != plain.back) out += " background-color: " + css_colour(look.back) + ";";
    if (look.bold) out += " font-weight: bold;";
    if (look.italic) out += " font-style: italic;";
    if (look.underline) out += " text-decoration: underline;";
    return out;
}

// Writes the text; spans never cross a line break, so every line of the
// source is one line of the block.
class BodyWriter {
  public:
    BodyWriter(const StyledText&, std::string& out) : out_(out) {}

    void character(char32_t c, int style) {
        if (style != current_) {
            close();
            current_ = style;
            if (style != kPlain) {
                out_ += "<span class=\"s" + std::to_string(style) + "\">";
                open_ = true;
            }
        }
        append_escaped(out_, c);
    }
    void line_break() {
        close();
        out_ += '\n';
    }
    void close() {
        if (open_) out_ += "</span>";
        open_ = false;
        current_ = kPlain;
    }

  private:
    std::string& out_;
    int current_ = kPlain; // the style of the characters written last
    bool open_ = false;    // a span for it is open
};

// The styles the text uses that look different from the page, one of each look.
std::set<int> styles_in_use(const StyledText& doc) {
    const std::vector<int> canonical = detail::canonical_styles(doc);
    std::set<int> used;
    for (const StyleRun& run : doc.runs)
        if (run.length > 0 && run.style < canonical.size() && canonical[run.style] != kPlain)
            used.insert(canonical[run.style]);
    return used;
}

} // namespace

std::string to_html(const StyledText& doc) {
    std::string out;
    out.reserve(doc.text.size() + doc.text.size() / 4 + 1024);
    out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<meta name=\"generator\" content=\"Corvanta\">\n<title>";
    for (std::size_t pos = 0; pos < doc.title.size();)
        append_escaped(out, detail::shown(detail::decode_utf8(doc.title, pos)));
    out += "</title>\n<style>\n";
    out += "body { color: " + css_colour(doc.plain.fore) +
           "; background-color: " + css_colour(doc.plain.back) + "; }\n";
    out += "pre { font-family: " + css_family(doc.font.family) +
           ", monospace; font-size: " + std::to_string(doc.font.point_size) +
           "pt; tab-size: " + std::to_string(doc.tab_width) + "; }\n";
    for (const int style : styles_in_use(doc))
        out += ".s" + std::to_string(style) + " {" + declarations(look_of(doc, style), doc.plain) +
               " }\n";
    out += "</style>\n</head>\n<body>\n<pre>";
    // A line break straight after <pre> is dropped by every parser; a text that
    // starts with an empty line needs one more.
    if (!doc.text.empty() && (doc.text[0] == '\r' || doc.text[0] == '\n')) out += '\n';
    BodyWriter body(doc, out);
    detail::walk(doc, body);
    body.close();
    out += "</pre>\n</body>\n</html>\n";
    return out;
}

} // namespace corvanta::codeexport
