#include "pages/MarginPriceEdits.h"

#include "pages/PageGrids.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{

bool TakeMarginPriceEdit(const TObject* sender, std::span<const TMarginPriceEdit> edits, TMarginUnsetBy unsetBy,
                         TDEClientMargin& record,
                         const std::function<void(TWinControl& edit, const AnsiString& message)>& refuse)
{
    for (const TMarginPriceEdit& e : edits)
    {
        if (e.edit != sender)
            continue;
        double value = e.notSet;
        if (!EditNumber(*e.edit, e.notSet, value) || value > e.largest)
        {
            refuse(*e.edit, Text(e.message));
            return false;
        }
        double& kept = record.*e.field;
        switch (e.keep)
        {
        case TMarginKeep::AsRead:
            kept = value;
            break;
        case TMarginKeep::NegativeUnset:
            kept = value < 0 ? e.notSet : value;
            break;
        case TMarginKeep::PricePercent:
        {
            const bool unset =
                unsetBy == TMarginUnsetBy::EmptyEdit ? Trim(e.edit->Text()).empty() : value == e.notSet;
            kept = unset ? e.notSet : NormalizePricePercent(true, value);
            break;
        }
        }
        return true;
    }
    return false;
}

} // namespace scrivel
