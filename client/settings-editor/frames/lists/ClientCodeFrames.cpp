/*
 * Edits two kinds of client-code table, each in its own frame. The first frame shows a filtered
 * window of a large map: display_ borrows record pointers from the bound map, the grid rows follow
 * display_, and edits write through to the records. An edit there only raises pending_, and the
 * rows are filtered and sorted again at the next move, so they do not jump while the user types.
 * The second frame edits a plain list in place and normalises the texts when it is left. Both
 * remember the values that came with the list, so that unusual ones are not refused until they are
 * changed.
 */
#include "frames/lists/ClientCodeFrames.h"

#include <algorithm>
#include <set>

#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "grids/GridEditing.h"
#include "grids/ListHelpers.h"
#include "grids/OptionControls.h"
#include "host/HostServices.h"
#include "model/ClassDirectory.h"
#include "model/CodeValidators.h"
#include "resources/Texts.h"
#include "text/MessageSink.h"
#include "text/TextUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// min(50 x 100, 1000003) buckets for the rows on display.
constexpr std::uint32_t kDisplayBuckets = 5000;
// The longest code the client text frame accepts. The key handler stops typing at this length and
// the edit handler cuts anything longer.
constexpr int kCodeLength = 12;

// Orders records by code and, for equal codes, by account, so that duplicates stand together in a
// steady order. Both are compared as text with case: account "10" comes before "2".
int CompareCodeThenAccount(const TObject* a, const TObject* b)
{
    const auto* x = static_cast<const TRTSClientCode*>(a);
    const auto* y = static_cast<const TRTSClientCode*>(b);
    const int byCode = CompareStr(x->code, y->code);
    return byCode != 0 ? byCode : CompareStr(x->value, y->value);
}

} // namespace

// ------------------------------------------------------ the client-code map

#define FRAME_CLASS TfrmTableFutClientCodes
#define FRAME_ROWS "frames/lists/TableFutClientCodes.def"
#include "frames/FrameOutline.h"

TfrmTableFutClientCodes::TfrmTableFutClientCodes(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindControls(strGrdClientCodes, bBtnClientCodeAdd, bBtnClientCodeDel);
    ClearForm(false);
}

TfrmTableFutClientCodes::~TfrmTableFutClientCodes()
{
    // The rows on display belong to the bound map.
    if (display_)
        display_->ClearBuckets();
}

// Binds another map and shows it. Accounts that fail the check already at this point are held
// together with their code, so changing either of the two ends the exemption.
void TfrmTableFutClientCodes::SetDataAndRefill(const TRecordLife* owner, TFastDEClientFutTrdAcc* list, TTreeNode* node,
                                               bool* changed)
{
    list_ = list;
    OptionNode = node;
    Changed = changed;
    // The cells write through: the codes the file gave with an account the
    // check would refuse are held as bound, told to no one.
    lists_.Bind(nullptr, owner, list, held_,
                [list](THeldValues& held)
                {
                    // CheckTrdAccList reports what it refuses. The messages go to a local recorder
                    // here, so binding a map does not open a dialog for each odd account.
                    TRecordedMessages untold;
                    const TMessageSinkScope quiet(untold);
                    const char delimiter = QueryCharDelimiter();
                    for (int i = 0; list != nullptr && i < list->GetCount(); ++i)
                        if (const auto* record = static_cast<const TRTSClientCode*>(list->GetItem(i));
                            record != nullptr && !CheckTrdAccList(record->value, true, true, delimiter))
                            held.Hold(HeldRow({record->code, record->value}));
                });
    if (!display_)
        display_ = std::make_unique<TFastDEClientFutTrdAcc>(kDisplayBuckets);
    // The display still points to records of the map bound before, so it is emptied before
    // anything reads it.
    display_->ClearBuckets();
    Selecting = false;
    Refill(false);
}

void TfrmTableFutClientCodes::ClearForm(bool enabled)
{
    TStringGrid& grid = *strGrdClientCodes;
    EmptyGrids({&grid});
    grid.SetCells(0, 0, Text(TextId::FrameSetClientCode));
    grid.SetCells(1, 0, Text(TextId::FrameSetFutAccount));
    lblMaxTableSizeText->SetCaption(WithArgument(Text(TextId::FrameSetShowingFirst), IntToStr(kWindowRows)));
    for (TWinControl* control : {static_cast<TWinControl*>(&grid), static_cast<TWinControl*>(bBtnClientCodeAdd),
                                 static_cast<TWinControl*>(bBtnClientCodeDel), static_cast<TWinControl*>(edtCCFilter)})
        control->SetEnabled(enabled);
}

