// The security-class picker as an administrator sees it under the
// presenter: the shared catalog's classes in its list, each cell's peer
// showing the model's text, a QTest click on the OK peer reaching the model
// as the same command, and a screenshot of the dialog for people to look
// at.
#include "common/catalogs/CatalogMivoClass.h"
#include "classes/DlgSelectSecClass.h"
#include "tests/presenter/OfflinePluginSupport.h"

#include <rowvane.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableView>

#include <memory>
#include <string>

namespace
{
void AddClass(CAlert& rows, int id, const std::string& code, const std::string& name, int type)
{
    CAlert row;
    row << id << code << name << std::string() << 3 << std::string("MOEX") << 0 << std::string("n") << name << type << 0
        << std::int64_t{0} << std::int64_t{0};
    rows << row;
}

class PickersPresenter : public korrin_presenter::OfflinePluginPresenter<>
{
protected:
    void SetUp() override
    {
        OfflinePluginPresenter::SetUp();
        auto* classes = new CCatalogMivoClass(plugin_->GetPluginGlobalInfo(), false);
        CAlert rows;
        AddClass(rows, 12, "SBR", "Shares of the first level", 1);
        AddClass(rows, 14, "FUT", "Futures", 3);
        AddClass(rows, 20, "OPT", "Options on futures", 4);
        AddClass(rows, 31, "BND", "Government bonds", 2);
        AddClass(rows, 44, "CUR", "Currency pairs", 5);
        CAlert reply(rows.get_data(), rows.get_size());
        ASSERT_TRUE(classes->OnGetTableReply(classes->GetCatalogReqInfo(), reply, 5));
        plugin_->AddCatalog(classes);
    }
};

TEST_F(PickersPresenter, TheClassPickerShowsTheClassesAsTheModelDoesAndTakesAClickOnOK)
{
    CDlgSelectSecClass dialog(plugin_->GetPluginGlobalInfo(), 14, nullptr, nullptr);
    const INT_PTR result = RunWithSteps(
        [&] { return dialog.DoModal(nullptr); },
        {[](HWND modal)
         {
             HWND list = GetDlgItem(modal, CDlgSelectSecClass::IDC_LIST);
             auto* view = PeerAs<QTableView>(list);
             ASSERT_NO_FATAL_FAILURE(korrin_presenter::ExpectPeerShowsList(view, list, 5));
             EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Class code");
             auto* search = PeerAs<QLineEdit>(GetDlgItem(modal, CDlgSelectSecClass::IDC_SEARCH));
             ASSERT_NE(search, nullptr);
             Shot(modal, "security-class-picker");
         },
         [](HWND modal)
         {
             auto* ok = PeerAs<QAbstractButton>(GetDlgItem(modal, IDOK));
             ASSERT_NE(ok, nullptr);
             EXPECT_EQ(ok->text(), "OK");
             QTest::mouseClick(ok, Qt::LeftButton);
         }});
    EXPECT_EQ(result, IDOK);
    // The preselected class was the selected row the click confirmed.
    EXPECT_EQ(dialog.GetSelectedCode(), "FUT");
}
} // namespace
