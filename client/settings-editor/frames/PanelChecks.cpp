/*
 * Validates the rows behind several settings grids and, on a refusal, shows a message and returns
 * the user to the offending cell. The two securities checks work on a record list in step with the
 * grid, where data row r shows entry r - 1 because row 0 is the header. The board-tag check
 * instead reads the grid into a list of its own and replaces the caller's tags only once all rows
 * have passed. The limit and share checks hold the grid's Tag at 1 for their whole run. Comparing
 * what a row held at the start with what it holds now lets untouched values through.
 */
#include "frames/PanelChecks.h"

#include <set>
#include <utility>

#include "dialogs/ChoiceDialogs.h"
#include "frames/GroupPicker.h"
#include "dialogs/Dialogs.h"
#include "grids/GridUtils.h"
#include "model/ListOrderings.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "resources/TextArgs.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "grids/GridEditing.h"
#include "grids/OptionControls.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The grid's Tag marks a running check, so that the frame's own cell
// handlers leave alone what the check changes.
class TRunningCheck
{
public:
    // Tying the mark to this object's lifetime clears it on each early return of a check. The
    // destructor writes 0 instead of the earlier Tag, so two of these must not be nested on one
    // grid: the inner one would end the mark too soon.
    explicit TRunningCheck(TStringGrid& grid) : grid_(grid) { grid_.SetTag(1); }
    ~TRunningCheck() { grid_.SetTag(0); }
    TRunningCheck(const TRunningCheck&) = delete;
    TRunningCheck& operator=(const TRunningCheck&) = delete;

private:
    TStringGrid& grid_;
};

// The offending cell current and the grid focused; the cell editor opened
// where the panel edits in place.
void SelectBadCell(TStringGrid& grid, int col, int row, bool editor)
{
    if (editor)
    {
        PutOnBadCell(grid, col, row);
        return;
    }
    grid.FocusCell(col, row);
    grid.SetFocus();
}

// The memo shows the current row's list afresh once the panel asked for it;
// without a current data row it is greyed.
void RefreshListMemo(bool& refreshMemo, TMemo& memo, const TStringGrid& grid, const TOwnedList<TAllowedSecurity>& list)
{
    // The request is used up by one call: the flag drops below before the memo is filled, so later
    // checks leave the memo alone until the panel sets it again.
    if (!refreshMemo)
    {
        return;
    }
    refreshMemo = false;
    memo.SetEnabled(true);
    memo.Lines().Clear();
    const int row = grid.Row();
    // The row is tested against both the grid and the list, since they can differ in length. With
    // 3 entries, row 3 reads entry 2, while row 0 and row 4 grey the memo.
    if (row >= 1 && row < grid.RowCount() && row <= RecordCount(list))
    {
        AnsiString text;
        NormalizeCommaList(list[static_cast<std::size_t>(row - 1)]->list, false, true, text);
        memo.Lines().Add(text);
    }
    else
    {
        memo.SetEnabled(false);
    }
}

} // namespace

void SelectPageNode(TTreeNode* node)
{
    // The tests run left to right, so MarkRefusedNode is called only with a window and a node
    // present. When it returns true, the node is not selected here.
    if (TformDealerEdit* window = TformDealerEdit::Instance();
        window != nullptr && node != nullptr && !MarkRefusedNode(node))
    {
        window->SelectOptionNode(node);
    }
}

bool CheckAllowedSecuritiesPanel(bool& refreshMemo, TMemo& memo, TStringGrid& grid, bool allowAll, TTreeNode* node,
                                 const TOwnedList<TAllowedSecurity>& list)
{
    // The memo is refreshed before any check, so it is up to date even when the panel is refused
    // below.
    RefreshListMemo(refreshMemo, memo, grid, list);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const AnsiString& code = list[i]->classCode;
        // The marker is compared exactly, without trimming or case folding. Where allowAll is
        // false, "<ALL>" has to pass ClassExists like any other code.
        if ((allowAll && code == "<ALL>") || ClassExists(code))
        {
            continue;
        }
        ShowMessage(Text(TextId::GridsUnknownClass) + code);
        SelectBadCell(grid, 0, static_cast<int>(i) + 1, true);
        SelectPageNode(node);
        return false;
    }
    // Unknown codes are looked for in the list, repeats in the grid's own text. The result is a
    // grid row already, so it needs no + 1, unlike the list index above.
    const int row = FindDuplicateInGridColumn(grid, 0);
    if (row >= 0)
    {
        // The cell is made current before the message, so the user sees the repeated row while
        // reading it. SelectBadCell then opens the cell editor after the message closes.
        grid.FocusCell(0, row);
        ShowMessage(Text(TextId::DuplicateValue) + grid.Cells(0, row));
        SelectBadCell(grid, 0, row, true);
        SelectPageNode(node);
        return false;
    }
    return true;
}

