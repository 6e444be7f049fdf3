/*
 * Turns a language number into a styled QScintilla lexer and draws the margin glyphs for
 * bookmarks. Each lexer class has a table pairing its style numbers with token classes, and styled
 * hands lexer, table and optional scheme options to apply_scheme before returning the lexer.
 * create_highlighter picks lexer and table by the highlighter kind of the language and gives the
 * lexer to the caller's parent. TeditorDataModule draws every bookmark image once when constructed
 * and afterwards only hands out references to them.
 */
#include "app/datamod.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercsharp.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerperl.h>

#include "app/highlighters.h"
#include "app/keywords.h"

namespace corvanta::app {

// Both parts come from the same language number, so the kind is the one create_highlighter will
// pick for that language.
LanguageGuess guess_language(std::string_view file_name) {
    const int language = flow::language_of_file(file_name);
    return {language, flow::highlighter_of(language)};
}

namespace {

using TC = TokenClass;

// The C-family lexers share QScintilla's C++ style numbers; a style that is
// switched off by the preprocessor (64 higher) looks like its active twin.
constexpr StyleClass kCppStyles[] = {
    {QsciLexerCPP::Default, TC::blank},
    {QsciLexerCPP::Comment, TC::comment},
    {QsciLexerCPP::CommentLine, TC::comment},
    {QsciLexerCPP::CommentDoc, TC::comment},
    {QsciLexerCPP::Number, TC::number},
    {QsciLexerCPP::Keyword, TC::keyword},
    {QsciLexerCPP::DoubleQuotedString, TC::string},
    {QsciLexerCPP::SingleQuotedString, TC::string},
    {QsciLexerCPP::UUID, TC::number},
    {QsciLexerCPP::PreProcessor, TC::directive},
    {QsciLexerCPP::Operator, TC::symbol},
    {QsciLexerCPP::Identifier, TC::identifier},
    {QsciLexerCPP::UnclosedString, TC::string},
    {QsciLexerCPP::VerbatimString, TC::string},
    {QsciLexerCPP::Regex, TC::string},
    {QsciLexerCPP::CommentLineDoc, TC::comment},
    {QsciLexerCPP::KeywordSet2, TC::keyword},
    {QsciLexerCPP::CommentDocKeyword, TC::comment},
    {QsciLexerCPP::CommentDocKeywordError, TC::comment},
    {QsciLexerCPP::GlobalClass, TC::keyword},
    {QsciLexerCPP::RawString, TC::string},
    {QsciLexerCPP::TripleQuotedVerbatimString, TC::string},
    {QsciLexerCPP::HashQuotedString, TC::string},
    {QsciLexerCPP::PreProcessorComment, TC::comment},
    {QsciLexerCPP::PreProcessorCommentLineDoc, TC::comment},
    {QsciLexerCPP::UserLiteral, TC::number},
    {QsciLexerCPP::TaskMarker, TC::comment},
    {QsciLexerCPP::EscapeSequence, TC::string},
    {QsciLexerCPP::InactiveDefault, TC::blank},
    {QsciLexerCPP::InactiveComment, TC::comment},
    {QsciLexerCPP::InactiveCommentLine, TC::comment},
    {QsciLexerCPP::InactiveCommentDoc, TC::comment},
    {QsciLexerCPP::InactiveNumber, TC::number},
    {QsciLexerCPP::InactiveKeyword, TC::keyword},
    {QsciLexerCPP::InactiveDoubleQuotedString, TC::string},
    {QsciLexerCPP::InactiveSingleQuotedString, TC::string},
    {QsciLexerCPP::InactiveUUID, TC::number},
    {QsciLexerCPP::InactivePreProcessor, TC::directive},
    {QsciLexerCPP::InactiveOperator, TC::symbol},
    {QsciLexerCPP::InactiveUnclosedString, TC::string},
    {QsciLexerCPP::InactiveVerbatimString, TC::string},
    {QsciLexerCPP::InactiveRegex, TC::string},
    {QsciLexerCPP::InactiveCommentLineDoc, TC::comment},
    {QsciLexerCPP::InactiveKeywordSet2, TC::keyword},
    {QsciLexerCPP::InactiveCommentDocKeyword, TC::comment},
    {QsciLexerCPP::InactiveCommentDocKeywordError, TC::comment},
    {QsciLexerCPP::InactiveGlobalClass, TC::keyword},
    {QsciLexerCPP::InactiveRawString, TC::string},
    {QsciLexerCPP::InactiveTripleQuotedVerbatimString, TC::string},
    {QsciLexerCPP::InactiveHashQuotedString, TC::string},
    {QsciLexerCPP::InactivePreProcessorComment, TC::comment},
    {QsciLexerCPP::InactivePreProcessorCommentLineDoc, TC::comment},
    {QsciLexerCPP::InactiveUserLiteral, TC::number},
    {QsciLexerCPP::InactiveTaskMarker, TC::comment},
    {QsciLexerCPP::InactiveEscapeSequence, TC::string},
};

// Pascal's Asm style is the only one in these tables mapped to the assembler class.
constexpr StyleClass kPascalStyles[] = {
    {QsciLexerPascal::Default, TC::blank},
    {QsciLexerPascal::Identifier, TC::identifier},
    {QsciLexerPascal::Comment, TC::comment},
    {QsciLexerPascal::CommentParenthesis, TC::comment},
    {QsciLexerPascal::CommentLine, TC::comment},
    // {$...} directives are written as comments and read as such.
    {QsciLexerPascal::PreProcessor, TC::comment},
    {QsciLexerPascal::PreProcessorParenthesis, TC::comment},
    {QsciLexerPascal::Number, TC::number},
    {QsciLexerPascal::HexNumber, TC::number},
    {QsciLexerPascal::Keyword, TC::keyword},
    {QsciLexerPascal::SingleQuotedString, TC::string},
    {QsciLexerPascal::UnclosedString, TC::string},
    {QsciLexerPascal::Character, TC::string},
    {QsciLexerPascal::Operator, TC::symbol},
    {QsciLexerPascal::Asm, TC::assembler},
};

// Perl's sigil styles and the variables interpolated in strings, regexes and here-documents all
// map to the variable class, so they stand apart from the string around them; Error is the only
// style in these tables shown as invalid.
constexpr StyleClass kPerlStyles[] = {
    {QsciLexerPerl::Default, TC::blank},
    {QsciLexerPerl::Error, TC::invalid},
    {QsciLexerPerl::Comment, TC::comment},
    {QsciLexerPerl::POD, TC::comment},
    {QsciLexerPerl::PODVerbatim, TC::comment},
    {QsciLexerPerl::DataSection, TC::comment},
    {QsciLexerPerl::Number, TC::number},
    {QsciLexerPerl::Keyword, TC::keyword},
    {QsciLexerPerl::DoubleQuotedString, TC::string},
    {QsciLexerPerl::SingleQuotedString, TC::string},
    {QsciLexerPerl::Operator, TC::symbol},
    {QsciLexerPerl::Identifier, TC::identifier},
    {QsciLexerPerl::Scalar, TC::variable},
    {QsciLexerPerl::Array, TC::variable},
    {QsciLexerPerl::Hash, TC::variable},
    {QsciLexerPerl::SymbolTable, TC::variable},
    {QsciLexerPerl::Regex, TC::string},
    {QsciLexerPerl::Substitution, TC::string},
    {QsciLexerPerl::Backticks, TC::string},
    {QsciLexerPerl::HereDocumentDelimiter, TC::string},
    {QsciLexerPerl::SingleQuotedHereDocument, TC::string},
    {QsciLexerPerl::DoubleQuotedHereDocument, TC::string},
    {QsciLexerPerl::BacktickHereDocument, TC::string},
    {QsciLexerPerl::QuotedStringQ, TC::string},
    {QsciLexerPerl::QuotedStringQQ, TC::string},
    {QsciLexerPerl::QuotedStringQX, TC::string},
    {QsciLexerPerl::QuotedStringQR, TC::string},
    {QsciLexerPerl::QuotedStringQW, TC::string},
    {QsciLexerPerl::SubroutinePrototype, TC::identifier},
    {QsciLexerPerl::FormatIdentifier, TC::identifier},
    {QsciLexerPerl::FormatBody, TC::string},
    {QsciLexerPerl::DoubleQuotedStringVar, TC::variable},
    {QsciLexerPerl::Translation, TC::string},
    {QsciLexerPerl::RegexVar, TC::variable},
    {QsciLexerPerl::SubstitutionVar, TC::variable},
    {QsciLexerPerl::BackticksVar, TC::variable},
    {QsciLexerPerl::DoubleQuotedHereDocumentVar, TC::variable},
    {QsciLexerPerl::BacktickHereDocumentVar, TC::variable},
    {QsciLexerPerl::QuotedStringQQVar, TC::variable},
    {QsciLexerPerl::QuotedStringQXVar, TC::variable},
    {QsciLexerPerl::QuotedStringQRVar, TC::variable},
};

// Style numbers of QsciLexerHTML, paired in create_highlighter with TPhpLexer; only the
// PHP-section styles and Default are listed, and the PHPStart tag counts as a symbol.
constexpr StyleClass kPhpStyles[] = {
    {QsciLexerHTML::Default, TC::blank},
    {QsciLexerHTML::PHPStart, TC::symbol},
    {QsciLexerHTML::PHPDefault, TC::blank},
    {QsciLexerHTML::PHPDoubleQuotedString, TC::string},
    {QsciLexerHTML::PHPSingleQuotedString, TC::string},
    {QsciLexerHTML::PHPKeyword, TC::keyword},
    {QsciLexerHTML::PHPNumber, TC::number},
    {QsciLexerHTML::PHPVariable, TC::variable},
    {QsciLexerHTML::PHPComment, TC::comment},
    {QsciLexerHTML::PHPCommentLine, TC::comment},
    {QsciLexerHTML::PHPDoubleQuotedVariable, TC::variable},
    {QsciLexerHTML::PHPOperator, TC::symbol},
};

// One table for the VB, VBScript and VB.NET lexers; directives, Asm, labels and Error show as
// identifiers, while dates and constants count as numbers.
constexpr StyleClass kBasicStyles[] = {
    {TBasicLexer::Default, TC::blank},      {TBasicLexer::Comment, TC::comment},
    {TBasicLexer::Number, TC::number},      {TBasicLexer::Keyword, TC::keyword},
    {TBasicLexer::String, TC::string},      {TBasicLexer::Preprocessor, TC::identifier},
    {TBasicLexer::Operator, TC::symbol},    {TBasicLexer::Identifier, TC::identifier},
    {TBasicLexer::Date, TC::number},        {TBasicLexer::StringEol, TC::string},
    {TBasicLexer::Keyword2, TC::keyword},   {TBasicLexer::Keyword3, TC::keyword},
    {TBasicLexer::Keyword4, TC::keyword},   {TBasicLexer::Constant, TC::number},
    {TBasicLexer::Asm, TC::identifier},     {TBasicLexer::Label, TC::identifier},
    {TBasicLexer::Error, TC::identifier},   {TBasicLexer::HexNumber, TC::number},
    {TBasicLexer::BinNumber, TC::number},   {TBasicLexer::CommentBlock, TC::comment},
    {TBasicLexer::DocLine, TC::comment},    {TBasicLexer::DocBlock, TC::comment},
    {TBasicLexer::DocKeyword, TC::comment},
};

// Used for the general, FoxPro and PowerScript languages, each with its own scheme options.
constexpr StyleClass kKeywordStyles[] = {
    {TKeywordHighlighter::Default, TC::blank},
    {TKeywordHighlighter::Comment, TC::comment},
    {TKeywordHighlighter::Identifier, TC::identifier},
    {TKeywordHighlighter::Keyword, TC::keyword},
    {TKeywordHighlighter::Number, TC::number},
    {TKeywordHighlighter::String, TC::string},
    {TKeywordHighlighter::Symbol, TC::symbol},
    {TKeywordHighlighter::Preprocessor, TC::directive},
};

// The C++ and C# highlighters show compiler directives in green; the others
// have no directives of their own.
SchemeOptions with_green_directives() {
    // Only the directive colour is set; the other options keep their defaults.
    SchemeOptions o;
    o.directive = scheme_colour(TokenClass::directive);
    return o;
}

// Applies the scheme and returns the same lexer as a QsciLexer, so each case in create_highlighter
// is one expression; the lexer stays owned by the parent it was built with.
template <typename Lexer>
QsciLexer* styled(Lexer* lexer, std::span<const StyleClass> styles,
                  const SchemeOptions& options = {}) {
    apply_scheme(*lexer, styles, options);
    return lexer;
}

// The language's own scheme options go to apply_scheme with the shared keyword table.
QsciLexer* keyword_highlighter(const KeywordLanguage& lang, QObject* parent) {
    return styled(new TKeywordHighlighter(lang, parent), kKeywordStyles, lang.scheme);
}

// A numbered bookmark: a rounded tag with the number. The begin and end marks
// are arrows pointing into the marked code, so they never look like the user's
// bookmarks.
QImage bookmark_glyph(int k) {
    // A 12 by 12 image cleared to transparent, so only what is painted shows in the margin.
    constexpr int kSize = 12;
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // kBeginMark and kEndMark get arrows instead of a numbered tag.
    if (k == kBeginMark || k == kEndMark) {
        const bool begin = k == kBeginMark;
        const QColor colour = begin ? QColor(bgr(0x008000)) : QColor(bgr(0x0000C0));
        QPainterPath arrow;
        // Begin: a bar on top and an arrow pointing down; end: the mirror image.
        const qreal bar = begin ? 0.5 : kSize - 2.5;
        const qreal tip = begin ? kSize - 0.5 : 0.5;
        const qreal base = begin ? 3.5 : kSize - 3.5;
        // The triangle's base spans x from 1 to 11 and its sides meet at x 6.
        arrow.moveTo(1, base);
        arrow.lineTo(kSize - 1, base);
        arrow.lineTo(kSize / 2.0, tip);
        arrow.closeSubpath();
        p.fillPath(arrow, colour);
        // The bar is 2 pixels high and as wide as the arrow's base.
        p.fillRect(QRectF(1, bar, kSize - 2, 2), colour);
        return image;
    }
    p.setPen(QColor(bgr(0x404040)));
    p.setBrush(QColor(bgr(0x80FFFF)));
    // Inset by half a pixel so the outline stays inside the 12 pixels.
    p.drawRoundedRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1), 2, 2);
    QFont font;
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    // Numbers start at 1: glyph 0 shows 1.
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QString::number(k + 1));
    return image;
}

} // namespace