// Adds the records in the order given. RowRecord finds a record by its position, so the order must
// be that of the grid rows on screen.
void TfrmTableFutClientCodes::RebuildDisplay(const std::vector<TRTSClientCode*>& rows)
{
    display_->ClearBuckets();
    for (TRTSClientCode* record : rows)
        display_->Add(record);
}

// Fills the window with the records that match the filter. A plain refill looks for the filter
// anywhere in the code or the account; an exact one takes only records whose whole code equals it,
// which the duplicate checks use to show just the clashing rows. The comparison ignores case, as
// both sides are in upper case.
void TfrmTableFutClientCodes::Refill(bool exact)
{
    TStringGrid& grid = *strGrdClientCodes;
    // Row 1 is where the selection falls back to anyway, so only a code from row 2 or below needs
    // to be remembered.
    const AnsiString remembered = grid.Row() >= 2 ? grid.Cells(0, grid.Row()) : AnsiString();
    ClearForm(list_ != nullptr);
    if (list_ != nullptr && display_)
    {
        const AnsiString filter = AnsiUpperCase(Trim(edtCCFilter->Text()));
        display_->ClearBuckets();
        bool limited = false;
        for (int i = 0; i < list_->GetCount(); ++i)
        {
            const auto* record = static_cast<TRTSClientCode*>(list_->GetItem(i));
            if (record == nullptr)
                continue;
            const bool taken = filter.empty() || (exact ? record->upperCode == filter
                                                        : record->upperCode.find(filter) != AnsiString::npos ||
                                                              record->upperValue.find(filter) != AnsiString::npos);
            if (taken)
                display_->Add(const_cast<TRTSClientCode*>(record));
            // The window closes as soon as it is full and the label says so. The sort comes after
            // this cut, so the rows shown are the first matches in map order, not the lowest codes
            // of the whole map.
            if (display_->GetCount() >= kWindowRows)
            {
                limited = true;
                break;
            }
        }
        lblMaxTableSizeText->SetVisible(limited);
        display_->Sort(&CompareCodeThenAccount);
        const int count = display_->GetCount();
        FillDataRows(grid, count,
                     [&](int, int row)
                     {
                         const TRTSClientCode* record = RowRecord(row);
                         grid.SetCells(0, row, record->code);
                         grid.SetCells(1, row, record->value);
                     });
    }
    if (grid.RowCount() > 1)
    {
        // The old code is looked up by its text because its row may have changed. If it is gone
        // from the window, row 1 is selected.
        const int row = remembered.empty() ? -1 : FindRow(0, remembered);
        WhileSelecting([&] { SelectGridCell(grid, grid.Col(), row > 0 ? row : 1); });
    }
    // The rows now agree with the filter and the order again.
    pending_ = false;
}

// Turns a grid row into its record: row 1 is item 0 of the display. The title row and rows past
// the end give null, which callers take as no record.
TRTSClientCode* TfrmTableFutClientCodes::RowRecord(int row) const
{
    if (!display_ || row < 1 || row > display_->GetCount())
        return nullptr;
    return static_cast<TRTSClientCode*>(display_->GetItem(row - 1));
}

int TfrmTableFutClientCodes::FindRow(int col, const AnsiString& text) const
{
    for (int row = 1; row < strGrdClientCodes->RowCount(); ++row)
        if (strGrdClientCodes->Cells(col, row) == text)
            return row;
    return -1;
}

// The flag keeps the change handler from running its plain refill, so the caller can follow with
// an exact one.
void TfrmTableFutClientCodes::SetFilter(const AnsiString& text)
{
    settingFilter_ = true;
    edtCCFilter->SetText(text);
    settingFilter_ = false;
}

void TfrmTableFutClientCodes::OpenCell(int col, int row)
{
    OpenGridCell(*strGrdClientCodes, col, row);
}

