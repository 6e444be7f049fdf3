// The grid script module: reading the header and the entries, source ranges,
// the label list, and first-entry lookups by position.
#include <gtest/gtest.h>

#include "chart/script.h"
#include "chart/shapes.h"

namespace corvanta::chart {
namespace {

// Header with colcount 6, rowcount 10 and offset 98, then twelve (col,row,shape,range) entries. An
// if at column 100, row 4 splits to columns 99 and 101, and the branches rejoin at row 6.
const std::string kWorkedScript =
    "colcount6rowcount10script98(100,1,p_start,1-2)(100,2,P_code,6-11)(100,3,P_downarrow,6-11)"
    "(100,4,p_if,16-21)(99,4,p_leftdownturntruearrow,16-21)(99,5,P_code,23-26)"
    "(99,6,P_leftturn,23-26)(101,4,p_rightdownturnfalsearrow,26-26)(101,5,P_code,33-36)"
    "(101,6,P_rightturn,33-36)(100,6,p_threearrow,36-36)(100,7,p_end,42-42)\x01";

TEST(ScriptHeader, ReadsTheThreeNumbers) {
    const auto h = read_script_header(kWorkedScript);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->colcount, 6);
    EXPECT_EQ(h->rowcount, 10);
    EXPECT_EQ(h->offset, 98);
}

TEST(ScriptHeader, RejectsMissingOrNonNumericParts) {
    struct Case {
        std::string_view script;
        bool readable;
        int offset;
    };
    // A negative offset is read, and the header needs no end mark. All three keywords are needed,
    // each followed directly by digits, with a "(" before any end mark.
    const Case cases[] = {
        {"colcount4rowcount5script-3(100,1,p_start,1-2)\x01", true, -3},
        {"colcount4rowcount5script99(100,1,p_start,1-2)", true, 99}, // no end mark
        {"rowcount5script99(100,1,p_start,1-2)\x01", false, 0},
        {"colcount4script99(100,1,p_start,1-2)\x01", false, 0},
        {"colcount4rowcount5(100,1,p_start,1-2)\x01", false, 0},
        {"colcount4rowcount5script99\x01", false, 0}, // no entry, no "("
        {"colcountxrowcount5script99(100,1,p_start,1-2)\x01", false, 0},
        {"colcount4rowcount5script 99(100,1,p_start,1-2)\x01", false, 0},
        {"colcount4rowcount5script99\x01(100,1,p_start,1-2)", false, 0}, // "(" after the end
        {"", false, 0},
    };
    for (const Case& c : cases) {
        const auto h = read_script_header(c.script);
        EXPECT_EQ(h.has_value(), c.readable) << c.script;
        if (h && c.readable) {
            EXPECT_EQ(h->offset, c.offset) << c.script;
        }
    }
}

TEST(ScriptEntries, ReadsEveryEntryInTextOrder) {
    const auto entries = read_script_entries(kWorkedScript);
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries[0].col, 100);
    EXPECT_EQ(entries[0].row, 1);
    EXPECT_EQ(entries[0].shape, "p_start");
    EXPECT_EQ(entries[0].text, "1-2");
    EXPECT_EQ(entries[4].col, 99);
    EXPECT_EQ(entries[4].shape, "p_leftdownturntruearrow");
    EXPECT_EQ(entries[11].shape, "p_end");
    EXPECT_EQ(entries[11].text, "42-42");
}

