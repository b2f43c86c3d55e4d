// The active users' panel and filter on the window model: the fields of
// one connection, the connection kinds, the row filter and the filter
// dialog's buttons, which the catalog follows 50 ms later.
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/UsersCatalogTestSupport.h"

#include "users/catalog/DlgActiveUsers.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Drives the active users' panel and filter through a small catalog whose two dialogs are
// subclasses with scripted names and choices. The fixture opens that catalog before each test, and
// the catalog creates a dialog when it is first asked for, provided its list window exists.
// Connection builds the records that go to the panel and to the static row rule. A button press
// enters the filter dialog through OnCommand, changes the chosen user at once, and reaches the
// catalog's Filter only after the test clock moves on and messages are pumped. The scripted name
// belongs to USER, so most expected texts depend on that one id.
constexpr int USER = 600;

// The kind goes into State, and a libraryOpened of 0 means the library was never opened. The
// connect time is fixed, so the tests can expect "04.03.2026" and "05:06:07" as literals.
Mivo::CInfoActiveUser Connection(int userId, int kind, const std::string& library, long libraryOpened)
{
    Mivo::CInfoActiveUser user(userId);
    user.State = kind;
    user.Address = "10.1.2.3";
    user.ConnectTime = FileTime(users_test::Moment(2026, 3, 4, 5, 6, 7));
    user.DealerLibrary = library;
    user.DealerLibraryOpenTime = FileTime(libraryOpened);
    return user;
}

// Knows a name for USER alone. Showing user 601 after 600 therefore has to blank the name field,
// which reveals text left over from the previous record.
class NamedPanel : public CDlgActiveUsers
{
public:
    using CDlgActiveUsers::CDlgActiveUsers;

protected:
    std::string FullName(int userId) const override { return userId == USER ? "Ivanov Ivan" : std::string(); }
};

// The choice is always accepted here, so whether the filter takes the new user depends on the
// local lookup, which the known flag controls.
class ScriptedFilter : public CDlgActiveUsersFilter
{
public:
    using CDlgActiveUsersFilter::CDlgActiveUsersFilter;

    int chosen = USER;
    bool known = true;
    int choices = 0;

protected:
    bool ChooseUser(int, int& user) override
    {
        ++choices;
        user = chosen;
        return true;
    }
    bool FindLocalUser(int, std::string& fullName) const override
    {
        // The name is filled in even when the answer is false, so the caller must go by the result
        // and not by whether a text came back.
        fullName = "Ivanov Ivan";
        return known;
    }
};

class ActiveUsers : public TCatalogBase<Mivo::CInfoActiveUser, 65, 40350>
{
public:
    ActiveUsers(CGlobalInfo* info, bool) : TCatalogBase(info, 65, nullptr, false, false) {}

    CDlgCatalog* GetDlgEdit() override
    {
        // The member is set before the base method runs, so the base finds this panel in place.
        // Without a list window nothing is created here.
        if (!m_dlgEdit && ListWindow())
            m_dlgEdit = new NamedPanel(this, m_request, m_globalInfo);
        return CCatalog::GetDlgEdit();
    }
    CDlgFilters* GetDlgFilters() override
    {
        // The same order as for the panel. The test's dynamic_cast to ScriptedFilter succeeds only
        // if the base hands back the dialog made here.
        if (!m_dlgFilters && ListWindow())
            m_dlgFilters = new ScriptedFilter(this, m_globalInfo);
        return CCatalog::GetDlgFilters();
    }
    bool Filter(const char* text, INT_PTR parameter) override
    {
        // A null text is recorded as an empty string, because a std::string cannot be built from a
        // null pointer. The call is noted before the base filters.
        filtered.push_back(text ? text : "");
        return TCatalogBase::Filter(text, parameter);
    }
    std::vector<std::string> filtered;
};

