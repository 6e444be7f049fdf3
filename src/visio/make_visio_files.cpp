// Writes the stencil and the template the program ships into a folder (the
// program's own, at build time).
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/textfile.h"
#include "visio/package.h"
#include "visio/stencilgen.h"

int main(int argc, char** argv) {
    // Exits with 2 on wrong usage, 1 when a file cannot be built or written, and 0 once both files
    // are written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_visio_files FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    using corvanta::visio::Package;
    const std::pair<const char*, Package> files[] = {
        {corvanta::visio::kStencilFile, corvanta::visio::make_stencil()},
        {corvanta::visio::kTemplateFile, corvanta::visio::make_template()},
    };
    // Each package is zipped in memory, then written atomically under its file name; the first
    // failure stops before the next file.
    for (const auto& [name, package] : files) {
        std::string bytes, error;
        if (!corvanta::visio::write_package(package, bytes, error) ||
            !corvanta::write_file_atomically(folder / name, bytes, error)) {
            std::fprintf(stderr, "make_visio_files: %s: %s\n", name, error.c_str());
            return 1;
        }
    }
    return 0;
}
