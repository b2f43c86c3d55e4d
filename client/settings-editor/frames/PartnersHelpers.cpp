/*
 * Implements the behaviour of the counterparties and settle codes frame: showing a record, adding
 * and deleting rows, and storing each control into the list. Grid row r stands for record r - 1,
 * and the functions turn one into the other after testing the range. Clicks and key presses set
 * the caller's changed flag, and the radio, side and term store functions write only while it is
 * set. The frame's Selecting flag marks moves made by the code itself, so that they do not start
 * the list check a user's move does. Row changes, additions and leaving the frame all pass through
 * that same check, which stops at the first bad record.
 */
#include "frames/PartnersHelpers.h"

#include "dialogs/ClassDialogs.h"
#include "dialogs/Dialogs.h"
#include "grids/GridUtils.h"
#include "model/SectionRules.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "text/DealerEditorUtils.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"

using namespace vcl;

namespace scrivel
{
namespace
{

TPartnersAndSettleCodes* CurrentRecord(TfrmPartnersAndSettleCodes& frame, TPartnersList& list)
{
    // Gives null for the header row, for a row past the list and for a grid with no data rows.
    // Callers use that as their test for having something to edit.
    const int row = frame.strGrdClasses->Row();
    if (row < 1 || row > static_cast<int>(list.size()) || frame.strGrdClasses->RowCount() < 2)
        return nullptr;
    return list[static_cast<std::size_t>(row - 1)].get();
}

bool NegotiatedDeals(const AnsiString& classCode)
{
    return classCode == "<ALL_NDM>" || classCode == "<ALL_NDM_CCP>";
}

void SelectQuietly(TfrmPartnersAndSettleCodes& frame, int col, int row)
{
    // The earlier value is put back instead of false, so a quiet move inside another one does not
    // end the outer one's protection.
    const bool was = frame.Selecting;
    frame.Selecting = true;
    frame.strGrdClasses->FocusCell(col, row);
    frame.Selecting = was;
}

void FocusGrid(TfrmPartnersAndSettleCodes& frame)
{
    // In the VCL, focusing a hidden or disabled control raises an exception, hence the test.
    if (frame.strGrdClasses->CanFocus())
        frame.strGrdClasses->SetFocus();
}

// A repeated record, then one without counterparties: reported with its
// row selected; false when one was found.
bool CheckList(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, const std::function<void()>& first)
{
    // The callback first runs only when a bad record was found, and before any focus or message.
    // PartnersAndSettleCodesExit uses it to bring the page back into view, other callers pass an
    // empty one.
    const int duplicate = TfrmPartnersAndSettleCodes::FindDuplicatePartnersAndSettleCodes(&list);
    if (duplicate >= 0)
    {
        first();
        FocusGrid(frame);
        SelectQuietly(frame, 0, duplicate + 1);
        ShowMessage(Text(TextId::FramesPartnersDuplicate) + list[static_cast<std::size_t>(duplicate)]->classCode.str());
        return false;
    }
    const int empty = TfrmPartnersAndSettleCodes::CheckPartnersSCListForEmpty(&list);
    if (empty >= 0)
    {
        first();
        FocusGrid(frame);
        SelectQuietly(frame, 0, empty + 1);
        // The missing counterparties are typed in the memo, so the focus goes on from the grid to
        // there when the memo can take it.
        if (frame.memSecurs->Enabled() && frame.memSecurs->CanFocus())
            frame.memSecurs->SetFocus();
        ShowMessage(Text(TextId::FramesPartnersEmpty));
        return false;
    }
    return true;
}

void ShowRecord(TfrmPartnersAndSettleCodes& frame, const TPartnersAndSettleCodes* record)
{
    TMemo& memo = *frame.memSecurs;
    // Without a record the controls are emptied as well as greyed, so nothing of the previous
    // record stays on view.
    if (record == nullptr)
    {
        memo.Lines().Clear();
        memo.SetEnabled(false);
        frame.rGrpSecType->SetItemIndex(0);
        frame.rGrpSecType->SetEnabled(false);
        frame.cmbSide->SetItemIndex(0);
        frame.cmbSide->SetEnabled(false);
        frame.editMaxRepoTerm->SetText("");
        frame.editMaxRepoTerm->SetEnabled(false);
        return;
    }
    const AnsiString partners = JoinStrings(record->partners, false);
    // The list is normalized before comparing with the marker for every counterparty. Only a list
    // that differs from it fills and enables the memo and picks radio item 1.
    if (NormalizeList(partners, false) != kAll)
    {
        memo.SetEnabled(true);
        memo.SetText(NormalizeSortedList(partners, true));
        frame.rGrpSecType->SetItemIndex(1);
    }
    else
    {
        memo.Lines().Clear();
        memo.SetEnabled(false);
        frame.rGrpSecType->SetItemIndex(0);
    }
    frame.rGrpSecType->SetEnabled(true);
    frame.cmbSide->SetEnabled(true);
    // An unknown or empty side falls back to item 0. PartnersAndSettleCodesStoreSide holds the
    // reverse mapping, so the two must change together.
    frame.cmbSide->SetItemIndex(record->side == "B" ? 1 : record->side == "S" ? 2 : 0);
    frame.editMaxRepoTerm->SetText("");
    // These two class markers take no repo term, so the field stays blank and closed, whatever the
    // record holds.
    if (NegotiatedDeals(record->classCode))
    {
        frame.editMaxRepoTerm->SetEnabled(false);
        return;
    }
    frame.editMaxRepoTerm->SetEnabled(true);
    // A term of -1 means none is set and is shown as a blank field. A term of 0 is a real value
    // and shows as 0.
    if (record->term != -1)
        frame.editMaxRepoTerm->SetText(IntToStr(record->term));
}

} // namespace

void PartnersAndSettleCodesKeyPress(TfrmPartnersAndSettleCodes& frame, bool& changed, char& key)
{
    TStringGrid& grid = *frame.strGrdClasses;
    if (key == kEnter)
    {
        key = '\0';
        grid.SetEditorMode(false);
        // Enter walks through the cells in reading order. With data rows 1 to 3, column 1 of row 2
        // leads to column 0 of row 3, and column 1 of row 3 leads to column 0 of the same row, as
        // there is no next one.
        if (grid.Col() == 1)
            SelectGridCell(grid, 0, grid.Row() < grid.RowCount() - 1 ? grid.Row() + 1 : grid.Row());
        else
            SelectGridCell(grid, 1, grid.Row());
        return;
    }
    if (key == kEscape)
    {
        // Escape in an open editor on a row without a class code removes that row through the
        // delete button, with its question. Elsewhere the key goes on to the grid.
        if (grid.EditorMode() && grid.Row() >= 1 && Trim(grid.Cells(0, grid.Row())).empty())
        {
            key = '\0';
            frame.bBtnClassDel->Click();
        }
        return;
    }
    const bool code = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9');
    if (code)
    {
        changed = true;
        return;
    }
    if (key == '+' || key == '-' || key == '_' || key == ',' || key == kBackspace || key == 3 || key == 22 ||
        key == 24)
        return;
    // A zero key makes the grid drop the character, so anything not let through above cannot be
    // typed.
    key = '\0';
}

bool PartnersAndSettleCodesSelectRow(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, int row)
{
    // The list is checked only when the user moves to another row. CheckList itself moves the
    // selection through SelectQuietly, and without the Selecting test that move would start the
    // check again. On false the old record stays on show.
    if (!frame.Selecting && row != frame.strGrdClasses->Row() && !CheckList(frame, list, [] {}))
        return false;
    ShowRecord(frame, row >= 1 && row <= static_cast<int>(list.size()) ? list[static_cast<std::size_t>(row - 1)].get()
                                                                       : nullptr);
    return true;
}

void PartnersAndSettleCodesSetCell(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, int col, int row,
                                   const AnsiString& text)
{
    if (row < 1 || row > static_cast<int>(list.size()) || frame.strGrdClasses->RowCount() < 2)
        return;
    TPartnersAndSettleCodes& record = *list[static_cast<std::size_t>(row - 1)];
    if (col == 0)
    {
        // A class code is cut to 16 characters here and in PartnersAndSettleCodesAdd, so keep both
        // the same.
        record.classCode = text.substr(0, 16);
        return;
    }
    if (col != 1)
        return;
    // Cut from the left; an empty piece or the marker means every settle
    // code and ends the cut.
    record.settleCodes.Clear();
    // An empty settleCodes list stands for every code. "A, B" gives A and B, while "A,,B" adds A,
    // meets the empty piece and clears the list again. A trailing comma, as in "A,", has the same
    // effect, because the piece after it is empty.
    for (std::size_t from = 0;;)
    {
        const std::size_t comma = text.find(',', from);
        const AnsiString piece = Trim(text.substr(from, comma == AnsiString::npos ? AnsiString::npos : comma - from));
        if (piece.empty() || piece == kAll)
        {
            record.settleCodes.Clear();
            return;
        }
        record.settleCodes.Add(piece);
        if (comma == AnsiString::npos)
            return;
        from = comma + 1;
    }
}

void PartnersAndSettleCodesAdd(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, bool& changed)
{
    // A list that already has a bad record takes no new one, so the user settles one problem at a
    // time.
    if (!CheckList(frame, list, [] {}))
        return;
    AnsiString code;
    if (!InputClassTypeOrClassCode(code))
        return;
    code = Trim(code);
    if (code.empty())
        return;
    auto* record = new TPartnersAndSettleCodes();
    record->classCode = code.substr(0, 16);
    // With the marker for every counterparty, a new record has a non-empty partners list from the
    // start. It may still repeat another record, which the next CheckList finds.
    record->partners.Add(kAll);
    record->term = -1;
    // The list owns the record from here on. The plain pointer stays usable below, since the list
    // holds pointers and not the records themselves.
    list.emplace_back(record);
    // The grid is refilled before the selection, because the row to select does not exist until
    // then. The new record is last in the list, hence the last row.
    frame.FillClassAndSettleCodes(&list);
    SelectQuietly(frame, 0, frame.strGrdClasses->RowCount() - 1);
    ShowRecord(frame, record);
    frame.cmbSide->SetItemIndex(0);
    frame.editMaxRepoTerm->SetText("");
    changed = true;
}

void PartnersAndSettleCodesDelete(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, bool& changed)
{
    const int row = frame.strGrdClasses->Row();
    // Tested before asking, so there is no question without a record, and row - 1 is a valid index
    // for the erase below.
    if (CurrentRecord(frame, list) == nullptr)
        return;
    if (ConfirmYesNo(Text(TextId::FramesDeleteClass)) != IDYES)
        return;
    list.erase(list.begin() + (row - 1));
    frame.FillClassAndSettleCodes(&list);
    const int records = static_cast<int>(list.size());
    const int selected = records == 0 ? 0 : row <= 2 ? records : row - 1;
    SelectQuietly(frame, 0, selected);
    // When the last record is gone, selected is 0: the header row is current and ShowRecord gets
    // null, which greys the controls.
    ShowRecord(frame, selected >= 1 ? list[static_cast<std::size_t>(selected - 1)].get() : nullptr);
    FocusGrid(frame);
    if (frame.bBtnClassDel->CanFocus())
    {
        frame.bBtnClassDel->SetFocus();
        FocusGrid(frame);
    }
    changed = true;
}

bool PartnersAndSettleCodesExit(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, TTreeView* tree,
                                int nodeIndex)
{
    // While Selecting is set the frame is moving its own selection, so a loss of focus then is not
    // treated as the user leaving.
    if (CurrentRecord(frame, list) == nullptr || frame.Selecting)
        return true;
    auto node = [&]
    {
        SelectTreeNodeAt(tree, nodeIndex);
        FocusGrid(frame);
    };
    TStringGrid& grid = *frame.strGrdClasses;
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        if (Trim(grid.Cells(0, row)).empty())
        {
            node();
            const bool was = frame.Selecting;
            // Keeps a row change during the next call from running CheckList through the row
            // handler. The result of the call is not needed, as this row is already known to be
            // blank.
            frame.Selecting = true;
            CheckGridNotEmptyColumn(grid, 0);
            frame.Selecting = was;
            return false;
        }
    }
    if (!CheckList(frame, list, node))
        return false;
    // A counterparty code the settings file cannot take stays in its record
    // until it is corrected: the frame is not left before.
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // All codes of a record over 12 characters are gathered into one message, joined by
        // commas. The first record with such a code stops the exit, and later ones come up on the
        // next attempt.
        AnsiString longCodes;
        for (int p = 0; p < list[i]->partners.Count(); ++p)
            if (list[i]->partners.Strings(p).size() > 12)
                longCodes += (longCodes.empty() ? "" : ",") + list[i]->partners.Strings(p);
        if (!longCodes.empty())
        {
            node();
            SelectQuietly(frame, 0, static_cast<int>(i) + 1);
            // Shown explicitly, so the memo holds the codes that the message is about.
            ShowRecord(frame, list[i].get());
            ShowMessage(Text(TextId::FramesPartnerTooLong) + longCodes);
            return false;
        }
    }
    return true;
}

