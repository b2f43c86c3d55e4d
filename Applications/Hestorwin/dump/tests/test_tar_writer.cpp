// The archive writer: exact blocks, member paths, links, compression, and
// what real tar readers make of the archives.
#include "TarWriter.h"

#include "Compressor.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace hestordump;
using dumptest::TempDir;

namespace
{

struct Member
{
    std::string name_field; // the ustar name field
    std::string path;       // the pax "path" record
    std::string linkpath;
    std::string size_record;
    char type = 0;
    uint64_t size = 0;
    std::string data;
    std::string uname;
    uint32_t mode = 0;
    uint64_t x_size = 0; // size field of the pax header
};

uint64_t octal(const unsigned char* p, size_t n)
{
    uint64_t v = 0;
    for (size_t i = 0; i < n && p[i] >= '0' && p[i] <= '7'; ++i)
        v = v * 8 + (p[i] - '0');
    return v;
}

// Reads an uncompressed archive of this writer; fails the test on any
// malformed block.
std::vector<Member> parse_archive(const std::string& bytes, bool* ended_with_zero_blocks)
{
    std::vector<Member> members;
    size_t at = 0;
    Member pending;
    *ended_with_zero_blocks = false;
    while (at + 512 <= bytes.size())
    {
        const unsigned char* h = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        bool zero = true;
        for (int i = 0; i < 512; ++i)
            zero = zero && h[i] == 0;
        if (zero)
        {
            *ended_with_zero_blocks =
                at + 1024 == bytes.size() && bytes.find_first_not_of('\0', at) == std::string::npos;
            EXPECT_TRUE(*ended_with_zero_blocks) << "zero block at " << at << " of " << bytes.size();
            break;
        }
        unsigned char copy[512];
        std::memcpy(copy, h, 512);
        std::memset(copy + 148, ' ', 8);
        uint32_t sum = 0;
        for (unsigned char c : copy)
            sum += c;
        EXPECT_EQ(octal(h + 148, 6), sum) << "checksum at " << at;
        EXPECT_EQ(h[154], 0);
        EXPECT_EQ(h[155], ' ');
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(h + 257), 6), std::string("ustar\0", 6));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(h + 263), 2), "00");
        char type = (char)h[156];
        uint64_t size = octal(h + 124, 11);
        at += 512;
        std::string data = bytes.substr(at, size);
        at += (size + 511) / 512 * 512;
        if (type == 'x')
        {
            pending.x_size = size;
            size_t p = 0;
            while (p < data.size())
            {
                size_t sp = data.find(' ', p);
                size_t len = std::stoul(data.substr(p, sp - p));
                std::string rec = data.substr(sp + 1, len - (sp + 1 - p) - 1);
                auto eq = rec.find('=');
                std::string key = rec.substr(0, eq), value = rec.substr(eq + 1);
                EXPECT_EQ(data[p + len - 1], '\n');
                if (key == "path")
                    pending.path = value;
                else if (key == "linkpath")
                    pending.linkpath = value;
                else if (key == "size")
                    pending.size_record = value;
                p += len;
            }
            continue;
        }
        Member m = pending;
        pending = Member{};
        m.name_field = std::string(reinterpret_cast<const char*>(h), strnlen(reinterpret_cast<const char*>(h), 100));
        m.type = type;
        m.size = size;
        m.data = data;
        m.uname =
            std::string(reinterpret_cast<const char*>(h + 265), strnlen(reinterpret_cast<const char*>(h + 265), 32));
        m.mode = (uint32_t)octal(h + 100, 7);
        members.push_back(m);
    }
    return members;
}

const Member* find(const std::vector<Member>& ms, const std::string& path)
{
    for (const auto& m : ms)
        if (m.path == path)
            return &m;
    return nullptr;
}

// A folder holding links to the named system programs only.
std::string program_folder(const TempDir& dir, const std::string& program)
{
    std::string folder = dir / ("bin-" + program);
    mkdir(folder.c_str(), 0700);
    std::string tool = dumptest::find_tool(program);
    if (!tool.empty())
        symlink(tool.c_str(), (folder + "/" + program).c_str());
    return folder;
}

} // namespace

TEST(DumpTar, RecordLengthsCountTheirOwnDigits)
{
    EXPECT_EQ(pax_record_length(8), 9u);
    EXPECT_EQ(pax_record_length(9), 11u);
    EXPECT_EQ(pax_record_length(97), 99u);
    EXPECT_EQ(pax_record_length(98), 101u);
    char buf[12];
    to_octal(8, buf, 11);
    EXPECT_EQ(std::string(buf, 11), "00000000010");
    to_octal(0777777777777ULL, buf, 11); // high digits are lost
    EXPECT_EQ(std::string(buf, 11), "77777777777");
}

