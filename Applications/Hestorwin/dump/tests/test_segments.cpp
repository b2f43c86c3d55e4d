// Segment selection and the minimized cut.
#include "MiniDump.h"
#include "NeededLibs.h"
#include "Segments.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace hestordump;
using dumptest::TempDir;

namespace
{

const uint64_t kPage = 4096;

// Real memory for the selection to look at.
struct Region
{
    char* base = nullptr;
    size_t size = 0;
    Region(size_t pages, int prot = PROT_READ | PROT_WRITE) : size(pages * kPage)
    {
        base = static_cast<char*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (prot != (PROT_READ | PROT_WRITE))
            mprotect(base, size, prot);
    }
    ~Region() { munmap(base, size); }
    uint64_t start() const { return (uint64_t)(uintptr_t)base; }
    uint64_t end() const { return start() + size; }
};

struct Mapping
{
    uint64_t start, end;
    std::string perms;
    std::string name;
    int private_dirty_kb;
    std::string flags;
};

std::string smaps_text(const std::vector<Mapping>& maps)
{
    std::ostringstream s;
    for (const auto& m : maps)
    {
        char head[256];
        std::snprintf(head, sizeof head, "%lx-%lx %s 00000000 00:00 0", (unsigned long)m.start, (unsigned long)m.end,
                      m.perms.c_str());
        s << head;
        if (!m.name.empty())
            s << "                          " << m.name;
        s << (m.name.empty() ? " \n" : "\n");
        s << "Size:               " << (m.end - m.start) / 1024 << " kB\n";
        s << "Shared_Dirty:          0 kB\n";
        s << "Private_Dirty:      " << m.private_dirty_kb << " kB\n";
        s << "VmFlags: rd wr mr mw me " << m.flags << "\n";
    }
    return s.str();
}

std::unique_ptr<_iot_t> reader_over(const std::string& path)
{
    auto io = std::make_unique<_iot_t>();
    io_prepare(io.get());
    EXPECT_TRUE(io_init(io.get(), path.c_str(), O_RDONLY, 0));
    return io;
}

} // namespace

TEST(DumpSegments, TextReaders)
{
    EXPECT_EQ(get_hex("ff"), 0xffu);
    EXPECT_EQ(get_hex("abc"), 0xabcu);
    EXPECT_EQ(get_hex("7ffd12345678"), 0x7ffd12345678u);
    EXPECT_EQ(get_hex("1ffffffffffffffff"), 0xffffffffffffffffu); // the last 16 digits
    EXPECT_EQ(get_hex("12g4"), 0u);
    EXPECT_EQ(get_hex(""), 0u);
    EXPECT_EQ(get_number("Private_Dirty:     12 kB", "Private_Dirty:"), 12);
    EXPECT_EQ(get_number("x: \t-5", "x:"), -5);
    EXPECT_EQ(get_number("x:   ", "x:"), 0);
    EXPECT_EQ(get_number("nothing", "x:"), 0);
    EXPECT_EQ(skip_spaces(nullptr), nullptr);
    EXPECT_EQ(skip_spaces(" \t "), nullptr);
    EXPECT_STREQ(skip_spaces(" \tx y"), "x y");
    uint32_t f = 0;
    convert_flags_from_mfps_attr(&f, kPermRead | kPermExec | kPermPrivate);
    EXPECT_EQ(f, 5u);
    convert_flags_from_mfps_attr(&f, kPermWrite);
    EXPECT_EQ(f, 2u);
    convert_flags_from_mfps_attr(nullptr, kPermWrite);
}

TEST(DumpSegments, ParsesMappingLines)
{
    TempDir dir;
    dumptest::write_file(dir / "maps",
                         "55d0c0a00000-55d0c0a21000 rw-p 00000000 00:00 0                          [heap]\n"
                         "7f00aa000000-7f00aa004000 r-xs 0001a000 fe:01 1234567                    /usr/lib/x y.so\n"
                         "7f00bb000000-7f00bb001000 ---p 00000000 00:00 0 \n");
    auto io = reader_over(dir / "maps");
    mapstring_t m;
    ASSERT_TRUE(parse_map_string(-1, io.get(), &m));
    EXPECT_EQ(m.start, 0x55d0c0a00000u);
    EXPECT_EQ(m.end, 0x55d0c0a21000u);
    EXPECT_EQ(m.perms, kPermRead | kPermWrite | kPermPrivate);
    EXPECT_STREQ(m.name, "[heap]");
    ASSERT_TRUE(parse_map_string(-1, io.get(), &m));
    EXPECT_EQ(m.perms, kPermRead | kPermExec | kPermShared);
    EXPECT_EQ(m.offset, 0x1a000u);
    EXPECT_EQ(m.major, 0xfeu);
    EXPECT_EQ(m.minor, 1u);
    EXPECT_EQ(m.inode, 1234567);
    EXPECT_STREQ(m.name, "/usr/lib/xy.so"); // spaces inside a name are dropped
    ASSERT_TRUE(parse_map_string(-1, io.get(), &m));
    EXPECT_EQ(m.perms, kPermPrivate);
    EXPECT_STREQ(m.name, "");
    EXPECT_FALSE(parse_map_string(-1, io.get(), &m));
    EXPECT_EQ(m.start, 0u);
    EXPECT_EQ(count_lines((dir / "maps").c_str()), 3);
    EXPECT_EQ(count_lines((dir / "missing").c_str()), -1);
}

