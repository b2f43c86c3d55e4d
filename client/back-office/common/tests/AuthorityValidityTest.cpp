// The authority-validity setting without a server: moving a date by a rule,
// the changed flags of a write, the load modes that send nothing, and a rule
// applied to a user through an updater that joins the plug-in. Reading and
// writing on the server: AuthorityValidityServerTest.
#include "common/tests/AuthorityValiditySupport.h"
#include "common/tests/CalendarTime.h"
#include "tests/AuthorityTest.h"

#include "common/catalogs/CatalogAuthorityValidity.h"

#include "Times.h"

#include <gtest/gtest.h>

#include <string>

using namespace korrin_test;

namespace
{
// The default of 10:30 lets the cases below show that moving a date leaves the time of day alone.
FILETIME At(WORD year, WORD month, WORD day, WORD hour = 10, WORD minute = 30)
{
    return FileTimeAt(year, month, day, hour, minute);
}

// Formats down to the minute, so a difference in seconds does not show in a comparison. A time
// that cannot be converted gives a text that no expected date can equal.
std::string Text(const FILETIME& time)
{
    SYSTEMTIME calendar{};
    if (!FileTimeToSystemTime(&time, &calendar))
        return "(no calendar time)";
    // Five WORD values of at most five digits, four separators and the terminator come to 30
    // characters, so even odd values fit.
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", calendar.wYear, calendar.wMonth, calendar.wDay,
                  calendar.wHour, calendar.wMinute);
    return text;
}

DATE_INFO Rule(int on, int inYears, int count)
{
    DATE_INFO rule;
    rule.m_on = on;
    rule.m_inYears = inYears;
    rule.m_count = count;
    return rule;
}

TEST(AuthorityValidity, AddPeriodMovesByYearsOrDays)
{
    // Only an inYears of exactly 1 counts in years; 0 and 2 both count days. With 2 and a count of
    // -3, 1 March 2024 goes back over 29 and 28 February to the 27th. In years, 29 February
    // becomes the 28th where the target year has no such day (2025, 2023) and stays where it has
    // one (2028).
    const struct
    {
        const char* name;
        DATE_INFO rule;
        FILETIME date;
        std::string moved;
    } cases[] = {
        {"one year, same time of day", Rule(1, 1, 1), At(2024, 3, 1), "2025-03-01 10:30"},
        {"years back", Rule(1, 1, -2), At(2024, 3, 1), "2022-03-01 10:30"},
        {"in years 2 counts days", Rule(1, 2, -3), At(2024, 3, 1), "2024-02-27 10:30"},
        {"in years 0 counts days", Rule(1, 0, 10), At(2024, 12, 25), "2025-01-04 10:30"},
        {"disabled leaves the date", Rule(0, 1, 5), At(2024, 3, 1), "2024-03-01 10:30"},
        {"disabled in days too", Rule(0, 0, -300), At(2024, 3, 1), "2024-03-01 10:30"},
        {"29 February into a common year", Rule(1, 1, 1), At(2024, 2, 29), "2025-02-28 10:30"},
        {"29 February into a leap year", Rule(1, 1, 4), At(2024, 2, 29), "2028-02-29 10:30"},
        {"29 February a year back", Rule(1, 1, -1), At(2024, 2, 29), "2023-02-28 10:30"},
        {"zero period", Rule(1, 1, 0), At(2024, 2, 29), "2024-02-29 10:30"},
        // Before the calendar's first day: the date stays.
        {"days before 1601", Rule(1, 0, -10), At(1601, 1, 5), "1601-01-05 10:30"},
        {"years before 1601", Rule(1, 1, -1), At(1601, 6, 1), "1601-06-01 10:30"},
    };
    for (const auto& c : cases)
    {
        // AddPeriod changes its argument in place and reports nothing here, so each case works on
        // a copy. A move that cannot be made is recognised only by the date being unchanged.
        FILETIME date = c.date;
        korrin::AddPeriod(c.rule, date);
        EXPECT_EQ(Text(date), c.moved) << c.name;
    }
}

