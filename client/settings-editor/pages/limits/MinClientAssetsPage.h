// The minimum-client-assets page: whether the minimum size of a client's
// assets is checked, and that size per client. One frame the editing
// window places on its sheet (MountMinClientAssetsPage).
//
// The switch is stored when clicked; the grid is taken into the model when
// its panel is left, only when every value reads and no client repeats
// (else one message, the offending cell opened and the model unchanged).
//
// Threads: the window thread only.
#pragma once

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "pages/VolumePageKeys.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TMinClientAssetsPage : public TNodePage<26>
{
public:
    explicit TMinClientAssetsPage(vcl::TComponent* owner);

    // The page's loader: shows the model.
    void FillMinClientAssetsPage();

#include "pages/PageRowsAsFields.h"
#include "pages/limits/MinClientAssetsPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/limits/MinClientAssetsPageHandlers.def"
#include "pages/PageHandlersEnd.h"

private:
    TSemicolonGuards guards_;
};

TMinClientAssetsPage* MountMinClientAssetsPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
