// The events of the partners-and-settle-codes frame's instances, which the
// main window forwards here with the instance, its bound list and the
// page's changed flag: showing the selected row's counterparties, side and
// term, storing what the user changes, adding and deleting, the grid's
// keys and the checks when a row or the frame is left. Every report goes
// through ShowMessage and keeps the user on the offending row or control.
#pragma once

#include "frames/lists/PartnersAndSettleCodesFrame.h"
#include "vcl/ComCtrls.h"

namespace scrivel
{

void PartnersAndSettleCodesKeyPress(TfrmPartnersAndSettleCodes& frame, bool& changed, char& key);
// Whether the row may be entered: a repeated record, then a record without
// counterparties, refuses with the offending row selected; else the row's
// record is shown.
bool PartnersAndSettleCodesSelectRow(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, int row);
void PartnersAndSettleCodesSetCell(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, int col, int row,
                                   const AnsiString& text);
void PartnersAndSettleCodesAdd(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, bool& changed);
void PartnersAndSettleCodesDelete(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, bool& changed);
// The frame's exit: blank classes, repeated records, records without
// counterparties and counterparty codes longer than 12 characters are
// reported with the page's node selected; true when the list passed.
bool PartnersAndSettleCodesExit(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, vcl::TTreeView* tree,
                                int nodeIndex);
void PartnersAndSettleCodesRadioClick(TfrmPartnersAndSettleCodes& frame, bool& changed);
void PartnersAndSettleCodesMarkChanged(TfrmPartnersAndSettleCodes& frame, bool& changed);
void PartnersAndSettleCodesCheckRow(TfrmPartnersAndSettleCodes& frame, TPartnersList& list);
void PartnersAndSettleCodesStoreRadio(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, bool& changed);
void PartnersAndSettleCodesStoreSide(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, bool& changed);
bool PartnersAndSettleCodesStoreTerm(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, bool& changed);
bool PartnersAndSettleCodesStorePartners(TfrmPartnersAndSettleCodes& frame, TPartnersList& list, bool& changed);

} // namespace scrivel
