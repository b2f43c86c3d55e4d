// The power-of-attorney dialogs on the window model, over a markets catalog
// filled from a table reply: the list of both kinds of periods, the period
// dialog's date and duplicate checks, its market choice, and what OK
// writes back into the caller's two lists.
#include "common/panels/DlgDoverennost.h"
#include "common/tests/CalendarTime.h"
#include "tests/DialogStepsSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"

#include "common/catalogs/CatalogAuthorityValidity.h"
#include "tables/CatalogRows.h"
#include "plugin/PluginMivo.h"

#include <commctrl.h>
#include <rowvane.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korrin_test::dialog_steps;

namespace
{
namespace dv = korrin::doverennost;
using General = CDlgEditGeneralDoverennost;
using Period = CDlgEditClientDoverennost;

// "market|code|begin|end" of each data row, in the order shown.
std::vector<std::string> Rows(HWND list)
{
    // Reads the list back as text, so that one comparison covers both the order of the rows and
    // their content.
    std::vector<std::string> rows;
    // Row 0 is the header, so the data rows start at 1.
    for (int row = 1; row < GetNRows(list); ++row)
    {
        std::string line;
        // The list shows the dates in columns 0 and 1 and the market and code in 2 and 3; reading
        // them in this order puts the market first.
        for (int column : {2, 3, 0, 1})
        {
            char text[128] = {};
            GetCellText(list, row, column, text, sizeof text);
            // The bar is left out while the line is still empty, so an empty code keeps its place:
            // market A without a code, from b to e, gives "A||b|e".
            line += (line.empty() ? "" : "|") + std::string(text);
        }
        rows.push_back(line);
    }
    return rows;
}

// The index counts the header as 0, so 1 is the first period shown.
Step SelectRow(int index)
{
    return [index](HWND dialog) { SetSelection(GetDlgItem(dialog, General::IDC_LIST), index, FALSE); };
}

Step SetDate(int id, WORD year, WORD month, WORD day)
{
    // The values are captured by copy, because the step runs inside the dialog after SetDate has
    // returned. The SYSTEMTIME may be a local, since the message is sent and not posted.
    return [=](HWND dialog)
    {
        SYSTEMTIME time = korrin_test::SystemTimeAt(year, month, day);
        SendDlgItemMessageA(dialog, id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    };
}

// A period for a whole market, without a client code. The dates are texts in the form DD.MM.YYYY.
CMarketPerm MarketPeriod(int market, const char* begin, const char* end)
{
    CMarketPerm period;
    period.m_marketId = market;
    period.m_beginDate = begin;
    period.m_endDate = end;
    return period;
}

// A period for one client code on a market. Here the market goes in through the constructor.
CMarketClientPerm ClientPeriod(int market, const char* code, const char* begin, const char* end)
{
    CMarketClientPerm period(market);
    period.m_clientCode = code;
    period.m_beginDate = begin;
    period.m_endDate = end;
    return period;
}

// Provides two markets, two market periods and one client period. The dialog writes into m_markets
// and m_clients on OK, so the tests read the outcome from these two members.
class PowerOfAttorney : public korrin_test::dialog_steps::OfflinePluginTest
{
protected:
    void SetUp() override
    {
        OfflinePluginTest::SetUp();
        m_info = m_plugin.GetPluginGlobalInfo();
        // The order of the rows matters: market 1 is the first entry of the period dialog's market
        // choice and market 2 the second, and the tests select by that index.
        auto* markets = new CCatalogMivoMarket(m_info, false);
        refcat_test::Rows rows;
        rows.Row(1, std::string("MOEX"), std::string("F1"));
        rows.Row(2, std::string("SPB"), std::string("F2"));
        ASSERT_TRUE(refcat_test::Load(*markets, rows));
        m_plugin.AddCatalog(markets);
        // The expiration-date option, not set.
        m_plugin.AddCatalog(new CCatalogAuthorityValidity(m_info));
        // Both lists carry the same user id, which has to survive when OK rewrites their periods.
        m_markets.m_userId = 600;
        m_markets.m_markets = {MarketPeriod(1, "01.01.2026", "31.12.2026"),
                               MarketPeriod(2, "01.02.2026", "01.03.2026")};
        m_clients.m_userId = 600;
        m_clients.m_clientPerms = {ClientPeriod(1, "C1", "05.01.2026", "05.06.2026")};
    }
    // Runs the list dialog. The period dialog opens inside it on Add or Edit, so a single list of
    // steps drives both, and the first OK or Cancel after such a click belongs to the inner one.
    INT_PTR Run(General& dialog, std::vector<Step> steps)
    {
        return RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps));
    }
    CGlobalInfo* m_info = nullptr;
    CInfoMarketsPerm m_markets;
    CInfoMarketsClientsPerm m_clients;
};

