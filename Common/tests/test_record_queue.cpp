// The writer's queue on its own: entries come out whole and in posting
// order whatever the blocks they landed in, a worker that keeps up goes on
// in one block, and a queue the worker fell behind grows and shrinks back.

#include "MsgDiag.h"
#include "RecordQueue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using ravek::RecordQueue;

namespace
{

// What a batch held: each line as "L:<text>", each message as "M:<its text
// parameter>".
std::vector<std::string> Drain(RecordQueue& queue)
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

void PushLine(RecordQueue& queue, const std::string& line)
{
    queue.PushLine(line.data(), line.size());
}

} // namespace

TEST(RavekRecordQueue, LinesAndMessagesComeOutWholeInPostingOrder)
{
    RecordQueue queue;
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
    queue.PushMessage(Message("taken"));
    EXPECT_EQ(Drain(queue), std::vector<std::string>{"M:taken"});
    queue.PushMessage(Message("never taken, one with a text longer than thirty-one bytes"));
    PushLine(queue, "a line\n");
}
