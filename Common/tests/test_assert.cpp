// Exception base and the three assertion reports.

#include "TestSupport.h"

#include "kerbo/Assert.h"
#include "kerbo/Exception.h"

#include <ravek/events.h>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

using namespace ravek_test;
using ravek::LogFamily;

namespace
{

// Feeds fixed arguments to the assertion reporters and checks the exact wording that reaches the
// Errors log and standard error. A failed check normally stops the process with a trap signal, so
// the tests that provoke reports in this process hold a NoBreakScope, and only the death test lets
// the trap happen, in a child. ReportFor supplies the exception cases by throwing a value and
// reporting it from inside the handler. The fixture resets the shared log state before and after
// each test, so text from one test cannot satisfy another.
class RavekAssert : public ::testing::Test
{
protected:
    void SetUp() override { ResetLogState(); }
    void TearDown() override { ResetLogState(); }
};

// Neither a std::exception, a C string nor an int, so it drives the reporter into its last
// category.
struct Odd
{
};

// Taking the value by copy turns a literal such as "text" into a const char*, so the C-string
// category is the one exercised.
template <typename Thrown>
std::string ReportFor(Thrown thrown, std::string* stderrText)
{
    ThreadLogScope errorsLog(LogFamily::Errors);
    ::testing::internal::CaptureStderr();
    try
    {
        throw thrown;
    }
    catch (...)
    {
        // The call passes no exception, only the place, so the reporter has to look up the one
        // being handled. It must therefore stay inside the catch block.
        mivo::AssertFailNoExceptionImpl("Handler", "h.cpp", 9);
    }
    *stderrText = ::testing::internal::GetCapturedStderr();
    return errorsLog.text();
}

} // namespace

TEST_F(RavekAssert, ExceptionKeepsItsOwnCopy)
{
    std::string text = "temporary text";
    mivo::Exception e(text.c_str());
    // Both texts are 14 characters long, so the string reuses its storage. An exception that had
    // kept only the pointer would now read the new text.
    text.assign("overwritten!!!");
    EXPECT_STREQ(e.what(), "temporary text");
    const mivo::Exception copy(e);
    EXPECT_STREQ(copy.what(), "temporary text");
    // Different addresses show that each copy owns its characters, so neither depends on how long
    // the other lives.
    EXPECT_NE(copy.what(), e.what());
    const std::exception& base = e;
    EXPECT_STREQ(base.what(), "temporary text");
}

TEST_F(RavekAssert, ConditionReportGoesToErrorsLog)
{
    NoBreakScope noBreak;
    ThreadLogScope errorsLog(LogFamily::Errors);
    mivo::AssertFailImpl("x > 0", "Compute", "calc.cpp", 12);
    // The search is for a part of the log because a record header precedes it. Lines in this log
    // end in a carriage return and a line feed.
    EXPECT_NE(
        errorsLog.text().find(": Error: Assertion Failed: \"x > 0\" in function Compute, file calc.cpp, line 12.\r\n"),
        std::string::npos)
        << errorsLog.text();
}

TEST_F(RavekAssert, NullTextEndsTheReport)
{
    NoBreakScope noBreak;
    ThreadLogScope errorsLog(LogFamily::Errors);
    mivo::AssertFailImpl("cond", nullptr, "f.cpp", 1);
    // A null function name cuts the report at that point: the file and line that were also passed
    // do not appear, only the line break follows.
    EXPECT_NE(errorsLog.text().find("Assertion Failed: \"cond\" in function \r\n"), std::string::npos)
        << errorsLog.text();
}

