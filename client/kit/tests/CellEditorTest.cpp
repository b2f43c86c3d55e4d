// The in-place cell editors on the window model: a real list over a host
// window, an editor panel below it, keys posted as a person presses them.
#include "kit/CellEditor.h"

#include <commctrl.h>
#include <rowvane.h>

#include "win32ui/Input.h"
#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using win32ui::testing::PumpMessages;

struct Commit
{
    LONG_PTR cellData = 0;
    CellValue value;
};

// A wrapper stand-in: the header row and the cell action's enabled test.
struct OwnerStub : CellEditorOwner
{
    int headerRow = 1;
    bool actionEnabled = true;
    std::vector<int> askedColumns;
    int EditorHeaderRow() const override { return headerRow; }
    bool EditorCellActionEnabled(int column) override
    {
        askedColumns.push_back(column);
        return actionEnabled;
    }
};

class CellEditorTest : public win32ui::testing::ModelTest
{
protected:
    static constexpr int kColumnWidth = 80;
    static constexpr int kPanelHeight = 40;

    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_NE(RowvaneRegisterClass(nullptr), 0);
        top_ = CreateWindowExA(0, WC_STATICA, "top", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                               nullptr);
        ASSERT_NE(top_, nullptr);
        host_ =
            CreateWindowExA(0, WC_STATICA, "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 200, top_, nullptr, nullptr, nullptr);
        list_ = CreateListClientEx(nullptr, host_, 2);
        ASSERT_NE(list_, nullptr);
        panel_ = CreateWindowExA(0, WC_STATICA, "", WS_CHILD | WS_VISIBLE, 0, 200, 400, kPanelHeight, top_, nullptr,
                                 nullptr, nullptr);
        other_ =
            CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE, 0, 250, 100, 20, top_, nullptr, nullptr, nullptr);
        ASSERT_TRUE(SetFixed(list_, 1, 0));
        for (int c = 0; c < 3; ++c)
        {
            ROWVANE_COLUMNTYPE type{ROWVANE_TYPE_TEXT3, 0, 1};
            ASSERT_EQ(AddColumn(list_, kColumnWidth, &type), c + 1);
        }
        ASSERT_GE(InsLineWithData(list_, 0), 0);
        AddRow(100, {"Name", "Kind", "Date"});
        AddRow(101, {"alpha", "B", "15.03.2024"});
        AddRow(102, {"beta", "zzz", "10:20:30"});
        // The cell of row 1, column 1 carries data of its own.
        ASSERT_TRUE(SetProperty(list_, 1, 1, 1024, 77));
        SetFocus(list_);
        PumpMessages();
    }

    void TearDown() override
    {
        editor_.reset();
        if (IsWindow(top_))
            DestroyWindow(top_);
        PumpMessages();
        ModelTest::TearDown();
    }

    void AddRow(LONG_PTR datum, const std::vector<std::string>& cells)
    {
        int row = GetNRows(list_);
        if (datum != 100)
            ASSERT_GE(InsLineWithData(list_, datum), 0);
        else
            row = 0;
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            ASSERT_TRUE(SetData(list_, row, c, cells[c].c_str()));
    }

    CellEditor& MakeEditor(int kind, bool editable = true, CellEditorChoices choices = {})
    {
        editor_ = std::make_unique<CellEditor>(
            &owner_, kind, editable,
            [this](LONG_PTR data, const CellValue& value) {
                commits_.push_back({data, value});
            },
            std::move(choices));
        return *editor_;
    }

    static CellEditorChoices Choices()
    {
        CellEditorChoices c;
        c.items = {{"A", 1}, {"B", 2}, {"C", 3}};
        return c;
    }

    // The window that takes keys: the control, or a combo's edit child.
    HWND Edited(const CellEditor& editor) const
    {
        HWND w = editor.TemporaryWindow();
        if (editor.GetKind() == CellEditor::EditableCombo)
            return FindWindowExA(w, nullptr, WC_EDITA, nullptr);
        return w;
    }

    static std::string Text(HWND w)
    {
        char buffer[256] = {};
        GetWindowTextA(w, buffer, sizeof buffer);
        return buffer;
    }

    HWND top_ = nullptr;
    HWND host_ = nullptr;
    HWND list_ = nullptr;
    HWND panel_ = nullptr;
    HWND other_ = nullptr;
    OwnerStub owner_;
    std::unique_ptr<CellEditor> editor_;
    std::vector<Commit> commits_;
};

// ------------------------------------------------------------ ending an edit

