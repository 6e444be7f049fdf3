// TCppTokenizer: a skimming C/C++ tokenizer for the class browser. It keeps
// what declarations are made of (words with their pointer, reference and
// destructor marks, template arguments, scope qualifiers and array dimensions
// glued on; whole parenthesised groups; preprocessor lines; numbers; and the
// marks , : ; { }) and drops everything else: operators, literals, comments,
// initializers and the branches of #if blocks after the first one.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::browser {

// One token. Its text lives in the tokenizer and stays valid until the next
// Reset or run.
struct TToken {
    std::string_view Text; // normalised, at most kMaxTokenText bytes (cut at a UTF-8 boundary)
    int Line = 0;          // 1-based line on which the token starts
};

// Log sink: one message per call.
using TLogEvent = std::function<void(const std::string& msg)>;
// Progress sink: a file (may be empty), the total and the current position.
using TProgressEvent = std::function<void(const std::string& file, int total, int current)>;

inline constexpr std::size_t kMaxTokenText = 255;
// The raw text of one token is cut to this many bytes before it is normalised.
inline constexpr std::size_t kMaxRawToken = 32767;
// A parenthesised group longer than this gives no token at all.
inline constexpr std::size_t kMaxGroup = 32768;

inline constexpr std::string_view kTokenizerLogPrefix = "[tokenizer]: ";

class TCppTokenizer {
  public:
    // Frees the tokens of the last run.
    void Reset();

    // Tokenizes a whole file. The bytes are read as UTF-8, or as Windows-1252
    // when they are not valid UTF-8. False (and no tokens at all) when the
    // file is missing, unreadable or empty.
    bool TokenizeFile(const std::string& FileName);

    // Tokenizes editor text; the same bytes give the same tokens as a file.
    // An empty text gives just the sentinel.
    void TokenizeStream(std::string_view Stream);

    // The last run's tokens in text order, closed by one sentinel token with
    // empty text (none after a failed TokenizeFile).
    const std::vector<TToken>& Tokens() const { return tokens_; }

    // "[tokenizer]: Idx: %4d Line: %4d Token: %s"
    static std::string FormatToken(std::size_t index, const TToken& token);

    bool LogTokens = false;
    TLogEvent OnLogToken;
    TProgressEvent OnProgress;

  private:
    void Tokenize(std::string_view utf8);
    void Log(const std::string& msg) const;
    std::string_view keep(std::string_view text);

    std::vector<TToken> tokens_;
    // The token texts, in blocks that never move.
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t block_used_ = 0;
    std::size_t block_size_ = 0;
};

// Cuts `s` to at most `max` bytes without splitting a UTF-8 sequence.
std::string_view cut_utf8(std::string_view s, std::size_t max);

} // namespace corvanta::browser
