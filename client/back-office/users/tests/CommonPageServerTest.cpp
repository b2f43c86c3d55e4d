// The user dialog and the "Common rights" page against the real server:
// commonpage_server_test.sh starts hestor with user 42 "Petrov Ivan" of
// organisation "Acme" (7101), user 44 "Ivanov Ivan Petrovich" of the same
// organisation and runs this with COMMON_SERVER_PHASE=common; elsewhere it
// is skipped. Renaming 42 to Ivanov Ivan Petrovich finds the person through
// "CheckUniqueness" and asks; a name nobody has goes through unasked. The
// card of 42 shows the server's default end of the power of attorney and
// keeps its letters by the boxes; adding trade role 12 to it merges the
// role's rights into the card, adding role 50 beside it is refused.
#include "common/catalogs/CatalogAuthorityValidity.h"
#include "tests/CardServerSupport.h"
#include "tests/NameDialogSupport.h"
#include "users/CommonPage.h"
#include "users/DlgEditUserAndOrganization.h"
#include "users/DlgUser.h"

#include "ServerTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

using namespace korrin_test;
using namespace korrin::card;
using server_test::Env;
using win32ui::testing::ClickControl;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::RunModal;

namespace
{
// How many GetTable requests of the table the server logged.
int LoggedTableReads(const std::string& table)
{
    std::ifstream log(Env("KORRIN_HESTOR_LOG"));
    const std::string mark = "New Request. Function[GetTable]";
    int count = 0;
    for (std::string line; std::getline(log, line);)
        if (line.find(mark) != std::string::npos && line.find("TableName[" + table + "]") != std::string::npos)
            ++count;
    return count;
}

int LoggedPersonChecks()
{
    return LoggedTableReads("PERSONS");
}

int WaitForPersonChecks(int atLeast)
{
    int count = 0;
    for (int look = 0; look < 500 && (count = LoggedPersonChecks()) < atLeast; ++look)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return count;
}

Mivo::CInfoUser Petrov()
{
    Mivo::CInfoUser user(42);
    std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "%s", "Petrov");
    std::snprintf(user.Person.Name.FirstName, sizeof user.Person.Name.FirstName, "%s", "Ivan");
    user.Person.OrgId = 7101;
    user.Person.OrgCode = 7101;
    std::snprintf(user.Person.OrgName, sizeof user.Person.OrgName, "%s", "Acme");
    return user;
}

class CommonPageServer : public CardServerTest
{
protected:
    void SetUp() override { StartOnServer("COMMON_SERVER_PHASE", "commonpage_server_test.sh"); }

    // The users catalog with the card of user 42, its first replies in.
    CDlgUser* OpenCard42()
    {
        OpenCard();
        if (HasFatalFailure() || !card->SetInfo(reinterpret_cast<const void*>(std::intptr_t{42}), false))
            return nullptr;
        DeliverUntil([this] { return card->IsLoaded(TYPE_USER_EI); });
        return card;
    }
};
} // namespace

