// Toolbar, rebar and status bar.
#include "CommonTestSupport.h"

namespace
{

using commontest::Parent;
using commontest::Pump;
using commontest::TextOf;

// Fixture for the three bar controls; a control's messages are checked through the records its
// parent window keeps.
class Bars : public commontest::ParentTest
{
protected:
    // Keeps only WM_COMMAND records, in arrival order, so comparing the result with a vector
    // checks the number of commands and their order as well as their ids. WM_NOTIFY records such
    // as NM_CLICK are skipped.
    std::vector<int> Commands() const
    {
        std::vector<int> out;
        for (const auto& r : parent->records)
            if (r.msg == WM_COMMAND)
                out.push_back(static_cast<int>(r.id));
        return out;
    }
};

TEST_F(Bars, AToolbarClickSendsTheButtonsCommand)
{
    HWND tb = parent->Make(TOOLBARCLASSNAMEA, TBSTYLE_FLAT | CCS_NORESIZE, 224, 0, 0, 400, 30);
    // The toolbar must learn the size of TBBUTTON before any button is added, since the size tells
    // it which layout the caller's array has.
    SendMessageA(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The separator takes an index of its own. That is why the count is 4 and command 40002 sits
    // at index 2, not 1.
    TBBUTTON buttons[4] = {};
    buttons[0] = TBBUTTON{0, 40001, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0};
    buttons[1] = TBBUTTON{0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0};
    buttons[2] = TBBUTTON{1, 40002, TBSTATE_ENABLED, BTNS_CHECK, {}, 0, 0};
    buttons[3] = TBBUTTON{2, 40073, TBSTATE_ENABLED, BTNS_DROPDOWN, {}, 0, 0};
    ASSERT_TRUE(SendMessageA(tb, TB_ADDBUTTONSA, 4, reinterpret_cast<LPARAM>(buttons)));
    EXPECT_EQ(4, SendMessageA(tb, TB_BUTTONCOUNT, 0, 0));
    EXPECT_EQ(2, SendMessageA(tb, TB_COMMANDTOINDEX, 40002, 0));
    RECT rc{};
    ASSERT_TRUE(SendMessageA(tb, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rc)));
    EXPECT_EQ((RECT{32, 0, 56, 22}), rc); // 24 x 22 buttons, an 8-pixel separator

    // Finds the button by its command id, not its index, and clicks the middle of its rectangle:
    // for 40002 that is x (32 + 56) / 2 = 44 and y 11. Pump has to run before the checks so that
    // posted input has been handled.
    auto click = [&](int command)
    {
        RECT r{};
        SendMessageA(tb, TB_GETRECT, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&r));
        win32ui::input::ClickAt(tb, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        Pump();
    };
    click(40001);
    EXPECT_EQ((std::vector<int>{40001}), Commands());
    EXPECT_EQ(1, parent->Count(NM_CLICK));
    // dwItemSpec can be read because a toolbar's NM_CLICK is recorded as a full NMMOUSE, not as a
    // bare NMHDR.
    EXPECT_EQ(40001u, parent->Last(NM_CLICK)->As<NMMOUSE>().dwItemSpec);

    // Each click on a BTNS_CHECK button flips its state, so the second one releases it.
    click(40002);
    EXPECT_EQ(TRUE, SendMessageA(tb, TB_ISBUTTONCHECKED, 40002, 0));
    click(40002);
    EXPECT_EQ(FALSE, SendMessageA(tb, TB_ISBUTTONCHECKED, 40002, 0));

    // Drops the commands of the earlier clicks. Both checks for empty commands below then speak
    // only for the disabled button and the drop-down.
    parent->Clear();
    SendMessageA(tb, TB_ENABLEBUTTON, 40001, MAKELPARAM(FALSE, 0));
    click(40001);
    EXPECT_TRUE(Commands().empty());
    // An unknown command gives -1, which a caller must keep apart from FALSE for a disabled button
    // and from a true result.
    EXPECT_EQ(-1, SendMessageA(tb, TB_ISBUTTONENABLED, 99999, 0));

    // A click on this button asks for its menu through TBN_DROPDOWN and sends no WM_COMMAND.
    click(40073);
    ASSERT_EQ(1, parent->Count(TBN_DROPDOWN));
    EXPECT_EQ(40073, parent->Last(TBN_DROPDOWN)->As<NMTOOLBARA>().iItem);
    EXPECT_TRUE(Commands().empty());

    // TB_GETBUTTON takes an index, unlike the messages above that take a command id. Index 2 is
    // the check button, whose image is 1.
    TBBUTTON back{};
    ASSERT_TRUE(SendMessageA(tb, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&back)));
    EXPECT_EQ(40002, back.idCommand);
    EXPECT_EQ(1, back.iBitmap);
}

