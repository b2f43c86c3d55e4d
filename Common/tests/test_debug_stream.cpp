// Debug text streams, byte dumps, marked numbers, raising from a text and
// the fatal stop.

#include "TestSupport.h"
#include "kerbo/Errors.h"

#include "kerbo/DebugStream.h"

#include <ravek/events.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

using namespace ravek_test;

namespace
{

// Checks what the debug helpers write to the events log and how they format text and numbers. The
// stream and line classes are used in inner blocks because a stream hands over its record when it
// is destroyed, and the log is read only after the blocks have closed. Bodies strips the record
// headers, which leaves the texts to compare. The last tests cover raising an exception from
// collected text and the stop that ends the process, which has to run in a child.
class RavekDebugStream : public ::testing::Test
{
protected:
    void SetUp() override { ResetLogState(); }
    void TearDown() override { ResetLogState(); }
};

// The text of each events record after its header.
std::vector<std::string> Bodies(CaptureWriter& writer)
{
    std::vector<std::string> bodies;
    // The 4 taken off the length is the three-character separator plus the final newline: in "X):
    // ab\n" the separator is at 1, so the body starts at 4 and has 7 - 1 - 4 = 2 characters. Each
    // line must contain the separator.
    for (const std::string& line : writer.lines())
        bodies.push_back(line.substr(line.find("): ") + 3, line.size() - line.find("): ") - 4));
    return bodies;
}

} // namespace

TEST_F(RavekDebugStream, RecordOnlyWhenTheLevelAllowed)
{
    WriterScope writer;
    DebugLevelScope level(2);
    {
        // Level 3 is above the allowed 2, so neither the name nor the text streamed into it makes
        // a record.
        kerbo::DebugStream above("above", 3);
        EXPECT_FALSE(above.IsEnabled());
        above << "never " << 1;
    }
    {
        kerbo::DebugStream always("always", 0);
    }
    {
        kerbo::DebugStream within("within", 2);
        within << "a=" << 5 << ' ' << 2.5;
    }
    {
        kerbo::DebugStream negative("negative", -1);
    }
    {
        // Without a name the record is still written, but its body is empty and the streamed text
        // is lost.
        kerbo::DebugStream nameless(nullptr, 0);
        nameless << "dropped";
    }
    const std::vector<std::string> bodies = Bodies(writer.writer());
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(bodies[0], "always:");
    EXPECT_EQ(bodies[1], "within:a=5 2.5");
    EXPECT_EQ(bodies[2], "negative:");
    EXPECT_EQ(bodies[3], "");
    for (const std::string& line : writer.writer().lines())
        EXPECT_EQ(line[0], '0') << "written at level 0";
}

TEST_F(RavekDebugStream, ByteDumpsWrapIntoNumberedLines)
{
    WriterScope writer;
    // The multiplication wraps at 256, so the values cover one and two hex digits: index 2 gives
    // "e", and index 37 gives 259 - 256 = 3.
    std::uint8_t bytes[100];
    for (int i = 0; i < 100; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    {
        kerbo::DebugLines lines(0);
        lines.DumpBytes("pkt", bytes, 100);
        lines.DumpBytes("two", bytes, 2);
        lines.DumpBytes("none", bytes, 0);
    }
    const std::vector<std::string> bodies = Bodies(writer.writer());
    ASSERT_GE(bodies.size(), 4u);
    EXPECT_EQ(bodies[0].rfind("pkt:  0 7 e 15 1c", 0), 0u) << bodies[0];
    EXPECT_EQ(bodies[1].rfind("pkt_2:  ", 0), 0u) << bodies[1];
    // The last two records belong to the "two" and "none" dumps, so stopping two short leaves just
    // the wrapped lines of "pkt".
    for (std::size_t i = 0; i + 2 < bodies.size(); ++i)
        EXPECT_LE(bodies[i].size(), 125u) << bodies[i];
    EXPECT_EQ(bodies[bodies.size() - 2], "two:  0 7");
    EXPECT_EQ(bodies.back(), "none:");

    // All bytes are there, in order.
    std::string joined;
    for (std::size_t i = 0; i + 2 < bodies.size(); ++i)
        joined += bodies[i].substr(bodies[i].find(':') + 1);
    std::string expected;
    for (int i = 0; i < 100; ++i)
    {
        char hex[8];
        std::snprintf(hex, sizeof hex, " %x", bytes[i]);
        expected += hex;
    }
    // Each line has two blanks after its colon but one between bytes. Dropping a blank that is
    // followed by another makes the joined lines match the " %x" pattern.
    std::string squeezed;
    for (std::size_t i = 0; i < joined.size(); ++i)
        if (!(joined[i] == ' ' && i + 1 < joined.size() && joined[i + 1] == ' '))
            squeezed += joined[i];
    EXPECT_EQ(squeezed, expected);
}

TEST_F(RavekDebugStream, DisabledLinesWriteNothing)
{
    WriterScope writer;
    DebugLevelScope level(1);
    {
        kerbo::DebugLines lines(5);
        std::uint8_t byte = 1;
        lines.DumpBytes("x", &byte, 1);
    }
    EXPECT_TRUE(writer.writer().lines().empty());
}

TEST_F(RavekDebugStream, MarkedNumbers)
{
    char buffer[41];
    // 1e50 needs 51 digits, but 41 bytes hold 40 characters and the terminator. The last place
    // becomes the mark, which leaves 39 digits.
    kerbo::FormatMarked("%.0f", buffer, sizeof buffer, 1e50);
    EXPECT_EQ(std::strlen(buffer), 40u);
    EXPECT_EQ(std::string(buffer).find_first_not_of("0123456789"), 39u);
    EXPECT_EQ(buffer[39], '*');
    kerbo::FormatMarked("%.0f", buffer, sizeof buffer, 123.4);
    EXPECT_STREQ(buffer, "123");
    char exact[4];
    // 999 fills the four bytes exactly and needs no mark. 1000 is one digit too long and becomes
    // "10*", so a cut number cannot pass for a complete one.
    kerbo::FormatMarked("%.0f", exact, sizeof exact, 999);
    EXPECT_STREQ(exact, "999");
    kerbo::FormatMarked("%.0f", exact, sizeof exact, 1000);
    EXPECT_STREQ(exact, "10*");
}

TEST_F(RavekDebugStream, RaiseTextThrowsTheCollectedText)
{
    std::ostringstream text;
    // The "%s" must come out unchanged, which shows that the collected text is not treated as a
    // format string.
    text << "bad value " << 42 << " %s";
    try
    {
        kerbo::RaiseText(text);
        FAIL();
    }
    catch (const CError& e)
    {
        EXPECT_STREQ(e.what(), "bad value 42 %s");
        EXPECT_GT(e.GetLine(), 0);
    }
}

TEST(RavekDebugStreamDeathTest, FatalStopWritesItsRecordAndAborts)
{
    // Forked where it stands, so the child writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Created before the fork, so the child writes to the same folder that the parent reads
    // afterwards.
    TempDir dir;
    const std::string events = dir.file("events.log");
    EXPECT_EXIT(
        {
            util_init(events.c_str(), nullptr, "MA_F", nullptr);
            kerbo::FatalStop("cannot go on");
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // Aborting runs no destructors, so the record must have been written out before the process
    // died. MA_F is the name given to util_init, repeated in the record's header.
    EXPECT_NE(dir.read("events.log").find(":MA_F): cannot go on\n"), std::string::npos) << dir.read("events.log");
}
