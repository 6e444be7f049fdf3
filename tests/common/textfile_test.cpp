// Files keep their encoding and line endings, and saving never loses a version.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "common/textfile.h"
#include "golden.h"

namespace fs = std::filesystem;

namespace corvanta {
namespace {

// Decoding and then encoding again must give back the exact bytes whatever the line ending or
// encoding, including an empty file and one with no final break.
TEST(TextFile, RoundTripsByteForByte) {
    const std::string files[] = {
        "int a;\r\nint b;\r\n",
        "int a;\nint b;",
        "mac\rstyle\r",
        "\xEF\xBB\xBFwith bom\n\xC3\xA9t\xC3\xA9\n",
        "caf\xE9 \x80 \x81 \x9F\r\n", // Windows-1252, including unassigned bytes
        "",
        "no line break",
    };
    for (const std::string& bytes : files) {
        const DecodedText d = decode_text_file(bytes);
        EXPECT_EQ(encode_text_file(d.text, d.format), bytes) << bytes;
    }
}

// Bytes that are not valid UTF-8 make the file count as Windows-1252. format keeps the file's own
// ending, Lf here, while text always uses CR LF.
TEST(TextFile, DecodesToUtf8WithCrLf) {
    const DecodedText latin = decode_text_file("caf\xE9\n\x80");
    EXPECT_EQ(latin.format.encoding, FileEncoding::Windows1252);
    EXPECT_EQ(latin.format.line_ending, LineEnding::Lf);
    EXPECT_EQ(latin.text, "caf\xC3\xA9\r\n\xE2\x82\xAC");
    // Overlong forms and truncated sequences are not UTF-8.
    EXPECT_EQ(decode_text_file("\xC0\xAF").format.encoding, FileEncoding::Windows1252);
    EXPECT_EQ(decode_text_file("ab\xE2\x82").format.encoding, FileEncoding::Windows1252);
    EXPECT_EQ(decode_text_file("\xE2\x82\xAC").format.encoding, FileEncoding::Utf8);
    // Characters Windows-1252 lacks cannot be written in it.
    EXPECT_EQ(encode_text_file("\xE4\xB8\xAD", {FileEncoding::Windows1252, LineEnding::Lf}), "?");
}

// The extension is replaced by .obak, so x.cpp and x.h in one folder share x.obak. A name with no
// extension gets .obak appended.
TEST(TextFile, BackupNames) {
    EXPECT_EQ(backup_path("/d/x.cpp"), fs::path("/d/x.obak"));
    EXPECT_EQ(backup_path("/d/x.h"), fs::path("/d/x.obak"));
    EXPECT_EQ(backup_path("/d/Makefile"), fs::path("/d/Makefile.obak"));
}

class SaveTest : public ::testing::Test {
  protected:
    // The folder is named by process id so that parallel test processes do not share it.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("corvanta_save_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// The first save has no earlier version, so it makes no backup. Each later save keeps the content
// it replaces, so "second" is in x.obak after the third save.
TEST_F(SaveTest, EachSaveKeepsThePreviousVersionAsBackup) {
    const fs::path file = dir_ / "x.cpp";
    std::string error;
    ASSERT_TRUE(save_with_backup(file, "first", error)) << error;
    EXPECT_FALSE(fs::exists(backup_path(file)));
    ASSERT_TRUE(save_with_backup(file, "second", error)) << error;
    ASSERT_TRUE(save_with_backup(file, "third", error)) << error;
    EXPECT_EQ(testing::read_text_file(file), "third");
    EXPECT_EQ(testing::read_text_file(dir_ / "x.obak"), "second");
    // No temporary files are left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// A save that cannot write must leave the saved file untouched and must not create a backup.
TEST_F(SaveTest, FailedWriteLosesNothing) {
    const fs::path file = dir_ / "x.cpp";
    std::string error;
    ASSERT_TRUE(save_with_backup(file, "kept", error));
    {
        // A one-byte file size limit makes every longer write fail, for root too.
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit tiny = old;
        tiny.rlim_cur = 1;
        // Going over the size limit raises SIGXFSZ, which would end the test process. With the
        // signal ignored, the write fails with an error instead.
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        const bool saved = save_with_backup(file, "lost?", error);
        // The limit and the handler are restored straight after the save, so that a failed
        // expectation cannot leave later tests limited.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, old_handler);
        EXPECT_FALSE(saved);
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testing::read_text_file(file), "kept");
    EXPECT_FALSE(fs::exists(backup_path(file)));
    // Only x.cpp remains: there is no backup and no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SaveTest, FailedBackupKeepsTheFileAndLeavesNoTemporary) {
    // A non-empty folder where the backup must go cannot be replaced.
    const fs::path file = dir_ / "x.cpp";
    std::string error;
    ASSERT_TRUE(save_with_backup(file, "kept", error));
    fs::create_directories(dir_ / "x.obak" / "inner");
    EXPECT_FALSE(save_with_backup(file, "new", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testing::read_text_file(file), "kept");
    // The two entries are x.cpp and the x.obak folder, so no temporary file was left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(SaveTest, MissingFolderFailsCleanly) {
    std::string error;
    // The folder 'no' does not exist. The save returns false with a message and does not create
    // it.
    EXPECT_FALSE(save_with_backup(dir_ / "no" / "x.cpp", "text", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace corvanta