TEST_F(PowerOfAttorney, BothKindsOfPeriodsAreListedAndOkWaitsForAChange)
{
    General dialog(m_info, m_markets, m_clients);
    EXPECT_EQ(Run(dialog, {Look(
                               [](HWND d)
                               {
                                   // Higher market first, then by client code.
                                   EXPECT_EQ(Rows(GetDlgItem(d, General::IDC_LIST)),
                                             (std::vector<std::string>{"SPB||01.02.2026|01.03.2026",
                                                                       "MOEX||01.01.2026|31.12.2026",
                                                                       "MOEX|C1|05.01.2026|05.06.2026"}));
                                   // Nothing has been changed yet, so OK is off, while the
                                   // remove-all button is on because there are rows to remove.
                                   EXPECT_FALSE(Enabled(d, IDOK));
                                   EXPECT_TRUE(Enabled(d, General::IDC_REMOVE_ALL));
                               }),
                           EndWith(IDCANCEL)}),
              IDCANCEL);
    // After Cancel the caller's lists still have their one client period and two market periods.
    EXPECT_EQ(m_clients.m_clientPerms.size(), 1u);
    EXPECT_EQ(m_markets.m_markets.size(), 2u);
}

TEST_F(PowerOfAttorney, DatesAndDuplicatesAreCheckedByThePeriodDialog)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        const char* refusal; // null: accepted
    };
    std::vector<Case> cases;
    // A period of a single day is valid: begin and end may both be 5 January.
    cases.push_back({"equal dates",
                     {TypeInto(Period::IDC_CLIENT, "NEW"), SetDate(Period::IDC_BEGIN, 2026, 1, 5),
                      SetDate(Period::IDC_END, 2026, 1, 5)},
                     nullptr});
    // The end on 4 January lies one day before the begin, the smallest step that must be refused.
    cases.push_back({"a day earlier",
                     {TypeInto(Period::IDC_CLIENT, "NEW"), SetDate(Period::IDC_BEGIN, 2026, 1, 5),
                      SetDate(Period::IDC_END, 2026, 1, 4)},
                     "The parameters of dates are not correct! Change parameters of dates, please!"});
    // The market is left at its default, market 1, where code C1 already has a period. The late
    // end date keeps the date check from answering first.
    cases.push_back({"same code",
                     {TypeInto(Period::IDC_CLIENT, "C1"), SetDate(Period::IDC_END, 2030, 1, 1)},
                     "There is power of attorney with such client code! Change client code, please!"});
    // Without a client code the new period is a market period, and market 1 already has one.
    cases.push_back({"second market period",
                     {SetDate(Period::IDC_END, 2030, 1, 1)},
                     "There is power of attorney with such maket name! Change market name, please!"});
    for (Case& c : cases)
    {
        // Each case works on copies, so an accepted period cannot turn up as a duplicate in a
        // later case.
        CInfoMarketsPerm markets = m_markets;
        CInfoMarketsClientsPerm clients = m_clients;
        General dialog(m_info, markets, clients);
        // The order of the steps is Add, the case's own input and OK in the period dialog, then a
        // look at the list and Cancel there. A refusal puts two more steps in between.
        std::vector<Step> steps{ClickControl(General::IDC_ADD),
                                Look([](HWND d) { EXPECT_EQ(Text(d, Period::IDC_CLIENT), ""); })};
        steps.insert(steps.end(), c.steps.begin(), c.steps.end());
        steps.push_back(ClickControl(IDOK));
        if (c.refusal != nullptr)
        {
            // The expected answer must be in place before the dialog runs, because the message box
            // opens in the middle of the steps.
            ExpectMessageBox(IDOK, "Attention", c.refusal);
            // The client field is still visible, so the refusal left the period dialog open; the
            // next step cancels it to get back to the list.
            steps.push_back(Look([](HWND d) { EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, Period::IDC_CLIENT))); }));
            steps.push_back(EndWith(IDCANCEL));
        }
        // The step captures the case by reference, which holds because Run finishes within the
        // same round. Three periods exist at the start, so an accepted one makes four and also
        // turns OK on.
        steps.push_back(Look(
            [&](HWND d)
            {
                // Back in the list: a refused Add leaves it as it was.
                EXPECT_EQ(Rows(GetDlgItem(d, General::IDC_LIST)).size(), c.refusal == nullptr ? 4u : 3u) << c.name;
                EXPECT_EQ(Enabled(d, IDOK), c.refusal == nullptr) << c.name;
            }));
        steps.push_back(EndWith(IDCANCEL));
        Run(dialog, steps);
    }
}

