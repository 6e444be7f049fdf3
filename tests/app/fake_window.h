// A stand-in for the main window: the real grid, one or more real editors, and a
// record of the messages, status texts and level controls the driver sets.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/datamod.h"
#include "app/deal.h"
#include "app/linking.h"
#include "app/mysynedit.h"
#include "chartview/mirtgrid.h"

namespace corvanta::app::testing {

// Three levels deep: the body, the branch, the loop.
inline constexpr std::string_view kSample = "int f()\n"
                                            "{\n"
                                            "  a = 1;\n"
                                            "  if (a) {\n"
                                            "    while (b) {\n"
                                            "      c();\n"
                                            "    }\n"
                                            "  } else {\n"
                                            "    d();\n"
                                            "  }\n"
                                            "  e();\n"
                                            "}";

class FakeWindow : public ChartWindow {
  public:
    TMySynEdit* active_document() override { return active; }
    chart::tmirtgrid& flowchart_grid() override { return grid; }
    void show_flowchart_panel() override { ++panel_shown; }
    void set_status_text(int panel, const QString& text) override {
        status.at(static_cast<std::size_t>(panel)) = text;
    }
    void show_message(const QString& text) override { messages.push_back(text); }
    void set_level_box(const QStringList& items, int current) override {
        level_items = items;
        level_current = current;
    }
    void set_level_entry(int position, bool visible, bool checked) override {
        entries[position] = {visible, checked};
    }
    TMySynEdit* open_document(const QString& file_name) override {
        TMySynEdit* doc = files.value(file_name, nullptr);
        if (doc) active = doc;
        return doc;
    }

    TMySynEdit* active = nullptr;
    chart::tmirtgrid grid;
    int panel_shown = 0;
    std::array<QString, 5> status;
    std::vector<QString> messages;
    QStringList level_items;
    int level_current = -1;
    std::map<int, std::pair<bool, bool>> entries; // visible, checked
    QMap<QString, TMySynEdit*> files;
};

// Everything a chart needs: data module, window, one C/C++ document, driver and
// linking, wired as the main window wires them.
struct ChartRig {
    ChartRig() : doc(data), deal(data, window), linker(deal, window) {
        doc.set_language(1);
        window.active = &doc;
        window.grid.resize(400, 400);
    }

    // Loads `text` and puts the begin and end marks on lines `begin` and `end`.
    void load(std::string_view text, int begin = 0, int end = 0) {
        doc.load_text(text);
        if (begin > 0) doc.set_bookmark(kBeginMark, 1, begin);
        if (end > 0) doc.set_bookmark(kEndMark, 1, end);
    }

    // The non-empty cells of the grid as "col,row:shape" items.
    QStringList cells() const {
        QStringList out;
        for (int r = 0; r < window.grid.row_count(); ++r)
            for (int c = 0; c < window.grid.col_count(); ++c)
                if (!window.grid.cell(c, r).isEmpty())
                    out << QStringLiteral("%1,%2:%3").arg(c).arg(r).arg(window.grid.cell(c, r));
        return out;
    }
    QString selected_shape() const { return window.grid.cell(window.grid.x(), window.grid.y()); }

    TeditorDataModule data;
    FakeWindow window;
    TMySynEdit doc;
    TDeal deal;
    TChartLinker linker;
};

} // namespace corvanta::app::testing
