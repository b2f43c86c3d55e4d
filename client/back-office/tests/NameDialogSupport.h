// What the tests of the user's names dialog share on the window model: the
// person who types the names, clicks OK, answers the uniqueness question
// with No and goes back.
#pragma once

#include "users/DlgEditUserAndOrganization.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <utility>

namespace korrin_test::name_dialog
{
// The dialog run with the names typed by typeNames, then OK; after the
// question (answered No by the test's message box answer) the dialog is
// still open with the focus on the last name, and Cancel closes it.
// Answers the dialog's result.
inline INT_PTR TypeNamesAndGoBack(CDlgEditUserAndOrganization& dialog, win32ui::testing::Step typeNames)
{
    return win32ui::testing::RunModal([&] { return dialog.DoModal(nullptr); },
                                      {std::move(typeNames), win32ui::testing::ClickControl(IDOK),
                                       [](HWND modal)
                                       {
                                           EXPECT_TRUE(IsWindowVisible(modal));
                                           EXPECT_EQ(GetDlgCtrlID(GetFocus()), korrin::useredit::IDC_LAST_NAME);
                                       },
                                       win32ui::testing::ClickControl(IDCANCEL)});
}
} // namespace korrin_test::name_dialog
