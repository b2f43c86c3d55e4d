// The edit control: notices, one-step undo, the typing rules, selection,
// lines and the fixed-metric positions.
#include <cstring>

#include "ControlTestSupport.h"
#include "win32ui/SystemState.h"

using namespace ctltest;

namespace
{

// The id MakeEdit gives its edits. Notices are counted by id, so two live edits made that way
// cannot be told apart in the counts.
constexpr int kId = 100;

class EditTest : public ::testing::Test
{
protected:
    // Clears the parent's record after creation, so a test counts only what follows. That also
    // drops what earlier edits of the same test recorded.
    HWND MakeEdit(DWORD style = ES_AUTOHSCROLL, const char* text = "", int w = 200, int h = 20)
    {
        HWND e = parent.Make("Edit", text, style | WS_TABSTOP, kId, 0, 0, w, h);
        parent.Clear();
        return e;
    }

    // A new fixture object is built for each test, so each starts with an empty record. Destroying
    // the parent window takes the remaining child edits with it.
    Parent parent;
};

std::string Text(HWND e)
{
    return TextOf(e);
}

TEST_F(EditTest, EveryTypedChangeSendsOneUpdateThenOneChange)
{
    HWND e = MakeEdit();
    win32ui::input::Type(e, "abc");
    Pump();
    EXPECT_EQ(Text(e), "abc");
    // Other notices, such as those for focus, are filtered out, so the comparison checks just the
    // order of these two: three characters, three pairs.
    std::vector<int> codes;
    for (int code : parent.Codes(kId))
        if (code == EN_UPDATE || code == EN_CHANGE)
            codes.push_back(code);
    EXPECT_EQ(codes, (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
}

TEST_F(EditTest, SetTextTellsTheParentOfASingleLineEditOnly)
{
    struct Case
    {
        DWORD style;
        int changes;
    } cases[] = {{ES_AUTOHSCROLL, 1}, {ES_MULTILINE | ES_AUTOVSCROLL, 0}};
    for (const Case& c : cases)
    {
        HWND e = MakeEdit(c.style);
        SetWindowTextA(e, "hello");
        EXPECT_EQ(parent.Count(kId, EN_CHANGE), c.changes) << "style " << c.style;
        EXPECT_EQ(parent.Count(kId, EN_UPDATE), c.changes) << "style " << c.style;
        EXPECT_EQ(Text(e), "hello");
        // The next round makes an edit with the same id, so this one is removed first.
        DestroyWindow(e);
    }
}

TEST_F(EditTest, CreationTextNeedsNoNoticeAndStartsWithTheCaretAtZero)
{
    // Made through parent.Make, because MakeEdit would clear the record and hide a notice sent
    // during creation.
    HWND e = parent.Make("Edit", "start", 0, kId);
    EXPECT_EQ(Text(e), "start");
    EXPECT_EQ(SendMessageA(e, WM_GETTEXTLENGTH, 0, 0), 5);
    DWORD s = 9, en = 9;
    Sel(e, s, en);
    EXPECT_EQ(s, 0u);
    EXPECT_EQ(en, 0u);
    EXPECT_EQ(parent.Count(kId, EN_CHANGE), 0);
}

TEST_F(EditTest, OneStepUndoSwapsAndCanBeUndoneItself)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, "");
    EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
    win32ui::input::Type(e, "abc");
    Pump();
    EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));

    // Typing "abc" has already recorded three changes; without clearing, the undo's own single
    // notice could not be counted.
    parent.Clear();
    EXPECT_TRUE(SendMessageA(e, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(e), "");
    EXPECT_EQ(parent.Count(kId, EN_CHANGE), 1);
    // The undo can itself be undone.
    EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
    // WM_UNDO acts here as EM_UNDO does: the first undo swapped "abc" for "", and this one swaps
    // it back.
    SendMessageA(e, WM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), "abc");
    DWORD s = 0, en = 0;
    Sel(e, s, en);
    EXPECT_EQ(s, 0u);
    EXPECT_EQ(en, 3u); // the restored text is selected

    // Setting the text from code empties the undo record as well, so the old text cannot come
    // back.
    SetWindowTextA(e, "other");
    EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
    EXPECT_EQ(Text(e), "other");
}

// Each row: a start text, what is done, the text after it, after one undo
// and after undoing that undo.
struct UndoCase
{
    const char* name;
    const char* start;
    // Must leave an undoable change as its last step, since UndoTable undoes exactly one step
    // after it.
    void (*act)(HWND);
    const char* after;
    const char* undone;
};

// On "abcd" the caret at 2 gives "abxycd". Characters typed in succession form one record, so a
// single undo removes both.
void TypeXY(HWND e)
{
    SendMessageA(e, EM_SETSEL, 2, 2);
    SendMessageA(e, WM_CHAR, 'x', 0);
    SendMessageA(e, WM_CHAR, 'y', 0);
}

// From 3, the keys take "c" and then "b". The run grows to the left, and one undo has to put both
// back in their order.
void BackspaceTwice(HWND e)
{
    SendMessageA(e, EM_SETSEL, 3, 3);
    SendMessageA(e, WM_CHAR, VK_BACK, 0);
    SendMessageA(e, WM_CHAR, VK_BACK, 0);
}

