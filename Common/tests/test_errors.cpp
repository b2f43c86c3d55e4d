// The raise family and the OS error records.

#include "LogFamilies.h"
#include "LogRecord.h"
#include "TestSupport.h"
#include "kerbo/Errors.h"

#include "kerbo/FileSystem.h"

#include <ravek/errors.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

using namespace ravek_test;
using ravek::LogFamily;

namespace
{

// Resets the log state on both sides of a test, so that nothing is carried over from an earlier
// test or into a later one.
class RavekErrors : public ::testing::Test
{
protected:
    void SetUp() override { ResetLogState(); }
    void TearDown() override { ResetLogState(); }
};

// Expected system texts are taken from strerror, so the tests do not depend on the C library's
// wording.
std::string Describe(int number)
{
    return std::strerror(number);
}

} // namespace

TEST_F(RavekErrors, RaiseCarriesCodeTextAndThreadPlace)
{
    // Sets the thread's current place. The raise calls without a place of their own report this
    // file and line.
    place("a.cpp", 7);
    try
    {
        rvraisec(5, "x %d", 1);
        FAIL();
    }
    catch (const CError& e)
    {
        EXPECT_STREQ(e.what(), "x 1");
        EXPECT_EQ(e.GetCode(), 5);
        EXPECT_STREQ(e.GetFile(), "a.cpp");
        EXPECT_EQ(e.GetLine(), 7);
    }
    try
    {
        // A null format is allowed and gives an empty text, while the code is still carried.
        rvraisec(3, nullptr);
        FAIL();
    }
    catch (const CError& e)
    {
        EXPECT_STREQ(e.what(), "");
        EXPECT_EQ(e.GetCode(), 3);
    }
    try
    {
        rvraise("plain %s", "text");
        FAIL();
    }
    catch (const CError& e)
    {
        EXPECT_STREQ(e.what(), "plain text");
        // The form without a code argument gives code 0. The place set at the start still holds,
        // as raising does not use it up.
        EXPECT_EQ(e.GetCode(), 0);
        EXPECT_STREQ(e.GetFile(), "a.cpp");
    }
}

TEST_F(RavekErrors, GivenPlaceIsCutAtBackslashOrColonOnly)
{
    // The name is cut after a backslash or colon: "D:\src\b.cpp" keeps "b.cpp" and "c:x.cpp" keeps
    // "x.cpp". A forward slash does not count, so "../src/b.cpp" stays whole.
    const struct
    {
        const char* file;
        const char* kept;
    } cases[] = {{"D:\\src\\b.cpp", "b.cpp"}, {"../src/b.cpp", "../src/b.cpp"}, {"c:x.cpp", "x.cpp"}};
    for (const auto& c : cases)
    {
        try
        {
            rvraise_ex(c.file, 12, "t");
            FAIL();
        }
        catch (const CError& e)
        {
            EXPECT_STREQ(e.GetFile(), c.kept) << c.file;
            EXPECT_EQ(e.GetLine(), 12);
        }
        try
        {
            rvraisec_ex(c.file, 13, 9, "t");
            FAIL();
        }
        catch (const CError& e)
        {
            EXPECT_STREQ(e.GetFile(), c.kept) << c.file;
            EXPECT_EQ(e.GetCode(), 9);
        }
    }
}

TEST_F(RavekErrors, OsAndSocketErrorsAddTheSystemText)
{
    place("f.cpp", 3);
    // Set directly before the raise, because the system text is made from errno and a call in
    // between could change it.
    errno = 2;
    try
    {
        rvraiseos("open %s", "z");
        FAIL();
    }
    catch (const COSError& e)
    {
        EXPECT_EQ(std::string(e.what()), "(f.cpp at 3): open z OS error description is '" + Describe(2) + "'.");
    }
    errno = 13;
    try
    {
        rvraiseos_ex("g.cpp", 4, "read");
        FAIL();
    }
    catch (const COSError& e)
    {
        EXPECT_EQ(std::string(e.what()), "(g.cpp at 4): read OS error description is '" + Describe(13) + "'.");
    }
    // The next raise reports f.cpp at 3 again, so the explicit place given to the call above did
    // not replace the thread's own.
    errno = 111;
    try
    {
        rvraisesoc("connect %d", 7001);
        FAIL();
    }
    catch (const CSocError& e)
    {
        // Socket errors add the bare system text, without the words that introduce it in the OS
        // form.
        EXPECT_EQ(std::string(e.what()), "(f.cpp at 3): connect 7001 " + Describe(111) + ".");
    }
    errno = 104;
    try
    {
        rvraisesoc_ex("h.cpp", 5, "recv");
        FAIL();
    }
    catch (const CSocError& e)
    {
        EXPECT_EQ(std::string(e.what()), "(h.cpp at 5): recv " + Describe(104) + ".");
    }
}

