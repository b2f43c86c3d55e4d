// Checks of the codes, accounts, currencies, instruments and dates the user
// types, and the display texts of a few stored values. The Check routines
// show the reason through the message sink; the Validate routines hand it back.
// delimiter: the host's delimiter character of client codes and accounts,
// 0 when the host gives none.
#pragma once

#include <functional>

#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;

bool ValidateClientCode(const AnsiString& code, char delimiter, AnsiString& reason);
bool CheckClientCode(const AnsiString& code, char delimiter);
bool ValidateTrdAcc(const AnsiString& account, bool emptyNotAllowed, char delimiter, AnsiString& reason);
// In list mode the text is a comma list: an empty list fails, else every
// item in sorted order.
bool CheckTrdAccList(const AnsiString& text, bool emptyNotAllowed, bool listMode, char delimiter);
bool CheckCurrencyCode(const AnsiString& code);
bool CheckInstrumentCode(const AnsiString& code);
// A day.month.year date.
bool CheckDateText(const AnsiString& text, bool emptyAllowed);
// Whether the dealer library reads a restriction or commission template of
// that code as a leverage template: it finds "_Margin" in a section name,
// letters in any case, before it looks for the name's ending, so that the
// section of such a template is no restriction template and its lines are
// leverage settings of its clients.
bool TemplateCodeReadAsMargin(const AnsiString& code);

// 1 "By limits" .. 6 "FX", anything else "?".
AnsiString CreditTypeName(double value);
AnsiString QuantityUnitCaption(bool pieces);
AnsiString ControlModeCaption(bool control);
// Rounded, a blank between thousands.
AnsiString FloatToStrGrouped(double value);

int CompareIntegers(int a, int b);
// A record's short code in byte order, then its address.
template <class T>
int CompareCodeThenAddress(const T* a, const T* b, const AnsiString& codeA, const AnsiString& codeB)
{
    const int byCode = codeA.compare(codeB);
    if (byCode)
    {
        return byCode < 0 ? -1 : 1;
    }
    const std::less<const T*> before;
    return before(a, b) ? -1 : (before(b, a) ? 1 : 0);
}

} // namespace scrivel
