// Page-file-backed mappings: the granularity the client sizes its stores
// by, named mappings shared within the process, views and their refusals,
// and handles the base library's CloseHandle closes.
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "windows.h"

namespace
{


// Takes mappings through their whole life: create or open, map a view, touch the bytes, unmap,
// close. INVALID_HANDLE_VALUE in place of a file asks for plain memory of the given size, while a
// real file handle maps that file's contents. Handles and views have separate lifetimes, and a
// name leads to the same memory as long as a handle keeps it. The refusals are checked by their
// last error as well as by the null result, so that error has to be read straight after the call.
TEST(FileMappingTest, SystemInfoGivesTheHomeGranularity)
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    EXPECT_EQ(info.dwAllocationGranularity, 65536u);
    EXPECT_EQ(info.dwPageSize, static_cast<DWORD>(::sysconf(_SC_PAGESIZE)));
    // The page size depends on the host. As long as it divides the granularity, an offset that is
    // a multiple of the granularity is also page-aligned.
    EXPECT_EQ(info.dwAllocationGranularity % info.dwPageSize, 0u);
    EXPECT_GE(info.dwNumberOfProcessors, 1u);
    SYSTEM_INFO native{};
    GetNativeSystemInfo(&native);
    EXPECT_EQ(native.dwAllocationGranularity, info.dwAllocationGranularity);
}

TEST(FileMappingTest, AStoreSizedMappingHoldsWhatIsWritten)
{
    // The client's record stores: 256 times the granularity, one view of
    // all of it, and a record at its far end.
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    // 256 * 65536 is 16777216 bytes, so the high half passed below is 0. The 64-bit type also
    // keeps the shift by 32 valid.
    const unsigned long long size = 256ULL * info.dwAllocationGranularity;
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, static_cast<DWORD>(size >> 32),
                                        static_cast<DWORD>(size), nullptr);
    ASSERT_NE(mapping, nullptr);
    // A byte count of 0 maps everything from the offset to the end.
    auto* view = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[0], 0);
    std::memset(view + size - 1052, 0x5A, 1052);
    ASSERT_TRUE(UnmapViewOfFile(view));

    // A view of the last granule sees the same bytes.
    const DWORD offset = static_cast<DWORD>(size - info.dwAllocationGranularity);
    auto* tail = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, offset, 0));
    ASSERT_NE(tail, nullptr);
    // The 1052 bytes written above fill indexes 64484 to 65535 of this view. Index 64483, checked
    // next, lies just before them and must still be zero.
    EXPECT_EQ(tail[info.dwAllocationGranularity - 1], 0x5A);
    EXPECT_EQ(tail[info.dwAllocationGranularity - 1053], 0);
    EXPECT_TRUE(UnmapViewOfFile(tail));
    EXPECT_TRUE(CloseHandle(mapping));
}

