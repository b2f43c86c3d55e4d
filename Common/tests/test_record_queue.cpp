// The writer's queue on its own: entries come out whole and in posting
// order whatever the blocks they landed in, a worker that keeps up goes on
// in one block, a queue the worker fell behind grows and shrinks back, and
// the posts that reserve their room without the lock keep all of that
// while many threads post at once.

#include "LinesInOrder.h"
#include "MsgDiag.h"
#include "RecordQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using ravek::AdaptiveLock;
using ravek::RecordQueue;
using QueueGuard = hestor::ExclusiveLock<AdaptiveLock>;

namespace
{

// What a batch held: each line as "L:<text>", each message as "M:<its text
// parameter>".
std::vector<std::string> Drain(RecordQueue& queue) HESTOR_REQUIRES(queue.Lock())
{
    std::vector<std::string> seen;
    const RecordQueue::Batch batch = queue.Take();
    RecordQueue::ForEach(
        batch, [&seen](const char* text, std::size_t length) { seen.push_back("L:" + std::string(text, length)); },
        [&seen](std::unique_ptr<CMsgDiagRecord> message)
        {
            const char* text = nullptr;
            seen.push_back("M:" + std::string(message->GetTextParam(0, text) ? text : "?"));
        });
    queue.Release(batch);
    return seen;
}

std::unique_ptr<CMsgDiagRecord> Message(const char* text)
{
    auto message = std::make_unique<CMsgDiagRecord>(CMsgDiagRecord::MakeInfo(1));
    message->AddParam(text);
    return message;
}

void PushLine(RecordQueue& queue, const std::string& line) HESTOR_REQUIRES(queue.Lock())
{
    queue.PushLine(line.data(), line.size());
}

} // namespace

TEST(RavekRecordQueue, LinesAndMessagesComeOutWholeInPostingOrder)
{
    RecordQueue queue;
    QueueGuard guard(queue.Lock());
    EXPECT_TRUE(queue.Empty());
    PushLine(queue, "first line\n");
    queue.PushMessage(Message("a message between the lines"));
    PushLine(queue, std::string("zero \0 inside\n", 14));
    PushLine(queue, "");
    PushLine(queue, "last\n");
    EXPECT_FALSE(queue.Empty());
    const std::vector<std::string> expected{"L:first line\n", "M:a message between the lines",
                                            "L:" + std::string("zero \0 inside\n", 14), "L:", "L:last\n"};
    EXPECT_EQ(Drain(queue), expected);
    EXPECT_TRUE(queue.Empty());
    EXPECT_TRUE(Drain(queue).empty());
}

TEST(RavekRecordQueue, AWorkerThatKeepsUpGoesOnInOneBlock)
{
    RecordQueue queue;
    QueueGuard guard(queue.Lock());
    const std::string line(90, 'x');
    // Many blocks' worth in all, a few lines at a time.
    for (int round = 0; round < 5000; ++round)
    {
        for (int i = 0; i < 7; ++i)
            PushLine(queue, line);
        ASSERT_EQ(Drain(queue).size(), 7u);
        ASSERT_EQ(queue.BlockCount(), 1u) << "round " << round;
    }
}

TEST(RavekRecordQueue, PostsWhileABatchIsWrittenFollowItInOrder)
{
    RecordQueue queue;
    QueueGuard guard(queue.Lock());
    const std::string filler(1000, 'f');
    std::vector<std::string> expectedFirst;
    // The first batch ends inside a block that the posts after the take
    // go on filling, then leave for the next one.
    for (int i = 0; i < 100; ++i)
    {
        PushLine(queue, std::to_string(i) + filler);
        expectedFirst.push_back("L:" + std::to_string(i) + filler);
    }
    const RecordQueue::Batch first = queue.Take();
    std::vector<std::string> expectedSecond;
    for (int i = 100; i < 300; ++i)
    {
        PushLine(queue, std::to_string(i) + filler);
        expectedSecond.push_back("L:" + std::to_string(i) + filler);
    }
    std::vector<std::string> seen;
    RecordQueue::ForEach(
        first, [&seen](const char* text, std::size_t length) { seen.push_back("L:" + std::string(text, length)); },
        [](std::unique_ptr<CMsgDiagRecord>) { FAIL() << "no message was posted"; });
    queue.Release(first);
    EXPECT_EQ(seen, expectedFirst);
    EXPECT_EQ(Drain(queue), expectedSecond);
    EXPECT_TRUE(queue.Empty());
}