struct EndCase
{
    const char* name;
    // What ends the edit, on the edit control.
    std::function<void(HWND edit, HWND other)> end;
    bool commits;
};

class CellEditorEndTest : public CellEditorTest, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(CellEditorEndTest, EndsTheTextEditAsAPersonEndsIt)
{
    CellEditor& editor = MakeEditor(CellEditor::TextEdit);
    ASSERT_TRUE(editor.Create(list_, nullptr, 1, 1, 1));
    HWND edit = editor.TemporaryWindow();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetParent(edit), list_);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Text(edit), "B");      // the cell's text
    win32ui::input::Type(edit, "x"); // replaces the selected text
    PumpMessages();
    GetParam().end(edit, other_);
    PumpMessages();

    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(editor.TemporaryWindow(), nullptr);
    if (GetParam().commits)
    {
        ASSERT_EQ(commits_.size(), 1u);
        EXPECT_EQ(commits_[0].cellData, 77);
        EXPECT_EQ(std::get<std::string>(commits_[0].value), "x");
    }
    else
    {
        EXPECT_TRUE(commits_.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CellEditorEndTest,
    ::testing::Values(EndCase{"Enter", [](HWND edit, HWND) { win32ui::input::PressKey(edit, VK_RETURN); }, true},
                      EndCase{"Escape", [](HWND edit, HWND) { win32ui::input::PressKey(edit, VK_ESCAPE); }, false},
                      EndCase{"FocusLoss", [](HWND, HWND other) { SetFocus(other); }, true},
                      EndCase{"ClickElsewhere", [](HWND, HWND other) { win32ui::input::Click(other); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CellEditorTest, ACellWithoutDataCommitsMinusTwoAndAnErrorValueCommitsNothing)
{
    CellEditor& editor = MakeEditor(CellEditor::TextEdit);
    ASSERT_TRUE(editor.Create(list_, nullptr, 2, 2, 0));
    win32ui::input::PressKey(editor.TemporaryWindow(), VK_RETURN);
    PumpMessages();
    ASSERT_EQ(commits_.size(), 1u);
    EXPECT_EQ(commits_[0].cellData, CellEditor::kNoCellData);
    EXPECT_EQ(std::get<std::string>(commits_[0].value), "beta");

    commits_.clear();
    ASSERT_TRUE(SetProperty(list_, 2, 0, 1024, CellEditor::kCellDataError));
    ASSERT_TRUE(editor.Create(list_, nullptr, 2, 2, 0));
    HWND edit = editor.TemporaryWindow();
    win32ui::input::PressKey(edit, VK_RETURN);
    PumpMessages();
    EXPECT_TRUE(commits_.empty());
    EXPECT_FALSE(IsWindow(edit));
}

TEST_F(CellEditorTest, TheTextLimitAndTheCommittedLengthHold)
{
    CellEditor& editor = MakeEditor(CellEditor::TextEdit);
    editor.SetTextLimit(3);
    ASSERT_TRUE(editor.Create(list_, nullptr, 1, 1, 0));
    HWND edit = editor.TemporaryWindow();
    win32ui::input::Type(edit, "abcdef");
    PumpMessages();
    EXPECT_EQ(Text(edit), "abc");

    // Without a limit a long text commits its first 511 characters.
    CellEditor& unlimited = MakeEditor(CellEditor::TextEdit);
    ASSERT_TRUE(unlimited.Create(list_, nullptr, 1, 1, 0));
    HWND second = unlimited.TemporaryWindow();
    SetWindowTextA(second, std::string(700, 'q').c_str());
    win32ui::input::PressKey(second, VK_RETURN);
    PumpMessages();
    ASSERT_EQ(commits_.size(), 1u);
    EXPECT_EQ(std::get<std::string>(commits_[0].value), std::string(511, 'q'));
}

// --------------------------------------------------------------- combo boxes

TEST_F(CellEditorTest, ALetterOpensADropDownListButNotAnEditableCombo)
{
    CellEditor& list = MakeEditor(CellEditor::DropDownList, true, Choices());
    ASSERT_TRUE(list.Create(list_, nullptr, 1, 1, 1));
    HWND combo = list.TemporaryWindow();
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    win32ui::input::PressKey(combo, 'C');
    PumpMessages();
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_TRUE(IsWindow(combo));
    EXPECT_TRUE(commits_.empty());

    CellEditor& editable = MakeEditor(CellEditor::EditableCombo, true, Choices());
    ASSERT_TRUE(editable.Create(list_, nullptr, 1, 1, 1));
    HWND edit = Edited(editable);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetFocus(), edit);
    win32ui::input::PressKey(edit, 'C');
    PumpMessages();
    EXPECT_FALSE(SendMessageA(editable.TemporaryWindow(), CB_GETDROPPEDSTATE, 0, 0));
}

struct ComboCase
{
    const char* name;
    int kind;
    int row; // the list row edited in column 1
    std::vector<CellEditorChoice> items;
    int ownValue;
    const char* typed; // typed into an editable combo's edit, or null
    int startSelection;
    CellEditorChoice committed;
};

class CellEditorComboTest : public CellEditorTest, public ::testing::WithParamInterface<ComboCase>
{
};

TEST_P(CellEditorComboTest, StartsOnTheCellsItemAndCommitsTextAndValue)
{
    const ComboCase& c = GetParam();
    CellEditorChoices choices;
    choices.items = c.items;
    choices.ownValue = c.ownValue;
    CellEditor& editor = MakeEditor(c.kind, true, choices);
    ASSERT_TRUE(editor.Create(list_, nullptr, c.row, c.row, 1));
    HWND combo = editor.TemporaryWindow();
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.startSelection);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(c.items.size()));
    HWND edited = Edited(editor);
    if (c.typed)
    {
        SetWindowTextA(edited, "");
        win32ui::input::Type(edited, c.typed);
        PumpMessages();
    }
    win32ui::input::PressKey(edited, VK_RETURN);
    PumpMessages();
    EXPECT_FALSE(IsWindow(combo));
    ASSERT_EQ(commits_.size(), 1u);
    EXPECT_EQ(std::get<CellEditorChoice>(commits_[0].value), c.committed);
}

const std::vector<CellEditorChoice> kItems = {{"A", 1}, {"B", 2}, {"C", 3}};

INSTANTIATE_TEST_SUITE_P(
    Choices, CellEditorComboTest,
    ::testing::Values(
        // Row 1's cell reads "B", row 2's "zzz".
        ComboCase{"ListOnTheMatchingItem", CellEditor::DropDownList, 1, kItems, -1, nullptr, 1, {"B", 2}},
        ComboCase{"ListWithoutMatchStartsOnTheFirst", CellEditor::DropDownList, 2, kItems, -1, nullptr, 0, {"A", 1}},
        ComboCase{"TheLastOfEqualTextsIsSelected",
                  CellEditor::DropDownList,
                  1,
                  {{"B", 5}, {"A", 1}, {"B", 6}},
                  -1,
                  nullptr,
                  2,
                  {"B", 5}},
        ComboCase{
            "EditableWithoutMatchStartsOnTheFirst", CellEditor::EditableCombo, 2, kItems, -1, nullptr, 0, {"A", 1}},
        ComboCase{"TypedTextOfAnItemTakesItsValue", CellEditor::EditableCombo, 2, kItems, -1, "C", 0, {"C", 3}},
        ComboCase{"TypedTextWithoutMatchTakesMinusOne", CellEditor::EditableCombo, 1, kItems, -1, "Q", 1, {"Q", -1}},
        ComboCase{
            "TypedTextWithoutMatchTakesTheOwnValue", CellEditor::EditableCombo, 1, kItems, 42, "Qz", 1, {"Qz", 42}},
        ComboCase{"MatchIsExactNotByCase", CellEditor::EditableCombo, 1, kItems, -1, "b", 1, {"b", -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CellEditorTest, TheRowsOwnChoicesServeOneEditOnly)
{
    CellEditor& editor = MakeEditor(CellEditor::DropDownList, true, Choices());
    std::vector<LONG_PTR> askedRows;
    bool make = true;
    editor.SetRowChoicesMaker(
        [&](LONG_PTR rowObject, CellEditorChoices& out)
        {
            askedRows.push_back(rowObject);
            out.items = {{"row", 9}, {"B", 20}};
            return make;
        });
    ASSERT_TRUE(editor.Create(list_, nullptr, 1, 1, 1));
    HWND combo = editor.TemporaryWindow();
    ASSERT_NE(editor.RowChoices(), nullptr);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    win32ui::input::PressKey(combo, VK_RETURN);
    PumpMessages();
    ASSERT_EQ(commits_.size(), 1u);
    EXPECT_EQ(std::get<CellEditorChoice>(commits_[0].value), (CellEditorChoice{"B", 20}));
    EXPECT_EQ(askedRows, std::vector<LONG_PTR>{101});
    EXPECT_EQ(editor.RowChoices(), nullptr);

    // A maker that declines leaves the column's choices.
    make = false;
    ASSERT_TRUE(editor.Create(list_, nullptr, 1, 1, 1));
    EXPECT_EQ(editor.RowChoices(), nullptr);
    EXPECT_EQ(SendMessageA(editor.TemporaryWindow(), CB_GETCOUNT, 0, 0), 3);

    // The header row never asks the maker.
    askedRows.clear();
    win32ui::input::PressKey(editor.TemporaryWindow(), VK_ESCAPE);
    PumpMessages();
    ASSERT_TRUE(editor.Create(list_, nullptr, 0, 0, 1));
    EXPECT_TRUE(askedRows.empty());
}

TEST_F(CellEditorTest, AWideItemWidensTheDropDown)
{
    CellEditorChoices choices;
    choices.items = {{"short", 1}, {std::string(60, 'W'), 2}};
    CellEditor& editor = MakeEditor(CellEditor::DropDownList, true, choices);
    ASSERT_TRUE(editor.Create(list_, nullptr, 1, 1, 1));
    HWND combo = editor.TemporaryWindow();
    HDC dc = GetDC(combo);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(combo, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, choices.items[1].text.c_str(), 60, &size);
    SelectObject(dc, old);
    ReleaseDC(combo, dc);
    ASSERT_GT(size.cx, kColumnWidth);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0), size.cx + 8);
}

// ------------------------------------------------------------ date and time

TEST_F(CellEditorTest, PickersStartFromTheCellAndCommitTheirTime)
{
    // Each picker over its cell: the style it must have and the parts of
    // the time it commits on Return.
    struct Case
    {
        int kind;
        int displayIndex;
        int row;
        const char* cell;
        LONG style;
        WORD SYSTEMTIME::*parts[3];
        WORD values[3];
    } cases[] = {
        {CellEditor::DateKind,
         1,
         1,
         "15.03.2024",
         WS_TABSTOP,
         {&SYSTEMTIME::wDay, &SYSTEMTIME::wMonth, &SYSTEMTIME::wYear},
         {15, 3, 2024}},
        {CellEditor::TimeKind,
         2,
         2,
         "10:20:30",
         DTS_TIMEFORMAT,
         {&SYSTEMTIME::wHour, &SYSTEMTIME::wMinute, &SYSTEMTIME::wSecond},
         {10, 20, 30}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cell);
        CellEditor& picker = MakeEditor(c.kind);
        ASSERT_TRUE(picker.Create(list_, nullptr, c.displayIndex, c.row, 2));
        HWND window = picker.TemporaryWindow();
        EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & c.style, c.style);
        const std::size_t before = commits_.size();
        win32ui::input::PressKey(window, VK_RETURN);
        PumpMessages();
        ASSERT_EQ(commits_.size(), before + 1);
        const SYSTEMTIME committed = std::get<SYSTEMTIME>(commits_.back().value);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(committed.*c.parts[i], c.values[i]) << i;
    }
}

// ---------------------------------------------------------- persistent form

TEST_F(CellEditorTest, APersistentEditorCommitsMinusTwoAndStays)
{
    CellEditor& editor = MakeEditor(CellEditor::TextEdit);
    ASSERT_TRUE(editor.Create(list_, panel_, -1, -1, 1));
    HWND edit = editor.PersistentWindow();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetParent(edit), panel_);
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_EQ(editor.TemporaryWindow(), nullptr);
    EXPECT_FALSE(GetWindowLongA(edit, GWL_STYLE) & WS_BORDER);

    editor.Place(RECT{10, 0, 70, 22});
    EXPECT_TRUE(IsWindowVisible(edit));
    SetFocus(edit);
    win32ui::input::Type(edit, "new");
    win32ui::input::PressKey(edit, VK_RETURN);
    PumpMessages();
    ASSERT_EQ(commits_.size(), 1u);
    EXPECT_EQ(commits_[0].cellData, CellEditor::kNoCellData);
    EXPECT_EQ(std::get<std::string>(commits_[0].value), "new");
    EXPECT_TRUE(IsWindow(edit));
    EXPECT_EQ(editor.PersistentWindow(), edit);

    // Focus loss commits again and keeps it too.
    SetFocus(other_);
    PumpMessages();
    EXPECT_EQ(commits_.size(), 2u);
    EXPECT_TRUE(IsWindow(edit));

    editor_.reset();
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(commits_.size(), 2u);
}