TEST(FileMappingTest, ANamedMappingOpenedAgainIsTheSameMemory)
{
    HANDLE first = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 65536, "win32ui-test-shared");
    ASSERT_NE(first, nullptr);
    // Creating a name that exists also returns a usable handle, so the last error is what tells a
    // new mapping from an old one. A fresh create therefore has to report ERROR_SUCCESS.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // Asks for four times the size on purpose. The existing mapping is returned as it is, and a
    // view at offset 65536 is refused further down.
    HANDLE second =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4 * 65536, "win32ui-test-shared");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    HANDLE third = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "win32ui-test-shared");
    ASSERT_NE(third, nullptr);

    auto* a = static_cast<char*>(MapViewOfFile(first, FILE_MAP_WRITE, 0, 0, 0));
    auto* b = static_cast<char*>(MapViewOfFile(second, FILE_MAP_READ, 0, 0, 0));
    auto* c = static_cast<char*>(MapViewOfFile(third, FILE_MAP_READ, 0, 0, 0));
    ASSERT_TRUE(a && b && c);
    std::strcpy(a, "one memory");
    EXPECT_STREQ(b, "one memory");
    EXPECT_STREQ(c, "one memory");
    // The second create kept the first one's size.
    EXPECT_EQ(MapViewOfFile(second, FILE_MAP_READ, 0, 65536, 0), nullptr);
    for (void* view : {static_cast<void*>(a), static_cast<void*>(b), static_cast<void*>(c)})
        EXPECT_TRUE(UnmapViewOfFile(view));

    // Once every handle is closed, the name is free again.
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(third));
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, "win32ui-test-shared"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FileMappingTest, UnnamedMappingsAreApart)
{
    HANDLE a = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 65536, nullptr);
    HANDLE b = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 65536, nullptr);
    ASSERT_TRUE(a && b);
    auto* va = static_cast<char*>(MapViewOfFile(a, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    auto* vb = static_cast<char*>(MapViewOfFile(b, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_TRUE(va && vb);
    va[10] = 'a';
    // Two mappings without a name share nothing: the byte written through one view stays zero in
    // the other.
    EXPECT_EQ(vb[10], 0);
    // The memory outlives its handle while a view holds it.
    EXPECT_TRUE(CloseHandle(a));
    EXPECT_EQ(va[10], 'a');
    UnmapViewOfFile(va);
    UnmapViewOfFile(vb);
    CloseHandle(b);
}

TEST(FileMappingTest, ViewsOutOfTheRulesAreRefused)
{
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4 * 65536, nullptr);
    ASSERT_NE(mapping, nullptr);
    HANDLE readOnly = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 65536, nullptr);
    ASSERT_NE(readOnly, nullptr);
    // One row is one call to MapViewOfFile that must return null and leave the given error. A byte
    // count of 0 means the rest of the mapping.
    struct Case
    {
        const char* what;
        HANDLE handle;
        DWORD access;
        DWORD offset;
        SIZE_T bytes;
        DWORD error;
    };
    // The larger mapping has 4 * 65536 = 262144 bytes. An offset of 262144 leaves nothing to map,
    // and an offset of 3 * 65536 leaves 65536, one less than the 65537 asked for. An offset of
    // 4096 is refused because the granularity counts, not the page size.
    const Case cases[] = {
        {"offset of one page", mapping, FILE_MAP_READ, 4096, 0, ERROR_MAPPED_ALIGNMENT},
        {"offset off the granularity", mapping, FILE_MAP_READ, 65536 + 1, 16, ERROR_MAPPED_ALIGNMENT},
        {"offset past the end", mapping, FILE_MAP_READ, 4 * 65536, 0, ERROR_ACCESS_DENIED},
        {"view longer than the rest", mapping, FILE_MAP_READ, 3 * 65536, 65537, ERROR_ACCESS_DENIED},
        {"write to a read-only mapping", readOnly, FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
        {"not a mapping", reinterpret_cast<HANDLE>(static_cast<intptr_t>(2)), FILE_MAP_READ, 0, 0,
         ERROR_INVALID_HANDLE},
        {"null handle", nullptr, FILE_MAP_READ, 0, 0, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(MapViewOfFile(c.handle, c.access, 0, c.offset, c.bytes), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    // A view that keeps to the rules still succeeds on the same mapping, so the refusals above
    // come from the arguments in the rows.
    void* ok = MapViewOfFile(mapping, FILE_MAP_READ, 0, 2 * 65536, 65536);
    EXPECT_NE(ok, nullptr);
    EXPECT_TRUE(UnmapViewOfFile(ok));
    // The first unmap ended the view, so its address is now as unknown as that of the local
    // variable below.
    EXPECT_FALSE(UnmapViewOfFile(ok));
    int local = 0;
    EXPECT_FALSE(UnmapViewOfFile(&local));

    // Without a file there is no length to fall back on, so a size of 0 is refused. The
    // file-backed mapping in the last test may pass 0.
    EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_EXECUTE_READWRITE, 0, 65536, nullptr), nullptr);
    CloseHandle(mapping);
    CloseHandle(readOnly);
}

TEST(FileMappingTest, AClosedHandleIsNoMappingEvenWhenItsNumberComesBack)
{
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 65536, nullptr);
    ASSERT_NE(mapping, nullptr);
    ASSERT_TRUE(CloseHandle(mapping));
    // The descriptor number is given to a file that is no mapping.
    win32ui::testing_support::TempFolder folder;
    const int plain = ::open((folder / "plain").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(plain, 0);
    ASSERT_TRUE(::write(plain, "0123456789", 10) == 10);
    // The handle's value is its descriptor number, which the system may hand out again after the
    // close.
    const int number = static_cast<int>(reinterpret_cast<intptr_t>(mapping));
    // If the new file did not happen to get that number, dup2 puts it there. Either way the old
    // handle value now names an open, ordinary file, and mapping it must still fail.
    if (plain != number)
    {
        ASSERT_EQ(::dup2(plain, number), number);
        ::close(plain);
    }
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0), nullptr);
    ::close(number);
}

TEST(FileMappingTest, AMappingOfAFileSeesItsBytes)
{
    win32ui::testing_support::TempFolder folder;
    HANDLE file =
        CreateFile((folder / "data.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "file bytes", 10, &written, nullptr));
    // Size 0 takes the length of the file, here the 10 bytes just written.
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // The mapped bytes have no terminator of their own, so the length is given.
    EXPECT_EQ(std::string(view, 10), "file bytes");
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(file);
}

} // namespace
