// The loss-limit panel the client's and the template's leverage settings
// share: a value, a style (percent or currency) and the currency.
#pragma once

#include "model/DealerEditorTypes.h"
#include "resources/Texts.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

struct TLossLimitControls
{
    vcl::TEdit& value;
    vcl::TComboBox& style; // item 1: in a currency
    vcl::TEdit& currency;
    // The messages: the value is not a number; the currency style with no
    // currency given.
    TextId badValue;
    TextId noCurrency;
    // The currency edit shows the code as stored (trimmed).
    bool showTrimmedCurrency;
};

// The panel's loss limit stored into the margin record when the panel is
// left: a blank value stores none (-1, no unit); a number with "%" or the
// currency; the value edit then shows the number as stored. A refused value
// leaves the record as it was and answers the edit to go back to, with the
// message to show in message; null when stored.
vcl::TEdit* StoreLossLimit(const TLossLimitControls& panel, TDEClientMargin& margin, TextId& message);

} // namespace scrivel