// The caret stays at 1 while "b" and then "c" are removed after it. Delete goes in as WM_KEYDOWN
// because, unlike Backspace, it yields no character message.
void DeleteKeyTwice(HWND e)
{
    SendMessageA(e, EM_SETSEL, 1, 1);
    SendMessageA(e, WM_KEYDOWN, VK_DELETE, 0);
    SendMessageA(e, WM_KEYDOWN, VK_DELETE, 0);
}

// Removing "bc" and inserting "Z" count as one step; undoing only the insertion would leave "ad".
void ReplaceSelectionByTyping(HWND e)
{
    SendMessageA(e, EM_SETSEL, 1, 3);
    SendMessageA(e, WM_CHAR, 'Z', 0);
}

// TRUE in wParam asks for the replacement to be recorded for undo;
// ChangesThatCannotBeUndoneEmptyTheRecord sends FALSE.
void ReplaceSelUndoable(HWND e)
{
    SendMessageA(e, EM_SETSEL, 0, 2);
    SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("12"));
}

// "abc" becomes "aabc", then "aabcb". Moving the caret in between ends the first typing run, so
// one undo takes back just the final "b".
void TypeThenMoveAndType(HWND e)
{
    SendMessageA(e, EM_SETSEL, 0, 0);
    SendMessageA(e, WM_CHAR, 'a', 0);
    SendMessageA(e, EM_SETSEL, 4, 4);
    SendMessageA(e, WM_CHAR, 'b', 0);
}

TEST_F(EditTest, UndoTable)
{
    const UndoCase cases[] = {
        {"typing run", "abcd", TypeXY, "abxycd", "abcd"},
        {"backspace run", "abcd", BackspaceTwice, "ad", "abcd"},
        {"delete run", "abcd", DeleteKeyTwice, "ad", "abcd"},
        {"typed over selection", "abcd", ReplaceSelectionByTyping, "aZd", "abcd"},
        {"replace with undo", "abcd", ReplaceSelUndoable, "12cd", "abcd"},
        {"separate typing: last one only", "abc", TypeThenMoveAndType, "aabcb", "aabc"},
    };
    for (const UndoCase& c : cases)
    {
        HWND e = MakeEdit(ES_AUTOHSCROLL, c.start);
        c.act(e);
        EXPECT_EQ(Text(e), c.after) << c.name;
        EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0)) << c.name;
        // The first undo must give the state before the act, the second the state after it: the
        // record holds one step that swaps back and forth.
        SendMessageA(e, EM_UNDO, 0, 0);
        EXPECT_EQ(Text(e), c.undone) << c.name;
        SendMessageA(e, EM_UNDO, 0, 0);
        EXPECT_EQ(Text(e), c.after) << c.name << " (undo of the undo)";
        DestroyWindow(e);
    }
}

TEST_F(EditTest, ChangesThatCannotBeUndoneEmptyTheRecord)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, "abc");
    SendMessageA(e, EM_SETSEL, 3, 3);
    SendMessageA(e, WM_CHAR, 'd', 0);
    EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
    // With FALSE the insertion itself is not recorded, and the older record of "d" is dropped too,
    // since its positions may no longer fit the text.
    SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("e"));
    EXPECT_EQ(Text(e), "abcde");
    EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));

    SendMessageA(e, WM_CHAR, 'f', 0);
    SendMessageA(e, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
    // With an empty record the message changes nothing, so the "f" stays.
    SendMessageA(e, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), "abcdef");
}

// The client code's check on EN_CHANGE: a bad keystroke is undone there and
// the record emptied, so the next one undoes only itself.
WNDPROC gCheckedParentProc = nullptr;

LRESULT CALLBACK UndoBangProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
    {
        HWND edit = reinterpret_cast<HWND>(lParam);
        char text[64] = {};
        GetWindowTextA(edit, text, sizeof(text));
        // The undo changes the text and so sends EN_CHANGE, which enters this procedure again
        // before the call returns. The inner call finds no "!" and stops there, so the nesting
        // ends after one level.
        if (std::strchr(text, '!') && SendMessageA(edit, EM_CANUNDO, 0, 0))
            SendMessageA(edit, EM_UNDO, 0, 0);
        // Without this, "ab!" would be one typing run and the undo would remove all three
        // characters. Emptied after each accepted change, the record holds only the latest
        // keystroke, so "ab!c!" ends as "abc".
        SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
        // Handled here and not passed on, so the parent's events hold no EN_CHANGE while this
        // procedure is installed.
        return 0;
    }
    return CallWindowProcA(gCheckedParentProc, hwnd, msg, wParam, lParam);
}

TEST_F(EditTest, UndoFromInsideTheChangeNotice)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, "");
    gCheckedParentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(parent.Hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UndoBangProc)));
    win32ui::input::Type(e, "ab!c!");
    Pump();
    EXPECT_EQ(Text(e), "abc");
    SetWindowLongPtrA(parent.Hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gCheckedParentProc));
}

TEST_F(EditTest, NumberStyleRefusesOtherCharactersWithABeep)
{
    HWND e = MakeEdit(ES_NUMBER);
    // The log is shared beyond this test, so it is emptied before counting. The two beeps expected
    // are for "a" and "-".
    win32ui::ClearBeepLog();
    win32ui::input::Type(e, "1a2-3");
    Pump();
    EXPECT_EQ(Text(e), "123");
    EXPECT_EQ(win32ui::BeepLog().size(), 2u);
    // Code may still set any text, as at home.
    SetWindowTextA(e, "x1");
    EXPECT_EQ(Text(e), "x1");
}

