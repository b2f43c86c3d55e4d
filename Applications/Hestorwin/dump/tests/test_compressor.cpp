// Choosing, starting and feeding the outside compressor.
#include "Compressor.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace hestordump;
using dumptest::TempDir;

namespace
{

// A folder holding links to the named system programs only.
std::string program_folder(const TempDir& dir, const std::string& name, const std::vector<std::string>& programs)
{
    std::string folder = dir / name;
    mkdir(folder.c_str(), 0700);
    for (const auto& p : programs)
    {
        std::string tool = dumptest::find_tool(p);
        if (!tool.empty())
            symlink(tool.c_str(), (folder + "/" + p).c_str());
    }
    return folder;
}

std::unique_ptr<_iot_t> make_io()
{
    auto io = std::make_unique<_iot_t>();
    io_prepare(io.get());
    return io;
}

} // namespace

TEST(DumpCompressor, TheFirstProgramOfTheTableWins)
{
    if (dumptest::find_tool("gzip").empty() || dumptest::find_tool("bzip2").empty())
        GTEST_SKIP() << "gzip and bzip2 are needed";
    TempDir dir;
    std::string only_gzip = program_folder(dir, "g", {"gzip"});
    std::string both = program_folder(dir, "gb", {"bzip2", "gzip"});
    std::string only_bzip2 = program_folder(dir, "b", {"bzip2"});
    std::string empty = program_folder(dir, "e", {});

    compressor_t rec;
    std::memset(&rec, 0, sizeof rec);
    ASSERT_TRUE(choose_compressor(only_gzip.c_str(), &rec));
    EXPECT_STREQ(rec.suffix, ".gzip.gz");
    EXPECT_EQ(std::string(rec.args[0]), only_gzip + "/gzip");
    EXPECT_STREQ(rec.args[1], "-cf");
    EXPECT_STREQ(rec.args[2], "");

    // gzip comes before bzip2 in the table, whatever the folder order.
    std::string path = only_bzip2 + ":" + both;
    ASSERT_TRUE(choose_compressor(path.c_str(), &rec));
    EXPECT_STREQ(rec.suffix, ".gzip.gz");
    EXPECT_EQ(std::string(rec.args[0]), both + "/gzip");

    // The last element of the value holds it.
    path = empty + ":" + only_bzip2;
    ASSERT_TRUE(choose_compressor(path.c_str(), &rec));
    EXPECT_STREQ(rec.suffix, ".bzip2.bz2");

    // Not found, also with a trailing ':'; the record stays as it was.
    std::memset(&rec, 0, sizeof rec);
    path = empty + ":";
    EXPECT_FALSE(choose_compressor(path.c_str(), &rec));
    EXPECT_STREQ(rec.args[0], "");
    // An empty element ends the search.
    path = empty + "::" + only_gzip;
    EXPECT_FALSE(choose_compressor(path.c_str(), &rec));
    // A relative folder is never searched.
    EXPECT_FALSE(choose_compressor("relative/folder", &rec));
    EXPECT_FALSE(choose_compressor(nullptr, &rec));
}

TEST(DumpCompressor, SevenZipArguments)
{
    compressor_t rec;
    std::memset(&rec, 'q', sizeof rec);
    fill_7z("/usr/bin/7z", &rec);
    const char* expected[] = {"/usr/bin/7z", "a", "-an", "-txz", "-bd", "-si", "-so", "-mx=1", "-mmt=on", ""};
    for (int i = 0; i < 10; ++i)
        EXPECT_STREQ(rec.args[i], expected[i]) << i;
}

TEST(DumpCompressor, AFileWithoutExecuteRightIsNotTaken)
{
    TempDir dir;
    std::string folder = dir / "bin";
    mkdir(folder.c_str(), 0700);
    dumptest::write_file(folder + "/gzip", "#!/bin/sh\n");
    chmod((folder + "/gzip").c_str(), 0600);
    char buf[256];
    EXPECT_FALSE(find_zip_in_path(folder.c_str(), "gzip", buf, sizeof buf));
    chmod((folder + "/gzip").c_str(), 0700);
    EXPECT_TRUE(find_zip_in_path(folder.c_str(), "gzip", buf, sizeof buf));
    // A folder of that name is no program.
    mkdir((folder + "/bzip2").c_str(), 0700);
    EXPECT_FALSE(find_zip_in_path(folder.c_str(), "bzip2", buf, sizeof buf));
}

