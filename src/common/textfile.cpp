/*
 * Converts between source file bytes and the editor's UTF-8, CR LF text, and saves files through a
 * temporary file beside them. decode_text_file records the byte-order mark, the encoding and the
 * first line ending in a TextFileFormat, and encode_text_file uses that format to turn edited text
 * back into the same kind of bytes. Both saving functions write the whole new content before
 * renaming it over the target.
 */
#include "common/textfile.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#include "common/doctext.h"

namespace fs = std::filesystem;

namespace corvanta {

namespace {

// Code points of Windows-1252 bytes 0x80..0x9F; the five unassigned bytes map
// to the C1 control of the same number so that they survive a round trip.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The lead byte gives the number of continuation bytes (1 to 3) and the first bits of the code
// point; a byte that cannot lead fails, and each continuation must have the 10xxxxxx form.
bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut short by the end of the input makes the whole input invalid.
        if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not UTF-8.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Writes one to three bytes; its only caller passes code points from the table or from 0xA0..0xFF,
// all below 0x10000.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Bytes 0xA0..0xFF equal their own code points, so 0xE9 becomes U+00E9, written C3 A9; bytes
// 0x80..0x9F go through the table.
std::string cp1252_to_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out.push_back(ch);
        else if (c < 0xA0)
            append_utf8(out, kCp1252High[c - 0x80]);
        else
            append_utf8(out, c);
    }
    return out;
}

// Latin-1 code points map to themselves, others are searched for in the table, and a code point in
// neither becomes '?'.
char utf8_to_cp1252_char(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

// Decodes by the lead byte alone, without validating; a sequence cut off by the end uses the bytes
// it has, and i then steps past the end, which ends the loop. C3 A9 gives (0x03 << 6) | 0x29 =
// 0xE9.
std::string utf8_to_cp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
        char32_t cp = extra == 0   ? c
                      : extra == 1 ? (c & 0x1F)
                      : extra == 2 ? (c & 0x0F)
                                   : (c & 0x07);
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp =
                (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(utf8_to_cp1252_char(cp));
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// No break at all counts as CR LF; otherwise the first break alone decides: LF gives Lf, CR LF
// gives CrLf, and a CR followed by anything else, or by nothing, gives Cr.
LineEnding detect_line_ending(std::string_view s) {
    const std::size_t i = s.find_first_of("\r\n");
    if (i == std::string_view::npos || s[i] == '\n')
        return i == std::string_view::npos ? LineEnding::CrLf : LineEnding::Lf;
    return (i + 1 < s.size() && s[i + 1] == '\n') ? LineEnding::CrLf : LineEnding::Cr;
}

} // namespace

std::string windows1252_to_utf8(std::string_view bytes) {
    return cp1252_to_utf8(bytes);
}

bool is_utf8(std::string_view bytes) {
    return valid_utf8(bytes);
}

// The mark is dropped before validation; if the rest is not valid UTF-8, the later assignment
// makes the encoding Windows1252 in place of Utf8Bom.
DecodedText decode_text_file(std::string_view bytes) {
    DecodedText d;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        d.format.encoding = FileEncoding::Utf8Bom;
        bytes.remove_prefix(3);
    }
    std::string utf8;
    if (valid_utf8(bytes)) {
        utf8.assign(bytes);
    } else {
        d.format.encoding = FileEncoding::Windows1252;
        utf8 = cp1252_to_utf8(bytes);
    }
    // Detected before document_text, which turns every break into CR LF and would hide the file's
    // own.
    d.format.line_ending = detect_line_ending(utf8);
    d.text = document_text(utf8);
    return d;
}

std::string encode_text_file(std::string_view text, const TextFileFormat& format) {
    std::string_view eol = format.line_ending == LineEnding::CrLf ? "\r\n"
                           : format.line_ending == LineEnding::Lf ? "\n"
                                                                  : "\r";
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only CR LF pairs are replaced by the file's line ending; a lone CR or LF is copied
        // unchanged.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            lines += eol;
            ++i;
        } else {
            lines.push_back(text[i]);
        }
    }
    switch (format.encoding) {
    case FileEncoding::Utf8Bom:
        return "\xEF\xBB\xBF" + lines;
    case FileEncoding::Windows1252:
        return utf8_to_cp1252(lines);
    case FileEncoding::Utf8:
        break;
    }
    return lines;
}

// So "main.cpp" becomes "main.obak" and "Makefile" becomes "Makefile.obak".
fs::path backup_path(const fs::path& file) {
    fs::path b = file;
    if (file.has_extension())
        b.replace_extension(".obak");
    else
        b += ".obak";
    return b;
}

namespace {

// Writes `bytes` to a new temporary file beside `file`; its path, or an empty
// path with `error` set.
fs::path write_temporary(const fs::path& file, std::string_view bytes, std::string& error) {
    std::error_code ec;
    // The temporary file goes in the target's own folder ("." when the path has none), so the
    // rename that follows stays within that folder.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::random_device rd;
    const fs::path temp =
        dir / (".~" + file.filename().string() + "." + std::to_string(rd()) + ".tmp");
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // One check after flush catches a failed open as well as a failed write, and the partial file
    // is removed. On success the stream is closed by its destructor as the function returns,
    // before any caller renames the file.
    if (!out) {
        out.close();
        fs::remove(temp, ec);
        error = "Cannot write " + file.string();
        return {};
    }
    return temp;
}

} // namespace

bool write_file_atomically(const fs::path& file, std::string_view bytes, std::string& error) {
    const fs::path temp = write_temporary(file, bytes, error);
    if (temp.empty()) return false;
    std::error_code ec;
    // The temporary file takes the old file's permissions; errors here go unreported, since rename
    // resets ec and only its own failure counts.
    if (fs::exists(file, ec)) fs::permissions(temp, fs::status(file, ec).permissions(), ec);
    fs::rename(temp, file, ec);
    if (ec) {
        error = "Cannot replace " + file.string() + ": " + ec.message();
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}

bool save_with_backup(const fs::path& file, std::string_view bytes, std::string& error) {
    std::error_code ec;
    const fs::path temp = write_temporary(file, bytes, error);
    if (temp.empty()) return false;
    const fs::path backup = backup_path(file);
    const bool existed = fs::exists(file, ec);
    if (existed) {
        // The new file keeps the old one's permissions.
        fs::permissions(temp, fs::status(file, ec).permissions(), ec);
        // Only one backup is kept: an older one is removed before the old file takes its name, and
        // the rename resets ec, so only the rename's failure is reported.
        fs::remove(backup, ec);
        fs::rename(file, backup, ec);
        if (ec) {
            error = "Cannot create the backup " + backup.string() + ": " + ec.message();
            fs::remove(temp, ec);
            return false;
        }
    }
    // The temporary file is renamed only after the old one is out of the way, so the old content
    // is in the file or the backup at each step.
    fs::rename(temp, file, ec);
    if (ec) {
        error = "Cannot replace " + file.string() + ": " + ec.message();
        std::error_code ignored;
        if (existed) fs::rename(backup, file, ignored); // put the old version back
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}

} // namespace corvanta
