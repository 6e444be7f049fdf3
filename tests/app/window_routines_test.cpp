// The routine under the caret in the window: F2 and the level box chart it
// when no marks set by hand enclose the caret, a click charts it while the
// Flowchart menu's option is on, and the marking message appears only when
// the caret is in no routine.
#include <gtest/gtest.h>

#include <QAction>

#include "app/linking.h"
#include "chart/pipeline.h"
#include "chartview/mirtgrid.h"
#include "flow/languages.h"
#include "window_fixture.h"

namespace corvanta::app {
namespace {

using testing::WindowTest;

constexpr char kJava[] = "import java.util.List;\n"         // 1
                         "class A {\n"                      // 2
                         "    int sum(List<Integer> l) {\n" // 3
                         "        int s = 0;\n"             // 4
                         "        for (int x : l) {\n"      // 5
                         "            s += x;\n"            // 6
                         "        }\n"                      // 7
                         "        return s;\n"              // 8
                         "    }\n"                          // 9
                         "    void run() {\n"               // 10
                         "        Runnable r = () -> {\n"   // 11
                         "            go();\n"              // 12
                         "        };\n"                     // 13
                         "        r.run();\n"               // 14
                         "    }\n"                          // 15
                         "}\n";                             // 16

int shapes(TMainform& form) {
    int n = 0;
    const chart::tmirtgrid& grid = form.flowchart_grid();
    for (int r = 0; r < grid.row_count(); ++r)
        for (int c = 0; c < grid.col_count(); ++c) n += grid.cell(c, r).isEmpty() ? 0 : 1;
    return n;
}

std::pair<int, int> marks(const TMySynEdit& doc) {
    return {doc.bookmark_line(kBeginMark), doc.bookmark_line(kEndMark)};
}

class RoutineWindow : public WindowTest {
  protected:
    TMySynEdit* open(const QString& name, const QByteArray& text) {
        TMySynEdit* doc = form->open_file(file(name, text), 1);
        EXPECT_NE(doc, nullptr);
        return doc;
    }
    void f2() { form->run_command("ac_layer", kLevelRefresh); }
};

TEST_F(RoutineWindow, F2WithoutMarksChartsTheRoutineUnderTheCaretInJava) {
    TMySynEdit* doc = open(QStringLiteral("A.java"), kJava);
    doc->set_caret(5, 6);
    f2();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().toStdString();
    EXPECT_EQ(marks(*doc), std::make_pair(4, 9));
    EXPECT_GT(shapes(*form), 3);
    // The caret stays where the user put it.
    EXPECT_EQ(doc->caret_y(), 6);
    // The innermost routine: the lambda inside run().
    doc->set_caret(5, 12);
    f2();
    EXPECT_EQ(marks(*doc), std::make_pair(12, 13));
    // Back in run() outside the lambda: the marks of the lambda follow out.
    doc->set_caret(5, 14);
    f2();
    EXPECT_EQ(marks(*doc), std::make_pair(11, 15));
}

TEST_F(RoutineWindow, F2InAVisualBasicFileMarksTheSub) {
    TMySynEdit* doc = open(QStringLiteral("m.bas"), "Attribute VB_Name = \"M\"\n"
                                                    "Public Sub Main()\n"
                                                    "    x = 1\n"
                                                    "    If x Then y = 2\n"
                                                    "End Sub\n");
    doc->set_caret(3, 3);
    f2();
    EXPECT_EQ(marks(*doc), std::make_pair(3, 5));
    // What follows is the flow parser's business: a chart, or the message that
    // Visual Basic has none yet. Never the marking message.
    const bool has_parser =
        data.pipeline().parser(flow::chart_slot_of(doc->languageIndex)) != nullptr;
    if (has_parser) {
        EXPECT_GT(shapes(*form), 2);
    } else {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("Visual Basic")));
    }
    for (const QString& m : dialogs.messages) EXPECT_NE(m, QLatin1String(kMarkingMessage));
}

TEST_F(RoutineWindow, OutsideEveryRoutineTheMessageNamesTheKeys) {
    TMySynEdit* doc = open(QStringLiteral("A.java"), kJava);
    doc->set_caret(1, 1);
    f2();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], QLatin1String(kMarkingMessage));
    for (const char* key : {"Alt+Q", "Alt+W", "Ctrl+Q"})
        EXPECT_TRUE(dialogs.messages[0].contains(QLatin1String(key))) << key;
    EXPECT_EQ(marks(*doc), std::make_pair(0, 0));
    EXPECT_EQ(shapes(*form), 0);
    // Marks that were set stay in use when the caret is outside every routine.
    doc->set_bookmark(kBeginMark, 1, 4);
    doc->set_bookmark(kEndMark, 1, 7);
    f2();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(marks(*doc), std::make_pair(4, 7));
    EXPECT_GT(shapes(*form), 3);
}

TEST_F(RoutineWindow, MarksSetByHandKeepPriorityUntilTheCaretLeavesThem) {
    TMySynEdit* doc = open(QStringLiteral("A.java"), kJava);
    doc->set_caret(1, 5);
    form->run_command("Mark_start", kBeginMark);
    doc->set_caret(1, 7);
    form->run_command("Mark_end", kEndMark);
    ASSERT_EQ(marks(*doc), std::make_pair(5, 7));
    doc->set_caret(9, 6);
    f2();
    form->linker().function_detection();
    EXPECT_EQ(marks(*doc), std::make_pair(5, 7));
    // The caret left them: the routine under it is charted.
    doc->set_caret(9, 12);
    f2();
    EXPECT_EQ(marks(*doc), std::make_pair(12, 13));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(RoutineWindow, AClickChartsTheRoutineWhileTheOptionIsOn) {
    QAction* option = form->action("ac_chartonclick");
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(option->isCheckable());
    EXPECT_TRUE(option->isChecked());
    EXPECT_EQ(option->text(), QStringLiteral("Chart the routine under the caret on click"));
    TMySynEdit* doc = open(QStringLiteral("A.java"), kJava);
    doc->set_caret(3, 4);
    emit doc->textClicked(doc);
    EXPECT_EQ(marks(*doc), std::make_pair(4, 9));
    EXPECT_GT(shapes(*form), 3);
    // A click in no routine does nothing, and says nothing.
    doc->set_caret(1, 1);
    emit doc->textClicked(doc);
    EXPECT_EQ(marks(*doc), std::make_pair(4, 9));
    EXPECT_TRUE(dialogs.messages.empty());
    option->trigger();
    EXPECT_FALSE(option->isChecked());
    doc->set_caret(5, 14);
    emit doc->textClicked(doc);
    EXPECT_EQ(marks(*doc), std::make_pair(4, 9));
}

} // namespace
} // namespace corvanta::app
