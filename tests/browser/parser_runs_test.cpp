// Parse runs: pairs from editor text and disk, re-parsing after an edit,
// dependants of changed classes, base resolution, includes, position queries
// and the events around a run.
#include <gtest/gtest.h>

#include <algorithm>

#include "browser/CppNames.h"
#include "browser_fixture.h"

namespace corvanta::browser {
namespace {

using Runs = testing::ParserFixture;

// KindName must map TStatementKind values 0 to 8 to these names in this order; extensions match in
// any case, as X.CPP shows, and a name with no extension counts as a header only when the second
// argument is true.
TEST(CppParserNames, KindsScopesAndFileKinds) {
    const char* kinds[] = {"Class",   "Function", "Constructor",  "Destructor", "Variable",
                           "Typedef", "Enum",     "Preprocessor", "Unknown"};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(TCppParser::KindName(static_cast<TStatementKind>(k)), kinds[k]);
    EXPECT_TRUE(TCppParser::IsSourceFile("a/x.cc"));
    EXPECT_TRUE(TCppParser::IsSourceFile("a/x.cxx"));
    EXPECT_TRUE(TCppParser::IsSourceFile("a/X.CPP"));
    EXPECT_TRUE(TCppParser::IsHeaderFile("a/x.hpp"));
    EXPECT_FALSE(TCppParser::IsHeaderFile("a/vector"));
    EXPECT_TRUE(TCppParser::IsHeaderFile("a/vector", true));
    EXPECT_FALSE(TCppParser::IsSourceFile("a/x.txt"));
    EXPECT_FALSE(TCppParser::IsHeaderFile("a/x.txt", true));
}

// qualifier_end finds the last "::" outside template brackets, at 4 in "A::B::f" and 7 in
// "A<B::C>::f", stops before operator (1 in "A::operator::") and gives npos with no qualifier;
// args_signature drops names and defaults and joins the types with commas.
TEST(CppParserNames, QualifiersAndSignatures) {
    EXPECT_EQ(qualifier_end("A::B::f"), 4u);
    EXPECT_EQ(qualifier_end("A<B::C>::f"), 7u);
    EXPECT_EQ(qualifier_end("A::operator::"), 1u);
    EXPECT_EQ(qualifier_end("f"), std::string::npos);
    EXPECT_EQ(unqualified("ns::Base<T>"), "Base");
    EXPECT_EQ(args_signature("(int a, const char *name = \"x\")"), "int,const char*");
    EXPECT_EQ(args_signature("(int, const char*)"), "int,const char*");
    EXPECT_EQ(args_signature("(void)"), "");
    EXPECT_EQ(args_signature("(unsigned long n)"), "unsigned long");
    EXPECT_EQ(args_signature("(const size_t)"), args_signature("(const size_t n)"));
    EXPECT_NE(args_signature("(int)"), args_signature("(double)"));
}

TEST_F(Runs, PairParsesTheHeaderFromDiskAndTheSourceFromText) {
    const std::string header = write("x.h", "class A {\npublic:\n  void f();\n  int g();\n};\n");
    const std::string source = path("x.cpp"); // not on disk: only the editor has it
    parser.ReparsePair(source, "#include \"x.h\"\nvoid A::f() {\n}\n", "", true);
    const TStatement* f = find("f");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsDeclaration);
    EXPECT_EQ(TCppParser::GetDeclarationFileName(*f), header);
    EXPECT_EQ(TCppParser::GetDeclarationLine(*f), 3);
    EXPECT_EQ(TCppParser::GetImplementationFileName(*f), source);
    EXPECT_EQ(TCppParser::GetImplementationLine(*f), 2);
    EXPECT_EQ(f->BodyStart, 2);
    EXPECT_EQ(f->BodyEnd, 3);
    // The header is scanned before the source, although the source was the file asked for.
    EXPECT_EQ(parser.ScannedFiles(), (std::vector<std::string>{header, source}));
    // The same pair again leaves one set of statements.
    parser.ReparsePair(source, "#include \"x.h\"\nvoid A::f() {\n}\n", "", true);
    // A second identical run replaces the statements instead of adding to them, so the total stays
    // three.
    EXPECT_EQ(count("A"), 1);
    EXPECT_EQ(count("f"), 1);
    EXPECT_EQ(parser.Statements().size(), 3u);
}

// The editor text, not the file on disk, decides what the source holds: local_only exists only in
// the text, and a later text can take functions away.
TEST_F(Runs, EditingTheSourceKeepsTheHeaderLinkedAndDropsRemovedFunctions) {
    write("y.h", "class A {\npublic:\n  void f();\n};\nint helper(int);\n");
    const std::string source =
        write("y.cpp", "void A::f() {\n}\nint helper(int v) {\n  return v;\n}\n");
    parser.ReparsePair(
        source,
        "void A::f() {\n}\nint helper(int v) {\n  return v;\n}\nstatic void local_only() {}\n", "",
        true);
    ASSERT_NE(find("helper"), nullptr);
    ASSERT_EQ(count("local_only"), 1);
    EXPECT_EQ(TCppParser::GetImplementationLine(*find("helper")), 3);
    // Lines move and helper's definition goes.
    parser.ReparsePair(source, "\n\n// moved\nvoid A::f()\n{\n  work();\n}\n", "", true);
    const TStatement* f = find("f");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(TCppParser::GetImplementationFileName(*f), source);
    EXPECT_EQ(TCppParser::GetImplementationLine(*f), 4);
    EXPECT_EQ(f->BodyStart, 5);
    EXPECT_EQ(f->BodyEnd, 7);
    // A function found only in the source vanishes with the text that held it.
    EXPECT_EQ(count("local_only"), 0);
    // The header's prototype stays, now without an implementation.
    ASSERT_EQ(count("helper"), 1);
    // Without a definition the implementation file falls back to the header, and BodyEnd 0 marks
    // no body.
    EXPECT_EQ(TCppParser::GetImplementationFileName(*find("helper")), path("y.h"));
    EXPECT_EQ(find("helper")->BodyEnd, 0);
}

// With no source beside it only the header is scanned, and its upper-case .H name still counts as
// a header.
TEST_F(Runs, HeaderWithoutSourceAndUpperCaseNames) {
    const std::string header = write("Only.H", "struct S { int a; };\nint g(int);\n");
    parser.ReparsePair(header, "", "struct S { int a; };\nint g(int);\n", false);
    ASSERT_NE(find("S"), nullptr);
    EXPECT_EQ(find("S")->FileName, header); // the name as given, case kept
    EXPECT_EQ(parser.ScannedFiles(), std::vector<std::string>{header});
    EXPECT_EQ(count("g"), 1);
}

TEST_F(Runs, SourcesWithOtherExtensionsPairWithTheirHeaders) {
    write("z.h", "class Z {\npublic:\n  void run();\n};\n");
    const std::string source = write("z.cc", "void Z::run() {\n}\n");
    // GetFilePair gives the source first and the header second, and finds the pair from either
    // file.
    EXPECT_EQ(parser.GetFilePair(source).second, path("z.h"));
    EXPECT_EQ(parser.GetFilePair(path("z.h")).first, source);
    parser.ReparseFile(source, false, true, false);
    ASSERT_NE(find("run"), nullptr);
    EXPECT_EQ(TCppParser::GetImplementationFileName(*find("run")), source);
}

// Changing a class must re-parse only files whose classes list its ID among their bases; User's
// base list "12" contains "1", Base's ID, so the match has to compare whole IDs.
TEST_F(Runs, DerivedClassInAnotherFileIsResolvedAgain) {
    // IDs: v 0, Base 1, filler 2..11, Thing 12, User 13 (bases "12"), Derived 14 (bases "1").
    const std::string base = write("base.h", "int v;\nclass Base {};\n");
    std::string other_text;
    for (int i = 0; i < 10; ++i) other_text += "int filler" + std::to_string(i) + ";\n";
    other_text += "class Thing {};\nclass User : public Thing {};\n";
    const std::string other = write("other.h", other_text);
    const std::string derived = write("derived.h", "class Derived : public Base {};\n");
    for (const std::string* f : {&base, &other, &derived})
        parser.ReparseFile(*f, false, false, false);
    ASSERT_EQ(find("Base")->ID, 1);
    ASSERT_EQ(find("User")->InheritsFromIDs, "12");
    ASSERT_EQ(find("Derived")->InheritsFromIDs, "1");

    std::vector<std::string> parsed;
    parser.OnLogStatement = [&parsed](const std::string& m) {
        // 21 is the length of the prefix "[parser   ]: Parsing ", so what is kept is the file
        // path.
        if (m.starts_with("[parser   ]: Parsing ")) parsed.push_back(m.substr(21));
    };
    write("base.h", "int v;\nclass Base { int added; };\n");
    parser.ReparsePair(base, "", "int v;\nclass Base { int added; };\n", true);
    // Only the file that derives from Base is parsed again ("12" is not "1").
    EXPECT_EQ(parsed, (std::vector<std::string>{base, derived}));
    // Derived's base list is refreshed to whatever ID Base has after its statements were replaced.
    EXPECT_EQ(find("Derived")->InheritsFromIDs, std::to_string(find("Base")->ID));
    EXPECT_EQ(count("Derived"), 1);
}

// A and B derive from each other, so re-parsing either makes the other a dependant; the run must
// still end and leave one A and one B.
TEST_F(Runs, ClassesDerivingFromEachOtherDoNotReparseForever) {
    const std::string a = write("a.h", "class A : public B {};\n");
    const std::string b = write("b.h", "class B : public A {};\n");
    parser.ReparseFile(a, false, false, false);
    parser.ReparseFile(b, false, false, false);
    // B was unknown when a.h was read, so a non-empty list shows A's waiting base name was
    // resolved once b.h brought B in.
    ASSERT_FALSE(find("A")->InheritsFromIDs.empty());
    parser.ReparsePair(a, "", "class A : public B {};\n", true);
    EXPECT_EQ(count("A"), 1);
    EXPECT_EQ(count("B"), 1);
}

TEST_F(Runs, BaseNamesResolveToOneClassEachAndWaitForUnknownBases) {
    const std::string h =
        write("bases.h", "class Base {};\nnamespace n { class Base {}; }\n"
                         "class D : public Base {};\nclass E : public n::Base, Later {};\n");
    parser.ReparseFile(h, false, false, false);
    // Statement 0 is the top-level Base, the first class in the file, and the unqualified Base
    // resolves to it.
    EXPECT_EQ(find("D")->InheritsFromIDs, std::to_string(parser.Statements()[0]->ID));
    // While Later is unknown, E gets no IDs at all rather than a partial list, and keeps its names
    // to try again.
    EXPECT_EQ(find("E")->InheritsFromIDs, "");
    EXPECT_EQ(find("E")->InheritsFromNames, "n::Base,Later");
    const std::string later = write("later.h", "class Later {};\n");
    parser.ReparseFile(later, false, false, false);
    // Once Later appears both names resolve; n::Base gives the same ID as statement 0, and the
    // names are cleared.
    EXPECT_EQ(find("E")->InheritsFromIDs,
              std::to_string(parser.Statements()[0]->ID) + "," + std::to_string(find("Later")->ID));
    EXPECT_EQ(find("E")->InheritsFromNames, "");
}

TEST_F(Runs, IncludesAreRecordedAndScheduledByTheFlags) {
    write("lib.h", "#include \"main.h\"\nint lib_function(int);\n"); // a cycle back
    const std::string main_h = write("main.h", "#include \"lib.h\"\n#include <nowhere.h>\n");
    const std::string main_cpp = write("main.cpp", "#include \"main.h\"\nint main() {}\n");
    std::vector<std::string> log;
    parser.OnLogStatement = [&log](const std::string& m) { log.push_back(m); };
    parser.ReparsePair(main_cpp, "#include \"main.h\"\nint main() {}\n", "", true);
    // Includes are recorded as quoted full paths joined by commas; a header found nowhere is
    // recorded as if it sat in the current working directory.
    EXPECT_EQ(parser.IncludesOf(main_h),
              "\"" + path("lib.h") + "\",\"" +
                  (std::filesystem::current_path() / "nowhere.h").lexically_normal().string() +
                  "\"");
    // With ParseLocalHeaders off, lib.h is recorded as an include but never parsed, and the scan
    // queue ends empty.
    EXPECT_EQ(count("lib_function"), 0);
    EXPECT_TRUE(parser.FilesToScan().empty());
    EXPECT_NE(std::find(log.begin(), log.end(), "[parser   ]: File nowhere.h not found..."),
              log.end());

    parser.ParseLocalHeaders = true;
    // With the flag on, the same run follows main.h's include into lib.h and records lib_function
    // once.
    parser.ReparsePair(main_cpp, "#include \"main.h\"\nint main() {}\n", "", true);
    EXPECT_EQ(count("lib_function"), 1);
    EXPECT_NE(std::find(parser.ScannedFiles().begin(), parser.ScannedFiles().end(), path("lib.h")),
              parser.ScannedFiles().end());
}

TEST_F(Runs, FindStatementAtLineLooksInTheImplementationFile) {
    write("q.h", "class Q {\npublic:\n  void run();\n  void inline_one() {\n  }\n};\n");
    const std::string source = write("q.cpp", "#include \"q.h\"\n\nvoid Q::run()\n{\n}\n");
    parser.ReparseFile(source, false, false, false);
    const TStatement* s = parser.FindStatementAtLine(source, 4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Command, "run");
    EXPECT_EQ(parser.FindStatementAtLine(source, 5), s);
    EXPECT_EQ(parser.FindStatementAtLine(source, 3), nullptr); // the line before the body
    EXPECT_EQ(parser.FindStatementAtLine(path("q.h"), 3), nullptr);
    ASSERT_NE(parser.FindStatementAtLine(path("q.h"), 5), nullptr);
    EXPECT_EQ(parser.FindStatementAtLine(path("q.h"), 5)->Command, "inline_one");
}

TEST_F(Runs, DeclarationAfterItsImplementationKeepsTheBody) {
    const std::string h =
        write("late.h", "static int twice(int v) {\n  return 2 * v;\n}\nint twice(int);\n");
    parser.ReparseFile(h, false, false, false);
    ASSERT_EQ(count("twice"), 1);
    const TStatement* s = find("twice");
    EXPECT_EQ(s->BodyStart, 1);
    EXPECT_EQ(s->BodyEnd, 3);
    EXPECT_EQ(TCppParser::GetDeclarationLine(*s), 4);
    EXPECT_EQ(parser.FindStatementAtLine(h, 2), s);
}

TEST_F(Runs, EventsOfARunAndDisabledParser) {
    const std::string source = write("e.cpp", "int f() { return 0; }\n");
    std::string order;
    parser.OnBusy = [&] { order += "busy "; };
    parser.OnStartParsing = [&] { order += "start "; };
    parser.OnEndParsing = [&] { order += "end "; };
    parser.OnUpdate = [&] { order += "update "; };
    parser.ReparsePair(source, "int f() { return 0; }\n", "", true);
    // One run fires the four events in this order.
    EXPECT_EQ(order, "busy start end update ");
    order.clear();
    parser.ReparsePair(source, "", "", true); // both texts empty
    // With both texts empty the run fires no events at all.
    EXPECT_EQ(order, "");
    parser.Enabled = false;
    parser.ReparsePair(source, "int g() {}\n", "", true);
    parser.ParseFile(source, true, false, true);
    // While disabled, neither ReparsePair nor ParseFile fires events or adds statements.
    EXPECT_EQ(order, "");
    EXPECT_EQ(count("g"), 0);
    parser.Enabled = true;
    // The fixture set the tokenizer in SetUp; without it ParseText adds nothing, even with the
    // parser enabled.
    parser.Tokenizer = nullptr;
    parser.ParseText(source, "int g() {}\n", true, false, true);
    EXPECT_EQ(count("g"), 0);
}

TEST_F(Runs, StatementLogLines) {
    std::vector<std::string> log;
    parser.LogStatements = true;
    parser.OnLogStatement = [&log](const std::string& m) {
        // The filter keeps lines containing " -", which the kind tags such as -C- bring.
        if (m.find(" -") != std::string::npos) log.push_back(m);
    };
    parser.ParseText(
        path("log.h"),
        "#define X 1\nclass A {\npublic:\n  int f() {\n    return 1;\n  }\n  int v;\n};\n"
        "enum E { K };\n",
        true, true, true);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "[parser   ]: -P-    1 Unknown definition: #define X 1",
                       "[parser   ]: -C-    2 class A",
                       "[parser   ]: -S-    3   public",
                       "[parser   ]: -M-    6   int f ()",
                       "[parser   ]: -V-    7   int v",
                       "[parser   ]: -E-    9 enum E K",
                   }));
}

} // namespace
} // namespace corvanta::browser
