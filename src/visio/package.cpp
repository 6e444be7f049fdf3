/*
 * Package keeps its parts as an ordered list of name and bytes, looked up by exact name.
 * read_package_bytes unzips a buffer into parts under limits on count and total size, read_package
 * reads a file into such a buffer first, and write_package zips the parts back into bytes with the
 * content types first and one fixed time on every entry. The relationship helpers build a part's
 * .rels path, resolve and relativize targets by path segments, and read and write the relationship
 * XML through xmldoc.
 */
#include "visio/package.h"

#include <zip.h>

#include <fstream>
#include <memory>

#include "visio/xmldoc.h"

namespace corvanta::visio {

// Linear search; the first part of that name wins.
const std::string* Package::find(std::string_view name) const {
    for (const auto& [n, bytes] : parts)
        if (n == name) return &bytes;
    return nullptr;
}

// Replacing keeps the part's place in the list, which is also its place in the written zip; new
// names go at the end.
void Package::put(std::string_view name, std::string bytes) {
    for (auto& [n, b] : parts) {
        if (n == name) {
            b = std::move(bytes);
            return;
        }
    }
    parts.emplace_back(std::string(name), std::move(bytes));
}

// ---------------------------------------------------------------------------
// Zip
// ---------------------------------------------------------------------------

namespace {

// The message is copied before zip_error_fini releases the error.
std::string zip_message(zip_error_t* e) {
    std::string m = zip_error_strerror(e);
    zip_error_fini(e);
    return m;
}

struct ArchiveCloser {
    // zip_discard closes without writing, which every early return wants; write_package releases
    // the handle after a successful zip_close.
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// A fixed time for every entry, so that a package's bytes depend only on its
// parts (1 January 2020).
constexpr time_t kEntryTime = 1577836800;

} // namespace

bool read_package_bytes(std::string_view bytes, Package& out, std::string& error) {
    out.parts.clear();
    zip_error_t ze;
    zip_error_init(&ze);
    // libzip neither copies nor frees the buffer, so bytes must outlive the archive, which is
    // destroyed before this function returns.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
    if (!src) {
        error = zip_message(&ze);
        return false;
    }
    Archive zip(zip_open_from_source(src, ZIP_RDONLY, &ze));
    if (!zip) {
        // The archive did not take the source when opening failed, so it is freed here.
        zip_source_free(src);
        error = "not a readable zip package (" + zip_message(&ze) + ")";
        return false;
    }
    zip_error_fini(&ze);
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    // A negative count or more than kMaxPackageParts entries is rejected before any part is read.
    if (count < 0 || static_cast<std::uint64_t>(count) > kMaxPackageParts) {
        error = "the package holds too many parts";
        return false;
    }
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
            error = "a part of the package cannot be read";
            return false;
        }
        std::string name = st.name;
        // Entries named with a trailing '/' are folders; they hold no part and add nothing to the
        // total.
        if (!name.empty() && name.back() == '/') continue; // a folder entry
        // The running total of stated sizes is checked before the part's buffer is allocated.
        total += st.size;
        if (total > kMaxPackageBytes) {
            error = "the package is too large";
            return false;
        }
        std::string data(static_cast<std::size_t>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0);
        if (!f) {
            error = "part " + name + " cannot be opened: " + zip_strerror(zip.get());
            return false;
        }
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        // A read error or fewer bytes than the stated size counts as damage.
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
            error = "part " + name + " is damaged";
            return false;
        }
        out.parts.emplace_back(std::move(name), std::move(data));
    }
    return true;
}

