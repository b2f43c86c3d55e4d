/*
 * Keeps the firm's sub-brokers in a one-column grid beside the editors of the selected record, and
 * two tables of code pairs in frames of their own. Grid row r stands for model_->SubBrokers[r -
 * 1], so a handler that adds, removes or reorders records refills the grid before the row is used
 * again. The editors write into the selected record as they are left or clicked, while changed_
 * remembers that the list still has to be put in order. filling_ mutes the handlers while the page
 * itself writes. The code tables work differently: add and delete touch just the grid, and the
 * model list is rebuilt from it when the panel is left.
 */
#include "pages/clients/SubBrokersPage.h"

#include "pages/PageKeys.h"
#include "pages/PageGrids.h"
#include <algorithm>
#include <functional>
#include <set>

#include "dialogs/Dialogs.h"
#include "frames/lists/TagFrames.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "model/margin/WeightSections.h"
#include "pages/PageMount.h"
#include "pages/clients/ClientSubstPage.h"
#include "pages/PageFrames.h"
#include "pages/SecuritiesFamily.h"
#include "resources/Texts.h"
#include "host/HostServices.h"
#include "grids/GridEditing.h"

#define PAGE_CLASS TSubBrokersPage
#define PAGE_ROWS "pages/clients/SubBrokersPage.def"
#define PAGE_HANDLERS "pages/clients/SubBrokersPageHandlers.def"
#define PAGE_FRAMES "pages/clients/SubBrokersPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// Row 0 holds the two titles and item i goes to row i + 1. With no items the focus falls on the
// title row, since there is no row 1 to take it.
void FillTwoCodeGrid(TStringGrid& grid, const TOwnedList<TTwoStringsItem>& list, const AnsiString& first,
                     const AnsiString& second)
{
    // The cell editor is closed before the rows are resized and rewritten, so that it does not
    // stay open over a cell that now holds another item.
    grid.SetEditorMode(false);
    SetDataRows(grid, static_cast<int>(list.size()));
    grid.SetCells(0, 0, first);
    grid.SetCells(1, 0, second);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, list[i]->key);
        grid.SetCells(1, static_cast<int>(i) + 1, list[i]->value);
    }
    // The sort moves grid rows only. The model list keeps its own order until TakeCodes rebuilds
    // it, so a grid row must not be used as an index into that list.
    SortGridRowsByText(grid, -1);
    grid.FocusCell(0, list.empty() ? 0 : 1);
}

// The code tables are sections keyed by their first code, letter case
// ignored: codes differing only in case would be one key of the file.
int FindCodeIgnoringCase(const TStringGrid& grid, const AnsiString& code, int before)
{
    // Searches rows 1 to before - 1, row 0 being the title. The cell is trimmed here but the code
    // is only upper-cased, so the caller passes a code without blanks around it.
    for (int r = 1; r < before && r < grid.RowCount(); ++r)
        if (UpperCase(Trim(grid.Cells(0, r))) == UpperCase(code))
            return r;
    return -1;
}

// Gives the later row of a repeated pair: with "ab", "cd", "AB" in rows 1 to 3 the answer is 3.
// The search begins at row 2 because row 1 has nothing before it. Two blank codes count as a
// repeat as well.
int FindRepeatIgnoringCase(const TStringGrid& grid)
{
    for (int r = 2; r < grid.RowCount(); ++r)
        if (FindCodeIgnoringCase(grid, Trim(grid.Cells(0, r)), r) >= 1)
            return r;
    return -1;
}

// The frame's own row check stays off while the page moves its selection.
void Selecting(TGridFrame& frame, const std::function<void()>& f)
{
    // The earlier value is put back rather than false, so a call made inside another one does not
    // switch the row check on again too early.
    const bool was = frame.Selecting;
    frame.Selecting = true;
    f();
    frame.Selecting = was;
}