TEST_F(PowerOfAttorney, ANewPeriodStartsOnTheFirstMarketAndTodayWhenNoOptionIsSet)
{
    SYSTEMTIME today{};
    // Taken in UTC. Only the date texts are compared below, so the time of day plays no part.
    GetSystemTime(&today);
    General dialog(m_info, m_markets, m_clients);
    Run(dialog,
        {ClickControl(General::IDC_ADD),
         Look(
             [&](HWND d)
             {
                 // A new period offers the choice of markets and hides the fixed market name;
                 // editing a stored period shows the name.
                 EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, Period::IDC_MARKETS)));
                 EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, Period::IDC_MARKET_NAME)));
                 EXPECT_EQ(Text(d, Period::IDC_MARKETS), "MOEX");
                 SYSTEMTIME end{};
                 SendDlgItemMessageA(d, Period::IDC_END, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&end));
                 EXPECT_EQ(dv::DateText(end), dv::DateText(today));
             }),
         [](HWND d)
         {
             // CB_SETCURSEL does not send CBN_SELCHANGE to the parent, so the step sends the
             // notification itself. Without it the dialog would not learn that index 1, market 2,
             // was chosen.
             SendDlgItemMessageA(d, Period::IDC_MARKETS, CB_SETCURSEL, 1, 0);
             SendMessageA(d, WM_COMMAND, MAKEWPARAM(Period::IDC_MARKETS, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(GetDlgItem(d, Period::IDC_MARKETS)));
         },
         TypeInto(Period::IDC_CLIENT, "X 9"), Look([](HWND d) { EXPECT_EQ(Text(d, Period::IDC_CLIENT), "X9"); }),
         SetDate(Period::IDC_BEGIN, 2026, 7, 1), SetDate(Period::IDC_END, 2026, 8, 1), ClickControl(IDOK),
         ClickControl(IDOK)});
    // The first of the two OK clicks closed the period dialog and the second the list, which wrote
    // the new period behind the existing one. The blank in "X 9" was already dropped in the field.
    ASSERT_EQ(m_clients.m_clientPerms.size(), 2u);
    EXPECT_EQ(m_clients.m_clientPerms[1].m_marketId, 2);
    EXPECT_EQ(m_clients.m_clientPerms[1].m_clientCode, "X9");
    EXPECT_EQ(m_clients.m_clientPerms[1].m_beginDate, "01.07.2026");
    EXPECT_EQ(m_clients.m_clientPerms[1].m_endDate, "01.08.2026");
}

TEST_F(PowerOfAttorney, AClearedCodeMovesItsPeriodToTheMarketPeriods)
{
    // Leaves market 1 without a market period. With the one from SetUp still there, clearing the
    // code would collide with it and be refused as a duplicate.
    m_markets.m_markets = {MarketPeriod(2, "01.02.2026", "01.03.2026")};
    General dialog(m_info, m_markets, m_clients);
    // Row 2 is MOEX C1 (SPB sorts first).
    EXPECT_EQ(Run(dialog,
                  {SelectRow(2), ClickControl(General::IDC_EDIT),
                   Look(
                       [](HWND d)
                       {
                           // For a stored period the market is shown as a fixed name.
                           EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, Period::IDC_MARKET_NAME)));
                           EXPECT_EQ(Text(d, Period::IDC_MARKET_NAME), "MOEX");
                           EXPECT_EQ(Text(d, Period::IDC_CLIENT), "C1");
                       }),
                   [](HWND d) { SetDlgItemTextA(d, Period::IDC_CLIENT, ""); }, ClickControl(IDOK), ClickControl(IDOK)}),
              IDOK);
    // The period has left the client list; it is not kept in both.
    EXPECT_TRUE(m_clients.m_clientPerms.empty());
    // In the working order: the client-code periods came first.
    ASSERT_EQ(m_markets.m_markets.size(), 2u);
    // The former C1 period, with its market and begin date unchanged, now stands before the period
    // of market 2.
    EXPECT_EQ(m_markets.m_markets[0].m_marketId, 1);
    EXPECT_EQ(m_markets.m_markets[0].m_beginDate, "05.01.2026");
    EXPECT_EQ(m_markets.m_markets[1].m_marketId, 2);
    // The user id stays, even though the client list itself is now empty.
    EXPECT_EQ(m_clients.m_userId, 600);
}

