// The controls inside a dialog: what they answer the dialog manager makes
// Tab select an edit's text, Enter in a multi-line edit press the default
// button, and the arrows walk a group of automatic radio buttons.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ControlTestSupport.h"
#include "win32ui/Resources.h"

using namespace ctltest;

namespace
{

// A dialog template in memory, in the home binary layout.
class Template
{
public:
    Template(DWORD style, short cx, short cy)
    {
        // DS_SETFONT makes the dialog manager expect a point size and a face name after the title,
        // so the last two entries written here must stay.
        Add<DWORD>(style | DS_SETFONT);
        Add<DWORD>(0);
        // Style and extended style take two words each, so this is index 4. ItemTail raises the
        // word there once for each item.
        countAt_ = words_.size();
        Add<WORD>(0);
        Add<short>(0);
        Add<short>(0);
        Add<short>(cx);
        Add<short>(cy);
        Add<WORD>(0); // no menu
        Add<WORD>(0); // the dialog class
        Text("test");
        Add<WORD>(8);
        Text("MS Shell Dlg");
    }

    void Item(const char* cls, const char* text, DWORD style, WORD id, short x, short y, short cx, short cy)
    {
        ItemHead(cls, style, id, x, y, cx, cy);
        Text(text);
        ItemTail();
    }
    // An item whose text is an ordinal (0xFFFF, number): an image static's
    // icon or bitmap by resource number.
    void Item(const char* cls, WORD ordinal, DWORD style, WORD id, short x, short y, short cx, short cy)
    {
        ItemHead(cls, style, id, x, y, cx, cy);
        Add<WORD>(0xFFFF);
        Add<WORD>(ordinal);
        ItemTail();
    }

