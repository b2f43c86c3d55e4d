/*
 * Edits a list of named groups, each with a filter of classes and one of instruments. Row r of the
 * grid shows record r - 1 of the bound list; two radio groups and two memos show the filters of
 * the selected group. Edits go straight into the list: a name when its cell editor is committed, a
 * radio choice on the click, a memo when focus leaves it. Adding or renaming re-sorts the list by
 * code and selects the group again by its address. Two flags keep the frame's own updates from
 * being taken for the user's: showing_ for the filter controls and Selecting for moves in the
 * grid. Leaving the frame checks the names and the filters and brings the user to the first
 * problem.
 */
#include "frames/lists/GroupsOfInstriments.h"

#include <set>
#include <string>

#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "grids/ListHelpers.h"
#include "model/RecordList.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"
#include "grids/OptionControls.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The length at which GroupKeyPress stops taking further printable characters into a group name.
constexpr int kGroupCodeLength = 12;

// A part of a group's filter as entries: "<ALL>" alone, or the list.
std::vector<AnsiString> Entries(bool all, const TStringList& list)
{
    std::vector<AnsiString> entries;
    // A part that is neither "all" nor has entries gives an empty vector, which FrameExit reports
    // as a missing list.
    if (all)
        entries.push_back(kAll);
    else
        for (int i = 0; i < list.Count(); ++i)
            entries.push_back(list.Strings(i));
    return entries;
}

// Compares entries as they stand and does not ask whether one covers another: a group holding all
// classes does not take a class given by name, so the two do not count as the same pair.
bool Takes(bool all, const TStringList& list, const AnsiString& entry)
{
    // A part holding every class or instrument takes only the marker; its
    // kept list is not what it filters by.
    return all ? entry == kAll : list.IndexOf(entry) >= 0;
}

} // namespace

#define FRAME_CLASS TfrmGroupsOfInstriments
#define FRAME_ROWS "frames/lists/GroupsOfInstriments.def"
#include "frames/FrameOutline.h"

TfrmGroupsOfInstriments::TfrmGroupsOfInstriments(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindControls(strGrdGroups, bBtnAdd, bBtnDel, {TInsertKey::Always, TDeleteKey::EditorClosed, -1, ""});
    ClearForm(false);
}

// The list is kept by pointer and edited in place, so it must stay alive while it is bound. It may
// be null, and the handlers then change nothing. An empty check means that renames and deletions
// need no approval.
void TfrmGroupsOfInstriments::SetDataAndRefill(const AnsiString& title, const TRecordLife* owner,
                                               TGroupsOfInstruments* list, bool readOnly, TFrameChangeCheck check)
{
    title_ = title;
    list_ = list;
    ReadOnly = readOnly;
    ChangeCheck = std::move(check);
    showing_ = false;
    Selecting = false;
    // The memos write through: the groups as bound are held for the check,
    // each by its record.
    lists_.Bind(nullptr, owner, list, held_,
                [list](THeldValues& held)
                {
                    for (int i = 0; list != nullptr && i < RecordCount(*list); ++i)
                    {
                        const TDEGroupsOfInstrumentsItem* group = (*list)[static_cast<std::size_t>(i)].get();
                        held.HoldOf(group, HeldGroup(*group));
                    }
                });
    // Comes after the binding, so that the groups are held as they were before the user can edit
    // them.
    Refill();
}

// The text by which a group is recognised as unchanged. The binding and FrameExit both build it
// here, so the two texts are comparable, and it covers the code, both flags and both lists.
AnsiString TfrmGroupsOfInstriments::HeldGroup(const TDEGroupsOfInstrumentsItem& group)
{
    return HeldRow({group.code, IntToStr(group.allClasses), group.classes.CommaText(), IntToStr(group.allInstruments),
                    group.instruments.CommaText()});
}

