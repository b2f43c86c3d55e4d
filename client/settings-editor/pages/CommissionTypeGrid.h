// The grids of commission types by class or group of instruments: column 0
// the class or group, column 1 the type (its combo index as the cell's
// object), columns 2 and 3 the values. Kind 1 holds the broker's and the
// templates' rates (the second value for the capped and daily types), kind
// 2 the voice-trade rates (a volume percent and a rate per instruction).
// Shared by the clients, broker-commission, template and user pages.
//
// Threads: the window thread only.
#pragma once

#include "model/DealerEditorTypes.h"
#include "vcl/ComCtrls.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

void SetComisTypeGridTitles(vcl::TStringGrid& grid, int kind);
// A row per record; the titles of the kind.
void FillComisTypeGrid(vcl::TStringGrid& grid, const TOwnedList<TClassCommissionRate>& list, int kind);
// Reads the grid back: every code a known class or group of instruments,
// every value a number, no code twice. The first fault shows its message,
// brings the sheet to the front and opens the faulty cell; the list is
// kept: false. Otherwise the list becomes the rows sorted by code, then
// type: true.
bool StoreComisTypeGrid(vcl::TStringGrid& grid, vcl::TTabSheet* sheet, TOwnedList<TClassCommissionRate>& list,
                        int kind);
// The add button of a kind-1 grid: the values must read first; then a
// class or group is asked and, when not blank, added as a row of the
// combo's current type, the titles of kind 1 set anew.
void AddComisTypeRow(vcl::TStringGrid& grid, vcl::TComboBox& types,
                     const TOwnedList<TDEGroupsOfInstrumentsItem>& groups);

// A row per tag under the title "Теги", or the lone "<нет тегов>" row.
void FillTagRows(vcl::TStringGrid& grid, const TOwnedList<TCodeList>& list);

// The tags of a tag-with-classes list (one grid row per tag, its classes in
// the memo). Add asks for a tag (cut to maxLength when not 0), appends it
// with no classes, sorts the list by tag, refills the grid when asked,
// selects the new row and opens the memo. Delete asks first; the row above
// the deleted one is selected (rows 1 and 2 select row 1). Either sets
// changed. True when the list changed.
bool AddSettleTag(TOwnedList<TCodeList>& list, vcl::TStringGrid& grid, bool refill, int maxLength, bool& changed,
                  vcl::TMemo& memo);
// Add's second half for a tag asked elsewhere: the trimmed tag (cut to
// maxLength when not 0) appended and shown as Add does; false when empty.
bool InsertSettleTag(const AnsiString& tag, TOwnedList<TCodeList>& list, vcl::TStringGrid& grid, bool refill,
                     int maxLength, bool& changed, vcl::TMemo& memo);
bool DeleteSettleTag(TOwnedList<TCodeList>& list, vcl::TStringGrid& grid, bool& changed,
                     vcl::TWinControl* deleteButton);

} // namespace scrivel
