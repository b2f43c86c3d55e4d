/*
 * Writes through a log writer into real files and reads them back to check the level filter, the
 * line layout, the file mode and the length limits. Each test has its own directory, named by
 * process id and test name and removed before and after, so leftovers of an earlier run cannot
 * change the line counts.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "LogWriter.h"

namespace
{
class LogWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir =
            std::filesystem::temp_directory_path() / ("dlmodel_log_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::vector<std::string> lines(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> result;
        std::string line;
        while (std::getline(in, line))
        {
            result.push_back(line);
        }
        return result;
    }

    std::filesystem::path m_dir;
};
} // namespace

TEST_F(LogWriterTest, LevelFilterAndServiceLines)
{
    const std::string path = (m_dir / "sub" / "engine.log").string();
    TLogWriter writer;
    ASSERT_EQ(writer.Init(path, "DL"), 0);
    // A repeated Init succeeds too and adds no line: the three lines counted below come from the
    // first Init, SetLogLevel and the second Write.
    EXPECT_EQ(writer.Init(path, "DL"), 0);
    // Level 15 is above the starting level 1, so nothing is written, yet the answer is true.
    EXPECT_TRUE(writer.Write(15, "skipped %d", 1));
    // Returns the level that was in force before the call.
    EXPECT_EQ(writer.SetLogLevel(15), 1);
    EXPECT_TRUE(writer.Write(15, "value %s", "100%"));
    const std::vector<std::string> written = lines(path);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_NE(written[0].find("Init log: PID="), std::string::npos);
    EXPECT_NE(written[0].find(":DL): "), std::string::npos);
    EXPECT_NE(written[1].find("SetLogLevel: 1 -> 15"), std::string::npos);
    EXPECT_NE(written[2].find("value 100%"), std::string::npos);
    // "dd.mm.yy hh:mm:ss.mmm (" before the thread prefix.
    EXPECT_EQ(written[2][2], '.');
    EXPECT_EQ(written[2][8], ' ');
    EXPECT_EQ(written[2][17], '.');
    struct stat info
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(LogWriterTest, LongLinesAreCut)
{
    const std::string path = (m_dir / "long.log").string();
    TLogWriter writer;
    ASSERT_EQ(writer.Init(path, ""), 0);
    // Drops the Init line so that the size below is that of one written line.
    std::filesystem::resize_file(path, 0);
    EXPECT_TRUE(writer.Write(1, "%s", std::string(3000, 'x').c_str()));
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    ASSERT_EQ(text.size(), 2048u);
    // The limit includes the cut mark and the line feed: 2044 bytes of prefix and text, then these
    // four.
    EXPECT_EQ(text.substr(2044), "...\n");
    // The date takes 8 characters, the time 12, and a space follows each, which makes 22.
    EXPECT_EQ(text.find("(", 0), 22u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

namespace
{
std::string compose(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // compose_list takes a va_list, so this wrapper gives it one from an ordinary variadic call.
    std::string text = TLogWriter::compose_list(format, arguments);
    va_end(arguments);
    return text;
}
} // namespace

TEST_F(LogWriterTest, NoFileAnswersFalseAndComposeIsBounded)
{
    TLogWriter writer;
    EXPECT_FALSE(writer.Write(1, "nothing open"));
    EXPECT_EQ(writer.GetLogLevel(), 1);
    // This bound is separate from, and larger than, the 2048 bytes of a written line.
    EXPECT_EQ(compose("%s", std::string(12000, 'y').c_str()).size(), 9999u);
    EXPECT_EQ(compose("%d%%", 5), "5%");
}