    // Points into words_, so a later Item call may leave it dangling; add the items first, then
    // call Get.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void ItemHead(const char* cls, DWORD style, WORD id, short x, short y, short cx, short cy)
    {
        // Each item must start on a DWORD boundary, that is at an even word index. The header
        // built above is 30 words long, so the first item needs no padding. An "Edit" item with
        // the text "first" then takes 21 words and ends at 51, and one zero word moves the next
        // item to 52.
        while (words_.size() % 2)
            words_.push_back(0);
        Add<DWORD>(style | WS_CHILD | WS_VISIBLE);
        Add<DWORD>(0);
        Add<short>(x);
        Add<short>(y);
        Add<short>(cx);
        Add<short>(cy);
        Add<WORD>(id);
        Text(cls);
    }
    void ItemTail()
    {
        // A zero length for the creation data ends the item. Only then is the item counted, so the
        // header's count matches the items written.
        Add<WORD>(0);
        ++words_[countAt_];
    }
    template <class T>
    void Add(T v)
    {
        // Cuts the value into 16-bit words in memory order, which keeps a DWORD's low word first.
        // T must have an even size.
        WORD w[sizeof(T) / 2];
        std::memcpy(w, &v, sizeof(T));
        words_.insert(words_.end(), w, w + sizeof(T) / 2);
    }
    void Text(const char* s)
    {
        // Each byte becomes one 16-bit character. The unsigned cast keeps a byte of 0x80 or more
        // from being sign-extended into a different character.
        for (; *s; ++s)
            words_.push_back(static_cast<unsigned char>(*s));
        words_.push_back(0);
    }
    std::vector<WORD> words_;
    std::size_t countAt_ = 0;
};

// The (id, notice) pairs of WM_COMMAND, in order. It is global because the dialog procedure has no
// pointer to the fixture; SetUp empties it for each test.
std::vector<std::pair<int, int>> gCommands;

INT_PTR CALLBACK RecordingDialog(HWND, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_COMMAND)
        gCommands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    // TRUE for WM_INITDIALOG lets the dialog manager set the first focus; FALSE for the rest
    // leaves the message to its default handling.
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

void PumpDialog(HWND dialog)
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
    {
        // This call is what turns Tab, Enter, Escape and the arrows into dialog navigation. A
        // message it has handled must not be dispatched again, or the control would get the key
        // twice.
        if (IsDialogMessageA(dialog, &m))
            continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override { gCommands.clear(); }
    void TearDown() override
    {
        if (dialog)
            DestroyWindow(dialog);
        Pump();
    }
    HWND Open(const Template& t, HINSTANCE module = nullptr)
    {
        // The dialog is modeless, so the call returns at once and the test pumps by itself.
        // Storing the handle hands the window to TearDown for destruction.
        dialog = CreateDialogIndirectParamA(module, t.Get(), nullptr, RecordingDialog, 0);
        return dialog;
    }
    HWND dialog = nullptr;
};

TEST_F(DialogTest, TabSelectsTheWholeTextOfTheEditItEnters)
{
    Template t(WS_POPUP | WS_VISIBLE | WS_CAPTION, 200, 100);
    t.Item("Edit", "first", WS_TABSTOP | ES_AUTOHSCROLL, 10, 5, 5, 100, 12);
    t.Item("Edit", "second", WS_TABSTOP | ES_AUTOHSCROLL, 11, 5, 20, 100, 12);
    t.Item("Button", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 5, 40, 50, 14);
    ASSERT_NE(Open(t), nullptr);
    HWND second = GetDlgItem(dialog, 11);
    SetFocus(GetDlgItem(dialog, 10));
    win32ui::input::PressKey(dialog, VK_TAB);
    PumpDialog(dialog);
    EXPECT_EQ(GetFocus(), second);
    // Start values that differ from the expected 0 and 6, so an EM_GETSEL that wrote nothing would
    // show. "second" has 6 characters.
    DWORD s = 9, e = 9;
    Sel(second, s, e);
    EXPECT_EQ(s, 0u);
    EXPECT_EQ(e, 6u);
}

TEST_F(DialogTest, EnterInAMultiLineEditPressesTheDefaultButtonUnlessItWantsReturn)
{
    Template t(WS_POPUP | WS_VISIBLE | WS_CAPTION, 200, 120);
    t.Item("Edit", "", WS_TABSTOP | ES_MULTILINE, 20, 5, 5, 100, 30);
    t.Item("Edit", "", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 21, 5, 40, 100, 30);
    t.Item("Button", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 5, 80, 50, 14);
    ASSERT_NE(Open(t), nullptr);
    HWND plain = GetDlgItem(dialog, 20);
    HWND wants = GetDlgItem(dialog, 21);

    SetFocus(plain);
    win32ui::input::PressKey(dialog, VK_RETURN);
    PumpDialog(dialog);
    EXPECT_EQ(TextOf(plain), "");
    EXPECT_EQ(std::count(gCommands.begin(), gCommands.end(), std::make_pair(IDOK, static_cast<int>(BN_CLICKED))), 1);

    // Drops the click counted above, so the zero below speaks for the second edit alone.
    gCommands.clear();
    SetFocus(wants);
    win32ui::input::Type(wants, "a");
    win32ui::input::PressKey(dialog, VK_RETURN);
    win32ui::input::Type(wants, "b");
    PumpDialog(dialog);
    EXPECT_EQ(TextOf(wants), "a\r\nb");
    EXPECT_EQ(std::count(gCommands.begin(), gCommands.end(), std::make_pair(IDOK, static_cast<int>(BN_CLICKED))), 0);
}

TEST_F(DialogTest, TabAndEscapeLeaveAMultiLineEditAsInAnyControl)
{
    Template t(WS_POPUP | WS_VISIBLE | WS_CAPTION, 200, 120);
    t.Item("Edit", "", WS_TABSTOP | ES_MULTILINE, 20, 5, 5, 100, 30);
    t.Item("Edit", "next", WS_TABSTOP, 21, 5, 40, 100, 12);
    ASSERT_NE(Open(t), nullptr);
    HWND multi = GetDlgItem(dialog, 20);
    SetFocus(multi);
    win32ui::input::PressKey(dialog, VK_TAB);
    PumpDialog(dialog);
    EXPECT_EQ(TextOf(multi), "");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 21));

    SetFocus(multi);
    win32ui::input::PressKey(dialog, VK_ESCAPE);
    PumpDialog(dialog);
    // The template has no Cancel button; Escape still has to arrive as one IDCANCEL command.
    EXPECT_EQ(std::count(gCommands.begin(), gCommands.end(), std::make_pair(IDCANCEL, static_cast<int>(BN_CLICKED))),
              1);
}

