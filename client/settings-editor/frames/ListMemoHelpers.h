// The routines of the lists of codes that carry a second list (a class and
// its allowed securities, a security and its classes, with a side and a
// term), shown as a one-column grid beside a memo and an all-or-list radio
// group. The caller (a page of the main window, or a dialog) owns the list
// and its changed flag; the grid shows record r - 1 in data row r. Every
// check reports its first failure through ShowMessage, puts the user on the
// grid and answers false.
#pragma once

#include <memory>

#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "model/Indexes.h"
#include "model/SectionRecords.h"
#include "text/HeldValues.h"
#include "vcl/ComCtrls.h"

namespace scrivel
{

using TAllowedSecurityList = TOwnedList<TAllowedSecurity>;
using TSideTermList = TOwnedList<TSecuritySideTermAndClassCodes>;

// ---------------------------------------------------- sorting and refilling

// Sorts by class code and trading account, writes column 0, one fixed row
// while there are records, and selects column 0 of the followed record's
// row (none: the current row's record; row 1 when it is gone); the editor
// closes.
void ResortSecurityGrid(vcl::TStringGrid& grid, TAllowedSecurityList& list, const TAllowedSecurity* follow);
void ResortSideTermGrid(vcl::TStringGrid& grid, TSideTermList& list, const TSecuritySideTermAndClassCodes* follow);
// Column 0 of the side-term records in list order, selecting the followed
// record's row (none: row 1).
void FillInstrumentsGrid(vcl::TStringGrid& grid, const TSideTermList& list,
                         const TSecuritySideTermAndClassCodes* follow);
// Drops the records whose code is blank and writes column 0 again, keeping
// the current record selected (row 1 when it was dropped).
void RefillCodeGridAfterEdit(vcl::TStringGrid& grid, TAllowedSecurityList& list);
void TagsGridExit(vcl::TStringGrid& grid, TOwnedList<TBoardTag>& list);
// The strings become the column-0 texts of the data rows (made when
// absent); the grid is written again from them with the title "Классы".
void GridColumnToStrings(vcl::TStringGrid& grid, std::unique_ptr<vcl::TStringList>& strings);

// ------------------------------------ a client's or template's securities
// The list belongs to the entry (a client or template of the composite
// index); before it is changed the entry gets the settings objects of its
// own it lacks (kept in the library's two indexes, with the library's
// commission-scale flag). kind 1: the rows are classes, 0: trading
// accounts.

// Completes the entry, then as ResortSecurityGrid; the title cell names
// the kind while there are records, else holds its placeholder.
void StoreAllowedSecurity(TFastDEClientGeneral& general, TFastDEClientComisScale& scale, const TAllowedSecurity* follow,
                          TDEClientCompositeItem* entry, vcl::TStringGrid& grid, TAllowedSecurityList& list,
                          bool useCommissionScale, int kind);
// Completes the entry, drops the records whose code is blank and writes
// column 0 again, the current record kept selected (row 1 when it was
// dropped) in the current column.
void RefillAllowedSecuritiesGrid(vcl::TStringGrid& grid, TDEClientCompositeItem* entry, TAllowedSecurityList& list,
                                 TFastDEClientGeneral& general, TFastDEClientComisScale& scale,
                                 bool useCommissionScale);
// The grid's select-cell event: with the changed flag set it is cleared,
// the list stored and re-sorted following the entered row's record, and
// the grid's own move refused (the refill selected the row); the memo
// shows the current (or entered) record's instruments, or is emptied and
// disabled when there is none.
void AllowedSecuritiesGridSelect(vcl::TStringGrid& grid, vcl::TMemo& memo, TDEClientCompositeItem* entry, bool& changed,
                                 TFastDEClientGeneral& general, TFastDEClientComisScale& scale, bool useCommissionScale,
                                 int row, TAllowedSecurityList& list, bool& canSelect, int kind);
// Leaving the grid: with the changed flag set it is cleared, the list
// stored and re-sorted following the current record, whose instruments the
// memo shows (disabled when no data row is current).
void AllowedSecuritiesGridExit(vcl::TStringGrid& grid, vcl::TMemo& memo, bool& changed, TDEClientCompositeItem* entry,
                               TFastDEClientGeneral& general, TFastDEClientComisScale& scale, bool useCommissionScale,
                               TAllowedSecurityList& list, int kind);

// --------------------------------------------------------- adding, deleting

// Asks a code (a security through the input box, else the host's class
// picker, or the new-class dialog when newClass), adds a record with the
// flag 1 and selects it, the radio group on "list" and the memo emptied and
// focused: 1. An empty code, or a code already listed when repeats are not
// allowed (that row is selected), answers 0.
int AddSecurityToGridList(TAllowedSecurityList& list, vcl::TStringGrid& grid, vcl::TMemo& memo, vcl::TRadioGroup* radio,
                          bool askSecurity, bool newClass, bool repeatsAllowed);
// After Yes, removes the current row's record (and what held kept of it,
// ForgetSecurityRow); the first data row is selected when the deleted row
// was row 1 or 2, else the row above. 1 when deleted.
int DeleteGridListItem(TAllowedSecurityList& list, vcl::TStringGrid& grid, vcl::TWinControl* deleteButton,
                       THeldValues* held = nullptr);
bool ClassesSideTermAdd(TSideTermList& list, TfrmClassesSideTermWithAllSecurs& frame);
int ClassesWithAllSecursAdd(TSideTermList& list, vcl::TStringGrid& grid, vcl::TMemo& memo, vcl::TRadioGroup& listRadio,
                            vcl::TRadioGroup& sideRadio);
bool ClassesSideTermDelete(TSideTermList& list, TfrmClassesSideTermWithAllSecurs& frame);
bool ClassesWithAllSecursDelete(TSideTermList& list, TClassesMemoFrame& frame);

// -------------------------------------------- entering rows and storing

// The grid's select-cell event for the row being entered: with the changed
// flag set it is cleared and the list re-sorted following that row's
// record; the record of the current row is then shown (memo, radio group,
// the optional flag radio group).
void ClassesWithSecuritiesSelectRow(TClassesMemoFrame& frame, TAllowedSecurityList& list, int row, bool maySelect,
                                    bool& changed, vcl::TRadioGroup* secondRadio);
void ClassesSideTermSelectRow(TfrmClassesSideTermWithAllSecurs& frame, TSideTermList& list, int row, bool maySelect,
                              bool& changed);
void ClassesWithAllSecursSelectRow(TClassesMemoFrame& frame, TSideTermList& list, int row, bool maySelect,
                                   bool& changed, vcl::TRadioGroup& sideRadio);
// With a data row current: the flag set; the first item empties and
// disables the memo, the second enables it.
void ClassesWithSecuritiesRadioClick(TClassesMemoFrame& frame, bool& changed);
void ClassesSideTermRadioClick(TfrmClassesSideTermWithAllSecurs& frame, bool& changed);
void RadioMemoEnable(vcl::TRadioGroup& radio, vcl::TMemo& memo);
// When asked and a data row is current: "<ALL>" for the first item, the
// memo's text for the second; nothing when they still show the record's
// list (ShowsRecordList).
void ClassesWithSecuritiesStoreRow(TClassesMemoFrame& frame, bool store, TAllowedSecurityList& list);
// Whether the radio group and the memo still show the record's list as
// entering its row showed it: the person changed nothing there, and the
// list stays as it is (as the file gave it, repeats, blanks and order).
bool ShowsRecordList(const TClassesMemoFrame& frame, const TAllowedSecurity& record);
// The classes become "<ALL>" (first item) or empty (second item).
void ClassesSideTermStoreRadio(TClassesMemoFrame& frame, bool store, TSideTermList& list);
void ClassesWithAllSecursStoreRadio(TClassesMemoFrame& frame, bool store, TSideTermList& list);
// "<ALL>" for the first item, the memo normalised for the second (the text
// left as it stands while the memo still shows it, ShowsHeldList).
void RadioMemoToList(AnsiString& text, const vcl::TRadioGroup& radio, const vcl::TMemo& memo);
// Row below 1: the memo emptied and disabled; else the record's list as one
// line.
void ShowRowInstruments(int row, vcl::TMemo& memo, const TAllowedSecurityList& list);

// ----------------------------------------------------------------- checks

// What a list of codes and their lists was bound as: each code, and each
// row (HeldRow of the code and its list).
THeldValues HeldSecurities(const TAllowedSecurityList& list);
// What such a list held of a record that leaves it (its code and its row),
// so that a record added again with the code holds nothing.
void ForgetSecurityRow(THeldValues& held, const TAllowedSecurity& record);
// Before the page is left: unknown classes (rows that are classes),
// repeated codes, empty lists; a class or a row held (the file gave it)
// passes as read. With a tree, the page's node is selected on a failure.
// True when the list passed.
bool ClassesWithSecuritiesCheck(TClassesMemoFrame& frame, TAllowedSecurityList& list, bool& changed,
                                vcl::TTreeView* tree, bool rowsAreSecurities, int nodeIndex,
                                const THeldValues& held = THeldValues());
bool ClassesWithSecuritiesCheckSecurities(TClassesMemoFrame& frame, TAllowedSecurityList& list, bool& changed);
bool ClassesSideTermCheck(TClassesMemoFrame& frame, TSideTermList& list, bool& changed);
bool ClassesWithAllSecursCheck(TClassesMemoFrame& frame, vcl::TRadioGroup& radio, TSideTermList& list, bool& changed);

} // namespace scrivel
