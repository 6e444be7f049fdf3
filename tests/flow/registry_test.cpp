// The language table, file-name detection and the parser registry.
#include <gtest/gtest.h>

#include "flow/registry.h"

namespace corvanta::flow {
namespace {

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
    for (const Case& c : cases) EXPECT_EQ(language_of_file(c.file), c.language) << c.file;
}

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

TEST(ParserRegistry, HoldsTheBuiltParsersBySlot) {
    ParserRegistry registry;
    EXPECT_NE(registry.parser(3), nullptr);
    EXPECT_NE(registry.parser(8), nullptr);
    for (int slot : {-1, 0, 4, 12}) EXPECT_EQ(registry.parser(slot), nullptr) << slot;
    parser_result r;
    EXPECT_TRUE(registry.parser(8)->parse(r, "x;"));
}

TEST(DialogFilter, HasFourteenEntries) {
    const std::string_view f = dialog_filter();
    EXPECT_EQ(std::count(f.begin(), f.end(), '|'), 27);
    EXPECT_TRUE(f.starts_with("All support files|"));
    EXPECT_TRUE(f.ends_with("|All files(*.*)|*.*"));
}

} // namespace
} // namespace corvanta::flow