void TfrmGroupsOfInstriments::ClearForm(bool enabled)
{
    TStringGrid& grid = *strGrdGroups;
    EmptyGrids({&grid});
    grid.SetCells(0, 0, title_);
    grid.SetEnabled(enabled);
    // The grid follows enabled alone, so the groups can still be browsed in read-only mode, while
    // the buttons and the filter controls need both conditions.
    const bool on = enabled && !ReadOnly;
    bBtnAdd->SetEnabled(on);
    bBtnDel->SetEnabled(on);
    // Setting the index of a radio group can run its click handler. With showing_ set,
    // FilterClicked returns at once and this reset is not written into a group.
    showing_ = true;
    rGrpClasses->SetItemIndex(1);
    rGrpInstruments->SetItemIndex(1);
    showing_ = false;
    for (TControl* control : {static_cast<TControl*>(rGrpClasses), static_cast<TControl*>(rGrpInstruments),
                              static_cast<TControl*>(memClasses), static_cast<TControl*>(memInstruments)})
        control->SetEnabled(on);
    memClasses->SetText("");
    memInstruments->SetText("");
    if (ReadOnly)
    {
        bBtnAdd->Hide();
        bBtnDel->Hide();
        // Without the buttons the grid reaches down to where the lower edge of the delete button
        // was: with the grid at 10 and the button at 200, 25 high, the height is 215.
        grid.SetHeight(bBtnDel->Top() + bBtnDel->Height() - grid.Top());
        SetGridOption(grid, goEditing, false);
    }
    else
    {
        bBtnAdd->Show();
        bBtnDel->Show();
        // Leaves 12 pixels above the add button: with the grid at 10 and the button at 200, the
        // height is 178.
        grid.SetHeight(bBtnAdd->Top() - 12 - grid.Top());
        SetGridOption(grid, goEditing, true);
    }
}

void TfrmGroupsOfInstriments::Refill()
{
    TStringGrid& grid = *strGrdGroups;
    const int count = StartListRefill(list_);
    if (count < 0)
        return;
    // With no groups there is nothing to select or filter. The add button is not disabled here, so
    // a first group can still be entered.
    if (count == 0)
    {
        for (TControl* control : {static_cast<TControl*>(&grid), static_cast<TControl*>(rGrpClasses),
                                  static_cast<TControl*>(rGrpInstruments), static_cast<TControl*>(memClasses),
                                  static_cast<TControl*>(memInstruments)})
            control->SetEnabled(false);
        return;
    }
    FillDataRows(grid, count,
                 [&](int i, int row) { grid.SetCells(0, row, (*list_)[static_cast<std::size_t>(i)]->code); });
    // The move runs under WhileSelecting so that the select handler does not take it for the user
    // leaving an edited row. The details of the first group are then shown explicitly.
    WhileSelecting([&] { grid.FocusCell(0, 1); });
    ShowGroupDetails(0);
}

// Takes a record index, not a grid row. An index out of range leaves the controls as they are.
void TfrmGroupsOfInstriments::ShowGroupDetails(int index)
{
    if (list_ == nullptr || index < 0 || index >= RecordCount(*list_))
        return;
    const TDEGroupsOfInstrumentsItem& group = *(*list_)[static_cast<std::size_t>(index)];
    // Guards the radio groups and memos while they are filled; otherwise the handlers could store
    // half-loaded values in the current group.
    showing_ = true;
    memClasses->SetText(JoinStrings(group.classes, true));
    rGrpClasses->SetItemIndex(group.allClasses ? 0 : 1);
    // The kept entries stay visible in a disabled memo when the group takes everything. A memo may
    // be enabled in read-only mode too: its key handler then drops characters and StoreMemo stores
    // nothing.
    memClasses->SetEnabled(!group.allClasses);
    memInstruments->SetText(JoinStrings(group.instruments, true));
    rGrpInstruments->SetItemIndex(group.allInstruments ? 0 : 1);
    memInstruments->SetEnabled(!group.allInstruments);
    showing_ = false;
}

// Gives the record behind the grid's row, or null for the header (index -1), a row past the list
// or no list. The list owns the record, so the pointer must not be used after DeleteGroup has
// erased it.
TDEGroupsOfInstrumentsItem* TfrmGroupsOfInstriments::CurrentGroup() const
{
    const int index = strGrdGroups->Row() - 1;
    if (list_ == nullptr || index < 0 || index >= RecordCount(*list_))
        return nullptr;
    return (*list_)[static_cast<std::size_t>(index)].get();
}

// Finds the group again by address, because its index may change in the sort. If B among A, B, C
// is renamed D, the order becomes A, C, D and the group is selected at index 2, row 3. Refill has
// selected the first row by then, hence the second selection.
void TfrmGroupsOfInstriments::SortAndSelect(const TDEGroupsOfInstrumentsItem* group)
{
    SortRecords(*list_, [](const TDEGroupsOfInstrumentsItem* a, const TDEGroupsOfInstrumentsItem* b)
                { return CompareStr(a->code, b->code); });
    Refill();
    const int index = IndexOfRecord(*list_, group);
    if (index < 0)
        return;
    WhileSelecting([&] { SelectGridCell(*strGrdGroups, 0, index + 1); });
    ShowGroupDetails(index);
}

