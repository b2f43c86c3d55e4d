/*
 * Turns plain values and two dealer records into audit text. The scalar formatters are the base
 * and the two record methods build on them, so a change to the rounding or the cut in DoubleToStr
 * shows in both record texts. Discounts come out as a row of quoted items, an option restriction
 * as one unquoted assignment. Nothing is escaped: a quote or comma inside a text stays as it is.
 */
#include "AuditText.h"

#include "ExecDealerAPI.h"

#include "Utils/Numbers.h"

namespace
{
// Audit texts carry at most this many characters of a number.
constexpr std::size_t kNumberTextLimit = 30;
constexpr int kRecordDecimals = 6;

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}
} // namespace

std::string CharToStr(char value)
{
    return std::string(1, value);
}

std::string BoolToStr(bool value)
{
    return value ? "true" : "false";
}

std::string IntToStr(int32_t value)
{
    return std::to_string(value);
}

std::string Int64ToStr(int64_t value)
{
    return std::to_string(value);
}

std::string DoubleToStr(double value, int decimals)
{
    std::string text = Library::Utils::DoubleToStr(value, decimals, true);
    // With six decimals, 23 characters before the point still fit: 23 + 1 + 6 = 30. A minus sign
    // counts as one of them.
    if (text.size() > kNumberTextLimit)
        text.resize(kNumberTextLimit);
    return text;
}

std::string vectorSTLStringsToStr(const std::vector<std::string>& list)
{
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (i != 0)
            text += ",";
        text += list[i];
    }
    text += "]";
    return text;
}

std::string CExecDealerAPI::MDL_Discounts_To_Audit(const MDL_Discounts& discounts)
{
    const double values[] = {discounts.KLong,  discounts.KShort,    discounts.DLong,
                             discounts.DShort, discounts.DLong_min, discounts.DShort_min};
    std::string text;
    for (double value : values)
        text += Quoted(DoubleToStr(value, kRecordDecimals)) + ",";
    // A std::string must not be built from a null pointer, so a missing currency becomes one
    // quoted space.
    text += Quoted(discounts.riskCurrency != nullptr ? std::string(discounts.riskCurrency) : std::string(" ")) + ",";
    text += Quoted(BoolToStr(discounts.isCollateral)) + ",";
    text += Quoted(BoolToStr(discounts.isShortPosAllowed));
    return text;
}

std::string CExecDealerAPI::MDL_RestrictOptionOrders_To_Audit(const MDL_RestrictOptionOrders& restriction)
{
    const MDL_RestrictOptionOrdersBody& body = restriction.restrBody;
    const std::string asset = restriction.base_asset != nullptr ? restriction.base_asset : std::string();
    // Asset X with 5, 3, 2024, 0.5, 10 and 90 gives X=5.3.2024,0.500000,10,90; day and month are
    // not zero-padded.
    return asset + "=" + IntToStr(body.day) + "." + IntToStr(body.month) + "." + IntToStr(body.year) + "," +
           DoubleToStr(body.max_dev_strike, kRecordDecimals) + "," + IntToStr(body.minTerm) + "," +
           IntToStr(body.maxTerm);
}
