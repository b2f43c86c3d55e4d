/*
 * Reads the value, the style and then the currency, and writes the record only after the last of
 * them has passed, so an early return has nothing to undo.
 */
#include "pages/LossLimitPanel.h"

#include "model/SectionIo.h"
#include "vcl/SysUtils.h"

using namespace vcl;

namespace scrivel
{

TEdit* StoreLossLimit(const TLossLimitControls& panel, TDEClientMargin& margin, TextId& message)
{
    const AnsiString text = Trim(panel.value.Text());
    if (text.empty())
    {
        margin.LossLimit = -1;
        margin.LossLimitUnit.clear();
        return nullptr;
    }
    double value = 0;
    if (!TryStrToFloat(text, value))
    {
        message = panel.badValue;
        return &panel.value;
    }
    // An index other than 1 means percent, no selection (-1) included; the currency edit is then
    // not read.
    AnsiString unit = "%";
    if (panel.style.ItemIndex() == 1)
    {
        unit = Trim(panel.currency.Text());
        if (unit.empty())
        {
            message = panel.noCurrency;
            return &panel.currency;
        }
        if (panel.showTrimmedCurrency)
            panel.currency.SetText(unit);
    }
    margin.LossLimit = value;
    margin.LossLimitUnit = unit;
    panel.value.SetText(NumberText(value));
    return nullptr;
}

} // namespace scrivel