TEST(DumpSegments, SelectionRules)
{
    TempDir dir;
    std::string file = dir / "data.bin";
    dumptest::write_file(file, "file");

    Region program(2), narrowed(10), zero(4), clean(2), heap(3), guard(1, PROT_NONE), deleted(1), devzero(1),
        dontdump(1), huge(1), wx(1), lmo(2), needed_name(1), vvar(1), io_mem(1);
    for (Region* r :
         {&program, &clean, &heap, &deleted, &devzero, &dontdump, &huge, &wx, &lmo, &needed_name, &vvar, &io_mem})
        std::memset(r->base, 'd', r->size);
    std::memset(narrowed.base + 3 * kPage + 100, 'n', 1); // first 3 pages zero

    std::vector<Mapping> maps = {
        {program.start(), program.end(), "r--p", file, 8, ""},
        {narrowed.start(), narrowed.end(), "rw-p", "", 40, ""},
        {zero.start(), zero.end(), "rw-p", "", 16, ""},
        {clean.start(), clean.end(), "rw-p", "", 0, ""},
        {heap.start(), heap.end(), "rw-p", "[heap]", 12, ""},
        {guard.start(), guard.end(), "---p", "[stack]", 0, ""},
        {deleted.start(), deleted.end(), "rw-s", "/memfd:x (deleted)", 0, ""},
        {devzero.start(), devzero.end(), "rw-s", "/dev/zero", 0, ""},
        {dontdump.start(), dontdump.end(), "rw-p", "", 4, "dd"},
        {huge.start(), huge.end(), "rw-p", "", 0, "ht"},
        {wx.start(), wx.end(), "rwxp", "", 0, ""},
        {lmo.start(), lmo.end(), "rw-p", "", 0, ""},
        {needed_name.start(), needed_name.end(), "r--p", "/gone/libneeded.so", 0, ""},
        {vvar.start(), vvar.end(), "r--p", "[vvar]", 4, ""},
        {io_mem.start(), io_mem.end(), "rw-s", "/dev/mem", 4, "io"},
        {program.start() + kPage, program.end(), "r--p", file, 0, ""},
    };
    dumptest::write_file(dir / "smaps", smaps_text(maps));

    needed_stat_t needed{};
    add_lmo(&needed, lmo.start() + 100);
    // An object that starts right where a mapping ends is not in it.
    add_lmo(&needed, narrowed.end());
    std::strcpy(needed.names[0], "libneeded.so");
    needed.name_count = 1;

    map_segment_t segs[64];
    size_t count = 0;
    ASSERT_TRUE(fill_map_segments_from(-1, (dir / "smaps").c_str(), nullptr, maps.size(), &needed, segs, 64, &count));

    struct Expect
    {
        uint64_t start, end;
        bool uncut;
        uint32_t flags;
    };
    const Expect expected[] = {
        {program.start(), program.end(), true, 4},
        {narrowed.start() + 3 * kPage, narrowed.end(), false, 6},
        {heap.start(), heap.end(), false, 6},
        {deleted.start(), deleted.end(), true, 6},
        {huge.start(), huge.end(), false, 6},
        {wx.start(), wx.end(), true, 7},
        {lmo.start(), lmo.end(), true, 6},
        {needed_name.start(), needed_name.end(), true, 4},
        {program.start() + kPage, program.end(), true, 4},
    };
    ASSERT_EQ(count, std::size(expected));
    for (size_t i = 0; i < count; ++i)
    {
        EXPECT_EQ(segs[i].start, expected[i].start) << i;
        EXPECT_EQ(segs[i].end, expected[i].end) << i;
        EXPECT_EQ(segs[i].write_size, expected[i].end - expected[i].start) << i;
        EXPECT_EQ(segs[i].uncut, expected[i].uncut) << i;
        EXPECT_EQ(segs[i].flags, expected[i].flags) << i;
    }
}

TEST(DumpSegments, PlainMapsCountEveryAccessibleMappingAsDirty)
{
    TempDir dir;
    Region anon(1);
    std::memset(anon.base, 1, anon.size);
    char line[128];
    std::snprintf(line, sizeof line, "%lx-%lx rw-p 00000000 00:00 0 \n", (unsigned long)anon.start(),
                  (unsigned long)anon.end());
    dumptest::write_file(dir / "maps", line);
    map_segment_t segs[8];
    size_t count = 0;
    ASSERT_TRUE(
        fill_map_segments_from(-1, (dir / "no-smaps").c_str(), (dir / "maps").c_str(), 1, nullptr, segs, 8, &count));
    ASSERT_EQ(count, 1u);
    EXPECT_FALSE(segs[0].uncut);
    EXPECT_FALSE(fill_map_segments_from(-1, (dir / "a").c_str(), (dir / "b").c_str(), 1, nullptr, segs, 8, &count));
    EXPECT_TRUE(fill_map_segments_from(-1, (dir / "a").c_str(), (dir / "b").c_str(), 0, nullptr, segs, 8, &count));
    EXPECT_EQ(count, 0u);
}

