#include "frames/lists/SecurityDiscountsFrame.h"

#include <algorithm>
#include <memory>

#include "dialogs/Dialogs.h"
#include "frames/AddMultiCurrencyFrame.h"
#include "frames/lists/StringToStringListFrame.h"
#include "grids/EditorWindow.h"
#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "grids/OptionControls.h"
#include "model/ListOrderings.h"
#include "model/RecordList.h"
#include "model/SectionIo.h"
#include "model/margin/MarginLists.h"
#include "resources/Texts.h"
#include "text/TextUtils.h"
#include "vcl/Graphics.h"

using namespace vcl;

namespace scrivel
{
namespace
{

constexpr int kColumns = 10;
// Wide enough for each column's title in either build, all ten within the
// frame's width.
constexpr int kColumnWidths[kColumns] = {70, 58, 58, 72, 78, 58, 58, 88, 84, 110};
constexpr int kCollateralCol = 8;
constexpr int kShortCol = 9;

AnsiString NumberOrEmpty(double value)
{
    return value <= -1e-13 ? AnsiString() : NumberText(value);
}

AnsiString ItemText(TComboBox& combo, int index)
{
    TStrings& items = combo.Items();
    if (items.Count() == 0)
        return {};
    return items.Strings(index >= 0 && index < items.Count() ? index : 0);
}

// The message of a row that does not read, in the language given.
AnsiString BadRowMessage(const AnsiString& code, const AnsiString& error, LANGID language)
{
    return Text(TextId::DiscBadValues, language) + code + Text(TextId::DiscError, language) + error;
}

} // namespace

#define FRAME_CLASS TTFrameSecurityDiscounts
#define FRAME_ROWS "frames/lists/SecurityDiscountsFrame.def"
#include "frames/FrameOutline.h"

TTFrameSecurityDiscounts::TTFrameSecurityDiscounts(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindControls(strGrdSecurityDiscounts, bBtnSecurityDiscountsAdd, bBtnSecurityDiscountsDel);
    for (int col = 0; col < kColumns; ++col)
        strGrdSecurityDiscounts->SetColWidths(col, kColumnWidths[col]);
    SetKeyRules({TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, 0, ""});
    ClearForm(true);
}

void TTFrameSecurityDiscounts::SetDataAndRefill(TSecurityDiscountList* list, double* kLong, TTreeNode* node,
                                                double* kRel, double* kShort)
{
    list_ = list;
    kLong_ = kLong;
    kRel_ = kRel;
    kShort_ = kShort;
    if (BeginBinding(node))
        Refill();
}

void TTFrameSecurityDiscounts::ClearForm(bool enabled)
{
    TStringGrid& grid = *strGrdSecurityDiscounts;
    EmptyGrids({&grid});
    const TextId titles[kColumns] = {
        TextId::DiscTitleInstrument, TextId::DiscTitleDLong, TextId::DiscTitleDShort, TextId::DiscTitleDMinLong,
        TextId::DiscTitleDMinShort,  TextId::DiscTitleKLong, TextId::DiscTitleKShort, TextId::DiscTitleRiskCurrency,
        TextId::DiscTitleCollateral, TextId::DiscTitleShort};
    for (int col = 0; col < kColumns; ++col)
    {
        grid.SetCells(col, 0, Text(titles[col]));
        grid.SetObjects(col, 0, nullptr);
    }
    for (TComboBox* combo : {CBoxShortPos, cBoxCollateral})
        combo->Hide();
    ComboShown = false;
    EnableEditing(enabled);
    for (TEdit* edit : {edtKLong, edtKShort, edtKRel})
        edit->SetEnabled(enabled);
}

void TTFrameSecurityDiscounts::WriteRow(int row, const TSecurityDiscounts& record)
{
    TStringGrid& grid = *strGrdSecurityDiscounts;
    grid.SetCells(0, row, record.code);
    grid.SetCells(1, row, NumberOrEmpty(record.DLong));
    grid.SetCells(2, row, NumberOrEmpty(record.DShort));
    grid.SetCells(3, row, NumberOrEmpty(record.DMinLong));
    grid.SetCells(4, row, NumberOrEmpty(record.DMinShort));
    grid.SetCells(5, row, NumberOrEmpty(record.KLong));
    grid.SetCells(6, row, NumberOrEmpty(record.KShort));
    grid.SetCells(7, row, record.text);
    grid.SetCells(kCollateralCol, row, ItemText(*cBoxCollateral, record.flagA));
    grid.SetCells(kShortCol, row, ItemText(*CBoxShortPos, record.flagB));
}

void TTFrameSecurityDiscounts::Refill()
{
    ClearForm(true);
    edtKLong->SetText(kLong_ != nullptr ? FloatToStrOrEmpty(*kLong_) : AnsiString());
    edtKShort->SetText(kShort_ != nullptr ? FloatToStrOrEmpty(*kShort_) : AnsiString());
    edtKRel->SetText(kRel_ != nullptr ? FloatToStrOrEmpty(*kRel_) : AnsiString());
    if (list_ == nullptr || list_->empty())
        return;
    FillListRows(*strGrdSecurityDiscounts, *list_,
                 [&](const TSecurityDiscounts& record, int row) { WriteRow(row, record); });
}

TSecurityDiscounts* TTFrameSecurityDiscounts::RecordAt(int row) const
{
    return RecordOnGridRow(list_, row);
}

void TTFrameSecurityDiscounts::OpenEditor(int col, int row)
{
    TStringGrid& grid = *strGrdSecurityDiscounts;
    WhileSelecting(
        [&]
        {
            if (grid.CanFocus())
                grid.SetFocus();
            if (col != grid.Col() || row != grid.Row())
                SelectGridCell(grid, col, row);
            UpdateGridEditOption(grid);
            grid.SetEditorMode(true);
        });
}

bool TTFrameSecurityDiscounts::CheckAndStoreRow(int row)
{
    TSecurityDiscounts* record = RecordAt(row);
    if (record == nullptr)
        return true;
    TStringGrid& grid = *strGrdSecurityDiscounts;
    TSecurityDiscounts read;
    try
    {
        ReadSecurityDiscountRow(grid, *cBoxCollateral, *CBoxShortPos, read, row);
    }
    catch (const EInvalidArgument& error)
    {
        ShowMessage(BadRowMessage(Trim(grid.Cells(0, row)), error.Message(), BuildLanguage()));
        OpenEditor(grid.Col(), grid.Row());
        return false;
    }
    if (!SameSecurityDiscount(*record, read) || record->code != read.code)
        MarkChanged();
    *record = read;
    return true;
}

int TTFrameSecurityDiscounts::FindDuplicateCode(const TSecurityDiscountList& list)
{
    for (std::size_t i = 1; i < list.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (list[i]->code == list[j]->code)
                return static_cast<int>(i) + 1;
    return 0;
}

void TTFrameSecurityDiscounts::strGrdSecurityDiscountsDrawCell(TObject*, int col, int row, TRect rect, TGridDrawState)
{
    const TSecurityDiscounts* record = RecordAt(row);
    if (col != kCollateralCol || record == nullptr || record->flagB != 1)
        return;
    TCanvas& canvas = strGrdSecurityDiscounts->Canvas();
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(TRect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1));
}

void TTFrameSecurityDiscounts::strGrdSecurityDiscountsKeyDown(TObject*, WORD& key, TShiftState shift)
{
    if (key == 'V' && (shift & ssCtrl) != 0)
    {
        if (strGrdSecurityDiscounts->Row() >= 1)
            PasteNumberFromClipboard(*strGrdSecurityDiscounts, true);
        key = 0;
        return;
    }
    GridKeyDown(key, shift);
}

void TTFrameSecurityDiscounts::strGrdSecurityDiscountsKeyPress(TObject*, char& key)
{
    if (SwallowedByKeyDown(key))
        return;
    // A row that Escape takes away takes its record with it, so that the
    // rows and the records stay paired until the frame is left.
    SecurityDiscountsGridKeyPress(*strGrdSecurityDiscounts, key,
                                  [this](TStringGrid&, int row)
                                  {
                                      if (RecordAt(row) != nullptr)
                                          list_->erase(list_->begin() + (row - 1));
                                  });
}

void TTFrameSecurityDiscounts::strGrdSecurityDiscountsMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    TStringGrid& grid = *strGrdSecurityDiscounts;
    if (grid.Col() == kCollateralCol || grid.Col() == kShortCol)
        grid.FocusCell(grid.Col(), grid.Row());
}

