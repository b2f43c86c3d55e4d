/*
 * Checks how report records copy, what the report base classes keep from their constructors, and
 * how a period compares and assigns. Minimal subclasses make the base classes usable, and the
 * period test moves from equal periods to differing ones, because assignment behaves differently
 * in the two cases.
 */
#include "velcore/records/ReportRecords.h"

#include <gtest/gtest.h>

namespace
{

TEST(CReportInfo, CopiesCarryTheTypeTheNumberAndTheTexts)
{
    CReportInfo info;
    info.m_reportType = 12;
    info.m_reportName = "STAT_TRANS";
    info.m_function = "GetReport";
    info.m_requestNumber = 77;
    const CReportInfo byReference(info);
    const CReportInfo byPointer(&info);
    for (const CReportInfo* copy : {&byReference, &byPointer})
    {
        EXPECT_EQ(copy->m_reportType, 12);
        EXPECT_EQ(copy->m_reportName, "STAT_TRANS");
        EXPECT_EQ(copy->m_function, "GetReport");
        EXPECT_EQ(copy->m_requestNumber, 77);
    }
    // The cast selects the constructor taking a pointer; a null source yields a record with
    // request number 0.
    const CReportInfo none(static_cast<const CReportInfo*>(nullptr));
    EXPECT_EQ(none.m_requestNumber, 0);
}

// The inherited constructors take the global info, and the overrides return fixed answers that the
// test does not call for.
class StatReport : public CReportInterface
{
public:
    using CReportInterface::CReportInterface;
    bool PrepareRequest(CAlert*, unsigned int) override { return true; }
    bool TakeReply(CAlert*) override { return false; }
};

class StatData : public CZntReportData
{
public:
    StatData() : CZntReportData(9) {}
};

TEST(CReportInterface, KeepsItsGlobalInfoAndADefaultDescriptor)
{
    // A made-up address with no object behind it: it may be stored and compared, but reading
    // through it would crash.
    auto* global = reinterpret_cast<CGlobalInfo*>(0x1000);
    const StatReport report(global);
    EXPECT_EQ(report.GetGlobalInfo(), global);
    EXPECT_EQ(report.m_info.m_requestNumber, 0);
    const StatData data;
    EXPECT_EQ(data.GetReportType(), 9);
}

// SYSTEMTIME holds the day of the week third, before the day, so the arguments are reordered here.
SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms, WORD dow)
{
    return SYSTEMTIME{year, month, dow, day, hour, minute, second, ms};
}

TEST(PERIOD_IN_SYSTIME, MillisecondsAndTheDayOfTheWeekDoNotCount)
{
    PERIOD_IN_SYSTIME a, b;
    EXPECT_TRUE(a.IsClear());
    a.m_start = At(2026, 1, 2, 3, 4, 5, 100, 1);
    a.m_end = At(2026, 2, 2, 3, 4, 5, 200, 2);
    b.m_start = At(2026, 1, 2, 3, 4, 5, 900, 6);
    b.m_end = At(2026, 2, 2, 3, 4, 5, 0, 0);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.IsClear());

    // Equal already: nothing changes, not even the milliseconds.
    b = a;
    // The two differ only in ignored parts, so b keeps its 900 and does not take the 100 of a.
    EXPECT_EQ(b.m_start.wMilliseconds, 900);

    PERIOD_IN_SYSTIME c;
    c = a;
    EXPECT_TRUE(c == a);
    // A real copy does not carry the ignored parts over: 100 milliseconds and weekday 1 arrive as
    // 0.
    EXPECT_EQ(c.m_start.wMilliseconds, 0);
    EXPECT_EQ(c.m_start.wDayOfWeek, 0);
    c.m_end.wSecond = 6;
    EXPECT_TRUE(c != a);
    c.Reset();
    EXPECT_TRUE(c.IsClear());

    PERIOD_IN_SYSTIME onlyMs;
    onlyMs.m_start.wMilliseconds = 5;
    EXPECT_TRUE(onlyMs.IsClear());
}

} // namespace
