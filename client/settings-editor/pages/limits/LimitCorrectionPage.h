// The limit correction page: three switches of what a correction entered
// for a limit not yet created does. Each box stores its state into the
// settings model when clicked; nothing is checked.
//
// Threads: the window thread only.
#pragma once

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TLimitCorrectionPage : public TNodePage<20>
{
public:
    explicit TLimitCorrectionPage(vcl::TComponent* owner);

    // The page's loader: the boxes show the model.
    void FillLimitCorrectionPage();

#include "pages/PageRowsAsFields.h"
#include "pages/limits/LimitCorrectionPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/limits/LimitCorrectionPageHandlers.def"
#include "pages/PageHandlersEnd.h"
};

// Makes the page on the sheet (owned by it, filling it), binds it to the
// model and fills it.
TLimitCorrectionPage* MountLimitCorrectionPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