// The two firm-wide lists of code pairs, each a frame on its own panel: the
// informational global limits and the global limits on account prefixes.
struct TCodeListRow
{
    // Leaving this panel is what moves the grid's rows into the list.
    TPanel* TSubBrokersPage::*panel;
    // A pointer to the page's field, not to a frame: it is read at each use, and a null frame is
    // then skipped.
    TfrmTableTwoClientCodes* TSubBrokersPage::*frame;
    TOwnedList<TTwoStringsItem> TOptDealer::*list;
    TextId prompt;
    // Shown when the code is in the table already; a "%1" in it is replaced by that code.
    TextId exists;
};

// Add, delete and panel exit walk this table and find their row by comparing the sender with its
// button or panel, so both code lists share the same three handlers.
const TCodeListRow kCodeLists[] = {
    {&TSubBrokersPage::pnlInfoGlobals, &TSubBrokersPage::frmInfoGlobals, &TOptDealer::InfoGlobals,
     TextId::PeopleInfoGlobalPrompt, TextId::FrameSetClientExists},
    {&TSubBrokersPage::pnlGlobalLimitTrdaccs, &TSubBrokersPage::frmGlobalLimitTrdaccs, &TOptDealer::GlobalLimitTrdaccs,
     TextId::PeoplePrefixPrompt, TextId::PeoplePrefixExists},
};

} // namespace

TSubBrokersPage::TSubBrokersPage(TComponent* owner) : TNodePage(owner)
{
    LoadParts();
    PlacePageFrames(*this, kPageFramePlaces,
                    [this](const AnsiString& name, TGridFrame* frame)
                    {
                        // A frame of another class gives null here. The loops over kCodeLists and
                        // the loader test for null, so such a frame is passed over.
                        auto* codes = dynamic_cast<TfrmTableTwoClientCodes*>(frame);
                        if (name == "frmInfoGlobals")
                            frmInfoGlobals = codes;
                        else if (name == "frmGlobalLimitTrdaccs")
                            frmGlobalLimitTrdaccs = codes;
                    });
    for (const TCodeListRow& l : kCodeLists)
        if (TfrmTableTwoClientCodes* f = this->*l.frame)
        {
            f->bBtnClientCodeAdd->OnClick = TNotifyEvent(this, &TSubBrokersPage::CodeListAddClick);
            f->bBtnClientCodeDel->OnClick = TNotifyEvent(this, &TSubBrokersPage::CodeListDelClick);
        }
}

// Works only while the grid rows and the model list have the same order and length. The range
// check covers the moments when the grid has more rows than the list, as between an erase and the
// refill.
TSubBrokerData* TSubBrokersPage::Selected() const
{
    if (model_ == nullptr || !HasDataRows(*strGrdSubBrokers))
        return nullptr;
    const int row = strGrdSubBrokers->Row();
    if (row < 1 || row > static_cast<int>(model_->SubBrokers.size()))
        return nullptr;
    return model_->SubBrokers[row - 1].get();
}

// The record to select is only compared by address and never read. Null, or an address no longer
// in the list, selects the first row, or the title row when the list is empty.
void TSubBrokersPage::FillGrid(const TSubBrokerData* select)
{
    TStringGrid& grid = *strGrdSubBrokers;
    const auto& list = model_->SubBrokers;
    // The previous state is restored at the end, because this runs both on its own and inside
    // FillSubBrokersPage, which has filling_ raised already.
    const bool was = filling_;
    filling_ = true;
    grid.SetEditorMode(false);
    SetDataRows(grid, static_cast<int>(list.size()));
    grid.SetCells(0, 0, Text(list.empty() ? TextId::PeopleNoSubBrokers : TextId::TitleSubBrokers));
    int row = list.empty() ? 0 : 1;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, list[i]->code.str());
        if (list[i].get() == select)
            row = static_cast<int>(i) + 1;
    }
    grid.FocusCell(0, row);
    // The select handler returns while filling_ is set, so moving the focus above does not show
    // the record. It has to be shown here.
    ShowRecord(Selected());
    filling_ = was;
}