TEST_F(RavekErrors, ExactClassesTellTheErrorsApart)
{
    // Runs a raise and names the first handler that matches. The derived classes have to be listed
    // before CError, which would otherwise catch them as well. That a socket error gets past the
    // first handler shows it is not a kind of COSError.
    const auto kindOf = [](void (*raise)())
    {
        try
        {
            raise();
        }
        catch (const COSError&)
        {
            return "os";
        }
        catch (const CSocError&)
        {
            return "socket";
        }
        catch (const CError&)
        {
            return "plain";
        }
        catch (...)
        {
            return "other";
        }
        return "none";
    };
    EXPECT_STREQ(kindOf([] { rvraise("x"); }), "plain");
    EXPECT_STREQ(kindOf([] { rvraiseos("x"); }), "os");
    EXPECT_STREQ(kindOf([] { rvraisesoc("x"); }), "socket");
    try
    {
        rvraiseos("as a standard exception");
    }
    catch (const std::exception& e)
    {
        // The text survives when the error is caught as std::exception, so general handlers can
        // report it.
        EXPECT_NE(std::string(e.what()).find("as a standard exception"), std::string::npos);
    }
}

TEST_F(RavekErrors, LongTextIsCutTo4094Characters)
{
    // Longer than the limit, so both raises below have to cut.
    const std::string text(5000, 'y');
    try
    {
        rvraise("%s", text.c_str());
        FAIL();
    }
    catch (const CError& e)
    {
        EXPECT_EQ(std::strlen(e.what()), 4094u);
    }
    try
    {
        rvraiseos("%s", text.c_str());
        FAIL();
    }
    catch (const CError& e)
    {
        // For an OS error the limit applies to the finished text, place prefix included, not to
        // the caller's part alone.
        EXPECT_EQ(std::strlen(e.what()), 4094u);
    }
}

TEST_F(RavekErrors, PlaceKeepsErrnoAndCutsLongNames)
{
    errno = 42;
    // place returns the name it kept, and must leave errno alone because it may be called just
    // before a raise that reads it.
    EXPECT_STREQ(place("p.cpp", 1), "p.cpp");
    EXPECT_EQ(errno, 42);

    NoBreakScope noBreak;
    ThreadLogScope errorsLog(LogFamily::Errors);
    // 350 characters exceed the 300 that are kept. The name is cut and an assertion is logged, and
    // errno must survive that longer path too.
    const std::string longName(350, 'n');
    errno = 17;
    const std::string kept = place(longName.c_str(), 2);
    EXPECT_EQ(errno, 17);
    EXPECT_EQ(kept, std::string(300, 'n'));
    EXPECT_NE(errorsLog.text().find("Assertion Failed: Expecting that value GREATER THAN or EQUAL"), std::string::npos)
        << errorsLog.text();
}

TEST_F(RavekErrors, OsErrorRecordsReachTheErrorsFamily)
{
    // Collects the records in memory, so that lines().back() is the one just written.
    WriterScope writer;
    ThreadLogScope errorsLog(LogFamily::Errors);
    const std::string program = kerbo::GetProgramPath();

    place("f.cpp", 3);
    errno = 13;
    oserrori("open %s", "z");
    std::string record = writer.writer().lines().back();
    EXPECT_EQ(record.substr(0, 3), "O: ");
    // The comparison starts at the end of the header, since the time and the thread numbers differ
    // from run to run.
    EXPECT_EQ(record.substr(record.find("): Running ")),
              "): Running " + program + ": (f.cpp at 3) open z OS error description: [13] [" + Describe(13) + "].\n");

    errno = 32;
    socerrori_ex("s.cpp", 9, "send %d", 4);
    record = writer.writer().lines().back();
    // Socket records have kind 'S', OS records 'O'.
    EXPECT_EQ(record.substr(0, 3), "S: ");
    EXPECT_EQ(record.substr(record.find("): Running ")),
              "): Running " + program + ": (s.cpp at 9) send 4OS error description: " + Describe(32) + ".\n");

    // One assignment serves two calls. The second record still shows the text for 2, so writing
    // the first must not have changed errno. It also names f.cpp again, not the place given to the
    // first call.
    errno = 2;
    oserrori_ex("e.cpp", 1, "x");
    socerrori("y");
    // One record for each of the four calls so far. This also guards the index below.
    ASSERT_EQ(writer.writer().lines().size(), 4u);
    EXPECT_NE(writer.writer().lines()[3].find("(f.cpp at 3) yOS error description: " + Describe(2) + ".\n"),
              std::string::npos);
    // The thread's errors log gets them too, in CR LF.
    EXPECT_NE(errorsLog.text().find("[13] [" + Describe(13) + "].\r\n"), std::string::npos);
}
