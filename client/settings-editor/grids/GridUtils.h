// The editor pages' string grids: fillers that show the model's lists with
// their titles, checks of a column before the user leaves a grid, and the
// enabling and greying of controls.
//
// A filler leaves the grid one row longer than its records, the first row
// fixed when there are records, the cursor in column 0. A check that fails
// shows its message through the editor's ShowMessage, makes the bad cell
// current, switches editing on, focuses the grid, opens the cell editor and
// answers false; the model is not touched.
#pragma once

#include <functional>
#include <initializer_list>

#include "model/DealerEditorTypes.h"
#include "model/Indexes.h"
#include "model/SectionRecords.h"
#include "text/HeldValues.h"
#include "text/LineRules.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

// A grid row that does not read: the message names the bad cell's value.
class EInvalidArgument : public vcl::Exception
{
public:
    using vcl::Exception::Exception;
};

// ----------------------------------------------------------- shared steps

// Row count records + 1, one fixed row when there are records.
void PrepareGridRows(vcl::TStringGrid& grid, int records);
void SetGridTitles(vcl::TStringGrid& grid, std::initializer_list<AnsiString> titles);
// The failing cell current, editing on, the grid focused and its editor
// open; the row kept within the data rows.
void PutOnBadCell(vcl::TStringGrid& grid, int col, int row);

// ---------------------------------------------------------------- fillers

// The codes of an index's entries (the entries as column 0's objects).
void FillClientCodesGrid(const TCodeIndex& index, vcl::TStringGrid& grid, bool selectFirst);
// The same, "<GENERAL>" shown as "  [Global]  ".
void FillClientCodesWithGlobalGrid(const TCodeIndex& index, vcl::TStringGrid& grid, bool selectFirst);
// The records whose value differs from the given one.
void FillClientsGrid(const TOwnedList<TClassValue>& list, vcl::TStringGrid& grid, double value);
void FillClientCreditTypeGrid(const TOwnedList<TClassValue>& list, vcl::TStringGrid& grid);
void FillSecurityWeightsGrid(const TOwnedList<TSecurityWeight>& list, vcl::TStringGrid& grid);
void FillCodeGridRows(const TOwnedList<TAllowedSecurity>& list, vcl::TStringGrid& grid, bool withSecondCode);
void FillClassTrdAccGrid(const TOwnedList<TAllowedSecurity>& list, vcl::TStringGrid& grid, bool classes);
void FillCommissionScaleGrid(const TOwnedList<TCommissionScaleRow>& rows, vcl::TStringGrid& grid);
void FillTagsGrid(const TOwnedList<TBoardTag>& list, vcl::TStringGrid& grid, bool selectCell);
void FillCommonTickerGrid(const TOwnedList<TThreeCodes>& list, vcl::TStringGrid& grid, bool selectCell);
void FillSubBrokersGrid(const TOwnedList<TSubBrokerData>& list, vcl::TStringGrid& grid);
// kind 0 the general settings' descriptions, 1 the margin records' (of the
// list at the entry's position when given), 2 the restriction templates'.
void FillTemplatesGrid(const TFastDEClientComposite& index, const TOwnedList<TDEClientMargin>* margins,
                       vcl::TStringGrid& grid, bool selectFirst, int kind);
// The cursor on the current record's row (column 1 for tags, 0 for flood
// control), else on row 1; row 0 for an empty list.
void FillClientTagGrid(const TOwnedList<TPretradeClientTag>& list, vcl::TStringGrid& grid,
                       const TPretradeClientTag* current);
void FillFloodControlGrid(const TOwnedList<TPretradeFloodControl>& list, vcl::TStringGrid& grid,
                          const TPretradeFloodControl* current);
void SetCommissionScaleTitles(vcl::TStringGrid& grid);
void SetClassTrdAccTitles(vcl::TStringGrid& grid, bool classes);
void SetClientTagTitles(vcl::TStringGrid& grid);
void SetFloodControlTitles(vcl::TStringGrid& grid);

