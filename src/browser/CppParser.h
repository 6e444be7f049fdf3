// TCppParser: turns the tokens of C and C++ files into statements (classes,
// functions, constructors, destructors, variables, enumerators) for the class
// browser, links declarations with their implementations across a source and
// header pair, and runs the parses: a file, a pair from editor text, the files
// that #include lines schedule, and the files whose classes derive from
// classes that changed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "browser/CppTokenizer.h"
#include "browser/U_IntList.h"

namespace corvanta::browser {

enum class TStatementKind : std::uint8_t {
    skClass = 0,
    skFunction = 1,
    skConstructor = 2,
    skDestructor = 3,
    skVariable = 4,
    skTypedef = 5,
    skEnum = 6,
    skPreprocessor = 7,
    skUnknown = 8,
};

enum class TStatementClassScope : std::uint8_t {
    scsPublic = 0,
    scsPublished = 1,
    scsPrivate = 2,
    scsProtected = 3,
    scsNone = 4,
};

// One declaration found in a file.
struct TStatement {
    std::int32_t ID = -1;       // shared by the aliases of one class
    std::int32_t ParentID = -1; // the enclosing class, or -1
    std::string FullText;       // the declaration as the browser shows it
    std::string Type;           // the words before the name
    std::string Command;        // the name as written ('A::f' for an implementation outside A)
    std::string Args;           // the parameter group, or an array's dimensions
    std::string ShortName;      // Command without its qualifier
    TStatementKind Kind = TStatementKind::skUnknown;
    std::string InheritsFromIDs;   // resolved base classes: "12,40"
    std::string InheritsFromNames; // base classes as written, until resolved
    std::uint8_t Nesting = 0;      // 0 file level, 2 class body, 1 other braces
    TStatementClassScope ClassScope = TStatementClassScope::scsNone;
    bool IsDeclaration = false; // first seen without a body
    std::int32_t LinkedLine = 0;
    std::int32_t Line = 0;
    std::string LinkedFileName;
    std::string FileName; // the path as the run was given it
    bool Visible = true;
    bool InProject = false;
    std::int32_t BodyStart = 0; // lines of a function body's braces, else 0
    std::int32_t BodyEnd = 0;
    void* Node = nullptr; // the browser's tree node

  private:
    friend class TCppParser;
    std::uint64_t seq_ = 0;              // order of storing; the list stays sorted by it
    TStatement* next_same_id_ = nullptr; // the next statement with this ID, in list order
    std::string link_key_;               // where it waits for its other half, if it does
};

using TStatementList = std::vector<std::unique_ptr<TStatement>>;
using TNotifyEvent = std::function<void()>;

inline constexpr std::string_view kParserLogPrefix = "[parser   ]: ";

class TCppParser {
  public:
    TCppParser();
    ~TCppParser();
    TCppParser(const TCppParser&) = delete;
    TCppParser& operator=(const TCppParser&) = delete;

    // --- statements ------------------------------------------------------------
    // Adds a statement, or links it to the other half (declaration or
    // implementation) of the same function in the current file pair. An ID of
    // -1 asks for the next free ID. Returns the statement's ID.
    int StoreStatement(TStatement statement, bool NoLink);
    // Position in Statements of the most recent statement of the current file
    // pair with that name and kind (functions, constructors and destructors
    // count as one kind), or -1.
    int LookupStatement(std::string_view Name, TStatementKind Kind, bool CheckParent,
                        int ParentID) const;
    static std::string_view KindName(TStatementKind Kind);
    static std::string_view ScopeName(TStatementClassScope Scope);
    // Fills InheritsFromIDs from InheritsFromNames where every base is known.
    void ResolveBases();

    const TStatementList& Statements() const { return statements_; }
    int IndexOfStatementID(int ID) const;
    // The statement whose function body holds `Line` of `FileName`, searching
    // from the newest; null when there is none.
    const TStatement* FindStatementAtLine(std::string_view FileName, int Line) const;

    static const std::string& GetDeclarationFileName(const TStatement& s);
    static int GetDeclarationLine(const TStatement& s);
    static const std::string& GetImplementationFileName(const TStatement& s);
    static int GetImplementationLine(const TStatement& s);

    // --- files -----------------------------------------------------------------
    // Source: .c .cpp .cc .cxx .c++; header: .h .hpp .hh .hxx .h++, and a name
    // without extension when the caller knows it is C/C++ (`KnownCpp`).
    static bool IsSourceFile(std::string_view FileName);
    static bool IsHeaderFile(std::string_view FileName, bool KnownCpp = false);
    // (source, header): the file itself and its existing partner, if any.
    std::pair<std::string, std::string> GetFilePair(std::string_view FileName,
                                                    bool KnownCpp = false) const;
    static std::string GetHeaderFileName(std::string_view FileName);
    static std::string GetSourceFileName(std::string_view FileName);
    bool IsSystemHeader(std::string_view FileName) const;