// Checks the current row in three steps: the code, the account, then whether the code is unique in
// the whole map. An account held since binding is not checked again. On a failure the offending
// cell is opened and the answer is false, so callers must stop what they were doing.
bool TfrmTableFutClientCodes::CheckCurrentRow()
{
    TStringGrid& grid = *strGrdClientCodes;
    const int row = grid.Row();
    const TRTSClientCode* record = RowRecord(row);
    if (list_ == nullptr || record == nullptr)
        return true;
    const char delimiter = QueryCharDelimiter();
    if (!CheckClientCode(record->code, delimiter))
    {
        OpenCell(0, row);
        return false;
    }
    if (!held_.Holds(HeldRow({record->code, record->value})) && !CheckTrdAccList(record->value, true, true, delimiter))
    {
        OpenCell(1, row);
        return false;
    }
    if (!list_->IsDuplicated(record->code))
        return true;
    const AnsiString code = record->code;
    const AnsiString account = record->value;
    SelectOwnNode();
    ShowMessage(WithArgument(Text(TextId::FrameSetClientCodeDuplicated), code) + "!");
    // The exact filter brings all holders of the code together, even those that were outside the
    // window. If code A1 has accounts X and Y and the cursor was on Y, the refill shows X in row 1
    // and Y in row 2, and the lookup by account returns to row 2.
    SetFilter(code);
    WhileSelecting([&] { Refill(true); });
    const int at = FindRow(1, account);
    OpenCell(1, at > 0 ? at : 1);
    return false;
}

// Asks the map itself, not the window, so repeats hidden by the filter are found too. The first
// repeated code is put in the filter and its first row opened.
bool TfrmTableFutClientCodes::CheckNoRepeatedCodes()
{
    if (list_ == nullptr)
        return true;
    const AnsiString code = list_->FirstDuplicate();
    if (code.empty())
        return true;
    SelectOwnNode();
    SetFilter(code);
    WhileSelecting([&] { Refill(true); });
    ShowMessage(WithArgument(Text(TextId::FrameSetClientCodeDuplicated), code) + "!");
    const int at = FindRow(0, code);
    OpenCell(0, at > 0 ? at : 1);
    return false;
}

void TfrmTableFutClientCodes::edtCCFilterChange(TObject*)
{
    if (!settingFilter_)
        Refill(false);
}

// Entering the filter box leaves the grid, so the current row is checked first. The refill runs
// only after it passed, as it could otherwise move the wrong row out of sight.
void TfrmTableFutClientCodes::edtCCFilterEnter(TObject*)
{
    if (CheckCurrentRow())
        Refill(false);
}

void TfrmTableFutClientCodes::edtCCFilterKeyPress(TObject*, char& key)
{
    key = FilterClientCodeKey(key);
}

// Lets the move happen only when the row being left passes, then applies a waiting reorder. Since
// that can change which record the clicked row holds, the selection follows the record and not the
// row number.
void TfrmTableFutClientCodes::strGrdClientCodesSelectCell(TObject*, int col, int row, bool& canSelect)
{
    if (row < 1 || col < 0 || list_ == nullptr)
    {
        canSelect = false;
        return;
    }
    if (!canSelect || Selecting)
        return;
    if (!PassesSelecting([&] { return CheckCurrentRow(); }))
    {
        canSelect = false;
        return;
    }
    if (pending_)
    {
        // The moved-to row shows another record once the order is applied.
        const TRTSClientCode* target = RowRecord(row);
        // The record was noted before this refill. With rows B and C, B renamed to Z and a click
        // on row 2, the new order is C, Z: the clicked record C is now in row 1, so the move to
        // row 2 is refused and row 1 is selected instead.
        WhileSelecting([&] { Refill(false); });
        if (target != nullptr)
            for (int i = 1; i <= display_->GetCount(); ++i)
                if (RowRecord(i) == target && i != row)
                {
                    canSelect = false;
                    WhileSelecting([&] { SelectGridCell(*strGrdClientCodes, col, i); });
                    break;
                }
    }
}

// Writes each keystroke to the record and keeps the upper-case copies in step, as the filter
// searches those and not the shown text.
void TfrmTableFutClientCodes::strGrdClientCodesSetEditText(TObject*, int col, int row, const AnsiString& value)
{
    TRTSClientCode* record = RowRecord(row);
    if (list_ == nullptr || record == nullptr)
        return;
    if (col == 0)
    {
        if (value == record->code)
            return;
        // The map's buckets and the display's are keyed by the code.
        std::vector<TRTSClientCode*> rows;
        // The rows are noted in their present order so that the display can be rebuilt without
        // moving any of them under the user's cursor.
        for (int i = 0; i < display_->GetCount(); ++i)
            rows.push_back(static_cast<TRTSClientCode*>(display_->GetItem(i)));
        // The record is taken out while it still has its old code, since the map looks for it in
        // the bucket of that code. It goes back in only after the new code is set.
        list_->Remove(record);
        record->code = value;
        record->upperCode = AnsiUpperCase(value);
        list_->AddSorted(record);
        RebuildDisplay(rows);
    }
    else
    {
        record->value = value;
        record->upperValue = AnsiUpperCase(value);
    }
    MarkChanged();
    // The new text may no longer fit the order or the filter. That is settled at the next move to
    // another cell.
    pending_ = true;
}

