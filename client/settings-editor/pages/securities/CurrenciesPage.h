// The currencies page: whether money positions are kept in several
// currencies, the currencies that may replace each main currency, the
// clients that do without it and the classes whose settlement currency
// counts. One frame the editing window places on its sheet
// (MountCurrenciesPage); it owns its loader, FillCurrenciesPage.
//
// The switch is stored when clicked (the two panels follow it, their data
// kept), the client list when its memo is left, the class list when its
// panel is left (a repeated class refused with its message); the
// replacement currencies are the frame's.
//
// Threads: the window thread only.
#pragma once

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "pages/VolumePageKeys.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TCurrenciesPage : public TNodePage<17>
{
public:
    explicit TCurrenciesPage(vcl::TComponent* owner);

    void FillCurrenciesPage();

#include "pages/PageRowsAsFields.h"
#include "pages/securities/CurrenciesPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/securities/CurrenciesPageHandlers.def"
#include "pages/PageHandlersEnd.h"
#include "pages/PageFramesAsFields.h"
#include "pages/securities/CurrenciesPageFrames.def"

private:
    void EnablePanels(bool enabled);

    TSemicolonGuards guards_;
};

TCurrenciesPage* MountCurrenciesPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
