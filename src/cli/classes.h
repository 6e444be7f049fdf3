// corvanta-classes: lists what the class browser's parser finds in C and C++
// files (statements, tokens, the function at a line) without the window.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace corvanta::browser {
class TCppParser;
struct TStatement;
} // namespace corvanta::browser

namespace corvanta::cli {

// One statement as a line of 11 tab-separated fields (no line break): kind,
// command, full text, type, args, parent's command or "-", scope,
// declaration file:line, implementation file:line, body lines or "-",
// visible 0/1. Tabs and line breaks inside a field are written as \t and \n.
std::string statement_line(const browser::TCppParser& parser, const browser::TStatement& s);

// Runs the tool with the arguments after the program name. Exit status: 0
// success, 1 a file could not be read (or is not C/C++), 2 usage.
int run_classes(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);

} // namespace corvanta::cli
