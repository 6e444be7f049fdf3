// What the exporters get from an editor: the whole text styled (also what was
// never on screen), the looks of the styles in use, and the export file names.
#include <QString>
#include <gtest/gtest.h>

#include "app/datamod.h"
#include "app/mysynedit.h"
#include "app/styledtext.h"
#include "flow/registry.h"

namespace corvanta::app {
namespace {

const TeditorDataModule& data() {
    static const TeditorDataModule module;
    return module;
}

// The style of the first byte of the text's last line.
std::uint16_t style_of_last_line(const codeexport::StyledText& t) {
    const std::size_t at = t.text.rfind('\n') + 1;
    std::size_t pos = 0;
    for (const codeexport::StyleRun& run : t.runs) {
        if (at < pos + run.length) return run.style;
        pos += run.length;
    }
    return 0xFFFF;
}

TEST(StyledExport, LinesNeverShownCarryTheirColours) {
    TMySynEdit editor(data());
    editor.resize(300, 200); // a few lines on screen at most
    editor.set_language(flow::lang::cpp);
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "int x" + std::to_string(i) + " = 1;\r\n";
    text += "return";
    editor.load_text(text);
    const codeexport::StyledText t = styled_text(editor, QStringLiteral("t.cpp"));
    EXPECT_EQ(t.text, text);
    const std::uint16_t keyword = t.runs.front().style; // "int" on the first line
    EXPECT_EQ(style_of_last_line(t), keyword);
    ASSERT_LT(keyword, t.styles.size());
    // Keywords are blue in the scheme, the rest of the code is not.
    EXPECT_EQ(t.styles[keyword].fore, codeexport::colour_from_bgr(0xFF0000));
    EXPECT_NE(t.styles[t.runs[1].style].fore, t.styles[keyword].fore);
    EXPECT_EQ(t.title, "t.cpp");
    EXPECT_EQ(t.plain.fore, codeexport::kBlack);
    EXPECT_EQ(t.font.family, "Courier New");
    EXPECT_EQ(t.font.point_size, 10);
}

TEST(StyledExport, EveryLanguageGivesACompleteRunCover) {
    for (std::size_t language = 0; language < std::size_t(flow::kLanguageCount); ++language) {
        TMySynEdit editor(data());
        editor.set_language(static_cast<int>(language));
        editor.load_text("if (a) { b = \"c\"; } // d\r\n' e\r\n# f\r\n$g = 1;");
        const codeexport::StyledText t = styled_text(editor, QString());
        std::size_t covered = 0;
        for (const codeexport::StyleRun& run : t.runs) {
            covered += run.length;
            EXPECT_LT(run.style, t.styles.size()) << language;
        }
        EXPECT_EQ(covered, t.text.size()) << language;
    }
}

TEST(StyledExport, ANameWithoutExtensionGetsTheFormats) {
    struct Case {
        const char* typed;
        ExportFormat format;
        const char* written;
    };
    const Case cases[] = {
        {"/tmp/code", ExportFormat::html, "/tmp/code.html"},
        {"/tmp/code", ExportFormat::rtf, "/tmp/code.rtf"},
        {"/tmp/code.htm", ExportFormat::html, "/tmp/code.htm"},
        {"/tmp/code.txt", ExportFormat::rtf, "/tmp/code.txt"},
        {"/tmp/a.b/code", ExportFormat::html, "/tmp/a.b/code.html"},
        {"/tmp/code.", ExportFormat::rtf, "/tmp/code.rtf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(with_export_extension(QString::fromLatin1(c.typed), c.format),
                  QString::fromLatin1(c.written))
            << c.typed;
}

} // namespace
} // namespace corvanta::app
