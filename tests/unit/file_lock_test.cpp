// The lock that lets one update install at a time.
#include "file_lock.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace lumikin {
namespace {

using platform::FileLock;

// The second lock is refused although it lives in the same process, so the lock must work per
// object and not just per process. Leaving the block destroys second and then first, after which
// the file is gone and a new lock can be taken.
TEST(FileLock, OneHolderAtATimeAndTheFileGoesWithTheLastOne) {
    testing::TempDir folder;
    const auto file = folder.path() / ".installing";
    {
        const FileLock first(file);
        ASSERT_EQ(first.state(), FileLock::State::Held) << first.error();
        const FileLock second(file);
        EXPECT_EQ(second.state(), FileLock::State::Busy);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    const FileLock again(file);
    EXPECT_EQ(again.state(), FileLock::State::Held);
}

TEST(FileLock, AFolderThatIsNotThereFailsWithTheSystemsText) {
    testing::TempDir folder;
    const FileLock lock(folder.path() / "missing/.installing");
    EXPECT_EQ(lock.state(), FileLock::State::Failed);
    EXPECT_FALSE(lock.error().empty());
}

#ifndef _WIN32
// Two programs sharing one install: the other process finds it taken while this one holds it.
TEST(FileLock, AnotherProcessIsRefusedWhileItIsHeld) {
    testing::TempDir folder;
    const auto file = folder.path() / ".installing";
    const auto state_in_child = [&] {
        const pid_t child = fork();
        // _exit never returns, so neither the temporary lock's destructor nor the exit handlers
        // inherited from the test program run in the child. The state travels back as the exit
        // status, which keeps only eight bits.
        if (child == 0) _exit(int(FileLock(file).state()));
        int status = 0;
        waitpid(child, &status, 0);
        return FileLock::State(WEXITSTATUS(status));
    };
    {
        const FileLock held(file);
        ASSERT_EQ(held.state(), FileLock::State::Held);
        EXPECT_EQ(state_in_child(), FileLock::State::Busy);
    }
    // By now held has been destroyed, so the same child code must get the lock.
    EXPECT_EQ(state_in_child(), FileLock::State::Held);
}
#endif

} // namespace
} // namespace lumikin
