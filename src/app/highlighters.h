// The highlighters of the languages: the colour scheme every one of them
// follows, a small lexer class that exposes Scintilla's Basic lexers, the PHP
// lexer that treats a whole file as script, and our own keyword highlighter for
// the languages no built-in lexer fits (General, PowerScript, Visual FoxPro).
#pragma once

#include <QColor>
#include <Qsci/qscilexer.h>
#include <Qsci/qscilexercustom.h>
#include <Qsci/qscilexerhtml.h>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_set>

namespace corvanta::app {

// A colour written as 0xBBGGRR.
constexpr QRgb bgr(std::uint32_t value) {
    return qRgb(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The window colour of the application: main window, panels, dialogs, editors.
inline constexpr std::uint32_t kWindowColour = 0xD8E9EC;

// What a lexer style shows; each class has one colour in the scheme.
enum class TokenClass : std::uint8_t {
    blank,
    comment,
    identifier,
    keyword,
    number,
    string,
    symbol,
    directive, // compiler directives and preprocessor lines
    assembler, // inline assembler
    invalid,   // characters the language does not allow
    variable,  // Perl and PHP variables
};

// The colours of the scheme: comments teal, identifiers navy, keywords blue,
// numbers red, strings purple, symbols fuchsia, on white.
QColor scheme_colour(TokenClass c);

// The scheme's exceptions for one highlighter.
struct SchemeOptions {
    QColor keyword = scheme_colour(TokenClass::keyword);
    QColor directive = scheme_colour(TokenClass::identifier);
    bool keywords_bold = false;
    bool comments_italic = false;
    bool directives_italic = false;
};

// The class of each style a lexer uses; styles not listed are identifiers.
struct StyleClass {
    int style;
    TokenClass cls;
};

// Paints every style of `lexer` in the scheme: white paper under the text, the
// window colour past the end of the lines, one fixed-pitch font.
void apply_scheme(QsciLexer& lexer, std::span<const StyleClass> styles,
                  const SchemeOptions& options);

// Scintilla's Basic lexers ("vb" for Visual Basic, Qbasic and VB.NET, "vbscript"
// for VBScript), which QScintilla has no class for.
class TBasicLexer : public QsciLexer {
    Q_OBJECT
  public:
    // Scintilla's style numbers of the Basic lexers.
    enum : int {
        Default = 0,
        Comment = 1,
        Number = 2,
        Keyword = 3,
        String = 4,
        Preprocessor = 5,
        Operator = 6,
        Identifier = 7,
        Date = 8,
        StringEol = 9,
        Keyword2 = 10,
        Keyword3 = 11,
        Keyword4 = 12,
        Constant = 13,
        Asm = 14,
        Label = 15,
        Error = 16,
        HexNumber = 17,
        BinNumber = 18,
        CommentBlock = 19,
        DocLine = 20,
        DocBlock = 21,
        DocKeyword = 22,
    };

    // `lexer_name` is "vb" or "vbscript"; `keywords` the lower-case keyword list.
    TBasicLexer(const char* lexer_name, const char* keywords, QObject* parent);

    const char* language() const override { return "Basic"; }
    const char* lexer() const override { return lexer_name_; }
    const char* keywords(int set) const override;
    QString description(int style) const override;
    bool caseSensitive() const override { return false; }

  private:
    const char* lexer_name_;
    const char* keywords_;
};

// PHP source as a whole file of script: Scintilla's "phpscript" mode of its HTML
// lexer, so a file is highlighted as code even before its first "<?php".
class TPhpLexer : public QsciLexerHTML {
    Q_OBJECT
  public:
    using QsciLexerHTML::QsciLexerHTML;
    const char* language() const override { return "PHP"; }
    const char* lexer() const override { return "phpscript"; }
};

// Comment styles of the keyword highlighter.
enum CommentStyle : unsigned {
    kCommentParenStar = 1u << 0,  // (* ... *)
    kCommentBrace = 1u << 1,      // { ... }
    kCommentC = 1u << 2,          // /* ... */ and // to the end of the line
    kCommentSemicolon = 1u << 3,  // ; to the end of the line (assembler)
    kCommentApostrophe = 1u << 4, // ' to the end of the line (Basic)
    kCommentStarLine = 1u << 5,   // * as the first thing on a line (xBase)
    kCommentAmpersands = 1u << 6, // && to the end of the line (xBase)
};

// What one keyword-highlighted language looks like.
struct KeywordLanguage {
    const char* name;
    std::span<const std::string_view> keywords; // upper case, compared exactly after upper-casing
    unsigned comments;
    bool single_quote_strings;
    SchemeOptions scheme;
};

// A highlighter driven by a keyword list and a set of comment styles. Words are
// matched ignoring case; strings run to their closing quote or the end of the
// line; block comments carry over line ends.
class TKeywordHighlighter : public QsciLexerCustom {
    Q_OBJECT
  public:
    enum : int {
        Default = 0,
        Comment = 1,
        Identifier = 2,
        Keyword = 3,
        Number = 4,
        String = 5,
        Symbol = 6,
        Preprocessor = 7,
    };

    TKeywordHighlighter(const KeywordLanguage& language, QObject* parent);

    const char* language() const override { return language_.name; }
    QString description(int style) const override;
    void styleText(int start, int end) override;

    bool is_keyword(std::string_view word) const;

  private:
    const KeywordLanguage& language_;
    std::unordered_set<std::string_view> keywords_;
};

// The keyword-highlighted languages.
const KeywordLanguage& general_language();
const KeywordLanguage& powerscript_language();
const KeywordLanguage& foxpro_language();

} // namespace corvanta::app
