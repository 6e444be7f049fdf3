// The statement steps: one token list becomes statements. Each step looks at
// the current token and takes the first rule that applies; every look-ahead
// stops at the sentinel, and brace blocks are matched once up front so that
// skipping a body costs nothing however deep it nests.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "browser/CppNames.h"
#include "browser/CppParser.h"
#include "browser/CppParserState.h"

namespace corvanta::browser {

namespace {

enum class KeywordRule {
    SkipKeyword,   // the rest is read as a statement of its own
    SkipCondition, // through the parenthesised condition
    SkipCase,      // through the label's ':'
    SkipStatement, // through the ';'
    SkipCatch,     // up to the handler's block
    SkipHead,      // up to the block it opens ("namespace N MACRO(x) {")
};

struct Keyword {
    std::string_view word;
    KeywordRule rule;
};

constexpr std::array<Keyword, 24> kKeywords = {{
    {"static", KeywordRule::SkipKeyword},   {"STATIC", KeywordRule::SkipKeyword},
    {"const", KeywordRule::SkipKeyword},    {"CONST", KeywordRule::SkipKeyword},
    {"extern", KeywordRule::SkipKeyword},   {"virtual", KeywordRule::SkipKeyword},
    {"else", KeywordRule::SkipKeyword},     {"break", KeywordRule::SkipKeyword},
    {"new", KeywordRule::SkipKeyword},      {"try", KeywordRule::SkipKeyword},
    {"do", KeywordRule::SkipKeyword},       {"if", KeywordRule::SkipCondition},
    {"switch", KeywordRule::SkipCondition}, {"while", KeywordRule::SkipCondition},
    {"for", KeywordRule::SkipCondition},    {"case", KeywordRule::SkipCase},
    {"default", KeywordRule::SkipCase},     {"return", KeywordRule::SkipStatement},
    {"delete", KeywordRule::SkipStatement}, {"throw", KeywordRule::SkipStatement},
    {"using", KeywordRule::SkipStatement},  {"friend", KeywordRule::SkipStatement},
    {"catch", KeywordRule::SkipCatch},      {"namespace", KeywordRule::SkipHead},
}};

// Assertions look like calls followed by ';' but declare nothing.
constexpr std::array<std::string_view, 2> kAssertions = {"static_assert", "_Static_assert"};

struct ScopeKeyword {
    std::string_view word;
    TStatementClassScope scope;
};

constexpr std::array<ScopeKeyword, 8> kScopeKeywords = {{
    {"public", TStatementClassScope::scsPublic},
    {"__public", TStatementClassScope::scsPublic},
    {"published", TStatementClassScope::scsPublished},
    {"__published", TStatementClassScope::scsPublished},
    {"private", TStatementClassScope::scsPrivate},
    {"__private", TStatementClassScope::scsPrivate},
    {"protected", TStatementClassScope::scsProtected},
    {"__protected", TStatementClassScope::scsProtected},
}};

// Qt's section words: "public slots:", "signals:".
constexpr std::array<std::string_view, 2> kSlotWords = {"slots", "Q_SLOTS"};
constexpr std::array<std::string_view, 2> kSignalWords = {"signals", "Q_SIGNALS"};

// Words that may follow a function's parameter list before its ';' or body.
constexpr std::array<std::string_view, 10> kTrailingWords = {
    "const", "volatile", "override", "final",    "noexcept",
    "throw", "mutable",  "try",      "decltype", "requires",
};

// Words whose parenthesised group belongs to a type or an attribute, never
// to a function's name: "decltype(auto) f()", "__attribute__((x)) int g()".
constexpr std::array<std::string_view, 9> kGroupWords = {
    "decltype", "__attribute__", "__attribute", "__declspec", "alignas",
    "_Alignas", "typeof",        "__typeof__",  "__typeof",
};

// Words after a class name that are not its name.
constexpr std::array<std::string_view, 3> kClassVirtSpecifiers = {"final", "sealed", "abstract"};

bool in(std::string_view w, const auto& list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

const ScopeKeyword* scope_keyword(std::string_view w) {
    for (const ScopeKeyword& k : kScopeKeywords)
        if (k.word == w) return &k;
    return nullptr;
}

const Keyword* keyword(std::string_view w) {
    if (w.size() < 2 || w.size() > 9) return nullptr;
    for (const Keyword& k : kKeywords)
        if (k.word == w) return &k;
    return nullptr;
}

bool word_like(std::string_view w) {
    if (w.empty()) return false;
    const char c = w[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '*' || c == '&' ||
           c == '~';
}

// A name with array dimensions ("b[10]") keeps the dimensions as its Args.
void set_name(TStatement& s, std::string_view token) {
    const std::size_t bracket = token.back() == ']' ? token.find('[') : std::string_view::npos;
    s.Command = token.substr(0, bracket);
    if (bracket != std::string_view::npos) s.Args = token.substr(bracket);
}

std::string trim(std::string s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    const std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// A first-match search from a start index that remembers its last answer:
// a later search starting between the last start and the match finds the
// same match, so repeated look-aheads over one run of tokens stay linear.
struct ForwardSearch {
    std::size_t from = 1;
    std::size_t found = 0;
    template <class Pred> std::size_t operator()(std::size_t start, std::size_t end, Pred pred) {
        if (start >= from && start <= found) return found;
        std::size_t k = start;
        while (k < end && !pred(k)) ++k;
        from = start;
        found = k;
        return k;
    }
};

} // namespace

class TCppParser::Steps {
  public:
    Steps(TCppParser& parser, const std::vector<TToken>& tokens)
        : p_(parser), f_(*parser.file_), t_(tokens), n_(tokens.size() - 1),
          skip_marks_(tokens.size(), 0) {
        match_braces();
    }

    void run() {
        while (i_ < n_) {
            step();
            if (i_ < n_ && skip_marks_[i_]) {
                skip_marks_[i_] = 0;
                i_ = skip_statement(i_, false, true);
                if (i_ < n_ && is(i_, ";")) ++i_;
            }
            if (p_.OnFileProgress)
                p_.OnFileProgress(f_.name, static_cast<int>(t_.size()), static_cast<int>(i_));
        }
    }

  private:
    const TToken& tok(std::size_t k) const { return t_[std::min(k, n_)]; }
    std::string_view text(std::size_t k) const { return tok(k).Text; }
    char first(std::size_t k) const {
        const std::string_view s = text(k);
        return s.empty() ? '\0' : s.front();
    }
    char last(std::size_t k) const {
        const std::string_view s = text(k);
        return s.empty() ? '\0' : s.back();
    }
    bool is(std::size_t k, std::string_view s) const { return text(k) == s; }
    bool begins_with_any(std::size_t k, std::string_view chars) const {
        return chars.find(first(k)) != std::string_view::npos && k < n_;
    }
    // A token that ends in a member access ("a." or "p->"); an operator's
    // name ("operator->") is not one.
    bool member_access(std::size_t k) const {
        const std::string_view s = text(k);
        if (s.empty() || (s.back() != '.' && !(s.size() > 1 && s.ends_with("->")))) return false;
        return s.find("operator") == std::string::npos;
    }
    bool is_scope_label(std::size_t k) const {
        return scope_keyword(text(k)) != nullptr && is(k + 1, ":");
    }

    // The innermost open block is a function body (not a class inside one).
    bool in_function_body() const {
        return !body_levels_.empty() &&
               (!f_.class_stack.Count() || f_.level_stack.Last() < body_levels_.back());
    }
    int current_class() const { return f_.class_stack.Count() ? f_.class_stack.Last() : -1; }
    std::uint8_t nesting() const {
        if (f_.class_stack.Count() && f_.brace_level > f_.level_stack.Last()) return 2;
        return f_.brace_level > 0 ? 1 : 0;
    }

    void match_braces();
    void step();
    void keyword_rule(KeywordRule rule);
    bool friend_function_definition();
    std::size_t skip_statement(std::size_t k, bool stop_after_block, bool stop_at_close) const;
    void close_classes();
    void push_class(int id);
    void preprocessor();
    bool enum_definition(std::size_t k) const;
    void parse_enum();
    void template_skip();
    bool class_head_test();
    void class_head(bool typedef_mode);
    std::string class_command(std::size_t from, std::size_t to) const;
    int class_id_for(const std::string& name);
    void trailing_struct_names(std::size_t open, const std::string& prefix,
                               const std::string& struct_name, bool typedef_mode, int& class_id);
    enum class FunctionTest { No, Yes, Skip };
    FunctionTest function_test(std::size_t& skip_to);
    bool trailing_items(std::size_t k) const;
    std::size_t old_style_body(std::size_t k) const;
    void function();
    std::size_t skip_initializer_list(std::size_t k) const;
    bool variable_test();
    void variables();
    int store(TStatement&& s, bool no_link);

    TCppParser& p_;
    FileState& f_;
    const std::vector<TToken>& t_;
    const std::size_t n_; // index of the sentinel
    std::size_t i_ = 0;
    std::vector<std::size_t> match_;
    std::vector<unsigned char> skip_marks_;
    std::vector<int> body_levels_; // brace levels at which open function bodies began
    ForwardSearch fn_search_, var_search_, head_search_, close_search_, stop_search_, term_search_;
};

// The partner of every brace token; an unclosed '{' pairs with the sentinel.
void TCppParser::Steps::match_braces() {
    match_.assign(t_.size(), n_);
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < n_; ++k) {
        if (is(k, "{")) {
            open.push_back(k);
        } else if (is(k, "}") && !open.empty()) {
            match_[open.back()] = k;
            match_[k] = open.back();
            open.pop_back();
        }
    }
}

int TCppParser::Steps::store(TStatement&& s, bool no_link) {
    s.FileName = f_.name;
    s.ParentID = current_class();
    s.Nesting = nesting();
    s.ClassScope = p_.class_scope_;
    return p_.StoreStatement(std::move(s), no_link);
}

void TCppParser::Steps::step() {
    const std::string_view t = text(i_);
    if (t == "{") {
        f_.brace_level += 2;
        ++i_;
        return;
    }
    if (t == "}") {
        f_.brace_level = std::max(0, f_.brace_level - 2);
        ++i_;
        close_classes();
        while (!body_levels_.empty() && f_.brace_level <= body_levels_.back())
            body_levels_.pop_back();
        return;
    }
    if (in_function_body()) {
        // Inside a body only local class and enum definitions are read.
        if ((t == "struct" || t == "class") && class_head_test())
            class_head(false);
        else if (t == "enum" && enum_definition(i_))
            parse_enum();
        else
            ++i_;
        return;
    }
    if (t.front() == '#') {
        preprocessor();
        ++i_;
        return;
    }
    if (member_access(i_)) {
        i_ = skip_statement(i_, false, true);
        if (is(i_, ";")) ++i_;
        return;
    }
    if (const Keyword* k = keyword(t)) {
        keyword_rule(k->rule);
        return;
    }
    if (in(t, kAssertions)) {
        keyword_rule(KeywordRule::SkipStatement);
        return;
    }
    if (const ScopeKeyword* s = scope_keyword(t)) {
        const bool qt_section = in(text(i_ + 1), kSlotWords) && is(i_ + 2, ":");
        if (is(i_ + 1, ":") || qt_section) {
            p_.class_scope_ = s->scope;
            p_.log_statement("-S-", tok(i_).Line, f_.brace_level, t);
            i_ += qt_section ? 3 : 2;
            return;
        }
    }
    if (in(t, kSignalWords) && is(i_ + 1, ":")) {
        p_.class_scope_ = TStatementClassScope::scsPublic;
        i_ += 2;
        return;
    }
    const bool is_enum = t == "enum";
    if (is_enum && enum_definition(i_)) {
        parse_enum();
        return;
    }
    if (!is_enum) {
        if (t == "typedef") {
            if (is(i_ + 1, "struct") || is(i_ + 1, "class")) {
                ++i_;
                class_head(true);
            } else if (is(i_ + 1, "enum") && enum_definition(i_ + 1)) {
                ++i_; // the enum is read by the next step
            } else {
                i_ = skip_statement(i_, false, true);
            }
            return;
        }
        if (t == "template" || t.starts_with("template<")) {
            template_skip();
            return;
        }
        if (t == "union") {
            while (i_ < n_ && last(i_) != ';' && last(i_) != '{' && last(i_) != '}') ++i_;
            return;
        }
        if (class_head_test()) {
            class_head(false);
            return;
        }
    }
    std::size_t skip_to = i_;
    switch (function_test(skip_to)) {
    case FunctionTest::Yes:
        function();
        return;
    case FunctionTest::Skip:
        i_ = std::max(skip_to, i_ + 1);
        return;
    case FunctionTest::No:
        break;
    }
    if (variable_test()) {
        variables();
        return;
    }
    ++i_;
}

// The end of a statement from k: the first ';' (or, with `stop_at_close`,
// '}'), passing whole brace blocks; with `stop_after_block` a passed block
// ends the statement (an inline friend function's body).
std::size_t TCppParser::Steps::skip_statement(std::size_t k, bool stop_after_block,
                                              bool stop_at_close) const {
    while (k < n_) {
        const std::string_view t = text(k);
        if (t == ";") return k;
        if (t == "}") {
            if (stop_at_close) return k;
        } else if (t == "{") {
            k = match_[k];
            if (k >= n_) return n_;
            if (stop_after_block) return k + 1;
        }
        ++k;
    }
    return n_;
}

void TCppParser::Steps::keyword_rule(KeywordRule rule) {
    switch (rule) {
    case KeywordRule::SkipKeyword:
        ++i_;
        return;
    case KeywordRule::SkipCondition: {
        std::size_t k = i_ + 1;
        while (k < n_ && last(k) != ')' && !is(k, "{") && !is(k, "}") && !is(k, ";")) ++k;
        i_ = (k < n_ && last(k) == ')') ? k + 1 : k;
        return;
    }
    case KeywordRule::SkipCase: {
        std::size_t k = i_ + 1;
        while (k < n_ && last(k) != ':' && last(k) != '}') ++k;
        i_ = (k < n_ && first(k) == ':') ? k + 1 : k;
        return;
    }
    case KeywordRule::SkipStatement: {
        const bool friend_decl = is(i_, "friend");
        if (friend_decl && friend_function_definition()) {
            ++i_; // the definition is read as a function of its own
            return;
        }
        i_ = skip_statement(i_ + 1, friend_decl, true);
        if (is(i_, ";")) ++i_;
        return;
    }
    case KeywordRule::SkipHead:
        ++i_;
        while (i_ < n_ && !begins_with_any(i_, ";{}")) ++i_;
        if (is(i_, ";")) ++i_;
        return;
    case KeywordRule::SkipCatch:
        ++i_;
        while (i_ < n_ && first(i_) != '{' && first(i_) != '}') ++i_;
        return;
    }
}

// "friend T f(...) {...}" defines a function where it stands.
bool TCppParser::Steps::friend_function_definition() {
    const std::size_t k =
        term_search_(i_ + 1, n_, [this](std::size_t j) { return begins_with_any(j, ":;{}"); });
    if (!is(k, "{") && !is(k, ":")) return false;
    for (std::size_t j = i_ + 1; j < k; ++j)
        if (first(j) == '(') return true;
    return false;
}

void TCppParser::Steps::close_classes() {
    while (f_.class_stack.Count() && f_.level_stack.Last() >= f_.brace_level) {
        f_.class_stack.DeleteLast();
        f_.level_stack.DeleteLast();
        // The enclosing class's access scope is in force again.
        p_.class_scope_ = f_.scope_stack.back();
        f_.scope_stack.pop_back();
        if (!f_.class_stack.Count()) p_.class_scope_ = TStatementClassScope::scsNone;
    }
}

void TCppParser::Steps::push_class(int id) {
    if (id < 0 || (f_.class_stack.Count() && f_.class_stack.Last() == id)) return;
    f_.class_stack.Add(id);
    f_.level_stack.Add(f_.brace_level);
    f_.scope_stack.push_back(p_.class_scope_);
    p_.class_scope_ = TStatementClassScope::scsPublic;
}

void TCppParser::Steps::preprocessor() {
    const std::string_view d = text(i_);
    std::size_t q = 1;
    while (q < d.size() && d[q] == ' ') ++q;
    const std::string_view rest = std::string_view(d).substr(q);
    if (rest.starts_with("include") &&
        (rest.size() == 7 || rest[7] == ' ' || rest[7] == '<' || rest[7] == '"')) {
        // The name: the next word, where a quoted part (blanks included) is
        // one word; its angle brackets and quotes go.
        std::size_t s = 7;
        while (s < rest.size() && rest[s] == ' ') ++s;
        std::size_t e = s;
        char quote = '\0';
        while (e < rest.size() && (quote || rest[e] != ' ')) {
            if (rest[e] == '"' || rest[e] == '\'') quote = quote == rest[e] ? '\0' : rest[e];
            ++e;
        }
        std::string name;
        for (char c : rest.substr(s, e - s))
            if (c != '<' && c != '>' && c != '"') name += c;
        if (!name.empty()) p_.handle_include(name, tok(i_).Line, f_.brace_level);
        return;
    }
    p_.log_statement("-P-", tok(i_).Line, f_.brace_level, "Unknown definition: " + std::string(d));
}

// "enum [class|struct] [Name] [: type]" followed by '{' or ';' declares an
// enum; anything else ("static enum E f()") uses the enum as a type.
bool TCppParser::Steps::enum_definition(std::size_t k) const {
    std::size_t j = k + 1;
    if (is(j, "class") || is(j, "struct")) ++j;
    if (word_like(text(j))) ++j;
    if (is(j, ":")) {
        ++j;
        for (int words = 0; words < 4 && word_like(text(j)); ++words) ++j;
    }
    return is(j, "{") || is(j, ";");
}

void TCppParser::Steps::parse_enum() {
    ++i_;
    std::string enum_text;
    if (is(i_, "{")) {
        const std::size_t close =
            close_search_(i_, n_, [this](std::size_t k) { return is(k, "}"); });
        enum_text = (close < n_ && !is(close + 1, ";") && close + 1 < n_)
                        ? "enum " + std::string(text(close + 1))
                        : "enum";
    } else {
        std::string words;
        while (i_ < n_ && !is(i_, ";") && !is(i_, "{")) {
            words += text(i_);
            words += ' ';
            ++i_;
        }
        enum_text = trim("enum " + words);
    }
    if (!is(i_, "{")) return;
    const std::size_t open = i_;
    ++i_;
    while (i_ < n_ && !is(i_, ";") && !is(i_, "{") && !is(i_, "}")) {
        const std::string_view t = text(i_);
        if (t.front() == '#') {
            preprocessor();
        } else if (t != "," && t.front() != '(') {
            TStatement s;
            s.Kind = TStatementKind::skEnum;
            set_name(s, t);
            s.Type = enum_text;
            s.FullText = enum_text + " " + std::string(t);
            s.Line = tok(i_).Line;
            s.Visible = false;
            p_.log_statement("-E-", s.Line, f_.brace_level, s.FullText);
            store(std::move(s), true);
        }
        ++i_;
    }
    // Step past the enum's own '}', also when something odd stopped the walk.
    i_ = is(i_, "}") ? i_ + 1 : std::min(match_[open] + 1, n_);
}

void TCppParser::Steps::template_skip() {
    // A whole "template<...>" token introduces the declaration that follows.
    if (text(i_).starts_with("template<")) {
        ++i_;
        return;
    }
    while (i_ < n_ && last(i_) != ';' && last(i_) != '>' && last(i_) != '{') ++i_;
    if (is(i_, "{"))
        i_ = std::min(match_[i_] + 1, n_);
    else if (i_ < n_)
        ++i_;
}

bool TCppParser::Steps::class_head_test() {
    const std::string_view t = text(i_);
    if (t != "struct" && t != "class") return false;
    if (is(i_ + 2, ";")) return true;
    const std::size_t k = head_search_(i_, n_, [this](std::size_t j) {
        const char c = last(j);
        return c == ')' || c == ',' || c == ':' || c == ';' || c == ']' || c == '{' || c == '}';
    });
    return k < n_ && (first(k) == ':' || first(k) == '{');
}

// The class's name among the head's words: the last plain word, so that
// export macros, attributes and "final" are not taken for it.
std::string TCppParser::Steps::class_command(std::size_t from, std::size_t to) const {
    for (std::size_t k = to; k-- > from;) {
        const std::string_view w = text(k);
        if (!word_like(w) || first(k + 1) == '(' || in(w, kClassVirtSpecifiers)) continue;
        return std::string(w);
    }
    return std::string(text(to > from ? to - 1 : from));
}

int TCppParser::Steps::class_id_for(const std::string& name) {
    const int pos = p_.LookupStatement(name, TStatementKind::skClass, false, -1);
    if (pos >= 0) return p_.statements_[static_cast<std::size_t>(pos)]->ID;
    auto& pending = f_.outstanding;
    const auto it = std::find_if(pending.begin(), pending.end(),
                                 [&](const TOutstandingTypedef& o) { return o.Name == name; });
    if (it == pending.end()) return -1;
    const int id = it->ID;
    pending.erase(it);
    return id;
}

void TCppParser::Steps::class_head(bool typedef_mode) {
    const std::string keyword(text(i_));
    const std::string prefix = keyword + " ";
    const bool is_struct = keyword == "struct";
    ++i_;
    const std::size_t end =
        stop_search_(i_, n_, [this](std::size_t k) { return is(k, ";") || is(k, "{"); });
    std::string head_text = prefix;
    int class_id = -1;
    bool stored = false;
    std::string name;

    if (!is(end, "{")) {
        // No body: a forward declaration, or typedef aliases of a tag.
        if (typedef_mode && i_ < end) {
            const std::string tag(text(i_));
            int id = -1;
            bool first_alias = true;
            for (std::size_t k = i_ + 1; k < end; ++k) {
                if (!word_like(text(k)) || !(is(k + 1, ",") || is(k + 1, ";"))) continue;
                if (id == -1) {
                    const int pos = p_.LookupStatement(tag, TStatementKind::skClass, false, -1);
                    if (pos >= 0) {
                        id = p_.statements_[static_cast<std::size_t>(pos)]->ID;
                    } else {
                        const auto it = std::find_if(
                            f_.outstanding.begin(), f_.outstanding.end(),
                            [&](const TOutstandingTypedef& o) { return o.Name == tag; });
                        id = it != f_.outstanding.end() ? it->ID : p_.next_id_++;
                        if (it == f_.outstanding.end()) f_.outstanding.push_back({tag, id});
                    }
                }
                TStatement s;
                s.ID = id;
                s.Kind = TStatementKind::skClass;
                s.Command = text(k);
                s.Type = prefix;
                s.FullText = prefix + std::string(text(k));
                s.Line = tok(k).Line;
                s.Visible = first_alias;
                first_alias = false;
                store(std::move(s), false);
                (head_text += text(k)) += ' ';
            }
        }
        i_ = end;
        p_.log_statement("-C-", tok(i_ - 1).Line, f_.brace_level, trim(head_text));
        return;
    }

    if (!is(i_, "{")) {
        // A named class: the head runs up to its base list or body.
        std::size_t k = i_;
        std::size_t last_word = i_;
        std::string name_words;
        while (k < end && !is(k, ":")) {
            if (first(k) != '#') {
                (head_text += text(k)) += ' ';
                if (!is(k, ",")) (name_words += text(k)) += ' ';
                last_word = k;
            }
            ++k;
        }
        name_words = trim(name_words);
        if (!name_words.empty()) {
            TStatement s;
            s.Kind = TStatementKind::skClass;
            s.Command = class_command(i_, k);
            name = s.Command;
            s.ID = class_id_for(s.Command);
            s.Type = prefix;
            s.FullText = prefix + name_words;
            s.Line = tok(last_word).Line;
            s.Visible = true;
            class_id = store(std::move(s), false);
            stored = true;
        }
        i_ = k;
    }
    if (is(i_, ":")) {
        std::string bases;
        for (std::size_t k = i_ + 1; k < end; ++k) {
            const std::string_view b = text(k);
            if (scope_keyword(b) || b == "virtual" || !word_like(b) || first(k) == '(') continue;
            if (!bases.empty()) bases += ',';
            bases += b;
            (head_text += b) += ' ';
        }
        if (stored && !bases.empty()) {
            TStatement* last = p_.statements_.back().get();
            last->InheritsFromNames = bases;
            p_.pending_bases_.push_back(last);
            p_.classes_changed_ = true;
        }
        i_ = end;
    }
    if (is_struct || typedef_mode) trailing_struct_names(end, prefix, name, typedef_mode, class_id);
    push_class(class_id);
    p_.log_statement("-C-", tok(i_ - 1).Line, f_.brace_level, trim(head_text));
}

// The names after a struct's closing brace: aliases of a typedef, or of an
// anonymous struct; variables of a named one. The step that reaches them
// after the body passes over them (a skip mark).
void TCppParser::Steps::trailing_struct_names(std::size_t open, const std::string& prefix,
                                              const std::string& struct_name, bool typedef_mode,
                                              int& class_id) {
    const bool named = !struct_name.empty();
    const std::size_t close = match_[open];
    if (close >= n_) return;
    // Names after the body are read here; the step that reaches them after
    // the body passes over them.
    if (word_like(text(close + 1))) skip_marks_[close + 1] = 1;
    const bool aliases = typedef_mode || !named;
    bool stored_before = named;
    std::string name;
    std::size_t name_token = close;
    auto store_name = [&](std::size_t separator) {
        if (name.empty()) return;
        TStatement s;
        if (aliases) {
            if (class_id == -1) class_id = class_id_for(name);
            s.ID = class_id;
            s.Kind = TStatementKind::skClass;
            s.Command = name;
            s.Type = prefix;
            s.FullText = prefix + name;
            s.Line = tok(separator).Line;
            s.Visible = !stored_before;
            const int id = store(std::move(s), true);
            if (class_id == -1) class_id = id;
            stored_before = true;
        } else {
            const std::string_view t = text(name_token);
            s.Kind = TStatementKind::skVariable;
            set_name(s, t);
            s.Type = prefix + struct_name;
            s.FullText = s.Type + " " + std::string(t);
            s.Line = tok(name_token).Line;
            store(std::move(s), true);
        }
        name.clear();
    };
    for (std::size_t k = close + 1; k < n_; ++k) {
        const std::string_view t = text(k);
        if (t == "}") break;
        if (t.front() == '#') {
            const std::size_t saved = i_;
            i_ = k;
            preprocessor();
            i_ = saved;
            continue;
        }
        if (t.size() > 1 && t.front() == '_' && t.back() == '_') {
            store_name(k);
            break;
        }
        if (t == "," || t == ";" || t == "{") {
            store_name(k);
            if (t != ",") break;
            continue;
        }
        if (!word_like(t) || first(k + 1) == '(') continue;
        name = t.back() == ']' ? t.substr(0, t.find('[')) : t;
        name_token = k;
    }
}

// Does a function declaration or definition start here?
TCppParser::Steps::FunctionTest TCppParser::Steps::function_test(std::size_t& skip_to) {
    if (first(i_) == '(') return FunctionTest::No;
    auto stop = [this](std::size_t j) {
        const char c = first(j);
        return c == ',' || c == ';' || c == '{' || c == '}' || c == ':' || c == '(' ||
               member_access(j);
    };
    std::size_t k = fn_search_(i_, n_, stop);
    // The group of a decltype or an attribute does not decide.
    while (k < n_ && first(k) == '(' && k > i_ && in(text(k - 1), kGroupWords))
        k = fn_search_(k + 1, n_, stop);
    if (k >= n_) return FunctionTest::No;
    if (member_access(k)) {
        skip_to = k;
        while (skip_to < n_ && !begins_with_any(skip_to, ",;{}")) ++skip_to;
        return FunctionTest::Skip;
    }
    if (first(k) != '(') return FunctionTest::No;
    if (old_style_body(k) < n_) return FunctionTest::Yes;
    const char after = first(k + 1);
    if (k + 1 >= n_) return FunctionTest::No;
    if (after == ':' || after == ';' || after == '{' || after == '}') return FunctionTest::Yes;
    if (after == '(') return FunctionTest::No;
    return trailing_items(k + 1) ? FunctionTest::Yes : FunctionTest::No;
}

// An old-style C definition in a .c file: "f(a, b) int a; char *b; {",
// where every declared name is one of the parameters. With the group of names
// at k, the index of the body's '{'; else n_.
std::size_t TCppParser::Steps::old_style_body(std::size_t k) const {
    if (!f_.c_file || first(k) != '(' || !word_like(text(k + 1))) return n_;
    const std::string_view group = text(k);
    std::vector<std::string_view> names;
    std::size_t start = std::string::npos;
    for (std::size_t i = 1; i < group.size(); ++i) {
        const char c = group[i];
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            if (start == std::string::npos) start = i;
        } else if (c == ',' || c == ' ' || c == ')') {
            if (start != std::string::npos)
                names.push_back(std::string_view(group).substr(start, i - start));
            start = std::string::npos;
        } else {
            return n_;
        }
    }
    if (names.empty() || group.back() != ')') return n_;
    bool declared = false;
    for (std::size_t j = k + 1; j < n_ && j < k + 256; ++j) {
        const std::string_view t = text(j);
        if (t == "{") return declared ? j : n_;
        if (t == ";" || t == ",") {
            // The word before it names a parameter.
            std::string_view w = text(j - 1);
            w = w.substr(0, w.find('['));
            while (!w.empty() && (w.front() == '*' || w.front() == '&')) w.remove_prefix(1);
            if (std::find(names.begin(), names.end(), w) == names.end()) return n_;
            declared = declared || t == ";";
        } else if (!word_like(t) && t.front() != '#') {
            return n_;
        }
    }
    return n_;
}

// After a parameter list: qualifiers (const, override, noexcept(...)),
// attribute and macro words with their groups, and at most one other word
// (a trailing return type), then ':' ';' '{' or '}'.
bool TCppParser::Steps::trailing_items(std::size_t k) const {
    for (int items = 0; items < 8 && k < n_; ++items) {
        const std::string_view w = text(k);
        if (begins_with_any(k, ":;{}")) return true;
        if (!word_like(w)) return false;
        const std::string_view bare = std::string_view(w).substr(0, w.find_last_not_of('&') + 1);
        // Reserved words (__THROW, _Attr_access_) are the compiler's and the
        // library's attributes.
        const bool reserved =
            w.size() > 1 && w[0] == '_' && (w[1] == '_' || (w[1] >= 'A' && w[1] <= 'Z'));
        if (bare.empty() || in(bare, kTrailingWords) || looks_like_macro(w) || reserved) {
            ++k;
            if (first(k) == '(') ++k;
            continue;
        }
        // One plain word: a trailing return type.
        return !is_scope_label(k) && begins_with_any(k + 1, ":;{}");
    }
    return false;
}

// p_ on the ':' of a constructor's initializer list: the first token after
// it that ends the declaration or opens the body. A '{' right after a member
// name is that member's brace initializer, not the body.
std::size_t TCppParser::Steps::skip_initializer_list(std::size_t k) const {
    bool after_name = false;
    for (++k; k < n_; ++k) {
        const char c = first(k);
        if (c == ';' || c == '}') return k;
        if (c == '{') {
            if (!after_name) return k;
            k = match_[k];
            if (k >= n_) return n_;
            after_name = false;
            continue;
        }
        if (c == '#') continue;
        after_name = c != '(' && c != ',';
    }
    return n_;
}

void TCppParser::Steps::function() {
    const std::size_t start = i_;
    std::string full_text;
    std::string type_words;
    std::size_t name = n_;
    std::size_t k = i_;
    for (; k < n_ && !begins_with_any(k, ":;{}"); ++k) {
        const std::string_view t = text(k);
        if (t.front() != '#') {
            full_text += t;
            full_text += ' ';
        }
        if (name != n_) continue;
        const bool followed_by_group = first(k + 1) == '(' && k + 1 < n_;
        if (followed_by_group && in(t, kGroupWords)) {
            (((type_words += t) += ' ') += text(k + 1)) += ' ';
            (full_text += text(k + 1)) += ' ';
            ++k;
            continue;
        }
        if (followed_by_group && first(k) != '(' && first(k + 2) != '(') {
            name = k;
        } else if (!followed_by_group) {
            type_words += t;
            type_words += ' ';
        }
    }
    if (is(k, ":")) k = skip_initializer_list(k);
    if (is(k, ";") && name != n_ && old_style_body(name + 1) < n_) {
        // The parameter declarations are not part of the text.
        k = old_style_body(name + 1);
        full_text.clear();
        for (std::size_t j = start; j <= name + 1; ++j)
            if (first(j) != '#') (full_text += text(j)) += ' ';
    }
    const bool declaration = is(k, ";") || is(k, "}") || k >= n_;
    const bool stored = name != n_ && !(declaration && !f_.class_stack.Count() && !f_.is_header);

    TStatement s;
    if (name != n_) {
        s.Command = text(name);
        s.Args = text(name + 1);
        s.Line = tok(name).Line;
        s.Type = trim(type_words);
    } else {
        s.Line = tok(k > 0 ? k - 1 : k).Line;
    }
    int log_line = tok(k > 0 ? k - 1 : k).Line;
    i_ = k;
    if (is(k, "{") && k < n_) {
        // The body's own statements are not read, only the classes defined
        // in it: the steps go on inside the body in that mode.
        s.BodyStart = tok(k).Line;
        s.BodyEnd = tok(match_[k]).Line;
        log_line = s.BodyEnd;
        body_levels_.push_back(f_.brace_level);
    }
    if (stored) {
        s.Kind = TStatementKind::skFunction;
        s.FullText = full_text;
        s.Visible = true;
        s.IsDeclaration = declaration;
        p_.log_statement("-M-", log_line, f_.brace_level, trim(full_text));
        store(std::move(s), false);
    }
    if (i_ == start && i_ < n_ && !is(i_, "{") && !is(i_, "}")) ++i_;
}

bool TCppParser::Steps::variable_test() {
    if (i_ + 1 >= n_) return false;
    for (std::size_t k : {i_, i_ + 1})
        if (begins_with_any(k, "!+,-/:;{}") || member_access(k)) return false;
    const std::size_t k = var_search_(i_, n_, [this](std::size_t j) {
        const char c = first(j);
        return c == ',' || c == ';' || c == '(' || c == '{' || c == '}';
    });
    return k >= n_ || first(k) == ',' || first(k) == ';';
}

void TCppParser::Steps::variables() {
    std::string type;
    while (i_ < n_ && !begins_with_any(i_ + 1, ",:;}")) {
        if (!is(i_, "struct") && !is(i_, "class")) {
            type += text(i_);
            type += ' ';
        }
        ++i_;
    }
    type = trim(type);
    while (i_ < n_) {
        const std::string_view t = text(i_);
        if (t == "{" || t == "}") return;
        if (t == ";") {
            ++i_;
            return;
        }
        if (t == ":") {
            while (i_ < n_ && !begins_with_any(i_, ",;{}")) ++i_;
            continue;
        }
        if (t.front() == ',') {
            ++i_;
            continue;
        }
        TStatement s;
        s.Kind = TStatementKind::skVariable;
        set_name(s, t);
        s.Type = type;
        s.FullText = type + " " + std::string(t);
        s.Line = tok(i_).Line;
        s.Visible = true;
        p_.log_statement("-V-", s.Line, f_.brace_level, s.FullText);
        store(std::move(s), true);
        ++i_;
    }
}

void TCppParser::run_steps(const std::vector<TToken>& tokens) {
    Steps(*this, tokens).run();
}

} // namespace corvanta::browser