// Null empties the four editors and disables them, so nothing can be typed where there is no
// record to take it.
void TSubBrokersPage::ShowRecord(const TSubBrokerData* record)
{
    // The check-box handlers store nothing while filling_ is set. Without it, showing a record
    // could pass for a click on its boxes and set changed_.
    const bool was = filling_;
    filling_ = true;
    memSubClients->SetText(record != nullptr ? record->clients : AnsiString());
    edtSubBrokerGlobals->SetText(record != nullptr ? record->globalTemplate.str() : AnsiString());
    cBoxSubBrokerNoGlobals->SetChecked(record != nullptr && record->noGlobals);
    cBoxSubBrokerYesGlobals->SetChecked(record != nullptr && record->yesGlobals);
    for (TWinControl* control : std::initializer_list<TWinControl*>{memSubClients, edtSubBrokerGlobals,
                                                                     cBoxSubBrokerNoGlobals, cBoxSubBrokerYesGlobals})
        control->SetEnabled(record != nullptr);
    filling_ = was;
}

void TSubBrokersPage::FillSubBrokersPage()
{
    if (model_ == nullptr)
        return;
    filling_ = true;
    FillGrid(nullptr);
    // What has just been loaded carries no pending change, so the first move to another row is not
    // refused.
    changed_ = false;
    filling_ = false;
    if (frmInfoGlobals != nullptr)
        FillTwoCodeGrid(*frmInfoGlobals->strClientCodes, model_->InfoGlobals, Text(TextId::TitleInfoLimit),
                        Text(TextId::TitleGlobalLimit));
    if (frmGlobalLimitTrdaccs != nullptr)
        FillTwoCodeGrid(*frmGlobalLimitTrdaccs->strClientCodes, model_->GlobalLimitTrdaccs,
                        Text(TextId::TitleTrdAccPrefix), Text(TextId::TitleBasicTrdAcc));
    // One character is shown at most: a stored " # " appears as "#", and a blank value as an empty
    // edit.
    const AnsiString delimiter = Trim(model_->AddSubClientDelimiter);
    edtAddSubClientDelimiter->SetText(delimiter.substr(0, 1));
}

// ------------------------------------------------------------ sub-brokers

void TSubBrokersPage::strGrdSubBrokersSelectCell(TObject*, int, int row, bool& canSelect)
{
    // The event comes before the move, so Row() is still the row being left. Equal rows mean that
    // only the column changes, and the shown record stays right.
    if (filling_ || model_ == nullptr || row == strGrdSubBrokers->Row())
        return;
    filling_ = true;
    if (changed_)
    {
        // The change is put in order by the panel's exit first: the move
        // is refused once, the current sub-broker stays shown.
        changed_ = false;
        canSelect = false;
        ShowRecord(Selected());
    }
    else
    {
        // The record is taken from the row parameter, because Selected() would still answer with
        // the row being left.
        const int count = static_cast<int>(model_->SubBrokers.size());
        ShowRecord(row >= 1 && row <= count ? model_->SubBrokers[row - 1].get() : nullptr);
    }
    filling_ = false;
}

void TSubBrokersPage::bBtnSubBrokerAddClick(TObject*)
{
    if (model_ == nullptr)
        return;
    const AnsiString code = AskNewClientCode(Text(TextId::PeopleSubBrokerPrompt));
    if (code.empty())
        return;
    // The file keys a sub-broker by its code with letter case ignored: a
    // code differing only in case would overwrite the other one there.
    for (const auto& record : model_->SubBrokers)
    {
        // Only the first 20 characters of the entry are compared: an entry of 25 characters is
        // refused when its first 20 are the code of a record.
        if (UpperCase(record->code.str()) == UpperCase(code.substr(0, 20)))
        {
            ShowMessage(Text(TextId::PeopleSubBrokerExists));
            return;
        }
    }
    auto record = std::make_unique<TSubBrokerData>();
    record->code = code;
    // The address is taken before the record is moved into the list. FillGrid needs it to find the
    // record again, since NormalizeSubBrokerClients runs in between and the record's place may no
    // longer be the last.
    TSubBrokerData* added = record.get();
    model_->SubBrokers.push_back(std::move(record));
    NormalizeSubBrokerClients(model_->SubBrokers);
    FillGrid(added);
    memSubClients->Clear();
    memSubClients->SetEnabled(true);
    if (memSubClients->CanFocus())
        memSubClients->SetFocus();
    // Leaves the list to be put in order again at the panel's exit, when the sub-clients of the
    // new record have been entered.
    changed_ = true;
}

