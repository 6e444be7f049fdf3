/*
 * Sets the colours and fonts of the Scintilla lexers, and styles the keyword languages with a
 * line-based highlighter of its own. apply_scheme visits every style a lexer describes, maps it
 * through a StyleClass table to a token class, then sets that class's colour, white paper and
 * font. TBasicLexer answers with a fixed list of style names and a single keyword set.
 * TKeywordHighlighter restyles whole lines through style_line and stores each line's end state as
 * the Scintilla line state. The next pass starts from the state of the line above, so multi-line
 * comments carry over. The three language definitions are function-local statics built on first
 * use.
 */
#include "app/highlighters.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <string>

#include "app/keywords.h"

namespace corvanta::app {

// The values are written as BGR and converted by bgr; the trailing comments name the resulting
// colours.
QColor scheme_colour(TokenClass c) {
    switch (c) {
    case TokenClass::blank:
        return QColor(bgr(0xFFFFFF));
    case TokenClass::comment:
        return QColor(bgr(0x808000)); // teal
    case TokenClass::identifier:
        return QColor(bgr(0x800000)); // navy
    case TokenClass::keyword:
        return QColor(bgr(0xFF0000)); // blue
    case TokenClass::number:
        return QColor(bgr(0x0000FF)); // red
    case TokenClass::string:
        return QColor(bgr(0x800080)); // purple
    case TokenClass::symbol:
        return QColor(bgr(0xFF00FF)); // fuchsia
    case TokenClass::directive:
        return QColor(bgr(0x008000)); // green
    case TokenClass::assembler:
        return QColor(bgr(0x000080)); // maroon
    case TokenClass::invalid:
        return QColor(bgr(0x808080)); // grey
    case TokenClass::variable:
        return QColor(bgr(0x000000)); // black
    }
    // Reached only for a value outside the enumerators; it gives the identifiers' navy.
    return QColor(bgr(0x800000));
}

namespace {

// Scintilla style numbers fit in one byte, so apply_scheme checks every style from 0 to 255.
constexpr int kMaxStyle = 255;

// The first matching entry wins; a style missing from the table is treated as an identifier.
TokenClass class_of(std::span<const StyleClass> styles, int style) {
    for (const StyleClass& s : styles)
        if (s.style == style) return s.cls;
    return TokenClass::identifier;
}

// Only keywords and directives take their colours from the options; every other class uses the
// fixed scheme.
QColor foreground(TokenClass c, const SchemeOptions& options) {
    switch (c) {
    case TokenClass::keyword:
        return options.keyword;
    case TokenClass::directive:
        return options.directive;
    // Blanks have nothing to draw; give them the identifiers' colour so a caret
    // or a stray glyph in them never shows white on white.
    case TokenClass::blank:
        return scheme_colour(TokenClass::identifier);
    default:
        return scheme_colour(c);
    }
}

// The system's fixed-width font at 10 points, shared by every style, which differ only in bold and
// italic.
QFont editor_font() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    return font;
}

} // namespace

// A style with an empty description is treated as unused by the lexer and left alone; TBasicLexer,
// for example, describes only 0..22.
void apply_scheme(QsciLexer& lexer, std::span<const StyleClass> styles,
                  const SchemeOptions& options) {
    const QFont font = editor_font();
    lexer.setDefaultFont(font);
    lexer.setDefaultColor(scheme_colour(TokenClass::identifier));
    // The whole text area is white, past the ends of lines too: text on white
    // blocks over a coloured page looks patchy.
    lexer.setDefaultPaper(scheme_colour(TokenClass::blank));
    for (int style = 0; style <= kMaxStyle; ++style) {
        if (lexer.description(style).isEmpty()) continue;
        const TokenClass cls = class_of(styles, style);
        lexer.setColor(foreground(cls, options), style);
        lexer.setPaper(scheme_colour(TokenClass::blank), style);
        // The end of line is not filled per style; the default paper already covers the area past
        // line ends.
        lexer.setEolFill(false, style);
        QFont f = font;
        // For example, a keyword style turns bold only when keywords_bold is set, and a directive
        // style turns italic only with directives_italic.
        f.setBold(cls == TokenClass::keyword && options.keywords_bold);
        f.setItalic((cls == TokenClass::comment && options.comments_italic) ||
                    (cls == TokenClass::directive && options.directives_italic));
        lexer.setFont(f, style);
    }
}

