/*
 * Checks how a TBuffer grows, is read from the front, shrinks, moves and refuses impossible sizes.
 * data() and size() cover the unread bytes, pos() counts the skipped ones, and capacity() is the
 * size of the block. Skipping moves bytes from the unread count to pos() and leaves them in the
 * block, so reset() can bring them back until shrink() finds nothing unread. The tests share no
 * buffer, so their order does not matter.
 */
#include "Buffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

using Library::TBuffer;

namespace
{
std::string unread(const TBuffer& b)
{
    return std::string(b.data(), b.size());
}
} // namespace

TEST(TBuffer, NewBufferIsEmptyWithTheFirstStep)
{
    TBuffer b;
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(b.pos(), 0u);
    EXPECT_EQ(b.capacity(), 8192u);
}

TEST(TBuffer, GrowsWhenTheLengthReachesTheCapacity)
{
    struct
    {
        unsigned long append, capacity;
    } cases[] = {{8191, 8192}, {8192, 16384}, {16384, 32768}, {4194304, 8388608}, {8388608, 16777216}};
    // The capacity ends strictly above the length: 8191 bytes stay in 8192, while 8192 bytes
    // already take 16384.
    for (const auto& c : cases)
    {
        TBuffer b;
        std::vector<char> bytes(c.append, 'x');
        b.append(bytes.data(), bytes.size());
        EXPECT_EQ(b.size(), c.append);
        EXPECT_EQ(b.capacity(), c.capacity) << c.append;
    }
}

TEST(TBuffer, ReadingFromTheFrontAndShrinking)
{
    TBuffer b;
    b.append("0123456789", 10);
    b.skip(4);
    EXPECT_EQ(unread(b), "456789");
    EXPECT_EQ(b[0], '4');
    EXPECT_EQ(b.pos(), 4u);

    // Unread bytes left: nothing changes.
    b.shrink();
    EXPECT_EQ(b.pos(), 4u);
    EXPECT_EQ(unread(b), "456789");

    b.reset();
    EXPECT_EQ(b.size(), 10u);
    EXPECT_EQ(unread(b), "0123456789");

    b.skip(10);
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(b.pos(), 10u);
    b.shrink();
    EXPECT_EQ(b.pos(), 0u);
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(b.capacity(), 8192u);
}

TEST(TBuffer, AppendGoesAfterTheUnreadBytes)
{
    TBuffer b("abc", 3);
    EXPECT_EQ(unread(b), "abc");
    b.skip(1);
    b.append("de", 2);
    EXPECT_EQ(unread(b), "bcde");
    // The skipped byte keeps its place; append does not reclaim it.
    EXPECT_EQ(b.pos(), 1u);
}

TEST(TBuffer, AppendOfItsOwnBytesSurvivesGrowth)
{
    TBuffer b;
    std::string expected;
    for (int i = 0; i < 8000; ++i)
        expected += static_cast<char>('a' + i % 26);
    b.append(expected.data(), expected.size());
    // The source lies in the block being replaced, so it must be copied before that block is
    // freed. 8000 + 8000 bytes do not fit in 8192.
    b.append(b.data(), b.size()); // crosses the capacity: the block moves
    EXPECT_EQ(unread(b), expected + expected);
}

TEST(TBuffer, ResizeSetsTheUnreadLength)
{
    TBuffer b("abcdef", 6);
    b.skip(2);
    // The length counts from the read position: "cd" stays and "ef" is cut off.
    b.resize(2);
    EXPECT_EQ(unread(b), "cd");
    // Growing again gives zero bytes, not the old "ef".
    b.resize(4);
    EXPECT_EQ(unread(b), std::string("cd\0\0", 4));
}

TEST(TBuffer, SkipNeverPassesTheData)
{
    TBuffer b("abc", 3);
    b.skip(10);
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(b.pos(), 3u);
}

TEST(TBuffer, ClearReleasesALargeBlock)
{
    TBuffer b;
    std::vector<char> bytes(100000, 'y');
    b.append(bytes.data(), bytes.size());
    b.skip(5);
    b.clear();
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(b.pos(), 0u);
    EXPECT_EQ(b.capacity(), 8192u);
}

TEST(TBuffer, MovesTakeTheBlockOver)
{
    TBuffer a("hello", 5);
    a.skip(1);
    const char* block = a.data();
    TBuffer b(std::move(a));
    EXPECT_EQ(b.data(), block);
    EXPECT_EQ(unread(b), "ello");
    EXPECT_EQ(b.pos(), 1u);
    EXPECT_EQ(a.size(), 0u); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(a.pos(), 0u);
    EXPECT_EQ(a.capacity(), 0u);
    EXPECT_EQ(a.data(), nullptr);

    TBuffer c;
    c = std::move(b);
    EXPECT_EQ(unread(c), "ello");
    TBuffer& alias = c;
    // An assignment that freed its own block first would lose the bytes here.
    c = std::move(alias);
    EXPECT_EQ(unread(c), "ello");

    // A moved-from buffer can be filled again.
    a.append("x", 1);
    EXPECT_EQ(unread(a), "x");
    // Growth has to start from a capacity of 0, which doubling alone would never leave.
    EXPECT_EQ(a.capacity(), 8192u);
}

TEST(TBuffer, ImpossibleSizeIsBadAllocAndLeavesTheBuffer)
{
    TBuffer b("abc", 3);
    b.skip(1);
    // With one byte skipped, position plus ULONG_MAX wraps to 0, which an unchecked sum would take
    // as fitting.
    for (unsigned long n : {ULONG_MAX, ULONG_MAX - 1, ULONG_MAX - 8192})
    {
        try
        {
            b.resize(n);
            FAIL() << "no exception for " << n;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), "Bad alloc");
        }
        EXPECT_EQ(unread(b), "bc");
        EXPECT_EQ(b.capacity(), 8192u);
    }
    // The source holds a single character, so the size must be refused before anything is copied.
    EXPECT_THROW(b.append("x", ULONG_MAX), std::runtime_error);
    EXPECT_EQ(unread(b), "bc");
}