// What a block held before the line the worker has to wait for: its
// entries' headers are left where the next posts may put theirs.
struct EarlierPosts
{
    const char* name;
    void (*post)(RecordQueue& queue);
};

const EarlierPosts kEarlierPosts[] = {
    {"a new block", [](RecordQueue&) {}},
    {"the block filled again from its start",
     [](RecordQueue& queue)
     {
         QueueGuard guard(queue.Lock());
         PushLine(queue, "an earlier line\n");
         PushLine(queue, "another\n");
         Drain(queue);
     }},
    {"a spare block taken again, its old entries one cache line each",
     [](RecordQueue& queue)
     {
         // Two blocks of one-line entries: the first goes back as a spare,
         // with a header on every cache line; the second is filled again
         // with longer entries until the posts go on in the spare.
         QueueGuard guard(queue.Lock());
         for (std::size_t i = 0; i < 2 * RecordQueue::kBlockBytes / RecordQueue::kLineBytes; ++i)
             PushLine(queue, "s\n");
         Drain(queue);
         const std::string longer(100, 'x');
         for (std::size_t i = 0; i < RecordQueue::kBlockBytes / (2 * RecordQueue::kLineBytes) + 3; ++i)
             PushLine(queue, longer);
     }},
};

TEST(RavekRecordQueue, TheWorkerWaitsForALineStillBeingCopied)
{
    // A poster reserved its room and has not copied its line yet when the
    // worker takes the batch: the worker writes it once it is there, and
    // the lines after it after it, whatever an earlier post left at its
    // place. The line is copied only once the worker waits for it.
    for (const EarlierPosts& earlier : kEarlierPosts)
    {
        SCOPED_TRACE(earlier.name);
        RecordQueue queue;
        earlier.post(queue);
        QueueGuard guard(queue.Lock());
        const RecordQueue::LineRoom slow = queue.ReserveLine(std::strlen("slow line\n"));
        PushLine(queue, "quick line\n");
        const RecordQueue::Batch batch = queue.Take();

        std::mutex lock;
        std::condition_variable changed;
        int waits = 0;
        bool done = false;
        std::vector<std::string> seen;
        std::thread worker(
            [&]
            {
                RecordQueue::ForEach(
                    batch, [&seen](const char* text, std::size_t length) { seen.emplace_back(text, length); },
                    [](std::unique_ptr<CMsgDiagRecord>) {},
                    [&]
                    {
                        std::lock_guard<std::mutex> guard(lock);
                        ++waits;
                        changed.notify_all();
                    });
                std::lock_guard<std::mutex> guard(lock);
                done = true;
                changed.notify_all();
            });
        {
            // A worker that went past the line without waiting ends instead.
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return waits > 0 || done; });
        }
        RecordQueue::Fill(slow, "slow line\n");
        worker.join();
        queue.Release(batch);

        EXPECT_EQ(waits, 1);
        ASSERT_GE(seen.size(), 2u);
        const std::vector<std::string> last(seen.end() - 2, seen.end());
        EXPECT_EQ(last, (std::vector<std::string>{"slow line\n", "quick line\n"}));
        EXPECT_TRUE(queue.Empty());
    }
}

TEST(RavekRecordQueue, AQueueLeftBehindGrowsLosesNothingAndShrinksBack)
{
    RecordQueue queue;
    QueueGuard guard(queue.Lock());
    std::vector<std::string> expected;
    // Twenty blocks' worth before the worker takes anything.
    for (std::size_t bytes = 0; bytes < 20 * RecordQueue::kBlockBytes;)
    {
        const std::string line = "line " + std::to_string(expected.size()) + " " + std::string(300, 'y') + "\n";
        PushLine(queue, line);
        expected.push_back("L:" + line);
        bytes += line.size();
    }
    EXPECT_GE(queue.BlockCount(), 20u);
    EXPECT_EQ(Drain(queue), expected);
    // The one being filled and the spares are kept; the rest are freed.
    EXPECT_LE(queue.BlockCount(), 1 + RecordQueue::kSpareBlocks);

    // The spares take the next run without a new block.
    const std::size_t kept = queue.BlockCount();
    expected.clear();
    for (std::size_t bytes = 0; bytes < (kept - 1) * RecordQueue::kBlockBytes / 2;)
    {
        const std::string line(200, 'z');
        PushLine(queue, line);
        expected.push_back("L:" + line);
        bytes += line.size();
    }
    EXPECT_EQ(queue.BlockCount(), kept);
    EXPECT_EQ(Drain(queue), expected);
}