namespace
{

map_segment_t seg(uint64_t start, uint64_t size, bool uncut)
{
    return map_segment_t{start, start + size, 0, size, 6, uncut};
}

struct CutFixture
{
    map_segment_t segs[64];
    size_t count = 0;
    uint64_t values[kMiniRegisters] = {};
    uint64_t xmm[kMiniXmm] = {};
    void cut() { cut_segments(-1, segs, &count, 64, values, xmm); }
};

} // namespace

TEST(DumpMiniDump, AWindowAroundTheRegisterAddress)
{
    CutFixture f;
    f.segs[0] = seg(0x100000, 0x100000, false); // 1 MiB heap
    f.count = 1;
    f.values[7] = 0x100000 + 0x54321;
    f.cut();
    ASSERT_EQ(f.count, 1u);
    EXPECT_EQ(f.segs[0].start, 0x154000u);
    EXPECT_EQ(f.segs[0].end, 0x164000u);
    EXPECT_EQ(f.segs[0].write_size, 0x10000u);
}

TEST(DumpMiniDump, SecondWindowOfASegmentGoesBehindTheList)
{
    CutFixture f;
    f.segs[0] = seg(0x100000, 0x100000, false);
    f.segs[1] = seg(0x400000, 0x80000, true);
    f.count = 2;
    f.values[0] = 0x1f0000; // sorted: the lower address makes the first window
    f.values[1] = 0x120000;
    f.cut();
    ASSERT_EQ(f.count, 3u);
    EXPECT_EQ(f.segs[0].start, 0x120000u);
    EXPECT_EQ(f.segs[1].start, 0x400000u); // uncut stays whole
    EXPECT_EQ(f.segs[1].write_size, 0x80000u);
    EXPECT_EQ(f.segs[2].start, 0x1f0000u);
    EXPECT_EQ(f.segs[2].end, 0x200000u); // near the end: the segment's end is kept
}

TEST(DumpMiniDump, SmallSegmentsStayAndOthersKeepTheirFirstSlice)
{
    CutFixture f;
    f.segs[0] = seg(0x100000, 0x8000, false);   // 32 KiB with a register in it
    f.segs[1] = seg(0x200000, 0x300000, false); // 3 MiB without one
    f.segs[2] = seg(0x600000, 0x200000, false); // register in its last 20 KiB
    f.count = 3;
    f.values[3] = 0x104000;
    f.xmm[2] = 0x600000 + 0x200000 - 0x5000;
    f.cut();
    ASSERT_EQ(f.count, 3u);
    EXPECT_EQ(f.segs[0].write_size, 0x8000u);
    EXPECT_EQ(f.segs[1].start, 0x200000u);
    EXPECT_EQ(f.segs[1].write_size, 0x10000u);
    EXPECT_EQ(f.segs[2].start, 0x7fb000u);
    EXPECT_EQ(f.segs[2].end, 0x800000u);
    EXPECT_EQ(f.segs[2].write_size, 0x5000u);
}

TEST(DumpMiniDump, AnAddressAtTheEndIsNotInTheSegment)
{
    CutFixture f;
    f.segs[0] = seg(0x100000, 0x100000, false);
    f.count = 1;
    f.values[0] = 0x200000;
    f.cut();
    ASSERT_EQ(f.count, 1u);
    EXPECT_EQ(f.segs[0].start, 0x100000u);
    EXPECT_EQ(f.segs[0].write_size, 0x10000u);
}

TEST(DumpMiniDump, RegisterValuesLeaveOutTheStackRegisters)
{
    i386_regs r{};
    uint64_t* words = reinterpret_cast<uint64_t*>(&r);
    for (int i = 0; i < 27; ++i)
        words[i] = 100 + i;
    fpregs_t fp{};
    uint64_t x = 0xdeadbeef;
    std::memcpy(fp.bytes + 160 + 16 * 3, &x, 8);
    uint64_t values[kMiniRegisters], xmm[kMiniXmm];
    mini_register_values(&r, &fp, values, xmm);
    for (uint64_t v : values)
    {
        EXPECT_NE(v, 100u + 4);  // rbp
        EXPECT_NE(v, 100u + 19); // rsp
    }
    EXPECT_EQ(values[0], 100u);
    EXPECT_EQ(values[24], 126u);
    EXPECT_EQ(xmm[3], 0xdeadbeefu);
    uint64_t s[] = {5, 1, 4, 1, 3};
    lqsort(s, 0, 4, compar);
    EXPECT_EQ(std::vector<uint64_t>(s, s + 5), (std::vector<uint64_t>{1, 1, 3, 4, 5}));
}
