// The single-instance lock: one holder per directory, free again after release.
#include <gtest/gtest.h>

#include "platform/SingleInstance.h"
#include "tests/ScratchDirectory.h"

TEST(SingleInstanceTest, OneHolderPerDirectory) {
    ScratchDirectory dir, other;
    SingleInstanceLock first, second, elsewhere;
    ASSERT_TRUE(first.Acquire(dir.Path().c_str(), 0x0B6BE65F));
    EXPECT_TRUE(first.Held());
    // Both locks live in one process, so the refusal has to work between two lock objects, not
    // just between processes.
    EXPECT_FALSE(second.Acquire(dir.Path().c_str(), 0x0B6BE65F));
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(elsewhere.Acquire(other.Path().c_str(), 0x0B6BE65F));
    // The key is written as eight upper-case hex digits, leading zero kept.
    EXPECT_TRUE(dir.Exists("PHAL_FRAMEWORK_0B6BE65F.lock"));
    first.Release();
    EXPECT_TRUE(second.Acquire(dir.Path().c_str(), 0x0B6BE65F));
}

TEST(SingleInstanceTest, AnUnwritableDirectoryIsNotGuarded) {
    SingleInstanceLock lock;
    // True does not prove ownership: here Acquire succeeds with no lock taken, and Held() tells
    // the two cases apart.
    EXPECT_TRUE(lock.Acquire("/nonexistent/beamset", 1));
    EXPECT_FALSE(lock.Held());
}
