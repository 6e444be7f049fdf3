// The drawings open in LibreOffice Draw: one headless conversion to PDF of a
// drawing with source code and one with the flowchart symbols, then their
// texts and page sizes read back from the PDFs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "chart/pipeline.h"
#include "common/doctext.h"
#include "flow/languages.h"
#include "golden.h"
#include "visio/stencilgen.h"
#include "visio/visio1.h"
#include "visio/vsdx.h"

namespace corvanta::visio {
namespace {

namespace fs = std::filesystem;

// Runs the command through the shell and returns all it wrote to standard output. A failed popen
// gives an empty string and pclose's exit status is dropped, so callers judge success by the files
// or text produced.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Asks the shell's command -v for the tool and discards its output; a zero exit status means the
// tool was found.
bool on_path(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Strips spaces, tabs, line breaks, carriage returns and form feeds, so the way pdftotext breaks
// and spaces lines does not matter: "int total = 0;" becomes "inttotal=0;".
std::string without_blanks(const std::string& s) {
    std::string out;
    for (const char c : s)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f') out += c;
    return out;
}

// Charts the text as C++, draws it on the generated template and stencil, and writes the package
// to the file. A fatal assertion here returns only from this helper, so a failed drawing leaves no
// file and shows up later as a missing PDF.
void write_drawing(const fs::path& file, const std::string& doc, const DrawOptions& options) {
    chart::ChartPipeline pipeline;
    const chart::Chart c = pipeline.chart(doc, flow::lang::cpp, 0);
    VsdxDrawing d;
    std::string error, bytes;
    ASSERT_TRUE(d.open_drawing(make_template(), error)) << error;
    ASSERT_TRUE(d.open_stencil(make_stencil(), error)) << error;
    DrawInput in;
    in.xmls = c.parse.xmls;
    in.lang_slot = c.parser_slot;
    in.source = {doc, 0};
    in.options = options;
    ASSERT_EQ(draw_visio(d, in).status, DrawStatus::drawn);
    ASSERT_TRUE(d.save(bytes, error)) << error;
    // Binary mode keeps the zip bytes unchanged.
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(LibreOffice, DrawsEveryShapeTextAndLabel) {
    ASSERT_TRUE(on_path("soffice")) << "LibreOffice Draw (libreoffice-draw-nogui) is needed";
    ASSERT_TRUE(on_path("pdftotext") && on_path("pdfinfo")) << "poppler-utils is needed";
    // One directory per process id keeps parallel runs apart, and removing it first clears what an
    // earlier run with the same id left.
    const fs::path dir = fs::temp_directory_path() / ("corvanta_lo_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    // The input must contain "    return total;" with that indent, or find gives npos and the
    // insert below throws std::out_of_range.
    std::string source = corvanta::testing::read_text_file(fs::path(CORVANTA_TESTS_DIR) /
                                                           "visio/lists/every_kind/input.cpp");
    // Characters XML must escape, letters beyond ASCII and a form feed.
    source.insert(source.find("    return total;"),
                  "    note(\"<a & b> \\\"q\\\" \xC3\xA4\xE2\x82\xAC\f\");\n");
    const std::string doc = corvanta::document_text(source);
    DrawOptions with_code;
    with_code.fit_height = true;
    // The symbols drawing differs from the code drawing only in having source turned off.
    DrawOptions symbols = with_code;
    symbols.source = false;
    write_drawing(dir / "code.vsdx", doc, with_code);
    write_drawing(dir / "symbols.vsdx", doc, symbols);

    // One soffice call converts both drawings into this directory. The profile under dir keeps it
    // off the user's own profile, timeout bounds a hang, and the output is ignored because the
    // PDFs' existence is checked next.
    run("cd '" + dir.string() + "' && timeout 300 soffice -env:UserInstallation=file://" +
        dir.string() + "/profile --headless --convert-to pdf code.vsdx symbols.vsdx 2>&1");
    ASSERT_TRUE(fs::exists(dir / "code.pdf")) << "LibreOffice did not convert the drawing";
    ASSERT_TRUE(fs::exists(dir / "symbols.pdf"));

    // With - as the output file, pdftotext prints to standard output. The expected note below has
    // no form feed and no spaces because without_blanks removed them.
    const std::string code =
        without_blanks(run("pdftotext '" + (dir / "code.pdf").string() + "' -"));
    // Every statement of the function, in its text box.
    for (const char* statement : {"inttotal=0;",
                                  "if(n<0)",
                                  "return-1;",
                                  "for(inti=0;i<n;i++)",
                                  "if(v[i]==0)",
                                  "continue;",
                                  "total+=v[i];",
                                  "while(total>100)",
                                  "total/=2;",
                                  "total--;",
                                  "while(total>50);",
                                  "switch(n)",
                                  "case1:",
                                  "break;",
                                  "default:",
                                  "if(total==3)",
                                  "gotodone;",
                                  "total=4;",
                                  "total++;",
                                  "catch(...)",
                                  "done:",
                                  "returntotal;",
                                  "note(\"<a&b>\\\"q\\\"\xC3\xA4\xE2\x82\xAC\");"})
        EXPECT_NE(code.find(statement), std::string::npos) << statement << "\n" << code;
    // Texts the code drawing must show besides the statements.
    for (const char* text :
         {"Flowchart", "Start", "IF", "For", "While", "Switch", "Case", "Default", "Continue",
          "Goto", "Catch", "Label", "Return", "End", "True", "False"})
        EXPECT_NE(code.find(text), std::string::npos) << text;

    const std::string symbols_text =
        without_blanks(run("pdftotext '" + (dir / "symbols.pdf").string() + "' -"));
    EXPECT_EQ(symbols_text.find("total+=v[i];"), std::string::npos); // no source code
    for (const char* text : {"Start", "IF", "For", "Switch", "Case", "Default", "End", "6-6"})
        EXPECT_NE(symbols_text.find(text), std::string::npos) << text;

    // The page is as the drawing says: the template's width, grown in height.
    const std::string info = run("pdfinfo '" + (dir / "code.pdf").string() + "'");
    // 612 x 792 points is US Letter. The width must be 612, while the height only has to differ
    // from 792.
    EXPECT_NE(info.find("Page size:       612 x"), std::string::npos) << info;
    EXPECT_EQ(info.find("x 792 pts"), std::string::npos) << info;
    // This is reached only when no fatal assertion failed, so a failed run leaves its files
    // behind.
    fs::remove_all(dir);
}

} // namespace
} // namespace corvanta::visio
