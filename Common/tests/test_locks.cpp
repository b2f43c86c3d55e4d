// The base layer's locks.

#include "LogFamilies.h"
#include "TestSupport.h"

#include "kerbo/Lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ravek_test;

// Checks two kinds of lock: CS and Mutex, which one thread may take repeatedly through the shared
// Exclusive interface, and FReadLock, which is held by keeping a file open. The recursive test
// locks twice and shows with a second thread that only the second unlock lets others in. The file
// tests watch the record writer, so each failed attempt can be counted.
TEST(RavekLock, RecursiveLockIsFreedByTheLastUnlock)
{
    kerbo::CS cs;
    kerbo::Mutex mutex;
    for (kerbo::Exclusive* lock : {static_cast<kerbo::Exclusive*>(&cs), static_cast<kerbo::Exclusive*>(&mutex)})
    {
        std::atomic<bool> taken{false};
        lock->Lock();
        lock->Lock();
        std::thread other(
            [&]
            {
                lock->Lock();
                taken = true;
                lock->Unlock();
            });
        lock->Unlock();
        // Still held once: the other thread cannot have it yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(taken.load());
        lock->Unlock();
        // The join has to come before the check: it waits until the other thread has got the lock
        // and set the flag.
        other.join();
        EXPECT_TRUE(taken.load());
    }
}

TEST(RavekLock, FileReadLockRetriesAndReports)
{
    ResetLogState();
    WriterScope writer;
    TempDir dir;
    const std::string missing = dir.file("missing.lock");
    // Three attempts with no pause between them. Lock does not throw when all fail; the caller has
    // to ask IsLocked.
    kerbo::FReadLock lock(missing, 3, 0);
    lock.Lock();
    EXPECT_FALSE(lock.IsLocked());
    const std::vector<std::string> lines = writer.writer().lines();
    // One "O: " record for each of the 3 attempts and a closing "E: " record.
    ASSERT_EQ(lines.size(), 4u);
    for (int attempt = 1; attempt <= 3; ++attempt)
    {
        const std::string& line = lines[attempt - 1];
        EXPECT_EQ(line.substr(0, 3), "O: ");
        // The 2 in brackets is ENOENT, the system's code for a missing file.
        EXPECT_NE(line.find("Can't read file <name=" + missing + "><attempt=" + std::to_string(attempt) +
                            "> OS error description: [2] ["),
                  std::string::npos)
            << line;
    }
    EXPECT_EQ(lines[3].substr(0, 3), "E: ");
    EXPECT_NE(lines[3].find(") Can't read file <name=" + missing + ">\n"), std::string::npos) << lines[3];
    ResetLogState();
}

TEST(RavekLock, FileReadLockWithoutAttemptsDoesNothing)
{
    ResetLogState();
    WriterScope writer;
    // With zero attempts the file is never tried, so there is no failure to record either.
    kerbo::FReadLock lock("/nonexistent/x", 0, 100);
    lock.Lock();
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(writer.writer().lines().empty());
    ResetLogState();
}

TEST(RavekLock, FileReadLockHoldsTheFileOpen)
{
    ResetLogState();
    WriterScope writer;
    TempDir dir;
    dir.write("present.lock", "x");
    kerbo::FReadLock lock(dir.file("present.lock"), 2, 10);
    lock.Lock();
    EXPECT_TRUE(lock.IsLocked());
    // Locking again does not count up as it does for the recursive locks: one Unlock is enough to
    // release it.
    lock.Lock();
    EXPECT_TRUE(lock.IsLocked());
    lock.Unlock();
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(writer.writer().lines().empty());
    ResetLogState();
}
