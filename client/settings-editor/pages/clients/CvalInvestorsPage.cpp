/*
 * Shows the qualified-investor and complex-instrument settings of a TOptDealer and writes edits
 * back as controls are clicked or left. FillCvalInvestorsPage carries the data from model_ to the
 * controls, with filling_ raised so that click events it causes are not stored. The check boxes
 * store at once, while the investor grid and the approved clients are edited as copies and stored
 * when their panel or frame is left. The grid lists the records whose value differs from
 * model_->ClientCval, so that number has to be set before the grid is filled.
 */
#include "pages/clients/CvalInvestorsPage.h"

#include "pages/PageGrids.h"
#include <algorithm>
#include <map>
#include <vector>
#include <set>

#include "dialogs/Dialogs.h"
#include "frames/lists/ClientCodeFrames.h"
#include "frames/FrameSetHelpers.h"
#include "frames/lists/GroupsOfInstriments.h"
#include "grids/ListHelpers.h"
#include "model/ClassDirectory.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "pages/SecuritiesFamily.h"
#include "resources/Texts.h"
#include "host/HostServices.h"
#include "grids/GridEditing.h"
#include "pages/Services.h"

#define PAGE_CLASS TCvalInvestorsPage
#define PAGE_ROWS "pages/clients/CvalInvestorsPage.def"
#define PAGE_HANDLERS "pages/clients/CvalInvestorsPageHandlers.def"
#define PAGE_FRAMES_BY_NAME "pages/clients/CvalInvestorsPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

constexpr int kClientCodeLength = 12;
// The two numbers the default check box writes to model_->ClientCval, 2 when ticked and 1 when
// not. The fill ticks the box for 2 alone, so a model holding some other number shows it unticked.
constexpr int kEveryoneQualified = 2;
constexpr int kQualifiedOnlyListed = 1;

} // namespace

TCvalInvestorsPage::TCvalInvestorsPage(TComponent* owner) : TNodePage(owner)
{
    // The frame classes are made by name: the window may be the first to
    // need them, before any dialog has registered them.
    RegisterFrameClasses();
    LoadParts();
    if (frmComplexFIApprovedClientsGlobal != nullptr)
        frmComplexFIApprovedClientsGlobal->OnExit =
            TNotifyEvent(this, &TCvalInvestorsPage::frmComplexFIApprovedClientsGlobalExit);
    pControlCValInvestors->SetActivePage(tsCValInvestors);
}

void TCvalInvestorsPage::ShowListTitle()
{
    lblClientCvalListTitle->SetCaption(
        Text(cBoxClientCvalDefault->Checked() ? TextId::RepoCvalListAreNot : TextId::RepoCvalListAre));
}

bool TCvalInvestorsPage::IsException(const TClientValue& record) const
{
    // The comparison is exact: with a default of 1, records at 2, 1.5, 0 and -1 are exceptions and
    // one at 1.0 is not.
    return record.value != static_cast<double>(model_->ClientCval);
}

// One row per investor whose value differs from the default: the
// exceptions to it.
void TCvalInvestorsPage::FillClientsCvalGrid()
{
    TStringGrid& grid = *strGrdClientsCval;
    std::vector<AnsiString> codes;
    for (const auto& record : model_->ClientCvalSection)
        if (IsException(*record))
            codes.push_back(record->code);
    grid.SetEditorMode(false);
    grid.SetRowCount(static_cast<int>(codes.size()) + 1);
    // A VCL grid must have more rows than fixed rows, so an empty list, with its single heading
    // row, has none fixed. The add and exit handlers read FixedRows() > 0 as the sign that data
    // rows exist.
    grid.SetFixedRows(codes.empty() ? 0 : 1);
    grid.SetCells(0, 0, Text(TextId::TitleClients));
    for (std::size_t i = 0; i < codes.size(); ++i)
        grid.SetCells(0, static_cast<int>(i) + 1, codes[i]);
    grid.FocusCell(0, codes.empty() ? 0 : 1);
}

