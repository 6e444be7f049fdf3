// Parse runs: which files are parsed, from disk or from editor text, in which
// order; source and header pairs; #include scheduling; and dropping and
// rebuilding a file's statements, with the files whose classes derive from
// classes that changed.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <set>
#include <system_error>
#include <unordered_set>

#include "browser/CppParser.h"
#include "browser/CppParserState.h"

namespace fs = std::filesystem;

namespace corvanta::browser {

namespace {

constexpr std::array<std::string_view, 5> kSourceExtensions = {".c", ".cpp", ".cc", ".cxx", ".c++"};
constexpr std::array<std::string_view, 5> kHeaderExtensions = {".h", ".hpp", ".hh", ".hxx", ".h++"};
// The partners looked for, in this order.
constexpr std::array<std::string_view, 4> kHeaderPartners = {".h", ".hpp", ".hh", ".hxx"};
constexpr std::array<std::string_view, 4> kSourcePartners = {".c", ".cpp", ".cc", ".cxx"};

// The extension keeps its dot and is lower-cased, so "Main.CPP" gives ".cpp"; a name without
// extension gives "", which IsHeaderFile accepts only with KnownCpp.
std::string lower_extension(std::string_view name) {
    std::string ext = fs::path(name).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool one_of(std::string_view s, const auto& list) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The error_code overload makes a missing or unreadable path return false instead of throwing;
// directories do not count as files.
bool file_exists(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// replace_extension swaps only the last extension, e.g. "src/a.cpp" tries "src/a.h", then
// "src/a.hpp" and so on; returns "" when none of them exists.
std::string first_existing(std::string_view name, const auto& extensions) {
    for (std::string_view ext : extensions) {
        fs::path p(name);
        p.replace_extension(ext);
        if (file_exists(p)) return p.string();
    }
    return {};
}

// When absolute() fails the given path is used as it is; lexically_normal folds "." and ".."
// without touching the disk.
std::string absolute_path(const fs::path& p) {
    std::error_code ec;
    const fs::path a = fs::absolute(p, ec);
    return (ec ? p : a).lexically_normal().string();
}

} // namespace

bool TCppParser::IsSourceFile(std::string_view FileName) {
    return one_of(lower_extension(FileName), kSourceExtensions);
}

bool TCppParser::IsHeaderFile(std::string_view FileName, bool KnownCpp) {
    const std::string ext = lower_extension(FileName);
    return one_of(ext, kHeaderExtensions) || (ext.empty() && KnownCpp);
}

// The partner half is "" when no partner file exists; a name that is neither source nor header
// gives (FileName, "").
std::pair<std::string, std::string> TCppParser::GetFilePair(std::string_view FileName,
                                                            bool KnownCpp) const {
    if (IsSourceFile(FileName)) return {std::string(FileName), GetHeaderFileName(FileName)};
    if (IsHeaderFile(FileName, KnownCpp))
        return {GetSourceFileName(FileName), std::string(FileName)};
    return {std::string(FileName), {}};
}

std::string TCppParser::GetHeaderFileName(std::string_view FileName) {
    return first_existing(FileName, kHeaderPartners);
}

std::string TCppParser::GetSourceFileName(std::string_view FileName) {
    return first_existing(FileName, kSourcePartners);
}

// Matches a directory prefix only at a path boundary: "/usr/include" matches
// "/usr/include/stdio.h" but not "/usr/include2/x.h", while a directory ending in '/' matches any
// name with that prefix. The comparison is case-sensitive and unnormalized.
bool TCppParser::IsSystemHeader(std::string_view FileName) const {
    for (const std::string& dir : SystemIncludeDirs) {
        if (dir.empty() || !FileName.starts_with(dir)) continue;
        if (dir.back() == '/' || FileName.size() == dir.size() || FileName[dir.size()] == '/')
            return true;
    }
    return false;
}

void TCppParser::ParseFile(const std::string& FileName, bool UserFile, bool Silent,
                           bool ResolveAfter, bool KnownCpp) {
    parse(FileName, nullptr, UserFile, Silent, ResolveAfter, KnownCpp);
}

void TCppParser::ParseText(const std::string& FileName, std::string_view Text, bool UserFile,
                           bool Silent, bool ResolveAfter, bool KnownCpp) {
    // parse takes a pointer to the text, where null means read from disk, so the view is copied
    // into a string that lives through the call.
    const std::string text(Text);
    parse(FileName, &text, UserFile, Silent, ResolveAfter, KnownCpp);
}

void TCppParser::parse(const std::string& FileName, const std::string* Text, bool UserFile,
                       bool Silent, bool ResolveAfter, bool KnownCpp) {
    // These early exits come before OnStartParsing, so no start or end event fires for a disabled
    // parser or a file that is not C/C++.
    if (!Enabled || !Tokenizer) return;
    if (!IsSourceFile(FileName) && !IsHeaderFile(FileName, KnownCpp)) return;
    if (!Silent && OnStartParsing) OnStartParsing();
    // Pairs the start event with an end event on every later exit path.
    auto end_parsing = [&] {
        if (!Silent && OnEndParsing) OnEndParsing();
    };
    const auto started = std::chrono::steady_clock::now();
    log("Parsing " + FileName);
    // A tokenizer exception ends the run before any statement, include record or scanned mark is
    // made.
    try {
        Tokenizer->Reset();
        if (Text)
            Tokenizer->TokenizeStream(*Text);
        else
            Tokenizer->TokenizeFile(FileName);
    } catch (const std::exception&) {
        end_parsing();
        return;
    }
    const std::vector<TToken>& tokens = Tokenizer->Tokens();
    if (tokens.empty()) {
        end_parsing();
        return;
    }

    // handle_include, resolve_include and the steps read file_, so they only work while a parse is
    // running.
    file_ = std::make_unique<FileState>();
    file_->name = FileName;
    file_->project_file = project_files_.contains(FileName);
    std::tie(file_->pair_source, file_->pair_header) = GetFilePair(FileName, KnownCpp);
    // The include record is appended before the steps run and kept as an index so handle_include
    // can append to it.
    includes_.push_back({FileName, {}});
    file_->includes_record = includes_.size() - 1;
    file_->is_header = IsHeaderFile(FileName, KnownCpp);
    file_->c_file = lower_extension(FileName) == ".c";
    file_->user_file = UserFile;
    // Room for the file's names up front: one statement for every few dozen
    // tokens is usual.
    file_->index = &by_file_[FileName];
    // References into an unordered_map's values stay valid when other keys are added, so these
    // pointers last the whole parse. Example: 6400 tokens reserve 200 name buckets and 100
    // unlinked buckets.
    file_->index->reserve(tokens.size() / 32);
    file_->unlinked = &unlinked_[FileName];
    file_->unlinked->reserve(tokens.size() / 64);
    const int count = static_cast<int>(tokens.size());
    if (OnFileProgress) OnFileProgress(FileName, count, 0);
    // A step exception is only logged; the file is then not marked scanned, though its include
    // record is still trimmed.
    try {
        run_steps(tokens);
        if (ResolveAfter) ResolveBases();
        if (OnFileProgress) OnFileProgress(FileName, 0, 0);
        mark_scanned(FileName);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        char done[64];
        // Milliseconds are shown as seconds: 1534.2 ms prints "Done in 1.534 seconds."
        std::snprintf(done, sizeof done, "Done in %2.3f seconds.", ms / 1000);
        log(done);
    } catch (const std::exception&) {
        log("Error scanning file " + FileName);
    }
    std::string& record = includes_[file_->includes_record].second;
    // Drops the comma handle_include leaves after the last path: "\"a.h\",\"b.h\"," becomes
    // "\"a.h\",\"b.h\"".
    if (!record.empty() && record.back() == ',') record.pop_back();
    file_.reset();
    end_parsing();
    // The run methods pass Silent as true and fire OnUpdate themselves once at the end.
    if (!Silent && OnUpdate) OnUpdate();
}

void TCppParser::mark_scanned(const std::string& file) {
    // The set removes duplicates; the vector keeps the order of first scanning.
    if (scanned_set_.insert(file).second) scanned_.push_back(file);
}

std::string TCppParser::IncludesOf(std::string_view FileName) const {
    // Linear search returning the first record for the file; invalidate removes a file's old
    // records before it is parsed again.
    for (const auto& [file, text] : includes_)
        if (file == FileName) return text;
    return {};
}

void TCppParser::invalidate(const std::string& file) {
    // Skips the empty name that GetFilePair gives for a missing partner.
    if (file.empty()) return;
    remove_statements_of(file);
    if (scanned_set_.erase(file)) std::erase(scanned_, file);
    std::erase_if(includes_, [&file](const auto& r) { return r.first == file; });
}

void TCppParser::ReparsePair(const std::string& FileName, std::string_view SourceText,
                             std::string_view HeaderText, bool UpdateView, bool KnownCpp) {
    if ((SourceText.empty() && HeaderText.empty()) || !Enabled) return;
    if (OnBusy) OnBusy();
    const auto [source, header] = GetFilePair(FileName, KnownCpp);
    // Cleared before the invalidations so that what reparse_dependants reads starts empty for this
    // run.
    invalidated_.Clear();
    invalidate(source);
    invalidate(header);
    // Clearing the queue means only includes found by this run's parses get scanned below.
    to_scan_.clear();
    to_scan_set_.clear();

    auto from_text = [&](const std::string& name, std::string_view text) {
        if (!name.empty()) ParseText(name, text, !IsSystemHeader(name), true, true, KnownCpp);
    };
    auto from_disk = [&](const std::string& name) {
        if (!name.empty()) ParseFile(name, !IsSystemHeader(name), true, true, KnownCpp);
    };
    // The header is always parsed before the source. With source text only, the header comes from
    // disk; with header text only, the source comes from disk.
    if (!SourceText.empty()) {
        if (!HeaderText.empty())
            from_text(header, HeaderText);
        else
            from_disk(header);
        from_text(source, SourceText);
    } else {
        from_text(header, HeaderText);
        from_disk(source);
    }

    if (OnStartParsing) OnStartParsing();
    // An exception here is swallowed so the end and update events still fire.
    try {
        ScanScheduledFiles();
        reparse_dependants({source, header});
    } catch (const std::exception&) {
        // The statements found so far stay; the end and update still follow.
    }
    if (OnEndParsing) OnEndParsing();
    if (UpdateView && OnUpdate) OnUpdate();
}

void TCppParser::ReparseFile(const std::string& FileName, bool InProject, bool UpdateView,
                             bool OnlyIfNotScanned) {
    if (!Enabled) return;
    if (OnlyIfNotScanned && scanned_set_.contains(FileName)) return;
    if (OnBusy) OnBusy();
    invalidated_.Clear();
    try {
        reparse_one(FileName, InProject);
        // KnownCpp is true so a name without extension counts as a header. The done set holds what
        // reparse_one parsed: the file, plus its header when it is a source.
        const auto [source, header] = GetFilePair(FileName, true);
        reparse_dependants({FileName, IsSourceFile(FileName) ? header : std::string()});
    } catch (const std::exception&) {
    }
    if (OnEndParsing) OnEndParsing();
    if (UpdateView && OnUpdate) OnUpdate();
}

// Invalidates and parses a file (with its header, for a source) from disk,
// then the files its includes schedule.
void TCppParser::reparse_one(const std::string& FileName, bool InProject) {
    auto [source, header] = GetFilePair(FileName, true);
    // For a header the source half is dropped, so only the header is parsed again; for a source
    // both halves are.
    if (!IsSourceFile(FileName)) source.clear();
    invalidate(source);
    invalidate(header);
    // Project membership is set before parsing because parse reads project_files_ for
    // FileState::project_file.
    for (const std::string* f : {&source, &header}) {
        if (f->empty()) continue;
        if (InProject)
            project_files_.insert(*f);
        else
            project_files_.erase(*f);
    }
    to_scan_.clear();
    to_scan_set_.clear();
    if (!header.empty()) ParseFile(header, !IsSystemHeader(header), true, true, true);
    if (!source.empty()) ParseFile(source, !IsSystemHeader(source), true, true, true);
    if (OnStartParsing) OnStartParsing();
    ScanScheduledFiles();
}

void TCppParser::ScanScheduledFiles() {
    std::vector<std::string> remaining;
    // An index loop, with the entry copied, because ParseFile can append to to_scan_ through
    // schedule; files added this way are parsed in the same pass and the total passed to progress
    // grows.
    for (std::size_t k = 0; k < to_scan_.size(); ++k) {
        const std::string entry = to_scan_[k];
        if (OnTotalProgress) OnTotalProgress(entry, static_cast<int>(to_scan_.size()), 1);
        // Entries already scanned when reached are the only ones left in the queue afterwards.
        if (scanned_set_.contains(entry)) {
            remaining.push_back(entry);
            continue;
        }
        // Removed from the set before parsing, so a file whose parse fails (and is not marked
        // scanned) can be scheduled again later.
        to_scan_set_.erase(entry);
        ParseFile(entry, !IsSystemHeader(entry), true, true, true);
    }
    to_scan_ = std::move(remaining);
    to_scan_set_ = {to_scan_.begin(), to_scan_.end()};
}

// The files of classes that derive from a class removed by the last
// invalidation, sorted and without duplicates; IDs compare whole.
std::vector<std::string> TCppParser::dependant_files() const {
    // std::set gives the result sorted and without duplicates.
    std::set<std::string> files;
    if (!invalidated_.Count()) return {};
    std::unordered_set<int> ids;
    for (int k = 0; k < invalidated_.Count(); ++k) ids.insert(invalidated_[k]);
    for (const auto& s : statements_) {
        std::string_view list = s->InheritsFromIDs;
        // Walks a list like "12,40" one ID at a time; from_chars must consume the whole item, so
        // "12x" or " 40" never match. The first match adds the file and stops.
        while (!list.empty()) {
            const std::size_t comma = list.find(',');
            const std::string_view id = list.substr(0, comma);
            int value = 0;
            const auto [p, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
            if (ec == std::errc() && p == id.data() + id.size() && ids.contains(value)) {
                files.insert(s->FileName);
                break;
            }
            if (comma == std::string_view::npos) break;
            list.remove_prefix(comma + 1);
        }
    }
    return {files.begin(), files.end()};
}

// Re-parses the dependants, and theirs in turn, each file once: a work list
// with the files done so far, so that a cycle of classes ends.
void TCppParser::reparse_dependants(std::unordered_set<std::string> done) {
    // done is taken by value and seeded by the caller with files already parsed; after each parse,
    // collect adds the dependants of what that parse removed, and a file met again is skipped, so
    // a cycle of classes ends.
    std::deque<std::string> work;
    auto collect = [&] {
        for (std::string& f : dependant_files()) work.push_back(std::move(f));
        invalidated_.Clear();
    };
    collect();
    while (!work.empty()) {
        const std::string file = std::move(work.front());
        work.pop_front();
        if (!done.insert(file).second) continue;
        reparse_one(file, project_files_.contains(file));
        collect();
    }
}

std::string TCppParser::resolve_include(const std::string& name, bool& found) const {
    found = true;
    // Looked up in order: the including file's directory, ProjectDir, then the include
    // directories.
    const fs::path current_dir = fs::path(file_->name).parent_path();
    if (const fs::path p = current_dir / name; file_exists(p)) return absolute_path(p);
    if (!ProjectDir.empty())
        if (const fs::path p = fs::path(ProjectDir) / name; file_exists(p)) return absolute_path(p);
    fs::path hit;
    // System directories are searched first, then project ones, and a project hit replaces a
    // system hit: "x.h" in both "/sys" and "/proj/inc" resolves to "/proj/inc/x.h". Within one
    // list the first directory wins.
    for (const auto* dirs : {&SystemIncludeDirs, &ProjectIncludeDirs}) {
        for (const std::string& dir : *dirs) {
            if (const fs::path p = fs::path(dir) / name; file_exists(p)) {
                hit = p; // a project directory's hit replaces a system one
                break;
            }
        }
    }
    if (!hit.empty()) return absolute_path(hit);
    found = false;
    // When nothing exists, found is false and the name is made absolute against the working
    // directory.
    return absolute_path(name);
}

void TCppParser::handle_include(const std::string& name, int line, int level) {
    bool found = false;
    const std::string path = resolve_include(name, found);
    if (!found) log("File " + name + " not found...");
    // The path is recorded even when the file was not found.
    includes_[file_->includes_record].second += "\"" + path + "\",";
    // A missing file is recorded but not scheduled: there is nothing to parse.
    if (!found) return;
    const bool system = IsSystemHeader(path);
    // Only headers of the enabled kind, system or local, are queued.
    if ((system && ParseGlobalHeaders) || (!system && ParseLocalHeaders)) {
        schedule(path);
        log_statement("-P-", line, level, "#INCLUDE " + name + " (scheduled to be scanned)");
    }
}

void TCppParser::schedule(const std::string& file) {
    std::string source;
    std::string header;
    // A source include also queues its partner header, header first; KnownCpp lets extensionless
    // names such as "vector" count as headers. Names already queued or scanned are skipped.
    if (IsSourceFile(file))
        std::tie(source, header) = GetFilePair(file);
    else if (IsHeaderFile(file, true))
        header = file;
    for (const std::string* f : {&header, &source}) {
        if (f->empty() || to_scan_set_.contains(*f) || scanned_set_.contains(*f)) continue;
        to_scan_.push_back(*f);
        to_scan_set_.insert(*f);
    }
}

} // namespace corvanta::browser
