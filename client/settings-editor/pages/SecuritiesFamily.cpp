/*
 * Keeps a frame's class grid, radio group and memo in step with one list of the model. The frame's
 * events land in the binding, which edits the list behind list_ and, when that list is a copy of
 * pairs, writes the copy back. Grid row r shows entry r - 1, and row 0 is the title. Bind chooses
 * the list and Fill then shows it; while the binding moves the selection itself, moving_ makes the
 * select and radio handlers stand aside. The free functions refuse a value, pass editor keys on
 * and reach the window's option tree.
 */
#include "pages/SecuritiesFamily.h"

#include "pages/PageKeys.h"
#include "pages/PageGrids.h"
#include "dialogs/Dialogs.h"
#include "grids/GridUtils.h"
#include "model/SectionRules.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// Typed class codes are cut to this many characters before they enter the list.
constexpr int kClassCodeLength = 20;

} // namespace

void RefuseAt(TWinControl& control, const AnsiString& message)
{
    ShowMessage(message);
    // A hidden or disabled VCL control raises an error when given the focus, so this is asked
    // first.
    if (control.CanFocus())
        control.SetFocus();
}

// True means refused: the caller must then stop without storing the text.
bool RefuseUnstorableText(const AnsiString& text, TWinControl& control)
{
    if (text.find(';') == AnsiString::npos)
        return false;
    RefuseAt(control, Text(TextId::PageSemicolonNotStored));
    return true;
}

bool RouteEditorKeyToKeyPress(TStringGrid& grid, WORD& key, const std::function<void(char&)>& keyPress)
{
    if (!grid.EditorMode() || (key != VK_RETURN && key != VK_ESCAPE))
        return false;
    char c = key == VK_RETURN ? kEnter : kEscape;
    keyPress(c);
    // The handler tells that it took the key by zeroing the character. Otherwise the key is left
    // as it is for the editor to act on.
    if (c != 0)
        return false;
    key = 0;
    return true;
}

TTreeNode* WindowNode(int index)
{
    TformDealerEdit* window = TformDealerEdit::Instance();
    if (window == nullptr || window->treeOptions == nullptr)
        return nullptr;
    return window->treeOptions->Items().Item(index);
}

void SelectWindowNode(int index)
{
    // A negative index is stopped before the tree is asked. A node can be found only through an
    // open window, so Instance is used without another null test.
    if (TTreeNode* node = index >= 0 ? WindowNode(index) : nullptr; node != nullptr && !MarkRefusedNode(node))
        TformDealerEdit::Instance()->SelectOptionNode(node);
}

// The events keep a pointer to this binding, so it must live as long as the frame can raise them.
// The radio group is optional; the other controls must already exist.
TSecuritiesFamilyBinding::TSecuritiesFamilyBinding(TClassesMemoFrame& frame, TextId question, int exitNode)
    : frame_(frame), question_(question), exitNode_(exitNode)
{
    TStringGrid& grid = *frame_.strGrdClasses;
    grid.OnKeyPress = TKeyPressEvent(this, &TSecuritiesFamilyBinding::GridKeyPress);
    grid.OnSelectCell = TSelectCellEvent(this, &TSecuritiesFamilyBinding::GridSelectCell);
    grid.OnSetEditText = TSetEditEvent(this, &TSecuritiesFamilyBinding::GridSetEditText);
    grid.OnExit = TNotifyEvent(this, &TSecuritiesFamilyBinding::GridExit);
    if (frame_.rGrpSecType != nullptr)
    {
        frame_.rGrpSecType->OnClick = TNotifyEvent(this, &TSecuritiesFamilyBinding::RadioClick);
        frame_.rGrpSecType->OnExit = TNotifyEvent(this, &TSecuritiesFamilyBinding::RadioExit);
    }
    frame_.memSecurs->OnExit = TNotifyEvent(this, &TSecuritiesFamilyBinding::MemoExit);
    frame_.bBtnClassAdd->OnClick = TNotifyEvent(this, &TSecuritiesFamilyBinding::AddClick);
    frame_.bBtnClassDel->OnClick = TNotifyEvent(this, &TSecuritiesFamilyBinding::DeleteClick);
    if (exitNode_ >= 0)
        frame_.OnExit = TNotifyEvent(this, &TSecuritiesFamilyBinding::FrameExit);
}

// The list is edited in place and must outlive the binding's use of it. With pairs_ null,
// WriteBack does nothing.
void TSecuritiesFamilyBinding::Bind(TAllowedSecurityList& list)
{
    list_ = &list;
    pairs_ = nullptr;
}

