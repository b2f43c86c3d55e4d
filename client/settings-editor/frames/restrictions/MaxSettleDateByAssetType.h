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

class TfrmMaxSettleDateByAssetType : public TReadOnlyListFrame<TMaxSettleDateList>
{
public:
    explicit TfrmMaxSettleDateByAssetType(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/restrictions/MaxSettleDateByAssetType.def"
#include "frames/RowsEnd.h"

    void ClearForm(bool enabled) override;
    void Refill() override;
    void ShowUserMessage(const AnsiString& text);
    bool CheckCurrentCell();

private:
    AnsiString ItemText(const vcl::TComboBox& combo, int value) const;
    AnsiString ClassesText(const TMaxSettleDateByAssetType& record) const;
    void OpenCell(int col, int row);
    void ShowCellCombo(int col, int row);
    bool UnknownClass(const TMaxSettleDateByAssetType& record, AnsiString& code) const;
    // The classes and terms of the records as bound, and each record whole
    // (HeldRecord), each held by its record.
    void HoldList(THeldValues& held) const override;
    static AnsiString HeldRecord(const TMaxSettleDateByAssetType& record);

    bool messageShown_ = false;
};

} // namespace scrivel
