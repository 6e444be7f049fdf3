// The parser registry: one flow parser per filled parser slot, created once
// and reused for every parse. Which parser serves which slot is written in the
// language tables (flow/languages.h).
#pragma once

#include <array>
#include <memory>

#include "flow/languages.h"
#include "flow/tsparser.h"

namespace corvanta::flow {

// Owns one parser per filled slot; slots whose parser is not built are empty.
class ParserRegistry {
  public:
    ParserRegistry();
    ~ParserRegistry();
    ParserRegistry(const ParserRegistry&) = delete;
    ParserRegistry& operator=(const ParserRegistry&) = delete;

    // nullptr for an empty or out-of-range slot.
    tsparser* parser(int slot) const;

  private:
    std::array<std::unique_ptr<tsparser>, kParserSlotCount> slots_;
};

} // namespace corvanta::flow
