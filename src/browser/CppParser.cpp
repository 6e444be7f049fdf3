// The statement store: adding, linking, looking up, resolving base classes and
// removing statements, with indexes by file and name, by ID and by class name
// so that none of these scans the whole list.
#include "browser/CppParser.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "browser/CppNames.h"
#include "browser/CppParserState.h"

namespace corvanta::browser {

namespace {

// The index is the enumerator's value, so this order follows TStatementKind. KindName maps any
// value past the end to "Unknown", and ScopeName likewise maps to "none".
constexpr std::array<std::string_view, 9> kKindNames = {
    "Class",   "Function", "Constructor",  "Destructor", "Variable",
    "Typedef", "Enum",     "Preprocessor", "Unknown",
};

constexpr std::array<std::string_view, 5> kScopeNames = {
    "public", "published", "private", "protected", "none",
};

bool function_kind(TStatementKind k) {
    return k == TStatementKind::skFunction || k == TStatementKind::skConstructor ||
           k == TStatementKind::skDestructor;
}

// Kinds found by name through the index: the parse looks up classes (class
// heads) and functions (pairing halves), never variables or enumerators.
bool indexed_by_name(TStatementKind k) {
    return k == TStatementKind::skClass || function_kind(k);
}

// Lets a lookup for skFunction still find a statement that StoreStatement or link has turned into
// a constructor or destructor, and the reverse.
bool same_kind_group(TStatementKind a, TStatementKind b) {
    return function_kind(a) ? function_kind(b) : a == b;
}

template <class T> void erase_value(std::vector<T>& v, const T& value) {
    // Removes only the first occurrence.
    const auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end()) v.erase(it);
}

std::vector<std::string_view> split_commas(std::string_view s) {
    std::vector<std::string_view> parts;
    // Empty parts are dropped and blanks are kept: "A,,B," gives "A" and "B".
    while (!s.empty()) {
        const std::size_t comma = s.find(',');
        const std::string_view part = s.substr(0, comma);
        if (!part.empty()) parts.push_back(part);
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    return parts;
}

} // namespace

TCppParser::TCppParser() = default;
TCppParser::~TCppParser() = default;

std::string_view TCppParser::KindName(TStatementKind Kind) {
    const auto i = static_cast<std::size_t>(Kind);
    return i < kKindNames.size() ? kKindNames[i] : kKindNames.back();
}

std::string_view TCppParser::ScopeName(TStatementClassScope Scope) {
    const auto i = static_cast<std::size_t>(Scope);
    return i < kScopeNames.size() ? kScopeNames[i] : kScopeNames.back();
}

int TCppParser::StoreStatement(TStatement s, bool NoLink) {
    // Leading '&' and '*' move from Command to Type in order: Command "*&p" with Type "int"
    // becomes "p" and "int*&".
    std::size_t marks = 0;
    while (marks < s.Command.size() && (s.Command[marks] == '&' || s.Command[marks] == '*'))
        s.Type += s.Command[marks++];
    s.Command.erase(0, marks);

    s.ShortName = s.Command;
    // For a qualified function, ShortName is what follows the last "::" and the owner is the
    // qualifier's last part. "ns::Foo::bar" gives owner "Foo" and name "bar"; "Foo::Foo" becomes a
    // constructor and "Foo::~Foo" a destructor.
    if (s.Kind == TStatementKind::skFunction) {
        const std::size_t q = qualifier_end(s.Command);
        if (q != std::string::npos) {
            const std::string_view owner = unqualified(std::string_view(s.Command).substr(0, q));
            s.ShortName = s.Command.substr(q + 2);
            if (s.ShortName == owner)
                s.Kind = TStatementKind::skConstructor;
            else if (s.ShortName.size() == owner.size() + 1 && s.ShortName[0] == '~' &&
                     std::string_view(s.ShortName).substr(1) == owner)
                s.Kind = TStatementKind::skDestructor;
        }
    }

    // A function's class, for pairing its halves.
    const std::string own_class = function_kind(s.Kind) ? class_of(s) : std::string();
    // When a partner half is found, the new statement is not stored at all. Its line, file and
    // body go into the partner, whose ID is returned.
    if (!NoLink) {
        if (TStatement* found = find_link_partner(s, own_class)) {
            link(*found, s);
            return found->ID;
        }
    }

    // Raising next_id_ past any ID the caller supplied keeps later fresh IDs from colliding with
    // it.
    if (s.ID < 0) s.ID = next_id_++;
    next_id_ = std::max(next_id_, s.ID + 1);
    // Until it is linked, a statement's linked position is its own, so the declaration and
    // implementation helpers give the same place.
    s.LinkedLine = s.Line;
    s.LinkedFileName = s.FileName;
    // Visibility is kept only for statements of user files while a file is being parsed. With no
    // current file, nothing is in the project.
    s.Visible = s.Visible && (!file_ || file_->user_file);
    s.InProject = file_ && file_->project_file;
    s.Node = nullptr;
    const int id = s.ID;
    add_statement(std::move(s), own_class);
    return id;
}

TStatement* TCppParser::add_statement(TStatement&& s, const std::string& own_class) {
    auto owned = std::make_unique<TStatement>(std::move(s));
    TStatement* st = owned.get();
    // seq_ only grows and statements_ is appended in the same order, so the list stays sorted by
    // seq_. position_of and the early break in LookupStatement depend on that order.
    st->seq_ = next_seq_++;
    // Statements of the file being parsed go to its index without a lookup.
    NameIndex& names = file_ && file_->index && st->FileName == file_->name
                           ? *file_->index
                           : by_file_[st->FileName];
    // The current file's name index is looked up once, and its address is cached in file_ for the
    // file's later statements.
    if (file_ && !file_->index && st->FileName == file_->name) file_->index = &names;
    if (indexed_by_name(st->Kind)) names[st->ShortName].push_back(st);
    const auto id = static_cast<std::size_t>(st->ID);
    if (id >= id_first_.size()) {
        id_first_.resize(id + 1, nullptr);
        id_last_.resize(id + 1, nullptr);
    }
    (id_last_[id] ? id_last_[id]->next_same_id_ : id_first_[id]) = st;
    id_last_[id] = st;
    if (st->Kind == TStatementKind::skClass) {
        classes_by_name_[class_key(st->ShortName)].push_back(st);
        // Tells ResolveBases it has new class names to try.
        classes_changed_ = true;
    }
    if (function_kind(st->Kind)) {
        // A function half waits in its file's unlinked index under its name and class until
        // find_link_partner pairs it.
        st->link_key_ = link_key(st->ShortName, own_class);
        (*unlinked_of(st->FileName, true))[st->link_key_].push_back(st);
    }
    if (file_) file_->last_stored_id = st->ID;
    statements_.push_back(std::move(owned));
    return st;
}

int TCppParser::position_of(const TStatement* s) const {
    if (!s) return -1;
    // A binary search on seq_ turns a statement pointer into its list position. Null, or a pointer
    // no longer in the list, gives -1.
    const auto it = std::lower_bound(
        statements_.begin(), statements_.end(), s->seq_,
        [](const std::unique_ptr<TStatement>& a, std::uint64_t seq) { return a->seq_ < seq; });
    return it != statements_.end() && it->get() == s ? static_cast<int>(it - statements_.begin())
                                                     : -1;
}

const TStatement* TCppParser::first_with_id(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < id_first_.size()
               ? id_first_[static_cast<std::size_t>(id)]
               : nullptr;
}

int TCppParser::IndexOfStatementID(int ID) const {
    return position_of(first_with_id(ID));
}

int TCppParser::LookupStatement(std::string_view Name, TStatementKind Kind, bool CheckParent,
                                int ParentID) const {
    if (!file_) return -1;
    const TStatement* best = nullptr;
    if (!indexed_by_name(Kind)) {
        // Kinds the parse never looks up by name are not indexed.
        for (auto it = statements_.rbegin(); it != statements_.rend() && !best; ++it) {
            // The scan runs newest first and covers only the current pair's source and header, so
            // the latest match there wins.
            const TStatement& s = **it;
            if (s.Command == Name && s.Kind == Kind && (!CheckParent || s.ParentID == ParentID) &&
                (s.FileName == file_->pair_source || s.FileName == file_->pair_header))
                best = &s;
        }
        return position_of(best);
    }
    const std::string name(Name);
    // The index is keyed by ShortName, so a qualified name like "A::f" is looked for under "A::f"
    // and then under "f". Command must still equal the full name.
    std::string short_name = name;
    if (const std::size_t q = qualifier_end(name); q != std::string::npos)
        short_name = name.substr(q + 2);
    for (const std::string* file : {&file_->pair_source, &file_->pair_header}) {
        if (file->empty()) continue;
        const auto f = by_file_.find(*file);
        if (f == by_file_.end()) continue;
        for (const std::string* key : {&name, static_cast<const std::string*>(&short_name)}) {
            const auto bucket = f->second.find(*key);
            if (bucket == f->second.end()) continue;
            for (auto it = bucket->second.rbegin(); it != bucket->second.rend(); ++it) {
                const TStatement* s = *it;
                // Buckets hold statements in storage order. Scanning from the newest, once an
                // entry is older than the best match from an earlier file or key, no entry after
                // it can win.
                if (best && s->seq_ < best->seq_) break;
                if (s->Command == name && same_kind_group(s->Kind, Kind) &&
                    (!CheckParent || s->ParentID == ParentID)) {
                    best = s;
                    break;
                }
            }
            // For an unqualified name both keys are the same, so the same bucket would be searched
            // twice.
            if (key == &name && short_name == name) break;
        }
    }
    return position_of(best);
}

// The class a function belongs to: its enclosing class, else the last part
// of its qualifier; empty for a free function.
std::string TCppParser::class_of(const TStatement& s) const {
    // ParentID -1 means no enclosing class. A parent ID with no stored statement gives an empty
    // class.
    if (s.ParentID != -1) {
        if (const TStatement* parent = first_with_id(s.ParentID))
            return std::string(unqualified(parent->Command));
        return {};
    }
    const std::size_t q = qualifier_end(s.Command);
    if (q == std::string::npos) return {};
    return std::string(unqualified(std::string_view(s.Command).substr(0, q)));
}

// The key of a function half that waits for its other half: its file, its
// short name and its class.
std::string TCppParser::link_key(std::string_view name, std::string_view cls) {
    std::string key;
    key.reserve(name.size() + cls.size() + 1);
    // The '\0' separator keeps name "ab" with class "c" apart from name "a" with class "bc".
    key.append(name).append(1, '\0').append(cls);
    return key;
}

// The halves of one file waiting for their other half; created on demand.
TCppParser::NameIndex* TCppParser::unlinked_of(const std::string& file, bool create) {
    // The current file's index is cached in file_ once it is found or created. Without create, a
    // file with no waiting halves gives null.
    if (file_ && file == file_->name && file_->unlinked) return file_->unlinked;
    NameIndex* index = nullptr;
    if (create) {
        index = &unlinked_[file];
    } else if (auto it = unlinked_.find(file); it != unlinked_.end()) {
        index = &it->second;
    }
    if (file_ && file == file_->name) file_->unlinked = index;
    return index;
}

// The other half of a function in the current pair, among the halves not
// linked yet: the same class and parameter list first, then the same class;
// an implementation qualified by a namespace then pairs with the unqualified
// declaration. Only halves of the same name and class are looked at, so the
// many overloads of a large file do not make this quadratic.
TStatement* TCppParser::find_link_partner(const TStatement& s, const std::string& own_class) const {
    if (!function_kind(s.Kind)) {
        // Only functions have two halves; other kinds keep the plain rule.
        const int pos = LookupStatement(s.ShortName, s.Kind, false, -1);
        if (pos < 0) return nullptr;
        TStatement* found = statements_[static_cast<std::size_t>(pos)].get();
        return found->IsDeclaration != s.IsDeclaration ? found : nullptr;
    }
    if (!file_) return nullptr;
    std::string signature;
    bool have_signature = false;
    TStatement* best = nullptr;
    int best_tier = 0;
    // Looks only in the bucket for this name and class in each pair file. A candidate with the
    // same parameter list gets same_args_tier and any other one tier less, so the tiers run 4 then
    // 3 with the class, and 2 then 1 without it.
    auto consider = [&](const std::string& cls, int same_args_tier) {
        for (const std::string* file : {&file_->pair_source, &file_->pair_header}) {
            // A pair whose header and source are one file is searched only once.
            if (file->empty() || (file == &file_->pair_header && *file == file_->pair_source))
                continue;
            const NameIndex* halves = *file == file_->name ? file_->unlinked : nullptr;
            if (!halves) {
                const auto f = unlinked_.find(*file);
                if (f == unlinked_.end()) continue;
                halves = &f->second;
            }
            const auto bucket = halves->find(link_key(s.ShortName, cls));
            if (bucket == halves->end()) continue;
            for (TStatement* c : bucket->second) {
                if (c->IsDeclaration == s.IsDeclaration) continue;
                // The signature is computed only when a candidate exists.
                if (!have_signature) {
                    signature = args_signature(s.Args);
                    have_signature = true;
                }
                const int tier =
                    args_signature(c->Args) == signature ? same_args_tier : same_args_tier - 1;
                // A higher tier wins, and on a tie the later stored half does. best is never null
                // when tiers tie, since every tier is at least 1 and best_tier is 0 only before
                // the first pick.
                if (tier > best_tier || (tier == best_tier && c->seq_ > best->seq_)) {
                    best = c;
                    best_tier = tier;
                }
            }
        }
    };
    consider(own_class, 4);
    // The classless fallback runs only when nothing matched and the qualifier names no known
    // class. An example is "ns::f" against a declaration "f" stored with an empty class.
    if (!best && !own_class.empty() && !classes_by_name_.contains(class_key(own_class)))
        consider({}, 2);
    return best;
}

void TCppParser::link(TStatement& found, const TStatement& s) {
    found.LinkedLine = s.Line;
    found.LinkedFileName = s.FileName;
    // The partner no longer waits for its other half, so it leaves the unlinked index.
    unregister_half(&found);
    // A declaration that arrives after its implementation must not wipe the
    // body lines the implementation brought.
    if (found.IsDeclaration || !s.IsDeclaration) {
        found.BodyStart = s.BodyStart;
        found.BodyEnd = s.BodyEnd;
    }
    // A declaration stored as a plain function takes the constructor or destructor kind found from
    // its qualified implementation.
    if ((s.Kind == TStatementKind::skConstructor || s.Kind == TStatementKind::skDestructor) &&
        found.Kind == TStatementKind::skFunction)
        found.Kind = s.Kind;
}

void TCppParser::ResolveBases() {
    // Names that did not resolve only get another chance once new classes
    // are known.
    if (!classes_changed_) return;
    classes_changed_ = false;
    // Each pending class either resolves all of its base names or stays pending unchanged. When it
    // resolves, "Base,Other" becomes IDs such as "12,40", the names are cleared, and erase_if
    // drops the entry.
    std::erase_if(pending_bases_, [this](TStatement* s) {
        std::string ids;
        for (std::string_view name : split_commas(s->InheritsFromNames)) {
            const auto bucket = classes_by_name_.find(class_key(name));
            if (bucket == classes_by_name_.end()) return false;
            // One class per name: the first in list order that is not the
            // deriving class itself.
            const auto it = std::find_if(bucket->second.begin(), bucket->second.end(),
                                         [s](const TStatement* c) { return c->ID != s->ID; });
            // If a name's only class is the deriving class itself, the whole statement stays
            // pending.
            if (it == bucket->second.end()) return false;
            if (!ids.empty()) ids += ',';
            ids += std::to_string((*it)->ID);
        }
        s->InheritsFromIDs = ids;
        s->InheritsFromNames.clear();
        return true;
    });
}

void TCppParser::unregister_half(TStatement* s) {
    // An empty key means the statement is linked or is not a function, so no index holds it.
    if (s->link_key_.empty()) return;
    if (auto f = unlinked_.find(s->FileName); f != unlinked_.end()) {
        if (auto b = f->second.find(s->link_key_); b != f->second.end()) {
            erase_value(b->second, s);
            if (b->second.empty()) f->second.erase(b);
        }
    }
    s->link_key_.clear();
}

void TCppParser::unlink_id(TStatement* s) {
    const auto id = static_cast<std::size_t>(s->ID);
    TStatement* prev = nullptr;
    // Walks the ID's list to find the predecessor, then splices s out and moves id_last_ back if s
    // was the tail.
    for (TStatement* c = id_first_[id]; c && c != s; c = c->next_same_id_) prev = c;
    (prev ? prev->next_same_id_ : id_first_[id]) = s->next_same_id_;
    if (id_last_[id] == s) id_last_[id] = prev;
    s->next_same_id_ = nullptr;
}

void TCppParser::remove_statements_of(const std::string& file) {
    std::vector<std::unique_ptr<TStatement>> removed;
    std::size_t kept = 0;
    // The compaction keeps the survivors' order, so statements_ stays sorted by seq_. Statements
    // that are merely linked to the file are removed too.
    for (auto& s : statements_) {
        if (s->FileName == file || s->LinkedFileName == file)
            removed.push_back(std::move(s));
        else
            statements_[kept++] = std::move(s);
    }
    statements_.resize(kept);
    if (removed.empty()) return;
    std::unordered_set<const TStatement*> gone;
    for (const auto& s : removed) {
        gone.insert(s.get());
        // Statements of other files that were linked to this one must leave those files' name
        // indexes, which are not dropped below. This file's own index is erased whole.
        if (s->FileName != file && indexed_by_name(s->Kind)) {
            if (auto f = by_file_.find(s->FileName); f != by_file_.end()) {
                if (auto b = f->second.find(s->ShortName); b != f->second.end())
                    erase_value(b->second, s.get());
            }
        }
        unlink_id(s.get());
        unregister_half(s.get());
        if (s->Kind == TStatementKind::skClass) {
            if (auto b = classes_by_name_.find(class_key(s->ShortName));
                b != classes_by_name_.end()) {
                erase_value(b->second, s.get());
                if (b->second.empty()) classes_by_name_.erase(b);
            }
            // The IDs of removed classes are recorded in invalidated_.
            invalidated_.Add(s->ID);
        }
    }
    by_file_.erase(file);
    unlinked_.erase(file);
    // pending_bases_ holds raw pointers, so the removed ones are taken out before removed frees
    // them at the end of this function.
    std::erase_if(pending_bases_, [&gone](TStatement* s) { return gone.contains(s); });
}

const TStatement* TCppParser::FindStatementAtLine(std::string_view FileName, int Line) const {
    // Newest first: returns the latest stored statement whose body, in its implementation file,
    // spans the line. A BodyEnd of 0 or less means there is no body.
    for (auto it = statements_.rbegin(); it != statements_.rend(); ++it) {
        const TStatement& s = **it;
        if (s.BodyEnd > 0 && s.BodyStart <= Line && Line <= s.BodyEnd &&
            GetImplementationFileName(s) == FileName)
            return &s;
    }
    return nullptr;
}

const std::string& TCppParser::GetDeclarationFileName(const TStatement& s) {
    // For an unlinked statement, the declaration and implementation helpers give its own file and
    // line, since StoreStatement sets the linked position to its own.
    return s.IsDeclaration ? s.FileName : s.LinkedFileName;
}
int TCppParser::GetDeclarationLine(const TStatement& s) {
    return s.IsDeclaration ? s.Line : s.LinkedLine;
}
const std::string& TCppParser::GetImplementationFileName(const TStatement& s) {
    return s.IsDeclaration ? s.LinkedFileName : s.FileName;
}
int TCppParser::GetImplementationLine(const TStatement& s) {
    return s.IsDeclaration ? s.LinkedLine : s.Line;
}

void TCppParser::log(const std::string& msg) const {
    if (OnLogStatement) OnLogStatement(std::string(kParserLogPrefix) + msg);
}

void TCppParser::log_statement(std::string_view kind, int line, int level,
                               std::string_view text) const {
    if (!LogStatements || !OnLogStatement) return;
    char head[32];
    std::snprintf(head, sizeof head, "%4d ", line);
    std::string msg(kParserLogPrefix);
    msg += kind;
    msg += ' ';
    msg += head;
    msg.append(static_cast<std::size_t>(std::max(level, 0)), ' ');
    msg += text;
    OnLogStatement(msg);
}

} // namespace corvanta::browser
