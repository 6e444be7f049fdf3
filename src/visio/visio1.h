// The flowchart drawing: the layout lists of a function, measured out in
// inches, dropped as masters into a Visio drawing, sized and labelled, with
// connectors glued between the sides the lists name, and the page fitted and
// the drawing centred as the options say.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "visio/controller.h"
#include "visio/keywords.h"
#include "visio/vgeometry.h"

namespace corvanta::visio {

struct DrawInput {
    std::string_view xmls; // the function's flow structure
    int lang_slot = 3;     // its parser slot (the multi-way rules)
    int level = 0;         // level index: 0 all levels open, n + 1 expansion level n
    CodeSource source;     // where the shapes' code and line numbers come from
    DrawOptions options;
    Keywords keywords = default_keywords();
};

enum class DrawStatus {
    drawn,
    nothing_to_draw, // the flow structure gives no shapes or no connectors
    missing_masters, // the stencil lacks masters the drawing needs; nothing was dropped
};

struct DrawResult {
    DrawStatus status = DrawStatus::nothing_to_draw;
    std::vector<std::string> missing; // names of the missing masters
    int shapes = 0;
    int connectors = 0;
    int skipped_connectors = 0; // an end without a shape
};

// Draws into the drawing and stencil `visio` has open.
DrawResult draw_visio(VisioController& visio, const DrawInput& input);

// What a shape shows: the keyword, the line numbers and the code, each on
// lines of its own as the options ask, the parts that are empty left out.
std::string shape_caption(std::string_view keyword, const ShapeText& text,
                          const DrawOptions& options);

// The message for masters the stencil lacks: one line "stencil NAME do not
// exists" per name.
std::string missing_masters_message(const std::vector<std::string>& names);

// A stencil named .vss, or a drawing or template named .vsd or .vst, is in the
// older binary format, which cannot be read: the message saying so, or an
// empty text for any other name.
std::string old_format_message(const std::filesystem::path& file);

// The whole export: the template and the stencil read, the drawing made, the
// .vsdx package returned in `bytes`. False with a message for the user when a
// file cannot be read, the stencil lacks masters, or there is nothing to draw.
bool make_vsdx(const std::filesystem::path& template_file,
               const std::filesystem::path& stencil_file, const DrawInput& input,
               std::string& bytes, std::string& error);

} // namespace corvanta::visio
