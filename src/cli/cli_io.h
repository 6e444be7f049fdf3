// What the command-line tools share: reading the input file or standard input
// ("-"), writing the output to standard output or to a file through a
// temporary file, and the usage-error type their option readers throw.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta::cli {

// Thrown by option readers; an empty message asks for the usage text alone
// (--help), which is not an error.
struct UsageError {
    std::string message;
};

// The whole input: standard input for "-", else the file's bytes. False when
// the file cannot be read.
bool read_input(const std::string& file, std::istream& in, std::string& bytes);

// Writes `bytes` to `out` when `path` is empty, else to the file at `path`
// through a temporary file (an old file survives a failed write). False with
// `error` set when the file cannot be written.
bool write_output(const std::string& path, std::string_view bytes, std::ostream& out,
                  std::string& error);

// The language index for --language NAME (a name of the table or an index),
// else guessed from the file's name, C/C++ for standard input; -1 for an
// unknown NAME.
int language_for(const std::string& name, const std::string& file);

// The folder of the running program (where its data files lie); empty when
// the system does not tell.
std::filesystem::path program_folder();

// A whole decimal int, or nothing.
std::optional<int> to_int(std::string_view s);

} // namespace corvanta::cli