// The current row has to pass before a new one is added. The new record joins the map in order,
// but the display at its end, so it appears as the last grid row until the next refill sorts it
// in.
void TfrmTableFutClientCodes::bBtnClientCodeAddClick(TObject*)
{
    if (list_ == nullptr || !CheckCurrentRow())
        return;
    WhileSelecting([&] { Refill(false); });
    AnsiString code;
    InputClientCode(Text(TextId::FramesAddingNewElement), Text(TextId::FrameSetClientCodePrompt), "",
                    QueryCharDelimiter(), code);
    if (code.empty())
        return;
    if (list_->FindByCode(code) != nullptr)
    {
        ShowMessage(WithArgument(Text(TextId::FrameSetClientExists), code));
        // Set without SetFilter on purpose of effect: the change handler runs and refills the
        // grid, which brings the existing client into view.
        edtCCFilter->SetText(code);
        return;
    }
    auto* record = new TRTSClientCode(code, "");
    // From here on the map and the display share one pointer. Deleting a record therefore means
    // removing it from both.
    list_->AddSorted(record);
    display_->Add(record);
    TStringGrid& grid = *strGrdClientCodes;
    const int row = display_->GetCount();
    WhileSelecting(
        [&]
        {
            // One row more than the records, for the title in row 0.
            grid.SetRowCount(row + 1);
            grid.SetFixedRows(1);
            grid.SetCells(0, row, code);
            grid.SetCells(1, row, "");
        });
    OpenCell(1, row);
    MarkChanged();
    pending_ = true;
}

void TfrmTableFutClientCodes::bBtnClientCodeDelClick(TObject*)
{
    TStringGrid& grid = *strGrdClientCodes;
    const int row = grid.Row();
    TRTSClientCode* record = RowRecord(row);
    if (list_ == nullptr || record == nullptr)
        return;
    if (ConfirmYesNo(Text(TextId::FrameSetDeleteCompliance) + record->code + " = " + record->value) != IDYES)
        return;
    // The record leaves both containers before it is deleted, so that the refill below cannot meet
    // a dangling pointer.
    display_->Remove(record);
    list_->Remove(record);
    delete record;
    WhileSelecting([&] { Refill(false); });
    // Keeps the row number where possible. After deleting row 4 of 4 the grid has 4 rows with its
    // title, and min(4, 3) selects row 3.
    if (grid.RowCount() > 1)
        WhileSelecting([&] { SelectGridCell(grid, 0, std::min(row, grid.RowCount() - 1)); });
    MarkChanged();
    pending_ = true;
}

// Checks every record of the map, including those the filter or the window limit keeps off the
// screen. It stops at the first failure and opens that cell; the search for repeated codes runs
// only when all records passed.
void TfrmTableFutClientCodes::FrameExit(TObject*)
{
    if (list_ == nullptr)
        return;
    lblMaxTableSizeText->SetCaption(Text(TextId::FrameSetDuplicatesTesting));
    lblMaxTableSizeText->Show();
    // Repaint draws the label at once. The loop below keeps the message queue waiting, so an
    // ordinary paint would come only after the work was done.
    lblMaxTableSizeText->Repaint();
    const char delimiter = QueryCharDelimiter();
    bool passed = true;
    for (int i = 0; i < list_->GetCount() && passed; ++i)
    {
        const auto* record = static_cast<const TRTSClientCode*>(list_->GetItem(i));
        if (record == nullptr)
            continue;
        const bool codeFails = !CheckClientCode(record->code, delimiter);
        // The held test stands before the account check, so an account accepted as read does not
        // raise its message.
        if (!codeFails && (held_.Holds(HeldRow({record->code, record->value})) ||
                           CheckTrdAccList(record->value, true, true, delimiter)))
            continue;
        passed = false;
        const AnsiString code = record->code;
        const AnsiString account = record->value;
        // This runs the change handler, whose refill brings the failing record into the grid if it
        // was not on display. Other records may match as well, so its row is looked up afterwards.
        edtCCFilter->SetText(code);
        SelectOwnNode();
        const int at = codeFails ? FindRow(0, code) : FindRow(1, account);
        OpenCell(codeFails ? 0 : 1, at > 0 ? at : 1);
    }
    if (passed)
        CheckNoRepeatedCodes();
    lblMaxTableSizeText->Hide();
}

