// The commission-scale sections (the library's "CommissionScale", a client's
// or template's "cl" + code + "_CommissionScale[_Template]", the boards'
// "bd" + board + "_CommissionScale") and the board, organisation and
// clearing commission sections.
#pragma once

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// The section's rows (by threshold) and settings; the first bad line of the
// section is reported, every bad line skipped.
void ReadCommissionScaleLines(TOwnedList<TCommissionScaleRow>& rows, const AnsiString& section,
                              TCommissionScaleSettings& settings, TMemIniFile& ini);
// A section with lines gives a new entry of the code, its clients from
// "Clients"; the index stays in code order.
void ReadCommissionScaleSection(TFastDEClientComisScale& index, const AnsiString& code, const AnsiString& section,
                                TMemIniFile& ini);
// Every section named prefix + "bd" + board + "_commissionscale..." (case
// ignored) gives the board's scale.
void ReadBoardCommissionScales(const AnsiString& prefix, TOwnedList<TBoardCommissionScale>& list, TMemIniFile& ini);
bool HasBoardScale(const TOwnedList<TBoardCommissionScale>& list, const AnsiString& board);
// Every "CommissionScaleBoards_" + plan section gives a tariff plan with its
// board groups (and their "tp" + plan + "_bd..." scales).
void ReadCommissionScalePlans(TOwnedList<TTariffPlan>& list, TMemIniFile& ini);

// The order of board commissions: by code (bytes), then by side.
int CompareBoardCommissions(const TBoardComisEx* a, const TBoardComisEx* b);
// Lines code[_SIDE_B|_SIDE_S]=value; every bad line is reported and skipped.
void ReadBoardCommissionSection(TOwnedList<TBoardComisEx>& list, const AnsiString& section, const vcl::TStrings& lines);
// Records whose value is set, appended.
void WriteBoardCommissionSection(const TOwnedList<TBoardComisEx>& list, const AnsiString& section, TMemIniFile& ini);

} // namespace scrivel
