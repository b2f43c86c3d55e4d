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

class TfrmMiddlePrice : public TGridFrame
{
public:
    explicit TfrmMiddlePrice(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TBitBtn* bBtnDel = nullptr;
    vcl::TBitBtn* bBtnAdd = nullptr;
    vcl::TComboBox* cBoxPriceType = nullptr;
    vcl::TStringGrid* strGrid = nullptr;
    vcl::TLabel* lblTitle = nullptr;

    // The key of the row Add inserts, set by the main window first.
    AnsiString KeyToAdd;

    // The items for the combo's Tag: all eight, or (Tag 1, the instances
    // keyed by instrument) without the theoretical price.
    void FillPriceTypes();
    void ShowPriceTypeCombo(int col, int row);

    void strGridKeyPress(vcl::TObject* sender, char& key);
    void strGridSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void strGridClick(vcl::TObject* sender);
    void cBoxPriceTypeChange(vcl::TObject* sender);
    void bBtnAddClick(vcl::TObject* sender);
    void bBtnDelClick(vcl::TObject* sender);

    void SetInstanceCaption(const AnsiString& caption) override;
    // The Tag goes to the price-type combo, whose items follow it.
    void SetInstanceTag(int tag) override;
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

    vcl::TStringGrid* strGrdAddCorrelation = nullptr;
    vcl::TComboBox* cBoxAddCorrEdit = nullptr;
    vcl::TBitBtn* bBtnAddCorrelationAdd = nullptr;
    vcl::TBitBtn* bBtnAddCorrelationDel = nullptr;

    void strGrdAddCorrelationEnter(vcl::TObject* sender);
    void strGrdAddCorrelationKeyPress(vcl::TObject* sender, char& key);
    void strGrdAddCorrelationSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void cBoxAddCorrEditChange(vcl::TObject* sender);
    void cBoxAddCorrEditExit(vcl::TObject* sender);
    void bBtnAddCorrelationAddClick(vcl::TObject* sender);
    void bBtnAddCorrelationDelClick(vcl::TObject* sender);
};

class TfrmFloodControlOnClients : public TGridFrame
{
public:
    explicit TfrmFloodControlOnClients(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TStringGrid* strGrid = nullptr;
    vcl::TBitBtn* bBtnAdd = nullptr;
    vcl::TBitBtn* bBtnDel = nullptr;
    vcl::TComboBox* cBoxProgramType = nullptr;

    void ShowProgramCombo(int col, int row);

    void strGridClick(vcl::TObject* sender);
    void strGridKeyPress(vcl::TObject* sender, char& key);
    void strGridSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void cBoxProgramTypeChange(vcl::TObject* sender);
    void bBtnAddClick(vcl::TObject* sender);
    void bBtnDelClick(vcl::TObject* sender);
};

class TfrmPreTrade : public TGridFrame
{
public:
    explicit TfrmPreTrade(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TLabel* lblTitle = nullptr;
    vcl::TStringGrid* strGrid = nullptr;
    vcl::TBitBtn* bBtnAdd = nullptr;
    vcl::TBitBtn* bBtnDel = nullptr;
    vcl::TComboBox* cBoxPriceType = nullptr;

    void ShowLotModeCombo(int col, int row);

    void strGridClick(vcl::TObject* sender);
    void strGridKeyPress(vcl::TObject* sender, char& key);
    void strGridSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void cBoxLotModeChange(vcl::TObject* sender);

    void SetInstanceCaption(const AnsiString& caption) override;
};

class TfrmFloodControlOrders : public TGridFrame
{
public:
    explicit TfrmFloodControlOrders(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TGroupBox* grpFloodControl = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TEdit* edtCount = nullptr;
    vcl::TComboBox* cBoxEnabled = nullptr;

    void SetData(const TFloodControl& record);
    // An empty count reads -1, a count that is no whole number -2 (the
    // flag off then).
    void GetData(TFloodControl& record) const;
    void edtCountKeyPress(vcl::TObject* sender, char& key);

    void SetInstanceCaption(const AnsiString& caption) override;
};

} // namespace scrivel
