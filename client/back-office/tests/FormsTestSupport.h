// The client-code forms over a host window with the editor's placeholder
// 3450, and a host that handles the forms' commands as the rights editor
// does: a check-box click marks the row modified and goes to the forms, a
// code or template control marks it when the forms report a change.
#pragma once

#include "KorrinTestSupport.h"
#include "users/forms/PermFormSet.h"

#include "velcore/helpers/VlkClasses.h"

#include "kit/CellEditor.h"
#include "kit/RowvaneControl.h"
#include "rowvane.h"
#include "rowvane/ListView.h"

#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace forms_test
{
using namespace korrin::forms;

// Rows and tags belong to the host, while set and row are borrowed pointers that the fixture fills
// in and clears. The two counters only grow; a test that wants a difference reads them before and
// after its action, or starts over with the fixture's Make.
class TestHost : public IFormHost
{
public:
    bool IsRoleMode() const override { return role; }
    void SetModified() override { ++modified; }
    MarketRows* GetMarketRows() override { return &rows; }
    const TagMap* GetTagMap() override { return &tags; }
    void OnFormCommand(int code, int id, HWND control) override
    {
        // Counted before the check below, so commands raised while a row is being loaded, or
        // before a row is chosen, show up here though they go no further.
        ++commands;
        // Filling the controls for a row can raise the same notices as a person's edits. Without
        // this stop, merely selecting a row could count as a modification and write back into it.
        if (selecting || set == nullptr || row == nullptr)
            return;
        // Button kinds are values in the low four bits, not separate flags, so they are masked out
        // and compared whole: a style of 0x50010006 gives 6, which is BS_AUTO3STATE.
        const LONG style = control != nullptr ? GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK : 0;
        char className[16] = {};
        if (control != nullptr)
            GetClassNameA(control, className, sizeof className);
        // The style alone does not prove a check box, because other classes use the same bits: a
        // combo box with CBS_DROPDOWNLIST also gives 3, the value of BS_AUTOCHECKBOX. A class name
        // too long for the buffer is cut short and cannot match either spelling.
        const bool box = std::string(className) == "Button" || std::string(className) == "BUTTON";
        if (box && (style == BS_AUTOCHECKBOX || style == BS_AUTO3STATE || style == BS_CHECKBOX) && code == BN_CLICKED)
        {
            // The count goes up before the form handles the click, whatever the form then does
            // with it. The return below keeps the same click from also reaching OnControlNotify.
            ++modified;
            set->OnCheckBox(id, control, *row, kind);
            return;
        }
        // Both conditions are needed for a modification: the answer 1 and one of the listed
        // controls. An answer of 1 for another control leaves the count alone.
        if (set->OnControlNotify(code, id, *row, kind, rows) == 1)
            switch (id)
            {
            case IDC_DEALER_CODE:
            case IDC_FIRM_EDIT:
            case IDC_CODES:
            case IDC_FIRM_LIST:
            case IDC_TEMPLATE_CLIENT:
            case IDC_TEMPLATE_NO_PERMS:
            case IDC_TEMPLATE_SUBADMIN:
            case IDC_TEMPLATE_MANAGER:
            case IDC_CODES_EDIT:
                ++modified;
                break;
            default:
                break;
            }
    }
    LRESULT OnFormListNotify(WPARAM, LPARAM) override { return 0; }
    HBRUSH OnFormCtlColor(HDC, HWND) override { return nullptr; }

    bool role = false;
    int modified = 0;
    int commands = 0;
    bool selecting = false;
    MarketRows rows;
    TagMap tags;
    CPermFormSet* set = nullptr;
    PERM_DESC* row = nullptr;
    int kind = CLASS_ROW;
};

// Both languages get the same name, so a test can look for one text. An enumerated tag has the
// values 0 "Low" and 1 "High", with only their English texts set; otherwise the enum list is left
// untouched.
inline Mivo::CInfoSecurityTag Tag(int id, const std::string& name, bool enumerated)
{
    Mivo::CInfoSecurityTag tag;
    tag.TagId = id;
    tag.NameEn = name;
    tag.NameRu = name;
    tag.ValueType = enumerated ? Mivo::CInfoSecurityTag::ENUM_TYPE : 'B';
    if (enumerated)
    {
        Mivo::CInfoSecurityTagsEnum low;
        low.EnumIndex = 0;
        low.ValueEn = "Low";
        Mivo::CInfoSecurityTagsEnum high;
        high.EnumIndex = 1;
        high.ValueEn = "High";
        tag.EnumValues = {low, high};
    }
    return tag;
}

// A bad index makes the combo answer CB_ERR, which is negative, and gives an empty text, the same
// as an item that is itself empty.
inline std::string ListText(HWND combo, int index)
{
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return {};
    // The length leaves out the terminating null that CB_GETLBTEXT writes: "High" reports 4, needs
    // 5 bytes, and is cut back to 4 afterwards.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The items of a combo box, in order.
inline std::vector<std::string> ComboTexts(HWND combo)
{
    std::vector<std::string> texts;
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        texts.push_back(ListText(combo, static_cast<int>(i)));
    return texts;
}

// A person's choice in a drop-down list: the item is selected and the
// combo tells its parent, as it does when the choice is made by hand.
inline void Choose(HWND combo, const std::string& text)
{
    // Starting at -1 searches the list from its first item. The whole text must match, though case
    // is ignored, and the first of equal items wins.
    const LRESULT at =
        SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    // A failed check leaves only this helper; the calling test carries on unless it looks for the
    // failure itself.
    ASSERT_GE(at, 0) << text;
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE of its own, so without this message the form would never
    // learn of the choice.
    SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    win32ui::testing::PumpMessages();
}

// A mouse click on a window, through the input queue.
inline void ClickWindow(HWND window)
{
    ASSERT_NE(window, nullptr);
    win32ui::input::Click(window);
    win32ui::testing::PumpMessages();
}

// The additional rights list's rows as "tag=value", in the order shown.
inline std::vector<std::string> TagRows(const CAdditionalRightsPanel& panel)
{
    std::vector<std::string> rows;
    rowvane::ListReader reader(panel.List());
    // Starts past the fixed rows, so the heading does not appear among the tags.
    for (int row = reader.FixedRows(); row < reader.RowCount(); ++row)
        rows.push_back(reader.CellText(row, CAdditionalRightsPanel::COLUMN_TAG) + "=" +
                       reader.CellText(row, CAdditionalRightsPanel::COLUMN_VALUE));
    return rows;
}

// The usual order is Make, AddClass, then Select. Make replaces the host together with its rows,
// so rows added earlier are lost and references to them must not be used afterwards.
class FormsFixture : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "FormsTestHost";
        windowClass.hInstance = korrin_test::TestModule();
        // The class stays registered for the process, so in later tests this call fails and the
        // window is made from the first registration. The window check below is the one that
        // counts.
        RegisterClassA(&windowClass);
        m_hostWindow = CreateWindowExA(0, "FormsTestHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 720, 700,
                                       nullptr, nullptr, korrin_test::TestModule(), nullptr);
        ASSERT_NE(m_hostWindow, nullptr);
        ResetPlace();
    }
    void TearDown() override
    {
        // Cleared first, so that a command raised while the forms are being destroyed finds no set
        // to go to. The forms go before the window they were created on.
        m_host.set = nullptr;
        m_set.reset();
        if (IsWindow(m_hostWindow))
            DestroyWindow(m_hostWindow);
        KorrinModelTest::TearDown();
    }

    void ResetPlace()
    {
        // The old placeholder has to go first, or two children would share the id and GetDlgItem
        // would find just one of them.
        if (HWND old = GetDlgItem(m_hostWindow, IDC_FORMS_PLACE))
            DestroyWindow(old);
        CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_ETCHEDFRAME, 6, 234, 672, 95, m_hostWindow,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_FORMS_PLACE)), nullptr, nullptr);
    }

    // A fresh form set (and fresh rows) with the options.
    void Make(const FormOptions& options = FormOptions{})
    {
        m_host.set = nullptr;
        m_host.row = nullptr;
        m_set.reset();
        // Resets the counters, rows and tags in one go, after the old forms are gone. The host
        // keeps its address, which is what the forms are given.
        m_host = TestHost();
        ResetPlace();
        m_set = std::make_unique<CPermFormSet>(nullptr, options);
        // Row is still null here, so commands raised during CreateForms are counted but not handed
        // on.
        m_host.set = m_set.get();
        ASSERT_TRUE(m_set->CreateForms(m_hostWindow, &m_host));
    }

    CPermFormSet& Set() { return *m_set; }
    CBaseForm& Current() { return *m_set->Current(); }

    // A class of market marketId; its row is the one the editor keeps.
    PERM_DESC& AddClass(int marketId, int classId, int type, const std::string& mode,
                        const std::vector<std::string>& codes = {}, std::int64_t special = 0)
    {
        // Each call rewrites the market's own row, so with several classes the market keeps the
        // type of the last one added. AddClass(1, 11, ...) names them "M1", "Market 1", "CL11" and
        // "Class 11".
        CInfoUserMarketsClasses& market = m_host.rows[marketId];
        PERM_DESC* marketRow = market.GetMarketPerm();
        marketRow->SetID(marketId);
        marketRow->SetCode("M" + std::to_string(marketId));
        marketRow->SetName("Market " + std::to_string(marketId));
        marketRow->SetType(type);
        CInfoUserMarketsClasses::ClassPermsDescription& entry = market.m_classes[classId];
        PERM_DESC& row = entry.m_desc;
        row.SetID(classId);
        row.SetType(type);
        row.SetCode("CL" + std::to_string(classId));
        row.SetName("Class " + std::to_string(classId));
        row.SetBehaviorSpecial(special);
        row.SetMode(mode);
        row.SetRoleUpToMode();
        entry.m_clientCodes = codes;
        // The count is stored apart from the list and is taken once, here.
        row.SetQtyCodes(static_cast<int>(codes.size()));
        return row;
    }
    // A fresh form set with the one class 11 of market 1, its row chosen in
    // the list as a person chooses it.
    PERM_DESC& ChosenClass(int type, const std::string& mode, const std::vector<std::string>& codes = {})
    {
        // Has to precede AddClass, since it throws away the rows.
        Make();
        PERM_DESC& row = AddClass(1, 11, type, mode, codes);
        Select(row, CLASS_ROW);
        return row;
    }
    // The market row as the editor builds it from its classes.
    PERM_DESC& Market(int marketId)
    {
        CInfoUserMarketsClasses& market = m_host.rows[marketId];
        // Worked out anew on every call, so add or change the classes first and ask for the market
        // afterwards.
        market.SetParameterToMarketFromClasses();
        return *market.GetMarketPerm();
    }
    // Gives the live list, not a copy. Changing it does not update the number of codes that
    // AddClass stored in the row.
    std::vector<std::string>& CodesOf(int marketId, int classId)
    {
        return m_host.rows[marketId].m_classes[classId].m_clientCodes;
    }

    void Select(PERM_DESC& row, int kind, bool justLoaded = false)
    {
        // Keeps a pointer, so the row must stay alive until another is selected or Make is called.
        m_host.row = &row;
        m_host.kind = kind;
        m_host.selecting = true;
        m_set->SelectForRow(kind == CLASS_ROW ? IDC_CLASS_TABLE : IDC_MARKET_TABLE, row, kind, m_host.rows, justLoaded);
        // Pumped while selecting is still set, so that queued notices from the loading are ignored
        // too instead of counting as edits.
        win32ui::testing::PumpMessages();
        m_host.selecting = false;
    }
    void Click(int id)
    {
        HWND item = Current().Item(id);
        ASSERT_NE(item, nullptr) << id;
        // Unlike ClickWindow, this bypasses the input queue: the button handles the message
        // directly and notifies its parent before the call returns.
        SendMessageA(item, BM_CLICK, 0, 0);
        win32ui::testing::PumpMessages();
    }
    void ClickTemplate(int id) { Click(id); }

    int TopOf(int id)
    {
        RECT place{};
        GetWindowRect(Current().Item(id), &place);
        // Turns screen coordinates into the form's own, treating the rectangle as two points. With
        // the form's client area starting at 300 on the screen and the control at 340, the answer
        // is 40.
        MapWindowPoints(nullptr, Current().Window(), reinterpret_cast<POINT*>(&place), 2);
        return place.top;
    }

    // Compares addresses with the set's own forms, so a null pointer or a form of another set
    // gives "?".
    std::string KindOf(CBaseForm* form)
    {
        if (form == &m_set->Vlk())
            return "vlk";
        if (form == &m_set->Instruction())
            return "instruction";
        if (form == &m_set->Futures())
            return "futures";
        if (form == &m_set->Report())
            return "report";
        if (form == &m_set->Simple())
            return "simple";
        return "?";
    }

    HWND m_hostWindow = nullptr;
    TestHost m_host;
    // Declared after m_host, so it is destroyed before the host whose address the forms were
    // given.
    std::unique_ptr<CPermFormSet> m_set;
};
} // namespace forms_test