TEST(AuthorityValidity, AWriteMarksOnlyThePartsThatDiffer)
{
    CInfoAuthorityValidity current;
    current.m_dateEnd = "2027-12-31";
    current.m_onRsa = Rule(1, 0, 10);
    current.m_onCert = Rule(1, 1, 2);
    const struct
    {
        const char* name;
        // The lambdas capture nothing, which is what lets them convert to this plain function
        // pointer.
        void (*change)(CInfoAuthorityValidity&);
        const char* flags;
    } cases[] = {
        {"unchanged", [](CInfoAuthorityValidity&) {}, "000"},
        {"the certificate rule's unit", [](CInfoAuthorityValidity& r) { r.m_onCert.m_inYears = 0; }, "001"},
        {"the key rule switched off", [](CInfoAuthorityValidity& r) { r.m_onRsa.m_on = 0; }, "010"},
        {"the key rule's period", [](CInfoAuthorityValidity& r) { r.m_onRsa.m_count = 11; }, "010"},
        {"the date", [](CInfoAuthorityValidity& r) { r.m_dateEnd = "2028-01-01"; }, "100"},
    };
    for (const auto& c : cases)
    {
        // Each change is made to a fresh copy of current. On a shared record the changes would
        // pile up, and the third case would give "011" instead of "010". The digits stand for the
        // date, the key rule and the certificate rule, in that order.
        CInfoAuthorityValidity record(current);
        c.change(record);
        EXPECT_EQ(Flags(CCatalogAuthorityValidity::BuildWriteData(record, current)), c.flags) << c.name;
    }

    // The parts carry the record's values after the flag.
    CInfoAuthorityValidity record(current);
    // Only this rule differs from current, and the negative count shows that the sign survives the
    // write.
    record.m_onCert = Rule(1, 0, -4);
    const CAlert data = CCatalogAuthorityValidity::BuildWriteData(record, current);
    // Extraction moves the read position, which a const alert does not allow, so the fields are
    // read from a second alert made from the same bytes.
    CAlert copy(data.get_data(), data.get_size());
    CAlert date, rsa, cert;
    // The parts can be taken only in order, so the key rule is read merely to reach the
    // certificate rule.
    copy >> date >> rsa >> cert;
    int changed = 0;
    std::string text;
    // The date was not changed, yet its part still carries the text: an unmarked part is sent in
    // full and not left empty. The flag is read first to get to the value behind it.
    date >> changed >> text;
    EXPECT_EQ(text, "2027-12-31");
    int on = 0, inYears = 0, count = 0;
    cert >> changed >> on >> inYears >> count;
    EXPECT_EQ(std::to_string(on) + "/" + std::to_string(inYears) + "/" + std::to_string(count), "1/0/-4");
}

// The plug-in with a look at the catalogs in its list.
class ListingMivo : public AuthorityMivo
{
public:
    // Returns the live list and not a copy, so whatever is to be compared across a later call has
    // to be copied out beforehand.
    const std::vector<ICatalog*>& Catalogs() const { return m_catalogs; }
};

class AuthorityValidityCatalog : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        plugin.StartWithDatabase();
    }

    ListingMivo plugin;
};