// A drop-down's arrow widens its button when it is drawn: always for a whole
// drop-down, for a split one only on a toolbar that draws split arrows.
TEST_F(Bars, DropDownArrowsWidenTheirButtons)
{
    // A plain button is the 24-pixel base and a drawn arrow adds 14, giving 38. The two
    // BTNS_DROPDOWN rows differ only in the extended style, so they show that it alone decides for
    // a split button.
    const struct
    {
        BYTE style;
        DWORD exStyle;
        int width;
    } cases[] = {
        {BTNS_BUTTON, 0, 24},
        {BTNS_DROPDOWN, 0, 24},
        {BTNS_DROPDOWN, TBSTYLE_EX_DRAWDDARROWS, 38},
        {BTNS_WHOLEDROPDOWN, 0, 38},
        {BTNS_WHOLEDROPDOWN, TBSTYLE_EX_DRAWDDARROWS, 38},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << ", ex style " << c.exStyle);
        // Each case gets a new toolbar, so no style or button of the previous case can affect the
        // width.
        HWND tb = parent->Make(TOOLBARCLASSNAMEA, TBSTYLE_FLAT | CCS_NORESIZE, 225, 0, 0, 400, 30);
        SendMessageA(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        // A zero mask in wParam makes lParam replace the whole extended style. It is set before
        // the button is added and measured.
        SendMessageA(tb, TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(c.exStyle));
        TBBUTTON button{0, 40001, TBSTATE_ENABLED, c.style, {}, 0, 0};
        ASSERT_TRUE(SendMessageA(tb, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button)));
        RECT rc{};
        ASSERT_TRUE(SendMessageA(tb, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc)));
        EXPECT_EQ(c.width, rc.right - rc.left);
        DestroyWindow(tb);
    }
}