TEST_F(CellEditorTest, APersistentEditableComboKeepsItsEditChildAndMovesItsCombo)
{
    CellEditor& editor = MakeEditor(CellEditor::EditableCombo, true, Choices());
    ASSERT_TRUE(editor.Create(list_, panel_, -1, -1, 2));
    HWND edit = editor.PersistentWindow();
    HWND combo = editor.PersistentFrame();
    ASSERT_NE(edit, combo);
    EXPECT_EQ(GetParent(edit), combo);
    EXPECT_EQ(GetParent(combo), panel_);
    editor.Place(RECT{5, 0, 85, 24});
    RECT r{};
    GetWindowRect(combo, &r);
    MapWindowPoints(nullptr, panel_, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right - r.left, 80);
    EXPECT_EQ(r.top, kPanelHeight / 2 - 24 / 2);

    SetFocus(edit);
    win32ui::input::PressKey(edit, VK_RETURN);
    PumpMessages();
    ASSERT_EQ(commits_.size(), 1u);
    EXPECT_EQ(commits_[0].cellData, CellEditor::kNoCellData);
    EXPECT_EQ(std::get<CellEditorChoice>(commits_[0].value), (CellEditorChoice{"A", 1}));
    EXPECT_TRUE(IsWindow(combo));

    editor_.reset();
    EXPECT_FALSE(IsWindow(combo));
}