void TTFrameSecurityDiscounts::strGrdSecurityDiscountsSelectCell(TObject*, int col, int row, bool& canSelect)
{
    if (row < 1 || col < 0 || list_ == nullptr)
    {
        canSelect = false;
        return;
    }
    if (Selecting || !canSelect)
        return;
    TStringGrid& grid = *strGrdSecurityDiscounts;
    if (row != grid.Row())
    {
        CheckRowLeave(canSelect, [&] { return CheckAndStoreRow(grid.Row()); });
        if (!canSelect)
            return;
    }
    const TSecurityDiscounts* record = RecordAt(row);
    if (record == nullptr)
        return;
    if (col == kCollateralCol)
    {
        if (record->flagB == 1)
        {
            canSelect = false;
            return;
        }
        grid.SetEditorMode(false);
        HideCombo(*CBoxShortPos);
        ShowComboOverCell(*cBoxCollateral, col, row, record->flagA);
    }
    else if (col == kShortCol)
    {
        grid.SetEditorMode(false);
        HideCombo(*cBoxCollateral);
        ShowComboOverCell(*CBoxShortPos, col, row, record->flagB);
    }
}

void TTFrameSecurityDiscounts::strGrdSecurityDiscountsSetEditText(TObject*, int col, int row, const AnsiString&)
{
    TSecurityDiscounts* record = RecordAt(row);
    if (record == nullptr)
        return;
    if (col == kCollateralCol)
    {
        record->flagA = std::max(cBoxCollateral->ItemIndex(), 0);
        MarkChanged();
    }
    else if (col == kShortCol)
    {
        record->flagB = std::max(CBoxShortPos->ItemIndex(), 0);
        MarkChanged();
        strGrdSecurityDiscounts->Invalidate();
    }
}

