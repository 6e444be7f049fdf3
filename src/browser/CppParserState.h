// The parser's state while one file is being parsed; shared by the statement
// store, the statement steps and the runs, not by users of the parser.
#pragma once

#include <string>
#include <vector>

#include "browser/CppParser.h"

namespace corvanta::browser {

// An ID reserved for a struct that a typedef named before the struct itself
// was defined.
struct TOutstandingTypedef {
    std::string Name;
    std::int32_t ID = -1;
};

struct TCppParser::FileState {
    std::string name;        // as the run was given it
    std::string pair_source; // the file pair that lookups search
    std::string pair_header;
    bool is_header = false;
    bool c_file = false; // a .c source: old-style definitions are read
    bool user_file = true;
    bool project_file = false;
    std::size_t includes_record = 0; // index into includes_
    std::vector<TOutstandingTypedef> outstanding;
    NameIndex* index = nullptr;    // this file's statements by name
    NameIndex* unlinked = nullptr; // this file's function halves waiting for a partner

    // Parse state.
    int brace_level = 0; // 2 per open brace
    TIntList class_stack;
    TIntList level_stack;
    std::vector<TStatementClassScope> scope_stack; // the scope to restore on closing
    int last_stored_id = -1;
};

} // namespace corvanta::browser
