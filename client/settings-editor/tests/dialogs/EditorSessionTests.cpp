// The editor's shared dialogs during an opening: the search dialog lives
// as long as the chooser, the load-errors window as long as one library's
// session, so that the messages of its load become the window's rows.
#include "HostFixture.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorsOnLoading.h"
#include "dialogs/Searching.h"
#include "shell/DealerLibs.h"
#include "host/HostCallbacks.h"
#include "shell/ShowEditor.h"

namespace scrivel::testing
{
namespace
{

class EditorSessionTest : public HostTest
{
};

TEST_F(EditorSessionTest, TheLoadErrorsWindowAndTheSearchDialogLiveAroundASession)
{
    host->libraries = {"A"};
    host->libraryFiles = {{"A", "[GENERAL]\r\n"}};
    host->RegisterAll();
    int sessions = 0;
    TRecordingEditorWindow::Decide() = [&sessions](const EditSession&) -> std::optional<std::string>
    {
        ++sessions;
        EXPECT_NE(ErrorsOnLoadingWindow(), nullptr);
        EXPECT_NE(SearchingDialog(), nullptr);
        // A message of the load is a row, not a box.
        BeginLoadingMode();
        ShowMessage("bad line");
        EndLoadingMode();
        EXPECT_EQ(LoadErrorRows().size(), 1u);
        return std::nullopt;
    };
    win32ui::testing::RunModal([] { return ShowEditor(kRussian); },
                               {[](HWND modal)
                                {
                                    auto* chooser = dynamic_cast<TformDealerLibs*>(vcl::TControl::FromHandle(modal));
                                    ASSERT_NE(chooser, nullptr);
                                    chooser->listDealers->SetItemIndex(0);
                                },
                                vcl::testing::Click("bBtnView"), vcl::testing::Click("bBtnCancel")});
    EXPECT_EQ(sessions, 1);
    EXPECT_EQ(ErrorsOnLoadingWindow(), nullptr);
    EXPECT_EQ(SearchingDialog(), nullptr);
}

} // namespace
} // namespace scrivel::testing
