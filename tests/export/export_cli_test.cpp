// corvanta-export: its options and errors, the documents it writes, and the
// printout as a PDF with the program's header and footer.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

#include "app/pdf_text.h"
#include "cli/export_tool.h"
#include "golden.h"

namespace corvanta::cli {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the tool in-process with input as its standard input and collects the status and both
// streams.
Outcome run(const std::vector<std::string>& args, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = run_export(args, in, out, err);
    return {status, out.str(), err.str()};
}

// Gives the full path of name inside the temporary folder, which is removed together with its
// QTemporaryDir.
std::string path_in(const QTemporaryDir& dir, const char* name) {
    return dir.filePath(QString::fromLatin1(name)).toStdString();
}

// ASSERT_TRUE inside a void helper returns only from this helper on failure. The calling test
// carries on.
void write(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

TEST(ExportCli, UsageAndInputErrorsExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each case must give status 2, name its problem on err and write nothing on out. The messages
    // carry the tool's prefix or repeat the offending value.
    const Case cases[] = {
        {{"--emit", "html"}, "corvanta-export: no FILE given"},
        {{"x.cpp"}, "corvanta-export: --emit is needed"},
        {{"--emit", "doc", "x.cpp"}, "unknown output format 'doc' (available: html rtf pdf)"},
        {{"--emit", "html", "--language", "Cobol", "x.cpp"}, "unknown language 'Cobol'"},
        {{"--emit", "html", "/no/such/file.cpp"}, "cannot read '/no/such/file.cpp'"},
        {{"--emit", "html", "a.cpp", "b.cpp"}, "only one FILE may be given"},
        {{"--fast", "a.cpp"}, "unknown option --fast"},
        {{"--emit"}, "option --emit needs a value"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    // --help is not an error: the status is 0 and err starts with the usage line.
    EXPECT_EQ(help.err.rfind("usage: corvanta-export", 0), 0u);
}

TEST(ExportCli, WritesTheDocumentsTheWindowWrites) {
    // Uses the first golden case that has an HTML expectation.
    const corvanta::testing::GoldenCase c =
        corvanta::testing::discover_golden("export", "cases", "html").at(0);
    const std::string file = c.input.string();
    // Without -o, the HTML goes to standard output.
    const Outcome html = run({"--emit", "html", file});
    EXPECT_EQ(html.status, 0) << html.err;
    EXPECT_EQ(html.out, corvanta::testing::read_text_file(c.dir / "expected.html"));

    QTemporaryDir dir;
    const std::string out = path_in(dir, "code.rtf");
    // With -o, the RTF goes to the file and out stays empty.
    const Outcome rtf = run({"--emit", "rtf", "-o", out, file});
    EXPECT_EQ(rtf.status, 0) << rtf.err;
    EXPECT_TRUE(rtf.out.empty());
    // Both documents must match the stored files byte for byte.
    EXPECT_EQ(corvanta::testing::read_text_file(out),
              corvanta::testing::read_text_file(c.dir / "expected.rtf"));
}

TEST(ExportCli, StandardInputIsCodeOfTheChosenLanguage) {
    // '-' reads the code from standard input. The title becomes 'stdin', the comment text
    // survives, and at least one span shows that the chosen language's styling was applied.
    const Outcome r = run({"--emit", "html", "--language", "Perl", "-"}, "my $x = 1; # note\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("<title>stdin</title>"), std::string::npos);
    EXPECT_NE(r.out.find("# note"), std::string::npos);
    EXPECT_NE(r.out.find("<span class="), std::string::npos);
}

TEST(ExportCli, AFailedWriteLeavesTheOldFileAndSaysSo) {
    QTemporaryDir dir;
    const std::string source = path_in(dir, "a.cpp");
    write(source, "int a;\n");
    // A folder in place of the file: nothing can be renamed over it.
    const std::string target = path_in(dir, "out.html");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(target)));
    const Outcome r = run({"--emit", "html", "-o", target, source});
    // The run must end with status 2 and name the target, and the folder must still be in place
    // afterwards.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("corvanta-export: cannot write '" + target + "'"), std::string::npos);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(target)).isDir());
}

// A word processor reads the RTF back as the source, line by line.
TEST(ExportCli, TheRtfReadsBackAsTheSourceInAWordProcessor) {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The test fails rather than being skipped when the converter is missing.
    ASSERT_FALSE(office.isEmpty()) << "soffice (libreoffice-writer-nogui) is needed for this test";
    const corvanta::testing::GoldenCase c =
        corvanta::testing::discover_golden("export", "cases", "rtf").at(0);
    QTemporaryDir dir;
    const std::string rtf = path_in(dir, "code.rtf");
    ASSERT_EQ(run({"--emit", "rtf", "-o", rtf, c.input.string()}).status, 0);
    QProcess p;
    // A profile inside the temporary folder keeps the converter away from the user's own profile.
    // The text filter writes UTF-8 as code.txt next to the RTF.
    p.start(office, {QStringLiteral("-env:UserInstallation=file://") +
                         dir.filePath(QStringLiteral("profile")),
                     QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                     QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
                     dir.path(), QString::fromStdString(rtf)});
    // Waits up to 120 seconds for the conversion to finish.
    ASSERT_TRUE(p.waitForFinished(120000));
    std::string text = corvanta::testing::read_text_file(path_in(dir, "code.txt"));
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    // Carriage returns are dropped so that the converter's line endings do not affect the
    // comparison.
    std::string lines;
    for (char ch : text)
        if (ch != '\r') lines += ch;
    // The text read back must equal the input file line for line.
    EXPECT_EQ(lines, corvanta::testing::read_text_file(c.input));
}

TEST(ExportCli, ThePdfIsThePrintoutWithHeaderAndFooter) {
    QTemporaryDir dir;
    const std::string source = path_in(dir, "two.cpp");
    // Twice what an A4 or Letter page holds less than once, at 10 point.
    std::string code;
    for (int i = 1; i <= 80; ++i)
        code += "int line" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    write(source, code);
    const std::string pdf = path_in(dir, "two.pdf");
    const Outcome r = run({"--emit", "pdf", "-o", pdf, source});
    ASSERT_EQ(r.status, 0) << r.err;
    // Checks that the output file starts with the PDF signature.
    EXPECT_EQ(corvanta::testing::read_text_file(pdf).rfind("%PDF-", 0), 0u);

    // pdf_text extracts the printed text. The page footers must read 1 of 2 and 2 of 2, and no
    // third page may exist.
    const std::string text = app::testing::pdf_text(QString::fromStdString(pdf));
    EXPECT_NE(text.find("Page: 1 of 2"), std::string::npos) << text;
    EXPECT_NE(text.find("Page: 2 of 2"), std::string::npos);
    EXPECT_EQ(text.find("of 3"), std::string::npos);
    // The header line, the file name and the footer text must all appear in the extracted text.
    EXPECT_NE(text.find("This is the first line in the header"), std::string::npos);
    EXPECT_NE(text.find("two.cpp"), std::string::npos);
    EXPECT_NE(text.find("Printed by Tramolet"), std::string::npos);
    EXPECT_NE(text.find("2/2"), std::string::npos);
    // Every line of the code, in order, on its own line.
    std::size_t at = 0;
    for (int i = 1; i <= 80; ++i) {
        const std::string line = "int line" + std::to_string(i) + " = " + std::to_string(i) + ";";
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << line;
    }
}

} // namespace
} // namespace corvanta::cli
