// corvanta-export: the HTML or RTF export of a source file, or its printout as
// a PDF, without the window. The same highlighters, exporters and page engine
// as the program's commands, on Qt's offscreen platform: no display and no
// printer needed.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace corvanta::cli {

// Runs the exporter with the arguments after the program name; needs a
// QApplication. Reads standard input for the file name "-". Returns the exit
// status: 0 success, 2 usage or I/O error.
int run_export(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);

} // namespace corvanta::cli
