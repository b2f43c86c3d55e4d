// The grids of order price limits by class or by security: three columns
// (code, deviation in percent, kind of the centre price) or two (without
// the kind). The price-limit page, the client page and the template page
// show their lists in them and take a grid back only when every row reads.
// The client page and the template page show a record's lists on sheets of
// the same kinds, each with its centre-price combo (TRecordPriceSheet).
//
// Threads: the window thread only.
#pragma once

#include <functional>

#include "model/DealerEditorTypes.h"
#include "vcl/ComCtrls.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TfrmMiddlePrice;

// The grid one row longer than the list. Without rows the header reads
// "<no classes>" or "<no security>" and its other cells are empty; with
// rows the first is the fixed title row and row r shows the r-th record:
// the code, the deviation in its shortest text and, in a third column,
// the kind's text with the kind + 1 as the cell's integer (0 the default).
// A null list shows as empty.
void FillPriceLimitGrid(vcl::TStringGrid& grid, const TPriceLimitList* list, bool classRows);

// What a collection does around its check.
struct TPriceLimitCollectHooks
{
    // The option-tree node a failure selects; -1: the order-price node of
    // the window's variant (19, 31 for the soft one).
    int failureNode = -1;
    // Refills the page after the list was replaced; none: nothing.
    std::function<void()> reload;
};

// Reads the grid back into the list. Rows with a blank code are skipped, a
// code is cut to 20 characters; with class rows a code must be a class the
// host knows. The first fault (a deviation that is no number, an unknown
// class, a repeated code) shows its message, selects the failure node,
// puts the user on the faulty cell with its editor open (a failing
// deviation column also brings the sheet to the front) and leaves the list
// and the grid's texts as they were: false. Otherwise the list becomes the
// grid's rows sorted by code, the page is refilled and the grid's selected
// row kept: true.
bool CollectPriceLimitGrid(vcl::TStringGrid& grid, vcl::TTabSheet* sheet, TPriceLimitList& list, bool classRows,
                           const TPriceLimitCollectHooks& hooks = {});

// The add button of a price-limit frame: the deviation column must read
// first; then the user picks a class (class rows) or types a class or
// security code, and a code that is not blank is added as the frame's new
// row. A grid that does not read or a blank code adds nothing.
void AddPriceLimitRow(TfrmMiddlePrice& frame, bool classRows, vcl::TObject* sender);

// A client's or template's price-limit list of a kind: 0 by class, 1 by
// instrument, 2 and 3 the same for clients using credit, 4 and 5 the soft
// ones by class and by instrument (templates only); null without a record.
TPriceLimitList* RecordPriceLimitList(TDEClient* record, int kind);
// The same list to be shown: a record that has none reads an empty one.
const TPriceLimitList* RecordPriceLimitList(const TDEClient* record, int kind);
// The centre-price choices of a kind's combo: the theoretical price only
// for class rows.
void FillMiddlePriceChoices(vcl::TComboBox& combo, bool classRows);
// The combo shows the record's centre price of the kind; nothing selected
// without a record.
void ShowRecordMiddlePrice(vcl::TComboBox& combo, const TDEClient* record, int kind);
// The combo's item stored as the record's centre price of the kind.
void StoreRecordMiddlePrice(TDEClient& record, int kind, int item);

// One of a page's price-limit sheets: the kind, its centre-price combo, its
// frame (null until placed, taken by the row's instance name), the sheet it
// stands on and whether its rows are classes.
template <class Page>
struct TRecordPriceSheet
{
    int kind;
    vcl::TComboBox* Page::*combo;
    TfrmMiddlePrice* Page::*frame;
    vcl::TTabSheet* Page::*sheet;
    bool classRows;
    const char* instance;
};

// The sheet whose control, as pick finds it on the page (its combo, its
// frame, a button of the frame), is sender; null for none.
template <class Page, class Sheets, class Pick>
const TRecordPriceSheet<Page>* PriceSheetOf(const Page& page, const Sheets& sheets, const vcl::TObject* sender,
                                            Pick pick)
{
    for (const TRecordPriceSheet<Page>& s : sheets)
        if (sender != nullptr && pick(page, s) == sender)
            return &s;
    return nullptr;
}

} // namespace scrivel