TEST_F(EditTest, CaseStylesOnCodePage1251)
{
    // The two letters move by different distances: 0xE0 to 0xC0 is 0x20, but 0xB8 to 0xA8 is 0x10.
    // A conversion that subtracts one fixed offset would fail the second.
    struct Case
    {
        DWORD style;
        const char* typed;
        const char* expected;
    } cases[] = {
        {ES_UPPERCASE, "a\xE0\xB8z", "A\xC0\xA8Z"},
        {ES_LOWERCASE, "A\xC0\xA8Z", "a\xE0\xB8z"},
    };
    for (const Case& c : cases)
    {
        HWND e = MakeEdit(c.style);
        // The unsigned cast matters: where char is signed, 0xE0 would otherwise arrive in wParam
        // as a huge value and not as a character code.
        for (const char* p = c.typed; *p; ++p)
            SendMessageA(e, WM_CHAR, static_cast<unsigned char>(*p), 0);
        EXPECT_EQ(Text(e), c.expected);
        DestroyWindow(e);
    }
}

TEST_F(EditTest, UppercaseStyleSetAtRunTimeAppliesToWhatIsTypedNext)
{
    HWND e = MakeEdit();
    SendMessageA(e, WM_CHAR, 0xE0, 0);
    // The style is changed behind the control's back, with no edit message. The control therefore
    // has to look at the current style for each character; the one already typed stays as it was.
    SetWindowLongA(e, GWL_STYLE, GetWindowLongA(e, GWL_STYLE) | ES_UPPERCASE);
    SendMessageA(e, WM_CHAR, 0xE0, 0);
    EXPECT_EQ(Text(e), "\xE0\xC0");
}

TEST_F(EditTest, PasswordCharacter)
{
    HWND e = MakeEdit(ES_PASSWORD, "secret");
    EXPECT_EQ(SendMessageA(e, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(Text(e), "secret"); // the text is the real one; the mask is the presenter's
    // The mask character and the ES_PASSWORD bit move together: a nonzero character keeps the bit
    // set, and zero removes both.
    SendMessageA(e, EM_SETPASSWORDCHAR, '#', 0);
    EXPECT_EQ(SendMessageA(e, EM_GETPASSWORDCHAR, 0, 0), '#');
    EXPECT_TRUE(GetWindowLongA(e, GWL_STYLE) & ES_PASSWORD);
    SendMessageA(e, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(SendMessageA(e, EM_GETPASSWORDCHAR, 0, 0), 0);
    EXPECT_FALSE(GetWindowLongA(e, GWL_STYLE) & ES_PASSWORD);

    // A multi-line edit has no mask character, even when it is created with ES_PASSWORD.
    HWND multi = MakeEdit(ES_MULTILINE | ES_PASSWORD);
    EXPECT_EQ(SendMessageA(multi, EM_GETPASSWORDCHAR, 0, 0), 0);
}

TEST_F(EditTest, TypedTextStopsAtTheLimitWithOneNotice)
{
    HWND e = MakeEdit();
    EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessageA(e, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 3);
    win32ui::input::Type(e, "abcd");
    Pump();
    EXPECT_EQ(Text(e), "abc");
    // The fourth character is refused: one EN_MAXTEXT, no EN_CHANGE for it, hence three changes
    // from four keys.
    EXPECT_EQ(parent.Count(kId, EN_MAXTEXT), 1);
    EXPECT_EQ(parent.Count(kId, EN_CHANGE), 3);

    // EM_REPLACESEL keeps the limit too; WM_SETTEXT does not.
    SendMessageA(e, EM_SETSEL, 1, 1);
    // The text already fills its limit of 3, so there is no room and nothing of "XYZ" goes in.
    SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("XYZ"));
    EXPECT_EQ(Text(e), "abc");
    SetWindowTextA(e, "abcdef");
    EXPECT_EQ(Text(e), "abcdef");
}

TEST_F(EditTest, LimitValues)
{
    // Zero asks for the largest limit, which differs by style. A request above the single-line
    // maximum, such as -1 taken as unsigned, is cut down to it. The cast from an unsigned constant
    // keeps the multi-line value positive where LRESULT has 64 bits.
    struct Case
    {
        DWORD style;
        WPARAM asked;
        LRESULT kept;
    } cases[] = {
        {0, 0, 0x7FFFFFFE},
        {0, static_cast<WPARAM>(-1), 0x7FFFFFFE},
        {0, 12, 12},
        {ES_MULTILINE, 0, static_cast<LRESULT>(0xFFFFFFFFu)},
    };
    for (const Case& c : cases)
    {
        HWND e = MakeEdit(c.style);
        SendMessageA(e, EM_SETLIMITTEXT, c.asked, 0);
        EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), c.kept) << c.asked;
        DestroyWindow(e);
    }
}

