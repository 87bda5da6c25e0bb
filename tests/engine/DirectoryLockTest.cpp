/*
 * Checks that a lock on a data directory, which is created if it is not there, excludes a second
 * holder even within one process and ends with its owner.
 */
#include "engine/save/DirectoryLock.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

using engine::DirectoryLock;

TEST(DirectoryLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    lumenhall::testing::TempDir scratch;
    const auto dir = scratch.path() / "data";
    std::string error;
    auto first = DirectoryLock::acquire(dir, error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir));

    EXPECT_EQ(DirectoryLock::acquire(dir, error), nullptr);
    EXPECT_EQ(error, "another Lumenhall is running on the data directory " + dir.string());

    // Destroying the holder is what releases the directory; there is no separate unlock call here.
    first.reset();
    EXPECT_NE(DirectoryLock::acquire(dir, error), nullptr) << error;
}

}  // namespace
