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

#include "chart/pipeline.h"
#include "flow/languages.h"

class QObject;
class QsciLexer;

namespace corvanta::app {

// Which highlighter colours a document: a column of the language table.
using flow::HighlighterKind;

// The language of a file name and the highlighter that goes with it.
struct LanguageGuess {
    int language;
    HighlighterKind highlighter;
};
LanguageGuess guess_language(std::string_view file_name);

// Glyphs of the ten numbered bookmarks: 0..7 the user's bookmarks 1..8, 8 the
// begin mark and 9 the end mark of the charted code.
inline constexpr int kBookmarkCount = 10;
inline constexpr int kBeginMark = 8;
inline constexpr int kEndMark = 9;

class TeditorDataModule {
  public:
    // Creates the charting pipeline (the parsers into their slots, then the
    // layout generator); needs a QGuiApplication for the bookmark glyphs.
    TeditorDataModule();
    ~TeditorDataModule();
    TeditorDataModule(const TeditorDataModule&) = delete;
    TeditorDataModule& operator=(const TeditorDataModule&) = delete;

    // The parsers and the layout generator all documents share.
    chart::ChartPipeline& pipeline() { return *pipeline_; }

    // The parser of a slot; nullptr for a slot whose parser is not built (0 and 4
    // are never filled).
    flow::tsparser* parser(int slot) const { return pipeline_->parser(slot); }

    // A new highlighter for a language, owned by `parent`. Every editor gets its
    // own: a QScintilla lexer styles the editor it is attached to, so one instance
    // cannot colour two editors.
    QsciLexer* create_highlighter(int language, QObject* parent) const;

    const QImage& bookmark_image(int k) const;

  private:
    std::unique_ptr<chart::ChartPipeline> pipeline_;
    std::array<QImage, kBookmarkCount> bookmarks_;
};

} // namespace corvanta::app