void TSubBrokersPage::bBtnSubBrokerDelClick(TObject*)
{
    TSubBrokerData* record = Selected();
    if (record == nullptr)
        return;
    if (ConfirmYesNo(Text(TextId::PeopleDeleteSubBroker)) != IDYES)
        return;
    const int row = strGrdSubBrokers->Row();
    auto& list = model_->SubBrokers;
    list.erase(list.begin() + (row - 1));
    // The row above the deleted one is selected next: deleting row 5 selects row 4, deleting row 1
    // or 2 selects row 1. When the last record went, row 1 is past the end and null is passed
    // instead.
    const int next = row <= 2 ? 1 : row - 1;
    FillGrid(next <= static_cast<int>(list.size()) ? list[next - 1].get() : nullptr);
    changed_ = true;
}

void TSubBrokersPage::strGrdSubBrokersEnter(TObject*)
{
    SetGridEditable(*strGrdSubBrokers, true);
}

void TSubBrokersPage::strGrdSubBrokersExit(TObject*)
{
    if (model_ == nullptr)
        return;
    TSubBrokerData* selected = Selected();
    auto& list = model_->SubBrokers;
    const auto before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return r->code.IsEmpty(); }),
               list.end());
    // The selected record may be among those just destroyed, so its address is dropped after any
    // removal and the first row is selected.
    if (list.size() != before)
        selected = nullptr;
    FillGrid(selected);
}

void TSubBrokersPage::strGrdSubBrokersKeyDown(TObject* sender, WORD& key, TShiftState)
{
    TakeEditedGridKeyDownWhileTyping(*strGrdSubBrokers, key, *bBtnSubBrokerAdd, *bBtnSubBrokerDel,
                                     [&](char& c) { strGrdSubBrokersKeyPress(sender, c); });
}

void TSubBrokersPage::strGrdSubBrokersKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdSubBrokers;
    // Enter closes the cell editor and goes one row down, staying on the last row. The key is used
    // up here.
    if (key == kEnter)
    {
        if (grid.EditorMode())
            grid.SetEditorMode(false);
        if (grid.Row() < grid.RowCount() - 1)
            grid.SetRow(grid.Row() + 1);
        key = 0;
        return;
    }
    if (key == kEscape)
    {
        // Escape in an emptied cell works as the Delete button, with its question. In other cases
        // the key goes on to the grid unchanged.
        if (grid.EditorMode() && grid.Row() >= 1 && Trim(EditedText(grid)).empty())
        {
            key = 0;
            bBtnSubBrokerDel->Click();
        }
        return;
    }
    if (LatinLetterOrDigit(key))
        changed_ = true;
    else if (!PassingControlKey(key))
        key = 0;
}

