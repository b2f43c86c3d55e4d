// The sets of instruments with dependent prices: a self-bound frame with
// the sets (name, base indicator, netting type) in one grid and the
// composition of the selected set (instrument, relative risk rate,
// dependency) in another, the set's option parameters in edits below.
// Names and base indicators reach a set only when their cell passes; the
// rest is stored cell by cell; everything is checked when the frame is left.
#pragma once

#include "frames/GridFrame.h"
#include "model/SectionRecords.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"

namespace scrivel
{

using TSetsOfInstrumentsList = TOwnedList<TSetsOfInstruments>;

class TfrmSetsOfInstruments : public TGridFrame
{
public:
    explicit TfrmSetsOfInstruments(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/SetsOfInstruments.def"
#include "frames/RowsEnd.h"

    void SetDataAndRefill(TSetsOfInstrumentsList* list, bool readOnly, vcl::TTreeNode* node);
    void ClearForm(bool enabled) override;
    void Refill() override;
    // The set of a 1-based row in the edits and the composition grid.
    void ShowSetDetails(int row);
    bool StoreSetCell();
    bool CheckSetNamesUnique();
    bool CheckInstrumentCell();
    bool CheckSetInstruments();
    // The later index of the first two instruments of equal code, -1 when none.
    static int FindRepeatedInstrument(const TOwnedList<TSetsOfInstrumentsSettings>& rows);

    void strGrdSetsClick(vcl::TObject* sender);
    void strGrdSetsKeyPress(vcl::TObject* sender, char& key);
    void strGrdSetsSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void strGrdSetsSetEditText(vcl::TObject* sender, int col, int row, const AnsiString& value);
    void bBtnSetsAddClick(vcl::TObject* sender);
    void bBtnSetsDelClick(vcl::TObject* sender);
    void CBoxNettingTypeChange(vcl::TObject* sender);
    void CBoxNettingTypeExit(vcl::TObject* sender);
    void CBoxNettingTypeKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void CBoxNettingTypeKeyPress(vcl::TObject* sender, char& key);
    void PanelSetsExit(vcl::TObject* sender);
    void strGrdInstrumentsClick(vcl::TObject* sender);
    void strGrdInstrumentsKeyPress(vcl::TObject* sender, char& key);
    void strGrdSetsMouseWheel(vcl::TObject* sender, vcl::TShiftState shift, vcl::TPoint mouse, bool& handled);
    void strGrdInstrumentsMouseWheel(vcl::TObject* sender, vcl::TShiftState shift, vcl::TPoint mouse, bool& handled);
    void strGrdInstrumentsMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x,
                                    int y);
    void strGrdInstrumentsSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void strGrdInstrumentsSetEditText(vcl::TObject* sender, int col, int row, const AnsiString& value);
    void bBtnInstrumentsAddClick(vcl::TObject* sender);
    void bBtnInstrumentsDelClick(vcl::TObject* sender);
    void CBoxDependencyChange(vcl::TObject* sender);
    void CBoxDependencyExit(vcl::TObject* sender);
    void CBoxDependencyKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void CBoxDependencyKeyPress(vcl::TObject* sender, char& key);
    void PanelInstrumentsExit(vcl::TObject* sender);
    void cBoxDerivativesAutoInclusionClick(vcl::TObject* sender);
    void edtThresMarginCoeffExit(vcl::TObject* sender);
    void edtThresMarginCoeffKeyPress(vcl::TObject* sender, char& key);
    void edtVolUpScenariosExit(vcl::TObject* sender);
    void edtVolUpScenariosKeyPress(vcl::TObject* sender, char& key);
    void edtVolDownScenariosExit(vcl::TObject* sender);
    void edtVolDownScenariosKeyPress(vcl::TObject* sender, char& key);
    void FrameExit(vcl::TObject* sender);

private:
    TSetsOfInstruments* CurrentSet() const;
    bool Editable() const;
    AnsiString NettingText(int value) const;
    void OpenCell(vcl::TStringGrid& grid, int col, int row);
    void ReportInstrument(const AnsiString& message, int col, int row);
    void StoreEdit(vcl::TEdit& edit, double lower, double upper, double TSetsOfInstruments::*field);
    void FilterEditKey(vcl::TEdit& edit, char& key);

    TSetsOfInstrumentsList* list_ = nullptr;
    bool showing_ = false;
    bool dependencyShown_ = false;
};

} // namespace scrivel