// Takes the name from the cell of the current row, so it must run before the grid moves to another
// one. An unchanged name returns early and leaves the editor open. Duplicates and the format are
// not tested here but in FrameExit.
void TfrmGroupsOfInstriments::CommitGroupName()
{
    if (ReadOnly || list_ == nullptr)
        return;
    TStringGrid& grid = *strGrdGroups;
    TDEGroupsOfInstrumentsItem* group = CurrentGroup();
    if (group == nullptr)
        return;
    const int row = grid.Row();
    const AnsiString cell = grid.Cells(0, row);
    if (cell == group->code)
        return;
    if (Trim(cell).empty())
    {
        grid.SetEditorMode(false);
        // The stored code goes back into the cell first, because the delete question quotes the
        // cell. The group may be gone after the click, so nothing below may use the pointer.
        grid.SetCells(0, row, group->code);
        bBtnDelClick(bBtnDel);
        return;
    }
    if (ChangeCheck)
    {
        AnsiString message;
        // A refusal with a message can be overruled by the user's Yes; a refusal without one is
        // final. In both cases that end here the cell gets its old code back.
        if (!ChangeCheck(group->code, cell, message) && (message.empty() || ConfirmYesNo(message) != IDYES))
        {
            grid.SetEditorMode(false);
            grid.SetCells(0, row, group->code);
            return;
        }
    }
    group->code = cell;
    MarkChanged();
    if (grid.CanFocus())
        grid.SetFocus();
    grid.SetEditorMode(false);
    SortAndSelect(group);
}

// Returns the index of the first unusable name, or -1 if there is none; the message is set only
// when a name is found. The class test comes first, so a name that is a class gets that message
// whatever its format.
int TfrmGroupsOfInstriments::CheckGroupNames(AnsiString& message) const
{
    if (list_ == nullptr)
        return -1;
    for (int i = 0; i < RecordCount(*list_); ++i)
    {
        const AnsiString& name = (*list_)[static_cast<std::size_t>(i)]->code;
        if (ClassExists(name))
        {
            message = Text(TextId::FrameSetGroupIsClass);
            return i;
        }
        if (!IsValidGroupCode(name))
        {
            message = WithArgument(Text(TextId::FrameSetGroupFormat), name);
            return i;
        }
    }
    return -1;
}

// Returns the index of the first group taking both entries and joins the codes of all such groups
// in names. If the first and third groups, A and C, take the pair, the result is 0 and names is
// "A, C".
int TfrmGroupsOfInstriments::FindGroupsWithPair(const AnsiString& classEntry, const AnsiString& instrumentEntry,
                                                AnsiString& names) const
{
    int first = -1;
    names.clear();
    if (list_ == nullptr)
        return -1;
    for (int i = 0; i < RecordCount(*list_); ++i)
    {
        const TDEGroupsOfInstrumentsItem& group = *(*list_)[static_cast<std::size_t>(i)];
        if (!Takes(group.allClasses, group.classes, classEntry) ||
            !Takes(group.allInstruments, group.instruments, instrumentEntry))
            continue;
        if (first < 0)
            first = i;
        names += (names.empty() ? "" : ", ") + group.code;
    }
    return first;
}

// Takes a record index. The grid gets the focus and the row first, so that a memo passed as focus
// already shows the reported group when it is entered.
void TfrmGroupsOfInstriments::Report(const AnsiString& message, int index, TWinControl* focus)
{
    SelectOwnNode();
    ShowMessageOnce(message);
    TStringGrid& grid = *strGrdGroups;
    WhileSelecting(
        [&]
        {
            if (grid.CanFocus())
                grid.SetFocus();
            SelectGridCell(grid, 0, index + 1);
        });
    ShowGroupDetails(index);
    if (focus != nullptr && focus->CanFocus())
        focus->SetFocus();
}

