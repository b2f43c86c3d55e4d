// The transactions report dialog as an administrator sees it under the
// presenter: its class list with every class checked and the count beside
// it, the count's peer showing the model's text, a QTest click on the
// "by client code" peer reaching the model as the same click, and a
// screenshot of the dialog for people to look at.
#include "reports/DlgSelectTransaction.h"
#include "tests/presenter/OfflinePluginSupport.h"

#include "common/catalogs/CatalogMivoClass.h"
#include "plugin/PluginMivo.h"

#include "Alert.h"

#include <rowvane.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTableView>

#include <memory>
#include <string>

namespace
{
using korrin_presenter::ModelText;

// Gives the dialog a plug-in whose class catalog is already filled, so the class list has rows to
// show. The catalog is loaded through its own reply handler, the path a table reply takes.
class TransReportPresenter : public korrin_presenter::OfflinePluginPresenter<>
{
protected:
    void SetUp() override
    {
        // The base goes first: plugin_ is used on the next line.
        OfflinePluginPresenter::SetUp();
        auto* classes = new CCatalogMivoClass(plugin_->GetPluginGlobalInfo(), false);
        CAlert rows;
        const char* const codes[][2] = {{"TQBR", "Shares of the first level"},
                                        {"TQOB", "Federal loan bonds"},
                                        {"SPBFUT", "Futures"},
                                        {"CETS", "Currency, lots"},
                                        {"EQDB", "Debt market"},
                                        {"PSAU", "Negotiated trades"}};
        // The ids run from 10 to 15, one for each code in the order above.
        int id = 10;
        for (const auto& entry : codes)
        {
            CAlert row;
            // The cells must stand in the order in which the class catalog reads them; entry[1]
            // fills two of them.
            row << id++ << std::string(entry[0]) << std::string(entry[1]) << std::string("TAG") << 3
                << std::string("MOEX") << 0 << std::string("n") << std::string(entry[1]) << 1 << 0 << std::int64_t{0}
                << std::int64_t{0};
            rows << row;
        }
        // Read from its start, as a reply arrives.
        CAlert reply(rows.get_data(), rows.get_size());
        // The 6 is the number of rows in codes and must change with it, as must the counts the
        // test expects. A fatal failure here ends SetUp before the catalog is added, and the test
        // body does not run.
        ASSERT_TRUE(classes->OnGetTableReply(classes->GetCatalogReqInfo(), reply, 6));
        plugin_->AddCatalog(classes);
    }
};

TEST_F(TransReportPresenter, TheDialogWithItsClassesAndAClickOnByClientCode)
{
    TransReportStore store;
    CDlgSelectTransaction dialog(plugin_->GetPluginGlobalInfo(), &store);
    // DoModal returns only when the dialog ends, so the checks are passed as steps that receive
    // its window. The last step closes it with IDCANCEL, and that value comes back as the result
    // checked below.
    const INT_PTR result = RunWithSteps(
        [&] { return dialog.DoModal(nullptr); },
        {[&](HWND modal)
         {
             HWND list = GetDlgItem(modal, CDlgSelectTransaction::IDC_CLASSES);
             auto* view = PeerAs<QTableView>(list);
             ASSERT_NE(view, nullptr);
             EXPECT_EQ(view->model()->rowCount(), 6);
             HWND count = GetDlgItem(modal, CDlgSelectTransaction::IDC_COUNT);
             EXPECT_EQ(ModelText(count), "Selected: 6");
             auto* countPeer = PeerAs<QLabel>(count);
             ASSERT_NE(countPeer, nullptr);
             // Compared with the model's text and not with the literal again: this checks that the
             // peer follows the model.
             EXPECT_EQ(countPeer->text(), QString::fromStdString(ModelText(count)));
             Shot(modal, "transactions-report");
         },
         [&](HWND modal)
         {
             auto* byClient = PeerAs<QAbstractButton>(GetDlgItem(modal, CDlgSelectTransaction::IDC_CLIENT_CODE));
             ASSERT_NE(byClient, nullptr);
             EXPECT_EQ(byClient->text(),
                       QString::fromStdString(ModelText(GetDlgItem(modal, CDlgSelectTransaction::IDC_CLIENT_CODE))));
             QTest::mouseClick(byClient, Qt::LeftButton);
             Pump();
             // The state is read from the model and not from the clicked peer, so it shows that
             // the click got through.
             EXPECT_EQ(IsDlgButtonChecked(modal, CDlgSelectTransaction::IDC_CLIENT_CODE),
                       static_cast<UINT>(BST_CHECKED));
             EXPECT_TRUE(IsWindowVisible(GetDlgItem(modal, CDlgSelectTransaction::IDC_CLIENT_LABEL)));
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(modal, CDlgSelectTransaction::IDC_USER_BUTTON)));
             Shot(modal, "transactions-report-client-code");
             EndDialog(modal, IDCANCEL);
         }});
    EXPECT_EQ(result, IDCANCEL);
}
} // namespace
