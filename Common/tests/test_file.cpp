// File access objects over descriptors and streams.

#include "TestSupport.h"

#include "kerbo/File.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ravek_test;
using kerbo::IFile;

namespace
{

// Checks LinuxFile, FileStream and File against real files in a temporary folder, comparing what
// each call returns with what is then on disk. Positions take a numeric origin: 0 counts from the
// start, 2 from the end, and 3 is refused. ReadAll rewinds first, so its result does not depend on
// where the caller left the position. It then collects pieces of up to 64 bytes until a read
// succeeds with zero bytes, the sign of end of file; a failed read ends the loop too.
std::string ReadAll(IFile& file)
{
    std::int64_t start = 0;
    file.SetPosition(&start, 0, nullptr);
    std::string text;
    char buffer[64];
    std::size_t got = 0;
    while (file.Read(buffer, sizeof buffer, &got) && got > 0)
        text.append(buffer, got);
    return text;
}

// The log state is process-wide, so it is reset on both sides of a test. The folder is a member,
// and gtest builds a new fixture object for each test, so no files carry over.
class RavekFile : public ::testing::Test
{
protected:
    void SetUp() override { ResetLogState(); }
    void TearDown() override { ResetLogState(); }
    TempDir dir;
};

} // namespace

TEST_F(RavekFile, LinuxFileOpenModes)
{
    dir.write("log.txt", "existing\n");
    kerbo::LinuxFile file;
    EXPECT_FALSE(file.IsOpen());
    ASSERT_TRUE(file.OpenAlways(dir.file("log.txt"), 0));
    EXPECT_EQ(ReadAll(file), "existing\n") << "OpenAlways keeps the content";

    // Appending the way the log writer does: move to the end, then write.
    const std::int64_t zero = 0;
    // Starts at a value no successful call yields, so the check below proves that the new position
    // was stored.
    std::int64_t position = -2;
    ASSERT_TRUE(file.SetPosition(&zero, 2, &position));
    // Offset 0 from origin 2 lands on the length of "existing\n", which is 9 bytes.
    EXPECT_EQ(position, 9);
    ASSERT_TRUE(file.Write("more\n", 5));
    // The file is still open here, so a write must reach the disk without waiting for a close.
    EXPECT_EQ(dir.read("log.txt"), "existing\nmore\n");
    std::uint64_t size = 0;
    ASSERT_TRUE(file.GetSize(&size));
    // 9 bytes that were there plus the 5 just written.
    EXPECT_EQ(size, 14u);
    EXPECT_EQ(file.GetName(), dir.file("log.txt"));

    // The object still has the file open: both this call and the OpenAlways below replace the open
    // file without a Close in between.
    ASSERT_TRUE(file.CreateAlways(dir.file("log.txt"), 0));
    EXPECT_EQ(dir.read("log.txt"), "") << "CreateAlways empties it";

    ASSERT_TRUE(file.OpenAlways(dir.file("new.txt"), 0));
    EXPECT_TRUE(file.IsOpen());
    // Unlike OpenAlways, Open creates nothing, even for READWRITE.
    EXPECT_FALSE(file.Open(dir.file("missing.txt"), 0, IFile::OpenMode::READWRITE));
    EXPECT_FALSE(file.IsOpen()) << "a failed open leaves the object closed";
    EXPECT_EQ(file.GetName(), dir.file("missing.txt"));
    EXPECT_FALSE(file.Open(dir.file("missing.txt"), 0, IFile::OpenMode::READ));
}

