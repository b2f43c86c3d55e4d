// The editor of one column of a list: either a control opened over a cell on
// a double click and gone when editing ends (the temporary form), or a
// control that sits hidden in the editor panel under the list and is placed
// under its column (the persistent form). The control is subclassed so that
// Enter and focus loss commit, Escape cancels, typing opens a drop-down
// list, the owner can hook any message and an image static shows a hover
// picture.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// What an editor asks of the list wrapper that owns it. The wrapper
// (RowvaneControl) implements it; a form that owns editors without a
// wrapper may pass null.
class CellEditorOwner
{
public:
    virtual ~CellEditorOwner() = default;
    // 1 when row 0 of the list is a header row, else 0.
    virtual int EditorHeaderRow() const = 0;
    // The enabled test of the owner's cell action for (column, cell data -2):
    // false when the action exists and its test refuses; true otherwise.
    virtual bool EditorCellActionEnabled(int column) = 0;
};

// One entry of a choice list: a text and the value it stands for.
struct CellEditorChoice
{
    std::string text;
    int value = -1;

    bool operator==(const CellEditorChoice&) const = default;
};

// A column's (or one row's) choice list.
struct CellEditorChoices
{
    std::string currentText;
    // Committed with a text that matches no item.
    int ownValue = -1;
    std::vector<CellEditorChoice> items;
};

// What a commit hands over, by kind: 1 the text; 2 and 3 a choice;
// 4 and 5 the picker's time.
using CellValue = std::variant<std::string, CellEditorChoice, SYSTEMTIME>;

class CellEditor
{
public:
    enum Kind
    {
        StaticKind = 0,
        TextEdit = 1,
        DropDownList = 2,
        EditableCombo = 3,
        DateKind = 4,
        TimeKind = 5,
    };

    // The cell data that a commit from outside a list hands over.
    static constexpr LONG_PTR kNoCellData = -2;
    // What the list answers for a cell data it cannot read.
    static constexpr LONG_PTR kCellDataError = 2147483647;
    // The dialog identifier a control without one has while a hook runs.
    static constexpr int kHookControlId = 0xBEEF;

    // cellData: the list's data of the edited cell, or kNoCellData.
    using CommitHandler = std::function<void(LONG_PTR cellData, const CellValue& value)>;
    using ClickHandler = std::function<void()>;
    using ClearHandler = std::function<void(HWND persistentWindow)>;
    using RowTest = std::function<bool(LONG_PTR rowObject)>;
    using RowChoicesMaker = std::function<bool(LONG_PTR rowObject, CellEditorChoices& out)>;
    using MessageHook = std::function<void(HWND window, WPARAM wParam, LPARAM lParam, LONG_PTR cellData)>;

    CellEditor(CellEditorOwner* owner, int kind, bool editable, CommitHandler commit = {},
               CellEditorChoices choices = {}, int textLimit = -1, DWORD extraStyle = 0);
    // Deletes the bitmaps and destroys the editor's windows, without a
    // commit.
    ~CellEditor();
    // The subclassed controls point at the editor: it stays where it is.
    CellEditor(const CellEditor&) = delete;
    CellEditor& operator=(const CellEditor&) = delete;

    // Creates the control of the editor's kind over the cell (display index
    // of a row of list, or -1 for the persistent control in parent). False
    // when the window cannot be made; std::invalid_argument "Undefined
    // control type" for a kind outside 0..5.
    bool Create(HWND list, HWND parent, int displayIndex, int row, int column);
    // Ends editing of the editor's control window (for kind 3 the combo's
    // edit child): commits when asked and a commit handler exists, then
    // destroys a temporary control. Does nothing while another end of
    // editing runs.
    void OnEndEdit(HWND window, bool commit);
    // Positions and shows the persistent control; an empty rectangle
    // (right and bottom 0) keeps its present rectangle.
    void Place(const RECT& rect);
    // Empties the persistent control.
    void Clear();
    // The rectangle of the editor's cell in the list: the temporary one over
    // the display row and column, or the persistent one in the panel.
    RECT CellRect(HWND list, bool persistent) const;
    // Refills a combo box from the choice list in use, selecting the item
    // whose text is currentText exactly (the last one of several), else the
    // first.
    void FillCombo(HWND combo, const std::optional<std::string>& currentText);

    // Whether editing runs under a compatibility layer whose month calendar
    // needs extra handling. Never on this platform.
    static bool IsWine() { return false; }

    // Whether the row may be edited (true without a row test).
    bool AcceptsRow(LONG_PTR rowObject) const { return !rowTest_ || rowTest_(rowObject); }

    int GetKind() const { return kind_; }
    bool IsEditable() const { return editable_; }
    int DisplayIndex() const { return displayIndex_; }
    int Row() const { return row_; }
    int Column() const { return column_; }
    HWND TemporaryWindow() const { return temporaryWindow_; }
    // The persistent control (for kind 3 its edit child).
    HWND PersistentWindow() const { return persistentWindow_; }
    // The window that is moved to place the persistent control (for kind 3
    // the combo box).
    HWND PersistentFrame() const;

    const CellEditorChoices& Choices() const { return choices_; }
    void SetChoiceItems(std::vector<CellEditorChoice> items) { choices_.items = std::move(items); }
    void SetChoices(CellEditorChoices choices) { choices_ = std::move(choices); }
    const CellEditorChoices* RowChoices() const { return rowChoices_.get(); }

    void SetCommitHandler(CommitHandler handler) { commit_ = std::move(handler); }
    void SetClickHandler(ClickHandler handler) { click_ = std::move(handler); }
    void SetClearHandler(ClearHandler handler) { clear_ = std::move(handler); }
    void SetRowTest(RowTest test) { rowTest_ = std::move(test); }
    void SetRowChoicesMaker(RowChoicesMaker maker) { rowChoicesMaker_ = std::move(maker); }
    void SetTextLimit(int limit) { textLimit_ = limit; }
    void SetExtraStyle(DWORD style) { extraStyle_ = style; }
    // callPreviousFirst: the control's own procedure handles the message
    // before the hook (its result is dropped).
    void AddHook(UINT message, bool callPreviousFirst, MessageHook hook)
    {
        hooks_[message] = {callPreviousFirst, std::move(hook)};
    }
    // The two images of the image static; the editor owns and deletes them.
    void SetBitmaps(HBITMAP hover, HBITMAP plain);

    // The edited control's procedure (public for the subclassing only).
    static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC previous);
    bool HoverTest(int x, int y);
    LONG_PTR CellDataOf(HWND window) const;
    bool IsPersistent(HWND window) const;
    const CellEditorChoices& ChoicesFor(HWND window) const;
    void Commit(HWND window);
    void Subclass(HWND window);
    static void Unsubclass(HWND window);
    void DestroyOwnWindows();

    CellEditorOwner* owner_ = nullptr;
    int displayIndex_ = -1;
    int row_ = -1;
    int column_ = -1;
    HWND temporaryWindow_ = nullptr;
    HWND persistentWindow_ = nullptr;
    ClickHandler click_;
    std::map<UINT, std::pair<bool, MessageHook>> hooks_;
    HBITMAP hoverBitmap_ = nullptr;
    HBITMAP plainBitmap_ = nullptr;
    int kind_ = 0;
    bool editable_ = false;
    CommitHandler commit_;
    CellEditorChoices choices_;
    std::unique_ptr<CellEditorChoices> rowChoices_;
    int textLimit_ = -1;
    DWORD extraStyle_ = 0;
    ClearHandler clear_;
    RowTest rowTest_;
    RowChoicesMaker rowChoicesMaker_;
};