void PartnersAndSettleCodesRadioClick(TfrmPartnersAndSettleCodes& frame, bool& changed)
{
    if (frame.strGrdClasses->Row() < 1 || frame.strGrdClasses->RowCount() < 2)
        return;
    changed = true;
    // Only the controls change here. The record's partners are written later, by
    // PartnersAndSettleCodesStoreRadio or PartnersAndSettleCodesStorePartners.
    if (frame.rGrpSecType->ItemIndex() == 0)
    {
        frame.memSecurs->Lines().Clear();
        frame.memSecurs->SetEnabled(false);
    }
    else
        frame.memSecurs->SetEnabled(true);
}

void PartnersAndSettleCodesMarkChanged(TfrmPartnersAndSettleCodes& frame, bool& changed)
{
    if (frame.strGrdClasses->Row() >= 1 && frame.strGrdClasses->RowCount() > 1)
        changed = true;
}

void PartnersAndSettleCodesCheckRow(TfrmPartnersAndSettleCodes& frame, TPartnersList& list)
{
    const TPartnersAndSettleCodes* current = CurrentRecord(frame, list);
    if (current == nullptr)
        return;
    for (const auto& other : list)
    {
        // Records are told apart by address, so the current one is not compared with itself. A
        // match is only reported: nothing is undone, and refusing is left to CheckList.
        if (other.get() == current || !TfrmPartnersAndSettleCodes::IsDuplicatePartnersAndSettleCodes(*current, *other))
            continue;
        FocusGrid(frame);
        SelectQuietly(frame, 0, frame.strGrdClasses->Row());
        ShowMessage(Text(TextId::FramesPartnersDuplicate) + current->classCode.str());
        return;
    }
}

