// The rules behind the file commands that need no window: the texts of the
// file questions, the C/C++ file kinds, the recent-files list, the proposed
// name of a bitmap export, and reading and writing a document's file in its
// own encoding and line endings.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/textfile.h"

namespace corvanta::app {

inline constexpr char kFileNotFound[] = "file not found:";
inline constexpr char kOverwriteQuestion[] = "Do you want to overwrite the existing file :";
inline constexpr char kOverwriteCaption[] = "Warning";
inline constexpr char kSaveQuestion[] = "Save to'%s'?";
inline constexpr char kNewFileName[] = "new file";
inline constexpr char kSampleFile[] = "sample.cpp";
inline constexpr int kSampleLine = 45;
inline constexpr int kSampleLevelItem = 3;
inline constexpr int kRecentFilesCapacity = 2;

// The save question for a document named `file_name` (empty for a new one).
QString save_question_text(const QString& file_name);

// C/C++ file kinds as the class browser's parser tells them, by the lower-cased
// extension; the values are those of a document's cppKind.
enum class CppKind : std::uint8_t { source = 0, header = 1, other = 3 };
CppKind cpp_kind_of(const QString& file_name);

// The existing partner of a source file (".h", else ".hpp") or of a header
// (".c", else ".cpp", else ".cc"); empty when there is none.
QString paired_file(const QString& file_name);

// True when both names lead to the same file, compared as the file system
// compares names (case-sensitive where it is).
bool same_file(const QString& a, const QString& b);

// The file name without its folder.
QString file_title(const QString& file_name);

// The name the bitmap export proposes for a chart at `level` (a level index):
// the file name, ".layer", level - 1, ".bmp".
QString bitmap_export_name(const QString& file_name, int level);
// The same with another extension (".svg"), for the other chart exports.
QString chart_export_name(const QString& file_name, int level, const QString& extension);

// The most recent file first, at most kRecentFilesCapacity names.
class TRecentFiles {
  public:
    // Moves a listed name to the front, or inserts a new one there and drops
    // the oldest beyond the capacity. An empty name changes nothing.
    void add(const QString& file_name);
    void set_files(const QStringList& files);
    const QStringList& files() const { return files_; }

  private:
    QStringList files_;
};

// A source file as the editor shows it: UTF-8 lines joined with CR LF, and how
// the file itself was written, so that saving writes it back the same way.
struct DocumentFile {
    std::string text;
    TextFileFormat format;
};

// Reads a whole file; none with `error` set when it cannot be read.
std::optional<DocumentFile> read_document_file(const QString& file_name, QString& error);

// Writes `bytes` as the whole file through a temporary file that replaces it
// once complete: a failed write leaves an old file untouched. False with
// `error` set when it cannot be written.
bool write_whole_file(const QString& file_name, const QByteArray& bytes, QString& error);

// Writes the editor text in the file's format. The previous file becomes its
// backup (extension ".obak"); the new text is complete on disk before either
// file is touched, so a failure loses neither version.
bool write_document_file(const QString& file_name, std::string_view text,
                         const TextFileFormat& format, QString& error);

} // namespace corvanta::app
