// Buffered reading and writing of the dump writer.
#include "BufferedIo.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

using namespace hestordump;
using dumptest::TempDir;

namespace
{

// The objects carry their 1 MiB buffer; tests keep them off the stack.
std::unique_ptr<_iot_t> make_io()
{
    auto io = std::make_unique<_iot_t>();
    io_prepare(io.get());
    return io;
}

std::unique_ptr<_iot_t> reader_over(const TempDir& dir, const std::string& text)
{
    std::string path = dir / "in.txt";
    dumptest::write_file(path, text);
    auto io = make_io();
    EXPECT_TRUE(io_init(io.get(), path.c_str(), O_RDONLY, 0));
    return io;
}

} // namespace

TEST(DumpBufferedIo, LinesAreCutAndTheRestSkipped)
{
    TempDir dir;
    auto io = reader_over(dir, "abcdefg\nabcdefghij\n\nlast");
    char buf[8];
    // 7 characters fit a buffer of 8 exactly: the result is the buffer size.
    EXPECT_EQ(io_read_line(io.get(), buf, sizeof buf), 8);
    EXPECT_STREQ(buf, "abcdefg");
    // A longer line is cut to 7, and the next call starts on the next line.
    EXPECT_EQ(io_read_line(io.get(), buf, sizeof buf), 8);
    EXPECT_STREQ(buf, "abcdefg");
    // An empty line gives 0, like the end.
    EXPECT_EQ(io_read_line(io.get(), buf, sizeof buf), 0);
    EXPECT_EQ(io_read_line(io.get(), buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "last");
    EXPECT_EQ(io_read_line(io.get(), buf, sizeof buf), 0);
    io_close(io.get());
    EXPECT_EQ(io_read_line(io.get(), buf, sizeof buf), -1);
}

TEST(DumpBufferedIo, WordsWithAndWithoutTheirDelimiter)
{
    TempDir dir;
    auto io = reader_over(dir, "7f00-7f10 rw-p");
    char buf[32];
    EXPECT_EQ(io_read_word(io.get(), buf, sizeof buf, '-', true), 6);
    EXPECT_STREQ(buf, "7f00-");
    EXPECT_EQ(io_read_word(io.get(), buf, sizeof buf, ' ', false), 5);
    EXPECT_STREQ(buf, "7f10");
    EXPECT_EQ(io_read_word(io.get(), buf, 0, ' ', false), 0);
    EXPECT_EQ(io_read_word(io.get(), nullptr, 4, ' ', false), -1);
    io_close(io.get());
}

TEST(DumpBufferedIo, WordsFromMemoryGiveTheNextOffset)
{
    const char* line = "root:x:0:0:root";
    char field[16];
    long off = 0;
    long r = read_word(line + off, std::strlen(line) - off, field, sizeof field, ':', false);
    EXPECT_EQ(r, 5);
    EXPECT_STREQ(field, "root");
    off += r;
    r = read_word(line + off, std::strlen(line) - off, field, sizeof field, ':', false);
    EXPECT_STREQ(field, "x");
    off += r;
    r = read_word(line + off, std::strlen(line) - off, field, sizeof field, ':', false);
    EXPECT_STREQ(field, "0");
    EXPECT_EQ(read_word(line, 0, field, sizeof field, ':', false), 0);
    EXPECT_EQ(read_word(nullptr, 3, field, sizeof field, ':', false), -1);
    EXPECT_EQ(read_line("ab\ncd", 5, field, sizeof field), 3);
    EXPECT_STREQ(field, "ab");
}

TEST(DumpBufferedIo, LargeWritesBypassTheBuffer)
{
    TempDir dir;
    struct Case
    {
        size_t length;
        size_t buffered;
    };
    const Case cases[] = {{3 * kIoBufferSize, 0}, {3 * kIoBufferSize + kIoBufferSize / 2, kIoBufferSize / 2}};
    for (const auto& c : cases)
    {
        std::string data(c.length, '\0');
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = (char)(i * 7 + i / 4096);
        std::string path = dir / ("out" + std::to_string(c.length));
        auto io = make_io();
        ASSERT_TRUE(io_init(io.get(), path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
        ASSERT_TRUE(io_write(io.get(), data.data(), data.size(), false));
        EXPECT_EQ((size_t)(io->pos - io->buf), c.buffered);
        EXPECT_EQ(io_wfile_stat(io.get()), c.length);
        EXPECT_EQ(io_wfile_size(io.get()), c.length);
        EXPECT_TRUE(io_finish(io.get()));
        io_close(io.get());
        EXPECT_EQ(dumptest::read_file(path), data);
    }
}

TEST(DumpBufferedIo, SmallWritesAndFlushes)
{
    TempDir dir;
    std::string path = dir / "small";
    auto io = make_io();
    EXPECT_FALSE(io_write(io.get(), "x", 1, false)); // not open
    ASSERT_TRUE(io_init(-1, io.get(), path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    ASSERT_TRUE(io_write(io.get(), "abc", 3, false));
    EXPECT_EQ(dumptest::read_file(path), "");
    ASSERT_TRUE(io_write(io.get(), nullptr, 0, true));
    EXPECT_EQ(dumptest::read_file(path), "abc");
    ASSERT_TRUE(io_write(io.get(), "def", 3, true));
    EXPECT_EQ(dumptest::read_file(path), "abcdef");
    EXPECT_EQ(io_wfile_stat(io.get()), 6u);
    EXPECT_TRUE(io_finish(io.get()));
    io_close(io.get());
    EXPECT_EQ(io_wfile_size(io.get()), 0u);
    EXPECT_FALSE(io_init(-1, io.get(), (dir / "no/such/file").c_str(), O_WRONLY | O_CREAT, 0600));
}

TEST(DumpBufferedIo, MappedWriterGrowsTheFileWindowByWindow)
{
    TempDir dir;
    std::string path = dir / "mapped";
    _iom_t io{};
    ASSERT_TRUE(io_init(-1, &io, path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600));
    std::string data(3 * 4096 + 100, 'm');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (char)('a' + i % 26);
    ASSERT_TRUE(io_write(&io, data.data(), 5000));
    ASSERT_TRUE(io_write(&io, data.data() + 5000, data.size() - 5000));
    io_close(&io);
    EXPECT_EQ(dumptest::read_file(path), data);
    EXPECT_FALSE(io_init(-1, &io, (dir / "no/such").c_str(), O_RDWR | O_CREAT, 0600));
}