void TTFrameSecurityDiscounts::CBoxShortPosChange(TObject* sender)
{
    auto* combo = static_cast<TComboBox*>(sender);
    ComboChosen(*combo, combo->ItemIndex());
}

void TTFrameSecurityDiscounts::CBoxShortPosExit(TObject* sender)
{
    // The person went on (the tree, OK): the focus stays there and only an
    // item chosen is written; taken back to the grid, a click on OK was lost.
    auto* combo = static_cast<TComboBox*>(sender);
    ComboLeft(*combo, combo->ItemIndex());
}

void TTFrameSecurityDiscounts::CBoxShortPosKeyDown(TObject* sender, WORD& key, TShiftState)
{
    auto* combo = static_cast<TComboBox*>(sender);
    ComboKeyDown(*strGrdSecurityDiscounts, *combo, key);
}

void TTFrameSecurityDiscounts::CBoxShortPosKeyPress(TObject* sender, char& key)
{
    GridComboKeyPress(*static_cast<TComboBox*>(sender), key);
}

double* TTFrameSecurityDiscounts::CoefficientOf(int tag) const
{
    switch (tag)
    {
    case 1:
        return kLong_;
    case 2:
        return kShort_;
    case 3:
        return kRel_;
    default:
        return nullptr;
    }
}

void TTFrameSecurityDiscounts::edtKoeffExit(TObject* sender)
{
    auto* edit = static_cast<TEdit*>(sender);
    double* coefficient = CoefficientOf(edit->Tag());
    if (coefficient == nullptr)
        return;
    // A coefficient the file gave, passed through, stays as read.
    if (ShowsHeld(*edit, FloatToStrOrEmpty(*coefficient)))
        return;
    const AnsiString text = Trim(edit->Text());
    double value = -1;
    if (!text.empty() && !(ReadNumber(text, value) && value > 0 && value <= 100))
    {
        ShowMessage(StringReplace(Text(TextId::DiscBadCoefficient), "%1", edit->Text(), rfReplaceAll));
        if (edit->CanFocus())
            edit->SetFocus();
        return;
    }
    if (*coefficient != value)
        MarkChanged();
    *coefficient = value;
}

void TTFrameSecurityDiscounts::edtKeyPress(TObject* sender, char& key)
{
    key = FilterFloatKeyGrid(key, static_cast<TEdit*>(sender)->Text());
}