TEST_F(EditTest, ReadOnlyRefusesTypingButNotCode)
{
    HWND e = MakeEdit(ES_READONLY, "fixed");
    win32ui::input::Type(e, "x");
    Pump();
    // Backspace arrives as a character and must be refused like the typed "x".
    SendMessageA(e, WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(Text(e), "fixed");
    SetWindowTextA(e, "by code");
    EXPECT_EQ(Text(e), "by code");

    // The message flips the ES_READONLY style bit, so the window style and the control's behaviour
    // stay in step.
    EXPECT_TRUE(SendMessageA(e, EM_SETREADONLY, FALSE, 0));
    EXPECT_FALSE(GetWindowLongA(e, GWL_STYLE) & ES_READONLY);
    SendMessageA(e, EM_SETSEL, 0, 0);
    SendMessageA(e, WM_CHAR, 'x', 0);
    EXPECT_EQ(Text(e), "xby code");
    SendMessageA(e, EM_SETREADONLY, TRUE, 0);
    EXPECT_TRUE(GetWindowLongA(e, GWL_STYLE) & ES_READONLY);
}

TEST_F(EditTest, SelectionMessages)
{
    HWND e = MakeEdit(0, "0123456789");
    // The rows run in order on the same edit, and one depends on another: the -1 row expects 3,3
    // because the reversed row before it left the caret at 3. Reordering them changes the expected
    // values.
    struct Case
    {
        WPARAM start;
        LPARAM end;
        DWORD selStart;
        DWORD selEnd;
    } cases[] = {
        {0, -1, 0, 10},
        {2, 5, 2, 5},
        {7, 3, 3, 7},                       // reversed: the caret is at 3
        {static_cast<WPARAM>(-1), 0, 3, 3}, // -1 drops the selection, at the caret
        {4, 40, 4, 10},                     // past the end
        {4, -2, 4, 10},                     // any negative end is the end
    };
    for (const Case& c : cases)
    {
        SendMessageA(e, EM_SETSEL, c.start, c.end);
        DWORD s = 99, en = 99;
        // EM_GETSEL answers in two ways, through the pointers and packed in the result with the
        // start in the low word; both have to agree.
        LRESULT packed = SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&en));
        EXPECT_EQ(s, c.selStart) << c.start << "," << c.end;
        EXPECT_EQ(en, c.selEnd) << c.start << "," << c.end;
        EXPECT_EQ(packed, MAKELONG(c.selStart, c.selEnd));
    }
    // Only the caret end moves with Shift+arrow.
    SendMessageA(e, EM_SETSEL, 5, 5);
    win32ui::input::PressKey(e, VK_RIGHT, true);
    win32ui::input::PressKey(e, VK_RIGHT, true);
    Pump();
    DWORD s = 0, en = 0;
    Sel(e, s, en);
    EXPECT_EQ(s, 5u);
    EXPECT_EQ(en, 7u);
    // The anchor is still 5 and the caret at 7. Shift+Home takes the caret to 0, so the selection
    // turns over to 0..5 rather than becoming 0..7.
    win32ui::input::PressKey(e, VK_HOME, true);
    Pump();
    Sel(e, s, en);
    EXPECT_EQ(s, 0u);
    EXPECT_EQ(en, 5u);
    // Without Shift the selection collapses at the new caret position.
    win32ui::input::PressKey(e, VK_END);
    Pump();
    Sel(e, s, en);
    EXPECT_EQ(s, 10u);
    EXPECT_EQ(en, 10u);
}

TEST_F(EditTest, DeleteAndBackspaceKeys)
{
    HWND e = MakeEdit(0, "abcdef");
    // Delete takes "c" after the caret and Backspace "b" before it. Then, with "de" selected,
    // Delete removes the selection and nothing beyond it.
    SendMessageA(e, EM_SETSEL, 2, 2);
    win32ui::input::PressKey(e, VK_DELETE);
    Pump();
    EXPECT_EQ(Text(e), "abdef");
    win32ui::input::PressKey(e, VK_BACK);
    Pump();
    EXPECT_EQ(Text(e), "adef");
    SendMessageA(e, EM_SETSEL, 1, 3);
    win32ui::input::PressKey(e, VK_DELETE);
    Pump();
    EXPECT_EQ(Text(e), "af");
}

TEST_F(EditTest, PositionsOnTheFixedMetrics)
{
    // Character n starts at 2 + 6n, so index 3 is at 20.
    HWND e = MakeEdit(0, "abcdef", 200, 20);
    // Text starts after the font's left margin of 2 px.
    EXPECT_EQ(SendMessageA(e, EM_POSFROMCHAR, 3, 0), MAKELONG(20, 0));
    EXPECT_EQ(SendMessageA(e, EM_POSFROMCHAR, 6, 0), -1); // past the last character
    // A point goes to the nearer gap between characters, and the switch lies at half a character:
    // x = 4 is 2 px into the first and gives 0, x = 5 is 3 px in and gives 1. Points outside the
    // text are held to 0 and 6.
    struct Case
    {
        int x;
        WORD index;
    } cases[] = {{0, 0}, {4, 0}, {5, 1}, {22, 3}, {37, 6}, {500, 6}, {-5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LOWORD(SendMessageA(e, EM_CHARFROMPOS, 0, MAKELPARAM(c.x, 5))), c.index) << c.x;
}

TEST_F(EditTest, AFontChangesThePositions)
{
    HWND e = MakeEdit(0, "abcdef", 200, 30);
    LOGFONTA lf{};
    lf.lfHeight = -16;
    HFONT font = CreateFontIndirectA(&lf);
    SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(e, WM_GETFONT, 0, 0)), font);
    // Measures "abc" with the same font outside the control; the left margin plus this width is
    // where character 3 must start.
    SIZE extent{};
    HDC dc = GetDC(e);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32A(dc, "abc", 3, &extent);
    // The old font goes back in before the DC is released, since a font still selected into a DC
    // must not be deleted.
    SelectObject(dc, old);
    ReleaseDC(e, dc);
    EXPECT_EQ(LOWORD(SendMessageA(e, EM_POSFROMCHAR, 3, 0)), LOWORD(SendMessageA(e, EM_GETMARGINS, 0, 0)) + extent.cx);
    // The edit still uses the font, so the window goes first and the font after it.
    DestroyWindow(e);
    DeleteObject(font);
}