void FillMinClientAssetsGrid(vcl::TStringGrid& grid, const TOwnedList<TMinClientAssets>& list);
void FillFirmCodeGrid(const std::vector<AnsiString>& firms, const AnsiString* current, const AnsiString& mainFirm,
                      vcl::TStringGrid& grid);
// kind 1 client codes and derivatives accounts, 2 information and global
// limits, 3 account prefixes and basic accounts; rows by column 0.
void FillTwoColumnGridByKind(const std::vector<TClientToString>& list, vcl::TStringGrid& grid, int kind);
// Rows of code, value and, with a third column, the second code.
struct TClassOrInstrumentRow
{
    AnsiString code;
    double value = -1;
    AnsiString secondCode;
};
void FillClassOrInstrumentGrid(vcl::TStringGrid& grid, const std::vector<TClassOrInstrumentRow>* list,
                               bool noFixedColumn, const AnsiString& thirdTitle, const AnsiString& secondTitle,
                               const AnsiString& firstTitle, bool hideNegative);
// The data rows of a two-column grid as derivatives client codes, both
// cells trimmed.
void ReadRTSClientCodesGrid(TOwnedList<TRTSClientCode>& list, const vcl::TStringGrid& grid);
// The class-grid frames: what their fillers use of them is the grid and
// the value title a frame remembers.
struct TClassGridFrame
{
    vcl::TStringGrid* grid = nullptr;
    AnsiString valueTitle;
};
// type 2 hides negative values.
void FillClassValueFrame(TClassGridFrame& frame, const std::vector<TClassOrInstrumentRow>* list, int type,
                         const AnsiString& valueTitle);
void FillClassValueCurrFrame(TClassGridFrame& frame, const std::vector<TClassOrInstrumentRow>* list, int type,
                             const AnsiString& firstTitle);
// Rows of classes, a number (empty below 0) and a text.
struct TClassListRow
{
    vcl::TStringList classes;
    double value = -1;
    AnsiString text;
};
void FillOrderMaxValueFrame(TClassGridFrame& frame, const TOwnedList<TClassListRow>& list, int type);
void FillClassSecListWithValueFrame(TClassGridFrame& frame, const TOwnedList<TClassListRow>& list);
struct TPriceLimitByTimeRow
{
    vcl::TStringList classes;
    double deviation = -1;
    int middle = -1;
    bool reject = false;
};
void FillPriceLimitByTimeFrame(TClassGridFrame& frame, const TOwnedList<TPriceLimitByTimeRow>& list);
void FillCodeListGrid(vcl::TStringGrid& grid, const vcl::TStrings& codes, const AnsiString& title);
void SetCorrelationTitles(vcl::TStringGrid& grid);
void FillOpenCloseGrid(const TOwnedList<TCorrelationItem>& list, vcl::TStringGrid& grid);
// "<ALL>": the first item, the memo empty and disabled; else the second
// item with the normalised list.
void ShowAllOrListInMemo(const AnsiString& text, vcl::TRadioGroup& group, vcl::TMemo& memo);
void FillLimitKindCombo(vcl::TComboBox& combo, const AnsiString& current, const AnsiString& fileList);
void FillLimitKindGrid(const TOwnedList<TLimitKindClasses>& list, vcl::TStringGrid& grid,
                       const AnsiString& secondTitle);
void FillLimitKindClassesGrid(const TOwnedList<TLimitKindSettleCodes>& list, vcl::TStringGrid& grid);

// ----------------------------------------------------------------- checks