TEST_F(RavekAssert, ComparisonReportGoesToStderrAndErrorsLog)
{
    NoBreakScope noBreak;
    ThreadLogScope errorsLog(LogFamily::Errors);
    ::testing::internal::CaptureStderr();
    // The caller passes the two values first, then the rule in words, the operator that describes
    // the failure, and the two expressions. A failed "greater or equal" is thus shown with "<".
    mivo::AssertCompareFailImpl("3", "7", "value GREATER THAN or EQUAL", "<", "dstSize", "need", "Copy", "c.cpp", 5);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string expected = "Assertion Failed: Expecting that value GREATER THAN or EQUAL, but it is not: "
                                 "dstSize (which is \"3\") < need (which is \"7\") in function Copy, file c.cpp, "
                                 "line 5.";
    // Standard error gets the bare sentence with a plain line feed, so it can be compared whole,
    // unlike the log record.
    EXPECT_EQ(err, expected + "\n");
    EXPECT_NE(errorsLog.text().find(": Error: " + expected + "\r\n"), std::string::npos) << errorsLog.text();
}

TEST_F(RavekAssert, GreaterOrEqualMacroReportsBothOperands)
{
    NoBreakScope noBreak;
    ThreadLogScope errorsLog(LogFamily::Errors);
    ::testing::internal::CaptureStderr();
    const int have = 2;
    // 2 is less than 10, so this check reports, and with breaking off the test runs on to the next
    // check, where 2 >= 1 holds.
    KERBO_ASSERT_GE(have, 10);
    KERBO_ASSERT_GE(have, 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("but it is not: have (which is \"2\") < 10 (which is \"10\") in function TestBody"),
              std::string::npos)
        << err;
    // The report starts with "Assertion" at position 0, so searching from position 1 finds only a
    // second report.
    EXPECT_EQ(err.find("Assertion", 1), std::string::npos) << "only the failed check is reported";
}

TEST_F(RavekAssert, ExceptionReportClassifiesTheException)
{
    NoBreakScope noBreak;
    std::string err;
    // Braced initialisers run in order and each ReportFor call overwrites err, so after the array
    // err holds the output of the Odd case alone.
    const struct
    {
        std::string log;
        const char* expected;
    } cases[] = {
        {ReportFor(mivo::Exception("own"), &err), "Unhandled LOCAL exception caught in function Handler, file h.cpp, "
                                                  "line 9: \"own\"."},
        {ReportFor(std::runtime_error("std"), &err), "Unhandled STANDART exception caught in function Handler, "
                                                     "file h.cpp, line 9: \"std\"."},
        {ReportFor("text", &err), "Unhandled C-STRING exception caught in function Handler, file h.cpp, line 9: "
                                  "\"text\"."},
        {ReportFor(7, &err), "Unhandled INTEGER exception caught in function Handler, file h.cpp, line 9: "
                             "\"Code: 7\"."},
        {ReportFor(Odd{}, &err), "Unhandled UNKNOWN exception caught in function Handler, file h.cpp, line 9: "
                                 "\"Unresolved Exception\"."},
    };
    for (const auto& c : cases)
        EXPECT_NE(c.log.find(std::string(": Error: ") + c.expected + "\r\n"), std::string::npos) << c.log;
    // Only the last one also went to standard error: check its text there.
    EXPECT_NE(err.find(cases[4].expected), std::string::npos) << err;
    // An exception of no known kind is first reported as a failed check.
    EXPECT_NE(cases[4].log.find("Assertion Failed: \"\"Unhandled exception caught\"\" in function "
                                "AssertFailNoExceptionImpl"),
              std::string::npos)
        << cases[4].log;
}

TEST_F(RavekAssert, SetAssertNoBreakAnswersPrevious)
{
    // Each call returns the value set by the one before: true is set here, answered by the second
    // call, which sets false, which the third answers while putting the original back.
    const bool original = mivo::SetAssertNoBreak(true);
    EXPECT_TRUE(mivo::SetAssertNoBreak(false));
    EXPECT_FALSE(mivo::SetAssertNoBreak(original));
}

TEST(RavekAssertDeathTest, ReportBreaksWithTrapSignal)
{
    // The threadsafe style starts the test program anew for the child instead of continuing from a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            mivo::SetAssertNoBreak(false);
            mivo::AssertFailImpl("false", "Fn", "f.cpp", 1);
        },
        ::testing::KilledBySignal(SIGTRAP), "");
}