TEST_F(EditTest, MultiLineLines)
{
    // Both characters of a line break count as positions: "cde" starts at 4 and "f" at 9.
    HWND e = MakeEdit(ES_MULTILINE, "ab\r\ncde\r\nf", 200, 60);
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 1, 0), 4);
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 2, 0), 9);
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 3, 0), -1);
    // EM_LINELENGTH takes a character index, not a line number: character 5 lies in "cde", so the
    // answer is 3.
    EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 5, 0), 3);
    EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, 5, 0), 1);
    EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, 99, 0), 2);
    // EM_GETLINE reads the buffer's capacity from its first WORD, so it must be written before
    // each call. The copied line gets no terminator, which is why the string below is built with a
    // length.
    char line[16] = {};
    *reinterpret_cast<WORD*>(line) = sizeof(line);
    EXPECT_EQ(SendMessageA(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 3);
    EXPECT_EQ(std::string(line, 3), "cde");
    // Second line, second character: 6 px a character after the margin of
    // 2 px, 13 px a line.
    LRESULT at = SendMessageA(e, EM_CHARFROMPOS, 0, MAKELPARAM(9, 15));
    // The low word is the index within the whole text, the high word the line: column 1 of the
    // line starting at 4 is 5.
    EXPECT_EQ(LOWORD(at), 5);
    EXPECT_EQ(HIWORD(at), 1);
    EXPECT_EQ(SendMessageA(e, EM_POSFROMCHAR, 5, 0), MAKELONG(8, 13));
    // Backspace at a line's start takes the whole line break.
    SendMessageA(e, EM_SETSEL, 4, 4);
    // Caret 4 stands just after "\r\n". Removing only "\n" would leave a stray "\r" in the text.
    SendMessageA(e, WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(Text(e), "abcde\r\nf");
    // Enter outside a dialog starts a new line.
    SendMessageA(e, EM_SETSEL, 0, 0);
    SendMessageA(e, WM_CHAR, '\r', 0);
    EXPECT_EQ(Text(e), "\r\nabcde\r\nf");
}

TEST_F(EditTest, AMultiLineEditWithoutSidewaysScrollingWrapsAtItsWidth)
{
    // 6 px a character: the client width less the margins of 2 px each side
    // holds (width - 4) / 6 characters.
    struct Case
    {
        // Added to ES_MULTILINE. Both ES_AUTOHSCROLL and WS_HSCROLL switch wrapping off, so the
        // same text at width 52 stays one line in those rows.
        DWORD style;
        int width;
        const char* text;
        // Wrapping adds no characters: the blank at a break stays at the end of its line. At width
        // 58 exactly 9 characters fit, so "aaaa bbbb" stays whole and its blank hangs over the
        // edge; at 52 there is room for 8, and "bbbb" moves down. A line break at the end of the
        // text leaves one empty last line.
        std::vector<std::string> lines;
    } cases[] = {
        {0, 64, "aaaa bbbb cccc", {"aaaa bbbb ", "cccc"}}, // a blank may run past the edge
        {0, 52, "aaaa bbbb cccc", {"aaaa ", "bbbb ", "cccc"}},
        {0, 58, "aaaa bbbb cccc", {"aaaa bbbb ", "cccc"}},
        {0, 57, "aaaa bbbb cccc", {"aaaa ", "bbbb ", "cccc"}}, // the margins take the ninth
        {0, 28, "abcdefghij", {"abcd", "efgh", "ij"}},         // no blank: cut at the width
        {0, 40, "ab    cd", {"ab    ", "cd"}},
        {0, 40, "ab\r\ncdefgh ij\r\n", {"ab", "cdefgh ", "ij", ""}},
        {ES_AUTOHSCROLL, 52, "aaaa bbbb cccc", {"aaaa bbbb cccc"}},
        {WS_HSCROLL, 52, "aaaa bbbb cccc", {"aaaa bbbb cccc"}},
    };
    for (const Case& c : cases)
    {
        HWND e = MakeEdit(ES_MULTILINE | c.style, c.text, c.width, 60);
        // WS_HSCROLL takes no width here: only its scroll bar's height.
        ASSERT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), static_cast<LRESULT>(c.lines.size()))
            << c.text << " " << c.width;
        for (std::size_t n = 0; n < c.lines.size(); ++n)
        {
            // The line number has to become a character index first, because EM_LINELENGTH expects
            // the latter.
            LRESULT start = SendMessageA(e, EM_LINEINDEX, n, 0);
            EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, start, 0), static_cast<LRESULT>(c.lines[n].size())) << n;
            char line[32] = {};
            *reinterpret_cast<WORD*>(line) = sizeof(line);
            // The result is the number of characters copied; for the empty last line it is 0 and
            // gives an empty string.
            LRESULT got = SendMessageA(e, EM_GETLINE, n, reinterpret_cast<LPARAM>(line));
            EXPECT_EQ(std::string(line, static_cast<std::size_t>(got)), c.lines[n]) << c.text << " line " << n;
        }
        DestroyWindow(e);
    }
    // A wider window wraps again.
    HWND e = MakeEdit(ES_MULTILINE, "aaaa bbbb cccc", 52, 60);
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 3);
    // At 120 px (120 - 4) / 6 gives 19 characters, more than the 14 of the text, so the three
    // lines become one.
    SetWindowPos(e, nullptr, 0, 0, 120, 60, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(EditTest, TheMarginsMoveTheTextAndNarrowTheWrap)
{
    HWND e = MakeEdit(ES_MULTILINE, "aaaa bbbb cccc", 64, 60);
    // The default GUI font's margins: 2 px each side.
    EXPECT_EQ(SendMessageA(e, EM_GETMARGINS, 0, 0), MAKELONG(2, 2));
    RECT rect{};
    // The formatting rectangle is the client area less the margins: 64 px wide, from 2 to 62.
    SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.left, 2);
    EXPECT_EQ(rect.right, 62);
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 2);

    // A wider left margin alone: the right one stays, the text moves, the
    // lines wrap at the narrower width.
    SendMessageA(e, EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(10, 99));
    // Only the side named in wParam is read, so the 99 is ignored. That leaves (64 - 10 - 2) / 6 =
    // 8 characters, and "aaaa bbbb" needs 9: three lines.
    EXPECT_EQ(SendMessageA(e, EM_GETMARGINS, 0, 0), MAKELONG(10, 2));
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 3);
    // Index 6 is the second "b": 10 px of margin plus one character of 6 px gives x = 16.
    EXPECT_EQ(SendMessageA(e, EM_POSFROMCHAR, 6, 0), MAKELONG(16, 13)); // "bbbb", line 1, column 1
    EXPECT_EQ(LOWORD(SendMessageA(e, EM_CHARFROMPOS, 0, MAKELPARAM(16, 15))), 6);
    // A click lands on the same character.
    SendMessageA(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(16, 15));
    SendMessageA(e, WM_LBUTTONUP, 0, MAKELPARAM(16, 15));
    DWORD start = 0, end = 0;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 6u);
    EXPECT_EQ(end, 6u);

    // No margins: the whole client width, "aaaa bbbb" fits in 64 px.
    SendMessageA(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    EXPECT_EQ(SendMessageA(e, EM_GETMARGINS, 0, 0), 0);
    EXPECT_EQ(SendMessageA(e, EM_POSFROMCHAR, 0, 0), MAKELONG(0, 0));
    // The font's margins again, asked as wParam or as one margin's value.
    SendMessageA(e, EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(EC_USEFONTINFO, 0));
    // As a value, EC_USEFONTINFO affects only the flagged side, so the right margin stays at 0. As
    // wParam, below, it restores both.
    EXPECT_EQ(SendMessageA(e, EM_GETMARGINS, 0, 0), MAKELONG(2, 0));
    SendMessageA(e, EM_SETMARGINS, EC_USEFONTINFO, 0);
    EXPECT_EQ(SendMessageA(e, EM_GETMARGINS, 0, 0), MAKELONG(2, 2));

    // A new font brings its own margins: a third of its average character.
    SendMessageA(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(7, 7));
    // The margins were just set to 7 by hand, so the check after WM_SETFONT shows that a new font
    // replaces even margins chosen by the program.
    LOGFONTA lf{};
    lf.lfHeight = -24;
    HFONT font = CreateFontIndirectA(&lf);
    SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    TEXTMETRICA tm{};
    HDC dc = GetDC(e);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(e, dc);
    // Integer division of (average + 1) by 3 rounds to the nearest pixel; an average of 6 gives 2.
    const WORD margin = static_cast<WORD>((tm.tmAveCharWidth + 1) / 3);
    // Guards the next check: if the new font also gave 2, a control that kept its default margins
    // would pass.
    EXPECT_GT(margin, 2);
    EXPECT_EQ(SendMessageA(e, EM_GETMARGINS, 0, 0), MAKELONG(margin, margin));
    DestroyWindow(e);
    DeleteObject(font);
}

