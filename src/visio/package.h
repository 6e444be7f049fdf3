// A Visio file as a package: a zip of named parts (read and written whole in
// memory with libzip), tied together by relationship parts and listed with
// their content types in "[Content_Types].xml".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvanta::visio {

inline constexpr char kContentTypesPart[] = "[Content_Types].xml";
inline constexpr char kRootRelsPart[] = "_rels/.rels";

inline constexpr char kNsVisio[] = "http://schemas.microsoft.com/office/visio/2012/main";
inline constexpr char kNsRelationships[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr char kNsPackageRels[] =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr char kNsContentTypes[] =
    "http://schemas.openxmlformats.org/package/2006/content-types";

inline constexpr char kRelDocument[] =
    "http://schemas.microsoft.com/visio/2010/relationships/document";
inline constexpr char kRelPages[] = "http://schemas.microsoft.com/visio/2010/relationships/pages";
inline constexpr char kRelPage[] = "http://schemas.microsoft.com/visio/2010/relationships/page";
inline constexpr char kRelMasters[] =
    "http://schemas.microsoft.com/visio/2010/relationships/masters";
inline constexpr char kRelMaster[] = "http://schemas.microsoft.com/visio/2010/relationships/master";
inline constexpr char kRelCoreProps[] =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr char kRelAppProps[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";

inline constexpr char kTypeDrawing[] = "application/vnd.ms-visio.drawing.main+xml";
inline constexpr char kTypeStencil[] = "application/vnd.ms-visio.stencil.main+xml";
inline constexpr char kTypeTemplate[] = "application/vnd.ms-visio.template.main+xml";
inline constexpr char kTypePages[] = "application/vnd.ms-visio.pages+xml";
inline constexpr char kTypePage[] = "application/vnd.ms-visio.page+xml";
inline constexpr char kTypeMasters[] = "application/vnd.ms-visio.masters+xml";
inline constexpr char kTypeMaster[] = "application/vnd.ms-visio.master+xml";
inline constexpr char kTypeRels[] = "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr char kTypeCoreProps[] =
    "application/vnd.openxmlformats-package.core-properties+xml";
inline constexpr char kTypeAppProps[] =
    "application/vnd.openxmlformats-officedocument.extended-properties+xml";

// Packages larger than this (unpacked, all parts together) are refused.
inline constexpr std::uint64_t kMaxPackageBytes = 512ull << 20;
inline constexpr std::size_t kMaxPackageParts = 10000;

// The parts of a package, by zip entry name (no leading '/'), in order.
struct Package {
    std::vector<std::pair<std::string, std::string>> parts;

    const std::string* find(std::string_view name) const;
    // Replaces the part's bytes, or appends the part.
    void put(std::string_view name, std::string bytes);
    bool has(std::string_view name) const { return find(name) != nullptr; }
};

// Reads a package from a file or from its bytes; false with `error` set when
// it is no zip, is damaged, or is too large.
bool read_package(const std::filesystem::path& file, Package& out, std::string& error);
bool read_package_bytes(std::string_view bytes, Package& out, std::string& error);

// The zip of the parts, "[Content_Types].xml" first, compressed; the same
// parts always give the same bytes.
bool write_package(const Package& package, std::string& bytes, std::string& error);

// ---------------------------------------------------------------------------
// Relationships
// ---------------------------------------------------------------------------

struct Relationship {
    std::string id;
    std::string type;
    std::string target; // as written
    bool external = false;
};

// The relationship part of a part: "visio/document.xml" has
// "visio/_rels/document.xml.rels".
std::string rels_part_of(std::string_view part);

// The part a target written in `source`'s relationships names ("" for the
// package root): relative to the source's folder, "." and ".." resolved.
std::string resolve_target(std::string_view source, std::string_view target);

// The target of `to` written relative to the folder of `from`.
std::string relative_target(std::string_view from, std::string_view to);

// The relationships of a part's rels text; false when it is not readable.
bool parse_relationships(std::string_view xml, std::vector<Relationship>& out, std::string& error);
std::string write_relationships(const std::vector<Relationship>& rels);

// An id ("rIdN") not used in `rels`.
std::string free_relationship_id(const std::vector<Relationship>& rels);

} // namespace corvanta::visio
