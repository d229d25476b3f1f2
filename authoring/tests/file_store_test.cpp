// Replacing book files: the .bak generation, no temporary left behind, and failures that
// keep the old file.
#include "authoring/file_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "authoring/authoring.h"
#include "platform/runtime/paths.h"
#include "shell/program_reset.h"

namespace authoring {
namespace {

namespace fs = std::filesystem;

class FileStore : public ::testing::Test {
  protected:
    void SetUp() override {
        program::reset();
        dir = fs::temp_directory_path() / ("tolvar_authoring_store_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        rt::set_drive('Q', dir.string());
    }
    void TearDown() override {
        rt::set_drive('Q', "");
        fs::remove_all(dir);
        program::reset();
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    fs::path dir;
};

TEST_F(FileStore, RewriteKeepsOneBackupGeneration) {
    write("chap1.inf", "first");
    write("chap1.bak", "older");
    ASSERT_TRUE(replace_with_backup("Q:\\chap1.inf", "second"));
    EXPECT_EQ(read("chap1.inf"), "second");
    EXPECT_EQ(read("chap1.bak"), "first");
    ASSERT_TRUE(replace_with_backup("Q:\\CHAP1.INF", "third"));
    EXPECT_EQ(read("chap1.inf"), "third");
    EXPECT_EQ(read("chap1.bak"), "second");
    // The file and its backup are all there is: no temporary file stays beside them.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"chap1.bak", "chap1.inf"}));
}

TEST_F(FileStore, FailedRewritesLeaveTheFileAsItWas) {
    write("chap1.inf", "kept");
    write("chap1.bak", "backup");
    // An empty text is never written over a chapter file.
    EXPECT_FALSE(replace_with_backup("Q:\\chap1.inf", ""));
    EXPECT_EQ(read("chap1.inf"), "kept");
    EXPECT_EQ(read("chap1.bak"), "backup");
    // A backup that cannot be written (a folder in its way, which stays).
    fs::create_directory(dir / "chap2.bak");
    write("chap2.inf", "kept too");
    EXPECT_FALSE(replace_with_backup("Q:\\chap2.inf", "new"));
    EXPECT_EQ(read("chap2.inf"), "kept too");
    EXPECT_TRUE(fs::is_directory(dir / "chap2.bak"));
    // A file that is not there, or in a missing folder: nothing is made.
    EXPECT_FALSE(replace_with_backup("Q:\\chap3.inf", "new"));
    EXPECT_FALSE(replace_with_backup("Q:\\missing\\chap1.inf", "x"));
    EXPECT_FALSE(fs::exists(dir / "chap3.inf"));
    EXPECT_FALSE(fs::exists(dir / "chap3.bak"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// A file read whole into memory that held another file before: its bytes exactly, shorter or
// longer than those; nothing read from a file that is not there or from a folder.
TEST_F(FileStore, ReadsWholeFilesIntoMemoryHeldBefore) {
    write("long.inf", std::string(70000, 'l') + "\r\nend");
    write("short.inf", std::string("a\0b\r\n", 5));
    write("empty.inf", "");
    fs::create_directory(dir / "folder.inf");
    struct Case {
        const char* path;
        bool read;
        std::string bytes;
    } cases[] = {
        {"Q:\\long.inf", true, std::string(70000, 'l') + "\r\nend"},
        {"Q:\\short.inf", true, std::string("a\0b\r\n", 5)},
        {"Q:\\LONG.INF", true, std::string(70000, 'l') + "\r\nend"},
        {"Q:\\empty.inf", true, ""},
        {"Q:\\short.inf", true, std::string("a\0b\r\n", 5)},
        {"Q:\\missing.inf", false, ""},
        {"Q:\\folder.inf", false, ""},
        {"Q:\\missing\\short.inf", false, ""},
    };
    std::string bytes = "held before";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(read_whole(c.path, bytes), c.read);
        if (c.read) EXPECT_EQ(bytes, c.bytes);
    }
}

TEST_F(FileStore, ElementFileKeepsTheTopicsTheDisplayHides) {
    struct Case {
        const char* name;
        CountLine form;
        std::vector<ElementLine> elements;
        std::string old_text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"table page",
         CountLine::Always,
         {{"t1.tbl", "0", "A table"}},
         "",
         "1\r\nt1.tbl,0,\"A table\"\r\n#Alpha\r\n#Beta\r\n"},
        {"no elements, count kept", CountLine::Always, {}, "", "0\r\n#Alpha\r\n#Beta\r\n"},
        {"no elements, no count", CountLine::OmitWhenEmpty, {}, "", "#Alpha\r\n#Beta\r\n"},
        {"hidden topic carried",
         CountLine::OmitWhenEmpty,
         {},
         "2\r\nx\r\ny\r\n#Football\r\n#Old\r\n",
         "#Alpha\r\n#Beta\r\n#Football\r\n"},
    };
    for (const Case& c : cases) {
        std::string text = element_file_text(c.form, c.elements, {"Alpha", "Beta"}, c.old_text);
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace authoring
