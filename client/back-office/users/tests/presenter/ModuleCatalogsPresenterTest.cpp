// The client modules catalog window as an administrator sees it under the
// presenter: four client modules (and a technological one it leaves out)
// in the table's list, each cell's peer showing the model's own text; a
// click on a row's peer reaches the model as the list's selection notice;
// and a screenshot of the window for people to look at.
#include "tests/presenter/CatalogPresenterSupport.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "users/catalog/CatalogUserMivoModules.h"
#include "common/panels/DlgMivoModules.h"
#include "tests/KorrinTestSupport.h"

#include "velcore/requests/RequestInfo.h"

#include <rowvane.h>

#include <QTableView>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
constexpr const char* FRAME_CLASS = "AfxKorrinModulesFrame";
constexpr const char* FRAME_TITLE = "Client modules";

class ModuleCatalogsPresenter : public korrin_presenter::CatalogFramePresenter<korrin_test::TestMivo, CCatalogUserMivoModules>
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenFrame(FRAME_CLASS, FRAME_TITLE));
        ConnectPlugin();

        catalog_ = std::make_unique<CCatalogUserMivoModules>(plugin_->GetPluginGlobalInfo(), -1);
        plugin_->AddCatalog(catalog_.get());
        // The three replies of the chain, as they arrive.
        CAlert modules;
        AddRow(modules, 1905, 1072, 0, std::string("Terminal"), std::string("Trading terminal"));
        AddRow(modules, 3001, 7, 0, std::string("Charts"), std::string("Charts and indicators"));
        AddRow(modules, 3001, 8, 0, std::string("News"), std::string("News feed plugin"));
        AddRow(modules, 1607, 12, 0, std::string("Quotes"), std::string("Quotes component"));
        AddRow(modules, 1607, 9, 1, std::string("Gate"), std::string("Exchange gate"));
        Reply(30, "PLUGINS", modules, 5);
        CAlert perms;
        AddRow(perms, 7, 3001, 2, std::string("Draw"));
        Reply(31, "PLUGIN_PERMS", perms, 1);
        CAlert values;
        AddRow(values, -1, 1072, 1905, 0, 2);
        AddRow(values, -1, 8, 3001, 0, 1);
        Reply(32, "USER_PP", values, 2);

        ASSERT_TRUE(ShowCatalog(FRAME_TITLE));
        LayPanelUnderList();
        catalog_->Fill();
        ShowFrame();
    }

    template <class... Fields>
    static void AddRow(CAlert& rows, const Fields&... fields)
    {
        CAlert row;
        (row << ... << fields);
        rows << row;
    }
    void Reply(int type, const char* table, const CAlert& rows, int count)
    {
        CRequestInfo request(type, "MIVO", "", table, static_cast<const ICatalog*>(catalog_.get()));
        CAlert reply(rows.get_data(), rows.get_size());
        ASSERT_TRUE(catalog_->OnGetTableReply(&request, reply, count));
    }

    ModuleCatalogsPresenter()
    {
        width_ = 900;
        height_ = 520;
    }
};
} // namespace

TEST_F(ModuleCatalogsPresenter, TheWindowShowsTheClientModulesAsTheModelDoes)
{
    QTableView* view = ListPeer();
    ASSERT_NO_FATAL_FAILURE(korrin_presenter::ExpectPeerShowsList(view, List(), 4)) << "the technological module is left out";
    QStringList headers;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        headers << view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_TRUE(headers.contains("Type")) << headers.join(",").toStdString();
    EXPECT_TRUE(headers.contains("Description")) << headers.join(",").toStdString();
    EXPECT_TRUE(headers.contains("Available")) << headers.join(",").toStdString();
    Shot(frame_, "client-modules-catalog");
}

TEST_F(ModuleCatalogsPresenter, AClickOnARowPeerSelectsThatModule)
{
    QTableView* view = ListPeer();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickCellPeer(2, 1));
    const int fixed = GetNFixedRows(List());
    EXPECT_EQ(catalog_->GetTable()->GetSelectedRow(), fixed + 2);
    const auto* selected = static_cast<const CInfoMivoModule*>(GetSelectedObject(List()));
    ASSERT_NE(selected, nullptr);
    char text[256] = {};
    GetCellText(List(), fixed + 2, 1, text, sizeof text);
    EXPECT_EQ(view->model()->index(2, 1).data(Qt::DisplayRole).toString(), QString::fromLocal8Bit(text));

    // A click on the charts plug-in shows it in the edit panel with its one
    // permission.
    ASSERT_TRUE(ClickCellPeer(0, 1));
    // The table hands a selection change on when its timer fires; the test
    // delivers the tick itself instead of waiting for it.
    SendMessageA(catalog_->GetTable()->GetHwnd(), WM_TIMER, TABLE_SELCHANGE_TIMER, 0);
    Pump();
    EXPECT_EQ(catalog_->GetTable()->GetSelectedRow(), fixed);
    CDlgCatalog* edit = catalog_->GetDlgEdit();
    ASSERT_NE(edit, nullptr);
    char module[256] = {};
    GetDlgItemTextA(edit->GetHwnd(), CDlgMivoModules::IDC_MODULE, module, sizeof module);
    EXPECT_STREQ(module, " Charts and indicators (Plugin)");
    Shot(frame_, "client-modules-catalog-selected");
}

KORRIN_LAYOUT_CASES(ModuleCatalogsPresenter, "client-modules");
