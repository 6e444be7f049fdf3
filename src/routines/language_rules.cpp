// One row per language: how its comments, strings and directives read, and
// how its routines are recognized. The brace languages share one recognizer
// and differ only in their CFamilyRules.
#include "routines/language_rules.h"

#include <array>

#include "flow/languages.h"

namespace corvanta::routines {

namespace {

using W = Where;
using S = Scan;
using sv = std::string_view;

// --- conditional compilation ---------------------------------------------------

constexpr std::array<sv, 3> kCOpens = {"if", "ifdef", "ifndef"};
// The alternatives include the elif forms, which carry their own condition, next to plain else.
constexpr std::array<sv, 4> kCElses = {"else", "elif", "elifdef", "elifndef"};
constexpr std::array<sv, 1> kCEnds = {"endif"};
// Each bundle lists opening, alternative and closing directive words in that order. A lexer row
// points at its bundle through `cond_words`.
constexpr Conditionals kCConditionals{kCOpens, kCElses, kCEnds};

// The Basic dialects open with "if" only, and write elseif as one word.
constexpr std::array<sv, 1> kBasicOpens = {"if"};
constexpr std::array<sv, 2> kBasicElses = {"else", "elseif"};
constexpr std::array<sv, 1> kBasicEnds = {"endif"};
constexpr Conditionals kBasicConditionals{kBasicOpens, kBasicElses, kBasicEnds};

// Pascal adds "ifopt" to the openers and accepts both "endif" and "ifend" as closers.
constexpr std::array<sv, 4> kPascalOpens = {"if", "ifdef", "ifndef", "ifopt"};
constexpr std::array<sv, 2> kPascalElses = {"else", "elseif"};
constexpr std::array<sv, 2> kPascalEnds = {"endif", "ifend"};
constexpr Conditionals kPascalConditionals{kPascalOpens, kPascalElses, kPascalEnds};

// FoxPro uses the C opening words, but its alternatives stop at "elif", without the elifdef forms.
constexpr std::array<sv, 3> kFoxOpens = {"if", "ifdef", "ifndef"};
constexpr std::array<sv, 2> kFoxElses = {"else", "elif"};
constexpr std::array<sv, 1> kFoxEnds = {"endif"};
constexpr Conditionals kFoxConditionals{kFoxOpens, kFoxElses, kFoxEnds};

// --- tokenizer tables ------------------------------------------------------------

constexpr std::array kCOpeners = {
    Opener{"//", S::line_comment, W::anywhere, {}, '\\'},
    Opener{"/*", S::block_comment, W::anywhere, "*/"},
    Opener{"#", S::directive, W::line_start, {}, '\\'},
    Opener{"\"", S::quoted, W::anywhere, "\"", '\\'},
    Opener{"'", S::quoted, W::anywhere, "'", '\\'},
};
// C and C++ share this row. It alone sets `digit_separators` and `cpp_raw`, and it reports
// conditionals with the C word lists, as C# does. The Basic, Pascal and FoxPro rows choose
// `first_branch` instead.
constexpr LexRules kCLex{.openers = kCOpeners,
                         .digit_separators = true,
                         .conditionals = CondMode::report,
                         .cond_words = &kCConditionals,
                         .cpp_raw = true};

// The three-quote opener is listed ahead of the single double quote it begins with.
constexpr std::array kJavaOpeners = {
    Opener{"//", S::line_comment},
    Opener{"/*", S::block_comment, W::anywhere, "*/"},
    Opener{"\"\"\"", S::raw_quotes, W::anywhere, {}, '\\'},
    Opener{"\"", S::quoted, W::anywhere, "\"", '\\'},
    Opener{"'", S::quoted, W::anywhere, "'", '\\'},
};
// "$" is listed both as a word start and as a word part. Java sets no conditional mode, so the
// recognizer sees no conditional markers from this row.
constexpr LexRules kJavaLex{.openers = kJavaOpeners, .word_start = "$", .word_part = "$"};

// Words paired with the "/" regex opener, which applies only at `expression_start`.
constexpr std::array<sv, 14> kJsRegexAfter = {"return", "typeof", "instanceof", "in",    "of",
                                              "new",    "delete", "void",       "throw", "case",
                                              "do",     "else",   "yield",      "await"};
// "#!" is limited to the file start, so a "#" elsewhere can still begin a word, since "#" is in
// `word_start`.
constexpr std::array kJsOpeners = {
    Opener{"#!", S::line_comment, W::file_start},
    Opener{"//", S::line_comment},
    Opener{"/*", S::block_comment, W::anywhere, "*/"},
    Opener{"`", S::template_literal},
    Opener{"\"", S::quoted, W::anywhere, "\"", '\\'},
    Opener{"'", S::quoted, W::anywhere, "'", '\\'},
    Opener{"/", S::regex, W::expression_start},
};
// "#" in `word_start` is what lets "#priv" reach the brace recognizer as one word, which
// `chain_ending_at` then accepts as a name.
constexpr LexRules kJsLex{
    .openers = kJsOpeners, .word_start = "$#", .word_part = "$", .regex_after = kJsRegexAfter};

constexpr std::array<sv, 1> kCsOpens = {"if"};
constexpr std::array<sv, 2> kCsElses = {"else", "elif"};
// C# reuses the C closing list but has shorter opening and alternative lists.
constexpr Conditionals kCsConditionals{kCsOpens, kCsElses, kCEnds};
// Every longer opener is listed ahead of the shorter ones it begins with. For example, "$$\"\"\""
// comes before "$\"\"\"", and "$@\"" comes before "$\"".
constexpr std::array kCsOpeners = {
    Opener{"//", S::line_comment},
    Opener{"/*", S::block_comment, W::anywhere, "*/"},
    Opener{"#", S::directive, W::line_start},
    Opener{"$$\"\"\"", S::raw_quotes},
    Opener{"$\"\"\"", S::raw_quotes},
    Opener{"\"\"\"", S::raw_quotes},
    Opener{"$@\"", S::interpolated, W::anywhere, {}, 0, true, true},
    Opener{"@$\"", S::interpolated, W::anywhere, {}, 0, true, true},
    Opener{"$\"", S::interpolated, W::anywhere, {}, '\\'},
    Opener{"@\"", S::quoted, W::anywhere, "\"", 0, true, true},
    Opener{"\"", S::quoted, W::anywhere, "\"", '\\'},
    Opener{"'", S::quoted, W::anywhere, "'", '\\'},
};
// "@" may start a word. Conditionals are reported with the C# bundle.
constexpr LexRules kCsLex{.openers = kCsOpeners,
                          .word_start = "@",
                          .conditionals = CondMode::report,
                          .cond_words = &kCsConditionals};

// "#[" comes before "#", so the two-character form is read as punctuation and not as a "#" line
// comment. "?>" is listed first of all.
constexpr std::array kPhpOpeners = {
    Opener{"?>", S::markup_close},
    Opener{"//", S::line_comment},
    Opener{"#[", S::punct},
    Opener{"#", S::line_comment},
    Opener{"/*", S::block_comment, W::anywhere, "*/"},
    Opener{"<<<", S::heredoc},
    Opener{"\"", S::quoted, W::anywhere, "\"", '\\', false, true},
    Opener{"'", S::quoted, W::anywhere, "'", '\\', false, true},
    Opener{"`", S::quoted, W::anywhere, "`", '\\', false, true},
};
// "$" starts words, so PHP variables reach the recognizer as single words.
constexpr LexRules kPhpLex{.openers = kPhpOpeners, .word_start = "$", .markup = true};

// The Perl words paired with its "/" regex opener at `expression_start`.
constexpr std::array<sv, 16> kPerlRegexAfter = {"split",  "grep",  "map",     "join", "if", "elsif",
                                                "unless", "while", "until",   "and",  "or", "not",
                                                "return", "push",  "unshift", "when"};
// "=" opens pod only at the start of a line. Elsewhere "=" stays punctuation for the assignment
// rule.
constexpr std::array kPerlOpeners = {
    Opener{"#", S::line_comment},
    Opener{"=", S::pod, W::line_start},
    Opener{"\"", S::quoted, W::anywhere, "\"", '\\', false, true},
    Opener{"'", S::quoted, W::anywhere, "'", '\\', false, true},
    Opener{"`", S::quoted, W::anywhere, "`", '\\', false, true},
    Opener{"/", S::regex, W::expression_start},
};
// Perl is the only row with the `perl` flag.
constexpr LexRules kPerlLex{.openers = kPerlOpeners, .perl = true, .regex_after = kPerlRegexAfter};

// "REM" is a comment opener only at a statement start, while "'" opens a comment anywhere.
constexpr std::array kBasicOpeners = {
    Opener{"'", S::line_comment},
    Opener{"REM", S::line_comment, W::statement_start, {}, 0, false, false, true},
    Opener{"#", S::directive, W::line_start},
    Opener{"$\"", S::interpolated, W::anywhere, {}, 0, true},
    Opener{"\"", S::quoted, W::anywhere, "\"", 0, true},
};
// Shared by every Basic dialect. Lines end statements, "_" continues a line, case is ignored, and
// conditionals choose `first_branch`.
constexpr LexRules kBasicLex{.openers = kBasicOpeners,
                             .word_part = "$%",
                             .newlines = true,
                             .continuation = '_',
                             .case_insensitive = true,
                             .conditionals = CondMode::first_branch,
                             .cond_words = &kBasicConditionals};

// Braces are comment delimiters here. Pascal has no brace rules, so this row never reaches the
// brace recognizer.
constexpr std::array kPascalOpeners = {
    Opener{"//", S::line_comment},
    Opener{"{", S::block_comment, W::anywhere, "}", 0, false, false, false, true},
    Opener{"(*", S::block_comment, W::anywhere, "*)", 0, false, false, false, true},
    Opener{"'", S::quoted, W::anywhere, "'", 0, true},
};
// "&" may start a word, and case is ignored, as in the other non-brace rows except Java-like ones.
constexpr LexRules kPascalLex{.openers = kPascalOpeners,
                              .word_start = "&",
                              .case_insensitive = true,
                              .conditionals = CondMode::first_branch,
                              .cond_words = &kPascalConditionals};

// "*" and "NOTE" open comments only at a line start. "[" opens a string only where
// `not_after_value` holds, while "&&" opens a comment anywhere.
constexpr std::array kFoxOpeners = {
    Opener{"&&", S::line_comment},
    Opener{"*", S::line_comment, W::line_start},
    Opener{"NOTE", S::line_comment, W::line_start, {}, 0, false, false, true},
    Opener{"#", S::directive, W::line_start},
    Opener{"\"", S::quoted, W::anywhere, "\""},
    Opener{"'", S::quoted, W::anywhere, "'"},
    Opener{"[", S::quoted, W::not_after_value, "]"},
};
// Lines end statements, and ";" continues a line.
constexpr LexRules kFoxLex{.openers = kFoxOpeners,
                           .newlines = true,
                           .continuation = ';',
                           .case_insensitive = true,
                           .conditionals = CondMode::first_branch,
                           .cond_words = &kFoxConditionals};

// The quote openers put '~' where the C-like rows put '\\'.
constexpr std::array kPbOpeners = {
    Opener{"//", S::line_comment},
    Opener{"/*", S::block_comment, W::anywhere, "*/"},
    Opener{"\"", S::quoted, W::anywhere, "\"", '~'},
    Opener{"'", S::quoted, W::anywhere, "'", '~'},
};
// `word_part` lists "-", "$", "#" and "%", and "&" continues a line.
constexpr LexRules kPbLex{.openers = kPbOpeners,
                          .word_part = "-$#%",
                          .newlines = true,
                          .continuation = '&',
                          .case_insensitive = true};

// --- brace languages ---------------------------------------------------------------

constexpr std::array<sv, 11> kCControl = {"if",  "else",  "for",   "while",    "do",       "switch",
                                          "try", "catch", "__try", "__except", "__finally"};
// A container word before the parameters turns a header into a class, namespace or enum body.
// "enum" also marks the body as an enum.
constexpr std::array<sv, 5> kCContainers = {"class", "struct", "union", "enum", "namespace"};
// "requires" after the parameters ends the part that holds the name, like the trailing "->" return
// type.
constexpr std::array<sv, 1> kCCuts = {"requires"};
// The C rules enable the member-initializer colon check, capture lambdas after "=", trailing
// return types, leading "[...]" attributes and all-caps macro headers such as "TEST(...)".
constexpr CFamilyRules kCBraces{.control = kCControl,
                                .containers = kCContainers,
                                .cuts = kCCuts,
                                .colon = Colon::init_list,
                                .lambda_captures = true,
                                .trailing_return = true,
                                .bracket_attributes = true,
                                .macro_headers = true};

// "synchronized" counts as control only in the two-unit form "synchronized (x)", since it is also
// a method modifier.
constexpr std::array<sv, 10> kJavaControl = {"if",     "else", "for",   "while",   "do",
                                             "switch", "try",  "catch", "finally", "synchronized"};
constexpr std::array<sv, 4> kJavaContainers = {"class", "interface", "enum", "record"};
constexpr std::array<sv, 1> kJavaCuts = {"throws"};
// "->" sends lambdas through `arrow_lambda`. Enum constant bodies become containers, and "new T()
// {" opens an anonymous class.
constexpr CFamilyRules kJavaBraces{.control = kJavaControl,
                                   .containers = kJavaContainers,
                                   .cuts = kJavaCuts,
                                   .arrow = "->",
                                   .enum_bodies = true,
                                   .anonymous_classes = true};

// These statements ("using", "lock", "fixed", "unsafe" and the rest) open blocks, so their braces
// can never be routines.
constexpr std::array<sv, 16> kCsControl = {
    "if",    "else",    "for",   "foreach", "while", "do",      "switch",    "try",
    "catch", "finally", "using", "lock",    "fixed", "checked", "unchecked", "unsafe"};
constexpr std::array<sv, 6> kCsContainers = {"class", "struct",    "interface",
                                             "enum",  "namespace", "record"};
constexpr std::array<sv, 1> kCsCuts = {"where"};
// With the init_list colon, "A() : base(x) {" keeps the routine because the header ends in a
// group. `accessors` enables property frames and get_/set_ names.
constexpr CFamilyRules kCsBraces{.control = kCsControl,
                                 .containers = kCsContainers,
                                 .cuts = kCsCuts,
                                 .arrow = "=>",
                                 .colon = Colon::init_list,
                                 .bracket_attributes = true,
                                 .accessors = true};

// Without `object_literals`-style declarations, JavaScript relies on the keyword, arrow and
// assignment rules for most names. Only "class" is a container.
constexpr std::array<sv, 9> kJsControl = {"if",     "else", "for",   "while",  "do",
                                          "switch", "try",  "catch", "finally"};
constexpr std::array<sv, 1> kJsContainers = {"class"};
// The JavaScript rules enable line-break statement ends, object-key names through ":", and
// "[expr]" computed method names.
constexpr CFamilyRules kJsBraces{.control = kJsControl,
                                 .containers = kJsContainers,
                                 .function_keyword = "function",
                                 .arrow = "=>",
                                 .computed_names = true,
                                 .line_ends_statements = true,
                                 .object_literals = true};

constexpr std::array<sv, 12> kPhpControl = {"if",      "else",  "elseif",  "for",
                                            "foreach", "while", "do",      "switch",
                                            "try",     "catch", "finally", "declare"};
constexpr std::array<sv, 5> kPhpContainers = {"class", "interface", "trait", "enum", "namespace"};
// A colon after the parameters ends the header without the initializer check. `case_insensitive`
// makes every word comparison ignore case, so "FUNCTION" matches the keyword.
constexpr CFamilyRules kPhpBraces{.control = kPhpControl,
                                  .containers = kPhpContainers,
                                  .function_keyword = "function",
                                  .colon = Colon::return_type,
                                  .case_insensitive = true};

// "map", "grep", "sort", "eval" and the phase blocks count as control, so their braces are blocks.
constexpr std::array<sv, 21> kPerlControl = {
    "if",        "elsif", "else", "unless", "while", "until", "for",
    "foreach",   "do",    "eval", "BEGIN",  "END",   "INIT",  "CHECK",
    "UNITCHECK", "map",   "grep", "sort",   "given", "when",  "default"};
constexpr std::array<sv, 1> kPerlContainers = {"package"};
// Perl uses the sigil branch of `classify` instead of `declaration`. So apart from "sub" bodies, a
// brace is an object, a "package" container or a block.
constexpr CFamilyRules kPerlBraces{.control = kPerlControl,
                                   .containers = kPerlContainers,
                                   .function_keyword = "sub",
                                   .sigil_subscripts = true};

// --- the rows ----------------------------------------------------------------------

constexpr LanguageRules kC{&kCLex, Family::braces, &kCBraces, false};
// The six brace rows pair a lexer row with a `CFamilyRules`. The four rows below carry `nullptr`
// in that place.
constexpr LanguageRules kJava{&kJavaLex, Family::braces, &kJavaBraces, false};
constexpr LanguageRules kJs{&kJsLex, Family::braces, &kJsBraces, false};
constexpr LanguageRules kCs{&kCsLex, Family::braces, &kCsBraces, false};
constexpr LanguageRules kPhp{&kPhpLex, Family::braces, &kPhpBraces, false};
constexpr LanguageRules kPerl{&kPerlLex, Family::braces, &kPerlBraces, false};
constexpr LanguageRules kBasic{&kBasicLex, Family::basic, nullptr, true};
constexpr LanguageRules kPascal{&kPascalLex, Family::pascal, nullptr, true};
constexpr LanguageRules kFox{&kFoxLex, Family::foxpro, nullptr, true};
constexpr LanguageRules kPb{&kPbLex, Family::powerscript, nullptr, true};

namespace lang = flow::lang;

// By language index.
constexpr std::array<const LanguageRules*, flow::kLanguageCount> kRows = [] {
    // The array starts with every entry null, and only the languages assigned below get a row.
    std::array<const LanguageRules*, flow::kLanguageCount> rows{};
    rows[lang::general] = &kC;
    // General and C++ sources share the C row.
    rows[lang::cpp] = &kC;
    rows[lang::visual_basic] = &kBasic;
    rows[lang::java] = &kJava;
    // QBasic, VBScript and VB.NET use the same Basic row as Visual Basic.
    rows[lang::qbasic] = &kBasic;
    rows[lang::perl] = &kPerl;
    rows[lang::pascal] = &kPascal;
    rows[lang::foxpro] = &kFox;
    rows[lang::php] = &kPhp;
    rows[lang::javascript] = &kJs;
    rows[lang::vbscript] = &kBasic;
    rows[lang::csharp] = &kCs;
    rows[lang::vbnet] = &kBasic;
    rows[lang::powerscript] = &kPb;
    return rows;
}();

} // namespace

const LanguageRules& language_rules(int language) {
    // An index outside the table falls back to the C row. For example, -1 or `kLanguageCount`
    // returns `kC`.
    if (language < 0 || language >= flow::kLanguageCount) return kC;
    return *kRows[static_cast<std::size_t>(language)];
}

} // namespace corvanta::routines
