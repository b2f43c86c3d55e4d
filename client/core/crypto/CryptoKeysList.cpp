// The cells and the order of the certificate list: each row's datum is a
// key record.
#include "velcore/Crypto.h"

#include "velcore/InlineHelpers.h"

#include "../../../platform/rowvane/include/rowvane.h"

#include <algorithm>
#include <cstring>

namespace
{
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
    switch (column)
    {
    case 1:
        PutText(buffer, size, key->m_number);
        break;
    case 2:
        PutText(buffer, size, key->m_issuer);
        break;
    case 3:
        PutText(buffer, size, key->m_subject);
        break;
    case 4:
        PutText(buffer, size, key->m_certText1);
        break;
    case 5:
        PutText(buffer, size, key->m_certText2);
        break;
    case 6:
        PutText(buffer, size, key->m_email);
        break;
    case 7:
        PutDate(buffer, size, key->m_beginDate, value);
        break;
    case 8:
        PutDate(buffer, size, key->m_endDate, value);
        break;
    default:
        break;
    }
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
