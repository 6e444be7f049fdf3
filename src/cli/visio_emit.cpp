// The Visio formats of the charter: the layout lists and their geometry as
// text, and the drawing itself, all with the default options.
#include "cli/charter.h"
#include "cli/cli_io.h"
#include "visio/stencilgen.h"
#include "visio/visio1.h"

namespace corvanta::cli {

namespace {

// Builds the lists anew from the input's XML, parser slot and level; each emitter calls it, so no
// lists are shared between formats.
visio::VisioLists lists_of(const ChartInput& in) {
    visio::VisioLists lists;
    visio::make_visio_lists(in.xmls, in.parser_slot, in.level_index, lists);
    return lists;
}

// Pairs the whole document with the offset of the charted code in it.
visio::CodeSource source_of(const ChartInput& in) {
    return {in.document, in.code_offset};
}

bool emit_vlists(const ChartInput& in, std::string& bytes, std::string&) {
    bytes = visio::lists_text(lists_of(in));
    return true;
}

// The grid is measured with default options ({}) from the same lists that are then written out
// with it.
bool emit_vgeometry(const ChartInput& in, std::string& bytes, std::string&) {
    const visio::VisioLists lists = lists_of(in);
    bytes = visio::geometry_text(lists, visio::measure_grid(lists, source_of(in), {}));
    return true;
}

// An empty choice means the file named `ours` in the program's folder; any other choice is used as
// given.
std::filesystem::path beside_program(const std::string& chosen, const char* ours) {
    return chosen.empty() ? program_folder() / ours : std::filesystem::path(chosen);
}

// The stencil is checked before the template; the first file whose old_format_message is not empty
// stops the drawing, with that message as the error.
bool emit_vsdx(const ChartInput& in, std::string& bytes, std::string& error) {
    const std::filesystem::path stencil = beside_program(in.stencil, visio::kStencilFile);
    const std::filesystem::path drawing = beside_program(in.template_file, visio::kTemplateFile);
    for (const auto& file : {stencil, drawing}) {
        if (std::string old = visio::old_format_message(file); !old.empty()) {
            error = std::move(old);
            return false;
        }
    }
    visio::DrawInput input;
    input.xmls = in.xmls;
    input.lang_slot = in.parser_slot;
    input.level = in.level_index;
    input.source = source_of(in);
    return visio::make_vsdx(drawing, stencil, input, bytes, error);
}

} // namespace

std::vector<Emitter> visio_emitters() {
    return {{"vlists", emit_vlists}, {"vgeometry", emit_vgeometry}, {"vsdx", emit_vsdx}};
}

} // namespace corvanta::cli