bool RestrictionsOverlap(const TAllowedSecurity* a, const TAllowedSecurity* b)
{
    if (a == nullptr || b == nullptr)
    {
        return false;
    }
    // Periods must match at both ends to collide. Entries for 10 to 12 and 11 to 13 intersect in
    // time but do not count as overlapping here.
    if (a->classCode != b->classCode || !SameFloat(a->timeFrom, b->timeFrom) || !SameFloat(a->timeTo, b->timeTo))
    {
        return false;
    }
    // Blank accounts meet only blank accounts. "A1,A2" overlaps "A2,A3" through A2, but an entry
    // without accounts does not overlap "A1".
    if (!Trim(a->trdAcc).empty())
    {
        return HasCommonItems(a->trdAcc, b->trdAcc);
    }
    return Trim(b->trdAcc).empty();
}

int FindOverlappingRestriction(const TOwnedList<TAllowedSecurity>* list)
{
    if (list == nullptr)
    {
        return -1;
    }
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        // Starting at i + 1 tests each pair once and never an entry against itself. If entries 0
        // and 2 overlap and entry 1 stands apart, the result is 2, the entry that repeats an
        // earlier one.
        for (std::size_t j = i + 1; j < list->size(); ++j)
        {
            if (RestrictionsOverlap((*list)[i].get(), (*list)[j].get()))
            {
                return static_cast<int>(j);
            }
        }
    }
    return -1;
}

bool HasOverlappingRestriction(const TOwnedList<TAllowedSecurity>* list, int index)
{
    if (list == nullptr || index < 0 || index >= RecordCount(*list))
    {
        return false;
    }
    const TAllowedSecurity* entry = (*list)[static_cast<std::size_t>(index)].get();
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        // The entry itself is skipped, since it would match its own class, period and accounts.
        if (static_cast<int>(i) != index && RestrictionsOverlap(entry, (*list)[i].get()))
        {
            return true;
        }
    }
    return false;
}

bool CheckRestrictSecurityDuplicates(bool& refreshMemo, TMemo& memo, TStringGrid& grid, TTreeNode* node,
                                     const TOwnedList<TAllowedSecurity>& list)
{
    RefreshListMemo(refreshMemo, memo, grid, list);
    const int found = FindOverlappingRestriction(&list);
    if (found < 0)
    {
        return true;
    }
    // The node is selected before the message, so the page is in view while it is read, and again
    // at the end, after the focus has moved.
    SelectPageNode(node);
    ShowMessage(Text(TextId::GridsDuplicatedRestrictions) + list[static_cast<std::size_t>(found)]->classCode);
    SelectBadCell(grid, 0, found + 1, false);
    SelectPageNode(node);
    return false;
}

THeldValues HeldTags(const TOwnedList<TBoardTag>& tags)
{
    THeldValues held;
    for (const auto& tag : tags)
    {
        // The row as a whole and its separate classes are both held. The first lets an untouched
        // row pass, the second lets an edited row keep a class it already had under the same key.
        held.Hold(HeldRow({tag->key, tag->value}));
        held.HoldItemsOf(tag->key, tag->value);
    }
    return held;
}

AnsiString TakenTagClasses(const THeldValues& held, const AnsiString& key, const AnsiString& cell,
                           const TStrings& classes)
{
    return held.Holds(HeldRow({key, cell})) ? cell : JoinStrings(classes, true);
}

bool CheckBoardTagPanel(TStringGrid& grid, TTreeNode* node, TOwnedList<TBoardTag>& tags)
{
    // Taken before anything changes, because tags is replaced at the end and is the only record of
    // what the settings held.
    const THeldValues held = HeldTags(tags);
    TOwnedList<TBoardTag> taken;
    std::vector<int> rows; // the grid row of each taken entry
    int badRow = -1;
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        const AnsiString board = Trim(grid.Cells(0, row));
        if (board.empty())
        {
            continue;
        }
        const AnsiString classes = grid.Cells(1, row);
        // The held test comes first, so an untouched row passes even with an empty list or an
        // unknown class. The board is trimmed but the class cell is not: a space added to the cell
        // makes it a changed row that must pass the second test.
        if (held.Holds(HeldRow({board, classes})) ||
            (!Trim(classes).empty() && FindUnknownClass(classes, false, held, board).empty()))
        {
            auto tag = std::make_unique<TBoardTag>();
            tag->key = board;
            tag->value = classes;
            AddRecord(taken, std::move(tag));
            rows.push_back(row);
            continue;
        }
        if (badRow >= 0)
        {
            continue; // one message for the first bad row only
        }
        // Set before the message and the focus moves. The loop still runs to the last row, but the
        // entries it goes on collecting are dropped by the return after it.
        badRow = row;
        if (!Trim(classes).empty())
        {
            ShowMessageOnce(UnknownClassInListText(FindUnknownClass(classes, false, held, board), classes));
        }
        else
        {
            ShowMessageOnce(Text(TextId::GridsNoClassList));
        }
        grid.FocusCell(1, row);
        grid.SetFocus();
        SelectPageNode(node);
        PutOnBadCell(grid, 1, row);
    }
    if (badRow >= 0)
    {
        return false;
    }
    // Boards repeat among the rows kept: rows without a board are no boards.
    std::set<AnsiString> boards;
    // The later of two equal boards is reported. rows gives its place in the grid, which differs
    // from i + 1 once blank rows were skipped: with boards in rows 1 and 3, entry 1 sits in row 3.
    for (std::size_t i = 0; i < taken.size(); ++i)
    {
        if (!boards.insert(taken[i]->key).second)
        {
            grid.FocusCell(0, rows[i]);
            ShowMessage(Text(TextId::DuplicateValue) + taken[i]->key);
            grid.SetFocus();
            SelectPageNode(node);
            PutOnBadCell(grid, 0, rows[i]);
            return false;
        }
    }
    // The caller's tags are touched only from here on, after the last refusal. Sorting follows the
    // move, so the row numbers used for messages above still fit the grid.
    FreeBoardTags(tags);
    tags = std::move(taken);
    SortByFirstString(tags);
    return true;
}

