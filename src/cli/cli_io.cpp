/*
 * Gives the command-line tools their shared plumbing: the whole input read into one string, output
 * sent to a stream or to a file through write_file_atomically, and small lookups for the language
 * index, the program's folder and strict integers. No state is kept between calls.
 */
#include "cli/cli_io.h"

#include <charconv>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "common/textfile.h"
#include "flow/languages.h"

namespace corvanta::cli {

bool read_input(const std::string& file, std::istream& in, std::string& bytes) {
    std::ostringstream s;
    if (file == "-") {
        s << in.rdbuf();
    } else {
        std::ifstream f(file, std::ios::binary);
        if (!f) return false;
        s << f.rdbuf();
        // Only a hard read error on the file counts; reaching its end is the normal finish.
        if (f.bad()) return false;
    }
    bytes = std::move(s).str();
    return true;
}

bool write_output(const std::string& path, std::string_view bytes, std::ostream& out,
                  std::string& error) {
    if (path.empty()) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) error = "cannot write to standard output";
        return static_cast<bool>(out);
    }
    std::string why;
    if (write_file_atomically(path, bytes, why)) return true;
    error = "cannot write '" + path + "'";
    return false;
}

int language_for(const std::string& name, const std::string& file) {
    if (!name.empty()) return flow::language_from_name(name);
    return file == "-" ? flow::lang::cpp : flow::language_of_file(file);
}

std::filesystem::path program_folder() {
    std::error_code ec;
    // This reads the Linux /proc link; where it cannot be read, ec is set and the result is an
    // empty path.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::optional<int> to_int(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Trailing characters and overflow both give nothing: "12x" and "99999999999" fail, while "-5"
    // gives -5.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

} // namespace corvanta::cli
