/*
 * Checks typed codes, accounts, currencies, instruments and dates, and formats a few stored values
 * for display. The code checks share one routine, Validate, each with its own set of messages, and
 * it gives the first rule broken. The Validate routines only fill a reason, while the Check
 * routines pass their failures through Shown, which tells the user. Nothing is kept between calls.
 */
#include "model/CodeValidators.h"

#include <algorithm>
#include <cmath>

#include "model/SectionIo.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "text/MessageSink.h"

using namespace vcl;

namespace scrivel
{
namespace
{

struct TCodeRules
{
    TextId empty;
    TextId tooLong;
    TextId delimiter; // TextId::Count: no delimiter rule
    TextId blank;
};

// The rules run in a fixed order and the first failure gives the reason, so a code that is both
// too long and holds a blank is told as too long. A code may have 1 to 12 characters. Success
// clears reason, so no text of an earlier check stays behind.
bool Validate(const AnsiString& code, const TCodeRules& rules, char delimiter, AnsiString& reason)
{
    if (code.empty())
    {
        reason = Text(rules.empty);
    }
    else if (code.size() >= 13)
    {
        reason = Text(rules.tooLong);
    }
    else if (rules.delimiter != TextId::Count && delimiter && code.find(delimiter) != AnsiString::npos)
    {
        reason = Text(rules.delimiter);
    }
    else if (code.find(' ') != AnsiString::npos)
    {
        reason = Text(rules.blank);
    }
    else
    {
        reason.clear();
        return true;
    }
    return false;
}

// reason must stay a reference: callers fill it in the other argument of the same call, and the
// order in which arguments are evaluated is not fixed, so a copy could be taken while it is still
// empty.
bool Shown(bool valid, const AnsiString& reason)
{
    if (!valid)
    {
        TellMessage(reason);
    }
    return valid;
}

const TCodeRules kClientRules{TextId::ClientCodeEmpty, TextId::ClientCodeTooLong, TextId::ClientCodeDelimiter,
                              TextId::ClientCodeBlank};
const TCodeRules kTrdAccRules{TextId::TrdAccEmpty, TextId::TrdAccTooLong, TextId::TrdAccDelimiter, TextId::TrdAccBlank};
const TCodeRules kCurrencyRules{TextId::CurrencyEmpty, TextId::CurrencyTooLong, TextId::Count, TextId::CurrencyBlank};
const TCodeRules kInstrumentRules{TextId::InstrumentEmpty, TextId::InstrumentTooLong, TextId::Count,
                                  TextId::InstrumentBlank};

} // namespace

bool ValidateClientCode(const AnsiString& code, char delimiter, AnsiString& reason)
{
    return Validate(code, kClientRules, delimiter, reason);
}

bool CheckClientCode(const AnsiString& code, char delimiter)
{
    AnsiString reason;
    return Shown(ValidateClientCode(code, delimiter, reason), reason);
}

bool ValidateTrdAcc(const AnsiString& account, bool emptyNotAllowed, char delimiter, AnsiString& reason)
{
    if (account.empty() && !emptyNotAllowed)
    {
        reason.clear();
        return true;
    }
    return Validate(account, kTrdAccRules, delimiter, reason);
}

bool CheckTrdAccList(const AnsiString& text, bool emptyNotAllowed, bool listMode, char delimiter)
{
    AnsiString reason;
    if (!listMode)
    {
        return Shown(ValidateTrdAcc(text, emptyNotAllowed, delimiter, reason), reason);
    }
    TStringList items;
    // Duplicates are dropped only while the list is sorted, so both settings must stand before the
    // first Add.
    items.SetDuplicates(dupIgnore);
    items.SetSorted(true);
    std::size_t from = 0;
    // An empty text or a trailing comma leads to a pass with from equal to the size, which yields
    // an empty item and ends the loop. "B2, A1,,B2" leaves the items A1 and B2.
    while (from <= text.size())
    {
        const std::size_t comma = text.find(',', from);
        const AnsiString item = Trim(text.substr(from, comma == AnsiString::npos ? AnsiString::npos : comma - from));
        if (!item.empty())
        {
            items.Add(item);
        }
        if (comma == AnsiString::npos)
        {
            break;
        }
        from = comma + 1;
    }
    if (!items.Count())
    {
        return Shown(false, Text(TextId::TrdAccEmpty));
    }
    for (int i = 0; i < items.Count(); ++i)
    {
        if (!ValidateTrdAcc(items.Strings(i), true, delimiter, reason))
        {
            return Shown(false, reason);
        }
    }
    return true;
}

bool CheckCurrencyCode(const AnsiString& code)
{
    AnsiString reason;
    return Shown(Validate(code, kCurrencyRules, 0, reason), reason);
}

bool CheckInstrumentCode(const AnsiString& code)
{
    AnsiString reason;
    return Shown(Validate(code, kInstrumentRules, 0, reason), reason);
}

bool TemplateCodeReadAsMargin(const AnsiString& code)
{
    return vcl::LowerCase(code).find("_margin") != AnsiString::npos;
}

bool CheckDateText(const AnsiString& text, bool emptyAllowed)
{
    if (text.empty())
    {
        return emptyAllowed || Shown(false, Text(TextId::DateRequired));
    }
    return DDMMYYYYToDate(text) >= 0 || Shown(false, Text(TextId::DateInvalid));
}

AnsiString CreditTypeName(double value)
{
    // Clamping brings large values into the range of long before lround; 1.6 is rounded to 2,
    // while 1e12 becomes 1e9 and ends as "?".
    switch (static_cast<long>(std::lround(std::clamp(value, -1e9, 1e9))))
    {
    case 1:
        return Text(TextId::CreditByLimits);
    case 2:
        return Text(TextId::CreditByLeverage);
    case 3:
        return Text(TextId::CreditOpenPosLimit);
    case 4:
        return Text(TextId::CreditByDiscounts);
    case 5:
        return Text(TextId::CreditMdPlus);
    case 6:
        return "FX";
    default:
        return "?";
    }
}

AnsiString QuantityUnitCaption(bool pieces)
{
    return Text(pieces ? TextId::UnitPieces : TextId::UnitLots);
}

AnsiString ControlModeCaption(bool control)
{
    return Text(control ? TextId::ModeControl : TextId::ModeNoControl);
}

AnsiString FloatToStrGrouped(double value)
{
    const double whole = std::round(value);
    AnsiString digits = Format("%.15G", std::fabs(whole));
    // "%.15G" switches to an exponent from 1e15 on, and infinity comes out as letters, so any
    // character that is no digit means the text can't be grouped.
    if (digits.find_first_not_of("0123456789") != AnsiString::npos)
    {
        return NumberText(whole); // beyond 15 digits: the plain form
    }
    AnsiString grouped;
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        // For -1234567.4 digits is "1234567": blanks go in at i = 1 and i = 4, where 6 and 3
        // digits remain, giving "-1 234 567".
        if (i && (digits.size() - i) % 3 == 0)
        {
            grouped += ' ';
        }
        grouped += digits[i];
    }
    return (whole < 0 ? "-" : "") + grouped;
}

int CompareIntegers(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace scrivel
