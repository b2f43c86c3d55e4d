// The sub-brokers page: the sub-brokers with their sub-clients and global
// limit options, the additional sub-client code delimiter, and the two code
// tables of the global limits (informational, and by trading-account
// prefix). One frame the editing window places on its sub-brokers sheet
// (MountSubBrokersPage).
//
// A sub-broker's values are stored when their control is left; leaving the
// sub-broker panel puts the list in order and refuses a repeated code; the
// code tables are taken over when their panels are left.
//
// Threads: the window thread only.
#pragma once

#include <string>

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TfrmTableTwoClientCodes;

class TSubBrokersPage : public TNodePage<9>
{
public:
    explicit TSubBrokersPage(vcl::TComponent* owner);

    // The page's loader: shows the model.
    void FillSubBrokersPage();

#include "pages/PageRowsAsFields.h"
#include "pages/clients/SubBrokersPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/clients/SubBrokersPageHandlers.def"
#include "pages/PageHandlersEnd.h"
#include "pages/PageFramesAsFields.h"
#include "pages/clients/SubBrokersPageFrames.def"

private:
    // The selected sub-broker's record, null on the title row.
    TSubBrokerData* Selected() const;
    void FillGrid(const TSubBrokerData* select);
    void ShowRecord(const TSubBrokerData* record);
    void AddCode(TfrmTableTwoClientCodes& frame, const AnsiString& prompt, const AnsiString& exists);
    void DeleteCode(TfrmTableTwoClientCodes& frame);
    bool TakeCodes(TfrmTableTwoClientCodes& frame, TOwnedList<TTwoStringsItem>& list);

    bool changed_ = false;
};

TSubBrokersPage* MountSubBrokersPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
