#include "flow/bas2xmls.h"

namespace corvanta::flow {

Tbasparser::Tbasparser() : Tbasicfamilyparser(kBasDialect) {}

Tbasicfamilyparser::Step Tbasparser::statement(Block& b) {
    // RETURN goes back to the GOSUB: the word alone.
    if (tok_kind == tk_return) return jump_span(b, "<return/>");
    return Tbasicfamilyparser::statement(b);
}

} // namespace corvanta::flow