// A data row of the grid as one held value (HeldRow of its cells' texts).
AnsiString HeldGridRow(const vcl::TStringGrid& grid, int row);
// The same held value of the cells a fill writes into a row.
AnsiString HeldGridRow(const std::vector<AnsiString>& cells);
// The mark of a data row: the object of its first cell, which moves with the
// row as rows are added, deleted and sorted (GridEditing.h); a row added
// anew carries none (null). A grid refilled from its records marks each row
// with the record it shows; a grid whose rows are its data gets marks of
// its own from HoldGridRows.
const void* GridRowMark(const vcl::TStringGrid& grid, int row);
void MarkGridRow(vcl::TStringGrid& grid, int row, const void* mark);
// Every data row as it stands held under its row's mark (HoldOf), a row
// without one marked first with a mark no other row had: what a page filled
// the grid with, each row's texts for that row only.
void HoldGridRows(vcl::TStringGrid& grid, THeldValues& held);
// While it stands, the column checks below pass a data row of the grid that
// still shows what its own mark holds (HeldGridRow): a row the page filled
// from the file and the person did not change stays as read; the same texts
// typed into another row, or into a row added where a deleted one stood,
// get no pass. Scopes nest, the innermost for a grid counting.
class TKeptRows
{
public:
    TKeptRows(const vcl::TStringGrid& grid, const THeldValues& rows);
    ~TKeptRows();
    TKeptRows(const TKeptRows&) = delete;
    TKeptRows& operator=(const TKeptRows&) = delete;
    // Whether the row of the grid is kept by the innermost scope for it.
    static bool Kept(const vcl::TStringGrid& grid, int row);

private:
    const vcl::TStringGrid& grid_;
    const THeldValues& rows_;
    TKeptRows* outer_;
};

bool CheckGridFloatColumn(vcl::TStringGrid& grid, int col, const AnsiString& message, double upper, double lower);
bool CheckGridPercentColumn(vcl::TStringGrid& grid, int col, double upper, double lower);
bool CheckGridAmountColumn(vcl::TStringGrid& grid, int col);
bool CheckGridIntColumn(vcl::TStringGrid& grid, int col, const AnsiString& message);
bool CheckGridInt64Column(vcl::TStringGrid& grid, int col, const AnsiString& message);
bool CheckGridTermColumn(vcl::TStringGrid& grid, int col);
bool CheckGridValueColumn(vcl::TStringGrid& grid, int col);
// The refusal of a list of classes holding one the check does not take, in
// the one wording each check that refuses it tells: the class, then the list.
AnsiString UnknownClassInListText(const AnsiString& code, const AnsiString& list);
bool CheckGridClassColumn(vcl::TStringGrid& grid, int col, bool noSort, bool allAllowed, const TClassCheck& check);
// The same, the check asked with the key of the code's row (its first cell):
// a code may pass in one row and not in another.
using TRowClassCheck = std::function<bool(const AnsiString& key, const AnsiString& code)>;
bool CheckGridClassColumnByRow(vcl::TStringGrid& grid, int col, bool noSort, bool allAllowed,
                               const TRowClassCheck& check);
bool CheckGridTextColumn(vcl::TStringGrid& grid, int col, int maximumLength, bool required);
bool CheckGridCode12Column(vcl::TStringGrid& grid, int col);
bool CheckGridCode12ColumnB(vcl::TStringGrid& grid, int col);
bool CheckGridCode4Column(vcl::TStringGrid& grid, int col);
bool CheckGridLimitKindColumn(vcl::TStringGrid& grid, int col);
bool CheckGridNotEmptyColumn(vcl::TStringGrid& grid, int col);
// The row of the first item seen twice in the column's comma lists (-1
// when none); text: every repeat, joined with ",".
int FindRepeatedListEntry(const vcl::TStringGrid& grid, int col, bool stopAtFirst, AnsiString& text);
// The first cell of the column (title included) equal to the text, case
// ignored; -1 when none, for a missing grid or a column outside it.
int FindGridRowText(const vcl::TStringGrid* grid, int col, const AnsiString& text);
bool FindGridDuplicate(const vcl::TStringGrid& grid, int row, const AnsiString& text);

