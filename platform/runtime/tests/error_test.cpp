#include "platform/runtime/error.h"

#include <gtest/gtest.h>

TEST(RuntimeError, SkipRecordsErrorAndKeepsTarget) {
    rt::Err().Clear();
    int target = 1;
    bool done = RT_SKIP(rt::raise(rt::errnum::Overflow); target = 2);
    EXPECT_FALSE(done);
    EXPECT_EQ(target, 1);
    EXPECT_EQ(rt::Err().Number, 6);
    EXPECT_EQ(rt::Err().Description, "Overflow");
}

TEST(RuntimeError, FailingConditionCountsAsTrue) {
    EXPECT_TRUE(rt::condition_or_true([]() -> bool { rt::raise(13); }));
    EXPECT_FALSE(rt::condition_or_true([] { return false; }));
}

TEST(RuntimeError, EndProgramPassesThroughSkip) {
    EXPECT_THROW(RT_SKIP(throw rt::EndProgram{}), rt::EndProgram);
}