// The index must be valid, and any question to the user must have been settled, since the group is
// erased without asking.
void TfrmGroupsOfInstriments::DeleteGroup(int index)
{
    TStringGrid& grid = *strGrdGroups;
    grid.SetEditorMode(false);
    // A group added later where this one stood in memory holds nothing.
    held_.Forget((*list_)[static_cast<std::size_t>(index)].get());
    list_->erase(list_->begin() + index);
    MarkChanged();
    if (bBtnDel->CanFocus())
        bBtnDel->SetFocus();
    Refill();
    const int count = RecordCount(*list_);
    if (grid.CanFocus())
        grid.SetFocus();
    if (count == 0)
        return;
    // Selects the group that moved up into the gap, or the last one if the end was deleted. Of
    // three groups, deleting index 0 selects row 1 and deleting index 2 selects row 2.
    const int row = index < count ? index + 1 : count;
    WhileSelecting([&] { SelectGridCell(grid, 0, row); });
    ShowGroupDetails(row - 1);
}

void TfrmGroupsOfInstriments::strGrdGroupsClick(TObject*)
{
    CloseReadOnlyEditor(*strGrdGroups);
}

void TfrmGroupsOfInstriments::strGrdGroupsExit(TObject*)
{
    // When focus went to the delete button, the typed name is not committed: a rename would
    // re-sort the list, and perhaps ask its own question, before the deletion.
    if (strGrdGroups->EditorMode() && !bBtnDel->Focused())
        CommitGroupName();
}

void TfrmGroupsOfInstriments::strGrdGroupsKeyDown(TObject*, WORD& key, TShiftState shift)
{
    // A character taken here is dropped when it arrives; one that never
    // arrives (the editor closed meanwhile) must not eat the next key.
    swallowChar_ = false;
    // Commits before the grid handles the arrow, while the edited row is still the current one.
    // The key is left in place, so the grid still moves.
    if (key == VK_UP || key == VK_DOWN)
    {
        CommitGroupName();
        return;
    }
    if ((key == VK_RETURN || key == VK_ESCAPE) && strGrdGroups->EditorMode())
    {
        // Enter and Escape are handled already on key down, as the characters they produce. A
        // zeroed character means that the key was used, so both the key and the character that
        // follows must be dropped.
        char typed = key == VK_RETURN ? '\r' : '\x1b';
        GroupKeyPress(typed);
        if (typed == '\0')
        {
            key = 0;
            swallowChar_ = true;
        }
        return;
    }
    GridKeyDown(key, shift);
}

void TfrmGroupsOfInstriments::strGrdGroupsKeyPress(TObject*, char& key)
{
    if (swallowChar_ && (key == '\r' || key == '\x1b'))
    {
        swallowChar_ = false;
        key = '\0';
        return;
    }
    GroupKeyPress(key);
}

// Sets the key to zero when it is used up or refused, which is how the key-down handler learns
// that it was taken. Outside an open editor, or on the header, the key is left alone.
void TfrmGroupsOfInstriments::GroupKeyPress(char& key)
{
    TStringGrid& grid = *strGrdGroups;
    const int row = grid.Row();
    if (list_ == nullptr || row < 1 || !grid.EditorMode())
        return;
    if (ReadOnly)
    {
        key = '\0';
        grid.SetEditorMode(false);
        return;
    }
    if (key == '\t')
        return;
    if (key == '\r')
    {
        key = '\0';
        CommitGroupName();
        // CommitGroupName leaves the editor open when the name did not change, so it is closed
        // here as well.
        grid.SetEditorMode(false);
        return;
    }
    if (key == kEscape)
    {
        key = '\0';
        TDEGroupsOfInstrumentsItem* group = CurrentGroup();
        // Escape restores the stored name over a typed one, but on a blank cell it acts as a click
        // on the delete button.
        if (!Trim(grid.Cells(0, row)).empty())
        {
            grid.SetEditorMode(false);
            if (group != nullptr)
                grid.SetCells(0, row, group->code);
            WhileSelecting([&] { SelectGridCell(grid, 0, row); });
        }
        else
        {
            bBtnDel->Click();
        }
        return;
    }
    const AnsiString text = grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->Text() : grid.Cells(0, row);
    // With 11 characters in the editor a letter still goes to the filter; with 12 it is dropped,
    // while control characters such as backspace (8) pass on. The cast keeps characters above 127
    // from being negative and so counting as control characters.
    if (static_cast<int>(text.size()) < kGroupCodeLength || static_cast<unsigned char>(key) <= 32)
        FilterUpperGroupKey(key);
    else
        key = '\0';
}