TEST_F(DialogTest, ArrowsWalkAnAutoRadioGroupAndCheckAsTheyGo)
{
    Template t(WS_POPUP | WS_VISIBLE | WS_CAPTION, 200, 100);
    // WS_GROUP here opens the radio group and WS_GROUP on the OK button closes it. Without the
    // second one the arrows could walk on to OK.
    t.Item("Button", "a", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 30, 5, 5, 60, 10);
    t.Item("Button", "b", BS_AUTORADIOBUTTON, 31, 5, 17, 60, 10);
    t.Item("Button", "c", BS_AUTORADIOBUTTON, 32, 5, 29, 60, 10);
    t.Item("Button", "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, IDOK, 5, 60, 50, 14);
    ASSERT_NE(Open(t), nullptr);
    CheckDlgButton(dialog, 30, BST_CHECKED);
    SetFocus(GetDlgItem(dialog, 30));
    win32ui::input::PressKey(dialog, VK_DOWN);
    PumpDialog(dialog);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 30), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 31), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 31));
}

TEST_F(DialogTest, ThreeStateCheckBoxCyclesByClicksInADialog)
{
    Template t(WS_POPUP | WS_VISIBLE | WS_CAPTION, 200, 100);
    t.Item("Button", "three", WS_TABSTOP | BS_AUTO3STATE, 40, 5, 5, 80, 10);
    ASSERT_NE(Open(t), nullptr);
    HWND box = GetDlgItem(dialog, 40);
    std::vector<UINT> seen;
    for (int i = 0; i < 3; ++i)
    {
        win32ui::input::Click(box);
        PumpDialog(dialog);
        seen.push_back(IsDlgButtonChecked(dialog, 40));
    }
    EXPECT_EQ(seen, (std::vector<UINT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));
}

TEST_F(DialogTest, AnOrdinalTextGivesAnImageStaticItsImage)
{
    // The icon 501 of this program's resources (BasicTests.rc.def), and
    // with no module the system's question-mark icon.
    HINSTANCE module = win32ui::ModuleOf(reinterpret_cast<const void*>(&RecordingDialog));
    Template t(WS_POPUP | WS_CAPTION, 200, 100);
    t.Item("Static", 501, SS_ICON, 30, 7, 7, 21, 20);
    t.Item("Static", 502, SS_BITMAP, 31, 40, 7, 21, 20);
    // Ordinals are looked up in the module passed here, so the same template without it would
    // search elsewhere.
    ASSERT_NE(Open(t, module), nullptr);
    // Comparing handles works because LoadIconA returns a shared icon: loading the same resource
    // again gives the same handle.
    EXPECT_EQ(SendDlgItemMessageA(dialog, 30, STM_GETICON, 0, 0),
              reinterpret_cast<LRESULT>(LoadIconA(module, MAKEINTRESOURCEA(501))));
    EXPECT_NE(SendDlgItemMessageA(dialog, 31, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    // The fixture tracks one dialog. The first has to go before Open overwrites its handle, or
    // TearDown would never destroy it.
    DestroyWindow(dialog);
    dialog = nullptr;

    Template system(WS_POPUP | WS_CAPTION, 200, 100);
    system.Item("Static", 32514, SS_ICON, 30, 7, 7, 21, 20);
    ASSERT_NE(Open(system), nullptr);
    HICON question = LoadIconA(nullptr, IDI_QUESTION);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 30, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(question));
}

} // namespace
