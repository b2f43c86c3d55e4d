// The cells and the order of the certificate list: each row's datum is a
// key record.
#include "velcore/crypto/Crypto.h"

#include "velcore/helpers/InlineHelpers.h"
#include "velcore/helpers/ListHelpers.h"

#include "../../../platform/rowvane/include/rowvane.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
// The text fields of the list's columns 1 to 6, in order; the two dates
// follow them.
const std::string CInfoCryptoKey::*const kTextColumns[] = {
    &CInfoCryptoKey::m_number,    &CInfoCryptoKey::m_issuer,    &CInfoCryptoKey::m_subject,
    &CInfoCryptoKey::m_certText1, &CInfoCryptoKey::m_certText2, &CInfoCryptoKey::m_email,
};
constexpr int kBeginDateColumn = 7;

void PutText(char* buffer, int size, const std::string& text)
{
    if (buffer == nullptr || size <= 0)
        return;
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

void PutDate(char* buffer, int size, const FILETIME& date, ROWVANE_NUMBER* value)
{
    const unsigned long long ticks = FileTimeTicks(date);
    if (ticks == 0)
    {
        // Both halves all ones: an empty date sorts before every date.
        if (value != nullptr)
            value->asInt64 = -1;
        return;
    }
    if (buffer != nullptr && size > 0)
        FileTimeToLocaleDate(&date, buffer, size, false);
    if (value != nullptr)
        value->asInt64 = static_cast<LONGLONG>(ticks);
}
} // namespace

int CALLBACK CCrypto::TableCryptoKeysCallback(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size,
                                              ROWVANE_NUMBER* value)
{
    const auto* key = reinterpret_cast<const CInfoCryptoKey*>(datum);
    if (key == nullptr)
        return 0;
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    if (column >= 1 && column <= static_cast<int>(std::size(kTextColumns)))
        PutText(buffer, size, key->*kTextColumns[column - 1]);
    else if (column == kBeginDateColumn)
        PutDate(buffer, size, key->m_beginDate, value);
    else if (column == kBeginDateColumn + 1)
        PutDate(buffer, size, key->m_endDate, value);
    return 1;
}

int CALLBACK CCrypto::TableCryptoKeysCompareRowsEx(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const SORTFIELD*)
{
    const auto* a = reinterpret_cast<const CInfoCryptoKey*>(first);
    const auto* b = reinterpret_cast<const CInfoCryptoKey*>(second);
    if (a == nullptr || b == nullptr)
        return 1;
    // The sign of the second's user id minus the first's, without the
    // overflow of a subtraction.
    if (a->m_userId != b->m_userId)
        return b->m_userId > a->m_userId ? 1 : -1;
    return std::strcmp(a->m_hashSum.c_str(), b->m_hashSum.c_str());
}

// The certificate list: the row number, then the key record's fields.
const _COLUMN_PARAM g_CryptoProColumns[9] = {
    {0, 0, 30, LDT_INT32},       // the row number's column, no column of the list
    {1, 50017, 100, LDT_TEXT3},  // certificate number
    {2, 50018, 150, LDT_TEXT3},  // certification authority
    {3, 50016, 150, LDT_TEXT3},  // certificate owner
    {4, 50019, 150, LDT_TEXT3},  // signature algorithm
    {5, 50020, 150, LDT_TEXT3},  // cryptographic algorithm
    {6, 50023, 150, LDT_TEXT3},  // e-mail
    {7, 50014, 70, LDT_INT64_C}, // effective date
    {8, 50015, 70, LDT_INT64_C}, // expiration date
};

int InitListMryptoKeys(HWND list, CGlobalInfo*, const ZNT_FONT_SETTINGS* fonts)
{
    return InitRowvane(list, &CCrypto::TableCryptoKeysCallback, g_CryptoProColumns,
                       static_cast<int>(std::size(g_CryptoProColumns)), &CCrypto::TableCryptoKeysCompareRowsEx, -1, 0,
                       fonts, 0);
}