class ActiveUsersPanel : public template_test::OneCatalogTest<template_test::HostedPluginTest, ActiveUsers>
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the catalog
        // without checking it again.
        ASSERT_TRUE(OpenCatalog(false));
    }
    static std::string Text(HWND dialog, int id)
    {
        // The zeroed buffer makes an empty control read as "". Texts longer than 255 characters
        // are cut.
        char text[256] = {};
        GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }
};

TEST(ActiveUsersKinds, EachKindHasItsName)
{
    // 0 and 1 are the named kinds; 7 and -1 lie on either side of them and must both fall back to
    // "Undefined".
    const std::pair<int, const char*> cases[] = {{0, "Tarvel"}, {1, "MDealerAPI"}, {7, "Undefined"}, {-1, "Undefined"}};
    for (const auto& [kind, name] : cases)
        EXPECT_EQ(CDlgActiveUsers::KindText(kind), name) << kind;
}

TEST_F(ActiveUsersPanel, AConnectionIsShownReadOnlyWithItsLibraryTimesOnlyWhenOpened)
{
    CDlgCatalog* panel = catalog->GetDlgEdit();
    ASSERT_NE(panel, nullptr);
    HWND d = panel->GetHwnd();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, 3869), "User ID");
    EXPECT_EQ(Text(d, 3887), "Deal. Lib. open time");

    const Mivo::CInfoActiveUser never = Connection(USER, 7, "", 0);
    ASSERT_TRUE(panel->SetInfo(static_cast<const IDomain*>(&never), true));
    EXPECT_EQ(Text(d, CDlgActiveUsers::IDC_USER_ID), "600");
    EXPECT_EQ(Text(d, CDlgActiveUsers::IDC_FULL_NAME), "Ivanov Ivan");
    EXPECT_EQ(Text(d, CDlgActiveUsers::IDC_ADDRESS), "10.1.2.3");
    EXPECT_EQ(Text(d, CDlgActiveUsers::IDC_DATE), "04.03.2026");
    EXPECT_EQ(Text(d, CDlgActiveUsers::IDC_TIME), "05:06:07");
    EXPECT_EQ(Text(d, CDlgActiveUsers::IDC_KIND), "Undefined");
    EXPECT_EQ(Text(d, CDlgActiveUsers::IDC_LIBRARY_DATE), "");
    EXPECT_EQ(Text(d, CDlgActiveUsers::IDC_LIBRARY_TIME), "");

    // Reuses the first record's connect time as the library time, so the library date must come
    // out as 04.03.2026 too. User 601 has no name in NamedPanel.
    const Mivo::CInfoActiveUser opened = Connection(601, 1, "limits.lua", FileTime(never.ConnectTime).ToInt64());
    ASSERT_TRUE(panel->SetInfo(static_cast<const IDomain*>(&opened), true)) << "the panel never holds changes";
    EXPECT_EQ(Text(d, CDlgActiveUsers::IDC_FULL_NAME), "");
    EXPECT_EQ(Text(d, CDlgActiveUsers::IDC_KIND), "MDealerAPI");
    EXPECT_EQ(Text(d, CDlgActiveUsers::IDC_LIBRARY), "limits.lua");
    EXPECT_EQ(Text(d, CDlgActiveUsers::IDC_LIBRARY_DATE), "04.03.2026");

    // A null record empties the fields instead of leaving the last connection on show.
    ASSERT_TRUE(panel->SetInfo(nullptr, true));
    EXPECT_EQ(Text(d, CDlgActiveUsers::IDC_USER_ID), "");
}

// One row of the filter table: a filterUser of -1 and an empty text each switch their own
// condition off.
struct PassCase
{
    const char* name;
    int filterUser;
    const char* text;
    bool passes;
};