TEST_F(RavekFile, LinuxFileCreatesWithMode0666BeforeMask)
{
    // The mask belongs to the whole process. It is pinned so the result does not depend on the
    // environment, and put back before any check can leave the test. With 022, a requested 0666
    // becomes 0644.
    const mode_t previous = ::umask(022);
    {
        kerbo::LinuxFile file;
        ASSERT_TRUE(file.OpenAlways(dir.file("m.txt"), 0));
    }
    ::umask(previous);
    struct stat status
    {
    };
    ASSERT_EQ(::stat(dir.file("m.txt").c_str(), &status), 0);
    // Masking with 0777 drops the file type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST_F(RavekFile, LinuxFileReadAndWriteEdges)
{
    NoBreakScope noBreak;
    dir.write("data.txt", "0123456789");
    kerbo::LinuxFile file;
    char buffer[32];
    // A marker value: a failed read must leave the count alone, so 77 has to survive the call.
    std::size_t got = 77;
    EXPECT_FALSE(file.Read(buffer, sizeof buffer, &got)) << "closed";
    EXPECT_EQ(got, 77u);
    EXPECT_FALSE(file.Write("x", 1)) << "closed";
    const std::int64_t zero = 0;
    for (unsigned origin = 0; origin < 4; ++origin)
        EXPECT_FALSE(file.SetPosition(&zero, origin, nullptr)) << "closed, origin " << origin;
    EXPECT_EQ(file.GetPosition(), -1);

    ASSERT_TRUE(file.Open(dir.file("data.txt"), 0, IFile::OpenMode::READ));
    // The file is open now, so it is the null buffer alone that makes these two calls fail.
    EXPECT_FALSE(file.Read(nullptr, 4, &got));
    EXPECT_FALSE(file.Write(nullptr, 4));
    ASSERT_TRUE(file.Read(buffer, 4, &got));
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(file.GetPosition(), 4);
    const std::int64_t three = 3;
    EXPECT_FALSE(file.SetPosition(&three, 3, nullptr));
    EXPECT_EQ(file.GetPosition(), 4) << "origin 3 moves nothing";
    ASSERT_TRUE(file.Read(buffer, sizeof buffer, &got));
    // Only 6 of the 10 bytes are left after the first 4, so a short read counts as success.
    EXPECT_EQ(got, 6u);
    ASSERT_TRUE(file.Read(buffer, sizeof buffer, &got));
    EXPECT_EQ(got, 0u) << "end of file";
    EXPECT_FALSE(file.Write("x", 1)) << "opened read only";
}

// A pipe cannot seek. The call still returns true, and the failure shows only in the stored
// position, which starts at 0 so that -1 must come from the call.
TEST_F(RavekFile, LinuxFilePositionOnPipeIsMinusOne)
{
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    kerbo::LinuxFile file;
    // On Linux a FIFO opened for both reading and writing does not wait for a peer; opening it for
    // reading alone would block here.
    ASSERT_TRUE(file.Open(dir.file("fifo"), 0, IFile::OpenMode::READWRITE));
    const std::int64_t zero = 0;
    std::int64_t position = 0;
    EXPECT_TRUE(file.SetPosition(&zero, 0, &position));
    EXPECT_EQ(position, -1);
}

TEST_F(RavekFile, FileStreamReadsShortAtEnd)
{
    dir.write("ten.bin", "0123456789");
    kerbo::FileStream file;
    ASSERT_TRUE(file.Open(dir.file("ten.bin"), 0, IFile::OpenMode::READ));
    char buffer[100];
    std::size_t got = 0;
    ASSERT_TRUE(file.Read(buffer, sizeof buffer, &got));
    EXPECT_EQ(got, 10u);
    EXPECT_EQ(std::string(buffer, got), "0123456789");
    // Reaching the end does not leave the object failing: another read succeeds with zero bytes,
    // and the size can still be asked for.
    ASSERT_TRUE(file.Read(buffer, sizeof buffer, &got));
    EXPECT_EQ(got, 0u);
    std::uint64_t size = 0;
    ASSERT_TRUE(file.GetSize(&size));
    EXPECT_EQ(size, 10u);
}

TEST_F(RavekFile, FileStreamOpenModes)
{
    NoBreakScope noBreak;
    dir.write("keep.txt", "keep");
    kerbo::FileStream file;
    ASSERT_TRUE(file.OpenAlways(dir.file("keep.txt"), 0));
    const std::int64_t zero = 0;
    ASSERT_TRUE(file.SetPosition(&zero, 2, nullptr));
    ASSERT_TRUE(file.Write("+", 1));
    // The content is compared only after Close, because a stream may hold written bytes in its
    // buffer until then.
    file.Close();
    EXPECT_EQ(dir.read("keep.txt"), "keep+");

    ASSERT_TRUE(file.OpenAlways(dir.file("created.txt"), 0));
    EXPECT_TRUE(file.IsOpen());
    // Opening again while open is a broken rule: reported, the first file
    // stays open, the name follows the new path.
    ThreadLogScope errorsLog(ravek::LogFamily::Errors);
    EXPECT_TRUE(file.Open(dir.file("keep.txt"), 0, IFile::OpenMode::READ));
    // The report quotes the broken condition and the function it stands in, so renaming either one
    // changes this text.
    EXPECT_NE(errorsLog.text().find("\"!m_file.is_open()\" in function Open_"), std::string::npos) << errorsLog.text();
    EXPECT_EQ(file.GetName(), dir.file("keep.txt"));
    file.Close();

    ASSERT_TRUE(file.CreateAlways(dir.file("keep.txt"), 0));
    file.Close();
    EXPECT_EQ(dir.read("keep.txt"), "");
    EXPECT_FALSE(file.Open(dir.file("absent.txt"), 0, IFile::OpenMode::READWRITE));
    EXPECT_FALSE(file.SetPosition(&zero, 3, nullptr));
}

TEST_F(RavekFile, OwningHandle)
{
    // Before the first Open the calls answer with failure, -1 or an empty name, and the null
    // output pointers do no harm.
    kerbo::File file;
    EXPECT_EQ(file.GetPosition(), -1);
    char buffer[4];
    EXPECT_FALSE(file.Read(buffer, sizeof buffer, nullptr));
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_FALSE(file.GetSize(nullptr));
    EXPECT_EQ(file.GetName(), "");
    EXPECT_FALSE(file.IsOpen());

    dir.write("h.txt", "abc");
    ASSERT_TRUE(file.Open(dir.file("h.txt"), 0, IFile::OpenMode::READWRITE));
    EXPECT_TRUE(file.IsOpen());
    std::size_t got = 0;
    ASSERT_TRUE(file.Read(buffer, sizeof buffer, &got));
    EXPECT_EQ(std::string(buffer, got), "abc");
    // The read took all 3 bytes and left the position at the end, so the write lands behind them
    // and gives "abcd".
    ASSERT_TRUE(file.Write("d", 1));
    EXPECT_EQ(dir.read("h.txt"), "abcd");
}
