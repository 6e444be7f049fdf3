/*
 * Builds each slot's parser once at construction, in a fixed order, frees them in that same order
 * on destruction, and lends out raw pointers by slot index that stay owned here.
 */
#include "flow/registry.h"

namespace corvanta::flow {

namespace {

// Slots in the order their parsers are created, and later freed.
constexpr int kCreationOrder[] = {slot::pascal, slot::php,        slot::cfamily, slot::basic,
                                  slot::vbs,    slot::foxpro,     slot::perl,    slot::csharp,
                                  slot::vbnet,  slot::powerscript};

} // namespace

ParserRegistry::ParserRegistry() {
    for (int s : kCreationOrder) {
        const ParserSlotDef* def = parser_slot_def(s);
        // A slot with no definition or no factory stays empty, so parser() gives nullptr for it.
        if (def && def->make_parser) slots_[static_cast<std::size_t>(s)] = def->make_parser();
    }
}

ParserRegistry::~ParserRegistry() {
    // Explicit resets free parsers in creation order, not the array's reverse member order.
    for (int s : kCreationOrder) slots_[static_cast<std::size_t>(s)].reset();
}

tsparser* ParserRegistry::parser(int slot) const {
    if (slot < 0 || slot >= kParserSlotCount) return nullptr;
    return slots_[static_cast<std::size_t>(slot)].get();
}

} // namespace corvanta::flow
