// The language table, file-name detection and the parser registry.
#include <gtest/gtest.h>

#include "flow/registry.h"

namespace corvanta::flow {
namespace {

// Upper-case extensions match ("a.CPP"). A name without a known extension gives 1 ("Makefile",
// "notes.txt"). A dot in a folder name is not an extension ("dir.v1/file"). Backslash paths work.
// ".inc" gives 8 like ".PHP", not 6 like ".pas", although both filter rows list *.inc.
TEST(LanguageOfFile, FollowsTheMaskOrder) {
    struct Case {
        std::string_view file;
        int language;
    };
    const Case cases[] = {
        {"a.CPP", 1},       {"a.c", 1},
        {"dir/x.h", 1},     {"x.hpp", 1},
        {"x.cs", 11},       {"x.vb", 12},
        {"x.vbs", 10},      {"x.inc", 8},
        {"x.bas", 2},       {"x.frm", 2},
        {"x.java", 3},      {"x.js", 9},
        {"x.pl", 5},        {"x.prg", 7},
        {"x.pas", 6},       {"Makefile", 1},
        {"notes.txt", 1},   {"x.d", 6},
        {"x.j", 3},         {"x.in", 8},
        {"dir.v1/file", 1}, {"C:\\src\\m.PHP", 8},
    };
    // The file name is streamed into the failure message, so a failing entry of the table is
    // named.
    for (const Case& c : cases) EXPECT_EQ(language_of_file(c.file), c.language) << c.file;
}

// Languages outside the table (-1, 14) give slot 0, the same as language 0. Languages 1 and 9
// share slot 3. Names match whatever their case, and a number in range ("13") is read as the
// language itself, while "14" gives -1.
TEST(LanguageTable, SlotsAndNames) {
    EXPECT_EQ(parser_slot_of(0), 0);
    EXPECT_EQ(parser_slot_of(1), 3);
    EXPECT_EQ(parser_slot_of(9), 3);
    EXPECT_EQ(parser_slot_of(11), 8);
    EXPECT_EQ(parser_slot_of(13), 10);
    EXPECT_EQ(parser_slot_of(14), 0);
    EXPECT_EQ(parser_slot_of(-1), 0);
    EXPECT_EQ(language_from_name("visual c#"), 11);
    EXPECT_EQ(language_from_name("JAVA"), 3);
    EXPECT_EQ(language_from_name("13"), 13);
    EXPECT_EQ(language_from_name("14"), -1);
    EXPECT_EQ(language_from_name("Cobol"), -1);
}

// The slots with no built parser (-1, 0, 4 and 12 among them) give nullptr rather than failing.
// Slot 8's parser is also run once on "x;" to show it can parse.
TEST(ParserRegistry, HoldsTheBuiltParsersBySlot) {
    ParserRegistry registry;
    for (int slot : {1, 3, 5, 7, 8, 9, 10}) EXPECT_NE(registry.parser(slot), nullptr) << slot;
    for (int slot : {-1, 0, 4, 12}) EXPECT_EQ(registry.parser(slot), nullptr) << slot;
    parser_result r;
    EXPECT_TRUE(registry.parser(8)->parse(r, "x;"));
}

TEST(DialogFilter, IsExactlyTheDialogsText) {
    // Built from the language rows; the open and save dialogs show this text.
    EXPECT_EQ(dialog_filter(),
              "All support files|*.c;*.cpp;*.h;*.hpp;*.bas;*.frm;*.java;*.pl;*.pm;*.cgi;*.pas;"
              "*.dpr;*.dpk;*.inc;*.prg;*.php;*.php3;*.phtml;*.inc;*.js;*.vbs;*.cs;*.vb|C/C++ "
              "files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp|Visual Basic/VBA files "
              "(*.bas;*.frm)|*.bas;*.frm|Java files (*.java)|*.java|Qbasic/Basic files "
              "(*.bas)|*.bas|Perl files (*.pl;*.pm;*.cgi)|*.pl;*.pm;*.cgi|Delphi/Pascal Files "
              "(*.pas;*.dpr;*.dpk;*.inc)|*.pas;*.dpr;*.dpk;*.inc|Visual FoxPro Files "
              "(*.prg)|*.prg|PHP files (*.php;*.php3;*.phtml;*.inc)|*.php;*.php3;*.phtml;*.inc|"
              "JavaScript files (*.js)|*.js|VBScript files (*.vbs)|*.vbs|Visual C# files "
              "(*.cs)|*.cs|VB.Net files (*.vb)|*.vb|All files(*.*)|*.*");
    EXPECT_EQ(filter_entry_count(), 14);
}

// Every row must sit at its own index, and both its name and its key must resolve back to it. Its
// parser slot must have a definition and its chart slot must not be 0. Beyond the last row,
// language_def returns nullptr.
TEST(LanguageTable, RowsAgreeWithTheirSlots) {
    for (int language = 0; language < kLanguageCount; ++language) {
        const LanguageDef* row = language_def(language);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->index, language);
        EXPECT_EQ(language_from_name(row->name), language) << row->name;
        EXPECT_EQ(language_from_name(row->key), language) << row->key;
        EXPECT_NE(parser_slot_def(row->parser_slot), nullptr) << row->name;
        EXPECT_NE(chart_slot_of(language), 0) << row->name;
    }
    EXPECT_EQ(language_def(kLanguageCount), nullptr);
    EXPECT_EQ(chart_slot_of(lang::general), kFallbackParserSlot);
    // Basic-like alternatives end by themselves; C-like ones fall through.
    for (int s : {1, 5, 7, 9, 10, 11}) EXPECT_EQ(case_arms_of_slot(s), CaseArms::separate) << s;
    for (int s : {2, 3, 4, 6, 8}) EXPECT_EQ(case_arms_of_slot(s), CaseArms::fall_through) << s;
    for (int s : {-1, 0, 12}) EXPECT_EQ(case_arms_of_slot(s), CaseArms::unmarked) << s;
}

} // namespace
} // namespace corvanta::flow
