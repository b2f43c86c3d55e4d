// The derivatives operations page: the switches of the derivatives
// calculation, expiry control, the derivatives firms with the client codes
// of each firm, class lists, the clearing schedule, the portfolio-value
// parts and the spot assets of the base assets. One frame the editing
// window places on its derivatives sheet (MountDerivativesPage).
//
// Every value is stored into the settings model when its control or group
// is left (a check box when clicked); a value that fails its check shows
// one message, is not stored, and the focus goes back to it.
//
// Threads: the window thread only.
#pragma once

#include <map>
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

class TGridFrame;
struct TFutFirmEntry;
class TFastDEClientFutTrdAcc;

class TDerivativesPage : public TNodePage<16>
{
public:
    explicit TDerivativesPage(vcl::TComponent* owner);
    ~TDerivativesPage() override;

    void Bind(TOptDealer& model);
    // The page's loader: shows the model; the firm's row is selected, with
    // none given (or not listed) the host's main derivatives firm's.
    void FillDerivativesPage(const TFutFirmEntry* firm = nullptr);

#define DERIVATIVES_SWITCH(box, field, left, top, width, captionRu, captionEn) vcl::TCheckBox* box = nullptr;
#include "pages/securities/DerivativesSwitches.def"
#include "pages/PageRowsAsFields.h"
#include "pages/securities/DerivativesPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/securities/DerivativesPageHandlers.def"
#include "pages/PageHandlersEnd.h"

    // The embedded frames, null where the editor has no such frame.
#include "pages/PageFramesAsFields.h"
#include "pages/securities/DerivativesPageFrames.def"

    // The client codes of the selected firm; null on the title row.
    TFastDEClientFutTrdAcc* CurrentFutClientCodes = nullptr;
    // Whether the firm's client codes were edited in this session.
    bool FirmCodesChanged(const TFutFirmEntry* firm) const;

private:
    void FillFirmGrid(const TFutFirmEntry* firm);
    void BindFirmRow(int row);
    void FillBaseAssets();
    TFutFirmEntry* FirmOfRow(int row) const;

    // Kept apart from the firm records: their own flag says which firm the
    // main section names, and an edit must not change that.
    std::map<const TFutFirmEntry*, bool> changed_;
};

// Makes the derivatives page on the sheet (owned by it, filling it), binds
// it to the model and fills it.
TDerivativesPage* MountDerivativesPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
