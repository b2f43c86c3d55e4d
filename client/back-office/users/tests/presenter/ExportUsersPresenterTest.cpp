// The users export dialog (259) offering every column of the users list:
// fifteen boxes in two columns above the document part, the last one's peer
// showing the model's text, and a screenshot for people to look at.
#include "users/catalog/ExportUsers.h"
#include "tests/ExportUsersTestSource.h"
#include "tests/presenter/OfflinePluginSupport.h"

#include <QCheckBox>

#include <memory>
#include <string>

namespace
{
using ExportUsersPresenter = korrin_presenter::OfflinePluginPresenter<>;

TEST_F(ExportUsersPresenter, EveryColumnOfTheUsersListHasItsBox)
{
    export_test::SourceState state;
    state.columns = {{25111, LDT_INT32}, {50161, LDT_TEXT3},   {50160, LDT_TEXT3},   {50162, LDT_TEXT3},
                     {40208, LDT_TEXT3}, {50014, LDT_INT64_B}, {50015, LDT_INT64_B}, {24507, LDT_INT32},
                     {24506, LDT_TEXT3}, {24525, LDT_TEXT3},   {24526, LDT_TEXT3},   {40220, LDT_TEXT3},
                     {43000, LDT_INT32}, {40379, LDT_INT64_C}, {40380, LDT_INT64}};
    auto dialog =
        std::make_unique<ExportUsers>(plugin_->GetPluginGlobalInfo(), std::make_unique<export_test::TestSource>(state));
    RunWithSteps([&] { return dialog->DoModal(nullptr); },
                 {[&](HWND modal)
                  {
                      auto* last = PeerAs<QCheckBox>(GetDlgItem(modal, 4026));
                      ASSERT_NE(last, nullptr);
                      char text[64] = {};
                      GetWindowTextA(GetDlgItem(modal, 4026), text, sizeof text);
                      EXPECT_EQ(last->text().toStdString(), text);
                      EXPECT_EQ(last->text(), QString("IP-address"));
                      EXPECT_TRUE(last->isChecked());
                      Shot(modal, "users-export-dialog-all-columns");
                      SendMessageA(modal, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
                  }});
}
} // namespace