// ---------------------------------------------------------------------------
// Basic lexers

TBasicLexer::TBasicLexer(const char* lexer_name, const char* keywords, QObject* parent)
    : QsciLexer(parent), lexer_name_(lexer_name), keywords_(keywords) {}

const char* TBasicLexer::keywords(int set) const {
    // Only keyword set 1 exists; any other set number gets nullptr.
    return set == 1 ? keywords_ : nullptr;
}

QString TBasicLexer::description(int style) const {
    static const char* const kNames[] = {
        "Default",       "Comment",       "Number",        "Keyword",       "String",
        "Preprocessor",  "Operator",      "Identifier",    "Date",          "Unclosed string",
        "Keyword set 2", "Keyword set 3", "Keyword set 4", "Constant",      "Inline assembler",
        "Label",         "Error",         "Hex number",    "Binary number", "Block comment",
        "Doc line",      "Doc block",     "Doc keyword",
    };
    // The style number indexes the table, so 3 gives "Keyword"; negative numbers and numbers past
    // 22 give an empty string.
    if (style < 0 || style >= static_cast<int>(std::size(kNames))) return {};
    return QString::fromLatin1(kNames[style]);
}

// ---------------------------------------------------------------------------
// Keyword highlighter

namespace {

// Carried from the end of one line into the next.
enum LineState : int {
    // These values are stored as Scintilla line states; the first line starts in code.
    kInCode = 0,
    kInParenStarComment = 1,
    kInBraceComment = 2,
    kInCComment = 3,
};

// Code has no closer, so it gets the empty view.
constexpr std::string_view closer_of(int state) {
    switch (state) {
    case kInParenStarComment:
        return "*)";
    case kInBraceComment:
        return "}";
    case kInCComment:
        return "*/";
    default:
        return {};
    }
}

// Covers control bytes as well as space, including CR and LF, so line breaks get the Default
// style.
bool is_blank(unsigned char c) {
    return c <= ' ';
}
bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool is_word_start(unsigned char c) {
    // Bytes of multi-byte characters belong to words, so a character is never
    // split between two styles.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool is_word_char(unsigned char c) {
    return is_word_start(c) || is_digit(c);
}

// Styles one line (with its line break) and returns the state at its end.
template <typename Emit>
int style_line(std::string_view line, int state, const KeywordLanguage& lang,
               const TKeywordHighlighter& hl, Emit put_style) {
    // Every branch advances i by exactly the length it passes to put_style. The pieces therefore
    // cover the line without gaps, which setStyling needs because it styles bytes in sequence.
    const std::size_t n = line.size();
    std::size_t i = 0;
    bool line_start = true; // nothing but blanks so far
    // Returns 0 past the end, so looking ahead from the last byte never matches a two-byte opener.
    auto at = [&](std::size_t k) -> unsigned char { return k < n ? line[k] : 0; };
    auto run_while = [&](std::size_t from, auto pred) {
        std::size_t k = from;
        while (k < n && pred(static_cast<unsigned char>(line[k]))) ++k;
        return k;
    };
    // Styles everything left, the line break included, as comment.
    auto rest_of_line = [&] {
        put_style(n - i, TKeywordHighlighter::Comment);
        i = n;
    };
    while (i < n) {
        if (state != kInCode) {
            const std::string_view closer = closer_of(state);
            const std::size_t end = line.find(closer, i);
            if (end == std::string_view::npos) {
                // The state stays as it is, so the next line is still inside the comment.
                rest_of_line();
                return state;
            }
            put_style(end + closer.size() - i, TKeywordHighlighter::Comment);
            i = end + closer.size();
            state = kInCode;
            // Text after a closed comment is no longer at the start of the line.
            line_start = false;
            continue;
        }
        const unsigned char c = at(i), next = at(i + 1);
        const unsigned flags = lang.comments;
        if (is_blank(c)) {
            const std::size_t end = run_while(i, is_blank);
            put_style(end - i, TKeywordHighlighter::Default);
            i = end;
            continue;
        }
        // Captured before clearing, so a '*' comment is recognised only when blanks alone precede
        // it.
        const bool starts_line = line_start;
        line_start = false;
        if ((flags & kCommentParenStar) && c == '(' && next == '*') {
            put_style(2, TKeywordHighlighter::Comment);
            i += 2;
            state = kInParenStarComment;
        } else if ((flags & kCommentBrace) && c == '{') {
            put_style(1, TKeywordHighlighter::Comment);
            i += 1;
            state = kInBraceComment;
        } else if ((flags & kCommentC) && c == '/' && next == '*') {
            put_style(2, TKeywordHighlighter::Comment);
            i += 2;
            state = kInCComment;
        } else if (((flags & kCommentC) && c == '/' && next == '/') ||
                   ((flags & kCommentSemicolon) && c == ';') ||
                   ((flags & kCommentApostrophe) && c == '\'') ||
                   ((flags & kCommentStarLine) && c == '*' && starts_line) ||
                   ((flags & kCommentAmpersands) && c == '&' && next == '&')) {
            rest_of_line();
        } else if (c == '"' || (lang.single_quote_strings && c == '\'')) {
            // A string ends at its matching quote or just before the line break. An unclosed
            // string is not carried over: on `"ab` followed by CR LF, 3 bytes become String and
            // the break becomes Default.
            std::size_t end = i + 1;
            while (end < n && line[end] != static_cast<char>(c) && line[end] != '\r' &&
                   line[end] != '\n')
                ++end;
            if (end < n && line[end] == static_cast<char>(c)) ++end;
            put_style(end - i, TKeywordHighlighter::String);
            i = end;
        } else if (is_digit(c)) {
            // Numbers also take letters, digits and dots, so "0x1F.5e" is styled as a single
            // number.
            const std::size_t end =
                run_while(i, [](unsigned char d) { return is_word_char(d) || d == '.'; });
            put_style(end - i, TKeywordHighlighter::Number);
            i = end;
        } else if (is_word_start(c)) {
            const std::size_t end = run_while(i, is_word_char);
            put_style(end - i, hl.is_keyword(line.substr(i, end - i))
                                   ? TKeywordHighlighter::Keyword
                                   : TKeywordHighlighter::Identifier);
            i = end;
        } else {
            // Any other byte is a one-byte symbol.
            put_style(1, TKeywordHighlighter::Symbol);
            i += 1;
        }
    }
    return state;
}

// The bytes from..to of the editor's text.
std::string text_range(QsciScintilla& ed, long from, long to) {
    // SCI_GETTEXTRANGE writes to - from bytes plus a terminating NUL, hence the extra byte, which
    // is dropped afterwards. An empty or reversed range gives an empty string.
    std::string bytes(static_cast<std::size_t>(std::max(0L, to - from)) + 1, '\0');
    if (to > from) ed.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, from, to, bytes.data());
    bytes.resize(bytes.size() - 1);
    return bytes;
}

} // namespace

