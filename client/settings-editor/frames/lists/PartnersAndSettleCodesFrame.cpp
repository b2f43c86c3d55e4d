#include "frames/lists/PartnersAndSettleCodesFrame.h"

#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"

using namespace vcl;

namespace scrivel
{
namespace
{

bool HaveCommonItem(const TStringList& a, const TStringList& b)
{
    for (int i = 0; i < a.Count(); ++i)
        for (int j = 0; j < b.Count(); ++j)
            if (a.Strings(i) == b.Strings(j))
                return true;
    return false;
}

} // namespace

#define FRAME_CLASS TfrmPartnersAndSettleCodes
#define FRAME_ROWS "frames/lists/PartnersAndSettleCodes.def"
#include "frames/FrameOutline.h"

TfrmPartnersAndSettleCodes::TfrmPartnersAndSettleCodes(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindCaption(lblCaptionPartnersAndSettleCodes);
    BindControls(strGrdClasses, bBtnClassAdd, bBtnClassDel,
                 {TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, -1, ""});
    rGrpSecType->SetItemIndex(1);
    cmbSide->SetItemIndex(0);
    FillClassAndSettleCodes(nullptr);
}

void TfrmPartnersAndSettleCodes::FillClassAndSettleCodes(TPartnersList* list)
{
    list_ = list;
    const int count = list == nullptr ? 0 : static_cast<int>(list->size());
    TStringGrid& grid = *strGrdClasses;
    grid.SetEditorMode(false);
    grid.SetFixedRows(0);
    grid.SetRowCount(count + 1);
    grid.SetCells(0, 0, Text(TextId::FramesTitleClasses));
    grid.SetCells(1, 0, Text(TextId::TitleSettleCodes));
    for (int i = 0; i < count; ++i)
    {
        const TPartnersAndSettleCodes& item = *(*list)[static_cast<std::size_t>(i)];
        grid.SetCells(0, i + 1, item.classCode);
        grid.SetCells(1, i + 1, JoinStrings(item.settleCodes, true));
    }
    const bool rows = count > 0;
    if (rows)
        grid.SetFixedRows(1);
    rGrpSecType->SetEnabled(rows);
    cmbSide->SetEnabled(rows);
    editMaxRepoTerm->SetEnabled(rows);
    memSecurs->SetEnabled(rows && rGrpSecType->ItemIndex() == 1);
    WhileSelecting([&] { grid.FocusCell(0, rows ? 1 : 0); });
}

int TfrmPartnersAndSettleCodes::FindDuplicatePartnersAndSettleCodes(const TPartnersList* list)
{
    if (list == nullptr)
        return -1;
    for (std::size_t i = 0; i < list->size(); ++i)
        for (std::size_t j = i + 1; j < list->size(); ++j)
            if (IsDuplicatePartnersAndSettleCodes(*(*list)[i], *(*list)[j]))
                return static_cast<int>(j);
    return -1;
}

bool TfrmPartnersAndSettleCodes::IsDuplicatePartnersAndSettleCodes(const TPartnersAndSettleCodes& a,
                                                                   const TPartnersAndSettleCodes& b)
{
    if (!(a.classCode == b.classCode))
        return false;
    if ((a.settleCodes.Count() > 0 || b.settleCodes.Count() > 0) && !HaveCommonItem(a.settleCodes, b.settleCodes))
        return false;
    return a.side == b.side && a.term == b.term;
}

int TfrmPartnersAndSettleCodes::CheckPartnersSCListForEmpty(const TPartnersList* list)
{
    if (list == nullptr)
        return -1;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i]->partners.Count() == 0)
            return static_cast<int>(i);
    return -1;
}

void TfrmPartnersAndSettleCodes::deleteRow(int row)
{
    TStringGrid& grid = *strGrdClasses;
    if (row < 0 || row >= grid.RowCount())
        return;
    for (int r = row; r < grid.RowCount() - 1; ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            grid.SetCells(c, r, grid.Cells(c, r + 1));
    for (int c = 0; c < grid.ColCount(); ++c)
        grid.SetCells(c, grid.RowCount() - 1, "");
    if (grid.RowCount() - 1 > grid.FixedRows())
        grid.SetRowCount(grid.RowCount() - 1);
}

void TfrmPartnersAndSettleCodes::strGrdClassesEnter(TObject*)
{
    EnterGrid();
}

void TfrmPartnersAndSettleCodes::strGrdClassesKeyDown(TObject*, WORD& key, TShiftState shift)
{
    GridKeyDown(key, shift);
}

void TfrmPartnersAndSettleCodes::editMaxRepoTermKeyPress(TObject*, char& key)
{
    const auto c = static_cast<unsigned char>(key);
    if ((key >= '0' && key <= '9') || c < 0x20 || key == kBackspace)
        return;
    key = '\0';
    MessageBeep(MB_OK);
}

void TfrmPartnersAndSettleCodes::SetInstanceRadioTexts(const AnsiString& texts)
{
    ApplyRadioTexts(*rGrpSecType, texts);
}

} // namespace scrivel
