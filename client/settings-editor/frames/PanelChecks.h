// The checks the main window runs when the user leaves a restriction,
// board-tag or limit panel, or adds a row to one of its frames. Each either
// accepts the grid or shows one message through the editor's ShowMessage,
// makes the offending cell current, gives the grid the focus (its cell
// editor open where the panel edits in place) and selects the page's node
// of the option tree again, so that the page stays in view. A refused grid
// leaves the model as it was.
#pragma once

#include "model/DealerEditorTypes.h"
#include "model/SectionRecords.h"
#include "text/HeldValues.h"
#include "vcl/ComCtrls.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

// The page's node selected again through the open main window (nothing
// without a window or a node).
void SelectPageNode(vcl::TTreeNode* node);

// The allowed (or restricted-opening) securities panel: list is what the
// grid shows, one entry per data row in order. With refreshMemo set, it is
// cleared and the memo shows the current row's list afresh. Every entry's
// code must be a known class ("<ALL>" too when allowAll), and no value may
// repeat in the grid's first column.
bool CheckAllowedSecuritiesPanel(bool& refreshMemo, vcl::TMemo& memo, vcl::TStringGrid& grid, bool allowAll,
                                 vcl::TTreeNode* node, const TOwnedList<TAllowedSecurity>& list);

// Two restrictions of one security overlap when their periods are the same
// and their trading accounts meet: a list of accounts meets a list that
// shares one of them; no accounts meets only no accounts. Absent entries
// never overlap.
bool RestrictionsOverlap(const TAllowedSecurity* a, const TAllowedSecurity* b);
// The later entry of the first overlapping pair (entries taken in order,
// each against the ones after it); -1 when none or without a list.
int FindOverlappingRestriction(const TOwnedList<TAllowedSecurity>* list);
// Whether another entry overlaps the one at index (false for an index
// outside the list or without a list).
bool HasOverlappingRestriction(const TOwnedList<TAllowedSecurity>* list, int index);
// The restricted securities panel: refreshMemo as above; no two entries
// may overlap.
bool CheckRestrictSecurityDuplicates(bool& refreshMemo, vcl::TMemo& memo, vcl::TStringGrid& grid, vcl::TTreeNode* node,
                                     const TOwnedList<TAllowedSecurity>& list);

// What a grid of keys and their class lists (a board's tags, a currency's or
// a rate level's classes) was filled with from the tags the settings hold:
// each tag's row (HeldRow of key and classes) and each of its classes in the
// row of its key (HoldItemsOf).
THeldValues HeldTags(const TOwnedList<TBoardTag>& tags);
// The class list a row of such a grid gives its tag: the cell as it stands
// for a row held (the file gave it: a class twice or out of order stays as
// read), else the row's classes as taken (sorted, each once), joined.
AnsiString TakenTagClasses(const THeldValues& held, const AnsiString& key, const AnsiString& cell,
                           const vcl::TStrings& classes);
// A board-tag grid (board, class list) taken back into tags, sorted by
// board, only when every filled row has a list of known classes and no
// board repeats; a row the tags held as it stands (an empty list, a class
// the host does not know) passes as read. Rows without a board are dropped
// silently.
bool CheckBoardTagPanel(vcl::TStringGrid& grid, vcl::TTreeNode* node, TOwnedList<TBoardTag>& tags);

// The counterparty-limits frame's row check: three filled columns in every
// row and no firm code (column 0) twice. The grid's Tag is 1 while it runs.
bool CheckCounterpartyLimitsGrid(vcl::TStringGrid& grid);

// The non-competitive-bid-share frame's check before a row is added: class
// (column 0) and share (column 2, a percentage of at most 100) filled; each
// row's instruments (column 1) rewritten sorted and each once, as if typed;
// no class and instrument pair twice. The grid's Tag is 1 while it runs.
bool CheckClassInstrumentShareGrid(vcl::TStringGrid& grid);

// The Add buttons of the class-commission grids ask whether a class or a
// group of instruments is added: a class through the host's class picker,
// a group through the picker of the groups. The code or the group's name;
// empty when the question or the picker was cancelled.
AnsiString AskClassOrGroup(const TOwnedList<TDEGroupsOfInstrumentsItem>& groups);

} // namespace scrivel
