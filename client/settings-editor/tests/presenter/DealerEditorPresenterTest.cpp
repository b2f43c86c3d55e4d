// The editor window under the presenter on a library of the recording
// host, in both languages: a screenshot of it on the general node for
// people to look at, its layout checked as drawn, and clicks on the tree's
// peer that bring the other-options and classes sheets to the front in the
// model, each pictured too.
#include "EditorWindowPresenter.h"
#include "PresenterFixture.h"
#include "RecordingHost.h"
#include "dialogs/ErrorsOnLoading.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "vcl/Controls.h"
#include "window/DealerEditor.h"

namespace scrivel::testing
{
namespace
{

using qtpresenter::PeerOf;

class DealerEditorPresenter : public EditorWindowPresenterTest
{
};

TEST_F(DealerEditorPresenter, TheWindowOnTheGeneralNodeAndAClickOnTheTree)
{
    RegisterEditorWindowClass<TformDealerEditor>();
    for (const auto& [build, picture] :
         {std::pair{kRussian, "scrivel-dealer-editor-ru"}, std::pair{kEnglish, "scrivel-dealer-editor-en"}})
    {
        const std::string name = picture;
        // The program's texts and those of the VCL are switched separately, and both before the
        // window is created, so that it is built in one language.
        SetBuildLanguage(build);
        vcl::SetTextLanguage(build);
        // A new host for each language, so the call counts and the hand-back check below cover one
        // pass only.
        RecordingHost host;
        host.fileFolder = win32ui::testing::TestFolder();
        host.libraries = {"W1", "W2"};
        // Only W1 is opened and needs contents; W2 is just a second name in the combo.
        host.libraryFiles = {{"W1", "[GENERAL]\r\nCheckUser=1\r\n"}};
        AnsiString path;
        bool held = false;
        auto* window = OpenW1(host, path, held);
        ASSERT_NE(window, nullptr);
        window->cBoxLibrary->Items().Add("W2");
        ASSERT_TRUE(held);
        // Assertions inside the step leave only the step. The flag, checked after the loop ends,
        // proves that it got as far as the first picture.
        bool shot = false;
        // EditLibrary runs the window modally and comes back only once it is closed, so the step
        // has to end with the click on Cancel.
        RunWithSteps([&] { return window->EditLibrary(path, "W1", 0, held, false) ? 1 : 0; },
                     {[&](HWND modal)
                      {
                          Pump();
                          EXPECT_EQ(modal, window->Handle());
                          EXPECT_EQ(window->pageOptions->ActivePage(), window->tabGeneral);
                          EXPECT_EQ(window->treeOptions->Selected()->AbsoluteIndex(), 0);
                          Shot(modal, name);
                          shot = true;
                          // A person's click on a node of the tree's peer.
                          auto clickNode = [&](int index)
                          {
                              vcl::TTreeNode* node = window->treeOptions->Items().Item(index);
                              RECT item{};
                              ASSERT_TRUE(
                                  TreeView_GetItemRect(window->treeOptions->Handle(), node->ItemId(), &item, TRUE));
                              // The item's rectangle is in client coordinates, but the click is
                              // given relative to the peer, which covers the whole window with its
                              // border. The offset is the client origin less the window's corner:
                              // with a border of 2, an item from 20 to 80 across and 16 to 32 down
                              // has its middle at (50, 24) and is clicked at (52, 26).
                              RECT outer{};
                              GetWindowRect(window->treeOptions->Handle(), &outer);
                              POINT origin{0, 0};
                              ClientToScreen(window->treeOptions->Handle(), &origin);
                              const QPoint offset(origin.x - outer.left, origin.y - outer.top);
                              QTest::mouseClick(PeerOf(window->treeOptions->Handle()), Qt::LeftButton, {},
                                                QPoint((item.left + item.right) / 2, (item.top + item.bottom) / 2) +
                                                    offset);
                              Pump();
                          };
                          // The click goes through the peer and the message queue, so the checks
                          // cover the path from the mouse to the selected node and on to the sheet
                          // shown.
                          clickNode(1);
                          EXPECT_EQ(window->treeOptions->Selected()->AbsoluteIndex(), 1);
                          EXPECT_EQ(window->pageOptions->ActivePage(), window->tabOthers);
                          Shot(modal, name + "-others");
                          clickNode(3);
                          EXPECT_EQ(window->treeOptions->Selected()->AbsoluteIndex(), 3);
                          EXPECT_EQ(window->pageOptions->ActivePage(), window->tabClasses);
                          Shot(modal, name + "-classes");
                          window->bBtnCancel->Click();
                      }});
        EXPECT_TRUE(shot);
        EXPECT_EQ(host.CallCount("UnlockDL"), 1);
        // The editor and the errors window go before the last check, so that what they give back
        // while being destroyed is counted. Deleting a null errors window does nothing.
        DestroyEditorWindow();
        delete ErrorsOnLoadingWindow();
        EXPECT_TRUE(host.AllHandedBack());
    }
}

} // namespace
} // namespace scrivel::testing