TEST_F(EditTest, ScrollingAMultiLineEditByLinesAndPages)
{
    // Ten lines of 40 characters in a rectangle of 10 characters by 3 lines.
    std::string text;
    // The break goes before each line but the first, so the text has exactly ten lines and no
    // empty one at the end.
    for (int i = 0; i < 10; ++i)
        text += (i ? "\r\n" : "") + std::string(40, static_cast<char>('a' + i));
    HWND e = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL, text.c_str(), 200, 100);
    // 60 / 6 is 10 characters and 39 / 13 is 3 lines. The page steps follow from this rectangle
    // and not from the larger window.
    RECT rect{0, 0, 60, 39};
    SendMessageA(e, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    // Scrolled right, character 0 lies left of the edge, at a negative x. The low word needs the
    // SHORT cast to regain its sign: at column 11, x is -66 and the result 11.
    auto firstColumn = [e] { return -static_cast<SHORT>(LOWORD(SendMessageA(e, EM_POSFROMCHAR, 0, 0))) / 6; };
    parent.Clear();
    // Each row goes on from where the one before left the view, so their order matters. A page
    // down moves by 3 lines, from 1 to 4.
    struct Case
    {
        UINT msg;
        WORD code;
        LRESULT line;
        int column;
    } cases[] = {
        {WM_VSCROLL, SB_LINEDOWN, 1, 0},  {WM_VSCROLL, SB_PAGEDOWN, 4, 0},   {WM_VSCROLL, SB_PAGEUP, 1, 0},
        {WM_VSCROLL, SB_TOP, 0, 0},       {WM_VSCROLL, SB_LINEUP, 0, 0},     // nothing above: no move, no notice
        {WM_HSCROLL, SB_LINERIGHT, 0, 1}, {WM_HSCROLL, SB_PAGERIGHT, 0, 11}, // a page across is 10 characters
        {WM_HSCROLL, SB_PAGELEFT, 0, 1},  {WM_HSCROLL, SB_LINELEFT, 0, 0},   {WM_HSCROLL, SB_LINELEFT, 0, 0},
    };
    for (const Case& c : cases)
    {
        SendMessageA(e, c.msg, MAKEWPARAM(c.code, 0), 0);
        EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), c.line) << c.msg << " " << c.code;
        EXPECT_EQ(firstColumn(), c.column) << c.msg << " " << c.code;
    }
    // Each scroll that moved told the parent.
    EXPECT_EQ(parent.Count(kId, EN_VSCROLL), 4);
    // Five requests went each way, and in each direction one was already at its limit and sent no
    // notice, which leaves four.
    EXPECT_EQ(parent.Count(kId, EN_HSCROLL), 4);
}