void PartnersAndSettleCodesStoreRadio(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, bool& changed)
{
    TPartnersAndSettleCodes* record = CurrentRecord(frame, list);
    if (!changed || record == nullptr)
        return;
    // With radio item 1 the list is left empty until the memo is stored. If that does not happen,
    // CheckList reports the record as having no counterparties.
    record->partners.Clear();
    if (frame.rGrpSecType->ItemIndex() == 0)
        record->partners.Add(kAll);
}

void PartnersAndSettleCodesStoreSide(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, bool& changed)
{
    TPartnersAndSettleCodes* record = CurrentRecord(frame, list);
    if (!changed || record == nullptr)
        return;
    const int item = frame.cmbSide->ItemIndex();
    record->side = item == 1 ? "B" : item == 2 ? "S" : "";
}

bool PartnersAndSettleCodesStoreTerm(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, bool& changed)
{
    TPartnersAndSettleCodes* record = CurrentRecord(frame, list);
    if (!changed || record == nullptr)
        return true;
    // Reset first, so a blank field means no term and text that is no number does not leave the
    // old term behind.
    record->term = -1;
    const AnsiString text = frame.editMaxRepoTerm->Text();
    if (Trim(text).empty())
        return true;
    std::int64_t term = 0;
    const bool number = TryStrToInt64(Trim(text), term);
    if (number)
        record->term = term;
    // Zero is accepted, negative numbers are not. Typing -1 is therefore refused, and no term is
    // set by leaving the field blank.
    if (number && term >= 0)
        return true;
    ShowMessage(Text(TextId::InvalidValue) + text);
    if (frame.editMaxRepoTerm->CanFocus())
        frame.editMaxRepoTerm->SetFocus();
    return false;
}

bool PartnersAndSettleCodesStorePartners(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, bool& changed)
{
    changed = true;
    TPartnersAndSettleCodes* record = CurrentRecord(frame, list);
    if (record == nullptr)
        return true;
    // The codes go into the record before their length is tested, so what was typed is kept for
    // correction. PartnersAndSettleCodesExit tests them again and does not let the frame go while
    // one is too long.
    CommaTextToStrings(frame.memSecurs->Text(), record->partners, false);
    AnsiString longCodes;
    for (int i = 0; i < record->partners.Count(); ++i)
        if (record->partners.Strings(i).size() > 12)
            longCodes += (longCodes.empty() ? "" : ",") + record->partners.Strings(i);
    if (longCodes.empty())
        return true;
    ShowMessage(Text(TextId::FramesPartnerTooLong) + longCodes);
    // With changed false, the radio, side and term store functions return without writing, so the
    // partners just stored are not cleared by them.
    changed = false;
    return false;
}

} // namespace scrivel