TEST_F(AuthorityValidityCatalog, LoadModesOtherThanReadSendNothingAndAnswerTrue)
{
    // Lives on the stack and is called directly, so the test drives Load without going through the
    // plug-in's getter.
    CCatalogAuthorityValidity catalog(plugin.GetPluginGlobalInfo());
    CInfoAuthorityValidity record;
    record.m_dateEnd = "2030-01-01";
    // True only means that nothing failed. An unknown mode, with or without a record, leaves no
    // request pending, and neither does a write without a record.
    EXPECT_TRUE(catalog.Load(5, &record));
    EXPECT_TRUE(catalog.Load(-1));
    EXPECT_TRUE(catalog.Load(CCatalogAuthorityValidity::LOAD_WRITE, nullptr)) << "a null record sends nothing";
    EXPECT_TRUE(plugin.PendingNumbers().empty());
    // A write that could not go out leaves nothing awaited, and current as
    // it was.
    EXPECT_TRUE(catalog.Load(CCatalogAuthorityValidity::LOAD_WRITE, &record));
    EXPECT_TRUE(plugin.PendingNumbers().empty());
    EXPECT_EQ(catalog.GetCurrent().m_dateEnd, "");

    // Without a reply the read fails and current stays.
    EXPECT_FALSE(catalog.Load(CCatalogAuthorityValidity::LOAD_READ));
    plugin.Disconnected();
    EXPECT_FALSE(catalog.Load(CCatalogAuthorityValidity::LOAD_READ));
    EXPECT_TRUE(plugin.PendingNumbers().empty());
    EXPECT_EQ(catalog.GetCurrent().m_dateEnd, "");
}

TEST_F(AuthorityValidityCatalog, OnlyASuccessfulReplyWithARecordBecomesCurrent)
{
    CCatalogAuthorityValidity catalog(plugin.GetPluginGlobalInfo());
    CInfoAuthorityValidity record;
    record.m_dateEnd = "2031-05-06";
    record.m_onCert = Rule(1, 1, 3);
    // A request made by hand with its outcome set below, so OnModifyReply can be tried without
    // anything being sent.
    CRequestInfo reply(42, "MIVO", "CommandOnTable", "OPTION_EXPIRE_DATE", nullptr);
    reply.SetData(&record);
    // The failed reply comes first, while current is still empty, so a record wrongly taken over
    // would show. The reply without a record comes last, when current is filled, so a wrong
    // clearing would show too.
    reply.SetSuccess(0);
    catalog.OnModifyReply(&reply);
    EXPECT_EQ(catalog.GetCurrent().m_dateEnd, "") << "a failed reply";
    reply.SetSuccess(1);
    catalog.OnModifyReply(&reply);
    EXPECT_EQ(catalog.GetCurrent(), record);
    CRequestInfo empty(42, "MIVO", "CommandOnTable", "OPTION_EXPIRE_DATE", nullptr);
    empty.SetSuccess(1);
    catalog.OnModifyReply(&empty);
    EXPECT_EQ(catalog.GetCurrent(), record) << "a reply without a record";
}

TEST_F(AuthorityValidityCatalog, ARuleAppliedToAUserStartsAnUpdaterWithTheMovedDate)
{
    // The period crosses the end of a month: 31 January plus 14 days is 14 February, at the same
    // 12:00.
    const FileTime base(At(2026, 1, 31, 12, 0));
    ASSERT_TRUE(korrin::UpdateAuthorityValidity(base, 1001, Rule(1, 0, 14), plugin.GetPluginGlobalInfo()));
    const korrin::CAuthorityValidityUpdater* started = nullptr;
    // The list holds catalogs of any kind, so the updater is picked out by its type. The test
    // started just one, so it does not matter that the last match wins.
    for (ICatalog* catalog : plugin.Catalogs())
        if (const auto* updater = dynamic_cast<const korrin::CAuthorityValidityUpdater*>(catalog))
            started = updater;
    ASSERT_NE(started, nullptr) << "the updater joins the plug-in";
    EXPECT_EQ(started->GetUser(), 1001);
    EXPECT_EQ(Text(started->GetNewEndDate()), "2026-02-14 12:00");
    // Only the query for the user is out at this stage; the moved date waits in the updater.
    EXPECT_EQ(plugin.PendingNumbers().size(), 1u) << "its user query";

    plugin.Disconnected();
    // The size is copied before the second attempt because Catalogs() refers to the live list. The
    // first updater may still be in it, so the check is that the list does not grow, not that it
    // is empty.
    const std::size_t listed = plugin.Catalogs().size();
    EXPECT_FALSE(korrin::UpdateAuthorityValidity(base, 1002, Rule(1, 0, 14), plugin.GetPluginGlobalInfo()));
    EXPECT_EQ(plugin.Catalogs().size(), listed);
}
} // namespace