TEST_F(Bars, ACheckGroupKeepsOneChecked)
{
    HWND tb = parent->Make(TOOLBARCLASSNAMEA, CCS_NORESIZE, 1, 0, 0, 400, 30);
    SendMessageA(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBBUTTON buttons[3] = {};
    // Neighbouring BTNS_CHECKGROUP buttons with no separator between them form one group, here
    // commands 100 to 102.
    for (int i = 0; i < 3; ++i)
        buttons[i] = TBBUTTON{i, 100 + i, TBSTATE_ENABLED, BTNS_CHECKGROUP, {}, 0, 0};
    SendMessageA(tb, TB_ADDBUTTONSA, 3, reinterpret_cast<LPARAM>(buttons));
    SendMessageA(tb, TB_CHECKBUTTON, 100, TRUE);
    // Only 102 is checked by this message; the toolbar itself releases 100.
    SendMessageA(tb, TB_CHECKBUTTON, 102, TRUE);
    EXPECT_EQ(FALSE, SendMessageA(tb, TB_ISBUTTONCHECKED, 100, 0));
    EXPECT_EQ(TRUE, SendMessageA(tb, TB_ISBUTTONCHECKED, 102, 0));
}

TEST_F(Bars, ARebarGrowsWithItsBandsAndTellsOfNewHeights)
{
    HWND rebar = parent->Make(REBARCLASSNAMEA, RBS_VARHEIGHT | RBS_BANDBORDERS, 300, 0, 0, 400, 10);
    HWND edit = parent->Make(WC_EDITA, 0, 301, 0, 0, 100, 20);
    // With no bands the bar height is 0, although the window was made 10 pixels high.
    EXPECT_EQ(0, SendMessageA(rebar, RB_GETBARHEIGHT, 0, 0));
    parent->Clear();
    REBARBANDINFOA band{};
    band.cbSize = sizeof(band);
    // The rebar reads only the fields named in the mask, so a field that is filled in but not
    // flagged has no effect.
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | RBBIM_STYLE;
    band.fStyle = RBBS_CHILDEDGE;
    band.hwndChild = edit;
    band.cxMinChild = 50;
    band.cyMinChild = 20;
    band.cx = 200;
    band.wID = 7;
    // Index -1 appends the band at the end.
    ASSERT_TRUE(SendMessageA(rebar, RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)));
    EXPECT_EQ(24, SendMessageA(rebar, RB_GETBARHEIGHT, 0, 0)); // the child and 2 pixels above and below
    EXPECT_EQ(1, parent->Count(RBN_HEIGHTCHANGE));
    // Inserting the band makes the rebar the parent of the edit, which was created as a child of
    // the test window. The rebar also resizes its own window to the new bar height.
    EXPECT_EQ(rebar, GetParent(edit));
    RECT rc{};
    GetWindowRect(rebar, &rc);
    EXPECT_EQ(24, rc.bottom - rc.top);

    // Another band on its own row.
    HWND combo = parent->Make(WC_COMBOBOXA, CBS_DROPDOWNLIST, 302, 0, 0, 100, 100);
    // The structure is reused. Leaving out RBBIM_SIZE means the 200 still in cx from the first
    // band is ignored, while cxMinChild stays 50 and still counts.
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_ID;
    band.fStyle = RBBS_BREAK;
    band.hwndChild = combo;
    band.cyMinChild = 30;
    band.wID = 8;
    SendMessageA(rebar, RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
    EXPECT_EQ(2, SendMessageA(rebar, RB_GETBANDCOUNT, 0, 0));
    EXPECT_EQ(2, SendMessageA(rebar, RB_GETROWCOUNT, 0, 0));
    // The first row is 24, the gap between rows 2, and the second row 30 + 2 + 2 = 34, which makes
    // 60.
    EXPECT_EQ(24 + 2 + 34, SendMessageA(rebar, RB_GETBARHEIGHT, 0, 0));
    EXPECT_EQ(2, parent->Count(RBN_HEIGHTCHANGE));
    EXPECT_EQ(1, SendMessageA(rebar, RB_IDTOINDEX, 8, 0));

    // The children's notices reach the window the rebar notifies.
    parent->Clear();
    // Sends by hand what the edit would send to its parent, now the rebar. One record in the test
    // window shows that the rebar forwards it once.
    SendMessageA(rebar, WM_COMMAND, MAKEWPARAM(301, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
    ASSERT_EQ(1u, parent->records.size());
    EXPECT_EQ(static_cast<UINT>(EN_CHANGE), parent->records[0].code);

    parent->Clear();
    // RB_DELETEBAND takes an index; 1 is the band with id 8. The order of the notices is part of
    // the check, with the height change last.
    ASSERT_TRUE(SendMessageA(rebar, RB_DELETEBAND, 1, 0));
    EXPECT_EQ((std::vector<UINT>{RBN_DELETINGBAND, RBN_DELETEDBAND, RBN_CHILDSIZE, RBN_HEIGHTCHANGE}), parent->Codes());
    // Deleting a band does not destroy its child: the combo goes back to the window it came from.
    EXPECT_EQ(parent->Hwnd(), GetParent(combo));
    EXPECT_EQ(24, SendMessageA(rebar, RB_GETBARHEIGHT, 0, 0));

    REBARBANDINFOA tooSmall{};
    // A size too small for the structure makes the insertion fail, so callers must set cbSize.
    tooSmall.cbSize = 8;
    EXPECT_FALSE(SendMessageA(rebar, RB_INSERTBANDA, 0, reinterpret_cast<LPARAM>(&tooSmall)));
}

TEST_F(Bars, AStatusBarKeepsPartTextsAtTheParentsBottom)
{
    HWND sb = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "Ready", parent->Hwnd(), 59393);
    ASSERT_NE(nullptr, sb);
    RECT pr{};
    GetClientRect(parent->Hwnd(), &pr);
    RECT rc{};
    GetWindowRect(sb, &rc);
    // GetWindowRect gives screen coordinates. Mapping the two corners brings them into the
    // parent's client area, where they can be compared with pr.
    MapWindowPoints(nullptr, parent->Hwnd(), reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(pr.bottom, rc.bottom);
    EXPECT_EQ(pr.right - pr.left, rc.right - rc.left);
    EXPECT_EQ("Ready", TextOf(sb));

    // The values are the right edges of the parts, not their widths; -1 runs the last part to the
    // end of the bar.
    int edges[3] = {100, 250, -1};
    ASSERT_TRUE(SendMessageA(sb, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
    // The part index is in the low byte of wParam and the drawing style is combined with it.
    SendMessageA(sb, SB_SETTEXTA, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("Rows: 12"));
    char text[32] = {};
    // The result packs the text length in the low word, 8 for "Rows: 12", and the drawing style in
    // the high word.
    const LRESULT r = SendMessageA(sb, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ("Rows: 12", text);
    EXPECT_EQ(8, LOWORD(r));
    EXPECT_EQ(SBT_POPOUT, HIWORD(r));
    // The text of part 0 doubles as the window text, so the earlier write to part 1 does not show
    // there but this one does.
    SendMessageA(sb, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Loading"));
    EXPECT_EQ("Loading", TextOf(sb));
    int back[3] = {};
    EXPECT_EQ(3, SendMessageA(sb, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(back)));
    EXPECT_EQ(250, back[1]);
    RECT part{};
    ASSERT_TRUE(SendMessageA(sb, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part)));
    // Part 1 starts 2 pixels after the first edge: 100 + 2 = 102.
    EXPECT_EQ(102, part.left);
    EXPECT_EQ(250, part.right);
    // The bar has parts 0 to 2, so writing to part 7 is refused.
    EXPECT_FALSE(SendMessageA(sb, SB_SETTEXTA, 7, reinterpret_cast<LPARAM>("x")));

    SendMessageA(sb, SB_SIMPLE, TRUE, 0);
    EXPECT_TRUE(SendMessageA(sb, SB_ISSIMPLE, 0, 0));
    EXPECT_EQ(1, parent->Count(SBN_SIMPLEMODECHANGE));
}

} // namespace