bool read_package(const std::filesystem::path& file, Package& out, std::string& error) {
    std::error_code ec;
    // The size is checked before reading so that an oversized file is never loaded.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.string() + ": " + ec.message();
        return false;
    }
    if (size > kMaxPackageBytes) {
        error = file.string() + " is too large";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        error = "cannot read " + file.string();
        return false;
    }
    if (!read_package_bytes(bytes, out, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool write_package(const Package& package, std::string& bytes, std::string& error) {
    zip_error_t ze;
    zip_error_init(&ze);
    // An empty growable buffer source receives the archive; ZIP_TRUNCATE starts it with no
    // entries.
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!src) {
        error = zip_message(&ze);
        return false;
    }
    Archive zip(zip_open_from_source(src, ZIP_TRUNCATE, &ze));
    if (!zip) {
        zip_source_free(src);
        error = zip_message(&ze);
        return false;
    }
    zip_error_fini(&ze);
    // The content types come first, then the parts in their order.
    std::vector<const std::pair<std::string, std::string>*> order;
    for (const auto& p : package.parts)
        if (p.first == kContentTypesPart) order.push_back(&p);
    for (const auto& p : package.parts)
        if (p.first != kContentTypesPart) order.push_back(&p);
    for (const auto* p : order) {
        // The part's bytes are referenced, not copied, so package must stay alive through
        // zip_close, which runs in this function.
        zip_source_t* part = zip_source_buffer(zip.get(), p->second.data(), p->second.size(), 0);
        if (!part) {
            error = zip_strerror(zip.get());
            return false;
        }
        const zip_int64_t index = zip_file_add(zip.get(), p->first.c_str(), part, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add did not take the source when it failed, so it is freed here.
            zip_source_free(part);
            error = "part " + p->first + ": " + zip_strerror(zip.get());
            return false;
        }
        const auto i = static_cast<zip_uint64_t>(index);
        // Deflate at level 6 and the fixed kEntryTime make the same parts always zip to the same
        // bytes.
        if (zip_set_file_compression(zip.get(), i, ZIP_CM_DEFLATE, 6) != 0 ||
            zip_file_set_mtime(zip.get(), i, kEntryTime, 0) != 0) {
            error = zip_strerror(zip.get());
            return false;
        }
    }
    // zip_close would free src; the extra reference keeps it so the written archive can be read
    // back.
    zip_source_keep(src);
    if (zip_close(zip.get()) != 0) {
        error = zip_strerror(zip.get());
        zip_source_free(src);
        return false;
    }
    // zip_close already freed the handle, so it is released to stop the deleter from discarding it
    // again.
    zip.release(); // closed
    bool ok = zip_source_open(src) == 0;
    if (ok) {
        // The archive's size is found by seeking to the end and asking the position, then seeking
        // back to the start.
        ok = zip_source_seek(src, 0, SEEK_END) == 0;
        const zip_int64_t size = ok ? zip_source_tell(src) : -1;
        ok = ok && size >= 0 && zip_source_seek(src, 0, SEEK_SET) == 0;
        if (ok) {
            bytes.assign(static_cast<std::size_t>(size), '\0');
            ok = zip_source_read(src, bytes.data(), static_cast<zip_uint64_t>(size)) == size;
        }
        zip_source_close(src);
    }
    // Gives up the reference taken by zip_source_keep.
    zip_source_free(src);
    if (!ok) error = "the package could not be assembled";
    return ok;
}

// ---------------------------------------------------------------------------
// Relationships
// ---------------------------------------------------------------------------

std::string rels_part_of(std::string_view part) {
    // Example: "visio/document.xml" gives "visio/_rels/document.xml.rels"; a part with no slash
    // such as "x.xml" gives "_rels/x.xml.rels".
    const std::size_t slash = part.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? "" : part.substr(0, slash + 1);
    const std::string_view name = slash == std::string_view::npos ? part : part.substr(slash + 1);
    return std::string(folder) + "_rels/" + std::string(name) + ".rels";
}

namespace {

// Example: "a/./b/../c" gives a and c; a ".." with nothing before it is ignored, and empty
// segments from a leading or doubled '/' are skipped.
std::vector<std::string> segments(std::string_view path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view s = path.substr(start, end - start);
        if (s == "..") {
            if (!out.empty()) out.pop_back();
        } else if (!s.empty() && s != ".") {
            out.emplace_back(s);
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

// The folder keeps its trailing '/', so a plain file name can be appended; a part with no slash
// has an empty folder.
std::string folder_of(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

} // namespace

std::string resolve_target(std::string_view source, std::string_view target) {
    // A target starting with '/' is taken from the package root, any other from the source's
    // folder. Example: source "visio/document.xml" with target "../docProps/app.xml" joins to
    // "visio/../docProps/app.xml" and resolves to "docProps/app.xml", with no leading slash.
    const std::string joined = !target.empty() && target[0] == '/'
                                   ? std::string(target)
                                   : folder_of(source) + std::string(target);
    std::string out;
    for (const std::string& s : segments(joined)) {
        if (!out.empty()) out += '/';
        out += s;
    }
    return out;
}

std::string relative_target(std::string_view from, std::string_view to) {
    const std::vector<std::string> a = segments(folder_of(from));
    const std::vector<std::string> b = segments(to);
    std::size_t common = 0;
    while (common < a.size() && common + 1 < b.size() && a[common] == b[common]) ++common;
    std::string out;
    for (std::size_t i = common; i < a.size(); ++i) out += "../";
    for (std::size_t i = common; i < b.size(); ++i) {
        out += b[i];
        if (i + 1 < b.size()) out += '/';
    }
    return out;
}

bool parse_relationships(std::string_view xml, std::vector<Relationship>& out, std::string& error) {
    out.clear();
    const auto root = parse_xml(xml, error);
    if (!root) return false;
    // Missing attributes leave empty strings; only a TargetMode of "External" sets external.
    for (const XmlNode* r : root->children_named("Relationship")) {
        Relationship rel;
        if (const std::string* v = r->attr("Id")) rel.id = *v;
        if (const std::string* v = r->attr("Type")) rel.type = *v;
        if (const std::string* v = r->attr("Target")) rel.target = *v;
        if (const std::string* v = r->attr("TargetMode")) rel.external = *v == "External";
        out.push_back(std::move(rel));
    }
    return true;
}

std::string write_relationships(const std::vector<Relationship>& rels) {
    XmlNode root("Relationships");
    root.set_attr("xmlns", kNsPackageRels);
    for (const Relationship& r : rels) {
        XmlNode& e = root.add_child("Relationship");
        e.set_attr("Id", r.id);
        e.set_attr("Type", r.type);
        e.set_attr("Target", r.target);
        // TargetMode is written only for external targets.
        if (r.external) e.set_attr("TargetMode", "External");
    }
    return write_xml(root);
}

std::string free_relationship_id(const std::vector<Relationship>& rels) {
    // The search starts at the count plus one; with rId1 and rId2 in use it returns "rId3" at
    // once, and at most as many candidates are taken as there are relationships, so the loop ends.
    for (std::size_t n = rels.size() + 1;; ++n) {
        const std::string id = "rId" + std::to_string(n);
        bool used = false;
        for (const Relationship& r : rels) used = used || r.id == id;
        if (!used) return id;
    }
}

} // namespace corvanta::visio
