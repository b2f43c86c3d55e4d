// The user card frame's "Select..." and "Import..." open the users
// selection dialog modally: the steps that wait for its first search, pick a
// row and click the frame's button with the dialog's script, shared by the
// card's tests on the peer and on the server.
#pragma once

#include "common/pickers/DlgSelectUsers.h"
#include "users/DlgUser.h"

#include "velcore/dialogs/Dlg.h"

#include <rowvane.h>

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace korrin_test
{
// The users selection dialog the frame's button opened, once its first
// search is shown.
inline CDlgSelectUsers& ShownSelection()
{
    auto* dialog = dynamic_cast<CDlgSelectUsers*>(CDlg::CurrModalDlg());
    EXPECT_NE(dialog, nullptr) << "no users selection dialog is open";
    for (int i = 0; i < 3000 && dialog != nullptr && dialog->IsSearching(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    win32ui::testing::AdvanceClock(korrin::selectusers::kRefreshDelayMs);
    return *dialog;
}

// Selects the user's row in the open selection dialog's list.
inline void SelectRow(HWND modal, int userId)
{
    HWND list = GetDlgItem(modal, korrin::selectusers::kList);
    const int row = GetDefaultIndex(list, userId);
    ASSERT_GE(row, 0) << "user " << userId << " is not listed";
    SetSelection(list, row, FALSE);
}

// A click on a frame button whose command opens a modal dialog, run with
// the steps as that dialog's script.
inline void ClickModal(CDlgUser& card, int button, std::vector<win32ui::testing::Step> steps)
{
    win32ui::testing::RunModal(
        [&card, button]
        {
            SendMessageA(card.GetHwnd(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(card.GetHwnd(), button)));
            return INT_PTR{0};
        },
        std::move(steps));
}
} // namespace korrin_test