TEST_F(PowerOfAttorney, EditingAStoredPeriodWithoutChangingItsKeyNeverReportsADuplicate)
{
    General dialog(m_info, m_markets, m_clients);
    // Row 1 is the market period of market 2. Its market and empty code stay as they are and only
    // the end date changes, so the duplicate check must not count the period being edited as its
    // own double.
    EXPECT_EQ(
        Run(dialog, {SelectRow(1), ClickControl(General::IDC_EDIT), SetDate(Period::IDC_END, 2027, 1, 1),
                     ClickControl(IDOK), Look([](HWND d) { EXPECT_TRUE(Enabled(d, IDOK)); }), ClickControl(IDOK)}),
        IDOK);
    // Still two: the edit replaced the period and did not add another.
    EXPECT_EQ(m_markets.m_markets.size(), 2u);
}

TEST_F(PowerOfAttorney, WithoutAMarketANewPeriodCannotBeAccepted)
{
    // No markets at all: the period keeps the placeholder.
    m_plugin.GetMarketsCatalog(nullptr, nullptr);
    // Looked up by its table name, then cast to the concrete class that Load needs for feeding it
    // a reply.
    auto* markets = dynamic_cast<CCatalogMivoMarket*>(m_plugin.FindCatalogByTable(CCatalogMivoMarket::TABLE_NAME));
    ASSERT_NE(markets, nullptr);
    // An empty reply takes the place of the two markets loaded in SetUp.
    ASSERT_TRUE(refcat_test::Load(*markets, refcat_test::Rows()));
    General dialog(m_info, m_markets, m_clients);
    // The typed code shows that the missing market alone keeps OK off. After Cancel the list still
    // has its three periods, and removing them all counts as a change that the final OK can save.
    Run(dialog, {ClickControl(General::IDC_ADD), TypeInto(Period::IDC_CLIENT, "Z"),
                 Look([](HWND d) { EXPECT_FALSE(Enabled(d, IDOK)); }), EndWith(IDCANCEL),
                 Look(
                     [](HWND d)
                     {
                         EXPECT_EQ(Rows(GetDlgItem(d, General::IDC_LIST)).size(), 3u);
                         EXPECT_FALSE(Enabled(d, IDOK));
                     }),
                 ClickControl(General::IDC_REMOVE_ALL),
                 Look(
                     [](HWND d)
                     {
                         EXPECT_TRUE(Rows(GetDlgItem(d, General::IDC_LIST)).empty());
                         EXPECT_FALSE(Enabled(d, General::IDC_REMOVE_ALL));
                     }),
                 ClickControl(IDOK)});
    // OK with nothing left in the list empties both of the caller's lists.
    EXPECT_TRUE(m_markets.m_markets.empty());
    EXPECT_TRUE(m_clients.m_clientPerms.empty());
}

TEST(PowerOfAttorneyDates, DateTextsRoundTripAndShortTextsReadAsZero)
{
    const SYSTEMTIME date = korrin_test::SystemTimeAt(2026, 3, 7);
    // Day and month are padded to two digits, so the text is ten characters long and DateOf can
    // read it back.
    EXPECT_EQ(dv::DateText(date), "07.03.2026");
    const SYSTEMTIME back = dv::DateOf("07.03.2026");
    EXPECT_EQ(back.wYear, 2026);
    EXPECT_EQ(back.wMonth, 3);
    EXPECT_EQ(back.wDay, 7);
    // Six characters instead of ten: the text is not read as a date, and the year comes back as 0.
    EXPECT_EQ(dv::DateOf("7.3.26").wYear, 0);
    // Neither the placeholder nor -1 counts as a market, and without a real market a period cannot
    // be accepted.
    EXPECT_FALSE(dv::IsRealMarket(dv::kPlaceholderMarket));
    EXPECT_FALSE(dv::IsRealMarket(-1));
}
} // namespace