TEST(DumpCompressor, AProgramThatCannotStartIsReported)
{
    TempDir dir;
    std::string fake = dir / "notaprogram";
    dumptest::write_file(fake, "plain text, no interpreter line");
    chmod(fake.c_str(), 0700);
    compressor_t rec;
    std::memset(&rec, 0, sizeof rec);
    fill_gzip(fake.c_str(), &rec);
    compressor_oi_t state;
    EXPECT_FALSE(init_compressor(&rec, &state));
    EXPECT_EQ(state.active, 0);
    EXPECT_EQ(state.rfd, -1);
    EXPECT_EQ(state.wfd, -1);
    EXPECT_FALSE(init_compressor(nullptr, &state));
}

TEST(DumpCompressor, PipeSizeFile)
{
    TempDir dir;
    long v = -1;
    EXPECT_TRUE(get_max_pipe_size(&v));
    EXPECT_GT(v, 0);
    dumptest::write_file(dir / "size", "65536\n");
    EXPECT_TRUE(get_max_pipe_size((dir / "size").c_str(), &v));
    EXPECT_EQ(v, 65536);
    dumptest::write_file(dir / "empty", "\n");
    EXPECT_FALSE(get_max_pipe_size((dir / "empty").c_str(), &v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(get_max_pipe_size((dir / "missing").c_str(), &v));
    EXPECT_FALSE(get_max_pipe_size((dir / "size").c_str(), nullptr));
}

TEST(DumpCompressor, LargeDataRoundTripsThroughGzip)
{
    std::string gzip = dumptest::find_tool("gzip");
    if (gzip.empty())
        GTEST_SKIP() << "gzip is needed";
    TempDir dir;
    compressor_t rec;
    std::memset(&rec, 0, sizeof rec);
    fill_gzip(gzip.c_str(), &rec);
    auto io = make_io();
    ASSERT_TRUE(init_compressor(&rec, &io->comp));
    ASSERT_EQ(io->comp.active, 1);
    std::string out = dir / "out.gz";
    ASSERT_TRUE(io_init(io.get(), out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    // More than every pipe holds: the pump alternates feeding and draining.
    std::string data(9 * 1024 * 1024 + 123, '\0');
    uint32_t x = 12345;
    for (auto& ch : data)
    {
        x = x * 1103515245 + 12345;
        ch = (char)('a' + (x >> 16) % 7);
    }
    ASSERT_TRUE(io_write(io.get(), data.data(), data.size(), false));
    ASSERT_TRUE(io_finish(io.get()));
    EXPECT_EQ(io->comp.wfd, -1);
    EXPECT_EQ(io_wfile_stat(io.get()), data.size());
    EXPECT_LT(io_wfile_size(io.get()), data.size());
    close(io->comp.rfd);
    io_close(io.get());
    auto r = dumptest::shell(gzip + " -dc " + out + " > " + (dir / "plain"));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(dumptest::read_file(dir / "plain") == data);
}

TEST(DumpCompressor, ACompressorThatFailsFailsTheFinish)
{
    std::string sh = dumptest::find_tool("sh");
    ASSERT_FALSE(sh.empty());
    TempDir dir;
    compressor_t rec;
    std::memset(&rec, 0, sizeof rec);
    // A "compressor" that copies its input and then reports an error.
    std::strcpy(rec.args[0], sh.c_str());
    std::strcpy(rec.args[1], "-c");
    std::strcpy(rec.args[2], "cat; exit 3");
    auto io = make_io();
    ASSERT_TRUE(init_compressor(&rec, &io->comp));
    std::string out = dir / "out";
    ASSERT_TRUE(io_init(io.get(), out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    ASSERT_TRUE(io_write(io.get(), "payload", 7, false));
    EXPECT_FALSE(io_finish(io.get()));
    close(io->comp.rfd);
    io_close(io.get());
    EXPECT_EQ(dumptest::read_file(out), "payload");
}

TEST(DumpCompressor, StartedCompressorKeepsNoDescriptorOfTheCaller)
{
    std::string sh = dumptest::find_tool("sh");
    TempDir dir;
    // A descriptor of the caller without close-on-exec.
    int opened = open((dir / "secret").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(opened, 0);
    int leaked = fcntl(opened, F_DUPFD, 100);
    close(opened);
    ASSERT_GE(leaked, 100);
    compressor_t rec;
    std::memset(&rec, 0, sizeof rec);
    std::strcpy(rec.args[0], sh.c_str());
    std::strcpy(rec.args[1], "-c");
    std::strcpy(rec.args[2], "ls /proc/self/fd");
    auto io = make_io();
    ASSERT_TRUE(init_compressor(&rec, &io->comp));
    std::string out = dir / "fds";
    ASSERT_TRUE(io_init(io.get(), out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    ASSERT_TRUE(io_finish(io.get()));
    close(io->comp.rfd);
    io_close(io.get());
    close(leaked);
    // Only the standard streams and the listing's own descriptor.
    std::string listing = dumptest::read_file(out);
    EXPECT_EQ(listing.find(std::to_string(leaked) + "\n"), std::string::npos) << listing;
}
