// The host-bound grids with one column chosen from a fixed list through a
// combo over the cell (price limits, correlations, flood control by
// client, pre-trade tags), and the flood-control record of edits. The main
// window fills and writes them back; the frames give the combo, the keys,
// the row checks and the rows of Add and Delete.
#pragma once

#include "frames/GridFrame.h"
#include "model/SectionRecords.h"
#include "vcl/Buttons.h"

namespace scrivel
{

// The host-bound grid whose one column is chosen through a combo over the
// cell: a click on a data cell of that column, or a move onto it in the
// focused grid, shows the combo (not while it is shown, nor when a fill
// selects the cell again); leaving a row runs the class's row check
// first; the chosen item goes into the cell as the class stores it.
class TComboColumnFrame : public TGridFrame
{
public:
    void strGridClick(vcl::TObject* sender);
    void strGridKeyPress(vcl::TObject* sender, char& key);
    void strGridSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    // OnChange and OnExit of the combo.
    void ColumnComboChange(vcl::TObject* sender);
    // OnExit of the combo as ComboLeft takes it: the focus stays where it
    // went, and only an item the person chose is written.
    void ColumnComboExit(vcl::TObject* sender);

protected:
    // A key-press rule of grids/GridEditing.h.
    using TGridKeyPress = void (*)(vcl::TStringGrid& grid, char& key,
                                   const std::function<void(vcl::TStringGrid& grid, int row)>& beforeDelete);

    explicit TComboColumnFrame(vcl::TComponent* owner);
    // The grid, its combo and the column it chooses, and the key-press rule
    // of the other cells.
    void BindComboColumn(vcl::TStringGrid& grid, vcl::TComboBox& combo, int col, TGridKeyPress keyPress);
    // Whether the rows pass when one is left (a failing check has shown its
    // message and selected the cell).
    virtual bool RowsPass() = 0;
    // The cell's stored value as the combo's item, and back.
    virtual int ItemOfValue(int value) const { return value; }
    virtual int ValueOfItem(int item) const { return item; }

private:
    void ShowColumnCombo(int col, int row);

    vcl::TStringGrid* comboGrid_ = nullptr;
    vcl::TComboBox* combo_ = nullptr;
    int comboCol_ = 0;
    TGridKeyPress keyPress_ = nullptr;
};

class TfrmMiddlePrice : public TComboColumnFrame
{
public:
    explicit TfrmMiddlePrice(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/restrictions/MiddlePrice.def"
#include "frames/RowsEnd.h"

    // The key of the row Add inserts, set by the main window first.
    AnsiString KeyToAdd;

    // The items for the combo's Tag: all eight, or (Tag 1, the instances
    // keyed by instrument) without the theoretical price.
    void FillPriceTypes();

    // The Tag goes to the price-type combo, whose items follow it.
    void SetInstanceTag(int tag) override;

protected:
    bool RowsPass() override;
    int ItemOfValue(int value) const override;
    int ValueOfItem(int item) const override;
};

// The cell's integer as the price-type item, and the item as the value
// stored in the cell (Tag 1 leaves out index 6).
int PriceTypeItemOfValue(int value, int comboTag);
int PriceTypeValueOfItem(int item, int comboTag);

class TfrmAddCorrelation : public TGridFrame
{
public:
    explicit TfrmAddCorrelation(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/AddCorrelation.def"
#include "frames/RowsEnd.h"
};

class TfrmFloodControlOnClients : public TComboColumnFrame
{
public:
    explicit TfrmFloodControlOnClients(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/restrictions/FloodControlOnClients.def"
#include "frames/RowsEnd.h"

protected:
    bool RowsPass() override;
};

class TfrmPreTrade : public TComboColumnFrame
{
public:
    explicit TfrmPreTrade(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/restrictions/PreTrade.def"
#include "frames/RowsEnd.h"

protected:
    bool RowsPass() override;
};

class TfrmFloodControlOrders : public TGridFrame
{
public:
    explicit TfrmFloodControlOrders(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/restrictions/FloodControlOrders.def"
#include "frames/RowsEnd.h"

    void SetData(const TFloodControl& record);
    // An empty count reads -1, a count that is no whole number -2 (the
    // flag off then).
    void GetData(TFloodControl& record) const;
};

} // namespace scrivel
