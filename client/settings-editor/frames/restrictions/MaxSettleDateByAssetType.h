// Terms of operations by classes, instrument type and side: a write-through
// frame whose type and side are chosen in combos over their cells; the
// current cell is checked when left, every record and the overlaps between
// them when the frame is left.
#pragma once

#include "frames/GridFrame.h"
#include "model/DealerEditorTypes.h"
#include "model/SectionRecords.h"
#include "vcl/Buttons.h"

namespace scrivel
{

using TMaxSettleDateList = TOwnedList<TMaxSettleDateByAssetType>;

class TfrmMaxSettleDateByAssetType : public TGridFrame
{
public:
    explicit TfrmMaxSettleDateByAssetType(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/restrictions/MaxSettleDateByAssetType.def"
#include "frames/RowsEnd.h"

    void SetDataAndRefill(TMaxSettleDateList* list, bool readOnly, vcl::TTreeNode* node);
    void ClearForm(bool enabled) override;
    void Refill() override;
    void ShowUserMessage(const AnsiString& text);
    bool CheckCurrentCell();

    void strGrdDataClick(vcl::TObject* sender);
    void strGrdDataKeyPress(vcl::TObject* sender, char& key);
    void strGrdDataSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void strGrdDataSetEditText(vcl::TObject* sender, int col, int row, const AnsiString& value);
    void strGrdDataMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    void strGrdDataMouseWheel(vcl::TObject* sender, vcl::TShiftState shift, vcl::TPoint mouse, bool& handled);
    void strGrdDataTopLeftChanged(vcl::TObject* sender);
    void bBtnAddClick(vcl::TObject* sender);
    void bBtnDelClick(vcl::TObject* sender);
    void cBoxChange(vcl::TObject* sender);
    void cBoxExit(vcl::TObject* sender);
    void cBoxKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void cBoxKeyPress(vcl::TObject* sender, char& key);
    void FrameExit(vcl::TObject* sender);

private:
    AnsiString ItemText(const vcl::TComboBox& combo, int value) const;
    AnsiString ClassesText(const TMaxSettleDateByAssetType& record) const;
    void OpenCell(int col, int row);
    void ShowCellCombo(int col, int row);
    bool UnknownClass(const TMaxSettleDateByAssetType& record, AnsiString& code) const;

    TMaxSettleDateList* list_ = nullptr;
    bool messageShown_ = false;
};

} // namespace scrivel