// ---------------------------------------------------------- client texts

#define FRAME_CLASS TfrmClientToSomeText
#define FRAME_ROWS "frames/lists/ClientToSomeText.def"
#include "frames/FrameOutline.h"

TfrmClientToSomeText::TfrmClientToSomeText(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindControls(strGrdClients, bBtnAdd, bBtnDel);
    ClearForm(false);
}

// Keeps the title before the refill, because ClearForm writes it over the second column.
void TfrmClientToSomeText::SetDataAndRefill(const TRecordLife* owner, TClientToStringList* list,
                                            const AnsiString& title)
{
    list_ = list;
    title_ = title;
    lists_.Bind(nullptr, owner, list, held_,
                [list](THeldValues& held)
                {
                    for (std::size_t i = 0; list != nullptr && i < list->size(); ++i)
                    {
                        // Two forms are held: the single entries of the text under the client's
                        // code, and the whole row as it stands. The row lets FrameExit skip an
                        // untouched client; the entries let an odd one pass after others in the
                        // same text were edited. They are held in upper case because FrameExit
                        // converts the text before it asks.
                        held.HoldItemsOf((*list)[i].code, AnsiUpperCase((*list)[i].text));
                        held.Hold(HeldRow({(*list)[i].code, (*list)[i].text}));
                    }
                });
    Refill();
}

void TfrmClientToSomeText::ClearForm(bool enabled)
{
    TStringGrid& grid = *strGrdClients;
    EmptyGrids({&grid});
    grid.SetCells(0, 0, Text(TextId::FrameSetClientCode));
    grid.SetCells(1, 0, title_);
    EnableEditing(enabled);
}

// Grid row i + 1 always shows list item i after this call, and the edit and delete handlers depend
// on that. An unbound list leaves the form disabled, an empty one enabled but without data rows.
void TfrmClientToSomeText::Refill()
{
    ClearForm(list_ != nullptr);
    if (list_ == nullptr || list_->empty())
        return;
    TStringGrid& grid = *strGrdClients;
    const int count = static_cast<int>(list_->size());
    FillDataRows(grid, count,
                 [&](int i, int row)
                 {
                     grid.SetCells(0, row, (*list_)[static_cast<std::size_t>(i)].code);
                     grid.SetCells(1, row, (*list_)[static_cast<std::size_t>(i)].text);
                 });
}

void TfrmClientToSomeText::OpenCell(int col, int row)
{
    OpenGridCell(*strGrdClients, col, row);
}

// The sort is stable, so clients with the same code keep their order among themselves.
void TfrmClientToSomeText::SortByCode()
{
    std::stable_sort(list_->begin(), list_->end(),
                     [](const TClientToString& a, const TClientToString& b) { return CompareStr(a.code, b.code) < 0; });
}

void TfrmClientToSomeText::strGrdClientsKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdClients;
    if (grid.Row() < 1)
        return;
    if (grid.Col() == 0)
    {
        key = FilterClientCodeKey(key);
        const AnsiString text = grid.EditorMode() && grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->Text()
                                                                                     : grid.Cells(0, grid.Row());
        // These control codes pass even when the code is full, so the user can still leave or
        // shorten it. Other keys are dropped once the cell holds 12 characters.
        const bool kept = key == 3 || key == 8 || key == 13 || key == 22 || key == 24;
        if (static_cast<int>(text.size()) >= kCodeLength && !kept)
            key = '\0';
        return;
    }
    FilterUpperCaseListKey(key);
}

// Writes through to the list. A code longer than 12 characters is cut: of 15 only the first 12 are
// stored. The text is taken as typed and put in order when the frame is left.
void TfrmClientToSomeText::strGrdClientsSetEditText(TObject*, int col, int row, const AnsiString& value)
{
    if (list_ == nullptr || row < 1 || row > static_cast<int>(list_->size()))
        return;
    TClientToString& record = (*list_)[static_cast<std::size_t>(row - 1)];
    if (col == 0)
        record.code = value.substr(0, kCodeLength);
    else
        record.text = value;
    MarkChanged();
}

