// The data module: what every document shares for the whole run. It holds the
// parser registry, the one layout generator, the highlighter of each language
// and the bookmark glyphs of the editors' gutters. It is created before the main
// window and lives until the program ends.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "chart/xmls2script.h"
#include "flow/registry.h"

class QObject;
class QsciLexer;

namespace corvanta::app {

// Which highlighter colours a document.
enum class HighlighterKind : std::uint8_t {
    general,
    cpp,
    visual_basic,
    java,
    perl,
    pascal,
    foxpro,
    php,
    javascript,
    vbscript,
    csharp,
    vbnet,
    powerscript,
};

// By language index; Qbasic/Basic shares the Visual Basic highlighter.
inline constexpr std::array<HighlighterKind, 14> kHighlighterOfLanguage = {
    HighlighterKind::general,    HighlighterKind::cpp,          HighlighterKind::visual_basic,
    HighlighterKind::java,       HighlighterKind::visual_basic, HighlighterKind::perl,
    HighlighterKind::pascal,     HighlighterKind::foxpro,       HighlighterKind::php,
    HighlighterKind::javascript, HighlighterKind::vbscript,     HighlighterKind::csharp,
    HighlighterKind::vbnet,      HighlighterKind::powerscript,
};

// The highlighter of a language index; the general one outside the table.
HighlighterKind highlighter_of(int language);

// The language of a file name and the highlighter that goes with it.
struct LanguageGuess {
    int language;
    HighlighterKind highlighter;
};
LanguageGuess guess_language(std::string_view file_name);

// Number of entries in the open and save dialogs' filter.
inline constexpr int kFilterEntryCount = 14;

// The language of a file opened through filter entry `entry` (numbered from 1):
// the first entry, "All support files", guesses from the file name; entry k gives
// language k - 1. An entry outside the filter also guesses.
int language_of_filter_entry(int entry, std::string_view file_name);

// Glyphs of the ten numbered bookmarks: 0..7 the user's bookmarks 1..8, 8 the
// begin mark and 9 the end mark of the charted code.
inline constexpr int kBookmarkCount = 10;
inline constexpr int kBeginMark = 8;
inline constexpr int kEndMark = 9;

class TeditorDataModule {
  public:
    // Creates the parsers into their slots and then the layout generator; needs a
    // QGuiApplication for the bookmark glyphs.
    TeditorDataModule();
    ~TeditorDataModule();
    TeditorDataModule(const TeditorDataModule&) = delete;
    TeditorDataModule& operator=(const TeditorDataModule&) = delete;

    // The parser of a slot; nullptr for a slot whose parser is not built (0 and 4
    // are never filled).
    flow::tsparser* parser(int slot) const { return registry_->parser(slot); }

    // The layout generator all documents share.
    chart::txml2script& converter() { return *converter_; }

    // A new highlighter for a language, owned by `parent`. Every editor gets its
    // own: a QScintilla lexer styles the editor it is attached to, so one instance
    // cannot colour two editors.
    QsciLexer* create_highlighter(int language, QObject* parent) const;

    const QImage& bookmark_image(int k) const;

  private:
    // Created parsers first, then the generator, and freed in the same order.
    std::unique_ptr<flow::ParserRegistry> registry_;
    std::unique_ptr<chart::txml2script> converter_;
    std::array<QImage, kBookmarkCount> bookmarks_;
};

} // namespace corvanta::app
