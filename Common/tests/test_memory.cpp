// The memory functions: sizes, zero-filling, growth, big blocks and
// allocation failures.

#include "TestSupport.h"
#include "kerbo/Errors.h"

#include <ravek/memory.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

using namespace ravek_test;

// Out-of-memory tests need an allocator that answers null instead of
// ending the process.
extern "C" const char* __asan_default_options()
{
    // AddressSanitizer calls this hook at start-up and reads its options from the returned text.
    // Without this option it ends the process on an oversized request, and the failure test below
    // could not see the exception.
    return "allocator_may_return_null=1";
}

namespace
{

class RavekMemory : public ::testing::Test
{
protected:
    void SetUp() override { ResetLogState(); }
    void TearDown() override { ResetLogState(); }
};

bool AllZero(const void* block, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

} // namespace

TEST_F(RavekMemory, BigBlocksAreWrittenToTheEventsLog)
{
    WriterScope writer;
    // The threshold is exclusive: 3000000 bytes write nothing and 3000001 write one line. Both
    // sizes must come back zero-filled, as the last argument asks.
    void* exact = _NewMemory(3000000, "../src/x.cpp", 12, true);
    ASSERT_NE(exact, nullptr);
    EXPECT_TRUE(AllZero(exact, 3000000));
    EXPECT_TRUE(writer.writer().lines().empty());
    void* big = _NewMemory(3000001, "../src/x.cpp", 12, true);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(AllZero(big, 3000001));
    ASSERT_EQ(writer.writer().lines().size(), 1u);
    const std::string line = writer.writer().lines()[0];
    EXPECT_EQ(line.substr(0, 3), "V: ");
    // The part up to "): " is skipped, with 3 being the length of that mark, so the check does not
    // depend on what the line's head holds. The folders of the source path are gone from the text.
    EXPECT_EQ(line.substr(line.find("): ") + 3), "Allocating big chunk of memory(3000001) at x.cpp:12\n");
    _DeleteMemory(&exact);
    _DeleteMemory(&big);
    // The function takes the pointer's address so that it can null the caller's pointer, which
    // leaves nothing to release twice.
    EXPECT_EQ(exact, nullptr);
    EXPECT_EQ(big, nullptr);
}

TEST_F(RavekMemory, DeleteOfNothingDoesNothing)
{
    void* none = nullptr;
    // Two kinds of nothing are accepted: the address of a null pointer, and a null address.
    _DeleteMemory(&none);
    EXPECT_EQ(none, nullptr);
    _DeleteMemory(nullptr);
}

TEST_F(RavekMemory, GrowingKeepsTheOldElementsAndZeroesTheRest)
{
    // The expected counts follow the larger of twice the old count and the wanted one, and at
    // least 1. So 5 with 3 wanted gives 10, 5 with 12 wanted gives 12, and 0 with 0 gives 1.
    const struct
    {
        std::size_t oldCount;
        std::size_t wanted;
        std::size_t expected;
    } cases[] = {{0, 0, 1}, {5, 3, 10}, {5, 12, 12}, {1, 1, 2}};
    for (const auto& c : cases)
    {
        // With an old count of 0 the call starts from a null block and has to allocate the first
        // one.
        void* block = nullptr;
        if (c.oldCount > 0)
        {
            block = _NewMemory(c.oldCount * sizeof(std::int32_t), __FILE__, __LINE__, false);
            auto* values = static_cast<std::int32_t*>(block);
            for (std::size_t i = 0; i < c.oldCount; ++i)
                values[i] = static_cast<std::int32_t>(i + 100);
        }
        const std::size_t count =
            _OversizePointer_New_Smart(&block, c.oldCount, c.wanted, sizeof(std::int32_t), __FILE__, __LINE__);
        EXPECT_EQ(count, c.expected) << c.oldCount << "/" << c.wanted;
        ASSERT_NE(block, nullptr);
        const auto* values = static_cast<const std::int32_t*>(block);
        // Runs to the returned count, not the wanted one: for 5 and 3, elements 5 to 9 must be
        // zero too.
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(values[i], i < c.oldCount ? static_cast<std::int32_t>(i + 100) : 0) << i;
        _DeleteMemory(&block);
    }
}

TEST_F(RavekMemory, ShrinkingCopiesOnlyWhatFits)
{
    void* block = _NewMemory(8, __FILE__, __LINE__, false);
    std::memcpy(block, "abcdefgh", 8);
    // Eight elements of one byte become three. Copying by the old count would write five bytes
    // past the new block.
    _OversizePointer_New(&block, 8, 3, 1, __FILE__, __LINE__);
    EXPECT_EQ(std::memcmp(block, "abc", 3), 0);
    _DeleteMemory(&block);
}

TEST_F(RavekMemory, StrDuplCopiesWithTheTerminator)
{
    char* empty = _StrDupl("", __FILE__, __LINE__);
    // An empty text still gets a block of its own, for its terminator, and so has to be released
    // like any other.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], '\0');
    char* text = _StrDupl("abc", __FILE__, __LINE__);
    EXPECT_STREQ(text, "abc");
    _DeleteMemory(reinterpret_cast<void**>(&empty));
    _DeleteMemory(reinterpret_cast<void**>(&text));
}

TEST_F(RavekMemory, ReallocKeepsContentAndSizeZeroReleases)
{
    void* block = _NewMemory(4, __FILE__, __LINE__, false);
    std::memcpy(block, "wxyz", 4);
    void* grown = _ReallocMemory(&block, 4096, __FILE__, __LINE__);
    // The block may move when it grows, so the call must store the new address in the caller's
    // pointer as well as return it.
    EXPECT_EQ(grown, block);
    EXPECT_EQ(std::memcmp(block, "wxyz", 4), 0);
    EXPECT_EQ(_ReallocMemory(&block, 0, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(block, nullptr);
    // The release nulled the pointer, so this call starts from null and acts as a plain
    // allocation.
    void* fresh = _ReallocMemory(&block, 16, __FILE__, __LINE__);
    EXPECT_NE(fresh, nullptr);
    _DeleteMemory(&block);
}

TEST_F(RavekMemory, FailedAllocationRaisesAnOsError)
{
    // 2 to the power of 50 fits a 64-bit size, so the arithmetic is fine and it is the allocator
    // that has to refuse.
    const std::uint64_t huge = std::uint64_t{1} << 50;
    try
    {
        _NewMemory(huge, "/build/src/x.cpp", 7, false);
        FAIL() << "allocated a petabyte";
    }
    catch (const COSError& e)
    {
        const std::string text = e.what();
        EXPECT_NE(text.find("Can't allocate memory at x.cpp:7. Required size 0."), std::string::npos) << text;
        EXPECT_NE(text.find("OS error description is 'Cannot allocate memory'."), std::string::npos) << text;
    }

    void* block = _NewMemory(4, __FILE__, __LINE__, false);
    void* const before = block;
    // Here count times element size does not fit size_t; the second call below has a size that
    // fits but can't be had. Either way the caller must keep its old block, since the pointer may
    // be replaced only once the new block exists.
    EXPECT_THROW(_OversizePointer_New(&block, 1, std::numeric_limits<std::size_t>::max(), 2, "y.cpp", 3), COSError);
    EXPECT_EQ(block, before);
    EXPECT_THROW(_OversizePointer_New(&block, 1, huge, 1, "y.cpp", 3), COSError);
    EXPECT_EQ(block, before);
    _DeleteMemory(&block);
}