TEST_F(CellEditorTest, PlaceCentresInThePanelAndAnEmptyRectangleKeepsThePlace)
{
    CellEditor& editor = MakeEditor(CellEditor::TextEdit);
    editor.Place(RECT{1, 2, 3, 4}); // nothing without a persistent window
    ASSERT_TRUE(editor.Create(list_, panel_, -1, -1, 0));
    HWND edit = editor.PersistentWindow();
    auto placed = [&]
    {
        RECT r{};
        GetWindowRect(edit, &r);
        MapWindowPoints(nullptr, panel_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    editor.Place(RECT{30, 0, 110, 21});
    RECT r = placed();
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.right, 110);
    EXPECT_EQ(r.top, kPanelHeight / 2 - 21 / 2); // halves each rounded down
    EXPECT_EQ(r.bottom - r.top, 21);
    EXPECT_TRUE(IsWindowVisible(edit));

    ShowWindow(edit, SW_HIDE);
    editor.Place(RECT{});
    RECT kept = placed();
    EXPECT_EQ(kept.left, 30);
    EXPECT_EQ(kept.right, 110);
    EXPECT_EQ(kept.top, r.top);
    EXPECT_TRUE(IsWindowVisible(edit));
}

TEST_F(CellEditorTest, CellRectangles)
{
    const int rowHeight = static_cast<int>(SendMessageA(list_, ROWVANE_MSG_GETROWHEIGHT, 0, 0));
    ASSERT_GT(rowHeight, 0);
    struct Case
    {
        int kind;
        int column;
        int left;
        int bottom;
    };
    for (const Case& c : {Case{CellEditor::TextEdit, 0, 0, rowHeight},
                          Case{CellEditor::StaticKind, 2, 2 * (kColumnWidth + 1), rowHeight},
                          Case{CellEditor::DropDownList, 1, kColumnWidth + 1, std::max(23, rowHeight)},
                          Case{CellEditor::TimeKind, 1, kColumnWidth + 1, std::max(23, rowHeight)}})
    {
        CellEditor& editor = MakeEditor(c.kind);
        ASSERT_TRUE(editor.Create(list_, panel_, -1, -1, c.column));
        RECT r = editor.CellRect(list_, true);
        EXPECT_EQ(r.left, c.left) << c.kind;
        EXPECT_EQ(r.right, c.left + kColumnWidth) << c.kind;
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.bottom, c.bottom) << c.kind;
    }

    CellEditor& editor = MakeEditor(CellEditor::TextEdit);
    ASSERT_TRUE(editor.Create(list_, nullptr, 2, 2, 1));
    RECT cell{};
    ASSERT_TRUE(GetItemRect(list_, 2, 1, &cell));
    RECT r = editor.CellRect(list_, false);
    EXPECT_EQ(r.left, cell.left);
    EXPECT_EQ(r.right, cell.right);
    EXPECT_EQ(r.top, cell.top - 2);
    EXPECT_EQ(r.bottom, cell.bottom + 4);
    RECT placed{};
    GetWindowRect(editor.TemporaryWindow(), &placed);
    MapWindowPoints(nullptr, list_, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.top, r.top);
    EXPECT_EQ(placed.bottom, r.bottom);
}

