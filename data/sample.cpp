// sample.cpp - a few small functions to try the flowchart on.
//
// Put the caret inside a function body, mark its first and last lines with
// Alt+Q and Alt+W (or select the lines and press Ctrl+Q), then press F2.
// Click a shape to see its code; press F4 to find the shape of the caret line.

#include <cctype>
#include <cstdio>
#include <cstring>

struct Token {
    int kind;
    const char* text;
    int length;
};

enum { TK_END, TK_NUMBER, TK_WORD, TK_SYMBOL };

static int is_word_char(int c) { return std::isalnum(c) || c == '_'; }

// Counts the lines, words and characters of a text.
void count_text(const char* text, int* lines, int* words, int* chars)
{
    int in_word = 0;
    *lines = *words = *chars = 0;
    for (const char* p = text; *p; ++p) {
        ++*chars;
        if (*p == '\n')
            ++*lines;
        if (is_word_char(*p)) {
            if (!in_word)
                ++*words;
            in_word = 1;
        } else {
            in_word = 0;
        }
    }
}

// Reads the next token of an expression; returns the position after it.
const char* next_token(const char* p, Token* tok)
{
    while (*p == ' ' || *p == '\t')
        p++;
    tok->text = p;
    switch (*p) {
    case '\0':
        tok->kind = TK_END;
        tok->length = 0;
        return p;
    case '+': case '-': case '*': case '/':
    case '(': case ')':
        tok->kind = TK_SYMBOL;
        p++;
        break;
    default:
        if (std::isdigit((unsigned char)*p)) {
            tok->kind = TK_NUMBER;
            do {
                p++;
            } while (std::isdigit((unsigned char)*p));
        } else if (is_word_char((unsigned char)*p)) {
            tok->kind = TK_WORD;
            while (is_word_char((unsigned char)*p))
                p++;
        } else {
            tok->kind = TK_SYMBOL;
            p++;
        }
    }
    tok->length = (int)(p - tok->text);
    return p;
}

// Finds the first line of a file that contains a word; returns its number or 0.
int find_in_file(const char* path, const char* word)
{
    char line[512];
    int number = 0;
    FILE* f = std::fopen(path, "r");
    if (f == NULL)
        return 0;
    while (std::fgets(line, sizeof line, f) != NULL) {
        number++;
        if (std::strstr(line, word) != NULL)
            goto found;
    }
    number = 0;
found:
    std::fclose(f);
    return number;
}

// Prints a number in words for 0..999.
void say_number(int n)
{
    static const char* const ones[] = {"zero", "one", "two", "three", "four",
                                       "five", "six", "seven", "eight", "nine"};
    if (n < 0 || n > 999) {
        std::printf("out of range\n");
        return;
    }
    if (n >= 100) {
        std::printf("%s hundred ", ones[n / 100]);
        n %= 100;
        if (n == 0) {
            std::printf("\n");
            return;
        }
    }
    if (n >= 10)
        std::printf("%d ", n);
    else
        std::printf("%s ", ones[n]);
    std::printf("\n");
}

int main(int argc, char** argv)
{
    int lines, words, chars;
    count_text("a few words\nover two lines\n", &lines, &words, &chars);
    std::printf("%d %d %d\n", lines, words, chars);
    for (int i = 1; i < argc; i++)
        std::printf("%s: line %d\n", argv[i], find_in_file(argv[i], "main"));
    say_number(42);
    return 0;
}
