#include "platform/runtime/file_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/runtime/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class FileWatchTest : public rt_test::TempFolder {
  public:
    using TempFolder::at;
    using TempFolder::write;
};

TEST_F(FileWatchTest, SeesEveryWayTheFileChangesAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(FileWatchTest&)> act;
        bool changed;
    };
    const Case cases[] = {
        {"nothing done", [](FileWatchTest&) {}, false},
        {"another file of the folder written", [](FileWatchTest& t) { t.write("app/other.inf", "x"); },
         false},
        {"the file read", [](FileWatchTest& t) { std::ifstream(t.at("app/encyc.inf")).get(); }, false},
        {"rewritten with the same length", [](FileWatchTest& t) { t.write("app/encyc.inf", "BBBB"); }, true},
        {"a new file moved into its place",
         [](FileWatchTest& t) {
             t.write("app/encyc.inf.tmp", "CCCC");
             fs::rename(t.at("app/encyc.inf.tmp"), t.at("app/encyc.inf"));
         },
         true},
        {"removed", [](FileWatchTest& t) { fs::remove(t.at("app/encyc.inf")); }, true},
        {"a file of the same name in other letters made",
         [](FileWatchTest& t) {
             fs::remove(t.at("app/encyc.inf"));
             rt::FileWatch w(t.at("app/encyc.inf"));
             t.write("app/ENCYC.INF", "D");
             EXPECT_TRUE(w.changed());
         },
         true},
    };
    for (const Case& c : cases) {
        write("app/encyc.inf", "AAAA");
        rt::FileWatch watch(at("app/encyc.inf"));
        ASSERT_TRUE(watch.watching()) << c.name;
        c.act(*this);
        EXPECT_EQ(watch.changed(), c.changed) << c.name;
        // Once seen, a change is answered until the owner watches anew.
        EXPECT_EQ(watch.changed(), c.changed) << c.name;
        fs::remove(at("app/ENCYC.INF"));
    }
}

TEST_F(FileWatchTest, AFileNotYetMadeIsWatchedThroughItsFolder) {
    rt::FileWatch watch(at("app/later.inf"));
    ASSERT_TRUE(watch.watching());
    EXPECT_FALSE(watch.changed());
    write("app/later.inf", "x");
    EXPECT_TRUE(watch.changed());
}

TEST_F(FileWatchTest, WithoutAFolderEveryQuestionAnswersChanged) {
    rt::FileWatch watch(at("no/such/folder/encyc.inf"));
    EXPECT_FALSE(watch.watching());
    EXPECT_TRUE(watch.changed());
    rt::FileWatch none;
    EXPECT_TRUE(none.changed());
}

}  // namespace
