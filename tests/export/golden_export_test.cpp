// Golden cases: tests/export/cases/<case>/input.<ext> is loaded into an editor
// with the language its extension names, highlighted, and exported; the HTML
// and the RTF are compared with expected.html and expected.rtf.
#include <QString>
#include <gtest/gtest.h>

#include "app/datamod.h"
#include "app/mysynedit.h"
#include "app/styledtext.h"
#include "common/textfile.h"
#include "flow/registry.h"
#include "golden.h"

namespace corvanta::app {
namespace {

using corvanta::testing::GoldenCase;

std::string exported(const GoldenCase& c, ExportFormat format) {
    static const TeditorDataModule data;
    TMySynEdit editor(data);
    const std::string name = c.input.filename().string();
    editor.set_language(flow::language_of_file(name));
    editor.load_text(decode_text_file(corvanta::testing::read_text_file(c.input)).text);
    return export_document(styled_text(editor, QString::fromStdString(name)), format);
}

class ExportGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ExportGolden, HtmlMatches) {
    const std::string mismatch = corvanta::testing::compare_golden(
        GetParam(), "html", exported(GetParam(), ExportFormat::html));
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

TEST_P(ExportGolden, RtfMatches) {
    const std::string mismatch = corvanta::testing::compare_golden(
        GetParam(), "rtf", exported(GetParam(), ExportFormat::rtf));
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportGolden,
    ::testing::ValuesIn(corvanta::testing::discover_golden("export", "cases", "html")),
    [](const auto& info) { return corvanta::testing::golden_case_name(info.param); });

} // namespace
} // namespace corvanta::app