TEST(DumpTar, AnEmptyFolderIsItsHeaderAndTheEndMarker)
{
    TempDir dir;
    mkdir((dir / "out").c_str(), 0700);
    mkdir((dir / "empty").c_str(), 0750);
    ASSERT_TRUE(tar_create(-1, (dir / "empty").c_str(), (dir / "out").c_str(), "empty", nullptr));
    std::string bytes = dumptest::read_file(dir / "out/empty.tar");
    // pax header, one block of records, the folder's header, two zero blocks.
    ASSERT_EQ(bytes.size(), 5u * 512);
    EXPECT_EQ(bytes.substr(0, 18), "./PaxHeaders/empty");
    EXPECT_EQ(bytes[156], 'x');
    std::string record = "15 path=empty/\n";
    EXPECT_EQ(octal(reinterpret_cast<const unsigned char*>(bytes.data()) + 124, 11), record.size());
    EXPECT_EQ(bytes.substr(512, record.size()), record);
    EXPECT_EQ(bytes.substr(1024, 7), std::string("empty/\0", 7));
    EXPECT_EQ(bytes[1024 + 156], '5');
    bool ended = false;
    auto members = parse_archive(bytes, &ended);
    EXPECT_TRUE(ended);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].mode, 0750u);
    EXPECT_EQ(members[0].uname, "root");
}

TEST(DumpTar, MembersPathsPaddingAndLinks)
{
    TempDir dir;
    std::string src = dir / "core.dump";
    mkdir(src.c_str(), 0750);
    mkdir((dir / "out").c_str(), 0700);
    dumptest::write_file(src + "/zero", "");
    dumptest::write_file(src + "/block", std::string(512, 'b'));
    dumptest::write_file(src + "/odd", std::string(513, 'o'));
    dumptest::write_file(src + "/..hidden", "never archived");
    symlink("block", (src + "/link").c_str());
    symlink("/etc/hostname", (src + "/outside").c_str());
    // Member paths of 98 and 99 characters, and one beyond 255 below
    // several long folder names.
    std::string n98 = std::string(98 - 10, 'n'); // "core.dump/" is 10 characters
    std::string n99 = std::string(99 - 10, 'm');
    dumptest::write_file(src + "/" + n98, "98");
    dumptest::write_file(src + "/" + n99, "99");
    std::string deep = src;
    std::string deep_member = "core.dump";
    for (int i = 0; i < 3; ++i)
    {
        std::string part(100, (char)('p' + i));
        deep += "/" + part;
        deep_member += "/" + part;
        mkdir(deep.c_str(), 0750);
    }
    std::string long_name(120, 'L');
    dumptest::write_file(deep + "/" + long_name, "deep content");
    deep_member += "/" + long_name;
    ASSERT_GT(deep_member.size(), 255u);

    ASSERT_TRUE(tar_create(-1, src.c_str(), (dir / "out").c_str(), "core", nullptr));
    std::string archive = dir / "out/core.tar";
    std::string bytes = dumptest::read_file(archive);
    ASSERT_EQ(bytes.size() % 512, 0u);
    bool ended = false;
    auto members = parse_archive(bytes, &ended);
    EXPECT_TRUE(ended);

    const Member* m = find(members, "core.dump/");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->type, '5');
    m = find(members, "core.dump/zero");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->size, 0u);
    m = find(members, "core.dump/block");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->data, std::string(512, 'b'));
    m = find(members, "core.dump/odd");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->size, 513u);
    // 513 bytes are followed by 511 zero bytes: the next header starts at
    // the next block (checked by the parser walking on).
    m = find(members, "core.dump/link");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->type, '2');
    EXPECT_EQ(m->size, 0u);
    EXPECT_EQ(m->linkpath, "block");
    m = find(members, "core.dump/outside");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->linkpath, "/etc/hostname");
    EXPECT_EQ(find(members, "core.dump/..hidden"), nullptr);
    m = find(members, "core.dump/" + n98);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name_field, "core.dump/" + n98);
    m = find(members, "core.dump/" + n99);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name_field, "");
    m = find(members, deep_member);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->data, "deep content");
    EXPECT_EQ(m->x_size, pax_record_length(deep_member.size() + 7));

    // Real readers agree.
    auto listing = dumptest::shell("tar tvf " + archive);
    ASSERT_EQ(listing.exit_code, 0) << listing.err;
    EXPECT_EQ(listing.err, "");
    EXPECT_NE(listing.out.find(deep_member), std::string::npos);
    EXPECT_NE(listing.out.find("core.dump/link -> block"), std::string::npos);
    std::string unpacked = dir / "unpacked";
    mkdir(unpacked.c_str(), 0700);
    auto x = dumptest::shell("tar -C " + unpacked + " -xf " + archive);
    ASSERT_EQ(x.exit_code, 0) << x.err;
    EXPECT_EQ(dumptest::read_file(unpacked + "/core.dump/odd"), std::string(513, 'o'));
    EXPECT_EQ(dumptest::read_file(unpacked + "/" + deep_member), "deep content");
    char target[64] = {};
    ASSERT_GT(readlink((unpacked + "/core.dump/link").c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "block");
    auto py = dumptest::shell("/usr/bin/python3 -c \"import tarfile,sys; t=tarfile.open(sys.argv[1]); "
                              "n=t.getnames(); print(len(n)); assert sys.argv[2] in n; "
                              "assert t.getmember('core.dump/link').linkname=='block'\" " +
                              archive + " " + deep_member);
    ASSERT_EQ(py.exit_code, 0) << py.err;
}

