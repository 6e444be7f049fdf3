// A parser with its tokenizer and a folder of its own for the files a test
// writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browser/CppParser.h"

namespace corvanta::browser::testing {

// Each test gets an empty folder in the system temp directory, named after its suite and test so
// no two tests of a suite share one, and a parser wired to the fixture's own tokenizer.
class ParserFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("corvanta_browser_") + info->test_suite_name() + "_" + info->name());
        // Removing first clears files left by an earlier run that stopped before TearDown could
        // delete them.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The parser reaches the tokenizer only through this pointer, so statements come from the
        // tokenizer declared beside it.
        parser.Tokenizer = &tokenizer;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Only joins the name onto the test folder; the file need not exist, as with a source only an
    // editor holds.
    std::string path(const std::string& name) const { return (dir / name).string(); }

    std::string write(const std::string& name, const std::string& text) const {
        // The unnamed stream closes at the end of this statement, so the whole text is on disk
        // before the path is returned; binary mode keeps \n and \r\n as given.
        std::ofstream(dir / name, std::ios::binary) << text;
        return path(name);
    }

    // The newest statement with this command, or null.
    const TStatement* find(const std::string& command) const {
        const auto& list = parser.Statements();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if ((*it)->Command == command) return it->get();
        return nullptr;
    }

    // Adds each comparison's bool as 0 or 1; a re-parse that must not duplicate a statement
    // expects 1 here.
    int count(const std::string& command) const {
        int n = 0;
        for (const auto& s : parser.Statements()) n += s->Command == command;
        return n;
    }

    std::filesystem::path dir;
    TCppTokenizer tokenizer;
    // Declared after tokenizer, so it is destroyed first and never outlives the tokenizer its
    // pointer names.
    TCppParser parser;
};

} // namespace corvanta::browser::testing
