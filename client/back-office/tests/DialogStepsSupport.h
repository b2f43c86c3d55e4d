// What the dialog tests on the window model share: the plug-in started
// offline as the dialogs' owner, and what they read and do as the person at
// the dialog (a window's text, a field filled in one go, a list row's check
// mark toggled, a control's text and state read, a step that only looks).
#pragma once

#include "KorrinTestSupport.h"

#include <rowvane.h>
#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace korrin_test::dialog_steps
{
// The kit's modal steps and checks, so that a test saying `using namespace
// korrin_test::dialog_steps` has the whole vocabulary of a dialog's person.
using win32ui::testing::AdvanceClock;
using win32ui::testing::ClickControl;
using win32ui::testing::EndWith;
using win32ui::testing::ExpectFileDialog;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::PumpMessages;
using win32ui::testing::RunModal;
using win32ui::testing::Step;
using win32ui::testing::TypeInto;

inline std::string Text(HWND window)
{
    char buffer[512] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

// The text of the dialog's control, up to size - 1 bytes.
inline std::string Text(HWND dialog, int id, int size = 512)
{
    std::string text(static_cast<std::size_t>(size), '\0');
    GetDlgItemTextA(dialog, id, text.data(), size);
    return text.c_str();
}

// The entries of a list box or a drop-down list, in the order shown; the
// messages are the control's own (LB_GETCOUNT and LB_GETTEXT, or the CB_
// pair).
inline std::vector<std::string> EntryTexts(HWND control, UINT countMessage, UINT textMessage)
{
    std::vector<std::string> texts;
    const LRESULT count = SendMessageA(control, countMessage, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
    {
        char text[256] = {};
        SendMessageA(control, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

inline std::vector<std::string> ComboTexts(HWND combo)
{
    return EntryTexts(combo, CB_GETCOUNT, CB_GETLBTEXT);
}

// The selected entry's text, "<none>" without a selection.
inline std::string ComboSelection(HWND combo)
{
    const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return "<none>";
    char text[256] = {};
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

inline bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

inline bool ButtonChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// A step that only looks at the dialog.
inline win32ui::testing::Step Look(std::function<void(HWND)> check)
{
    return check;
}

inline win32ui::testing::Step SetField(int id, std::string text)
{
    return [id, text](HWND modal) { SetDlgItemTextA(modal, id, text.c_str()); };
}

// Toggles the check mark of the list row whose cell in the column reads the
// text, as a person does: the row selected, then Space on the list. A list
// without such a row fails the test.
inline win32ui::testing::Step ToggleRow(int listId, int column, std::string text)
{
    return [listId, column, text](HWND dialog)
    {
        HWND list = GetDlgItem(dialog, listId);
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        {
            char cell[256] = {};
            GetCellText(list, row, column, cell, sizeof cell);
            if (text == cell)
            {
                SetSelection(list, row, TRUE);
                SetFocus(list);
                win32ui::input::PressKey(list, VK_SPACE);
                return;
            }
        }
        ADD_FAILURE() << "no row " << text;
    };
}

// The plug-in offline, the one the dialogs find, for the test's length.
class OfflinePluginTest : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_plugin.StartOffline();
        SetThePlugin(&m_plugin);
    }
    void TearDown() override
    {
        SetThePlugin(nullptr);
        KorrinModelTest::TearDown();
    }

    TestMivo m_plugin;
};
} // namespace korrin_test::dialog_steps