TEST_F(EditTest, SingleLineAnswersForTheLineMessages)
{
    // A single-line edit counts as one line, number 0, so code written for both kinds can use the
    // same messages.
    HWND e = MakeEdit(0, "abc");
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 0, 0), 3);
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 0, 0), 0);
    EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, 2, 0), 0);
}

TEST_F(EditTest, ClipboardCutCopyPaste)
{
    HWND e = MakeEdit(0, "hello world");
    SendMessageA(e, EM_SETSEL, 0, 5);
    SendMessageA(e, WM_CHAR, 3, 0); // Ctrl+C
    SendMessageA(e, EM_SETSEL, 11, 11);
    SendMessageA(e, WM_CHAR, 22, 0); // Ctrl+V
    EXPECT_EQ(Text(e), "hello worldhello");
    // The selection takes in the blank, so the cut leaves "worldhello"; undo then restores the
    // text, not the clipboard.
    SendMessageA(e, EM_SETSEL, 0, 6);
    SendMessageA(e, WM_CHAR, 24, 0); // Ctrl+X
    EXPECT_EQ(Text(e), "worldhello");
    SendMessageA(e, WM_CHAR, 26, 0); // Ctrl+Z
    EXPECT_EQ(Text(e), "hello worldhello");

    // A single-line edit pastes the first line only.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    // Five bytes are the four characters and the terminator, which CF_TEXT needs to mark the end
    // of the text.
    std::memcpy(GlobalLock(block), "x\r\ny", 5);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Once this succeeds the system owns the block, so the test does not free it.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    SetWindowTextA(e, "");
    SendMessageA(e, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(e), "x");
}

TEST_F(EditTest, PasswordEditsDoNotCopy)
{
    // Puts known text on the clipboard first. The paste at the end gives "visible" again only if
    // neither the copy nor the cut from the password edit replaced it.
    HWND plain = MakeEdit(0, "visible");
    SendMessageA(plain, EM_SETSEL, 0, -1);
    SendMessageA(plain, WM_COPY, 0, 0);
    HWND secret = MakeEdit(ES_PASSWORD, "secret");
    SendMessageA(secret, EM_SETSEL, 0, -1);
    SendMessageA(secret, WM_COPY, 0, 0);
    SendMessageA(secret, WM_CUT, 0, 0);
    EXPECT_EQ(Text(secret), ""); // cut clears but copies nothing
    SendMessageA(plain, EM_SETSEL, 0, -1);
    SendMessageA(plain, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(plain), "visible");
}

TEST_F(EditTest, CueBanner)
{
    HWND e = MakeEdit();
    // The cue is UTF-16 even though it travels through the ANSI SendMessageA, which does not
    // convert it.
    const WCHAR cue[] = u"Search";
    EXPECT_TRUE(SendMessageA(e, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(cue)));
    WCHAR out[16] = {};
    EXPECT_TRUE(SendMessageA(e, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(out), 16));
    EXPECT_EQ(std::u16string(out), u"Search");
    WCHAR small[4] = {};
    // The count includes the terminator: with 4 the cue is cut to three characters, and the
    // message still reports success.
    EXPECT_TRUE(SendMessageA(e, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(small), 4));
    EXPECT_EQ(std::u16string(small), u"Sea");
    // The cue is only a hint and must never be read back as the edit's text.
    EXPECT_EQ(Text(e), "");

    HWND multi = MakeEdit(ES_MULTILINE);
    EXPECT_FALSE(SendMessageA(multi, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(cue)));
}

TEST_F(EditTest, DialogCodes)
{
    HWND single = MakeEdit();
    HWND multi = MakeEdit(ES_MULTILINE);
    // A multi-line edit adds DLGC_WANTALLKEYS, so in a dialog Enter, Tab and Escape are passed to
    // the control itself; DialogTest checks what comes of them.
    LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    EXPECT_EQ(SendMessageA(single, WM_GETDLGCODE, 0, 0), base);
    EXPECT_EQ(SendMessageA(multi, WM_GETDLGCODE, 0, 0), base | DLGC_WANTALLKEYS);
}