// The keyword set is copied as given; is_keyword matches the upper-cased word, so only upper-case
// entries can ever match.
TKeywordHighlighter::TKeywordHighlighter(const KeywordLanguage& language, QObject* parent)
    : QsciLexerCustom(parent), language_(language),
      keywords_(language.keywords.begin(), language.keywords.end()) {}

QString TKeywordHighlighter::description(int style) const {
    switch (style) {
    case Default:
        return QStringLiteral("Default");
    case Comment:
        return QStringLiteral("Comment");
    case Identifier:
        return QStringLiteral("Identifier");
    case Keyword:
        return QStringLiteral("Keyword");
    case Number:
        return QStringLiteral("Number");
    case String:
        return QStringLiteral("String");
    case Symbol:
        return QStringLiteral("Symbol");
    case Preprocessor:
        return QStringLiteral("Preprocessor");
    default:
        return {};
    }
}

// Only ASCII letters are upper-cased; bytes of 0x80 and above stay as they are.
bool TKeywordHighlighter::is_keyword(std::string_view word) const {
    std::string upper(word);
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return keywords_.count(upper) != 0;
}

void TKeywordHighlighter::styleText(int start, int end) {
    QsciScintilla* ed = editor();
    // Nothing is done without an attached editor or for a reversed range.
    if (!ed || end < start) return;
    using B = QsciScintillaBase;
    const long first_line = ed->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<long>(start));
    const long last_line = ed->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<long>(end));
    // Styling always restarts at a line start, with the state the line above ended in.
    int state = first_line > 0
                    ? static_cast<int>(ed->SendScintilla(B::SCI_GETLINESTATE, first_line - 1))
                    : kInCode;
    const long from = ed->SendScintilla(B::SCI_POSITIONFROMLINE, first_line);
    // Styling starts at the first line's start rather than at `start`, so a partly styled line is
    // redone from its beginning.
    startStyling(static_cast<int>(from));
    for (long line = first_line; line <= last_line; ++line) {
        const long ls = ed->SendScintilla(B::SCI_POSITIONFROMLINE, line);
        // SCI_LINELENGTH includes the line-end characters, so each line's range starts where the
        // previous one ended.
        const long le = ls + ed->SendScintilla(B::SCI_LINELENGTH, line);
        const std::string bytes = text_range(*ed, ls, le);
        state = style_line(bytes, state, language_, *this, [this](std::size_t len, int style) {
            if (len > 0) setStyling(static_cast<int>(len), style);
        });
        // The stored state lets a later call starting at the next line pick up an open comment.
        ed->SendScintilla(B::SCI_SETLINESTATE, static_cast<unsigned long>(line),
                          static_cast<long>(state));
    }
}

