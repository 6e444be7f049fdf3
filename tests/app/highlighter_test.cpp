// The highlighters: which lexer each language gets, the colour scheme and its
// exceptions, and what our keyword highlighter makes of a text.
#include <gtest/gtest.h>

#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerperl.h>
#include <algorithm>
#include <memory>
#include <string>

#include "app/datamod.h"
#include "app/highlighters.h"
#include "app/mysynedit.h"

namespace corvanta::app {
namespace {

QColor colour(std::uint32_t bgr_value) {
    return QColor(bgr(bgr_value));
}

const QColor kTeal = colour(0x808000), kNavy = colour(0x800000), kBlue = colour(0xFF0000),
             kRed = colour(0x0000FF), kPurple = colour(0x800080), kFuchsia = colour(0xFF00FF),
             kGreen = colour(0x008000), kMaroon = colour(0x000080), kGrey = colour(0x808080),
             kBlack = colour(0x000000), kWhite = colour(0xFFFFFF);

class Highlighters : public ::testing::Test {
  protected:
    std::unique_ptr<QsciLexer> make(int language) {
        return std::unique_ptr<QsciLexer>(data_.create_highlighter(language, nullptr));
    }
    TeditorDataModule data_;
};

TEST_F(Highlighters, EachLanguageGetsItsLexer) {
    // Scintilla's lexer name of each language; our keyword highlighter has none.
    const char* const expected[] = {nullptr,    "cpp",    "vb",    "cpp",       "vb",
                                    "perl",     "pascal", nullptr, "phpscript", "cpp",
                                    "vbscript", "cpp",    "vb",    nullptr};
    for (int language = 0; language < 14; ++language) {
        const auto lexer = make(language);
        ASSERT_NE(lexer, nullptr) << language;
        if (expected[language])
            EXPECT_STREQ(lexer->lexer(), expected[language]) << language;
        else
            EXPECT_NE(dynamic_cast<TKeywordHighlighter*>(lexer.get()), nullptr) << language;
    }
    EXPECT_STREQ(make(7)->language(), "Visual FoxPro");
    EXPECT_STREQ(make(13)->language(), "PowerScript");
    EXPECT_STREQ(make(99)->language(), "General");
}

TEST_F(Highlighters, CommonScheme) {
    const auto cpp = make(1);
    EXPECT_EQ(cpp->color(QsciLexerCPP::Comment), kTeal);
    EXPECT_EQ(cpp->color(QsciLexerCPP::CommentLine), kTeal);
    EXPECT_EQ(cpp->color(QsciLexerCPP::Identifier), kNavy);
    EXPECT_EQ(cpp->color(QsciLexerCPP::Keyword), kBlue);
    EXPECT_EQ(cpp->color(QsciLexerCPP::Number), kRed);
    EXPECT_EQ(cpp->color(QsciLexerCPP::DoubleQuotedString), kPurple);
    EXPECT_EQ(cpp->color(QsciLexerCPP::Operator), kFuchsia);
    for (int style : {QsciLexerCPP::Default, QsciLexerCPP::Comment, QsciLexerCPP::Keyword})
        EXPECT_EQ(cpp->paper(style), kWhite) << style;
    // Past the end of the lines the page stays white.
    EXPECT_EQ(cpp->defaultPaper(), kWhite);
}

TEST_F(Highlighters, SchemeExceptions) {
    // Directives green only for C++ and C#.
    EXPECT_EQ(make(1)->color(QsciLexerCPP::PreProcessor), kGreen);
    EXPECT_EQ(make(11)->color(QsciLexerCPP::PreProcessor), kGreen);
    EXPECT_NE(make(3)->color(QsciLexerCPP::PreProcessor), kGreen);
    EXPECT_EQ(make(6)->color(QsciLexerPascal::Asm), kMaroon);
    const auto perl = make(5);
    EXPECT_EQ(perl->color(QsciLexerPerl::Scalar), kBlack);
    EXPECT_EQ(perl->color(QsciLexerPerl::Error), kGrey);
    EXPECT_EQ(make(8)->color(QsciLexerHTML::PHPVariable), kBlack);
    EXPECT_EQ(make(8)->color(QsciLexerHTML::PHPKeyword), kBlue);
    // The general highlighter's keywords are purple, FoxPro's bold.
    EXPECT_EQ(make(0)->color(TKeywordHighlighter::Keyword), kPurple);
    EXPECT_TRUE(make(0)->font(TKeywordHighlighter::Preprocessor).italic());
    EXPECT_EQ(make(13)->color(TKeywordHighlighter::Keyword), kBlue);
    const auto fox = make(7);
    EXPECT_TRUE(fox->font(TKeywordHighlighter::Keyword).bold());
    EXPECT_TRUE(fox->font(TKeywordHighlighter::Comment).italic());
    EXPECT_FALSE(make(13)->font(TKeywordHighlighter::Keyword).bold());
}

TEST_F(Highlighters, KeywordListsAsGiven) {
    TKeywordHighlighter general(general_language(), nullptr);
    TKeywordHighlighter power(powerscript_language(), nullptr);
    EXPECT_TRUE(general.is_keyword("while"));
    EXPECT_TRUE(general.is_keyword("ScriptEngineBuildVersion"));
    EXPECT_FALSE(general.is_keyword("_DEBUG"));
    EXPECT_TRUE(power.is_keyword("_debug"));
    EXPECT_TRUE(power.is_keyword("UnsignedLong"));
    EXPECT_FALSE(power.is_keyword("abstract"));
    // Stored with trailing blanks, these two never match a word.
    EXPECT_FALSE(power.is_keyword("DO"));
    EXPECT_FALSE(power.is_keyword("UINT"));
    EXPECT_TRUE(general.is_keyword("do"));
}

// The style of every byte of `text` after our keyword highlighter ran over it,
// one letter per byte: . blank, c comment, i identifier, k keyword, n number,
// s string, y symbol.
class KeywordStyling : public ::testing::Test {
  protected:
    std::string styles_of(int language, std::string_view text) {
        TMySynEdit editor(data_);
        editor.set_language(language);
        editor.load_text(text);
        const std::string doc = editor.document_text();
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        std::string out;
        for (std::size_t i = 0; i < doc.size(); ++i) {
            if (doc[i] == '\r' || doc[i] == '\n') {
                if (doc[i] == '\n') out += '|';
                continue;
            }
            const long s = editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                                static_cast<unsigned long>(i));
            out += ".ciknsyp"[std::clamp<long>(s, 0, 7)];
        }
        return out;
    }
    TeditorDataModule data_;
};

TEST_F(KeywordStyling, GeneralCommentStyles) {
    struct Case {
        std::string_view text;
        std::string_view styles;
    };
    const Case cases[] = {
        {"if x = 1", "kk.i.y.n"},
        {"a // b", "i.cccc"},
        {"a ; b", "i.ccc"},
        {"a ' b", "i.ccc"},
        {"{x} y", "ccc.i"},
        {"(*x*) \"s\"", "ccccc.sss"},
        {"\"open", "sssss"},
        // Block comments carry over line ends; a line comment does not.
        {"/* a\nb */ c\n// x\nwhile", "cccc|cccc.i|cccc|kkkkk"},
        {"(* a\n*) END", "cccc|cc.kkk"},
    };
    for (const Case& c : cases) EXPECT_EQ(styles_of(0, c.text), c.styles) << c.text;
}

TEST_F(KeywordStyling, PowerScriptAndFoxPro) {
    // PowerScript has no brace, semicolon or apostrophe comments.
    EXPECT_EQ(styles_of(13, "IF {a} ; 'b'"), "kk.yiy.y.yiy");
    EXPECT_EQ(styles_of(13, "do while"), "ii.kkkkk");
    // FoxPro: * starts a comment only at the start of a line; && anywhere.
    EXPECT_EQ(styles_of(7, "  * note\nx = a * b && c"), "..cccccc|i.y.i.y.i.cccc");
    EXPECT_EQ(styles_of(7, "? 'a'"), "y.sss");
}

TEST_F(KeywordStyling, EditedLineRestylesTheFollowingLines) {
    TMySynEdit editor(data_);
    editor.set_language(0);
    editor.load_text("a\nb\nc");
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 6UL),
              TKeywordHighlighter::Identifier);
    // Opening a block comment on the first line turns the lines below into comment.
    editor.insertAt(QStringLiteral("/*"), 0, 0);
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 8UL),
              TKeywordHighlighter::Comment);
}

} // namespace
} // namespace corvanta::app
