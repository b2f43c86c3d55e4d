// Whole dumps of a multi-threaded program of its own, checked with the real
// tools: readelf, eu-readelf, gdb, tar, the compressors and Python's
// tarfile.
#include "CoreWriter.h"
#include "ProcState.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

using namespace hestordump;
using dumptest::TempDir;

namespace
{

const uint64_t kPage = 4096;

struct Probe
{
    dumptest::RunResult run;
    std::map<std::string, std::string> keys;
    std::string core_path;
    int result() const { return keys.count("result") ? std::stoi(keys.at("result")) : -1000; }
    std::vector<int> tids() const
    {
        std::vector<int> ids;
        std::istringstream in(keys.count("tids") ? keys.at("tids") : "");
        std::string id;
        while (std::getline(in, id, ','))
            ids.push_back(std::stoi(id));
        return ids;
    }
    int caller() const { return std::stoi(keys.at("caller")); }
};

// A folder that holds links to the named programs only: the search path the
// probe starts with decides its compressor.
std::string program_folder(const TempDir& dir, const std::vector<std::string>& programs)
{
    std::string folder = dir / "bin";
    mkdir(folder.c_str(), 0700);
    for (const auto& p : programs)
    {
        std::string tool = dumptest::find_tool(p);
        if (!tool.empty())
            symlink(tool.c_str(), (folder + "/" + p).c_str());
    }
    return folder;
}

Probe run_probe(const TempDir& dir, const std::vector<std::string>& args, const std::string& search_path)
{
    Probe p;
    p.core_path = dir / "probe.core";
    std::vector<std::string> argv = {DUMP_PROBE_PATH, "--path", p.core_path};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "PATH=", 5) != 0)
            env.emplace_back(*e);
    env.push_back("PATH=" + search_path);
    p.run = dumptest::run(argv, env, 120);
    p.keys = dumptest::parse_keys(p.run.out);
    return p;
}

std::string unpack(const TempDir& dir, const std::string& archive)
{
    std::string where = dir / "unpacked";
    mkdir(where.c_str(), 0700);
    auto r = dumptest::shell("tar -C " + where + " -xf " + archive);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return where + "/probe.core.dump";
}

