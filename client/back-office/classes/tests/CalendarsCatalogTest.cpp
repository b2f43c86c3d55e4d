// The calendars catalog on the window model: the plug-in started without
// the server exchange and connected (so every "CLASSES_LINKS" read fails
// and counts as no link for the filter, as used for a delete), the shared
// class-groups catalog loaded with the bindings the cases need.
#include "classes/CatalogCalendars.h"
#include "classes/CatalogGroupClasses.h"
#include "classes/DlgCalendars.h"
#include "classes/DlgFilterCalendars.h"
#include "classes/tests/ClassRows.h"
#include "classes/tests/ClassesModel.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"

#include "Domain/AlertVisitors.h"

#include <rowvane.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

using refcat_test::Rows;
using win32ui::testing::ExpectMessageBox;

namespace
{
// Fills just the key and the name; the date lists stay as the record's constructor leaves them, so
// a test that needs dates sets them itself. The tests use the key -1 for a record not saved yet.
Mivo::CInfoCalendar Calendar(int id, const std::string& name)
{
    Mivo::CInfoCalendar calendar;
    calendar.CalendarId = id;
    calendar.CalendarName = name;
    return calendar;
}

Mivo::CInfoGroupClasses Group(int id, std::set<int> members, std::vector<int> boundCalendars)
{
    // The name is worked out before the set is moved into the next call, because a moved-from set
    // may no longer tell whether it held classes. An empty set gives an empty name, which makes
    // the group the all-classes one: Group(5, {}, {3}) has neither name nor members.
    const std::string name = members.empty() ? "" : "G" + std::to_string(id);
    Mivo::CInfoGroupClasses group = classes_test::Group(id, name, std::move(members));
    for (int calendar : boundCalendars)
    {
        Mivo::Link link;
        // Link keys follow from the calendar, so calendar 3 gets link 103. The links go into
        // Saved, the one list that counts as a binding.
        link.LinkId = 100 + calendar;
        link.CalendarId = calendar;
        link.GroupClassesId = TNullableValue<int>(id);
        group.GroupLinks.Saved.push_back(link);
    }
    return group;
}

using Calendars = classes_test::Listed<CCatalogCalendars>;

// Prepares the two catalogs whose records the cases combine. Class groups arrive through a table
// reply, while calendars are written straight into their catalog's map. No window exists after
// SetUp, so a test that reads rows or panels has to call ShowInHost first.
class CalendarsCatalogModel : public classes_test::ClassesModel
{
protected:
    void SetUp() override
    {
        ClassesModel::SetUp();
        m_groups = &Make<CCatalogGroupClasses>();
        // Group 7 of class 10 binds calendar 1, group 8 of class 11 binds
        // calendar 2, the all-classes group 5 binds calendar 3; calendar 4
        // is bound by no group.
        ASSERT_TRUE(refcat_test::Load(
            *m_groups, classes_test::GroupRows({Group(7, {10}, {1}), Group(8, {11}, {2}), Group(5, {}, {3})})));
        m_calendars = &Make<Calendars>();
        for (int id = 1; id <= 4; ++id)
            m_calendars->GetObjectsMap()[id] = Calendar(id, "C" + std::to_string(id));
    }

    // Asks the filter predicate about the records one by one, without a window or a refill. The
    // text filter is empty, so the filter record alone decides. Keys are gathered in the map's
    // order, and the expected lists rely on that order being ascending.
    std::vector<int> Passing(int kind, int id)
    {
        CalendarFilterInfo filter;
        filter.kind = kind;
        filter.id = id;
        std::vector<int> passing;
        for (const auto& [key, calendar] : m_calendars->GetObjectsMap())
            if (m_calendars->IsObjectInFilter(&calendar, "", &filter))
                passing.push_back(key);
        return passing;
    }

    CCatalogGroupClasses* m_groups = nullptr;
    Calendars* m_calendars = nullptr;
};
} // namespace

