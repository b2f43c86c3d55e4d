// The commission that depends on the volume of an operation: a self-bound
// frame over a list of entries, each a set of classes (or groups of
// instruments) with its own table of rates by volume threshold and side.
// The left grid lists the entries by their classes, the right one the rate
// table of the entry selected on the left. Class sets must name known
// classes or groups and must not overlap; rates are non-negative numbers,
// no volume and side repeat within an entry, and every entry needs a rate
// for volume zero. Leaving the frame merges entries with equal tables.
// The per-order fee of a rate of type "% of volume" is not used: its cell
// is drawn greyed and cannot be selected.
#pragma once

#include "frames/GridFrame.h"
#include "model/SectionRecords.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"

namespace scrivel
{

using TVolumeCommissionList = TOwnedList<TVolumeCommissionGroup>;

class TfrmVolumeBasedCommission : public TReadOnlyListFrame<TVolumeCommissionList>
{
public:
    explicit TfrmVolumeBasedCommission(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/commission/VolumeBasedCommission.def"
#include "frames/RowsEnd.h"

    void ClearForm(bool enabled) override;
    void Refill() override;
    // The rates of the entry of a 1-based classes row.
    void FillRates(int row);

    // The checks; each answers whether the data passed.
    bool CheckClassCell();
    bool CheckDuplicateClasses();
    bool CheckRateCell();
    bool CheckRates();
    // The index of the later of the first two rates with the same volume
    // and side, -1 when none.
    static int FindDuplicateRate(const TOwnedList<TVolumeCommissionRow>& rates);
    // A table with rates starts at volume 0, for both sides when that rate
    // has one.
    static bool HasZeroVolumeRate(const TVolumeCommissionGroup& entry);
    // The entry's rates as one held value, and the rates of the list as
    // bound, each by its entry: a table the person did not change stays as
    // read in its entry, and is no pass for another entry given that table.
    static AnsiString HeldRates(const TVolumeCommissionGroup& entry);
    // The whole list, each entry's classes and rates in order, as one held
    // value.
    static AnsiString HeldEntries(const TOwnedList<TVolumeCommissionGroup>& list);
    void HoldList(THeldValues& held) const override;

private:
    TVolumeCommissionGroup* EntryOfRow(int row) const;
    TVolumeCommissionGroup* CurrentEntry() const { return EntryOfRow(strGrdClasses->Row()); }
    TVolumeCommissionRow* RateOfRow(int row) const;
    void OpenCell(vcl::TStringGrid& grid, int col, int row);
    void SelectEntry(int row);
    void ShowRateCombo(vcl::TComboBox& combo, int col, int row, int itemIndex);
    void HideRateCombo();
    AnsiString FeeText(const TVolumeCommissionRow& rate) const;

    vcl::TComboBox* rateCombo_ = nullptr;
    bool placing_ = false;
};

} // namespace scrivel