// Existing codes are compared without regard to case, so "ab1" is refused when "AB1" is there, and
// the row that has it is selected.
void TfrmClientToSomeText::bBtnAddClick(TObject*)
{
    if (list_ == nullptr)
        return;
    AnsiString code;
    InputClientCode(Text(TextId::FramesAddingNewElement), Text(TextId::FrameSetClientCodePrompt), "",
                    QueryCharDelimiter(), code);
    if (code.empty())
        return;
    TStringGrid& grid = *strGrdClients;
    if (!list_->empty())
        for (int row = 1; row < grid.RowCount(); ++row)
            if (SameText(grid.Cells(0, row), code))
            {
                WhileSelecting([&] { SelectGridCell(grid, 0, row); });
                ShowMessageOnce(WithArgument(Text(TextId::FrameSetClientExists), code));
                return;
            }
    list_->push_back({code, ""});
    SortByCode();
    MarkChanged();
    Refill();
    // The sort may have put the new client anywhere, so its row is found by its code before the
    // text cell is opened.
    for (std::size_t i = 0; i < list_->size(); ++i)
        if ((*list_)[i].code == code)
        {
            OpenCell(1, static_cast<int>(i) + 1);
            break;
        }
}

void TfrmClientToSomeText::bBtnDelClick(TObject*)
{
    TStringGrid& grid = *strGrdClients;
    const int row = grid.Row();
    if (list_ == nullptr || row < 1 || row > static_cast<int>(list_->size()))
        return;
    if (ConfirmYesNo(Text(TextId::FrameSetGroupDeleteQuestion) + grid.Cells(grid.Col(), row) + ")") != IDYES)
        return;
    // Held values go by the client's code here. Without this a client added later under the same
    // code would inherit the exemptions of the deleted one.
    held_.ForgetRow((*list_)[static_cast<std::size_t>(row - 1)].code);
    list_->erase(list_->begin() + (row - 1));
    RowRemoved(grid, row, static_cast<int>(list_->size()));
}

// Normalises each changed client: the text "b, a,,B" is put in upper case, split and trimmed, and
// comes back as "A, B". A client left with no entry is removed. The first entry of a wrong form
// stops the run and opens its cell; clients before it have already been rewritten. Only after all
// have passed is the list sorted and searched for repeated codes.
void TfrmClientToSomeText::FrameExit(TObject*)
{
    if (list_ == nullptr)
        return;
    TStringGrid& grid = *strGrdClients;
    for (std::size_t i = 0; i < list_->size();)
    {
        TClientToString& record = (*list_)[i];
        // A client's entries as the list was bound stay as read: an entry
        // the file gave twice or out of order, or none, is not the person's.
        if (held_.Holds(HeldRow({record.code, record.text})))
        {
            ++i;
            continue;
        }
        TStringList parts;
        SplitToStringList(parts, AnsiUpperCase(record.text), ",", true);
        std::set<AnsiString> entries;
        for (int p = 0; p < parts.Count(); ++p)
        {
            const AnsiString entry = Trim(parts.Strings(p));
            if (entry.empty())
                continue;
            // An entry the file gave stays as read.
            if (!IsValidGroupCode(entry) && !held_.HoldsItemOf(record.code, entry))
            {
                // Clients removed earlier in this run have shifted the list, so the grid is filled
                // again before i + 1 is used as a row.
                Refill();
                ShowMessage(WithArgument(Text(TextId::FrameSetGroupFormat), entry));
                OpenCell(1, static_cast<int>(i) + 1);
                return;
            }
            // The set drops repeats and keeps the entries sorted, which gives the joined text its
            // order.
            entries.insert(entry);
        }
        if (entries.empty())
        {
            // A client without an entry is no setting: it goes without a
            // question.
            list_->erase(list_->begin() + static_cast<std::ptrdiff_t>(i));
            MarkChanged();
            // i stays, because the next client has moved into the erased place.
            continue;
        }
        AnsiString joined;
        for (const AnsiString& entry : entries)
            joined += (joined.empty() ? "" : ", ") + entry;
        // A text that already had the normal form is stored unchanged and does not mark the data
        // as changed.
        if (joined != record.text)
            MarkChanged();
        record.text = joined;
        ++i;
    }
    SortByCode();
    Refill();
    // Every pair is compared, not just neighbours: the sort minds case and SameText does not, so
    // "A1" and "a1" can stand with "B1" between them. The later row of the first clash is
    // selected.
    for (int row = 2; row < grid.RowCount(); ++row)
        for (int earlier = 1; earlier < row; ++earlier)
            if (SameText(grid.Cells(0, earlier), grid.Cells(0, row)))
            {
                WhileSelecting([&] { SelectGridCell(grid, 0, row); });
                ShowMessageOnce(WithArgument(Text(TextId::FrameSetClientCodeDuplicated), grid.Cells(0, row)));
                return;
            }
}

} // namespace scrivel