TEST_F(CellEditorTest, ClearEmptiesByKind)
{
    CellEditor& text = MakeEditor(CellEditor::TextEdit);
    ASSERT_TRUE(text.Create(list_, panel_, -1, -1, 0));
    SetWindowTextA(text.PersistentWindow(), "something");
    text.Clear();
    EXPECT_EQ(Text(text.PersistentWindow()), "");

    for (int kind : {CellEditor::DropDownList, CellEditor::EditableCombo})
    {
        CellEditor& combo = MakeEditor(kind, true, Choices());
        ASSERT_TRUE(combo.Create(list_, panel_, -1, -1, 1));
        SendMessageA(combo.PersistentFrame(), CB_SETCURSEL, 2, 0);
        combo.SetChoiceItems({{"X", 7}, {"Y", 8}});
        combo.Clear();
        EXPECT_EQ(SendMessageA(combo.PersistentFrame(), CB_GETCOUNT, 0, 0), 2) << kind;
        EXPECT_EQ(SendMessageA(combo.PersistentFrame(), CB_GETCURSEL, 0, 0), 0) << kind;
    }

    CellEditor& date = MakeEditor(CellEditor::DateKind);
    ASSERT_TRUE(date.Create(list_, panel_, -1, -1, 2));
    SYSTEMTIME old{};
    old.wYear = 2001;
    old.wMonth = 2;
    old.wDay = 3;
    SendMessageA(date.PersistentWindow(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&old));
    date.Clear();
    SYSTEMTIME now{}, shown{};
    GetSystemTime(&now);
    ASSERT_EQ(SendMessageA(date.PersistentWindow(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)), GDT_VALID);
    EXPECT_EQ(shown.wYear, now.wYear);
    EXPECT_EQ(shown.wDay, now.wDay);

    std::vector<HWND> cleared;
    CellEditor& custom = MakeEditor(CellEditor::TextEdit);
    custom.SetClearHandler([&](HWND w) { cleared.push_back(w); });
    ASSERT_TRUE(custom.Create(list_, panel_, -1, -1, 0));
    SetWindowTextA(custom.PersistentWindow(), "kept");
    custom.Clear();
    EXPECT_EQ(cleared, std::vector<HWND>{custom.PersistentWindow()});
    EXPECT_EQ(Text(custom.PersistentWindow()), "kept");
}