void TSubBrokersPage::memSubClientsExit(TObject*)
{
    if (model_ == nullptr)
        return;
    // Set ahead of the checks, so leaving the memo counts as a change whatever comes of the text.
    changed_ = true;
    TSubBrokerData* record = Selected();
    if (record == nullptr)
        return;
    // Refused text returns before anything is stored, and the record keeps the sub-clients it had.
    if (RefuseUnstorableText(memSubClients->Text(), *memSubClients))
        return;
    TStringList items;
    SplitToStringList(items, NormalizeList(memSubClients->Text(), false), ",", true);
    // The set sorts the codes and drops repeats. Codes are cut before they go in, so two that
    // differ only after the 12th character become one: CLIENT0000001 and CLIENT0000002 both end as
    // CLIENT000000.
    std::set<AnsiString> codes;
    bool cut = false;
    for (int i = 0; i < items.Count(); ++i)
    {
        AnsiString code = Trim(items.Strings(i));
        if (code.size() > 12)
        {
            code = code.substr(0, 12);
            cut = true;
        }
        if (!code.empty())
            codes.insert(code);
    }
    AnsiString joined;
    for (const AnsiString& code : codes)
        joined += (joined.empty() ? "" : ", ") + code;
    record->clients = joined;
    // The memo is rewritten so that it shows exactly what was stored. The message about cut codes
    // comes afterwards, once, however many were cut.
    memSubClients->SetText(joined);
    if (cut)
        ShowMessage(Text(TextId::PeopleSubClientsCut));
}

void TSubBrokersPage::edtSubBrokerGlobalsExit(TObject*)
{
    if (model_ == nullptr)
        return;
    changed_ = true;
    if (TSubBrokerData* record = Selected())
    {
        if (RefuseUnstorableText(edtSubBrokerGlobals->Text(), *edtSubBrokerGlobals))
            return;
        record->globalTemplate = Trim(edtSubBrokerGlobals->Text());
    }
}

// The two options are stored independently: ticking one leaves the other as it is.
void TSubBrokersPage::cBoxSubBrokerNoGlobalsClick(TObject*)
{
    if (filling_ || model_ == nullptr)
        return;
    changed_ = true;
    if (TSubBrokerData* record = Selected())
        record->noGlobals = cBoxSubBrokerNoGlobals->Checked();
}

void TSubBrokersPage::cBoxSubBrokerYesGlobalsClick(TObject*)
{
    if (filling_ || model_ == nullptr)
        return;
    changed_ = true;
    if (TSubBrokerData* record = Selected())
        record->yesGlobals = cBoxSubBrokerYesGlobals->Checked();
}

void TSubBrokersPage::edtAddSubClientDelimiterKeyPress(TObject*, char& key)
{
    const char delimiter = QueryCharDelimiter();
    // A ";" would cut the line of the file that keeps the delimiter.
    if (key == ' ' || key == ';' || (delimiter != 0 && key == delimiter))
    {
        key = 0;
        MessageBeep(MB_OK);
    }
}

void TSubBrokersPage::edtAddSubClientDelimiterExit(TObject*)
{
    if (model_ == nullptr)
        return;
    const AnsiString text = Trim(edtAddSubClientDelimiter->Text());
    // The whole text is searched although one character is kept, so "#;" is refused rather than
    // stored as "#". Pasted text does not come through the key filter, which is why the check is
    // repeated here.
    if (text.find(';') != AnsiString::npos)
    {
        RefuseUnstorableText(text, *edtAddSubClientDelimiter);
        return;
    }
    model_->AddSubClientDelimiter = text.substr(0, 1);
}

void TSubBrokersPage::pnlSubBrokersExit(TObject*)
{
    if (model_ == nullptr)
        return;
    if (changed_)
    {
        changed_ = false;
        // The record is remembered before the list is put in order, because its row may be another
        // one afterwards.
        TSubBrokerData* selected = Selected();
        NormalizeSubBrokerClients(model_->SubBrokers);
        FillGrid(selected);
    }
    TStringGrid& grid = *strGrdSubBrokers;
    if (!HasDataRows(grid))
        return;
    const int repeat = FindDuplicateInGridColumn(grid, 0);
    if (repeat < 1)
        return;
    ShowMessage(Text(TextId::PageDuplicateValue) + grid.Cells(0, repeat));
    // With filling_ raised the move to the repeated row passes the select handler by, so the
    // record of that row is shown by hand below. The repeat is only reported: both records stay in
    // the list.
    filling_ = true;
    FocusGridCell(grid, 0, repeat);
    filling_ = false;
    ShowRecord(Selected());
    SelectWindowNode(kNode);
}

// ------------------------------------------------------------- code tables

