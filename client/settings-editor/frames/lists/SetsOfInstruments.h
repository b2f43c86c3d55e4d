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

class TfrmSetsOfInstruments : public TReadOnlyListFrame<TSetsOfInstrumentsList>
{
public:
    explicit TfrmSetsOfInstruments(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/SetsOfInstruments.def"
#include "frames/RowsEnd.h"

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

private:
    TSetsOfInstruments* CurrentSet() const;
    bool Editable() const;
    AnsiString NettingText(int value) const;
    void OpenCell(vcl::TStringGrid& grid, int col, int row);
    void ReportInstrument(const AnsiString& message, int col, int row);
    void StoreEdit(vcl::TEdit& edit, double lower, double upper, double TSetsOfInstruments::*field);
    void FilterEditKey(vcl::TEdit& edit, char& key);

    bool showing_ = false;
    bool dependencyShown_ = false;
};

} // namespace scrivel
