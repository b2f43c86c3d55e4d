// The client-code forms through the user card against the real server:
// forms_server_test.sh starts hestor with user 42 (mode "vpb", firm F1 on
// class 910 of market 910) and runs this with FORMS_SERVER_PHASE=forms;
// elsewhere it is skipped. The card's rights editor shows class 910 in the
// securities form, "Firm's client" is clicked as a person clicks it, and the
// save sends the row (the script reads the mode back).
#include "tests/CardServerSupport.h"
#include "users/DlgUser.h"
#include "users/forms/EditorForms.h"
#include "users/PermsEditor.h"

#include "ServerTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korrin_test;
using namespace korrin::card;

namespace
{
// The control of that id on the shown client-code form of the card.
HWND ShownControl(HWND root, int id)
{
    struct Search
    {
        int id;
        HWND found = nullptr;
    } search{id};
    EnumChildWindows(
        root,
        [](HWND window, LPARAM data)
        {
            auto* s = reinterpret_cast<Search*>(data);
            // A form is the dialog with the additional rights caption.
            // The card's rights page need not be the page on top: the form
            // shown on it is.
            if (GetDlgCtrlID(window) == s->id && (GetWindowLongA(GetParent(window), GWL_STYLE) & WS_VISIBLE) != 0 &&
                GetDlgItem(GetParent(window), 3968) != nullptr)
            {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class FormsServer : public CardServerTest
{
protected:
    void SetUp() override
    {
        StartCard("FORMS_SERVER_PHASE", "forms_server_test.sh",
                  [this]
                  {
                      previous = korrin::perms::SetPermFormsFactory({});
                      korrin::forms::InstallPermForms();
                  });
    }
    void TearDown() override
    {
        CloseCard();
        korrin::perms::SetPermFormsFactory(previous);
        PanelServerTest::TearDown();
    }

    korrin::perms::PermFormsFactory previous;
};
} // namespace

TEST_F(FormsServer, FirmsClientOnAClassRowIsSaved)
{
    ASSERT_TRUE(card->SetInfo(reinterpret_cast<const void*>(std::intptr_t{42}), false));
    DeliverUntil([this] { return card->RightsRebuilds() >= 1; });
    ASSERT_GE(card->RightsRebuilds(), 1);
    CPermsEditor* editor = korrin::perms::EditorOf(*card);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->Forms(), nullptr);
    PERM_DESC* row = editor->FindClassRow(910);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetMode(), "vpb");

    editor->SelectClass(910);
    win32ui::testing::PumpMessages();
    HWND box = ShownControl(card->GetHwnd(), 3422);
    ASSERT_NE(box, nullptr) << win32ui::testing::WindowTree(card->GetHwnd());
    ASSERT_TRUE(IsWindowEnabled(box));
    SendMessageA(box, BM_CLICK, 0, 0);
    win32ui::testing::PumpMessages();
    ASSERT_TRUE(row->HasPerm('C')) << row->GetMode();
    EXPECT_TRUE(editor->IsModified());

    ASSERT_EQ(card->OnSave(), 1);
    // The card reads the rights again once they were answered.
    DeliverUntil([this] { return card->RightsRebuilds() >= 2; });
    EXPECT_GE(card->RightsRebuilds(), 2);
}