// The glyphs are drawn once, one for each index below kBookmarkCount, so bookmark_image only
// returns references to stored images.
TeditorDataModule::TeditorDataModule() : pipeline_(std::make_unique<chart::ChartPipeline>()) {
    for (int k = 0; k < kBookmarkCount; ++k)
        bookmarks_[static_cast<std::size_t>(k)] = bookmark_glyph(k);
}

TeditorDataModule::~TeditorDataModule() = default;

// An index out of range gets the nearest end: -1 gives glyph 0, and anything from kBookmarkCount
// up gives the last. The reference lives as long as the module.
const QImage& TeditorDataModule::bookmark_image(int k) const {
    return bookmarks_[static_cast<std::size_t>(std::clamp(k, 0, kBookmarkCount - 1))];
}

// Each call builds a new lexer with parent as its QObject parent; the print view passes itself.
// C++ and C# get green directives, while Java and JavaScript use the same C++ table with default
// options. Visual Basic and VB.NET share the lexer name vb but differ in their keyword lists.
QsciLexer* TeditorDataModule::create_highlighter(int language, QObject* parent) const {
    switch (flow::highlighter_of(language)) {
    case HighlighterKind::general:
        return keyword_highlighter(general_language(), parent);
    case HighlighterKind::cpp:
        return styled(new QsciLexerCPP(parent), kCppStyles, with_green_directives());
    case HighlighterKind::csharp:
        return styled(new QsciLexerCSharp(parent), kCppStyles, with_green_directives());
    case HighlighterKind::java:
        return styled(new QsciLexerJava(parent), kCppStyles);
    case HighlighterKind::javascript:
        return styled(new QsciLexerJavaScript(parent), kCppStyles);
    case HighlighterKind::pascal:
        return styled(new QsciLexerPascal(parent), kPascalStyles);
    case HighlighterKind::perl:
        return styled(new QsciLexerPerl(parent), kPerlStyles);
    case HighlighterKind::php:
        return styled(new TPhpLexer(parent), kPhpStyles);
    case HighlighterKind::visual_basic:
        return styled(new TBasicLexer("vb", kVisualBasicKeywords, parent), kBasicStyles);
    case HighlighterKind::vbscript:
        return styled(new TBasicLexer("vbscript", kVbScriptKeywords, parent), kBasicStyles);
    case HighlighterKind::vbnet:
        return styled(new TBasicLexer("vb", kVbNetKeywords, parent), kBasicStyles);
    case HighlighterKind::foxpro:
        return keyword_highlighter(foxpro_language(), parent);
    case HighlighterKind::powerscript:
        return keyword_highlighter(powerscript_language(), parent);
    }
    // A kind outside the cases above still gets the general highlighter, so no path ends without a
    // lexer.
    return keyword_highlighter(general_language(), parent);
}

} // namespace corvanta::app
