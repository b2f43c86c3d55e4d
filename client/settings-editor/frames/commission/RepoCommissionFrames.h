// The broker's REPO commission: rates per day of REPO term by class list,
// and a scale of class groups, each with its rates by REPO term. Both edit
// rates of four types; a type decides which of the two value columns (the
// percent of the REPO amount, the amount per trade) apply: a column that
// does not apply is shaded and cannot be entered. Cells are stored as
// typed; the checks keep the user on the failing cell.
#pragma once

#include "frames/GridFrame.h"
#include "model/SectionRecords.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"

namespace scrivel
{

using TRepoPerDayRateList = TOwnedList<TRepoPerDayRate>;
using TRepoScaleGroupList = TOwnedList<TRepoScaleGroup>;

// The rows of rates both frames share: the rates grid (columns: key, rate
// type, percent, amount per trade) and the rate-type combo over it.
class TRepoRateFrame : public TGridFrame
{
public:
    explicit TRepoRateFrame(vcl::TComponent* owner);

#include "frames/FrameRowsAsFields.h"
#include "frames/commission/RepoRateMembers.def"
#include "frames/RowsEnd.h"

    // The value columns a rate type leaves out: the percent for type 1, the
    // amount per trade for type 0.
    static bool ColumnUnused(int col, int rateType);
    // The rates grid's title of a column (column 0: the REPO term).
    static AnsiString ColumnTitle(int col);
    // The combo's text of a type; a type without an item shows its number.
    AnsiString RateTypeText(int rateType) const;

protected:
    // The rate of a grid row (from 1), null when the row holds none.
    virtual TRepoRateValues* RateOfRow(int row) = 0;
    virtual bool HasList() const = 0;
    // The check of a rate row being left: -1 when it passes, else the
    // failing column (its message shown).
    virtual int CheckRateRow(int row) = 0;
    // Column 0: the key's edit and key filter.
    virtual void StoreKeyCell(int row, const AnsiString& value) = 0;
    virtual char FilterKeyCellKey(char key) = 0;
    // Every move passes (the frame moves the selection itself, or shows
    // the rates read-only).
    virtual bool MovesPass() const;
    // The rates grid's widths: the key column's as given, the type's and
    // the values' the same in both classes.
    void SizeRateColumns(int keyWidth);

    // The percent and amount cells of a row checked against its type: -1
    // when both pass, else the failing column with its message shown.
    int CheckValueCells(int row, int rateType);
    // The message of a required cell left empty: the column's title and
    // " не может быть пустым".
    static AnsiString EmptyCellText(int col);
    // The cell selected with its editor open, the grid focused.
    void OpenRateCell(int col, int row);
    // A rate's row: type text, percent and amount (0 shown empty).
    void ShowRate(int row, const TRepoRateValues& rate);
    void HideRateCombo();
};

class TfrmRepoPerDayCommission : public TRepoRateFrame
{
public:
    explicit TfrmRepoPerDayCommission(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TLabel* lblRepoPerDayCommission = nullptr;
    vcl::TBitBtn* bBtnAdd = nullptr;
    vcl::TBitBtn* bBtnDel = nullptr;

    void SetDataAndRefill(TRepoPerDayRateList* list, bool readOnly, vcl::TTreeNode* node);
    void ClearForm(bool enabled) override;
    void Refill() override;
    // The rate of an index against its cells: -1 when it passes, else the
    // failing column (its message shown).
    int CheckRate(int index);

#include "frames/FrameRowsAsHandlers.h"
#include "frames/commission/RepoPerDayCommission.def"
#include "frames/RowsEnd.h"

protected:
    TRepoRateValues* RateOfRow(int row) override;
    bool HasList() const override;
    int CheckRateRow(int row) override;
    void StoreKeyCell(int row, const AnsiString& value) override;
    char FilterKeyCellKey(char key) override;

private:
    TRepoPerDayRateList* list_ = nullptr;
};

class TfrmRepoCommissionScaleByClasses : public TRepoRateFrame
{
public:
    explicit TfrmRepoCommissionScaleByClasses(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TLabel* lblRepoCommissionScaleByClasses = nullptr;
    vcl::TStringGrid* strGrdGroups = nullptr;
    vcl::TBitBtn* bBtnGroupsAdd = nullptr;
    vcl::TBitBtn* bBtnGroupsDel = nullptr;
    vcl::TPanel* PanelCommRates = nullptr;
    vcl::TBitBtn* bBtnRatesAdd = nullptr;
    vcl::TBitBtn* bBtnRatesDel = nullptr;

    // Set while the rates grid holds a reported error: the groups grid
    // keeps its row until the rates panel is left.
    bool RatesError = false;

    void SetDataAndRefill(TRepoScaleGroupList* list, bool readOnly, vcl::TTreeNode* node);
    void ClearForm(bool enabled) override;
    void Refill() override;
    // The rates of the group of a groups-grid row in the rates grid.
    void ShowGroupRates(int row);
    bool CheckGroupClasses(int index);
    // A row of the rates grid against its cells: -1 when it passes, else
    // the failing column (its message shown).
    int CheckRateCells(int row);
    // A stored rate of a group: -1 when it passes, else the failing column
    // (its message shown, the rates-error flag set).
    int CheckStoredRate(int group, int index);

#include "frames/FrameRowsAsHandlers.h"
#include "frames/commission/RepoCommissionScaleByClasses.def"
#include "frames/RowsEnd.h"

protected:
    TRepoRateValues* RateOfRow(int row) override;
    bool HasList() const override;
    int CheckRateRow(int row) override;
    void StoreKeyCell(int row, const AnsiString& value) override;
    char FilterKeyCellKey(char key) override;

private:
    // The group of the groups grid's current row, null when none.
    TRepoScaleGroup* CurrentGroup() const;
    void OpenGroupCell(int row);
    void SelectGroupRow(int row);

    TRepoScaleGroupList* list_ = nullptr;
};

} // namespace scrivel