// --------------------------------------------------- the end of editing runs once

TEST_F(CellEditorTest, ASecondEndOfEditingDuringTheFirstDoesNothing)
{
    CellEditor& editor = MakeEditor(CellEditor::TextEdit);
    CellEditor other(&owner_, CellEditor::TextEdit, true,
                     [this](LONG_PTR data, const CellValue& v) {
                         commits_.push_back({data, v});
                     });
    ASSERT_TRUE(other.Create(list_, panel_, -1, -1, 0));
    int calls = 0;
    editor.SetCommitHandler(
        [&](LONG_PTR, const CellValue&)
        {
            ++calls;
            // Raised from inside the first: this editor again, and another one.
            editor.OnEndEdit(editor.TemporaryWindow(), true);
            other.OnEndEdit(other.PersistentWindow(), true);
        });
    ASSERT_TRUE(editor.Create(list_, nullptr, 1, 1, 0));
    HWND edit = editor.TemporaryWindow();
    win32ui::input::PressKey(edit, VK_RETURN);
    PumpMessages();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(commits_.empty());
    EXPECT_FALSE(IsWindow(edit));

    // The flag is down again afterwards.
    other.OnEndEdit(other.PersistentWindow(), true);
    EXPECT_EQ(commits_.size(), 1u);
}

TEST_F(CellEditorTest, AThrowingCommitStillDestroysTheControlAndClearsTheFlag)
{
    CellEditor& editor = MakeEditor(CellEditor::TextEdit);
    bool fail = true;
    editor.SetCommitHandler(
        [&](LONG_PTR, const CellValue&)
        {
            if (fail)
                throw std::runtime_error("refused");
            commits_.push_back({});
        });
    ASSERT_TRUE(editor.Create(list_, nullptr, 1, 1, 0));
    HWND edit = editor.TemporaryWindow();
    EXPECT_THROW(editor.OnEndEdit(edit, true), std::runtime_error);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(editor.TemporaryWindow(), nullptr);

    fail = false;
    ASSERT_TRUE(editor.Create(list_, nullptr, 1, 1, 0));
    win32ui::input::PressKey(editor.TemporaryWindow(), VK_RETURN);
    PumpMessages();
    EXPECT_EQ(commits_.size(), 1u);
}

