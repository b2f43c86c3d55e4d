// The users catalog window as an administrator sees it under the presenter:
// its filter panel over one page of a 25-user list with the page bar under
// the list, each cell's peer showing the model's own text, a click on a
// row's peer selecting that user in the model, and a screenshot of the
// window for people to look at.
#include "tests/presenter/CatalogPresenterSupport.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"

#include <rowvane.h>

#include <QTableView>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* FRAME_CLASS = "AfxKorrinUsersFrame";
constexpr const char* FRAME_TITLE = "Users";
constexpr const char* LAST_NAMES[] = {"Abramov", "Belova", "Vasiliev", "Grigorieva", "Dmitriev",
                                      "Egorova", "Zhukov", "Zaitseva", "Ivanov",     "Kozlova"};
constexpr const char* FIRST_NAMES[] = {"Anton", "Irina", "Pavel", "Olga", "Sergei"};

class PagedMivo : public korrin_test::TestMivo
{
public:
    void SetPageSize(int size) { m_pageSize = size; }
};

class UsersCatalogPresenter : public korrin_presenter::CatalogFramePresenter<PagedMivo, CCatalogMivoUsers>
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenFrame(FRAME_CLASS, FRAME_TITLE));
        StartPlugin();
        plugin_->SetPageSize(10);

        // Offline: the catalog's own page request finds no server, so the
        // page the server would send is put in place as its reply would.
        catalog_ = std::make_unique<CCatalogMivoUsers>(plugin_->GetPluginGlobalInfo(), 1);
        std::vector<int> ids;
        for (int i = 0; i < 25; ++i)
        {
            Mivo::CInfoUser user(1001 + i);
            std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "%s", LAST_NAMES[i % 10]);
            std::snprintf(user.Person.Name.FirstName, sizeof user.Person.Name.FirstName, "%s", FIRST_NAMES[i % 5]);
            std::snprintf(user.Person.Name.MiddleName, sizeof user.Person.Name.MiddleName, "%s",
                          i % 2 == 0 ? "Petrovich" : "Ivanovna");
            std::snprintf(user.Login, sizeof user.Login, "user%02d", i + 1);
            std::snprintf(user.Mode, sizeof user.Mode, "%s", i % 7 == 3 ? "ls" : (i % 9 == 4 ? "s$" : "s"));
            std::snprintf(user.Info, sizeof user.Info, "%s", i % 3 == 0 ? "branch office" : "");
            user.Person.OrgCode = 100 + i % 3;
            std::snprintf(user.Person.OrgName, sizeof user.Person.OrgName, "%s",
                          i % 3 == 0 ? "North Broker" : "Capital Trust");
            user.LastLogin =
                LastLoginInfo(SYSTEMTIME{}, true, std::string(),
                              i % 4 == 0 ? "10.0.3." + std::to_string(i + 10) : std::string(), 1, false, 0, true);
            catalog_->Store().Put(user.UserId, i, user);
            ids.push_back(user.UserId);
        }
        catalog_->SetUserIds(ids, 25);
        catalog_->SetDataLoaded(true);

        ASSERT_TRUE(ShowCatalog(FRAME_TITLE));
        LayListUnderFilters(false);
        catalog_->Fill();
        ShowFrame();
    }

    UsersCatalogPresenter()
    {
        width_ = 1500;
        height_ = 640;
    }
};

TEST_F(UsersCatalogPresenter, TheWindowShowsOnePageOfUsersAsTheModelDoes)
{
    QTableView* view = ListPeer();
    ASSERT_NO_FATAL_FAILURE(korrin_presenter::ExpectPeerShowsList(view, List(), 10));
    ASSERT_GE(view->model()->columnCount(), 15);
    // The page bar under the list tells where the page stands.
    HWND bar = catalog_->Paginator().GetHwnd();
    ASSERT_NE(bar, nullptr);
    char status[128] = {};
    GetDlgItemTextA(bar, korrin::paginator::kStatusLine, status, sizeof status);
    EXPECT_STREQ(status, "User ID: 1001 - 1010   (Total: 25)");
    Shot(frame_, "users-catalog");
}

TEST_F(UsersCatalogPresenter, AClickOnARowPeerSelectsThatUser)
{
    QTableView* view = ListPeer();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickCellPeer(3, 2));
    const auto selected = reinterpret_cast<std::intptr_t>(GetSelectedObject(List()));
    ASSERT_NE(selected, 0);
    // The selected user's identifier is the peer's text of that row.
    int idColumn = -1;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        if (view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == "User ID")
            idColumn = column;
    ASSERT_GE(idColumn, 0) << "no \"User ID\" column";
    EXPECT_EQ(QString::number(selected), view->model()->index(3, idColumn).data(Qt::DisplayRole).toString());
    Shot(frame_, "users-catalog-selected");
}

// The window in either language at the sizes a person starts with: the
// program's first size and the smallest screen it is meant for. Every text
// of the filter panel and the user card fits its control, and the list keeps
// its rows (the layout check of the shot).
class UsersCatalogLayout : public korrin_presenter::LayoutCases<UsersCatalogPresenter>
{
};

TEST_P(UsersCatalogLayout, EveryTextFitsAndTheListShowsItsRows)
{
    ASSERT_NE(ListPeer(), nullptr);
    EXPECT_EQ(ListPeer()->model()->rowCount(), 10);
    Shot(frame_, "users-catalog-" + korrin_presenter::CaseName(GetParam(), "-"));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, UsersCatalogLayout, korrin_presenter::kWindowCases,
                         korrin_presenter::CaseTestName);
} // namespace