// ---------------------------------------------------------------------------
// The keyword-highlighted languages

namespace {

// Keywords are purple; directives take the palette's highlight colour and are italic.
SchemeOptions general_scheme() {
    SchemeOptions o;
    o.keyword = scheme_colour(TokenClass::string); // purple
    o.directive = QGuiApplication::palette().color(QPalette::Highlight);
    o.directives_italic = true;
    return o;
}

SchemeOptions foxpro_scheme() {
    SchemeOptions o;
    o.keywords_bold = true;
    o.comments_italic = true;
    return o;
}

} // namespace

// Built on the first call. This language has every comment form except '*' at line start and "&&",
// and it has no single-quoted strings, so an apostrophe starts a comment.
const KeywordLanguage& general_language() {
    static const KeywordLanguage lang{"General", kGeneralKeywords,
                                      kCommentParenStar | kCommentBrace | kCommentC |
                                          kCommentSemicolon | kCommentApostrophe,
                                      false, general_scheme()};
    return lang;
}

const KeywordLanguage& powerscript_language() {
    // Only "(*" and C-style comments; uses the default scheme options.
    static const KeywordLanguage lang{"PowerScript", kPowerScriptKeywords,
                                      kCommentParenStar | kCommentC, false, SchemeOptions{}};
    return lang;
}

const KeywordLanguage& foxpro_language() {
    // The only language with single-quoted strings; comments are a '*' at line start and "&&" to
    // the end of the line. Its scheme makes keywords bold and comments italic.
    static const KeywordLanguage lang{"Visual FoxPro", kFoxProKeywords,
                                      kCommentStarLine | kCommentAmpersands, true, foxpro_scheme()};
    return lang;
}

} // namespace corvanta::app