TEST_F(CellEditorTest, WithoutACommitHandlerEditingEndsWithoutEffect)
{
    CellEditor editor(&owner_, CellEditor::TextEdit, true);
    ASSERT_TRUE(editor.Create(list_, nullptr, 1, 1, 0));
    HWND edit = editor.TemporaryWindow();
    win32ui::input::PressKey(edit, VK_RETURN);
    PumpMessages();
    EXPECT_FALSE(IsWindow(edit));
}

// ------------------------------------------------------------------- creation

TEST_F(CellEditorTest, AKindOutsideZeroToFiveThrows)
{
    for (int kind : {6, 7, -1})
    {
        CellEditor editor(&owner_, kind, true);
        try
        {
            editor.Create(list_, nullptr, 1, 1, 0);
            ADD_FAILURE() << "kind " << kind << " created";
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_STREQ(e.what(), "Undefined control type");
        }
        EXPECT_EQ(editor.TemporaryWindow(), nullptr);
    }
}

TEST_F(CellEditorTest, AControlThatCannotBeMadeLeavesTheEditorAsItWas)
{
    CellEditor& editor = MakeEditor(CellEditor::TextEdit);
    ASSERT_TRUE(editor.Create(list_, panel_, -1, 4, 1));
    // A child control needs a parent.
    EXPECT_FALSE(editor.Create(list_, nullptr, -1, 9, 2));
    EXPECT_EQ(editor.Row(), 4);
    EXPECT_EQ(editor.Column(), 1);
    EXPECT_TRUE(IsWindow(editor.PersistentWindow()));
}

TEST_F(CellEditorTest, MakingTheControlAgainReplacesTheOneBefore)
{
    CellEditor& editor = MakeEditor(CellEditor::TextEdit);
    ASSERT_TRUE(editor.Create(list_, panel_, -1, -1, 0));
    HWND first = editor.PersistentWindow();
    ASSERT_TRUE(editor.Create(list_, panel_, -1, -1, 1));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_NE(editor.PersistentWindow(), first);

    // A second temporary edit ends the first over its own cell.
    ASSERT_TRUE(editor.Create(list_, nullptr, 1, 1, 1));
    HWND over = editor.TemporaryWindow();
    SetWindowTextA(over, "first");
    ASSERT_TRUE(editor.Create(list_, nullptr, 2, 2, 0));
    EXPECT_FALSE(IsWindow(over));
    ASSERT_EQ(commits_.size(), 1u);
    EXPECT_EQ(commits_[0].cellData, 77);
    EXPECT_EQ(std::get<std::string>(commits_[0].value), "first");
    EXPECT_EQ(Text(editor.TemporaryWindow()), "beta");
    EXPECT_EQ(GetFocus(), editor.TemporaryWindow());
}

TEST_F(CellEditorTest, StaticKindsAndTheExtraStyle)
{
    CellEditor& image = MakeEditor(CellEditor::StaticKind, false);
    image.SetExtraStyle(WS_DISABLED);
    ASSERT_TRUE(image.Create(list_, panel_, -1, -1, 0));
    const LONG style = GetWindowLongA(image.PersistentWindow(), GWL_STYLE);
    EXPECT_EQ(style & SS_TYPEMASK, SS_BITMAP);
    EXPECT_TRUE(style & SS_CENTERIMAGE);
    EXPECT_TRUE(style & SS_NOTIFY);
    EXPECT_TRUE(style & WS_DISABLED);

    CellEditor& text = MakeEditor(CellEditor::StaticKind, true);
    ASSERT_TRUE(text.Create(list_, nullptr, 1, 1, 0));
    HWND label = text.TemporaryWindow();
    EXPECT_EQ(GetWindowLongA(label, GWL_STYLE) & SS_TYPEMASK, 0);
    EXPECT_TRUE(GetWindowLongA(label, GWL_STYLE) & WS_BORDER);
    EXPECT_EQ(Text(label), "alpha");
    text.OnEndEdit(label, true);
    EXPECT_TRUE(commits_.empty()); // a static commits nothing
    EXPECT_FALSE(IsWindow(label));
}

// -------------------------------------------------------- hooks, clicks, hover