TEST(RavekRecordQueue, ALineLongerThanABlockIsKeptWhole)
{
    RecordQueue queue;
    QueueGuard guard(queue.Lock());
    const std::string longLine(3 * RecordQueue::kBlockBytes + 17, 'q');
    PushLine(queue, "before\n");
    PushLine(queue, longLine);
    PushLine(queue, "after\n");
    const std::vector<std::string> expected{"L:before\n", "L:" + longLine, "L:after\n"};
    EXPECT_EQ(Drain(queue), expected);
    // Its block is not kept for reuse.
    EXPECT_LE(queue.BlockCount(), 2u);
}

TEST(RavekRecordQueue, MessagesNeverTakenGoWithTheQueue)
{
    // The leak checker of the sanitized build sees a message left behind.
    RecordQueue queue;
    QueueGuard guard(queue.Lock());
    queue.PushMessage(Message("taken"));
    EXPECT_EQ(Drain(queue), std::vector<std::string>{"M:taken"});
    queue.PushMessage(Message("never taken, one with a text longer than thirty-one bytes"));
    PushLine(queue, "a line\n");
}

TEST(RavekAdaptiveLock, AnAdvanceTakesEffectOnlyOnTheWordItSaw)
{
    AdaptiveLock lock;
    {
        QueueGuard guard(lock);
        lock.SetValue(5);
    }
    std::uint64_t seen = lock.Look();
    ASSERT_TRUE(AdaptiveLock::Free(seen));
    EXPECT_EQ(AdaptiveLock::ValueOf(seen), 5u);

    // A hold in between, even one that left the value as it was.
    {
        QueueGuard guard(lock);
        EXPECT_EQ(lock.Value(), 5u);
    }
    const std::uint64_t stale = seen;
    EXPECT_FALSE(lock.Advance(seen, 6));
    EXPECT_NE(seen, stale);
    EXPECT_EQ(AdaptiveLock::ValueOf(seen), 5u);

    // Another advance in between.
    std::uint64_t other = seen;
    ASSERT_TRUE(lock.Advance(other, 7));
    EXPECT_FALSE(lock.Advance(seen, 8));
    EXPECT_EQ(AdaptiveLock::ValueOf(seen), 7u);
    ASSERT_TRUE(lock.Advance(seen, 9));

    // The next holder starts from the advanced value; while it holds the
    // lock, the word is not free.
    std::mutex handshake;
    std::condition_variable changed;
    int step = 0;
    std::uint64_t held = 0;
    std::thread holder(
        [&]
        {
            QueueGuard guard(lock);
            held = lock.Value();
            std::unique_lock<std::mutex> wait(handshake);
            step = 1;
            changed.notify_all();
            changed.wait(wait, [&] { return step == 2; });
        });
    {
        std::unique_lock<std::mutex> wait(handshake);
        changed.wait(wait, [&] { return step == 1; });
        EXPECT_EQ(held, 9u);
        EXPECT_FALSE(AdaptiveLock::Free(lock.Look()));
        step = 2;
        changed.notify_all();
    }
    holder.join();
    EXPECT_TRUE(AdaptiveLock::Free(lock.Look()));
}

namespace
{

// A post as the writer makes it: without the lock when the queue lets it.
// Returns whether the post took the consumer's waiting mark.
bool Post(RecordQueue& queue, const std::string& line) HESTOR_EXCLUDES(queue.Lock())
{
    RecordQueue::LineRoom room{};
    bool wake = false;
    if (!queue.TryReserveLine(line.size(), room, wake))
    {
        QueueGuard guard(queue.Lock());
        room = queue.ReserveLine(line.size());
        wake = queue.TakeWaiter();
    }
    RecordQueue::Fill(room, line.data());
    return wake;
}

bool ReserveWithoutTheLock(RecordQueue& queue, const std::string& line) HESTOR_EXCLUDES(queue.Lock())
{
    RecordQueue::LineRoom room{};
    bool wake = false;
    if (!queue.TryReserveLine(line.size(), room, wake))
        return false;
    RecordQueue::Fill(room, line.data());
    return true;
}

} // namespace