void TSubBrokersPage::AddCode(TfrmTableTwoClientCodes& frame, const AnsiString& prompt, const AnsiString& exists)
{
    const AnsiString code = AskNewClientCode(prompt);
    if (code.empty())
        return;
    TStringGrid& grid = *frame.strClientCodes;
    // The limit is the row count, so the whole table is searched.
    if (HasDataRows(grid) && FindCodeIgnoringCase(grid, code, grid.RowCount()) >= 1)
    {
        ShowMessage(StringReplace(exists, "%1", code, rfReplaceAll));
        return;
    }
    // Both titles are kept and written back after the insertion, so they stand whatever the
    // insertion does to row 0. The focus then goes to the second column, where the matching code
    // is to be typed.
    const AnsiString first = grid.Cells(0, 0);
    const AnsiString second = grid.Cells(1, 0);
    int row = 0;
    Selecting(frame, 
        [&]
        {
            row = InsertGridRowSorted(grid, code, 0);
            grid.SetCells(1, row, "");
            grid.SetCells(0, 0, first);
            grid.SetCells(1, 0, second);
            FocusGridCell(grid, 1, row);
        });
}

void TSubBrokersPage::DeleteCode(TfrmTableTwoClientCodes& frame)
{
    TStringGrid& grid = *frame.strClientCodes;
    if (!HasDataRows(grid) || grid.Row() < 1)
        return;
    if (ConfirmYesNo(Text(TextId::ServiceDeleteMatch)) != IDYES)
        return;
    Selecting(frame, 
        [&]
        {
            // The editor is closed while its row still exists; the row goes afterwards. The model
            // list loses the pair when the panel is left.
            grid.SetEditorMode(false);
            DeleteGridRow(grid, grid.Row());
        });
    SetGridEditable(grid, false);
}

// A repeated first code is reported at its cell, the list then as it was;
// else the list becomes the grid's rows.
bool TSubBrokersPage::TakeCodes(TfrmTableTwoClientCodes& frame, TOwnedList<TTwoStringsItem>& list)
{
    TStringGrid& grid = *frame.strClientCodes;
    if (HasDataRows(grid))
    {
        const int repeat = FindRepeatIgnoringCase(grid);
        if (repeat >= 1)
        {
            ShowMessage(Text(TextId::PageDuplicateValue) + grid.Cells(0, repeat));
            Selecting(frame, [&] { FocusGridCell(grid, 0, repeat); });
            SelectWindowNode(kNode);
            return false;
        }
    }
    // The old list is given up only once the repeat check has passed. An emptied table skips the
    // loop and leaves an empty list.
    list.clear();
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        auto item = std::make_unique<TTwoStringsItem>();
        item->key = Trim(grid.Cells(0, r));
        item->value = Trim(grid.Cells(1, r));
        list.push_back(std::move(item));
    }
    return true;
}

void TSubBrokersPage::CodeListAddClick(TObject* sender)
{
    for (const TCodeListRow& l : kCodeLists)
        if (TfrmTableTwoClientCodes* f = this->*l.frame; f != nullptr && f->bBtnClientCodeAdd == sender)
            AddCode(*f, Text(l.prompt), Text(l.exists));
}

void TSubBrokersPage::CodeListDelClick(TObject* sender)
{
    for (const TCodeListRow& l : kCodeLists)
        if (TfrmTableTwoClientCodes* f = this->*l.frame; f != nullptr && f->bBtnClientCodeDel == sender)
            DeleteCode(*f);
}

void TSubBrokersPage::CodeListPanelExit(TObject* sender)
{
    for (const TCodeListRow& l : kCodeLists)
        if (TfrmTableTwoClientCodes* f = this->*l.frame; model_ != nullptr && f != nullptr && this->*l.panel == sender)
            TakeCodes(*f, model_->*l.list);
}

TSubBrokersPage* MountSubBrokersPage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TSubBrokersPage>(sheet, &TSubBrokersPage::FillSubBrokersPage, model);
}

} // namespace scrivel
