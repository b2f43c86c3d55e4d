// Records of the loaded objects and the collection pass over the test
// program itself.
#include "NeededLibs.h"

#include "Segments.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

using namespace hestordump;
using dumptest::TempDir;

namespace
{

bool has_name(const needed_stat_t& rec, const std::string& name)
{
    for (uint64_t i = 0; i < rec.name_count; ++i)
        if (name == rec.names[i])
            return true;
    return false;
}

bool has_lmo(const needed_stat_t& rec, uint64_t address)
{
    for (uint64_t i = 0; i < rec.lmo_count; ++i)
        if (rec.lmo[i] == address)
            return true;
    return false;
}

std::string own_program()
{
    char buf[512] = {};
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, (size_t)n) : std::string();
}

// The start of the program's first mapping.
uint64_t own_base()
{
    std::string exe = own_program();
    for (const auto& m : dumptest::parse_maps(dumptest::read_file("/proc/self/maps")))
        if (m.name == exe && m.offset == 0)
            return m.start;
    return 0;
}

} // namespace

TEST(DumpNeeded, NamesAndAddressesAreRecordedOnce)
{
    TempDir dir;
    auto rec = std::make_unique<needed_stat_t>();
    std::memset(rec.get(), 0, sizeof *rec);
    dumptest::write_file(dir / "libreal.so.1", "x");
    symlink("libreal.so.1", (dir / "libreal.so").c_str());
    add_so(rec.get(), (dir / "libreal.so").c_str());
    add_so(rec.get(), (dir / "libreal.so").c_str());
    add_so(rec.get(), "");
    add_so(rec.get(), nullptr);
    ASSERT_EQ(rec->name_count, 1u);
    EXPECT_STREQ(rec->names[0], "libreal.so.1"); // the link's target text
    for (int i = 0; i < 200; ++i)
        add_so(rec.get(), ("/lib/lib" + std::to_string(i) + ".so").c_str());
    EXPECT_EQ(rec->name_count, 128u);
    EXPECT_TRUE(has_name(*rec, "/lib/lib126.so"));
    EXPECT_FALSE(has_name(*rec, "/lib/lib127.so")); // the 129th distinct name

    add_lmo(rec.get(), 0x1000);
    add_lmo(rec.get(), 0x1000);
    EXPECT_EQ(rec->lmo_count, 1u);
    for (uint64_t a = 1; a <= 200; ++a)
        add_lmo(rec.get(), 0x1000 + a * 0x1000);
    EXPECT_EQ(rec->lmo_count, 128u);
    EXPECT_TRUE(has_lmo(*rec, 0x1000 + 127 * 0x1000));
    EXPECT_FALSE(has_lmo(*rec, 0x1000 + 128 * 0x1000));
}

TEST(DumpNeeded, TheProgramImageLeadsToItsLibraries)
{
    uint64_t base = own_base();
    ASSERT_NE(base, 0u);
    auto rec = std::make_unique<needed_stat_t>();
    auto loaded = std::make_unique<_so_link_list>();
    auto elf = std::make_unique<_so_link_list>();
    std::memset(rec.get(), 0, sizeof *rec);
    std::memset(loaded.get(), 0, sizeof *loaded);
    std::memset(elf.get(), 0, sizeof *elf);
    std::string exe = own_program();
    fill_needed(-1, false, base, rec.get(), exe.c_str(), loaded.get(), elf.get());
    EXPECT_TRUE(has_name(*rec, exe));
    EXPECT_TRUE(has_lmo(*rec, base));
    ASSERT_EQ(elf->count, 1u);
    EXPECT_EQ(std::string(elf->entries[0].path), exe);
    EXPECT_EQ(std::string(elf->entries[0].name), "dump_tests");
    // The loader's chain names libc, and its load address is recorded.
    bool libc = false;
    for (uint32_t i = 0; i < loaded->count; ++i)
        libc = libc || std::string(loaded->entries[i].path).find("libc.so") != std::string::npos;
    EXPECT_TRUE(libc);
    for (link_map* m = _r_debug.r_map; m; m = m->l_next)
    {
        if (m->l_addr)
        {
            EXPECT_TRUE(has_lmo(*rec, m->l_addr)) << m->l_name;
        }
    }
    // Not an image: nothing recorded.
    std::memset(rec.get(), 0, sizeof *rec);
    char not_elf[64] = "plain data";
    fill_needed(-1, false, (uint64_t)(uintptr_t)not_elf, rec.get(), "x", loaded.get(), elf.get());
    EXPECT_EQ(rec->name_count, 0u);
    // An address that cannot be read is skipped, not a fault.
    fill_needed(-1, false, 8, rec.get(), "x", loaded.get(), elf.get());
    EXPECT_EQ(rec->name_count, 0u);
}

TEST(DumpNeeded, CollectionCopiesEveryFileMappedFromItsStart)
{
    TempDir dir;
    std::string root = dir / "t.dump";
    ASSERT_EQ(mkdir(root.c_str(), 0750), 0);
    auto rec = std::make_unique<needed_stat_t>();
    auto loaded = std::make_unique<_so_link_list>();
    auto elf = std::make_unique<_so_link_list>();
    long n = count_lines("/proc/self/maps");
    ASSERT_GT(n, 0);
    collect_needed(-1, (size_t)n, getauxval(AT_BASE), root.c_str(), rec.get(), loaded.get(), elf.get());
    std::string exe = own_program();
    EXPECT_TRUE(dumptest::exists(root + exe));
    // The link named after the program leads to its copy.
    EXPECT_EQ(dumptest::read_file(root + "/dump_tests").size(), dumptest::read_file(exe).size());
    bool copied_libc = false;
    for (const auto& m : dumptest::parse_maps(dumptest::read_file("/proc/self/maps")))
        if (m.offset == 0 && m.name.find("/libc.so") != std::string::npos)
            copied_libc = dumptest::exists(root + m.name);
    EXPECT_TRUE(copied_libc);
    // Without a folder the records are still built.
    collect_needed(-1, (size_t)n, getauxval(AT_BASE), "", rec.get(), loaded.get(), elf.get());
    EXPECT_TRUE(has_name(*rec, exe));
    EXPECT_GT(elf->count, 1u);
}