TEST(RavekRecordQueue, ALineIsReservedWithoutTheLockOnlyWhereTheTailHasItsRoom)
{
    RecordQueue queue;
    std::vector<std::string> expected;
    const std::string line(200, 'r');
    // Without the lock up to the end of the first block; the line that
    // does not fit there is left to the lock, which moves the tail on.
    std::size_t unlocked = 0;
    while (ReserveWithoutTheLock(queue, line))
    {
        expected.push_back("L:" + line);
        ++unlocked;
    }
    EXPECT_EQ(unlocked, RecordQueue::kBlockBytes / 256);
    {
        QueueGuard guard(queue.Lock());
        PushLine(queue, "moved on\n");
        EXPECT_EQ(queue.BlockCount(), 2u);
    }
    expected.push_back("L:moved on\n");
    // The next block takes lines without the lock again, after the
    // message; a line longer than a block never fits a tail.
    {
        QueueGuard guard(queue.Lock());
        queue.PushMessage(Message("between"));
    }
    expected.push_back("M:between");
    EXPECT_TRUE(ReserveWithoutTheLock(queue, "after\n"));
    expected.push_back("L:after\n");
    EXPECT_FALSE(ReserveWithoutTheLock(queue, std::string(RecordQueue::kBlockBytes, 'l')));
    {
        QueueGuard guard(queue.Lock());
        EXPECT_EQ(Drain(queue), expected);
        // Drained: the tail is filled again from its start, without the
        // lock too.
    }
    EXPECT_TRUE(ReserveWithoutTheLock(queue, "again\n"));
    {
        QueueGuard guard(queue.Lock());
        EXPECT_EQ(Drain(queue), std::vector<std::string>{"L:again\n"});
        queue.Close();
        EXPECT_TRUE(queue.Closed());
    }
    EXPECT_FALSE(ReserveWithoutTheLock(queue, "closed\n"));
    QueueGuard guard(queue.Lock());
    EXPECT_TRUE(queue.Empty());
}

TEST(RavekRecordQueue, NoLineIsReservedWithoutTheLockWhileItIsHeld)
{
    RecordQueue queue;
    bool reserved = true;
    {
        QueueGuard guard(queue.Lock());
        std::thread poster([&] { reserved = ReserveWithoutTheLock(queue, "held\n"); });
        poster.join();
        EXPECT_TRUE(queue.Empty());
    }
    EXPECT_FALSE(reserved);
}

// The two ways a post reserves its room.
struct PostPath
{
    const char* name;
    bool withoutTheLock;
};
const PostPath kPostPaths[] = {{"without the lock", true}, {"under the lock", false}};

TEST(RavekRecordQueue, OnlyTheFirstPostAfterTheConsumerWaitsTakesTheMark)
{
    for (const PostPath& path : kPostPaths)
    {
        SCOPED_TRACE(path.name);
        RecordQueue queue;
        {
            QueueGuard guard(queue.Lock());
            queue.SetWaiting(true);
        }
        const auto post = [&](const char* text)
        {
            RecordQueue::LineRoom room{};
            bool wake = false;
            if (path.withoutTheLock)
            {
                EXPECT_TRUE(queue.TryReserveLine(std::strlen(text), room, wake));
            }
            else
            {
                QueueGuard guard(queue.Lock());
                room = queue.ReserveLine(std::strlen(text));
                wake = queue.TakeWaiter();
            }
            RecordQueue::Fill(room, text);
            return wake;
        };
        EXPECT_TRUE(post("first\n"));
        EXPECT_FALSE(post("second\n"));
        QueueGuard guard(queue.Lock());
        EXPECT_FALSE(queue.TakeWaiter());
        EXPECT_EQ(Drain(queue), (std::vector<std::string>{"L:first\n", "L:second\n"}));
    }
}

