// The users catalog over the real connection library against a scripted
// peer that pages a small users table as the server does (page size 10):
// the first page and its records, a page far into an empty list, lookups,
// the cells, the delete with the erase pass, the filter command, a reply of
// an unknown kind, and the sub-table reload of the user card.
#include "tests/UsersCatalogTestSupport.h"

#include "users/DlgUserFilters.h"

#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <thread>

using namespace users_test;
using win32ui::testing::ExpectMessageBox;

namespace
{
// Both ends are included: Range(21, 30) gives the ten identifiers 21 to 30, and a first above last
// gives an empty list.
std::vector<int> Range(int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

// The form in which the scripted peer logs a request for records: IdsLine(1, 3) is "IDS 1 2 3".
// Tests compare it as text, so it fixes the order of the identifiers as well as the set.
std::string IdsLine(int first, int last)
{
    std::string line = "IDS";
    for (int id = first; id <= last; ++id)
        line += " " + std::to_string(id);
    return line;
}

// A row's object is the user's identifier itself cast to a pointer, not an address, so any number
// can be passed, even one of no user. The buffer starts zeroed, so a cell that writes nothing
// reads as "". The sort value is GetCellData's return value, handed out only when a place for it
// is given.
std::string Cell(CCatalogMivoUsers& users, int id, int column, double* sort = nullptr)
{
    char text[256] = {};
    const double value =
        users.GetCellData(reinterpret_cast<const void*>(static_cast<std::intptr_t>(id)), column, text, sizeof text);
    if (sort != nullptr)
        *sort = value;
    return text;
}

// A GetTable reply as the plug-in hands its rows to the catalog.
CAlert PageRows(int start, int total, const std::vector<int>& page)
{
    const CAlert rows = users_test::PageSelection(start, total, page);
    // The reply is rebuilt from the bytes and size of the first one, so the catalog reads it from
    // the start as data that arrived.
    return CAlert(rows.get_data(), rows.get_size());
}
} // namespace

TEST_F(UsersPeer, OpeningAsksForTheFirstPageByPositionThenForTheRecordsOfExactlyItsUsers)
{
    Seed(25);
    CardedUsers& users = Make();
    // The whole log is compared, so an extra request or records asked in another order fails here
    // as well. With 25 users and ten a page, the first page holds 1 to 10 and the page bar below
    // counts 10 + 10 + 5, three pages.
    EXPECT_EQ(Table::Get().TakeLog(), (std::vector<std::string>{"FIND -1 0 10 '' 0 0 0", IdsLine(1, 10)}));
    EXPECT_EQ(users.GetTotal(), 25);
    EXPECT_EQ(users.GetIds(), Range(1, 10));
    EXPECT_TRUE(users.IsDataLoaded());
    ASSERT_TRUE(Show(users));
    EXPECT_EQ(users.Shown(), Range(1, 10));
    EXPECT_EQ(Cell(users, 4, 2), "Last4");
    EXPECT_EQ(Cell(users, 4, 5), "login4");
    // The page bar pages through the whole list.
    EXPECT_EQ(users.Paginator().GetPageCount(), 3u);
    users.Paginator().LoadPage(-1);
    Table::Get().TakeLog();
}

TEST_F(UsersPeer, WithASavedPresetInUseOpeningAsksForNoUnfilteredPage)
{
    Seed(25);
    // Emptied before use, so that a filters.dat already lying there cannot decide the outcome.
    const std::filesystem::path folder = korrin_test::TestFolder("usercat-presets");
    std::filesystem::remove_all(folder);
    korrin::UserFilterParams blocked;
    blocked.rights[0] = korrin::CRITERION_TRUE;
    // The list holds a single preset, and the last argument names it as the one in use.
    ASSERT_TRUE(korrin::userfilters::WritePresetsFile((folder / "filters" / "filters.dat").string(), {{"P1", blocked}},
                                                      "P1"));
    // The file is written and the folder set before Make, because the choice whether to ask for
    // the first page is made while the catalog opens.
    m_plugin->UseFolder(folder.string());
    Make();
    // The filter panel applies the saved filter once the window is made: a
    // page of every user now would only be thrown away.
    for (const std::string& line : Table::Get().TakeLog())
        EXPECT_NE(line.rfind("FIND", 0), 0u) << line;

    // Without the file, the first page goes out at once.
    std::filesystem::remove_all(folder);
    // A second catalog on the same plug-in and folder path, with only the file gone. The loop
    // above has already taken the first catalog's log, so the lines compared here belong to this
    // one alone.
    CardedUsers& plain = Make();
    EXPECT_EQ(Table::Get().TakeLog(), (std::vector<std::string>{"FIND -1 0 10 '' 0 0 0", IdsLine(1, 10)}));
    EXPECT_EQ(plain.GetTotal(), 25);
}

TEST_F(UsersPeer, APageFarIntoAnEmptyListGrowsItWithUnknownPositionsAndAnEmptyPageFetchesNothing)
{
    Seed(30);
    CardedUsers& users = Make(1);
    users.Clear();
    Table::Get().TakeLog();

    // The start counts from zero: 20 puts users 21 to 30 at positions 20 to 29. The cleared list
    // therefore grows to 30 entries, the first twenty holding 0 for "not known yet", and the
    // paginator stands on page 20 / 10 = 2, also counted from zero.
    CAlert rows = PageRows(20, 30, Range(21, 30));
    users.OnGetTableReply(users.GetCatalogReqInfo(), rows, 1);
    ASSERT_EQ(users.GetIds().size(), 30u);
    EXPECT_EQ(std::vector<int>(users.GetIds().begin(), users.GetIds().begin() + 20), std::vector<int>(20, 0));
    EXPECT_EQ(std::vector<int>(users.GetIds().begin() + 20, users.GetIds().end()), Range(21, 30));
    EXPECT_EQ(users.Paginator().GetPage(), 2);
    // The zeros must not be asked for as users: only the ten identifiers of the page go out.
    EXPECT_EQ(Table::Get().TakeLog(), (std::vector<std::string>{IdsLine(21, 30)}));
    EXPECT_NE(users.FindUserById(25, false), nullptr);

    // Start 30 of 30 is the position just past the last user, so the page has no rows. There is
    // nothing to ask records for, and the total stays.
    CAlert empty = PageRows(30, 30, {});
    users.OnGetTableReply(users.GetCatalogReqInfo(), empty, 1);
    EXPECT_TRUE(Table::Get().TakeLog().empty());
    EXPECT_EQ(users.GetTotal(), 30);

    // A page that claims to land beyond its own total is not taken.
    CAlert beyond = PageRows(2000000000, 5, Range(1, 3));
    // The list must not be grown to the start a reply claims before that start is checked against
    // the total: two billion four-byte identifiers would need about 8 GB.
    users.OnGetTableReply(users.GetCatalogReqInfo(), beyond, 1);
    EXPECT_EQ(users.GetIds().size(), 30u);
}

TEST_F(UsersPeer, LookupsAnswerThePlaceholderNullOrTheStoreAndFetchOnlyWhenAsked)
{
    Seed(30);
    CardedUsers& users = Make(1);
    Table::Get().TakeLog();
    struct Case
    {
        int id;
        bool request;
        int found; // -1 null, else the identifier found
        const char* sent;
    };
    // The order of the rows matters: 25 is looked up without a request first, since the next row
    // fetches it into the store. User 3 came with the first page and needs no request. 0 and -5
    // send nothing even when a request is allowed, while 99 is asked for but is not among the 30
    // seeded, so the answer is still null.
    const Case cases[] = {
        {2147482647, true, 2147482647, nullptr},
        {0, true, -1, nullptr},
        {-5, true, -1, nullptr},
        {3, true, 3, nullptr},
        {25, false, -1, nullptr},
        {25, true, 25, "IDS 25"},
        {99, true, -1, "IDS 99"},
    };
    for (const Case& c : cases)
    {
        const Mivo::CInfoUser* user = users.FindUserById(c.id, c.request);
        EXPECT_EQ(user != nullptr ? user->UserId : -1, c.found) << c.id;
        // Taken after each lookup, so that each case is compared with its own request only.
        const std::vector<std::string> log = Table::Get().TakeLog();
        EXPECT_EQ(log, c.sent != nullptr ? std::vector<std::string>{c.sent} : std::vector<std::string>{}) << c.id;
    }
    // Compared by address: the lookup hands out the catalog's one placeholder object, not an equal
    // record.
    EXPECT_EQ(&users.Placeholder(), users.FindUserById(2147482647, false));
    const Mivo::CInfoUser* byPerson = users.FindUserByPersonId(1003);
    EXPECT_EQ(byPerson != nullptr ? byPerson->UserId : -1, 3);
    EXPECT_EQ(users.FindUserByPersonId(5555), nullptr);
}

TEST_F(UsersPeer, CellsShowTheFlagsTheAddressAndTheLastLogonAndSortAsSpecified)
{
    // User 1 carries both letters looked at below and user 2 neither, so columns 10 and 12 read
    // "Yes" for one and "No" for the other.
    Mivo::CInfoUser flagged = User(1, "Flagged", "l$");
    Mivo::CInfoUser plain = User(2, "Plain", "s");
    plain.LastLogin = LastLoginInfo(SYSTEMTIME{}, true, std::string(), "10.1.2.3", 1, false, 0, true);
    Mivo::CInfoUser six = User(3, "Six");
    six.LastLogin = LastLoginInfo(SYSTEMTIME{}, true, std::string(), "fe80::1", 1, false, 0, true);
    const SYSTEMTIME when = users_test::Moment(2025, 3, 7, 12, 5, 9);
    Mivo::CInfoUser logged = User(4, "Logged");
    logged.LastLogin = LastLoginInfo(when, false, std::string(), std::string("192.168.0.1"), 1, false, 0, true);
    Seed(4, {{1, flagged}, {2, plain}, {3, six}, {4, logged}});
    CardedUsers& users = Make();
    ASSERT_TRUE(Show(users));

    struct Case
    {
        int id;
        int column;
        const char* text;
        double sort;
    };
    const Case cases[] = {
        {1, 10, "Yes", 0},     {1, 12, "Yes", 0}, {2, 10, "No", 0}, {2, 12, "No", 0}, {2, 15, "10.1.2.3", 0x0A010203},
        {3, 15, "fe80::1", 0}, {1, 1, "1", 1},    {3, 13, "1", 1},  {2, 13, "", 0},   {1, 8, "7", 7},
        {1, 14, "", 0},        {1, 6, "", 0},
    };
    for (const Case& c : cases)
    {
        double sort = -1;
        EXPECT_EQ(Cell(users, c.id, c.column, &sort), c.text) << c.id << "/" << c.column;
        EXPECT_EQ(sort, c.sort) << c.id << "/" << c.column;
    }
    double sort = 0;
    const std::string last = Cell(users, 4, 14, &sort);
    // "dd.mm.yyyy hh:mm:ss" in the local time of the logon.
    const std::string shape = "00.00.0000 00:00:00";
    // The length is tested first, because substr throws on a text shorter than the position. Only
    // the year is fixed: the local time zone can move the hour and even the day of a logon on 7
    // March, but not the year.
    bool shaped = last.size() == shape.size() && last.substr(6, 4) == "2025";
    // In the pattern a 0 matches any digit, and every other character must match exactly.
    for (std::size_t i = 0; shaped && i < shape.size(); ++i)
        shaped = shape[i] == '0' ? std::isdigit(static_cast<unsigned char>(last[i])) != 0 : last[i] == shape[i];
    EXPECT_TRUE(shaped) << last;
    EXPECT_GT(sort, 0);
    // Rows without a shown user: nothing, and the largest sort value.
    for (int id : {2147482647, 77})
    {
        // 2147482647 is the placeholder's identifier and 77 was never seeded. Both give an empty
        // text and the largest int as sort value, which puts such rows last in ascending order.
        EXPECT_EQ(Cell(users, id, 2, &sort), "");
        EXPECT_EQ(sort, 2147483647.0);
    }
    // Unknown identifiers sort after known ones, 0 first.
    EXPECT_EQ(users.CompareRows(0, 5, 1, nullptr), -1);
    EXPECT_EQ(users.CompareRows(5, 0, 1, nullptr), 1);
    // The difference of these two is 4294966000, which does not fit an int and would wrap to
    // -1296. The rows must be compared, not subtracted, for the answer to be 1.
    EXPECT_EQ(users.CompareRows(2147483000, -2147483000, 1, nullptr), 1);
}

TEST_F(UsersPeer, DeletingAsksSendsTheKeyRowAndTheErasePassDropsTheUserFromStoreListAndTotal)
{
    // Given a first name too, so that the question contains a full name of more than one part.
    Mivo::CInfoUser named = User(4, "Petrov");
    std::snprintf(named.Person.Name.FirstName, sizeof named.Person.Name.FirstName, "Ivan");
    Seed(25, {{4, named}});
    CardedUsers& users = Make();
    ASSERT_TRUE(Show(users));
    Table::Get().TakeLog();
    users.Select(4);
    const std::string question = "Do you really want remove the user\"" + named.Person.Name.GetFullName() + "\"[4]?";

    ExpectMessageBox(IDNO, "Attention!", question);
    users.OnRowDelete();
    // Answering No must leave the server untouched: no request at all goes out.
    EXPECT_TRUE(Table::Get().TakeLog().empty());

    ExpectMessageBox(IDYES, "Attention!", question);
    users.OnRowDelete();
    Deliver(1);
    const std::vector<std::string> log = Table::Get().TakeLog();
    // Requests may follow the delete once its reply is handled, so only the first line is fixed.
    ASSERT_GE(log.size(), 1u);
    EXPECT_EQ(log[0], "DELETE {TABLENAME:\"MIVO.USERS\"},{KEYROW:{{USER_ID:4}}}");
    EXPECT_EQ(users.GetTotal(), 24);
    EXPECT_EQ(std::count(users.GetIds().begin(), users.GetIds().end(), 4), 0);
    EXPECT_FALSE(users.Store().Contains(4));
    // The user must be gone from every place that held it: the total (25 - 1 = 24), the list, the
    // store and the rows of the table.
    EXPECT_EQ(users.RowOf(4), -1);
    // The page is asked again around the selection: the server no longer
    // lists the user.
    users.RequestPage(-1);
    users.Refresh();
    EXPECT_EQ(std::count(users.GetIds().begin(), users.GetIds().end(), 4), 0);
    EXPECT_EQ(users.GetTotal(), 24);
}

TEST_F(UsersPeer, TheFilterCommandCarriesTheConditionsAndItsAnswerBecomesTheList)
{
    // User 12 lies outside the first page of ten, so its presence in the result shows that the
    // list came from the server's answer and was not picked from the rows already loaded.
    std::map<int, Mivo::CInfoUser> special;
    for (int id : {3, 8, 12})
        special[id] = User(id, "Blocked" + std::to_string(id), "ls");
    Seed(25, special);
    CardedUsers& users = Make();
    ASSERT_TRUE(Show(users));
    Table::Get().TakeLog();

    korrin::UserFilterParams filter;
    filter.rights[0] = korrin::CRITERION_TRUE;
    users.ApplyFilter(filter);
    // While the filter is out, the catalog keeps the number of its request; the answer sets it
    // back to 0, as checked at the end.
    EXPECT_EQ(users.WaitingRequestNumber(), users.FilterRequest().GetRequestID());
    Deliver(1);
    const std::vector<std::string> log = Table::Get().TakeLog();
    ASSERT_GE(log.size(), 1u);
    EXPECT_EQ(log[0], "COMMAND {TABLENAME:\"MIVO.USERS\"},{COMMAND:\"REQUEST_ADDITIONAL_FILTER\"},{DATA:{{5,1s}}}");
    EXPECT_EQ(users.GetTotal(), 3);
    EXPECT_EQ(users.GetIds(), (std::vector<int>{3, 8, 12}));
    EXPECT_EQ(users.Shown(), (std::vector<int>{3, 8, 12}));
    EXPECT_EQ(users.WaitingRequestNumber(), 0);
}

TEST_F(UsersPeer, AReplyOfAnotherKindIsRefusedUnreadAndAReplyOfAnotherSenderChangesNothing)
{
    Seed(12);
    CardedUsers& users = Make();
    // A copy, so the later comparison is with the list as it was before the replies.
    const std::vector<int> ids = users.GetIds();
    CAlert odd;
    // The reply claims a total of 99: had the catalog read past the unknown kind, the total would
    // no longer be 12.
    odd << std::string("USER_SOMETHING_ELSE") << 0 << 99 << CAlert();
    CAlert rows(odd.get_data(), odd.get_size());
    EXPECT_FALSE(users.OnGetTableReply(users.GetCatalogReqInfo(), rows, 1));
    EXPECT_EQ(users.GetIds(), ids);
    EXPECT_EQ(users.GetTotal(), 12);

    // The sender given is the address of the local vector, which is not the catalog. The page
    // itself is well formed, with a total of 500 and users 100 to 109, so the sender is the only
    // reason to refuse it.
    CRequestInfo foreign(9, "MIVO", "GetTable", "MIVO.USERS", &ids);
    CAlert page = PageRows(0, 500, Range(100, 109));
    EXPECT_FALSE(users.OnGetTableReply(&foreign, page, 1));
    EXPECT_EQ(users.GetTotal(), 12);
    Table::Get().TakeLog();
}

TEST_F(UsersPeer, TheCardReloadsOnlyThePartOfTheTypeForTheUserItShows)
{
    Seed(5);
    CardedUsers& users = Make();
    ASSERT_TRUE(Show(users));
    users.GetDlgEdit();
    CardStandIn* card = users.Card();
    ASSERT_NE(card, nullptr);
    // Users 2 and 3 are both in the first page of the five seeded, so the lookups find them
    // without a request. The card keeps a pointer to this copy, which lives until the test ends.
    Mivo::CInfoUser shown = *users.FindUserById(2, false);
    card->edited = &shown;
    const Mivo::CInfoUser other = *users.FindUserById(3, false);
    for (int type : {15, 67, 72, 99, 1})
        users.RefreshCard(&shown, type);
    users.RefreshCard(&other, 15);
    // Type 99 belongs to no part and leaves no entry. 15 is there once although it was passed
    // twice, because the second call was for user 3, whom the card does not show.
    EXPECT_EQ(card->reloaded, (std::vector<int>{15, 67, 72, 1}));
    EXPECT_STREQ(korrin::users::CardPartOfType(63), "MIVO.USER_2AUTH_PROVIDERS");
    EXPECT_EQ(korrin::users::CardPartOfType(64), nullptr);
    Table::Get().TakeLog();
}

TEST(UsersCatalogValues, Ipv4AddressesSortAsHostOrderNumbers)
{
    struct Case
    {
        const char* address;
        double value;
    };
    const Case cases[] = {{"10.1.2.3", 167838211.0},
                          {"255.255.255.255", 4294967295.0},
                          {"0.0.0.1", 1.0},
                          {"fe80::1", 0},
                          {"", 0},
                          {"10.1.2", 0},
                          {"10.1.2.3.4", 0},
                          {nullptr, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(korrin::users::Ipv4SortValue(c.address), c.value) << (c.address ? c.address : "null");
}

TEST_F(UsersPeer, AFilterWithoutAnAnswerIsGivenUpAfterAMinuteAndTheWindowUnlocked)
{
    Seed(25);
    CardedUsers& users = Make();
    ASSERT_TRUE(Show(users));
    Table::Get().TakeLog();
    {
        // The flag is changed under the table's own mutex, and the braces release it before the
        // clicks below lead to a request.
        std::lock_guard<std::mutex> hold(Table::Get().lock);
        Table::Get().answerFilter = false;
    }
    CDlgFilters* panel = users.GetDlgFilters();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetHwnd(), nullptr);
    HWND blocked = GetDlgItem(panel->GetHwnd(), korrin::userfilters::kBlocked);
    ASSERT_NE(blocked, nullptr);
    win32ui::input::Click(blocked);
    win32ui::testing::PumpMessages();
    win32ui::input::Click(GetDlgItem(panel->GetHwnd(), korrin::userfilters::kApply));
    win32ui::testing::PumpMessages();
    // The request is answered outside this thread, so the test polls for it, up to 200 times 10
    // ms, two seconds in all, and goes on as soon as something is logged.
    for (int i = 0; i < 200 && Table::Get().TakeLog().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(users.WaitingRequestNumber(), 0);
    win32ui::ClearMessageBoxLog();

    // Announced before the clock moves, because the box comes up while the messages are pumped.
    // The log was cleared just above, so the single box counted afterwards is this one.
    ExpectMessageBox(IDOK, "Attention!",
                     "Over the past  60 seconds no response is received from the server to filter by clients codes or "
                     "access webMIVO.\nFilter is reset for the parameters.");
    // Moves the test clock by 60000 ms, the 60 seconds named in the text, without really waiting a
    // minute.
    win32ui::testing::AdvanceClock(60000);
    win32ui::testing::PumpMessages();
    const std::vector<win32ui::MessageBoxRecord> boxes = win32ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Attention!");
    // The list stays as it was: the filter never answered.
    EXPECT_EQ(users.GetTotal(), 25);
    EXPECT_EQ(users.Shown(), Range(1, 10));
}
