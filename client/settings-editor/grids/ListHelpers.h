// The small routines the main window and the frames share to show the
// model's lists in string grids, to take grid contents back, to show or
// hide tab sheets and to hand records between lists. They keep no state.
//
// A filler sets the row count to the records plus one title row (one row
// for an absent or empty list), makes the first row fixed when there is a
// data row and writes one record per row in list order.
#pragma once

#include <memory>

#include "grids/GridUtils.h"
#include "model/DealerEditorTypes.h"
#include "model/RecordList.h"
#include "model/SectionRecords.h"
#include "vcl/ComCtrls.h"
#include "vcl/Grids.h"

namespace scrivel
{

// ---------------------------------------------------------------- fillers

// Class, instruments, quantity, interval and order count (the last two
// empty when not set).
void FillMinOrderQuantityGrid(vcl::TStringGrid& grid, const TOwnedList<TMinOrderQuantityInSetTime>* list);
// One line a row under the title.
void FillStringsGrid(vcl::TStringGrid& grid, const vcl::TStrings* list, const AnsiString& title);
// Limit classes, limit and warning percents (empty when not set), the
// valuation class; without records "<no classes>" stands alone in row 0.
void FillClassTwoValuesFrame(TClassGridFrame& frame, const TOwnedList<TRestOrdVolumeByAvgTurnover>* list);
// The records' codes under "Securities"; the row of record is selected,
// else the current row kept within the rows (row 1 when no data row was
// current, row 0 for an empty list), column 0, the cell editor closed.
void FillInstrumentsGrid(vcl::TStringGrid& grid, const TOwnedList<TAllowedSecurity>* list,
                         const TAllowedSecurity* record);
void FillInstrumentsGrid(vcl::TStringGrid& grid, const TOwnedList<TSecuritySideTermAndClassCodes>* list,
                         const TSecuritySideTermAndClassCodes* record);
// Key and value of each pair under the two titles; column 0 selected and,
// with selectRow, row 1 (row 0 without records).
void FillTwoColumnGrid(vcl::TStringGrid& grid, const TOwnedList<TBoardTag>* list, bool selectRow,
                       const AnsiString& secondTitle, const AnsiString& firstTitle);
// The titles of the futures price limits alone, no fixed column.
void SetCreditLagFutPriceTitles(vcl::TStringGrid& grid);

// ------------------------------------------------------------ grid contents

// The column-0 texts of the data rows in place of the list's lines
// (nothing without a list).
void GridColumnToList(const vcl::TStringGrid& grid, vcl::TStrings* list);
// The sheet's tab shown or hidden, its controls enabled or greyed with it.
void ShowTabSheet(vcl::TTabSheet& sheet, bool visible);

// ----------------------------------------------------------- list records

// The records of the list in variable moved into list (its own records
// freed first, the order kept); variable is empty after.
template <class T>
void TakeOverList(TOwnedList<T>& list, std::unique_ptr<TOwnedList<T>>& variable)
{
    list.clear();
    if (variable)
    {
        for (auto& record : *variable)
        {
            list.push_back(std::move(record));
        }
    }
    variable.reset();
}
// Every record freed, its slot emptied first, then the list emptied.
template <class T>
void FreeListItemsNil(TOwnedList<T>& list)
{
    for (auto& record : list)
    {
        std::unique_ptr<T> freed = std::move(record);
    }
    list.clear();
}

// A class-list entry: a sorted list of classes, each once, and its three
// numbers 0.
std::unique_ptr<TMaxSettleDateByAssetType> NewClassListEntry();
// By the classes' whole text (case kept; an empty list is an empty text),
// then the three numbers in order.
int CompareClassListEntries(const TMaxSettleDateByAssetType* a, const TMaxSettleDateByAssetType* b);
// Two pairs by their first text, case kept.
int CompareFirstString(const TBoardTag* a, const TBoardTag* b);
int CompareFirstString(const TTwoStringsItem* a, const TTwoStringsItem* b);

// The first record whose classes and instruments are the given comma lists,
// case ignored; null when none, or when both lists are empty.
TRestOrdVolumeByAvgTurnover* FindEntryByClassesAndText(const TOwnedList<TRestOrdVolumeByAvgTurnover>& list,
                                                       const AnsiString& classes, const AnsiString& items);

// The given client codes out of the client list of the client template and
// of the commission-scale template of exactly that code.
void RemoveClientsFromTemplate(TOptDealer& dealer, const AnsiString& code, const vcl::TStrings& clients);

// Names of the entries whose list holds the value, ", " between them, in
// double quotes ("" for none).
AnsiString ListNamesContaining(const TOwnedList<TCodeList>& list, const AnsiString& value);

// ------------------------------------------------------------- codes, nodes

// The option-tree node a check selects on a page with a hard and a soft
// variant: the hard nodes 19, 24, 27 and 29 themselves in soft mode 0,
// their soft twins 31, 32, 33 and 34 in soft mode 1, -1 in another mode;
// 0 for any other node.
int SoftModeNodeIndex(int nodeIndex, int softMode);
// At most 12 characters, each one the group-code input takes (Latin
// letters of either case, digits, "-"); an empty code is valid.
bool IsValidGroupCode(const AnsiString& code);

} // namespace scrivel