// Copies each pair into a record of its own. The frame does not change until Fill is called.
void TSecuritiesFamilyBinding::Bind(TOwnedList<TBoardTag>& pairs)
{
    pairs_ = &pairs;
    copy_.clear();
    for (const auto& pair : pairs)
    {
        auto record = std::make_unique<TAllowedSecurity>();
        record->classCode = pair->key;
        record->list = pair->value;
        copy_.push_back(std::move(record));
    }
    list_ = &copy_;
}

// Rebuilds all the pairs from the copy, in its order. The old pair objects are destroyed, so a
// pointer kept to one is invalid after any edit.
void TSecuritiesFamilyBinding::WriteBack()
{
    if (pairs_ == nullptr)
        return;
    pairs_->clear();
    for (const auto& record : copy_)
    {
        auto pair = std::make_unique<TBoardTag>();
        pair->key = record->classCode;
        pair->value = record->list;
        pairs_->push_back(std::move(pair));
    }
}

void TSecuritiesFamilyBinding::Fill()
{
    // Pairs are copied anew, so changes made to the model since Bind are shown. The held values
    // below go by the address of the pairs, as copy_ is the same object whichever pairs are bound.
    if (pairs_ != nullptr)
        Bind(*pairs_);
    // The cells and the memo write through to the list: what the page is
    // filled with is held for the exit check.
    if (list_ != nullptr)
        held_.HoldFrom(pairs_ != nullptr ? static_cast<const void*>(pairs_) : list_,
                       [this](THeldValues& held) { held.HoldAll(HeldSecurities(*list_)); });
    changed_ = false;
    if (list_ == nullptr)
        return;
    TStringGrid& grid = *frame_.strGrdClasses;
    // Refilling and moving the cell can raise the select event, which would store the previous
    // memo text into a row of the new list.
    moving_ = true;
    FillClassTrdAccGrid(*list_, grid, true);
    const int row = list_->empty() ? 0 : 1;
    grid.FocusCell(0, row);
    ClassesWithSecuritiesSelectRow(frame_, *list_, row, true, changed_, nullptr);
    if (list_->empty())
    {
        frame_.memSecurs->Lines().Clear();
        frame_.memSecurs->SetEnabled(false);
        if (frame_.rGrpSecType != nullptr)
            frame_.rGrpSecType->SetEnabled(false);
    }
    moving_ = false;
    // Cleared again because the row selection above was handed the flag, and filling is no edit.
    changed_ = false;
}

void TSecuritiesFamilyBinding::Unbind()
{
    list_ = nullptr;
    pairs_ = nullptr;
    changed_ = false;
    // An empty list that serves just to draw the empty grid; list_ stays null, so the handlers
    // find nothing to edit.
    static const TAllowedSecurityList none;
    moving_ = true;
    FillClassTrdAccGrid(none, *frame_.strGrdClasses, true);
    moving_ = false;
    frame_.memSecurs->Lines().Clear();
    frame_.memSecurs->SetEnabled(false);
    if (frame_.rGrpSecType != nullptr)
    {
        frame_.rGrpSecType->SetItemIndex(1);
        frame_.rGrpSecType->SetEnabled(false);
    }
}

void TSecuritiesFamilyBinding::GridKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *frame_.strGrdClasses;
    // Row keys come first, before the character is judged as part of a code.
    if (TakeRowKey(grid, key, *frame_.bBtnClassDel))
        return;
    if (LetterOrDigit(key) && codesFromAddOnly_)
    {
        key = 0;
        MessageBeep(MB_OK);
        return;
    }
    if (LetterOrDigit(key))
    {
        changed_ = true;
        return;
    }
    // Any other character is dropped silently by zeroing it.
    if (!PassingControlKey(key))
        key = 0;
}

void TSecuritiesFamilyBinding::GridSelectCell(TObject*, int, int row, bool& canSelect)
{
    if (list_ == nullptr || moving_)
        return;
    // The row being left keeps what the radio group and the memo say.
    ClassesWithSecuritiesStoreRow(frame_, true, *list_);
    // This must follow the store: it loads the new row into the memo, and storing afterwards would
    // put that text under the class being left.
    ClassesWithSecuritiesSelectRow(frame_, *list_, row, canSelect, changed_, nullptr);
    WriteBack();
}

void TSecuritiesFamilyBinding::GridSetEditText(TObject*, int, int row, const AnsiString& value)
{
    // The title row and rows beyond the list have no entry. The list is not sorted here, since
    // that would move the row under the open editor; GridExit does it.
    if (list_ == nullptr || row < 1 || row > static_cast<int>(list_->size()))
        return;
    (*list_)[row - 1]->classCode = value.substr(0, kClassCodeLength);
    WriteBack();
}