void TCvalInvestorsPage::FillCvalInvestorsPage()
{
    if (model_ == nullptr)
        return;
    filling_ = true;
    cBoxSupportCvalClients->SetChecked(model_->SupportCvalClients);
    cBoxUseCvalClientsForLimitKinds->SetChecked(model_->UseCvalClientsForLimitKinds);
    filling_ = false;
    // Called with filling_ down, since the handler would otherwise return at once. It sets whether
    // the limit-kinds box is enabled and unticks it when support is off.
    cBoxSupportCvalClientsClick(cBoxSupportCvalClients);
    filling_ = true;
    cBoxClientCvalDefault->SetChecked(model_->ClientCval == kEveryoneQualified);
    ShowListTitle();
    FillClientsCvalGrid();
    ClientsCvalChanged = false;
    cBoxComplexInstrumentsAccessControl->SetChecked(model_->ComplexInstrumentsAccessControl);
    cBoxComplexInstrAccessByBitmaskInLeverage->SetChecked(model_->ComplexInstrAccessByBitmaskInLeverage);
    cBoxComplexInstrAccessByBitmaskInLeverage->SetEnabled(model_->ComplexInstrumentsAccessControl);
    AnsiString types;
    // The exit handler normalises the held types with the same arguments to tell whether the edit
    // was changed, so the two calls have to stay alike.
    NormalizeCommaList(model_->ComplexInstrumentsTypesWithoutRestrictions, true, true, types);
    edtComplexInstrumentsTypeWithoutRestrictions->SetText(types);
    filling_ = false;
    if (frmComplexFIApprovedClientsGlobal != nullptr)
    {
        // The frame edits approved_ through a pointer, so the vector is a member that outlives
        // this call and is refilled in place.
        approved_.clear();
        for (const auto& row : model_->ComplexFIApprovedClients)
            approved_.push_back({row->key, row->value});
        frmComplexFIApprovedClientsGlobal->SetDataAndRefill(&model_->Life, &approved_,
                                                            Text(TextId::RepoComplexTypesAvailable));
    }
    if (frmComplexFIGlobal != nullptr)
    {
        // The callback copies this pointer, so it does not depend on the method's locals after the
        // return. The frame gets the address of ComplexInstruments itself, so there is no copy to
        // store back.
        TOptDealer* model = model_;
        frmComplexFIGlobal->SetDataAndRefill(
            Text(TextId::RepoComplexTypeCode), &model_->Life, &model_->ComplexInstruments, false,
            [model](const AnsiString& code, const std::optional<AnsiString>& newName, AnsiString& message)
            { return CheckComplexInstrumentTypeUse(model, code, newName, message); });
    }
}

// ------------------------------------------------------------ investors

void TCvalInvestorsPage::cBoxSupportCvalClientsClick(TObject*)
{
    if (model_ == nullptr || filling_)
        return;
    model_->SupportCvalClients = cBoxSupportCvalClients->Checked();
    cBoxUseCvalClientsForLimitKinds->SetEnabled(model_->SupportCvalClients);
    if (!model_->SupportCvalClients)
        cBoxUseCvalClientsForLimitKinds->SetChecked(false);
}

void TCvalInvestorsPage::cBoxUseCvalClientsForLimitKindsClick(TObject*)
{
    if (model_ == nullptr || filling_)
        return;
    model_->UseCvalClientsForLimitKinds = cBoxUseCvalClientsForLimitKinds->Checked();
}

void TCvalInvestorsPage::cBoxClientCvalDefaultClick(TObject*)
{
    if (model_ == nullptr || filling_)
        return;
    ShowListTitle();
    // The default is stored before the refill because IsException reads it. With A at 1 and B at
    // 2, a default of 1 lists B and a default of 2 lists A.
    model_->ClientCval = cBoxClientCvalDefault->Checked() ? kEveryoneQualified : kQualifiedOnlyListed;
    FillClientsCvalGrid();
    ClientsCvalChanged = true;
}

void TCvalInvestorsPage::strGrdClientsCvalEnter(TObject*)
{
    UpdateGridEditOption(*strGrdClientsCval);
}

void TCvalInvestorsPage::strGrdClientsCvalKeyDown(TObject* sender, WORD& key, TShiftState)
{
    TakeEditedGridKeyDownWhileTyping(*strGrdClientsCval, key, *bBtnClientsCvalAdd, *bBtnClientsCvalDel,
                                     [&](char& c) { strGrdClientsCvalKeyPress(sender, c); });
}