TEST_F(CellEditorTest, HooksSeeTheMessageWithALentIdentifierAndTheCellData)
{
    CellEditor& editor = MakeEditor(CellEditor::TextEdit);
    struct Seen
    {
        WPARAM wParam;
        LONG_PTR cellData;
        int id;
        std::string textBefore;
    };
    std::vector<Seen> seen;
    editor.AddHook(WM_CHAR, false,
                   [&](HWND w, WPARAM wp, LPARAM, LONG_PTR data) {
                       seen.push_back({wp, data, GetDlgCtrlID(w), Text(w)});
                   });
    editor.AddHook(WM_KEYUP, true,
                   [&](HWND w, WPARAM wp, LPARAM, LONG_PTR data) {
                       seen.push_back({wp, data, GetDlgCtrlID(w), Text(w)});
                   });
    ASSERT_TRUE(editor.Create(list_, nullptr, 1, 1, 1));
    HWND edit = editor.TemporaryWindow();
    SetWindowTextA(edit, "");
    win32ui::input::PressKey(edit, 'K');
    PumpMessages();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].wParam, static_cast<WPARAM>('k'));
    EXPECT_EQ(seen[0].cellData, 77);
    EXPECT_EQ(seen[0].id, CellEditor::kHookControlId);
    EXPECT_EQ(seen[0].textBefore, ""); // the hook runs before the control's own procedure
    EXPECT_EQ(seen[1].wParam, static_cast<WPARAM>('K'));
    EXPECT_EQ(GetDlgCtrlID(edit), 0);
    EXPECT_EQ(Text(edit), "k");
}

TEST_F(CellEditorTest, TheClickHandlerRunsOnRelease)
{
    CellEditor& editor = MakeEditor(CellEditor::StaticKind, false);
    int clicks = 0;
    editor.SetClickHandler([&] { ++clicks; });
    ASSERT_TRUE(editor.Create(list_, panel_, -1, -1, 0));
    editor.Place(RECT{0, 0, 40, 20});
    win32ui::input::Click(editor.PersistentWindow());
    PumpMessages();
    EXPECT_EQ(clicks, 1);
}

TEST_F(CellEditorTest, HoverShowsTheHoverImageUntilTheCursorLeaves)
{
    CellEditor& editor = MakeEditor(CellEditor::StaticKind, false);
    HBITMAP hover = CreateBitmap(4, 4, 1, 32, nullptr);
    HBITMAP plain = CreateBitmap(4, 4, 1, 32, nullptr);
    editor.SetBitmaps(hover, plain);
    ASSERT_TRUE(editor.Create(list_, panel_, -1, -1, 1));
    HWND image = editor.PersistentWindow();
    editor.Place(RECT{0, 0, 40, 20});
    auto shown = [&] { return reinterpret_cast<HBITMAP>(SendMessageA(image, STM_GETIMAGE, IMAGE_BITMAP, 0)); };

    win32ui::input::MoveMouse(image, POINT{10, 10});
    PumpMessages();
    EXPECT_EQ(shown(), hover);
    EXPECT_EQ(owner_.askedColumns.back(), 1);

    // The cursor left without a move over the control: the next tick of the
    // hover timer restores the plain image.
    SetCursorPos(390, 290);
    win32ui::testing::AdvanceClock(60);
    EXPECT_EQ(shown(), plain);

    // An action whose test refuses keeps the plain image over the control.
    owner_.actionEnabled = false;
    win32ui::input::MoveMouse(image, POINT{10, 10});
    PumpMessages();
    EXPECT_EQ(shown(), plain);

    // The edge itself is outside.
    owner_.actionEnabled = true;
    win32ui::input::MoveMouse(image, POINT{0, 10});
    PumpMessages();
    EXPECT_EQ(shown(), plain);
}

TEST_F(CellEditorTest, NoBalloonTips)
{
    CellEditor& editor = MakeEditor(CellEditor::TextEdit);
    ASSERT_TRUE(editor.Create(list_, panel_, -1, -1, 0));
    EXPECT_EQ(SendMessageA(editor.PersistentWindow(), EM_SHOWBALLOONTIP, 0, 0), 0);
}

TEST_F(CellEditorTest, DestroyingTheControlFromOutsideForgetsIt)
{
    CellEditor& editor = MakeEditor(CellEditor::TextEdit);
    ASSERT_TRUE(editor.Create(list_, panel_, -1, -1, 0));
    HWND edit = editor.PersistentWindow();
    DestroyWindow(panel_);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(editor.PersistentWindow(), nullptr);
    editor.Place(RECT{0, 0, 10, 10}); // nothing to place
    editor.Clear();
}
} // namespace
