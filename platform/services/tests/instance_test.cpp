#include "platform/services/instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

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