size_t count_of(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

std::vector<int> status_pids(const dumptest::CoreFile& core)
{
    std::vector<int> pids;
    for (const auto& n : core.notes)
        if (n.type == 1)
        {
            prstatus_t st;
            std::memcpy(&st, n.desc.data(), sizeof st);
            pids.push_back(st.pr_pid);
        }
    return pids;
}

// The layout every core file of the writer has.
void check_layout(const dumptest::CoreFile& core, size_t threads, int caller)
{
    EXPECT_EQ(std::memcmp(core.eh.e_ident, ELFMAG, SELFMAG), 0);
    EXPECT_EQ(core.eh.e_ident[EI_CLASS], ELFCLASS64);
    EXPECT_EQ(core.eh.e_type, ET_CORE);
    EXPECT_EQ(core.eh.e_machine, EM_X86_64);
    EXPECT_EQ(core.eh.e_flags, 0x40u);
    EXPECT_EQ(core.eh.e_phoff, 64u);
    EXPECT_EQ(core.eh.e_shnum, 0u);
    ASSERT_GE(core.ph.size(), 2u);
    const Elf64_Phdr& note = core.ph[0];
    ASSERT_EQ(note.p_type, (uint32_t)PT_NOTE);
    uint64_t head = 64 + 56 * (uint64_t)core.eh.e_phnum;
    EXPECT_EQ(note.p_offset, head);
    ASSERT_GE(core.notes.size(), 3u);
    EXPECT_EQ(core.notes[0].type, (uint32_t)NT_PRPSINFO);
    EXPECT_EQ(core.notes[1].type, 4u);
    EXPECT_EQ(core.notes[1].desc.size(), kUserAreaSize);
    EXPECT_EQ(core.notes[2].type, (uint32_t)NT_AUXV);
    size_t auxv = core.notes[2].desc.size() / 16;
    EXPECT_EQ(note.p_filesz, notes_size(threads, auxv));
    // Data starts at the first page boundary after the notes, segment after
    // segment.
    uint64_t offset = (head + note.p_filesz + kPage - 1) / kPage * kPage;
    for (size_t i = 1; i < core.ph.size(); ++i)
    {
        const Elf64_Phdr& p = core.ph[i];
        EXPECT_EQ(p.p_offset, offset) << i;
        offset += p.p_filesz;
        if (p.p_type == PT_LOAD)
        {
            EXPECT_EQ(p.p_align, kPage);
            EXPECT_EQ(p.p_vaddr % kPage, 0u);
        }
    }
    EXPECT_EQ(core.bytes.size(), offset);
    prpsinfo_t info;
    std::memcpy(&info, core.notes[0].desc.data(), sizeof info);
    EXPECT_EQ(info.pr_pid, caller);
    EXPECT_STREQ(info.pr_fname, "dump_probe");
    auto pids = status_pids(core);
    ASSERT_EQ(pids.size(), threads);
    EXPECT_EQ(pids[0], caller); // the thread that asked comes first
}

// The file bytes of memory at address, or "" when no segment holds it.
std::string memory_at(const dumptest::CoreFile& core, uint64_t address, size_t len)
{
    for (const auto& p : core.ph)
        if (p.p_type == PT_LOAD && p.p_vaddr <= address && address + len <= p.p_vaddr + p.p_filesz)
            return std::string(reinterpret_cast<const char*>(core.bytes.data() + p.p_offset + (address - p.p_vaddr)),
                               len);
    return {};
}

} // namespace

