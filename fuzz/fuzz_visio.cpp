// Feeds arbitrary bytes to the Visio export as a flow structure: the layout
// lists, their geometry (with the input itself as the document), the drawing
// into our template with our stencil, and the written parts read back. The
// first byte picks the level and the parser slot. Also hands the bytes to the
// XML reader the template and stencil parts go through.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "visio/stencilgen.h"
#include "visio/visio1.h"
#include "visio/vsdx.h"
#include "visio/xmldoc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvanta::visio;
    static const Package stencil = make_stencil();
    static const Package drawing = make_template();
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string error;
    parse_xml(text, error);

    VsdxDrawing d;
    if (!d.open_drawing(drawing, error) || !d.open_stencil(stencil, error)) __builtin_trap();
    DrawInput in;
    in.xmls = text;
    in.level = data[0] % 6;
    in.lang_slot = (data[0] / 6) % 12;
    in.source = {text, static_cast<std::int64_t>(data[0] % 3) - 1};
    in.options.source = data[0] & 0x40;
    in.options.fit_height = in.options.centre = data[0] & 0x80;
    in.options.charlimit = data[0] & 0x20 ? 7 : 2000;
    // Writing and reading back the parts is the slow half: every other input.
    if (draw_visio(d, in).status == DrawStatus::drawn && (data[0] & 1)) {
        Package out;
        if (!d.save(out, error)) __builtin_trap();
        for (const auto& [name, bytes] : out.parts)
            if (name.ends_with(".xml") && !parse_xml(bytes, error)) __builtin_trap();
    }
    return 0;
}