    // --- runs ------------------------------------------------------------------
    void ParseFile(const std::string& FileName, bool UserFile, bool Silent, bool ResolveAfter,
                   bool KnownCpp = false);
    void ParseText(const std::string& FileName, std::string_view Text, bool UserFile, bool Silent,
                   bool ResolveAfter, bool KnownCpp = false);
    // Drops the statements of the file's pair and parses it again, header
    // first; an empty text is read from disk. Does nothing when both are empty.
    void ReparsePair(const std::string& FileName, std::string_view SourceText,
                     std::string_view HeaderText, bool UpdateView, bool KnownCpp = false);
    void ReparseFile(const std::string& FileName, bool InProject, bool UpdateView,
                     bool OnlyIfNotScanned);
    // Parses the files that #include lines scheduled, and those they schedule.
    void ScanScheduledFiles();

    const std::vector<std::string>& ScannedFiles() const { return scanned_; }
    const std::vector<std::string>& FilesToScan() const { return to_scan_; }
    // The include text recorded for a parsed file: "\"path\",\"path\"".
    std::string IncludesOf(std::string_view FileName) const;

    // --- properties ------------------------------------------------------------
    bool Enabled = true;
    TCppTokenizer* Tokenizer = nullptr;
    bool ParseLocalHeaders = false;
    bool ParseGlobalHeaders = false;
    std::string ProjectDir;
    std::vector<std::string> SystemIncludeDirs;
    std::vector<std::string> ProjectIncludeDirs;
    bool LogStatements = false;
    TLogEvent OnLogStatement;
    TProgressEvent OnFileProgress;
    TProgressEvent OnTotalProgress;
    TNotifyEvent OnStartParsing;
    TNotifyEvent OnEndParsing;
    TNotifyEvent OnBusy;
    TNotifyEvent OnUpdate;

  private:
    // name (ShortName) -> statements of one file, in storing order
    using NameIndex = std::unordered_map<std::string, std::vector<TStatement*>>;
    struct FileState;
    class Steps;
    friend class Steps;

    // Storage and indexes.
    TStatement* add_statement(TStatement&& s, const std::string& own_class);
    void remove_statements_of(const std::string& file);
    void unlink_id(TStatement* s);
    void unregister_half(TStatement* s);
    static std::string link_key(std::string_view name, std::string_view cls);
    NameIndex* unlinked_of(const std::string& file, bool create);
    int position_of(const TStatement* s) const;
    const TStatement* first_with_id(int id) const;
    TStatement* find_link_partner(const TStatement& s, const std::string& own_class) const;
    std::string class_of(const TStatement& s) const;
    void link(TStatement& found, const TStatement& s);

    // Runs.
    void parse(const std::string& FileName, const std::string* Text, bool UserFile, bool Silent,
               bool ResolveAfter, bool KnownCpp);
    void invalidate(const std::string& file);
    void reparse_one(const std::string& FileName, bool InProject);
    void reparse_dependants(std::unordered_set<std::string> done);
    std::vector<std::string> dependant_files() const;
    void handle_include(const std::string& name, int line, int level);
    void run_steps(const std::vector<TToken>& tokens);
    void schedule(const std::string& file);
    std::string resolve_include(const std::string& name, bool& found) const;
    void mark_scanned(const std::string& file);
    void log(const std::string& msg) const;
    void log_statement(std::string_view kind, int line, int level, std::string_view text) const;

    TStatementList statements_;
    std::int32_t next_id_ = 0;
    std::uint64_t next_seq_ = 0;
    TStatementClassScope class_scope_ = TStatementClassScope::scsPublic;

    std::unordered_map<std::string, NameIndex> by_file_;
    // The statements of each ID as a chain in list order: first and last.
    std::vector<TStatement*> id_first_;
    std::vector<TStatement*> id_last_;
    // lower-cased class name without qualifier or template arguments -> classes
    std::unordered_map<std::string, std::vector<TStatement*>> classes_by_name_;
    // function halves not linked yet: file -> link_key -> halves
    std::unordered_map<std::string, NameIndex> unlinked_;
    std::vector<TStatement*> pending_bases_;
    bool classes_changed_ = false;

    std::vector<std::string> scanned_;
    std::unordered_set<std::string> scanned_set_;
    std::vector<std::string> to_scan_;
    std::unordered_set<std::string> to_scan_set_;
    std::unordered_set<std::string> project_files_;
    std::vector<std::pair<std::string, std::string>> includes_; // file, include text
    TIntList invalidated_;

    // The file being parsed.
    std::unique_ptr<FileState> file_;
};

} // namespace corvanta::browser
