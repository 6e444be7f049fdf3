/*
 * Holds the file-name and file-content helpers of the main window. It sorts C/C++ names by
 * extension and finds a source's header or a header's source on disk. It also tests whether two
 * names denote one file, builds chart export names, keeps a most-recent-first file list, and reads
 * or writes documents. Documents are decoded and encoded, and written either with a backup or
 * atomically. extension_of is the base that cpp_kind_of and without_extension build on, and
 * paired_file combines the two.
 */
#include "app/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <filesystem>

namespace corvanta::app {

namespace {

struct KindOfExtension {
    std::string_view extension; // lower case, with its dot; empty for none
    CppKind kind;
};

// Matched against the lower-cased extension. The empty entry makes a name with no extension count
// as a header.
constexpr std::array<KindOfExtension, 6> kCppKinds = {{
    {".cpp", CppKind::source},
    {".c", CppKind::source},
    {".cc", CppKind::source},
    {".h", CppKind::header},
    {".hpp", CppKind::header},
    {"", CppKind::header},
}};

// Tried in order; the first that exists is the partner.
constexpr std::array<std::string_view, 2> kHeaderExtensions = {".h", ".hpp"};
constexpr std::array<std::string_view, 3> kSourceExtensions = {".c", ".cpp", ".cc"};

// The extension with its dot, empty when the name has none.
QString extension_of(const QString& file_name) {
    // Takes the file title first, so a dot in a folder name is never read as an extension:
    // "dir.v2/readme" has none.
    const QString name = file_title(file_name);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString without_extension(const QString& file_name) {
    // Cuts the extension off the full name: "src/a.CPP" gives "src/a".
    return file_name.left(file_name.size() - extension_of(file_name).size());
}

template <std::size_t N>
QString first_existing(const QString& stem, const std::array<std::string_view, N>& extensions) {
    for (std::string_view ext : extensions) {
        const QString candidate =
            stem + QString::fromLatin1(ext.data(), static_cast<qsizetype>(ext.size()));
        // isFile skips directories that happen to carry a candidate name.
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    return {};
}

} // namespace

QString save_question_text(const QString& file_name) {
    QString text = QString::fromLatin1(kSaveQuestion);
    return text.replace(QStringLiteral("%s"),
                        file_name.isEmpty() ? QString::fromLatin1(kNewFileName) : file_name);
}

CppKind cpp_kind_of(const QString& file_name) {
    const QString ext = extension_of(file_name).toLower();
    for (const KindOfExtension& k : kCppKinds)
        if (ext == QLatin1String(k.extension.data(), static_cast<qsizetype>(k.extension.size())))
            return k.kind;
    return CppKind::other;
}

// For "x.cpp" it tries x.h, then x.hpp; for "x.h" it tries x.c, x.cpp, then x.cc. The result is
// empty for other kinds, or when no candidate exists.
QString paired_file(const QString& file_name) {
    const QString stem = without_extension(file_name);
    switch (cpp_kind_of(file_name)) {
    case CppKind::source:
        return first_existing(stem, kHeaderExtensions);
    case CppKind::header:
        return first_existing(stem, kSourceExtensions);
    case CppKind::other:
        break;
    }
    return {};
}

bool same_file(const QString& a, const QString& b) {
    // An empty name never matches anything, not even another empty name.
    if (a.isEmpty() || b.isEmpty()) return false;
    const QFileInfo fa(a), fb(b);
    // Existing files through their real paths (links, "." and ".." resolved);
    // names of files that are gone by their cleaned absolute paths.
    const bool exist = fa.exists() && fb.exists();
    // Canonical paths are used only when both files exist. Otherwise both sides use cleaned
    // absolute paths, so the two paths are always of the same kind.
    const QString pa = exist ? fa.canonicalFilePath() : QDir::cleanPath(fa.absoluteFilePath());
    const QString pb = exist ? fb.canonicalFilePath() : QDir::cleanPath(fb.absoluteFilePath());
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // On these platforms names that differ only in case are treated as the same file.
    return pa.compare(pb, Qt::CaseInsensitive) == 0;
#else
    return pa == pb;
#endif
}

QString file_title(const QString& file_name) {
    return QFileInfo(file_name).fileName();
}

QString bitmap_export_name(const QString& file_name, int level) {
    return chart_export_name(file_name, level, QStringLiteral(".bmp"));
}

QString chart_export_name(const QString& file_name, int level, const QString& extension) {
    // The number is the level minus one: level 3 of "a.cpp" with ".png" gives "a.cpp.layer2.png".
    return file_name + QStringLiteral(".layer") + QString::number(level - 1) + extension;
}

// An empty name is ignored. An entry naming the same file is removed, so re-adding it moves it to
// the front instead of duplicating it. The oldest entries are then trimmed to
// kRecentFilesCapacity.
void TRecentFiles::add(const QString& file_name) {
    if (file_name.isEmpty()) return;
    for (qsizetype i = 0; i < files_.size(); ++i) {
        if (same_file(files_[i], file_name)) {
            files_.removeAt(i);
            break;
        }
    }
    files_.prepend(file_name);
    while (files_.size() > kRecentFilesCapacity) files_.removeLast();
}

void TRecentFiles::set_files(const QStringList& files) {
    files_.clear();
    // Oldest first, so the first name ends up in front.
    for (qsizetype i = files.size() - 1; i >= 0; --i) add(files[i]);
}

std::optional<DocumentFile> read_document_file(const QString& file_name, QString& error) {
    QFile file(file_name);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open file \"%1\". %2").arg(file_name, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // A read error is checked after readAll, because readAll alone does not report one.
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Cannot read file \"%1\". %2").arg(file_name, file.errorString());
        return std::nullopt;
    }
    DecodedText decoded = decode_text_file(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // The detected format is kept with the text so the document can later be written back in the
    // same form.
    return DocumentFile{std::move(decoded.text), decoded.format};
}

bool write_document_file(const QString& file_name, std::string_view text,
                         const TextFileFormat& format, QString& error) {
    const std::string bytes = encode_text_file(text, format);
    std::string why;
    // The name is converted to the platform's file-name encoding before it becomes a filesystem
    // path. On failure the writer's reason becomes the error text.
    if (save_with_backup(std::filesystem::path(QFile::encodeName(file_name).toStdString()), bytes,
                         why))
        return true;
    error = QString::fromStdString(why);
    return false;
}

bool write_whole_file(const QString& file_name, const QByteArray& bytes, QString& error) {
    std::string why;
    // Unlike write_document_file, this writes the bytes unchanged and keeps no backup.
    if (write_file_atomically(
            std::filesystem::path(QFile::encodeName(file_name).toStdString()),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), why))
        return true;
    error = QString::fromStdString(why);
    return false;
}

} // namespace corvanta::app
