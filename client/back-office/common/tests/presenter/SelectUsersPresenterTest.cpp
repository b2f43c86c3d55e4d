// The user selection dialog as an administrator sees it under the
// presenter: a page of found users in its list with the navigation bar
// below, each cell's and the bar's peers showing the model's texts, a QTest
// click on the bar's next-page peer reaching the model as the same command,
// and a screenshot of the dialog for people to look at. No server can run
// in this program: the dialog's search runs on its worker thread over a
// fixed list of 25 users.
#include "common/catalogs/CatalogMivoUsers.h"
#include "common/pickers/DlgSelectUsers.h"
#include "tests/presenter/OfflinePluginSupport.h"

#include <rowvane.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using korrin_presenter::ModelText;

using namespace korrin::selectusers;

const char* const kLastNames[] = {
    "Ivanov",   "Petrova",   "Sidorov",  "Smirnova", "Kuznetsov", "Popova",   "Vasiliev", "Sokolova", "Mikhailov",
    "Novikova", "Fedorov",   "Morozova", "Volkov",   "Alekseeva", "Lebedev",  "Semenova", "Egorov",   "Pavlova",
    "Kozlov",   "Stepanova", "Nikolaev", "Orlova",   "Andreev",   "Makarova", "Zakharov"};
const char* const kFirstNames[] = {"Ivan", "Anna", "Oleg", "Maria", "Pavel"};

// The dialog over a fixed list as the server would page it.
class FixtureUsersDialog : public CDlgSelectUsers
{
public:
    FixtureUsersDialog(CGlobalInfo* info, int userId, std::vector<int32_t> users)
        : CDlgSelectUsers(info, userId, nullptr), m_users(std::move(users))
    {
    }
    ~FixtureUsersDialog() override { WaitForSearch(); }

protected:
    void Search(const std::string&, const std::string&, uint32_t firstIndex, int32_t& total,
                std::vector<int32_t>& ids) override
    {
        const std::size_t page = CDlgPaginator::GetPageSize();
        total = static_cast<int32_t>(m_users.size());
        const std::size_t end = std::min<std::size_t>(m_users.size(), firstIndex + page);
        if (ids.size() < end)
            ids.resize(end, 0);
        for (std::size_t i = firstIndex; i < end; ++i)
            ids[i] = m_users[i];
    }

private:
    std::vector<int32_t> m_users;
};

class PagedMivo : public korrin_test::TestMivo
{
public:
    void SetPageSize(int size) { m_pageSize = size; }
};

class SelectUsersPresenter : public korrin_presenter::OfflinePluginPresenter<PagedMivo>
{
protected:
    void SetUp() override
    {
        OfflinePluginPresenter::SetUp();
        plugin_->SetPageSize(10);
        CCatalogMivoUsers* users = plugin_->GetUsersCatalog(1);
        ASSERT_NE(users, nullptr);
        for (int i = 0; i < 25; ++i)
        {
            Mivo::CInfoUser user(1001 + i);
            std::strcpy(user.Person.Name.LastName, kLastNames[i]);
            std::strcpy(user.Person.Name.FirstName, kFirstNames[i % 5]);
            std::strcpy(user.Person.Name.MiddleName, i % 2 == 0 ? "Petrovich" : "Ivanovna");
            users->Store().Put(user.UserId, i, user);
            ids_.push_back(user.UserId);
        }
        users->SetDataLoaded(true);
    }

    // Waits for the dialog's search and lets its refresh tick show the page.
    static void ShowSearched(CDlgSelectUsers& dialog)
    {
        for (int i = 0; i < 3000 && dialog.IsSearching(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        win32ui::testing::AdvanceClock(kRefreshDelayMs);
        Pump();
    }

    std::vector<int32_t> ids_;
};

TEST_F(SelectUsersPresenter, APageOfUsersWithItsNavigationBarAndAClickOnTheNextPage)
{
    FixtureUsersDialog dialog(plugin_->GetPluginGlobalInfo(), 1003, ids_);
    const INT_PTR result =
        RunWithSteps([&] { return dialog.DoModal(nullptr); },
                     {[&](HWND) { ShowSearched(dialog); },
                      [&](HWND modal)
                      {
                          HWND list = GetDlgItem(modal, kList);
                          auto* view = PeerAs<QTableView>(list);
                          ASSERT_NO_FATAL_FAILURE(korrin_presenter::ExpectPeerShowsList(view, list, 10));
                          // The bar's peers show the model's texts.
                          HWND bar = dialog.Paginator().GetHwnd();
                          ASSERT_NE(bar, nullptr);
                          HWND status = GetDlgItem(bar, korrin::paginator::kStatusLine);
                          EXPECT_EQ("User ID: 1001 - 1010   (Total: 25)", ModelText(status));
                          auto* statusPeer = PeerAs<QLabel>(status);
                          ASSERT_NE(statusPeer, nullptr);
                          EXPECT_EQ(statusPeer->text(), QString::fromStdString(ModelText(status)));
                          auto* page = PeerAs<QLineEdit>(GetDlgItem(bar, korrin::paginator::kPageField));
                          ASSERT_NE(page, nullptr);
                          EXPECT_EQ(page->text(), "1");
                          Shot(modal, "user-selection");
                      },
                      [&](HWND)
                      {
                          HWND bar = dialog.Paginator().GetHwnd();
                          auto* next = PeerAs<QAbstractButton>(GetDlgItem(bar, korrin::paginator::kNextButton));
                          ASSERT_NE(next, nullptr);
                          EXPECT_EQ(next->text(), ">");
                          QTest::mouseClick(next, Qt::LeftButton);
                          Pump();
                          EXPECT_EQ(1, dialog.Paginator().GetPage());
                      },
                      [&](HWND) { ShowSearched(dialog); },
                      [&](HWND modal)
                      {
                          HWND status = GetDlgItem(dialog.Paginator().GetHwnd(), korrin::paginator::kStatusLine);
                          EXPECT_EQ("User ID: 1011 - 1020   (Total: 25)", ModelText(status));
                          HWND list = GetDlgItem(modal, kList);
                          EXPECT_EQ(1011, static_cast<int>(GetUserDataByCurrentRow(list, GetNFixedRows(list))));
                          Shot(modal, "user-selection-page-2");
                          EndDialog(modal, IDCANCEL);
                      }});
    EXPECT_EQ(result, IDCANCEL);
}
} // namespace
