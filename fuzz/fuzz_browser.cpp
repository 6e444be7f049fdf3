// The class browser's tokenizer and parser on arbitrary bytes: no crash, no
// hang, and the token list keeps its shape (texts within their limit, lines
// never going back, one sentinel at the end). The bytes are parsed as a
// header and as a source of one pair, so linking and re-parsing run too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "browser/CppParser.h"
#include "browser/CppTokenizer.h"

namespace {

using corvanta::browser::TCppParser;
using corvanta::browser::TCppTokenizer;

void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TCppTokenizer tokenizer;
    tokenizer.TokenizeStream(text);
    const auto& tokens = tokenizer.Tokens();
    check(!tokens.empty() && tokens.back().Text.empty());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        check(tokens[i].Text.size() <= corvanta::browser::kMaxTokenText);
        check(i + 1 == tokens.size() || !tokens[i].Text.empty());
        check(i == 0 || tokens[i].Line >= tokens[i - 1].Line);
    }

    TCppParser parser;
    parser.Tokenizer = &tokenizer;
    // Split the input into a header and a source of one pair.
    const std::size_t half = size / 2;
    parser.ReparsePair("fuzz_pair.cpp", text.substr(half), text.substr(0, half), true);
    parser.ReparsePair("fuzz_pair.cpp", text, text, true);
    for (const auto& s : parser.Statements()) {
        check(s->BodyStart <= s->BodyEnd);
        check(parser.IndexOfStatementID(s->ID) >= 0);
    }
    parser.FindStatementAtLine("fuzz_pair.cpp", 1);
    parser.ReparsePair("fuzz_pair.h", {}, text, true);
    return 0;
}