void TCvalInvestorsPage::strGrdClientsCvalKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdClientsCval;
    GridKeyPressCommon(grid, key, {});
    if (key == 0 || !grid.EditorMode())
        return;
    const char before = key;
    key = FilterClientCodeKey(key);
    // The cast matters where char is signed: a letter above 127 would be negative and pass for a
    // control key. Control keys are left out of the length test, so it does not stop Backspace in
    // a code of 12 characters.
    const bool printable = static_cast<unsigned char>(key) >= ' ';
    if (key != 0 && printable && static_cast<int>(EditedText(grid).size()) >= kClientCodeLength)
        key = 0;
    if (key == 0 && before != 0)
        MessageBeep(MB_OK);
}

void TCvalInvestorsPage::bBtnClientsCvalAddClick(TObject*)
{
    AnsiString code;
    InputClientCode(Text(TextId::FramesAddingNewElement), Text(TextId::FrameSetClientCodePrompt), "",
                    QueryCharDelimiter(), code);
    code = Trim(code);
    if (code.empty())
        return;
    TStringGrid& grid = *strGrdClientsCval;
    if (grid.FixedRows() > 0 && FindInGridColumn(grid, 0, code) > 0)
    {
        ShowMessage(Text(TextId::RepoValueAlreadyInTable));
        return;
    }
    // The grid alone gets the new row. The record is made in pnlClientsCvalExit, which also picks
    // its value.
    const int row = InsertGridRowSorted(grid, code.substr(0, kClientCodeLength), 0);
    grid.SetCells(0, 0, Text(TextId::TitleClients));
    FocusGridCell(grid, 0, row);
}

void TCvalInvestorsPage::bBtnClientsCvalDelClick(TObject*)
{
    DeleteCurrentRowByButton(*strGrdClientsCval, *bBtnClientsCvalDel, Text(TextId::RepoDeleteClientData));
}

// Rebuilds the whole section from the grid rows. The model is untouched until the check for
// repeats has passed.
void TCvalInvestorsPage::pnlClientsCvalExit(TObject*)
{
    if (model_ == nullptr)
        return;
    TStringGrid& grid = *strGrdClientsCval;
    // A new row gets a value that makes it an exception to the default: 1.0 when the default is 2,
    // otherwise 2.0.
    const double value = model_->ClientCval == kEveryoneQualified ? 1.0 : 2.0;
    // A code the grid shows as the page filled it keeps the value the file
    // gave (a fraction, 0 or -1 among them): the n-th row of a code takes
    // the n-th exception of that code the settings hold.
    // One pass over the settings: a library can hold many investors.
    std::map<AnsiString, std::vector<const TClientValue*>> exceptions;
    for (const auto& record : model_->ClientCvalSection)
        if (IsException(*record))
            exceptions[record->code.str()].push_back(record.get());
    std::map<AnsiString, std::size_t> taken;
    // The pointers returned refer to records the model still owns, so they hold only until the
    // section is replaced below. With a default of 1, X held at 0.5 and a new Y, X keeps 0.5 while
    // Y gets null and so 2.0.
    const auto held = [&](const AnsiString& code) -> const TClientValue*
    {
        const auto found = exceptions.find(code);
        const std::size_t n = taken[code]++;
        return found != exceptions.end() && n < found->second.size() ? found->second[n] : nullptr;
    };
    TOwnedList<TClientValue> records;
    for (int r = 1; grid.FixedRows() > 0 && r < grid.RowCount(); ++r)
    {
        const AnsiString code = Trim(grid.Cells(0, r)).substr(0, kClientCodeLength);
        if (code.empty())
            continue;
        auto record = std::make_unique<TClientValue>();
        record->code = code;
        const TClientValue* kept = held(code);
        record->value = kept != nullptr ? kept->value : value;
        records.push_back(std::move(record));
    }
    if (grid.FixedRows() > 0)
    {
        // A repeat is refused before anything is stored, so the model keeps its old section and
        // the grid keeps the text for correcting.
        const int repeated = FindDuplicateInGridColumn(grid, 0);
        if (repeated > 0)
        {
            ShowMessage(Text(TextId::DuplicateValue) + grid.Cells(0, repeated));
            FocusGridCell(grid, 0, repeated);
            SelectWindowNode(kNode);
            return;
        }
    }
    // CompareStr is case-sensitive. Codes that compare equal stay in grid order, which the
    // matching of the n-th row to the n-th exception builds on.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b)
                     { return CompareStr(AnsiString(a->code), AnsiString(b->code)) < 0; });
    // The move destroys the old records that the pointers in exceptions refer to, so held must not
    // be called after it.
    model_->ClientCvalSection = std::move(records);
    FillCvalInvestorsPage();
}