bool CheckCounterpartyLimitsGrid(TStringGrid& grid)
{
    const TRunningCheck running(grid);
    for (int col = 0; col < 3; ++col)
    {
        // Blank cells are refused first, so the search for repeated firm codes below does not meet
        // two empty ones.
        if (!CheckGridNotEmptyColumn(grid, col))
        {
            return false;
        }
    }
    const int row = FindDuplicateInGridColumn(grid, 0);
    if (row >= 0)
    {
        grid.SetFocus();
        grid.FocusCell(0, row);
        ShowMessage(TextWith(TextId::GridsDuplicateFirmCode, grid.Cells(0, row)));
        return false;
    }
    return true;
}

bool CheckClassInstrumentShareGrid(TStringGrid& grid)
{
    const TRunningCheck running(grid);
    // Column 1 is left out on purpose of this test: a row without instruments is valid and stands
    // for the class alone.
    if (!CheckGridNotEmptyColumn(grid, 0) || !CheckGridNotEmptyColumn(grid, 2) ||
        !CheckGridPercentColumn(grid, 2, 100, -1e50))
    {
        return false;
    }
    std::set<std::pair<AnsiString, AnsiString>> seen; // class and instrument, case kept
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        const AnsiString typed = grid.Cells(1, row);
        const AnsiString instruments = NormalizeSortedListCase(typed, false, true);
        // Only a cell whose normal form differs is rewritten. The handler is then called directly
        // with the new text, while the Tag is still 1.
        if (instruments != typed)
        {
            grid.SetCells(1, row, instruments);
            if (grid.OnSetEditText)
            {
                grid.OnSetEditText(&grid, 1, row, instruments);
            }
        }
        const AnsiString classCode = Trim(grid.Cells(0, row));
        AnsiString rest = instruments;
        // The body runs once even for an empty list, which records the class with an empty
        // instrument. Two rows "X" without instruments therefore collide, as do "X" with "A,B" and
        // "X" with "B", but "X" alone and "X" with "A" do not.
        do
        {
            AnsiString instrument;
            CutFirstCommaItem(rest, instrument);
            if (seen.emplace(classCode, instrument).second)
            {
                // In a do loop this jumps to the condition at the bottom, so the walk ends once
                // rest is used up.
                continue;
            }
            ShowMessage(instrument.empty()
                            ? TextWith(TextId::GridsDuplicateClass, classCode)
                            : TextWith(TextId::GridsDuplicateClassInstrument, classCode, instrument));
            grid.FocusCell(0, row);
            grid.SetFocus();
            return false;
        } while (!rest.empty());
    }
    return true;
}

AnsiString AskClassOrGroup(const TOwnedList<TDEGroupsOfInstrumentsItem>& groups)
{
    const int choice = AskChoice(Text(TextId::GridsAddElementCaption), Text(TextId::GridsAddElementPrompt),
                                 Text(TextId::GridsChoiceClass) + "\r" + Text(TextId::GridsChoiceGroup));
    if (choice == 0)
    {
        return SelectClassCode();
    }
    if (choice == 1)
    {
        const int group = SelectGroupOfInstruments(TformDealerEdit::Instance(), groups);
        // The index is checked at both ends before use, so a picker result outside the list falls
        // through to the empty string.
        if (group >= 0 && group < RecordCount(groups))
        {
            return groups[static_cast<std::size_t>(group)]->code;
        }
    }
    return {};
}

} // namespace scrivel