TEST(ActiveUsersFilterRule, ARowPassesByUserAndBySubstring)
{
    // The texts to find come from this row: kind 0 reads "Tarvel", so "TARVEL" matches only if
    // case is ignored, and "04.03" is part of "04.03.2026". In the last case the name matches but
    // 601 is not 600, so the row fails.
    const Mivo::CInfoActiveUser row = Connection(USER, 0, "limits", 0);
    const PassCase cases[] = {
        {"no filter", -1, "", true},
        {"its own user", USER, "", true},
        {"another user", 601, "", false},
        {"by the full name", -1, "IVANOV", true},
        {"by the address", -1, "10.1", true},
        {"by the date", -1, "04.03", true},
        {"by the kind", -1, "TARVEL", true},
        {"by the id", -1, "600", true},
        {"by the library", -1, "LIMITS", true},
        {"nowhere", -1, "PETROV", false},
        {"both must hold", 601, "IVANOV", false},
    };
    for (const PassCase& c : cases)
        EXPECT_EQ(CDlgActiveUsersFilter::Passes(c.filterUser, c.text, row, "Ivanov Ivan"), c.passes) << c.name;
}

TEST_F(ActiveUsersPanel, TheFilterButtonsSetTheUserAndRefillTheList)
{
    auto* filter = dynamic_cast<ScriptedFilter*>(catalog->GetDlgFilters());
    ASSERT_NE(filter, nullptr);
    HWND d = filter->GetHwnd();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, CDlgActiveUsersFilter::IDC_CLEAR), "Clear");

    filter->OnCommand(CDlgActiveUsersFilter::IDC_CHOOSE, nullptr, BN_CLICKED);
    EXPECT_EQ(filter->GetUserId(), USER);
    EXPECT_EQ(Text(d, CDlgActiveUsersFilter::IDC_USER), "(UID 600) Ivanov Ivan");
    EXPECT_EQ(*static_cast<const int*>(filter->GetInfo()), USER);
    // The clock has to pass the delay before the pump, which then delivers what has come due.
    win32ui::testing::AdvanceClock(50);
    win32ui::testing::PumpMessages();
    EXPECT_FALSE(catalog->filtered.empty()) << "the list follows 50 ms later";

    // A user the local store does not hold leaves the filter as it was.
    filter->known = false;
    // With the lookup failing, 601 must not replace 600.
    filter->chosen = 601;
    filter->OnCommand(CDlgActiveUsersFilter::IDC_CHOOSE, nullptr, BN_CLICKED);
    EXPECT_EQ(filter->GetUserId(), USER);

    filter->OnCommand(CDlgActiveUsersFilter::IDC_NO_USER, nullptr, BN_CLICKED);
    EXPECT_EQ(filter->GetUserId(), -1);
    EXPECT_EQ(Text(d, CDlgActiveUsersFilter::IDC_USER), "");

    // Text and user are both set so that Clear has two things to undo. The lookup must succeed
    // again first, otherwise the user would still be -1 and the checks after Clear would prove
    // nothing about it.
    SetDlgItemTextA(d, IDC_FILTER_TEXT, "IVAN");
    filter->known = true;
    filter->chosen = USER;
    filter->OnCommand(CDlgActiveUsersFilter::IDC_CHOOSE, nullptr, BN_CLICKED);
    filter->OnCommand(CDlgActiveUsersFilter::IDC_CLEAR, nullptr, BN_CLICKED);
    EXPECT_EQ(Text(d, IDC_FILTER_TEXT), "");
    EXPECT_EQ(filter->GetUserId(), -1);
    EXPECT_EQ(Text(d, CDlgActiveUsersFilter::IDC_USER), "");
}

TEST_F(ActiveUsersPanel, WhileDisconnectedEveryControlOfTheFilterIsDisabled)
{
    CDlgFilters* filter = catalog->GetDlgFilters();
    ASSERT_NE(filter, nullptr);
    HWND d = filter->GetHwnd();
    // 0 reports the lost connection and 1, further down, its return.
    filter->OnConnectionEvent(0);
    int children = 0;
    for (HWND child = GetWindow(d, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT), ++children)
        EXPECT_FALSE(IsWindowEnabled(child)) << GetDlgCtrlID(child);
    // The loop checks nothing when the dialog has no children, so at least six are required.
    EXPECT_GT(children, 5);
    filter->OnConnectionEvent(1);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, CDlgActiveUsersFilter::IDC_CHOOSE)));
}
} // namespace
