/*
 * Reads margin edits that were left and compares each with the text its held value would show
 * before parsing it, so an untouched value is accepted even outside the limits.
 * TakeMarginPriceEdit writes the record itself and reports a refusal through its callback.
 * TakeMinDiscRate only hands the rate back, and storing it is left to the caller.
 */
#include "pages/MarginPriceEdits.h"

#include <cmath>

#include "model/SectionIo.h"
#include "model/margin/MarginRecord.h"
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
        double& kept = record.*e.field;
        // A held value below shownFrom counts as an empty text here, so a blank edit left blank
        // does not rewrite the record.
        if (ShowsHeld(*e.edit, kept < e.shownFrom ? AnsiString() : NumberText(kept)))
            return false;
        double value = e.notSet;
        if (!EditNumber(*e.edit, e.notSet, value) || value > e.largest)
        {
            refuse(*e.edit, Text(e.message));
            return false;
        }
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
            // Under EmptyEdit a typed number equal to notSet still goes through
            // NormalizePricePercent; under NotSetValue it is kept as unset.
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

AnsiString MinDiscRateText(double rate)
{
    return RateGiven(rate) ? NumberText(rate) : AnsiString();
}

bool TakeMinDiscRate(const TEdit& edit, double held, double& rate)
{
    rate = held;
    if (ShowsHeld(edit, MinDiscRateText(held)))
        return true;
    // The global rate a limit-kind section may give.
    constexpr double kGlobalRate = -1;
    const AnsiString text = Trim(edit.Text());
    rate = kRateNotGiven;
    if (text.empty())
        return true;
    // 0.25 and -1 pass, -0.5 and 1.2 do not. After false, rate may no longer equal held, so it is
    // usable only after true.
    return TryStrToFloat(text, rate) && ((rate >= 0 && rate <= 1) || std::fabs(rate - kGlobalRate) < 1e-13);
}

} // namespace scrivel