TEST_F(EditTest, PaintAsksTheParentForColours)
{
    HWND e = MakeEdit();
    // Makes the edit draw within this call, so the colour request is recorded without waiting for
    // a WM_PAINT.
    SendMessageA(e, WM_PRINTCLIENT, 0, PRF_CLIENT);
    // Must be an ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(parent.Last(WM_CTLCOLOREDIT), nullptr);
    EXPECT_EQ(parent.Last(WM_CTLCOLOREDIT)->from, e);
    parent.Clear();
    SendMessageA(e, EM_SETREADONLY, TRUE, 0);
    SendMessageA(e, WM_PRINTCLIENT, 0, PRF_CLIENT);
    // A read-only edit asks with the static's message in place of the edit's, so a parent that
    // colours edits must handle both.
    EXPECT_EQ(parent.Last(WM_CTLCOLOREDIT), nullptr);
    ASSERT_NE(parent.Last(WM_CTLCOLORSTATIC), nullptr);
}

TEST_F(EditTest, FocusNotices)
{
    HWND a = MakeEdit();
    // The second id keeps the two edits' notices apart.
    HWND b = parent.Make("Edit", "", 0, kId + 1);
    SetFocus(a);
    // Gaining focus may itself have been recorded for the first edit; clearing here leaves only
    // the move to the second.
    parent.Clear();
    SetFocus(b);
    EXPECT_EQ(parent.Count(kId, EN_KILLFOCUS), 1);
    EXPECT_EQ(parent.Count(kId + 1, EN_SETFOCUS), 1);
}

TEST_F(EditTest, ModifyFlag)
{
    HWND e = MakeEdit(0, "x");
    EXPECT_FALSE(SendMessageA(e, EM_GETMODIFY, 0, 0));
    SendMessageA(e, WM_CHAR, 'y', 0);
    EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
    // Setting the text from code clears the flag that typing set, so the flag reports the user's
    // changes unless a program sets it with EM_SETMODIFY.
    SetWindowTextA(e, "z");
    EXPECT_FALSE(SendMessageA(e, EM_GETMODIFY, 0, 0));
    SendMessageA(e, EM_SETMODIFY, TRUE, 0);
    EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, ARichEditTellsOfChangesOnlyWhenAsked)
{
    HWND r = parent.Make(RICHEDIT_CLASSA, "", ES_MULTILINE | ES_READONLY, kId, 0, 0, 200, 100);
    ASSERT_NE(r, nullptr);
    char cls[32] = {};
    GetClassNameA(r, cls, sizeof(cls));
    EXPECT_STREQ(cls, "RichEdit20A");
    parent.Clear();
    SetWindowTextA(r, "report");
    EXPECT_EQ(parent.Count(kId, EN_CHANGE), 0);
    // The result is the previous mask. ENM_NONE explains why the first SetWindowTextA went
    // unreported; from here on EN_CHANGE is sent, but EN_UPDATE still is not, as the mask does not
    // name it.
    EXPECT_EQ(SendMessageA(r, EM_SETEVENTMASK, 0, ENM_CHANGE), ENM_NONE);
    SetWindowTextA(r, "report 2");
    EXPECT_EQ(parent.Count(kId, EN_CHANGE), 1);
    EXPECT_EQ(parent.Count(kId, EN_UPDATE), 0);
    EXPECT_EQ(TextOf(r), "report 2");
    EXPECT_EQ(SendMessageA(r, EM_GETLIMITTEXT, 0, 0), 32767);
}

TEST_F(EditTest, RichEditParagraphAndTypography)
{
    HWND r = parent.Make(RICHEDIT_CLASSA, "", ES_MULTILINE, kId, 0, 0, 200, 100);
    // wParam holds the option values and lParam the mask of options to change. The call with 0x100
    // names an option the control does not accept, and it is refused.
    EXPECT_TRUE(SendMessageA(r, EM_SETTYPOGRAPHYOPTIONS, TO_ADVANCEDTYPOGRAPHY, TO_ADVANCEDTYPOGRAPHY));
    EXPECT_EQ(SendMessageA(r, EM_GETTYPOGRAPHYOPTIONS, 0, 0), TO_ADVANCEDTYPOGRAPHY);
    EXPECT_FALSE(SendMessageA(r, EM_SETTYPOGRAPHYOPTIONS, 0x100, 0x100));

    PARAFORMAT2 pf{};
    pf.cbSize = sizeof(pf);
    // dwMask tells the control which fields to use, so the zeros in the rest of the structure
    // change nothing.
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = PFA_JUSTIFY;
    EXPECT_TRUE(SendMessageA(r, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
    PARAFORMAT2 out{};
    out.cbSize = sizeof(out);
    EXPECT_TRUE(SendMessageA(r, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&out)) & PFM_ALIGNMENT);
    EXPECT_EQ(out.wAlignment, PFA_JUSTIFY);

    PARAFORMAT bad{};
    // The control tells the structure's versions apart by cbSize. 3 matches neither PARAFORMAT nor
    // PARAFORMAT2, so the request fails although its alignment is valid.
    bad.cbSize = 3;
    bad.dwMask = PFM_ALIGNMENT;
    bad.wAlignment = PFA_CENTER;
    EXPECT_FALSE(SendMessageA(r, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&bad)));
    // The reverse case: pf still has the size and mask accepted above, so the refusal comes from
    // the alignment value alone.
    pf.wAlignment = 9;
    EXPECT_FALSE(SendMessageA(r, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}

} // namespace
