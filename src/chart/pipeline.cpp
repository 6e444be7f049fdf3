/*
 * Turns code into a grid script in two steps: the flow parser of a slot writes the xmls, then the
 * single layout generator owned here lays that xmls out. The generator keeps its input and output
 * fields between calls, so lay_out overwrites the input and empties the output before and after
 * each run. chart chains both steps and chooses the level from the outcome of the parse.
 */
#include "chart/pipeline.h"

#include "chart/xmls2script.h"

namespace corvanta::chart {

ChartPipeline::ChartPipeline() : layout_(std::make_unique<txml2script>()) {}

ChartPipeline::~ChartPipeline() = default;

bool ChartPipeline::parse(int slot, std::string_view code, flow::parser_result& result) {
    flow::tsparser* p = parser(slot);
    if (!p) return false;
    p->parse(result, code);
    return true;
}

Layout ChartPipeline::lay_out(std::string_view xmls, int slot,
                              const std::function<int(int)>& choose_level) {
    txml2script& t = *layout_;
    t.data.assign(xmls);
    // The end mark is added only when it is not already last. For example, "ab" becomes "ab" plus
    // the mark, and an empty xmls becomes the mark alone.
    if (t.data.empty() || t.data.back() != flow::kEndMark) t.data += flow::kEndMark;
    t.lang_slot = static_cast<std::uint8_t>(slot);
    Layout out;
    out.deepest_level = t.deepest_level();
    out.level_index = choose_level(out.deepest_level);
    // A text the generator refuses must not leave an earlier chart behind.
    t.script_text.clear();
    // A failed layout still leaves the partial chart, which is shown all the same.
    t.make_script(out.level_index);
    // The script is moved out and the field is then cleared, so the generator keeps no text and
    // the next call starts empty.
    out.script = std::move(t.script_text);
    t.script_text.clear();
    return out;
}

Layout ChartPipeline::lay_out(std::string_view xmls, int slot, int level_index) {
    return lay_out(xmls, slot, [level_index](int) { return level_index; });
}

Chart ChartPipeline::chart(std::string_view code, int language, int level_index) {
    Chart c;
    c.parser_slot = flow::chart_slot_of(language);
    c.has_parser = parse(c.parser_slot, code, c.parse);
    // Without a parser the layout stays default: an empty script with both levels at 0.
    if (c.has_parser)
        c.layout = lay_out(c.parse.xmls, c.parser_slot,
                           level_after_parse(c.parse.success != 0, level_index));
    return c;
}

} // namespace corvanta::chart
