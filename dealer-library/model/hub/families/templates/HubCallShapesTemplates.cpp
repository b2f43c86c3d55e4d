// How the case runner and the probe read and write the base discount coefficients and the discounts of the
// template calls.
#include "HubCallShapesTemplates.h"

namespace DL::HubCallShapes
{
// The count is tested before any item is indexed, so "0.5,1" gives two items and false. A bad
// later number can leave the earlier coefficients already changed.
bool ReadBaseDiscCoeff(const std::string& text, MDL_BaseDiscCoeff& value)
{
    const std::vector<std::string> items = GetAllSubStrings(text);
    return items.size() == 3 && ReadDouble(items[0], value.coeff1) && ReadDouble(items[1], value.coeff2) &&
           ReadDouble(items[2], value.coeff3);
}

std::string WriteBaseDiscCoeff(const MDL_BaseDiscCoeff& value)
{
    return WriteDouble(value.coeff1) + "," + WriteDouble(value.coeff2) + "," + WriteDouble(value.coeff3);
}

bool ReadDiscounts(const std::string& text, DiscountsSlot& slot)
{
    slot.null = text == "null";
    if (slot.null)
        return true;
    // Without a tail bar is npos, and substr(0, npos) takes the whole text as the numbers.
    const std::size_t bar = text.find(':');
    const std::vector<std::string> numbers = GetAllSubStrings(text.substr(0, bar), ',');
    // The pointers stand in the order of the numbers in the text, which must stay the order
    // WriteDiscounts writes.
    double* fields[] = {&slot.value.KLong,  &slot.value.KShort,    &slot.value.DLong,
                        &slot.value.DShort, &slot.value.DLong_min, &slot.value.DShort_min};
    if (numbers.size() != 6)
        return false;
    for (std::size_t i = 0; i < 6; ++i)
        if (!ReadDouble(numbers[i], *fields[i]))
            return false;
    // Left null here because InDiscounts::Pass sets the pointer from the slot's own text just
    // before the call.
    slot.value.riskCurrency = nullptr;
    if (bar == std::string::npos)
        return true;
    const std::vector<std::string> tail = GetAllSubStrings(text.substr(bar + 1), ':');
    if (tail.size() != 3)
        return false;
    // Quoted-empty is a currency that is present but empty. For "null" the word itself lands in
    // currency, and withCurrency = false keeps Pass from handing it on.
    slot.currency = tail[0] == "\"\"" ? std::string() : tail[0];
    slot.withCurrency = tail[0] != "null";
    slot.value.isCollateral = tail[1] == "1";
    slot.value.isShortPosAllowed = tail[2] == "1";
    return true;
}

std::string WriteDiscounts(const MDL_Discounts& value)
{
    std::string text;
    for (const double field : {value.KLong, value.KShort, value.DLong, value.DShort, value.DLong_min, value.DShort_min})
        text += (text.empty() ? "" : ",") + WriteDouble(field);
    return text + ":" + (value.riskCurrency == nullptr ? std::string("null") : std::string(value.riskCurrency)) + ":" +
           (value.isCollateral ? "1" : "0") + ":" + (value.isShortPosAllowed ? "1" : "0");
}
} // namespace DL::HubCallShapes