TEST_F(CommonPageServer, ANamesakeInTheSameOrganisationIsAskedAboutAndNoGoesBack)
{
    if (Stopped())
        return;
    Mivo::CInfoUser user = Petrov();
    const int before = LoggedPersonChecks();
    CDlgEditUserAndOrganization dialog(plugin.GetPluginGlobalInfo(), false, &user);
    ExpectMessageBox(IDNO, "Attention!",
                     "User Ivanov Ivan Petrovich (UID=42) already exist. He is from company Acme. Do you want to "
                     "continue Yes/No ?");
    const INT_PTR result =
        korrin_test::name_dialog::TypeNamesAndGoBack(dialog,
                                                     [](HWND modal)
                                                     {
                                                         using namespace korrin::useredit;
                                                         SetDlgItemTextA(modal, IDC_LAST_NAME, "Ivanov");
                                                         SetDlgItemTextA(modal, IDC_MIDDLE_NAME, "Petrovich");
                                                     });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_STREQ(user.Person.Name.LastName, "Petrov");
    EXPECT_EQ(WaitForPersonChecks(before + 1), before + 1);

    // A name nobody of Acme has: no question, the names are taken.
    CDlgEditUserAndOrganization unique(plugin.GetPluginGlobalInfo(), false, &user);
    EXPECT_EQ(RunModal([&] { return unique.DoModal(nullptr); },
                       {[](HWND modal) { SetDlgItemTextA(modal, korrin::useredit::IDC_LAST_NAME, "Sidorov"); },
                        ClickControl(IDOK)}),
              IDOK);
    EXPECT_STREQ(user.Person.Name.LastName, "Sidorov");
    EXPECT_EQ(WaitForPersonChecks(before + 2), before + 2);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(CommonPageServer, TheCardShowsTheDefaultEndDateAndKeepsItsLettersByTheBoxes)
{
    if (Stopped())
        return;
    CDlgUser* card = OpenCard42();
    ASSERT_NE(card, nullptr);
    HWND page = card->PageWindow(PAGE_COMMON);
    ASSERT_NE(page, nullptr);

    // No end of the power of attorney: the server's default end.
    CCatalogAuthorityValidity* validity = plugin.GetAuthorityValidityCatalog(false);
    ASSERT_NE(validity, nullptr);
    SYSTEMTIME expected{};
    ASSERT_TRUE(korrin::common::ParseDayText(validity->GetCurrent().m_dateEnd, expected))
        << validity->GetCurrent().m_dateEnd;
    SYSTEMTIME shown{};
    ASSERT_EQ(SendDlgItemMessageA(page, IDC_EXPIRATION_DATE, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)),
              GDT_VALID);
    EXPECT_EQ(std::vector<int>({shown.wYear, shown.wMonth, shown.wDay}),
              std::vector<int>({expected.wYear, expected.wMonth, expected.wDay}));
    // Shown, not taken: the card has nothing to save.
    EXPECT_FALSE(card->IsChanged(nullptr, nullptr));

    // "Beta tester": checked adds 'z' once, unchecked removes it.
    auto click = [page](int id, UINT state)
    {
        CheckDlgButton(page, id, state);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    };
    click(3090, BST_CHECKED);
    click(3090, BST_CHECKED);
    EXPECT_STREQ(card->EditedRecord()->Mode, "rsz");
    click(3090, BST_UNCHECKED);
    click(2219, BST_UNCHECKED);
    EXPECT_STREQ(card->EditedRecord()->Mode, "rs");

    // A group typed with blanks (typing leaves no list item selected) is
    // kept without them.
    SendDlgItemMessageA(page, IDC_MSG_GROUP, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetDlgItemTextA(page, IDC_MSG_GROUP, "  G1  ");
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_MSG_GROUP, CBN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_MSG_GROUP)));
    EXPECT_EQ(card->WorkingMsgGroup(), "G1");
    char shownGroup[32] = {};
    GetDlgItemTextA(page, IDC_MSG_GROUP, shownGroup, sizeof shownGroup);
    EXPECT_STREQ(shownGroup, "G1");
}

TEST_F(CommonPageServer, ATradeRoleMergesItsRightsIntoTheCardAConflictingOneIsRefused)
{
    if (Stopped())
        return;
    CDlgUser* card = OpenCard42();
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(card->TradeRolesPage().HasRoles());
    const int before = LoggedTableReads("PERMS_INFO");
    card->TradeRolesPage().AddRole(card->GetHwnd(), 12);
    EXPECT_EQ(card->TradeRolesPage().Roles(), std::set<int>{12});
    const auto& perms = card->WorkingSecPerm().m_classPerms;
    ASSERT_EQ(perms.count(4), 1u) << "the merged rights did not reach the card";
    EXPECT_EQ(perms.at(4).m_perms, "C");
    EXPECT_EQ(card->WorkingSecFirm().m_firms.at(4).m_firmId, "F4");
    for (int look = 0; look < 500 && LoggedTableReads("PERMS_INFO") <= before; ++look)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(LoggedTableReads("PERMS_INFO"), before);

    ExpectMessageBox(IDOK, "Error adding role",
                     "Cause error when merging trade roles. Possible reason: DB data corruption. To fix the problem "
                     "have to re-save trade role (#50) and try again.");
    card->TradeRolesPage().AddRole(card->GetHwnd(), 50);
    EXPECT_EQ(card->TradeRolesPage().Roles(), std::set<int>{12});
    EXPECT_EQ(card->WorkingSecPerm().m_classPerms.at(4).m_perms, "C");
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}