void TTFrameSecurityDiscounts::bBtnSecurityDiscountsAddClick(TObject*)
{
    if (list_ == nullptr)
        return;
    TStringGrid& grid = *strGrdSecurityDiscounts;
    if (!CheckAndStoreRow(grid.Row()))
        return;
    AnsiString code;
    InputClassOrSecurityCode(Text(TextId::FramesAddingNewElement), Text(TextId::FramesNewSecurityPrompt), "", code);
    if (code.empty())
        return;
    for (int row = 1; row < grid.RowCount() && RecordAt(row) != nullptr; ++row)
    {
        if (grid.Cells(0, row) == code)
        {
            WhileSelecting([&] { SelectGridCell(grid, 0, row); });
            return;
        }
    }
    auto record = std::make_unique<TSecurityDiscounts>();
    record->code = code;
    record->KLong = 1;
    record->KShort = 1;
    AddRecord(*list_, std::move(record));
    MarkChanged();
    Refill();
    OpenEditor(1, grid.RowCount() - 1);
}

void TTFrameSecurityDiscounts::bBtnSecurityDiscountsDelClick(TObject*)
{
    TStringGrid& grid = *strGrdSecurityDiscounts;
    const int row = grid.Row();
    if (RecordAt(row) == nullptr)
        return;
    if (ConfirmYesNo(Text(TextId::DiscDeleteQuestion) + grid.Cells(0, row) + ")") != IDYES)
        return;
    // The list owns its records: erasing one frees it.
    list_->erase(list_->begin() + (row - 1));
    MarkChanged();
    Refill();
    if (bBtnSecurityDiscountsDel->CanFocus())
        bBtnSecurityDiscountsDel->SetFocus();
    if (grid.CanFocus())
        grid.SetFocus();
}

void TTFrameSecurityDiscounts::FrameExit(TObject*)
{
    if (list_ == nullptr)
        return;
    TStringGrid& grid = *strGrdSecurityDiscounts;
    TSecurityDiscountList rebuilt;
    std::vector<int> rows;
    int badRow = 0;
    AnsiString badMessage;
    for (int row = grid.FixedRows() > 0 ? 1 : grid.RowCount(); row < grid.RowCount(); ++row)
    {
        const AnsiString code = Trim(grid.Cells(0, row));
        if (code.empty())
            continue;
        auto record = std::make_unique<TSecurityDiscounts>();
        try
        {
            ReadSecurityDiscountRow(grid, *cBoxCollateral, *CBoxShortPos, *record, row);
        }
        catch (const EInvalidArgument& error)
        {
            // Only the first bad row is told; the rest are still read.
            if (badRow == 0)
            {
                badRow = row;
                // This message is Russian in both builds.
                badMessage = BadRowMessage(code, error.Message(), kRussian);
            }
            continue;
        }
        rebuilt.push_back(std::move(record));
        rows.push_back(row);
    }
    if (badRow != 0)
    {
        ReportAtCell(badMessage, 1, badRow);
        return;
    }
    if (const int repeated = FindDuplicateCode(rebuilt); repeated > 0)
    {
        const int row = rows[static_cast<std::size_t>(repeated - 1)];
        SelectOwnNode();
        WhileSelecting([&] { SelectGridCell(grid, 0, row); });
        ShowMessage(Text(TextId::DuplicateValue) + "(" + grid.Cells(0, row) + ")");
        if (grid.CanFocus())
            grid.SetFocus();
        return;
    }
    SortSecurityDiscounts(rebuilt);
    bool same = rebuilt.size() == list_->size();
    for (std::size_t i = 0; same && i < rebuilt.size(); ++i)
        same = (*list_)[i]->code == rebuilt[i]->code && SameSecurityDiscount(*(*list_)[i], *rebuilt[i]);
    *list_ = std::move(rebuilt);
    if (same)
        return;
    // The page shows the list taken anew. A list left as it was asks
    // nothing of the tree, which would take the focus from where the person
    // went (the OK button's click was lost with it).
    MarkChanged();
    if (TformDealerEdit* window = TformDealerEdit::Instance(); window != nullptr && OptionNode != nullptr)
        window->SelectOptionNode(OptionNode);
}

void RegisterDiscountFrameClasses()
{
    RegisterComponentClass<TTFrameSecurityDiscounts>("TTFrameSecurityDiscounts");
    RegisterComponentClass<TfrmAddMultiCurrency>("TfrmAddMultiCurrency");
    RegisterComponentClass<TframeStringToStringList>("TframeStringToStringList");
}

} // namespace scrivel
