// Languages: the guess from a file name, the open dialog's filter entries, the
// highlighter of each language and the data module's registry.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "app/datamod.h"
#include "flow/languages.h"

namespace corvanta::app {
namespace {

using HK = HighlighterKind;

struct FileCase {
    const char* name;
    int language;
    HK highlighter;
};

// The mask texts are searched as substrings in a fixed order, which decides the
// surprising cases: .inc is PHP (searched before Pascal), .bas is Visual Basic
// (Qbasic comes last), and fragments of extensions match longer masks.
const FileCase kFiles[] = {
    {"main.CPP", 1, HK::cpp},
    {"a.c", 1, HK::cpp},
    {"dir/x.h", 1, HK::cpp},
    {"x.hpp", 1, HK::cpp},
    {"x.cs", 11, HK::csharp},
    {"x.vb", 12, HK::vbnet},
    {"x.vbs", 10, HK::vbscript},
    {"x.bas", 2, HK::visual_basic},
    {"x.frm", 2, HK::visual_basic},
    {"x.java", 3, HK::java},
    {"x.pl", 5, HK::perl},
    {"x.cgi", 5, HK::perl},
    {"x.prg", 7, HK::foxpro},
    {"x.php3", 8, HK::php},
    {"x.inc", 8, HK::php},
    {"x.pas", 6, HK::pascal},
    {"x.dpk", 6, HK::pascal},
    {"x.js", 9, HK::javascript},
    {"Makefile", 1, HK::cpp},
    {"notes.txt", 1, HK::cpp},
    {"x.d", 6, HK::pascal},     // inside "*.dpr"
    {"x.j", 3, HK::java},       // inside "*.java"
    {"x.in", 8, HK::php},       // inside "*.inc" of the PHP masks
    {"x.p", 5, HK::perl},       // inside "*.pl"
    {"dir.d/file", 1, HK::cpp}, // a dot in a folder name is no extension
    {"x.", 1, HK::cpp},         // "." alone is in every mask text: C/C++ comes first
};

TEST(LanguageGuess, FromFileName) {
    for (const FileCase& c : kFiles) {
        const LanguageGuess g = guess_language(c.name);
        EXPECT_EQ(g.language, c.language) << c.name;
        EXPECT_EQ(g.highlighter, c.highlighter) << c.name;
    }
}

TEST(LanguageGuess, FilterEntryChoosesTheLanguage) {
    struct Case {
        int entry;
        const char* file;
        int language;
    };
    const Case cases[] = {
        {1, "x.pas", 6},                    // "All support files" guesses
        {1, "x.inc", 8},   {2, "x.pas", 1}, // C/C++ files
        {5, "x.bas", 4},                    // the only way to Qbasic/Basic from a dialog
        {7, "x.inc", 6},                    // Delphi/Pascal files, whatever the name says
        {13, "x.txt", 12},                  // VB.Net files
        {14, "x.cpp", 13},                  // "All files(*.*)" is taken as PowerScript
        {0, "x.java", 3},                   // no entry: guess
        {15, "x.java", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flow::language_of_filter_entry(c.entry, c.file), c.language)
            << "entry " << c.entry << " " << c.file;
}

TEST(LanguageGuess, FilterHasOneEntryPerLanguageAfterTheFirst) {
    const QStringList parts = QString::fromLatin1(flow::dialog_filter()).split(QLatin1Char('|'));
    ASSERT_EQ(parts.size() % 2, 0);
    EXPECT_EQ(parts.size() / 2, flow::filter_entry_count());
    // Entries 2..13 describe languages 1..12 in table order.
    for (int entry = 2; entry <= 13; ++entry) {
        const QString description = parts[(entry - 1) * 2];
        const std::string_view name =
            flow::language_name(flow::language_of_filter_entry(entry, ""));
        const QString language =
            QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        EXPECT_TRUE(description.startsWith(language, Qt::CaseInsensitive))
            << description.toStdString() << " / " << language.toStdString();
    }
}

TEST(LanguageGuess, HighlighterOutsideTheTableIsGeneral) {
    EXPECT_EQ(flow::highlighter_of(-1), HK::general);
    EXPECT_EQ(flow::highlighter_of(14), HK::general);
    EXPECT_EQ(flow::highlighter_of(4), HK::visual_basic); // Qbasic shares it
    EXPECT_EQ(flow::highlighter_of(13), HK::powerscript);
}

TEST(DataModule, RegistryAndSharedGenerator) {
    TeditorDataModule data;
    // The C-family parsers exist; slots 0 and 4 are never filled.
    EXPECT_NE(data.parser(3), nullptr);
    EXPECT_NE(data.parser(8), nullptr);
    EXPECT_EQ(data.parser(0), nullptr);
    EXPECT_EQ(data.parser(4), nullptr);
    EXPECT_EQ(data.parser(12), nullptr);
    EXPECT_EQ(data.parser(-1), nullptr);
    EXPECT_EQ(&data.pipeline(), &data.pipeline());
    // Ten distinct glyphs, the marks unlike any user bookmark.
    for (int k = 0; k < kBookmarkCount; ++k) {
        EXPECT_FALSE(data.bookmark_image(k).isNull()) << k;
        for (int j = 0; j < k; ++j)
            EXPECT_NE(data.bookmark_image(k), data.bookmark_image(j)) << j << " " << k;
    }
}

} // namespace
} // namespace corvanta::app
