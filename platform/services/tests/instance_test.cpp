#include "platform/services/instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/services/service_util.h"
#include "platform/services/system.h"
#include "platform/services/tests/test_support.h"

namespace services {
namespace {

using testing::EnvGuard;
using testing::TempDir;

TEST(InstanceLock, OnlyOneHolderAtATime) {
    TempDir runtime;
    EnvGuard xdg("XDG_RUNTIME_DIR", runtime.path());
    auto first = InstanceLock::acquire("tolvar99");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->held());
    EXPECT_FALSE(InstanceLock::acquire("tolvar99"));
    EXPECT_TRUE(InstanceLock::acquire("Lintaro"));  // another program has its own lock
    first.reset();
    EXPECT_TRUE(InstanceLock::acquire("tolvar99"));
}

TEST(InstanceLock, PreviousInstanceIsSeenFromAnotherProcess) {
    TempDir runtime;
    EnvGuard xdg("XDG_RUNTIME_DIR", runtime.path());
    EXPECT_FALSE(previous_instance_running("kelma-test"));
    EXPECT_FALSE(previous_instance_running("kelma-test"));  // still us
    pid_t child = ::fork();
    if (child == 0) {
        // A second copy of the program: a fresh lock of its own.
        ::_exit(InstanceLock::acquire("kelma-test") ? 0 : 7);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(InstanceLock, WithoutASafeFolderTheProgramStillStarts) {
    TempDir runtime;
    testing::write_file(runtime / "tolvar99", "a file where the folder should be");
    EnvGuard xdg("XDG_RUNTIME_DIR", runtime.path());
    auto lock = InstanceLock::acquire("tolvar99");
    ASSERT_TRUE(lock);
    EXPECT_FALSE(lock->held());
}

// The runtime folder made first by another user (as anyone may make /tmp/tolvar99-<uid>):
// nothing goes into it, and the user's own folder in their cache folder takes its place, the
// reason kept for the program to tell; the single-instance test and the page pokes work
// there. Without a cache folder of the user's there is no runtime folder, and the reason says
// whose folder it was.
TEST(RuntimeFolder, OneAnotherUserMadeFirstGivesWayToTheCacheFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "root, to make a folder of another user's";
    TempDir runtime, cache;
    const std::string theirs = runtime / "tolvar99";
    ASSERT_EQ(::mkdir(theirs.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), 0777), 0);
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    EnvGuard xdg("XDG_RUNTIME_DIR", runtime.path());
    EnvGuard xdg_cache("XDG_CACHE_HOME", cache.path());

    const RuntimeFolder found = find_runtime_folder();
    ASSERT_TRUE(found.folder) << found.why;
    EXPECT_EQ(*found.folder, cache / "tolvar99/runtime");
    EXPECT_EQ(found.why, theirs + " belongs to another user");
    EXPECT_TRUE(found.taken_by_another);
    struct stat st {};
    ASSERT_EQ(::stat(found.folder->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    auto first = InstanceLock::acquire("tolvar99");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->held());
    EXPECT_FALSE(InstanceLock::acquire("tolvar99"));
    EXPECT_TRUE(std::filesystem::is_empty(theirs));

    first.reset();

    // The cache folder's own folder made first by another user too: nothing is made inside it.
    TempDir their_cache;
    const std::string their_own = their_cache / "tolvar99";
    ASSERT_EQ(::mkdir(their_own.c_str(), 0777), 0);
    ASSERT_EQ(::chown(their_own.c_str(), 65534, 65534), 0);
    EnvGuard xdg_their_cache("XDG_CACHE_HOME", their_cache.path());
    const RuntimeFolder none = find_runtime_folder();
    EXPECT_FALSE(none.folder);
    EXPECT_EQ(none.why, theirs + " belongs to another user");
    EXPECT_TRUE(none.taken_by_another);
    EXPECT_TRUE(std::filesystem::is_empty(their_own));
    auto unheld = InstanceLock::acquire("tolvar99");
    ASSERT_TRUE(unheld);
    EXPECT_FALSE(unheld->held());
}

TEST(System, ProcessorTypeIs586UnlessForced) {
    const std::vector<std::pair<const char*, int>> cases = {
        {nullptr, 586}, {"386", 386}, {"486", 486}, {"garbage", 586}, {"8086", 586}};
    for (const auto& [value, expected] : cases) {
        EnvGuard cpu("TOLVAR_CPU", value);
        EXPECT_EQ(processor_type(), expected) << (value ? value : "(unset)");
    }
}

}  // namespace
}  // namespace services