void TSecuritiesFamilyBinding::GridExit(TObject*)
{
    if (list_ == nullptr || list_->empty())
        return;
    TStringGrid& grid = *frame_.strGrdClasses;
    // The entry is remembered by pointer because sorting changes its index but not its address. It
    // is null when no data row is current.
    const TAllowedSecurity* current =
        DataRowCurrent(grid) && grid.Row() <= static_cast<int>(list_->size()) ? (*list_)[grid.Row() - 1].get() : nullptr;
    ResortSecurityGrid(grid, *list_, current);
    WriteBack();
}

void TSecuritiesFamilyBinding::RadioClick(TObject*)
{
    // Showing a row sets the radio group: that is no choice of the user's.
    if (moving_)
        return;
    ClassesWithSecuritiesRadioClick(frame_, changed_);
}

void TSecuritiesFamilyBinding::RadioExit(TObject*)
{
    if (list_ == nullptr)
        return;
    // The click handler is not given the list, so the choice is stored here, when the group is
    // left.
    ClassesWithSecuritiesStoreRow(frame_, true, *list_);
    WriteBack();
}

void TSecuritiesFamilyBinding::MemoExit(TObject*)
{
    TStringGrid& grid = *frame_.strGrdClasses;
    // With three entries, rows 1 to 3 pass; the title row does not.
    const bool onRow = list_ != nullptr && DataRowCurrent(grid) && grid.Row() <= static_cast<int>(list_->size());
    // A row the person only passed through keeps its list as read.
    if (onRow && ShowsRecordList(frame_, *(*list_)[grid.Row() - 1]))
        return;
    changed_ = true;
    if (!onRow)
        return;
    const AnsiString text = frame_.memSecurs->Text();
    // A refused text stays in the memo to be corrected, and the entry is not overwritten here.
    if (RefuseUnstorableText(text, *frame_.memSecurs))
        return;
    (*list_)[grid.Row() - 1]->list = NormalizeSortedList(text, true);
    WriteBack();
}

void TSecuritiesFamilyBinding::AddClick(TObject*)
{
    if (list_ == nullptr)
        return;
    if (AddSecurityToGridList(*list_, *frame_.strGrdClasses, *frame_.memSecurs, frame_.rGrpSecType, false, false,
                              true) > 0)
    {
        changed_ = true;
        WriteBack();
    }
}

void TSecuritiesFamilyBinding::DeleteClick(TObject*)
{
    TStringGrid& grid = *frame_.strGrdClasses;
    if (list_ == nullptr || !DataRowCurrent(grid) || grid.Row() > static_cast<int>(list_->size()))
        return;
    // Kept now, because the refill below can move the grid's current row.
    const int row = grid.Row();
    const AnsiString question =
        questionNamesClass_ ? Text(question_) + (*list_)[row - 1]->classCode + ")" : Text(question_);
    if (ConfirmYesNo(question) != IDYES)
        return;
    // A row added again with the class holds nothing of the deleted one.
    ForgetSecurityRow(held_, *(*list_)[row - 1]);
    // Erasing destroys the record, so the question and the held values must be done with it by
    // now.
    list_->erase(list_->begin() + (row - 1));
    WriteBack();
    changed_ = true;
    moving_ = true;
    FillClassTrdAccGrid(*list_, grid, true);
    const int count = static_cast<int>(list_->size());
    // Deleting row 1 or 2 goes to the last row, a later one to the row above. Of five rows,
    // deleting row 2 selects 4 and deleting row 4 selects 3; with none left it is the title row.
    const int next = count == 0 ? 0 : (row <= 2 ? count : row - 1);
    grid.FocusCell(0, next);
    moving_ = false;
    bool canSelect = true;
    bool unchanged = false;
    ClassesWithSecuritiesSelectRow(frame_, *list_, next, canSelect, unchanged, nullptr);
}

void TSecuritiesFamilyBinding::FrameExit(TObject*)
{
    if (list_ == nullptr)
        return;
    // The open row is stored before the check so that the check sees the latest text; the pairs
    // are written after it.
    ClassesWithSecuritiesStoreRow(frame_, true, *list_);
    TformDealerEdit* window = TformDealerEdit::Instance();
    ClassesWithSecuritiesCheck(frame_, *list_, changed_, window != nullptr ? window->treeOptions : nullptr, false,
                               exitNode_, held_);
    WriteBack();
}

} // namespace scrivel