// -------------------------------------------------- complex instruments

void TCvalInvestorsPage::cBoxComplexInstrumentsAccessControlClick(TObject*)
{
    if (model_ == nullptr || filling_)
        return;
    model_->ComplexInstrumentsAccessControl = cBoxComplexInstrumentsAccessControl->Checked();
    cBoxComplexInstrAccessByBitmaskInLeverage->SetEnabled(model_->ComplexInstrumentsAccessControl);
}

void TCvalInvestorsPage::cBoxComplexInstrAccessByBitmaskInLeverageClick(TObject*)
{
    if (model_ == nullptr || filling_)
        return;
    model_->ComplexInstrAccessByBitmaskInLeverage = cBoxComplexInstrAccessByBitmaskInLeverage->Checked();
}

void TCvalInvestorsPage::edtComplexInstrumentsTypeWithoutRestrictionsKeyPress(TObject*, char& key)
{
    FilterUpperCaseListKey(key);
}

void TCvalInvestorsPage::edtComplexInstrumentsTypeWithoutRestrictionsExit(TObject*)
{
    if (model_ == nullptr)
        return;
    TEdit& edit = *edtComplexInstrumentsTypeWithoutRestrictions;
    if (Trim(edit.Text()).empty())
    {
        model_->ComplexInstrumentsTypesWithoutRestrictions.clear();
        return;
    }
    // The types the file gave, passed through, stay as read.
    AnsiString held;
    NormalizeCommaList(model_->ComplexInstrumentsTypesWithoutRestrictions, true, true, held);
    if (ShowsHeld(edit, held))
        return;
    // A pasted ";" separates types, as "," does.
    const AnsiString text = StringReplace(UpperCase(edit.Text()), ";", ",", rfReplaceAll);
    TStringList items;
    SplitToStringList(items, NormalizeList(text, false), ",", true);
    // The set both sorts and drops repeats: B, A, B comes out as "A, B".
    std::set<AnsiString> sorted;
    for (int i = 0; i < items.Count(); ++i)
        sorted.insert(Trim(items.Strings(i)));
    AnsiString shown;
    for (const AnsiString& item : sorted)
        shown += (shown.empty() ? "" : ", ") + item;
    // The tidied text goes into the edit before the check, because the selection below is worked
    // out from positions in shown.
    edit.SetText(shown);
    for (const AnsiString& item : sorted)
    {
        if (IsValidGroupCode(item))
            continue;
        // The node first: selected once the edit has the focus back, the tree
        // would take the focus and run this check again without end.
        SelectWindowNode(kNode);
        RefuseAt(edit, WithArgument(Text(TextId::FrameSetGroupFormat), item));
        edit.SetSelStart(static_cast<int>(shown.find(item)));
        edit.SetSelLength(static_cast<int>(item.size()));
        return;
    }
    model_->ComplexInstrumentsTypesWithoutRestrictions = shown;
}

void TCvalInvestorsPage::frmComplexFIApprovedClientsGlobalExit(TObject* sender)
{
    if (frmComplexFIApprovedClientsGlobal == nullptr || model_ == nullptr)
        return;
    // The constructor pointed OnExit here, so the frame's own exit work is called by hand, and
    // first, because approved_ is copied into the model right after it.
    frmComplexFIApprovedClientsGlobal->FrameExit(sender);
    // The list is rebuilt whole, so a client removed in the frame disappears from the model too.
    model_->ComplexFIApprovedClients.clear();
    for (const TClientToString& row : approved_)
    {
        auto item = std::make_unique<TTwoStringsItem>();
        item->key = row.code;
        item->value = row.text;
        model_->ComplexFIApprovedClients.push_back(std::move(item));
    }
}

TCvalInvestorsPage* MountCvalInvestorsPage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TCvalInvestorsPage>(sheet, &TCvalInvestorsPage::FillCvalInvestorsPage, model);
}

} // namespace scrivel