// The row passed in is the one being entered; the grid's own row is still the one being left,
// which is why an open name can be committed here.
void TfrmGroupsOfInstriments::strGrdGroupsSelectCell(TObject*, int, int row, bool& canSelect)
{
    TStringGrid& grid = *strGrdGroups;
    if (row < 1)
    {
        canSelect = false;
        return;
    }
    if (!canSelect)
        return;
    if (!Selecting && grid.EditorMode() && row != grid.Row())
    {
        WhileSelecting([this] { CommitGroupName(); });
        // Committing a blank name can delete the group and shorten the list. If row 2 of three is
        // blanked and row 3 is clicked, two records remain, index 2 no longer exists and the move
        // is refused.
        if (list_ == nullptr || row - 1 >= RecordCount(*list_))
        {
            canSelect = false;
            return;
        }
    }
    ShowGroupDetails(row - 1);
    if (!ReadOnly)
        UpdateGridEditOption(grid);
}

// Asks again, passing the last answer back to the prompt, while the name is a class or has a wrong
// format. An empty answer cancels. A name already in the grid, in any letter case, ends the adding
// and selects that row instead.
void TfrmGroupsOfInstriments::bBtnAddClick(TObject*)
{
    if (ReadOnly || list_ == nullptr)
        return;
    AnsiString answer;
    AnsiString previous;
    for (;;)
    {
        InputGroupCode(Text(TextId::FramesAddingNewElement), Text(TextId::FrameSetGroupPrompt), previous, true, answer);
        if (answer.empty())
            return;
        previous = answer;
        TStringGrid& grid = *strGrdGroups;
        if (RecordCount(*list_) > 0)
            for (int row = 1; row < grid.RowCount(); ++row)
                if (SameText(grid.Cells(0, row), answer))
                {
                    ShowMessageOnce(WithArgument(Text(TextId::FrameSetGroupDuplicated), answer));
                    WhileSelecting([&] { SelectGridCell(grid, 0, row); });
                    ShowGroupDetails(row - 1);
                    return;
                }
        if (ClassExists(answer))
        {
            ShowMessageOnce(Text(TextId::FrameSetGroupIsClass));
            continue;
        }
        if (!IsValidGroupCode(answer))
        {
            ShowMessageOnce(WithArgument(Text(TextId::FrameSetGroupFormat), answer));
            continue;
        }
        break;
    }
    auto group = std::make_unique<TDEGroupsOfInstrumentsItem>();
    group->code = answer;
    // A new group takes everything, so it has entries for both parts from the start. A second
    // group left like this repeats the "<ALL>" pair and is reported by FrameExit.
    group->allClasses = true;
    group->allInstruments = true;
    TDEGroupsOfInstrumentsItem* added = AddRecord(*list_, std::move(group));
    MarkChanged();
    SortAndSelect(added);
}

void TfrmGroupsOfInstriments::bBtnDelClick(TObject*)
{
    if (ReadOnly || list_ == nullptr)
        return;
    TDEGroupsOfInstrumentsItem* group = CurrentGroup();
    if (group == nullptr)
        return;
    const int row = strGrdGroups->Row();
    const AnsiString question = Text(TextId::FrameSetGroupDeleteQuestion) + strGrdGroups->Cells(0, row) + ")";
    if (ChangeCheck)
    {
        AnsiString message;
        // No new name (nullopt) tells the check that the group is to be deleted. The question is
        // put only when the check refuses with a message; a refusal without one stops the
        // deletion, and approval goes ahead without asking.
        if (!ChangeCheck(group->code, std::nullopt, message))
        {
            if (message.empty() || ConfirmYesNo(message + "\r" + question) != IDYES)
                return;
        }
    }
    DeleteGroup(row - 1);
}

// Item 0 means everything, item 1 the listed entries. Only the flag changes: the list is kept, so
// switching back brings the earlier entries into use again.
void TfrmGroupsOfInstriments::FilterClicked(TRadioGroup& radio, TMemo& memo, bool classes)
{
    TDEGroupsOfInstrumentsItem* group = CurrentGroup();
    if (showing_ || ReadOnly || group == nullptr)
        return;
    const bool all = radio.ItemIndex() == 0;
    bool& flag = classes ? group->allClasses : group->allInstruments;
    if (flag != all)
        MarkChanged();
    flag = all;
    memo.SetEnabled(!all);
}

void TfrmGroupsOfInstriments::rGrpClassesClick(TObject*)
{
    FilterClicked(*rGrpClasses, *memClasses, true);
}