TEST(RavekRecordQueue, APostToAConsumerAsleepWakesIt)
{
    // The consumer sleeps as the writer's worker does: marked as waiting
    // under the lock, which its wait lets go. Each round's one post finds
    // it asleep, or about to be, and its signal alone wakes it.
    constexpr int kRounds = 300;
    for (const PostPath& path : kPostPaths)
    {
        SCOPED_TRACE(path.name);
        RecordQueue queue;
        std::condition_variable_any wake;
        std::atomic<int> waitingIn{0}; // the round the consumer waits in
        std::vector<std::string> seen;
        std::thread consumer(
            [&]
            {
                for (int round = 1; round <= kRounds; ++round)
                {
                    RecordQueue::Batch batch;
                    {
                        QueueGuard guard(queue.Lock());
                        while (queue.Empty())
                        {
                            queue.SetWaiting(true);
                            waitingIn.store(round, std::memory_order_release);
                            wake.wait(queue.Lock());
                            queue.SetWaiting(false);
                        }
                        batch = queue.Take();
                    }
                    RecordQueue::ForEach(
                        batch, [&seen](const char* text, std::size_t length) { seen.emplace_back(text, length); },
                        [](std::unique_ptr<CMsgDiagRecord>) {});
                    QueueGuard guard(queue.Lock());
                    queue.Release(batch);
                }
            });
        std::vector<std::string> expected;
        for (int round = 1; round <= kRounds; ++round)
        {
            while (waitingIn.load(std::memory_order_acquire) != round)
                std::this_thread::yield();
            const std::string line = "round " + std::to_string(round) + "\n";
            expected.push_back(line);
            RecordQueue::LineRoom room{};
            bool woke = false;
            if (path.withoutTheLock)
            {
                // Past the consumer's hold: its wait has let go of the
                // lock. It holds it again only if woken without a signal.
                {
                    QueueGuard guard(queue.Lock());
                }
                while (!queue.TryReserveLine(line.size(), room, woke))
                    std::this_thread::yield();
            }
            else
            {
                QueueGuard guard(queue.Lock());
                room = queue.ReserveLine(line.size());
                woke = queue.TakeWaiter();
            }
            RecordQueue::Fill(room, line.data());
            EXPECT_TRUE(woke) << "round " << round;
            // Signalled whatever the post found, so that a failing round
            // ends rather than leaving the consumer asleep.
            wake.notify_one();
        }
        consumer.join();
        EXPECT_EQ(seen, expected);
    }
}

TEST(RavekRecordQueue, ManyPostersLoseNothingAcrossBlocksWhileTheWorkerDrains)
{
    // Lines of varied lengths, with and without the lock, and messages
    // between them, across many block switches, while a worker takes and
    // releases batches as the writer's does.
    constexpr int kPosters = 8;
    constexpr int kLines = 4000;
    RecordQueue queue;
    std::atomic<int> postersDone{0};
    ravek_test::LinesInOrder lines(kPosters, ravek_test::VariedLine);
    const auto visit = [&](const std::string& text) { lines.Visit(text); };
    std::thread worker(
        [&]
        {
            for (;;)
            {
                // Everything posted before the last poster ended is in this
                // batch.
                const bool last = postersDone.load(std::memory_order_acquire) == kPosters;
                RecordQueue::Batch batch;
                {
                    QueueGuard guard(queue.Lock());
                    batch = queue.Take();
                }
                RecordQueue::ForEach(
                    batch, [&](const char* text, std::size_t length) { visit(std::string(text, length)); },
                    [&](std::unique_ptr<CMsgDiagRecord> message)
                    {
                        const char* text = nullptr;
                        visit(message->GetTextParam(0, text) ? text : "");
                    });
                QueueGuard guard(queue.Lock());
                queue.Release(batch);
                if (last)
                    return;
            }
        });
    std::vector<std::thread> posters;
    for (int t = 0; t < kPosters; ++t)
        posters.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kLines; ++i)
                {
                    const std::string line = ravek_test::VariedLine(t, i);
                    if (i % 50 == 7)
                    {
                        QueueGuard guard(queue.Lock());
                        queue.PushMessage(Message(line.c_str()));
                    }
                    else
                    {
                        Post(queue, line);
                    }
                }
                postersDone.fetch_add(1, std::memory_order_release);
            });
    for (std::thread& poster : posters)
        poster.join();
    worker.join();

    EXPECT_EQ(lines.Malformed(), 0u);
    for (int t = 0; t < kPosters; ++t)
        EXPECT_EQ(lines.Counts()[static_cast<std::size_t>(t)], kLines) << "poster " << t;
    QueueGuard guard(queue.Lock());
    EXPECT_TRUE(queue.Empty());
    EXPECT_LE(queue.BlockCount(), 1 + RecordQueue::kSpareBlocks);
}