// With kind 2 the id is looked up as a group, with kind 1 as a class. For class 10, group 7 brings
// calendar 1 and the all-classes group 5 brings calendar 3, hence {1, 3}. Calendar 4 passes only
// where nothing is narrowed down: id -1, or kind 0, which ignores the id. A missing group gives an
// empty list, whereas a class without a group still gets calendar 3.
TEST_F(CalendarsCatalogModel, TheCalendarFilter)
{
    struct Case
    {
        int kind;
        int id;
        std::vector<int> passing;
    };
    const Case cases[] = {
        {1, -1, {1, 2, 3, 4}},                                         // nothing chosen
        {2, -1, {1, 2, 3, 4}}, {2, 7, {1}},  {2, 5, {3}}, {2, 99, {}}, // a group that is gone
        {1, 10, {1, 3}},                                               // its own group and the group of all classes
        {1, 11, {2, 3}},       {1, 12, {3}}, // in no group: the group of all classes still counts
        {0, 10, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Passing(c.kind, c.id), c.passing) << "kind " << c.kind << " id " << c.id;

    // Without a filter record only the text filters.
    const Mivo::CInfoCalendar& first = m_calendars->GetObjectsMap().at(1);
    EXPECT_TRUE(m_calendars->IsObjectInFilter(&first, "", nullptr));
    // A null record is refused even when neither the text nor a filter record could turn it away.
    EXPECT_FALSE(m_calendars->IsObjectInFilter(nullptr, "", nullptr));
}

TEST_F(CalendarsCatalogModel, ARefillReadsTheClassLinksOnce)
{
    ASSERT_TRUE(template_test::ShowInHost(*m_calendars, host));
    CalendarFilterInfo filter;
    filter.kind = 1;
    filter.id = 10;
    // The count is taken after the window is shown, so reads made while showing do not enter the
    // differences below.
    const int before = m_calendars->ClassLinkReads();
    // The filter record travels as an address inside an integer, so it has to stay alive for as
    // long as the call uses it.
    ASSERT_TRUE(m_calendars->Filter("", reinterpret_cast<INT_PTR>(&filter)));
    // One read serves the whole refill. Asking for links per calendar would give up to four here,
    // one for every record in the map.
    EXPECT_EQ(m_calendars->ClassLinkReads() - before, 1);
    HWND list = m_calendars->ListWindow();
    // Header rows are taken off the total. The two rows left are calendars 1 and 3, the same
    // answer the predicate gives for class 10.
    EXPECT_EQ(GetNRows(list) - GetNFixedRows(list), 2);
    ASSERT_TRUE(m_calendars->Filter("", reinterpret_cast<INT_PTR>(&filter)));
    EXPECT_EQ(m_calendars->ClassLinkReads() - before, 2) << "each refill reads again";
}

TEST_F(CalendarsCatalogModel, AUsedCalendarIsNotDeleted)
{
    // Both tables, the groups first.
    const Mivo::CInfoCalendar& bound = m_calendars->GetObjectsMap().at(1);
    // The table names are quoted and joined in the order they are passed, and the record's own
    // description follows after a blank line.
    EXPECT_EQ(m_calendars->InUseMessage(bound, {"Class groups", "Security classes"}),
              "The element cannot be deleted. It is used in tables: \"Class groups\", \"Security classes\".\n\n"
              "Table: Calendars\nName: C1\n");

    ASSERT_TRUE(template_test::ShowInHost(*m_calendars, host));
    m_calendars->Fill();
    HWND list = m_calendars->ListWindow();
    struct Case
    {
        int calendar;
        const char* tables;
    };
    // Offline the links request gets no answer: the calendar counts as used
    // by the security classes.
    for (const Case& c : {Case{1, "\"Class groups\", \"Security classes\"."}, Case{4, "\"Security classes\"."}})
    {
        // The answer is queued before the delete, since the box opens inside that call. The
        // expected text runs from "It is used in tables: " up to the full stop, so for calendar 4
        // it also proves that the class groups are not named.
        ExpectMessageBox(IDOK, "Error", std::string("It is used in tables: ") + c.tables);
        // Rows are keyed by the address of the record in the catalog's map, so the lookup needs a
        // reference to that very element; the address of a copy would match no row.
        m_calendars->OnRowDelete(
            GetCurrentIndex(list, reinterpret_cast<LONG_PTR>(&m_calendars->GetObjectsMap().at(c.calendar))));
        // Zero answers left means the box was really shown and took its answer; the next line
        // checks that the refusal left the record in place.
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << c.calendar;
        EXPECT_EQ(m_calendars->GetObjectsMap().count(c.calendar), 1u) << c.calendar;
    }
    const auto log = win32ui::MessageBoxLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(CalendarsCatalogModel, ASaveReplyMergesThePendingDates)
{
    struct Case
    {
        std::string function;
        std::vector<int> dates;
        bool pendingLeft;
    };
    const Case cases[] = {
        {"UpdateTable", {20240101, 20240102, 20240103}, false},
        {"InsertIntoTable", {20240101, 20240102, 20240103}, false},
    };
    for (const Case& c : cases)
    {
        // An update reply carries the key of a calendar already held, an insert reply carries -1
        // and takes its key from the reply. So the result is looked up under 2 in the first case
        // and under 9 in the second, although both replies have 9 set as the new row.
        Mivo::CInfoCalendar calendar = Calendar(c.function == "UpdateTable" ? 2 : -1, "C2");
        // Every list gets a different date so the outcome shows where each one went: the saved
        // 20240101 comes first, then 20240102 from the updates and 20240103 from the inserts. The
        // deleted 20231231 must not turn up.
        calendar.Dates = {Mivo::Date(20240101, false)};
        calendar.DatesToUpdate = {Mivo::Date(20240102, true)};
        calendar.DatesToInsert = {Mivo::Date(20240103, false)};
        calendar.DatesToDelete = {Mivo::Date(20231231, false)};
        CDomainRequestInfo reply(71, "MIVO", c.function, CCatalogCalendars::TABLE_NAME,
                                 static_cast<const ICatalog*>(m_calendars));
        reply.SetNewRowID(9);
        reply.SetData(static_cast<const IDomain*>(&calendar));
        m_calendars->OnModifyReply(&reply);
        const int key = c.function == "UpdateTable" ? 2 : 9;
        // Stops the test here if the record is missing, because at() on the next line would throw.
        ASSERT_EQ(m_calendars->GetObjectsMap().count(key), 1u) << c.function;
        const Mivo::CInfoCalendar& stored = m_calendars->GetObjectsMap().at(key);
        std::vector<int> dates;
        for (const Mivo::Date& date : stored.Dates)
            dates.push_back(date.GetDate());
        EXPECT_EQ(dates, c.dates) << c.function;
        EXPECT_TRUE(stored.DatesToUpdate.empty() && stored.DatesToInsert.empty() && stored.DatesToDelete.empty())
            << c.function;
    }
    // Any other function leaves the record alone.
    Mivo::CInfoCalendar stored = Calendar(3, "C3");
    stored.DatesToInsert = {Mivo::Date(20240105, true)};
    m_calendars->GetObjectsMap()[3] = stored;
    CDomainRequestInfo other(71, "MIVO", "GetTable", CCatalogCalendars::TABLE_NAME, nullptr);
    // The hook is called directly with a pointer to the element in the map, so a merge would show
    // in the size checked below.
    m_calendars->AfterUpdateInfo(&other, &m_calendars->GetObjectsMap().at(3));
    EXPECT_EQ(m_calendars->GetObjectsMap().at(3).DatesToInsert.size(), 1u);
}

TEST_F(CalendarsCatalogModel, CellsOrderAndTypes)
{
    const Mivo::CInfoCalendar stored = Calendar(2, "Settlement");
    const Mivo::CInfoCalendar fresh = Calendar(-1, "New");
    struct CellCase
    {
        const Mivo::CInfoCalendar* calendar;
        int column;
        unsigned size;
        std::string text;
    };
    // A buffer of 4 holds three characters and the terminator, so "Settlement" becomes "Set". An
    // unsaved calendar, column 0 and a null record all give an empty text.
    for (const CellCase& c : {CellCase{&stored, 1, 64, "Settlement"}, CellCase{&stored, 1, 4, "Set"},
                              CellCase{&fresh, 1, 64, ""}, CellCase{&stored, 0, 64, ""}, CellCase{nullptr, 1, 64, ""}})
    {
        // The buffer starts with other text, so an empty result proves the cell was written, not
        // merely left alone.
        char buffer[64] = "junk";
        EXPECT_EQ(m_calendars->GetCellData(c.calendar, c.column, buffer, c.size), 0);
        EXPECT_EQ(std::string(buffer), c.text);
    }

    const Mivo::CInfoCalendar low = Calendar(INT_MIN, "");
    const Mivo::CInfoCalendar high = Calendar(INT_MAX, "");
    // CompareRows takes its rows as long values holding record addresses, which needs a platform
    // where a pointer fits into a long.
    auto at = [](const Mivo::CInfoCalendar* calendar) { return reinterpret_cast<long>(calendar); };
    // A null row sorts before a record. Two null rows give -1 and not 0, so callers cannot read
    // equality out of that pair.
    EXPECT_EQ(m_calendars->CompareRows(0, 0, 0, nullptr), -1) << "two null rows";
    EXPECT_EQ(m_calendars->CompareRows(0, at(&stored), 0, nullptr), -1);
    EXPECT_EQ(m_calendars->CompareRows(at(&stored), 0, 0, nullptr), 1);
    EXPECT_LT(m_calendars->CompareRows(at(&fresh), at(&stored), 0, nullptr), 0);
    // Comparing by subtraction would fail here: INT_MAX - INT_MIN is 4294967295, which wraps to -1
    // in 32 bits and turns the order round.
    EXPECT_GT(m_calendars->CompareRows(at(&high), at(&low), 0, nullptr), 0) << "no overflow";

    struct TypeCase
    {
        int type;
        bool answer;
    };
    for (const TypeCase& c : {TypeCase{1, true}, TypeCase{70, true}, TypeCase{71, false}, TypeCase{69, false}})
        EXPECT_EQ(m_calendars->IsCatalogType(c.type), c.answer) << c.type;

    _COLUMN_PARAM* columns = nullptr;
    EXPECT_EQ(m_calendars->GetColumnParams(nullptr), 0);
    // Stops on any other count, since the next line reads the second entry through the returned
    // pointer.
    ASSERT_EQ(m_calendars->GetColumnParams(&columns), 2);
    EXPECT_EQ(columns[1].textId, 25433u);
    EXPECT_EQ(m_calendars->GetCatalogPermId(), 220);
    EXPECT_EQ(m_calendars->GetCatalogTitle(), "Calendars");
}

TEST_F(CalendarsCatalogModel, ThePanelsComeWithTheWindow)
{
    // Both panels are null until the catalog has a window, so code that runs before showing has to
    // allow for that.
    EXPECT_EQ(m_calendars->GetDlgEdit(), nullptr);
    EXPECT_EQ(m_calendars->GetDlgFilters(), nullptr);
    ASSERT_TRUE(template_test::ShowInHost(*m_calendars, host));
    EXPECT_NE(dynamic_cast<CDlgCalendars*>(m_calendars->GetDlgEdit()), nullptr);
    EXPECT_NE(dynamic_cast<CDlgFilterCalendars*>(m_calendars->GetDlgFilters()), nullptr);
    EXPECT_EQ(m_calendars->GetDlgEdit(), m_calendars->GetDlgEdit()) << "made once";
}
