// What the fuzzer checks of one input, shared with the regression test that
// replays inputs which once failed: the first byte picks the expansion level,
// the rest is code; every registered parser reads it and the layout lays its
// xmls out. Small inputs are also read by the word-for-word C-family tokenizer,
// which both C-family parsers must agree with to the last number, and by the
// token-by-token Pascal word reading; a successful Pascal parse must write
// well-formed xmls.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "chart/celltext.h"
#include "chart/pipeline.h"
#include "chart/script.h"
#include "flow/cpp2xmls.h"
#include "flow/cs2xmls.h"
#include "pascal_check.h"
#include "reference_cparser.h"

namespace corvanta::flow {

class FlowCheck {
  public:
    FlowCheck() : literal_cpp_(kCppDialect), literal_cs_(kCsDialect) {
        literal_cpp_.set_budget(200000);
        literal_cs_.set_budget(200000);
    }

    // An empty string when every check held, else what failed.
    std::string run(std::string_view input) {
        if (input.empty()) return {};
        const int level_index = static_cast<unsigned char>(input[0]) % 5;
        const std::string code(input.substr(1));
        for (int s = 0; s < kParserSlotCount; ++s) {
            parser_result r;
            if (!pipeline_.parse(s, code, r)) continue;
            const std::string where = "parser slot " + std::to_string(s) + ": ";
            if (r.xmls.empty() || r.xmls.back() != kEndMark) return where + "xmls without end mark";
            if (s == slot::cfamily && !same_as_reference(r, literal_cpp_, code))
                return where + "differs from the word-for-word reading";
            if (s == slot::csharp && !same_as_reference(r, literal_cs_, code))
                return where + "differs from the word-for-word reading";
            if (s == slot::pascal) {
                if (r.success && !xmls_fault(r.xmls).empty()) return where + xmls_fault(r.xmls);
                if (!same_as_pascal_reference(r, code))
                    return where + "differs from the token-by-token reading";
            }
            const chart::Layout layout = pipeline_.lay_out(r.xmls, s, level_index);
            if (!layout.script.empty() && layout.script.back() != kEndMark)
                return where + "script without end mark";
            if (const std::string why = check_cell_texts(layout.script, code); !why.empty())
                return where + why;
        }
        return {};
    }

  private:
    // What the text mode and the tool tips read of the code for every shape.
    static std::string check_cell_texts(const std::string& script, const std::string& code) {
        const chart::LineIndex lines(code);
        for (const chart::ScriptEntry& entry : chart::read_script_entries(script)) {
            const std::optional<chart::ShapeInfo> shape = chart::find_shape(entry.shape);
            const std::optional<chart::SourceRange> range = chart::parse_range(entry.text);
            if (!shape || !range) continue;
            const std::size_t from =
                std::min<std::size_t>(std::size_t(range->start), code.size() + 1);
            const std::string_view slice = std::string_view(code).substr(
                from - (from > 0 ? 1 : 0), std::size_t(range->end - range->start + 1));
            const chart::CellText text = chart::cell_text(*shape, slice);
            if (text.lines.size() > chart::kCellTextLines) return "a cell text with too many lines";
            for (const std::string& line : text.lines)
                if (line.empty()) return "an empty line in a cell text";
            if (chart::code_excerpt(code, lines, range->start, range->end, 12).lines.size() > 12)
                return "a code excerpt with too many lines";
        }
        return {};
    }

    // The word-for-word reading doubles its work per nested group; keep it small.
    static bool small_enough_for_reference(const std::string& code) {
        if (code.size() > 300) return false;
        int depth = 0;
        int deepest = 0;
        for (char c : code) {
            if (c == '(') deepest = std::max(deepest, ++depth);
            if (c == ')' && depth > 0) --depth;
        }
        return deepest <= 10;
    }

    static bool same_as_reference(const parser_result& a, reference::LiteralCParser& literal,
                                  const std::string& code) {
        if (!small_enough_for_reference(code)) return true;
        parser_result b;
        if (!literal.parse_within_budget(b, code)) return true; // too costly word for word
        return a.xmls == b.xmls && a.success == b.success && a.message == b.message &&
               a.err_pos == b.err_pos && a.err_len == b.err_len;
    }

    // Words read token by token cost time quadratic in a run of words.
    bool same_as_pascal_reference(const parser_result& a, const std::string& code) {
        if (code.size() > 300) return true;
        parser_result b;
        literal_pascal_.parse(b, code);
        return a.xmls == b.xmls && a.success == b.success && a.message == b.message &&
               a.err_pos == b.err_pos && a.err_len == b.err_len;
    }

    chart::ChartPipeline pipeline_;
    reference::LiteralPascalWords literal_pascal_;
    reference::LiteralCParser literal_cpp_;
    reference::LiteralCParser literal_cs_;
};

} // namespace corvanta::flow
