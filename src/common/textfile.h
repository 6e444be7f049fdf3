// Reading and writing source files as the editor sees them: the text as UTF-8
// lines joined with CR LF, while the file keeps its own encoding and line
// endings, and saving never loses either the old or the new version.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvanta {

enum class FileEncoding { Utf8, Utf8Bom, Windows1252 };
enum class LineEnding { CrLf, Lf, Cr };

struct TextFileFormat {
    FileEncoding encoding = FileEncoding::Utf8;
    LineEnding line_ending = LineEnding::CrLf;
};

struct DecodedText {
    std::string text; // UTF-8, lines joined with CR LF
    TextFileFormat format;
};

// Bytes that are valid UTF-8 are read as UTF-8 (a byte-order mark is noted and
// dropped); anything else as Windows-1252. The first line break decides the
// file's line ending.
DecodedText decode_text_file(std::string_view bytes);

// True when the bytes are valid UTF-8 (decode_text_file then keeps them).
bool is_utf8(std::string_view bytes);

// Windows-1252 bytes as UTF-8; line breaks are left as they are.
std::string windows1252_to_utf8(std::string_view bytes);

// The inverse of decode_text_file: the editor text in the file's encoding and
// line ending. Characters that Windows-1252 cannot hold become '?'.
std::string encode_text_file(std::string_view text, const TextFileFormat& format);

// The backup name of a file: its extension replaced by ".obak", or ".obak"
// appended when it has none.
std::filesystem::path backup_path(const std::filesystem::path& file);

// Writes `bytes` to `file`, keeping the previous version as its backup. The new
// text goes to a temporary file in the same folder first; only when that is
// complete does the old file become the backup and the new one take its
// place. On failure nothing that existed is lost and `error` says why.
bool save_with_backup(const std::filesystem::path& file, std::string_view bytes,
                      std::string& error);

// Writes `bytes` to `file` through a temporary file in the same folder that is
// renamed into place once complete, so readers never see a half-written file
// and a failed write leaves any old file untouched. No backup is kept.
bool write_file_atomically(const std::filesystem::path& file, std::string_view bytes,
                           std::string& error);

} // namespace corvanta
