// Process records, the auxiliary vector and the vdso check, read from the
// test process itself.
#include "CoreWriter.h"
#include "ProcState.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <sys/auxv.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace hestordump;
using dumptest::TempDir;

TEST(DumpProcState, StatLineFields)
{
    auto rec = std::make_unique<proc_stat_t>();
    ASSERT_TRUE(fill_proc_stat(-1, rec.get()));
    EXPECT_EQ(rec->field[1], getpid());
    EXPECT_EQ(std::string(rec->comm), "(dump_tests)");
    EXPECT_EQ(rec->state, 'R');
    EXPECT_EQ(rec->field[4], getppid());
    TempDir dir;
    dumptest::write_file(dir / "short", "1 (x) S 2 3\n");
    EXPECT_FALSE(fill_proc_stat(-1, (dir / "short").c_str(), rec.get()));
    EXPECT_FALSE(fill_proc_stat(-1, (dir / "missing").c_str(), rec.get()));
}

// A thread may name itself with spaces and parentheses; the fields after
// the name must not shift.
TEST(DumpProcState, StatLineWithSpacesInTheName)
{
    std::string line = "4242 (a b) (c)) S";
    for (int k = 4; k <= 52; ++k)
        line += " " + std::to_string(k * 10);
    TempDir dir;
    dumptest::write_file(dir / "stat", line + "\n");
    auto rec = std::make_unique<proc_stat_t>();
    ASSERT_TRUE(fill_proc_stat(-1, (dir / "stat").c_str(), rec.get()));
    EXPECT_EQ(rec->field[1], 4242);
    EXPECT_EQ(std::string(rec->comm), "(a b) (c))");
    EXPECT_EQ(rec->state, 'S');
    EXPECT_EQ(rec->field[4], 40);
    EXPECT_EQ(rec->field[14], 140);
    EXPECT_EQ(rec->field[52], 520);
    // One field short, or no name at all, is refused.
    dumptest::write_file(dir / "cut", line.substr(0, line.rfind(' ')) + "\n");
    EXPECT_FALSE(fill_proc_stat(-1, (dir / "cut").c_str(), rec.get()));
    dumptest::write_file(dir / "noname", "4242 S 1 2 3\n");
    EXPECT_FALSE(fill_proc_stat(-1, (dir / "noname").c_str(), rec.get()));
}

TEST(DumpProcState, CommandLineIsCutTo79)
{
    TempDir dir;
    dumptest::write_file(dir / "cmd", std::string("prog\0-a\0bb\0", 11));
    char out[80];
    read_command_line((dir / "cmd").c_str(), out, sizeof out);
    EXPECT_STREQ(out, "prog -a bb ");
    std::string longer;
    for (int i = 0; i < 30; ++i)
        longer += std::string("arg") + std::to_string(i) + std::string(1, '\0');
    dumptest::write_file(dir / "long", longer);
    read_command_line((dir / "long").c_str(), out, sizeof out);
    EXPECT_EQ(std::strlen(out), 79u);
    EXPECT_EQ(std::string(out).substr(0, 10), "arg0 arg1 ");
    read_command_line((dir / "missing").c_str(), out, sizeof out);
    EXPECT_STREQ(out, "");
}

TEST(DumpProcState, ProcessRecordsOfThisProcess)
{
    char old_name[17] = {};
    prctl(PR_GET_NAME, old_name);
    prctl(PR_SET_NAME, "abcdefghijklmnopqrst");
    Frame frame{};
    frame.tid = gettid();
    prpsinfo_t info;
    prstatus_t status;
    bool ok = fill_process_records(-1, &frame, &info, &status);
    prctl(PR_SET_NAME, old_name);
    ASSERT_TRUE(ok);
    EXPECT_EQ(info.pr_sname, 'R');
    EXPECT_STREQ(info.pr_fname, "abcdefghijklmno");
    EXPECT_EQ(info.pr_pid, gettid());
    EXPECT_EQ(info.pr_ppid, getppid());
    EXPECT_EQ(info.pr_uid, geteuid());
    EXPECT_EQ(info.pr_sid, getsid(0));
    std::string cmdline = dumptest::read_file("/proc/self/cmdline");
    for (auto& c : cmdline)
        if (!c)
            c = ' ';
    EXPECT_EQ(std::string(info.pr_psargs), cmdline.substr(0, 79));
    EXPECT_EQ(status.pr_pid, info.pr_pid);
    EXPECT_EQ(status.pr_fpvalid, 1);
}

TEST(DumpProcState, AuxiliaryVectorAndVdso)
{
    auxv_info aux;
    ASSERT_TRUE(parse_auxv(-1, &aux));
    EXPECT_EQ(aux.vdso, getauxval(AT_SYSINFO_EHDR));
    EXPECT_EQ(aux.ld_base, getauxval(AT_BASE));
    EXPECT_EQ(dumptest::read_file("/proc/self/auxv").size() / 16 >= aux.count, true);
    ASSERT_NE(aux.vdso, 0u);
    uint64_t start = 0, end = 0;
    for (const auto& m : dumptest::parse_maps(dumptest::read_file("/proc/self/maps")))
        if (m.name == "[vdso]")
        {
            start = m.start;
            end = m.end;
        }
    ASSERT_NE(start, 0u);
    EXPECT_TRUE(check_vdso(-1, aux.vdso, start, end));
    EXPECT_FALSE(check_vdso(-1, aux.vdso, start, start + 32));
    char fake[128] = "not an ELF image";
    uint64_t f = (uint64_t)(uintptr_t)fake;
    EXPECT_FALSE(check_vdso(-1, f, f, f + sizeof fake));
}

TEST(DumpProcState, NotesSize)
{
    EXPECT_EQ(notes_size(1, 0), 1104u + 888u);
    EXPECT_EQ(notes_size(3, 23), 1104u + 3 * 888u + 20 + 16 * 23);
}
