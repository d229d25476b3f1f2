#include "platform/runtime/read_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

class ReadAheadTest : public rt_test::TempFolder {
  protected:
    // The file's text, read on the thread that reads it, with that thread's id.
    static std::pair<std::string, std::thread::id> read_text(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return {std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()),
                std::this_thread::get_id()};
    }
    rt::ReadAhead<std::pair<std::string, std::thread::id>> ahead_;
};

TEST_F(ReadAheadTest, AnUnchangedFileIsTakenOnceAsReadOnAnotherThread) {
    write("a.txt", "first");
    ahead_.start("a", at("a.txt"), read_text);
    EXPECT_FALSE(ahead_.take("b")) << "another key takes nothing";
    auto taken = ahead_.take("a");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->first, "first");
    EXPECT_NE(taken->second, std::this_thread::get_id());
    EXPECT_FALSE(ahead_.take("a")) << "taken once";
}

// Whatever changes the file after the read-ahead started leaves the reading to the reader.
TEST_F(ReadAheadTest, AFileChangedSinceTheStartIsNotTaken) {
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"rewritten longer", [this] { write("a.txt", "second text"); }},
        {"same size, new time",
         [this] {
             write("a.txt", "other");
             fs::last_write_time(at("a.txt"), fs::last_write_time(at("a.txt")) + std::chrono::seconds(5));
         }},
        {"replaced by another file",
         [this] {
             write("b.txt", "first");
             fs::last_write_time(at("b.txt"), fs::last_write_time(at("a.txt")));
             fs::rename(at("b.txt"), at("a.txt"));
         }},
        {"removed", [this] { fs::remove(at("a.txt")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("a.txt", "first");
        ahead_.start("a", at("a.txt"), read_text);
        c.change();
        EXPECT_FALSE(ahead_.take("a"));
    }
}

TEST_F(ReadAheadTest, AFailedReadFailsAtTheTakeUnlessTheFileChanged) {
    const auto failing = [](const std::string&) -> std::pair<std::string, std::thread::id> {
        throw std::runtime_error("damaged");
    };
    write("a.txt", "first");
    ahead_.start("a", at("a.txt"), failing);
    EXPECT_THROW(ahead_.take("a"), std::runtime_error);

    ahead_.start("a", at("a.txt"), failing);
    write("a.txt", "mended file");
    EXPECT_FALSE(ahead_.take("a"));
}

// Several files are read in turn; with a copy, each take gets one and the value stays.
TEST_F(ReadAheadTest, FilesReadInTurnAreCopiedForEveryTakeWhenACopyIsGiven) {
    write("a.txt", "first");
    write("b.txt", "second");
    int copies = 0;
    ahead_.start({{"a", at("a.txt")}, {"missing", at("missing.txt")}, {"b", at("b.txt")}}, read_text,
                 [&copies](const std::pair<std::string, std::thread::id>& v) {
                     ++copies;
                     return v;
                 });
    for (int i = 0; i < 3; ++i) {
        auto b = ahead_.take("b");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->first, "second");
    }
    EXPECT_EQ(copies, 3);
    EXPECT_EQ(ahead_.take("a")->first, "first");
    EXPECT_FALSE(ahead_.take("missing"));
    write("a.txt", "changed");
    EXPECT_FALSE(ahead_.take("a"));
    ahead_.clear();
    EXPECT_FALSE(ahead_.take("b"));
}

// A file that serves a given number of takes is copied for all but the last, which gets
// the value itself; a take beyond those gets nothing (the reader reads the file).
TEST_F(ReadAheadTest, AFileServingSomeTakesIsCopiedForAllButTheLast) {
    write("a.txt", "first");
    write("b.txt", "second");
    std::vector<std::string> copied;
    ahead_.start({{"a", at("a.txt"), 3}, {"b", at("b.txt"), 1}}, read_text,
                 [&copied](const std::pair<std::string, std::thread::id>& v) {
                     copied.push_back(v.first);
                     return v;
                 });
    for (const char* key : {"a", "b", "a", "a"}) {
        auto v = ahead_.take(key);
        ASSERT_TRUE(v) << key;
        EXPECT_EQ(v->first, key == std::string("a") ? "first" : "second");
    }
    EXPECT_EQ(copied, (std::vector<std::string>{"first", "first"}));
    EXPECT_FALSE(ahead_.take("a"));
    EXPECT_FALSE(ahead_.take("b"));
}

TEST_F(ReadAheadTest, NothingStartsForAMissingFileOrAFolderAndClearDrops) {
    bool read = false;
    const auto reader = [&read](const std::string& p) {
        read = true;
        return read_text(p);
    };
    fs::create_directories(at("folder"));
    for (const char* name : {"missing.txt", "folder"}) {
        ahead_.start("a", at(name), reader);
        EXPECT_FALSE(ahead_.take("a")) << name;
    }
    EXPECT_FALSE(read);

    write("a.txt", "first");
    ahead_.start("a", at("a.txt"), read_text);
    ahead_.clear();
    EXPECT_FALSE(ahead_.take("a"));
    // A new start drops the one before.
    write("b.txt", "second");
    ahead_.start("a", at("a.txt"), read_text);
    ahead_.start("b", at("b.txt"), read_text);
    EXPECT_FALSE(ahead_.take("a"));
    ASSERT_TRUE(ahead_.take("b"));
}

}  // namespace