void TfrmGroupsOfInstriments::rGrpInstrumentsClick(TObject*)
{
    FilterClicked(*rGrpInstruments, *memInstruments, false);
}

// Must run while the grid still stands on the group whose text is in the memo, because the entries
// go to the current group. Class codes are put in upper case; instruments keep their case.
void TfrmGroupsOfInstriments::StoreMemo(TMemo& memo, bool classes)
{
    TDEGroupsOfInstrumentsItem* group = CurrentGroup();
    if (showing_ || ReadOnly || group == nullptr)
        return;
    AnsiString text = memo.Text();
    if (classes)
        text = AnsiUpperCase(text);
    AnsiString normalised;
    NormalizeCommaList(text, true, true, normalised);
    memo.SetText(normalised);
    TStringList& list = classes ? group->classes : group->instruments;
    const AnsiString before = JoinStrings(list, true);
    SplitCommaEntries(list, normalised);
    // Compares the entries before and after, so leaving the memo without altering them does not
    // mark the data as changed.
    if (JoinStrings(list, true) != before)
        MarkChanged();
}

void TfrmGroupsOfInstriments::memClassesExit(TObject*)
{
    StoreMemo(*memClasses, true);
}

void TfrmGroupsOfInstriments::memInstrumentsExit(TObject*)
{
    StoreMemo(*memInstruments, false);
}

void TfrmGroupsOfInstriments::memClassesKeyPress(TObject*, char& key)
{
    key = ReadOnly ? '\0' : FilterCodeListKey(key, true);
}

void TfrmGroupsOfInstriments::memInstrumentsKeyPress(TObject*, char& key)
{
    key = ReadOnly ? '\0' : FilterInstrumentKey(key, false, false, true);
}

// Stops at the first problem, in this order: repeated names, unusable names, then for each group a
// missing list or a class and instrument pair seen before. The later tests can therefore count on
// distinct, valid names.
void TfrmGroupsOfInstriments::FrameExit(TObject*)
{
    if (ReadOnly || list_ == nullptr)
        return;
    TStringGrid& grid = *strGrdGroups;
    const int count = RecordCount(*list_);
    if (count == 0)
        return;
    // Compares each row with those above it, ignoring letter case, so the lower row of a repeated
    // pair is the one reported; row r is record r - 1.
    for (int row = 2; row < grid.RowCount(); ++row)
        for (int earlier = 1; earlier < row; ++earlier)
            if (SameText(grid.Cells(0, earlier), grid.Cells(0, row)))
            {
                Report(WithArgument(Text(TextId::FrameSetGroupDuplicated), grid.Cells(0, row)), row - 1, nullptr);
                return;
            }
    AnsiString message;
    const int bad = CheckGroupNames(message);
    if (bad >= 0)
    {
        Report(message, bad, nullptr);
        return;
    }
    std::set<std::string> seen;
    for (int i = 0; i < count; ++i)
    {
        const TDEGroupsOfInstrumentsItem& group = *(*list_)[static_cast<std::size_t>(i)];
        // A group the file gave without classes or instruments stays as read.
        const bool held = held_.HoldsOf(&group, HeldGroup(group));
        const std::vector<AnsiString> classes = Entries(group.allClasses, group.classes);
        if (classes.empty() && !held)
        {
            Report(Text(TextId::FrameSetNoClassList), i, memClasses);
            return;
        }
        const std::vector<AnsiString> instruments = Entries(group.allInstruments, group.instruments);
        if (instruments.empty() && !held)
        {
            Report(Text(TextId::FrameSetNoInstrumentList), i, memInstruments);
            return;
        }
        for (const AnsiString& classEntry : classes)
            for (const AnsiString& instrument : instruments)
            {
                AnsiString key = classEntry;
                // Padding fixes where the class ends in the joined key. Without it, class AB with
                // instrument CD and class ABC with instrument D would both give ABCD and look like
                // a repeat.
                if (key.size() < 12)
                    key.append(12 - key.size(), ' ');
                if (seen.insert(key + instrument).second)
                    continue;
                AnsiString names;
                // The repeat was noticed in group i, but the report selects the first group that
                // takes the pair and names all that do.
                const int first = FindGroupsWithPair(classEntry, instrument, names);
                AnsiString text = WithArgument(Text(TextId::FrameSetPairInGroups), classEntry);
                text = WithArgument(text, instrument, "%2");
                Report(text + names, first < 0 ? i : first, nullptr);
                return;
            }
    }
}

} // namespace scrivel