bool CheckMinClientAssetsGrid(vcl::TStringGrid& grid, char delimiter);
bool CheckOptionOrderRestrictions(vcl::TStringGrid& grid);
// The class check is asked with the grid row of the class: a class may pass
// in one row (the one the file gave it in) and not in another.
using TGridRowClassCheck = std::function<bool(int row, const AnsiString& code)>;
// A row of minimum quantities: each class of its first cell known to the check,
// its quantity a whole number of at least 0, its interval and count such a
// number or left out; a row without a class is none. The first fault is told
// (showMessages) with the words the page's store uses, the editor opened on
// its cell. The grid: every row in turn.
bool CheckMinOrderQuantityRow(vcl::TStringGrid& grid, int row, bool showMessages, const TGridRowClassCheck& check);
bool CheckMinOrderQuantityGrid(vcl::TStringGrid& grid, bool showMessages, const TGridRowClassCheck& check);
bool CheckCurrencyGrid(vcl::TStringGrid& grid);

// ------------------------------------------------------ control utilities

// Font window text or grey; an edit's background window or button face.
// Memos, grids, list boxes and the like always take the state; edits,
// combos, check boxes, radio groups and buttons when setState is true;
// containers pass the call to their children.
void SetControlEnabled(vcl::TControl& control, bool enabled, bool setState);
void ShowTextInMemo(const AnsiString& text, vcl::TMemo& memo);

// The client page's commission controls; any may be null.
struct TClientTypeControls
{
    vcl::TControl* brokerLabel = nullptr;
    vcl::TControl* brokerEdit = nullptr;
    vcl::TControl* tradeLabel = nullptr;
    vcl::TControl* tradeEdit = nullptr;
    vcl::TControl* lotLabel = nullptr;
    vcl::TControl* lotEdit = nullptr;
    vcl::TControl* oneSecLabel = nullptr;
    vcl::TControl* oneSecEdit = nullptr;
    vcl::TControl* planLabel = nullptr;
    vcl::TControl* planCombo = nullptr;
    vcl::TControl* scalePanel = nullptr;
    vcl::TControl* byClassPanel = nullptr;
    vcl::TControl* repoLabel = nullptr;
    vcl::TControl* repoEdit = nullptr;
    vcl::TControl* maxValueLabel = nullptr;
    vcl::TControl* maxValueEdit = nullptr;
    vcl::TControl* ignoreUserCommission = nullptr;
    vcl::TControl* otherLabel = nullptr;
    vcl::TControl* otherEdit = nullptr;
    vcl::TControl* extra = nullptr; // cleared with the commission fields
};
void ShowClientTypeControls(const TClientTypeControls& controls, bool readOnly, int commissionType);

// ----------------------------------------------------- panels and rows

void SetCheckBoxTriState(vcl::TCheckBox& box, int value);
void ShowCommissionScaleSettings(const TCommissionScaleSettings* settings, vcl::TEdit& minimum, vcl::TEdit& maximum,
                                 vcl::TCheckBox* repoTerm, vcl::TCheckBox& fromPrice, vcl::TEdit& trade,
                                 vcl::TEdit& turnover);
// Null when every value was taken; else the edit whose text is bad.
vcl::TEdit* ReadCommissionScaleSettings(TCommissionScaleSettings& settings, vcl::TEdit& minimum, vcl::TEdit& maximum,
                                        vcl::TCheckBox* repoTerm, vcl::TCheckBox& fromPrice, vcl::TEdit& trade,
                                        vcl::TEdit& turnover);
void FillBrokerCommissionCombo(vcl::TComboBox& combo, const TOwnedList<TTariffPlan>& plans, const TTariffPlan* current);
// Raise vcl::EInvalidArgument with the message of the bad cell.
void ReadSecurityWeightRow(const vcl::TStringGrid& grid, int row, TSecurityWeight& weight);
void ReadSecurityDiscountRow(const vcl::TStringGrid& grid, const vcl::TComboBox& comboA, const vcl::TComboBox& comboB,
                             TSecurityDiscounts& discount, int row);
void ShowValueWithUnit(const AnsiString& unit, vcl::TEdit& valueEdit, vcl::TEdit& unitEdit, vcl::TComboBox& unitCombo,
                       double value);
void EnableLossLimitEdit(vcl::TControl& label, vcl::TEdit& edit, const vcl::TComboBox& unitCombo);

} // namespace scrivel