TEST(ScriptEntries, AnEntryCutShortOrMalformedEndsTheReading) {
    struct Case {
        std::string_view script;
        std::size_t count;
    };
    // Reading stops at the first entry that is cut short or malformed, at text between entries,
    // and at the end mark. A negative column and an empty range are still read, as the count of 2
    // shows.
    const Case cases[] = {
        {"colcount4rowcount5script99(100,1,p_start,1-2)(100,2,P_code,6-11\x01", 1},
        {"colcount4rowcount5script99(100,1,p_start,1-2)(100,2,P_co\x01", 1},
        {"colcount4rowcount5script99(100,1,p_start,1-2)(1x0,2,P_code,6-11)(100,3,p_end,1-1)", 1},
        {"colcount4rowcount5script99(100,1,p_start,1-2)junk(100,3,p_end,1-1)\x01", 1},
        {"colcount4rowcount5script99(100,1,p_start,1-2)\x01(100,3,p_end,1-1)", 1},
        {"colcount4rowcount5script99(-2,1,p_start,)(100,3,p_end,1-1)\x01", 2},
        {"colcount4rowcount5script99", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_script_entries(c.script).size(), c.count) << c.script;
}

TEST(SourceRange, UsableOnlyWithDigitsOnBothSidesAndEndNotBeforeStart) {
    struct Case {
        std::string_view text;
        bool usable;
        std::int32_t start;
        std::int32_t end;
    };
    // A range needs digits on both sides of one '-', with no sign or blank. The end must not come
    // before the start, and both numbers must fit in 32 bits, which 99999999999 does not.
    const Case cases[] = {
        {"6-11", true, 6, 11},
        {"5-5", true, 5, 5},
        {"1-2", true, 1, 2},
        {"7-3", false, 0, 0},
        {"7-", false, 0, 0},
        {"-3", false, 0, 0},
        {"a-b", false, 0, 0},
        {"1-2-3", false, 0, 0},
        {"12", false, 0, 0},
        {"", false, 0, 0},
        {" 1-2", false, 0, 0},
        {"1-+2", false, 0, 0},
        {"99999999999-99999999999", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto r = parse_range(c.text);
        EXPECT_EQ(r.has_value(), c.usable) << c.text;
        if (r && c.usable) {
            EXPECT_EQ(r->start, c.start) << c.text;
            EXPECT_EQ(r->end, c.end) << c.text;
        }
    }
}

TEST(LabelList, HoldsLabelAndGotoCellsWithTheirTrimmedCode) {
    //                           1         2         3
    //                  123456789012345678901234567890123456
    const std::string code = "{\r\n again:\r\n  x();\r\n  goto again ;\r\n}";
    const std::string script = "colcount4rowcount9script99(100,1,p_start,1-2)"
                               "(100,2,p_label,4-11)(100,3,P_downarrow,4-11)"
                               "(100,4,P_code,16-19)(100,5,P_downarrow,16-19)"
                               "(100,6,p_goto,22-34)(100,8,p_label,9-3)(101,8,p_goto,x)"
                               "(100,9,p_end,36-36)\x01";
    // Columns are shown less offset 99. Trimming drops the blank and carriage return at the range
    // ends but keeps the blank before ';'. Cells with the reversed range 9-3 or the unreadable x
    // are left out.
    EXPECT_EQ(build_label_list(script, code), "(1,2,again:)(1,6,goto again ;)");
}

TEST(LabelList, UsesTheHeaderOffsetAndCutsRangesAtTheEndOfTheCode) {
    const std::string code = "L1:\tx;\n";
    const std::string script = "colcount5rowcount7script97(100,1,p_start,1-2)"
                               "(98,2,p_label,1-3)(99,3,p_goto,5-40)(99,4,p_label,50-60)\x01";
    // With offset 97, columns 98 and 99 become 1 and 2. Range 5-40 is cut to the code's seven
    // characters, giving "x;". Range 50-60 lies past the end, so it gives an empty caption, but
    // the cell is still listed.
    EXPECT_EQ(build_label_list(script, code), "(1,2,L1:)(2,3,x;)(2,4,)");
    // With no header there is no offset, and the list is empty.
    EXPECT_EQ(build_label_list("(100,2,p_label,1-3)\x01", code), "");
}

TEST(ScriptModel, AnswersWithTheFirstEntryAtAPosition) {
    const std::string script =
        "colcount4rowcount5script99(100,1,p_start,1-2)(100,2,P_code,3-4)(100,2,P_vline,5-6)"
        "(1,2,P_hline,7-8)\x01";
    // at_script takes script columns and at_grid takes columns less offset 99. Where two entries
    // share a position, the first (P_code) answers. The entry at script column 1 has grid column
    // -98, so nothing is found for it.
    const ScriptModel model(script);
    ASSERT_TRUE(model.header());
    ASSERT_NE(model.at_script(100, 2), nullptr);
    EXPECT_EQ(model.at_script(100, 2)->shape, "P_code");
    ASSERT_NE(model.at_grid(1, 2), nullptr);
    EXPECT_EQ(model.at_grid(1, 2)->text, "3-4");
    EXPECT_EQ(model.at_grid(1, 2)->gcol, 1);
    EXPECT_EQ(model.at_script(10, 2), nullptr);
    EXPECT_EQ(model.at_script(100, 3), nullptr);
    EXPECT_EQ(ScriptModel("(100,1,p_start,1-2)").at_grid(1, 1), nullptr);
}

TEST(ScriptModel, EntriesThatDoNotFitTheGridEndTheReadingOrAreSkipped) {
    // The second entry's grid column is beyond any int.
    const std::string script = "colcount4rowcount5script99(100,1,p_start,1-2)"
                               "(99999999999,2,P_code,3-4)(100,3,p_label,1-1)\x01";
    // The too-large column ends the strict reading before the end mark. The lenient reading skips
    // that entry and reads on to the end mark.
    const ScriptModel strict(script);
    EXPECT_EQ(strict.entries().size(), 1u);
    EXPECT_FALSE(strict.reached_end_mark());
    const ScriptModel lenient(script, {.skip_unfit_entries = true});
    ASSERT_EQ(lenient.entries().size(), 2u);
    EXPECT_EQ(lenient.entries()[1].shape, "p_label");
    EXPECT_TRUE(lenient.reached_end_mark());
    // A huge column is fine when K brings it back into the grid.
    const ScriptModel shifted("colcount4rowcount5script2000000000(3000000000,1,p_start,1-2)\x01");
    ASSERT_EQ(shifted.entries().size(), 1u);
    // 3000000000 - 2000000000 = 1000000000: the difference is taken in a type wider than int
    // before it has to fit the grid.
    EXPECT_EQ(shifted.entries()[0].gcol, 1000000000);
}

TEST(ScriptModel, KnowsWhetherTheEndMarkWasReached) {
    EXPECT_TRUE(ScriptModel(kWorkedScript).reached_end_mark());
    EXPECT_FALSE(ScriptModel("colcount4rowcount5script99(100,1,p_start,1-2)").reached_end_mark());
    // The malformed entry stops the reading before the end mark.
    EXPECT_FALSE(ScriptModel("colcount4rowcount5script99(100,1,p_start,1-2)(1x,2,a,b)\x01")
                     .reached_end_mark());
}

TEST(ScriptModel, LabelCaptionsComeFromTheTextAtAnOffset) {
    // The ranges count from the charted code, which starts at 7 in the document.
    const std::string doc = "int f\r\nL1: x;\r\ngoto L1;";
    const std::string script =
        "colcount3rowcount4script99(100,1,p_label,1-3)(100,2,p_goto,9-16)\x01";
    // Each range position is shifted by 7: range 1-3 reads document positions 8 to 10, "L1:", and
    // 9-16 reads 16 to 23, "goto L1;".
    EXPECT_EQ(ScriptModel(script).label_list(doc, 7), "(1,1,L1:)(1,2,goto L1;)");
}

TEST(ScriptCanvas, LooksUpTheWholePositionNotTheEndOfALongerNumber) {
    ScriptCanvas canvas;
    canvas.put(101, 5, Shape::P_code, "1-2");
    canvas.put(11, 5, Shape::P_code, "1-2");
    canvas.put(1, 15, Shape::P_code, "1-2");
    // find compares whole column and row numbers, so (1,5) matches none of 101,5, 11,5 or 1,15.
    // The set that follows finds nothing to change and adds nothing.
    EXPECT_EQ(canvas.find(1, 5), Shape::none);
    canvas.set(1, 5, Shape::P_vline);
    std::string out;
    canvas.append_entries(out);
    EXPECT_EQ(out, "(101,5,P_code,1-2)(11,5,P_code,1-2)(1,15,P_code,1-2)");
}

TEST(ScriptCanvas, ChangesAndRemovesTheFirstEntryAndKeepsTheOrder) {
    ScriptCanvas canvas;
    canvas.put(100, 1, Shape::p_start, "1-2");
    canvas.put(100, 2, Shape::P_downarrow, "3-4");
    canvas.put(99, 2, Shape::P_hline, "5-6");
    canvas.put(100, 2, Shape::P_vline, "7-8");
    // put appends even where an entry exists, and find answers with the first entry at a position
    // in insertion order.
    EXPECT_EQ(canvas.find(100, 2), Shape::P_downarrow);

    canvas.set(100, 2, Shape::p_leftanddownarrow, "9-9");
    // set without text keeps the entry's range, here 5-6; with text it replaces it, as 9-9 shows.
    canvas.set(99, 2, Shape::P_rightturn);
    canvas.set(98, 2, Shape::P_rightturn); // nothing there: nothing happens
    std::string out;
    canvas.append_entries(out);
    EXPECT_EQ(out, "(100,1,p_start,1-2)(100,2,p_leftanddownarrow,9-9)(99,2,P_rightturn,5-6)"
                   "(100,2,P_vline,7-8)");

    // Removing the first entry uncovers the next one at the same position.
    canvas.set(100, 2, Shape::none);
    EXPECT_EQ(canvas.find(100, 2), Shape::P_vline);
    canvas.set(100, 2, Shape::none);
    EXPECT_EQ(canvas.find(100, 2), Shape::none);
    // After the removals, put appends at the end, and removed entries are neither written out nor
    // counted by live_count.
    canvas.put(100, 2, Shape::P_hline, "1-1");
    EXPECT_EQ(canvas.find(100, 2), Shape::P_hline);
    out.clear();
    canvas.append_entries(out);
    EXPECT_EQ(out, "(100,1,p_start,1-2)(99,2,P_rightturn,5-6)(100,2,P_hline,1-1)");
    EXPECT_EQ(canvas.live_count(), 3u);
}

TEST(ShapeVocabulary, NamesAreDistinctAndFoundAgain) {
    for (std::size_t i = 0; i < kShapeCount; ++i) {
        const auto s = static_cast<Shape>(i);
        // Each shape index must survive a round trip through its name, which proves that no two
        // shapes share a name.
        EXPECT_EQ(shape_from_name(shape_name(s)), s) << shape_name(s);
    }
    // The lookup is case-sensitive, and an empty name gives none.
    EXPECT_EQ(shape_from_name("P_Code"), Shape::none);
    EXPECT_EQ(shape_from_name(""), Shape::none);
}

TEST(ShapeVocabulary, IsTheOneThePicturesAreDrawnFrom) {
    // kShapes holds one picture for each Shape, and every name in kShapeNames has a picture.
    EXPECT_EQ(std::size(kShapes), kShapeCount);
    for (std::string_view name : kShapeNames) EXPECT_TRUE(find_shape(name)) << name;
}

} // namespace
} // namespace corvanta::chart
