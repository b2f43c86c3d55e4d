// Lack of memory while a package is built is an error of the save, never
// text written into a part. The global operator new of this test program
// can be told to refuse large blocks, as a machine short of memory would.
#include "shared_strings.h"
#include "workbook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "test_support.h"

namespace
{

std::atomic<std::size_t> g_refuseFrom{0}; // 0: refuse nothing

void* allocate(std::size_t size)
{
    const std::size_t limit = g_refuseFrom.load(std::memory_order_relaxed);
    if (limit != 0 && size >= limit)
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

// Refuses every block of at least `bytes` while it lives.
class RefuseLargeBlocks
{
public:
    explicit RefuseLargeBlocks(std::size_t bytes) { g_refuseFrom = bytes; }
    ~RefuseLargeBlocks() { g_refuseFrom = 0; }
};

} // namespace

// The replacements pair malloc with free by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace
{

TEST(SxlMemory, SharedStringsPartThatDoesNotFitIsAnError)
{
    sxl::shared_strings table;
    table.add(std::string(600 * 1024, 'x'));
    RefuseLargeBlocks refuse(512 * 1024);
    EXPECT_THROW(table.create_xml(), std::bad_alloc);
}

TEST(SxlMemory, LackOfMemoryFailsTheSaveAndLeavesNoFile)
{
    sxl_test::TempDir dir;
    sxl::workbook book;
    auto sheet = book.get_worksheets().add_sheet();
    sheet.set_value(1, 1, std::string("text"));
    sheet.set_value(1, 2, 1.5);
    bool saved = true;
    {
        RefuseLargeBlocks refuse(512 * 1024); // every streamed part passes a 512 KiB block
        saved = book.save(dir.file("out.xlsx"));
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(dir.list().empty());
}

TEST(SxlMemory, LackOfMemoryFailsASaveIntoMemory)
{
    sxl::workbook book;
    book.get_worksheets().add_sheet().set_value(1, 1, 7);
    std::vector<std::uint8_t> bytes = {9};
    bool saved = true;
    {
        RefuseLargeBlocks refuse(512 * 1024);
        saved = book.save(bytes);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>{9});
}

} // namespace
