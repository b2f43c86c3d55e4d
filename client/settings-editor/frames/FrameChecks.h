// The exit checks of the class-value and limit-kind frames: each checks every row of the
// frame's grid, builds a new list from it and, only when nothing failed,
// replaces the bound list with it, sorts it and fills the grid again. The
// first failure is reported (ShowMessage) with the user taken to the
// offending cell: the cell current, the page's node of the option tree
// selected, the grid focused and its editor open; the bound list is then
// left as it was. Each answers whether the grid passed.
#pragma once

#include "frames/classes/ClassValueFrames.h"
#include "frames/lists/LimitKindFrames.h"
#include "model/SectionRecords.h"
#include "vcl/ComCtrls.h"

namespace scrivel
{

// checkRepeats: a class in two rows is refused; fillMode 2 shows negative
// values empty after the refill.
bool ClassValueFrameCheck(TfrmTableClassAndValue& frame, TOwnedList<TClassValueLine>& list, vcl::TTreeView* tree,
                          int nodeIndex, bool checkRepeats, int fillMode);
bool ClassValueCurrFrameCheck(TfrmTableClassValueAndCurr& frame, TOwnedList<TClassValueLine>& list,
                              vcl::TTreeView* tree, int nodeIndex, bool checkRepeats);
bool LimitKindClassesFrameCheck(TfrmLimitKindAndClasses& frame, TOwnedList<TLimitKindClasses>& list,
                                vcl::TTreeView* tree, int nodeIndex);
bool LimitKindClassesSettleCodesFrameCheck(TfrmLimitKindAndClassesAndSettleCodes& frame,
                                           TOwnedList<TLimitKindSettleCodes>& list, vcl::TTreeView* tree,
                                           int nodeIndex);
// allowedKinds: a comma list of the limit-kind numbers an instrument row
// may take, unless skipAllowed.
bool LimitKindInstrumentsFrameCheck(TfrmLimitKindAndClasses& frame, TOwnedList<TLimitKindClasses>& list,
                                    const AnsiString& allowedKinds, bool skipAllowed, vcl::TTreeView* tree,
                                    int nodeIndex);

} // namespace scrivel