TEST(DumpTar, CompressedArchivesPassTheirTools)
{
    struct Case
    {
        const char* program;
        const char* suffix;
        const char* check;
    };
    const Case cases[] = {
        {"gzip", ".gzip.gz", "gzip -t"},
        {"bzip2", ".bzip2.bz2", "bzip2 -t"},
        {"7z", ".7z.xz", "xz -t"},
    };
    for (const auto& c : cases)
    {
        if (dumptest::find_tool(c.program).empty())
        {
            std::printf("%s is not installed; its archive is not checked\n", c.program);
            continue;
        }
        TempDir dir;
        std::string src = dir / "probe.core.dump";
        mkdir(src.c_str(), 0750);
        mkdir((dir / "out").c_str(), 0700);
        std::string payload(300000, 'p');
        dumptest::write_file(src + "/probe.core", payload);
        symlink("probe.core", (src + "/alias").c_str());
        compressor_t rec;
        std::memset(&rec, 0, sizeof rec);
        ASSERT_TRUE(choose_compressor(program_folder(dir, c.program).c_str(), &rec)) << c.program;
        ASSERT_TRUE(tar_create(-1, src.c_str(), (dir / "out").c_str(), "probe.core", &rec)) << c.program;
        EXPECT_EQ(std::string(rec.out_name), std::string("probe.core") + c.suffix);
        std::string archive = dir / ("out/probe.core" + std::string(c.suffix));
        ASSERT_TRUE(dumptest::exists(archive)) << archive;
        EXPECT_FALSE(dumptest::exists(dir / "out/probe.core.tar"));
        auto t = dumptest::shell(std::string(c.check) + " " + archive);
        EXPECT_EQ(t.exit_code, 0) << c.check << ": " << t.err;
        auto l = dumptest::shell("tar tvf " + archive);
        EXPECT_EQ(l.exit_code, 0) << l.err;
        EXPECT_NE(l.out.find("probe.core.dump/probe.core"), std::string::npos);
        auto py = dumptest::shell("/usr/bin/python3 -c \"import tarfile,sys; t=tarfile.open(sys.argv[1], 'r:*'); "
                                  "f=t.extractfile('probe.core.dump/probe.core').read(); assert len(f)==300000\" " +
                                  archive);
        EXPECT_EQ(py.exit_code, 0) << c.program << ": " << py.err;
    }
}

TEST(DumpTar, ACompressorThatCannotStartGivesAPlainArchive)
{
    TempDir dir;
    std::string src = dir / "d";
    mkdir(src.c_str(), 0750);
    mkdir((dir / "out").c_str(), 0700);
    compressor_t rec;
    std::memset(&rec, 0, sizeof rec);
    fill_gzip((dir / "no-such-program").c_str(), &rec);
    std::strcpy(rec.suffix, ".gzip.gz");
    ASSERT_TRUE(tar_create(-1, src.c_str(), (dir / "out").c_str(), "d", &rec));
    EXPECT_TRUE(dumptest::exists(dir / "out/d.tar"));
    EXPECT_STREQ(rec.out_name, "");
}

TEST(DumpTar, FailuresLeaveNoArchive)
{
    TempDir dir;
    mkdir((dir / "out").c_str(), 0700);
    EXPECT_FALSE(tar_create(-1, (dir / "missing").c_str(), (dir / "out").c_str(), "m", nullptr));
    EXPECT_FALSE(dumptest::exists(dir / "out/m.tar"));
    mkdir((dir / "src").c_str(), 0750);
    EXPECT_FALSE(tar_create(-1, (dir / "src").c_str(), (dir / "no-out").c_str(), "s", nullptr));
    EXPECT_FALSE(tar_create(-1, "", (dir / "out").c_str(), "s", nullptr));
    EXPECT_FALSE(tar_create(-1, (dir / "src").c_str(), (dir / "out").c_str(), nullptr, nullptr));
}