TEST(DumpProbe, FullDumpIsReadByTheRealTools)
{
    TempDir dir;
    std::string path = program_folder(dir, {"gzip"});
    Probe p = run_probe(dir, {"--compress", "--debug", "--threads", "4", "--maps", dir / "maps"}, path);
    ASSERT_EQ(p.run.exit_code, 0) << p.run.out << p.run.err;
    ASSERT_EQ(p.result(), 0) << p.run.err;
    EXPECT_EQ(p.keys["resumed"], "1");
    EXPECT_EQ(p.run.err.find("AddressSanitizer"), std::string::npos) << p.run.err;
    std::string archive = p.core_path + ".gzip.gz";
    ASSERT_TRUE(dumptest::exists(archive));
    EXPECT_FALSE(dumptest::exists(p.core_path + ".dump"));
    EXPECT_FALSE(dumptest::exists(p.core_path));
    std::string log = dumptest::read_file(p.core_path + ".log");
    EXPECT_NE(log.find("Start debug"), std::string::npos);
    EXPECT_NE(log.find("Exit build_dump, result 0"), std::string::npos);
    struct stat st;
    ASSERT_EQ(stat(archive.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto gz = dumptest::shell("gzip -t " + archive);
    EXPECT_EQ(gz.exit_code, 0) << gz.err;
    auto listing = dumptest::shell("tar tvf " + archive);
    EXPECT_EQ(listing.exit_code, 0) << listing.err;
    auto py = dumptest::shell("/usr/bin/python3 -c \"import tarfile,sys; t=tarfile.open(sys.argv[1], 'r:*'); "
                              "n=t.getnames(); assert 'probe.core.dump/probe.core' in n; "
                              "assert t.getmember('probe.core.dump/dump_probe').issym()\" " +
                              archive);
    EXPECT_EQ(py.exit_code, 0) << py.err;

    std::string folder = unpack(dir, archive);
    std::string core_file = folder + "/probe.core";
    dumptest::CoreFile core;
    ASSERT_TRUE(core.load(core_file));
    auto tids = p.tids();
    ASSERT_EQ(tids.size(), 5u);
    check_layout(core, tids.size(), p.caller());
    auto pids = status_pids(core);
    EXPECT_EQ(std::set<int>(pids.begin(), pids.end()), std::set<int>(tids.begin(), tids.end()));

    // The big block of the program is in the file with its data.
    uint64_t block = std::stoull(p.keys["block"], nullptr, 16);
    std::string data = memory_at(core, block, 4 << 20);
    ASSERT_EQ(data.size(), 4u << 20);
    EXPECT_EQ((unsigned char)data[0], 0xA5);
    EXPECT_EQ((unsigned char)data[(4 << 20) - 512], 0xA5);
    EXPECT_EQ(data[1], 0);

    // The program, its libraries and the loader's names of them.
    EXPECT_TRUE(dumptest::exists(folder + std::string(DUMP_PROBE_PATH)));
    EXPECT_TRUE(dumptest::exists(folder + "/dump_probe"));
    bool libc = false;
    for (const auto& m : dumptest::parse_maps(dumptest::read_file(dir / "maps")))
        if (m.offset == 0 && m.name.find("/libc.so") != std::string::npos)
            libc = dumptest::exists(folder + m.name);
    EXPECT_TRUE(libc);

    auto re = dumptest::shell("readelf -h -l -n " + core_file);
    ASSERT_EQ(re.exit_code, 0) << re.err;
    EXPECT_NE(re.out.find("CORE (Core file)"), std::string::npos);
    EXPECT_NE(re.out.find("X86-64"), std::string::npos);
    EXPECT_EQ(count_of(re.out, "NT_PRSTATUS"), 5u);
    EXPECT_EQ(count_of(re.out, "NT_PRPSINFO"), 1u);
    EXPECT_EQ(count_of(re.out, "NT_FPREGSET"), 5u);
    EXPECT_NE(re.out.find("NT_AUXV"), std::string::npos);

    if (!dumptest::find_tool("eu-readelf").empty())
    {
        auto eu = dumptest::shell("eu-readelf -n " + core_file);
        ASSERT_EQ(eu.exit_code, 0) << eu.err;
        EXPECT_EQ(count_of(eu.out, "PRSTATUS"), 5u);
        EXPECT_NE(eu.out.find("pid: " + std::to_string(p.caller()) + ", ppid: " + p.keys["pid"]), std::string::npos)
            << eu.out.substr(0, 2000);
        for (int tid : tids)
            EXPECT_NE(eu.out.find("pid: " + std::to_string(tid) + ","), std::string::npos) << tid;
        EXPECT_NE(eu.out.find("fname: dump_probe"), std::string::npos);
    }

    if (dumptest::find_tool("gdb").empty())
        GTEST_SKIP() << "gdb is not installed";
    auto gdb = dumptest::run({dumptest::find_tool("gdb"), "-batch", "-nx", "-ex", "set debuginfod enabled off", "-ex",
                              "set sysroot " + folder, "-ex", "file " + folder + "/dump_probe", "-ex",
                              "core-file " + core_file, "-ex", "info sharedlibrary", "-ex", "thread apply all bt"},
                             {}, 120);
    ASSERT_FALSE(gdb.timed_out);
    ASSERT_EQ(gdb.exit_code, 0) << gdb.err;
    EXPECT_EQ(count_of(gdb.out, "\nThread "), 5u) << gdb.out;
    EXPECT_EQ(count_of(gdb.out, "probe_worker_wait"), 4u) << gdb.out;
    EXPECT_EQ(count_of(gdb.out, "probe_worker_main"), 4u) << gdb.out;
    EXPECT_NE(gdb.out.find("internal_build_dump"), std::string::npos) << gdb.out;
    EXPECT_NE(gdb.out.find("probe_run_dump"), std::string::npos) << gdb.out;
    EXPECT_NE(gdb.out.find("in main "), std::string::npos) << gdb.out;
    // The libraries come from the dump folder, not from this machine.
    EXPECT_NE(gdb.out.find(folder + "/lib/x86_64-linux-gnu/libc.so.6"), std::string::npos) << gdb.out;
}

TEST(DumpProbe, MinimizedDumpKeepsAnonymousMemoryWithinItsSlices)
{
    TempDir dir;
    bool seven = !dumptest::find_tool("7z").empty();
    std::string path = program_folder(dir, {seven ? "7z" : "gzip"});
    Probe p = run_probe(dir, {"--compress", "--mini", "--threads", "3", "--maps", dir / "maps"}, path);
    ASSERT_EQ(p.result(), 0) << p.run.out << p.run.err;
    EXPECT_EQ(p.keys["resumed"], "1");
    EXPECT_FALSE(dumptest::exists(p.core_path + ".log"));
    std::string archive = p.core_path + (seven ? ".7z.xz" : ".gzip.gz");
    ASSERT_TRUE(dumptest::exists(archive));
    auto t = dumptest::shell((seven ? "xz -t " : "gzip -t ") + archive);
    EXPECT_EQ(t.exit_code, 0) << t.err;
    auto py = dumptest::shell(
        "/usr/bin/python3 -c \"import tarfile,sys; tarfile.open(sys.argv[1], 'r:*').getnames()\" " + archive);
    EXPECT_EQ(py.exit_code, 0) << py.err;

    dumptest::CoreFile core;
    ASSERT_TRUE(core.load(unpack(dir, archive) + "/probe.core"));
    check_layout(core, p.tids().size(), p.caller());
    auto maps = dumptest::parse_maps(dumptest::read_file(dir / "maps"));
    size_t anonymous = 0, whole_files = 0;
    uint64_t block = std::stoull(p.keys["block"], nullptr, 16);
    uint64_t block_bytes = 0;
    for (const auto& ph : core.ph)
    {
        if (ph.p_type != PT_LOAD)
            continue;
        auto m = std::find_if(maps.begin(), maps.end(),
                              [&](const dumptest::MapLine& l) { return l.start <= ph.p_vaddr && ph.p_vaddr < l.end; });
        if (m == maps.end())
            continue;
        bool wx = m->perms.find('w') != std::string::npos && m->perms.find('x') != std::string::npos;
        if ((m->name.empty() || m->name == "[heap]") && !wx)
        {
            ++anonymous;
            EXPECT_LE(ph.p_filesz, 65536u) << std::hex << ph.p_vaddr;
        }
        if (m->name.find("/libc.so") != std::string::npos && m->perms.find('x') != std::string::npos)
        {
            ++whole_files;
            EXPECT_EQ(ph.p_vaddr, m->start);
            EXPECT_EQ(ph.p_filesz, m->end - m->start);
        }
        if (ph.p_vaddr >= block && ph.p_vaddr < block + (4 << 20))
            block_bytes += ph.p_filesz;
    }
    EXPECT_GT(anonymous, 0u);
    EXPECT_EQ(whole_files, 1u);
    EXPECT_GT(block_bytes, 0u);
    EXPECT_LE(block_bytes, 41u * 65536);
}

TEST(DumpProbe, TheArchiveNameIsHandedBack)
{
    TempDir dir;
    Probe p = run_probe(dir, {"--mini", "--name-size", "300", "--threads", "2"}, program_folder(dir, {"gzip"}));
    ASSERT_EQ(p.result(), 0) << p.run.out << p.run.err;
    EXPECT_EQ(p.keys["name"], "probe.core.gzip.gz");
    std::string archive = p.core_path + ".gzip.gz";
    auto t = dumptest::shell("gzip -t " + archive);
    EXPECT_EQ(t.exit_code, 0) << t.err;
    auto l = dumptest::shell("tar tvf " + archive);
    EXPECT_EQ(l.exit_code, 0) << l.err;
    EXPECT_NE(l.out.find("probe.core.dump/probe.core"), std::string::npos);

    // A buffer shorter than the name gets its start, terminated.
    TempDir other;
    Probe q = run_probe(other, {"--mini", "--name-size", "6", "--threads", "1"}, program_folder(other, {"gzip"}));
    ASSERT_EQ(q.result(), 0) << q.run.out << q.run.err;
    EXPECT_EQ(q.keys["name"], "probe");
}

TEST(DumpProbe, WithoutACompressorThePlainArchiveIsWrittenAndTheNameLeftAlone)
{
    TempDir dir;
    std::string untouched(299, '#');
    // Compression asked for, no program found at start: a plain archive.
    Probe p = run_probe(dir, {"--mini", "--name-size", "300", "--threads", "1"}, program_folder(dir, {}));
    ASSERT_EQ(p.result(), 0) << p.run.out << p.run.err;
    EXPECT_EQ(p.keys["name"], untouched);
    ASSERT_TRUE(dumptest::exists(p.core_path + ".tar"));
    auto l = dumptest::shell("tar tvf " + p.core_path + ".tar");
    EXPECT_EQ(l.exit_code, 0) << l.err;

    // A name buffer of size 0 is never written, also after a compressed dump.
    TempDir other;
    Probe q = run_probe(other, {"--mini", "--name-size", "0", "--threads", "1"}, program_folder(other, {"gzip"}));
    ASSERT_EQ(q.result(), 0) << q.run.out << q.run.err;
    EXPECT_TRUE(dumptest::exists(q.core_path + ".gzip.gz"));
    EXPECT_EQ(q.keys["name"], untouched);
}

TEST(DumpProbe, ManyThreadsAndACallerThatIsNotTheMainThread)
{
    TempDir dir;
    std::vector<std::string> args = {"--mini", "--debug", "--threads", "130", "--from-worker"};
    // A command line well beyond 79 characters.
    for (int i = 0; i < 12; ++i)
        args.push_back("filler-argument-" + std::to_string(i));
    Probe p = run_probe(dir, args, program_folder(dir, {}));
    ASSERT_EQ(p.result(), 0) << p.run.out << p.run.err;
    EXPECT_EQ(p.keys["resumed"], "1");
    auto tids = p.tids();
    ASSERT_EQ(tids.size(), 131u);
    tids.push_back(p.caller());
    dumptest::CoreFile core;
    ASSERT_TRUE(core.load(unpack(dir, p.core_path + ".tar") + "/probe.core"));
    check_layout(core, tids.size(), p.caller());
    auto pids = status_pids(core);
    EXPECT_EQ(std::set<int>(pids.begin(), pids.end()), std::set<int>(tids.begin(), tids.end()));
    prpsinfo_t info;
    std::memcpy(&info, core.notes[0].desc.data(), sizeof info);
    std::string expected = std::string(DUMP_PROBE_PATH) + " --path " + p.core_path;
    for (const auto& a : args)
        expected += " " + a;
    EXPECT_EQ(std::string(info.pr_psargs), expected.substr(0, 79));
    // More threads than the first listing had room for: it was read again.
    std::string log = dumptest::read_file(p.core_path + ".log");
    EXPECT_NE(log.find("Step on realloc_threads. realloc_threads 1."), std::string::npos);
}

TEST(DumpProbe, ADumpAskedForFromASignalHandler)
{
    TempDir dir;
    Probe p = run_probe(dir, {"--mini", "--from-signal", "--threads", "2"}, program_folder(dir, {}));
    ASSERT_EQ(p.result(), 0) << p.run.out << p.run.err;
    EXPECT_EQ(p.keys["resumed"], "1");
    dumptest::CoreFile core;
    ASSERT_TRUE(core.load(unpack(dir, p.core_path + ".tar") + "/probe.core"));
    check_layout(core, p.tids().size(), p.caller());
}
