/*
 * Converts values for the user card and finds the key map to edit. Times pass through a 64-bit
 * tick count that splits back into the same two halves. The key table is filled once from the
 * holders and then only looked up, so edits made through a found pointer land in the holder
 * itself.
 */
#include "users/catalog/UserCardHelpers.h"

#include <algorithm>

namespace korrin
{
void AssignIntToString(int value, std::string& text)
{
    // std::to_string writes the digits of the smallest int too, where
    // negating the value first would overflow.
    text = std::to_string(value);
}

std::int64_t SystemTimeTicks(const SYSTEMTIME& time)
{
    FILETIME file{};
    if (!SystemTimeToFileTime(&time, &file))
        return 0;
    // Widened before the shift, since shifting a 32-bit DWORD by 32 is undefined. High 1 and low 5
    // give 4294967301.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime);
}

FILETIME TicksFileTime(std::int64_t ticks)
{
    FILETIME file{};
    file.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) & 0xFFFFFFFFu);
    file.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
    return file;
}

std::string ItemText(HWND dialog, int id)
{
    HWND item = dialog != nullptr ? ::GetDlgItem(dialog, id) : nullptr;
    if (item == nullptr)
        return std::string();
    // The extra character holds the terminating null GetWindowTextA writes; the resize below drops
    // it.
    const int length = std::max(GetWindowTextLengthA(item), 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(item, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

UserKeysByCryptoType::UserKeysByCryptoType(UserCryptoKeys& signalCom, UserCryptoKeys& cryptoPro,
                                           UserCryptoKeys& certPki, UserCryptoKeys& eusicex, UserCryptoKeys& ka,
                                           UserVerbaKeys& verba, UserCryptoKeys& cspSspi, UserCryptoKeys& openSsl)
{
    // Order must match HOLDER_TYPES: the eighth entry, openSsl, gets type 9, not 8. The assertion
    // checks only the count, so swapped entries would still compile.
    CryptoKeysByName* const edited[] = {&signalCom.edited, &cryptoPro.edited, &certPki.edited, &eusicex.edited,
                                        &ka.edited,        &verba.edited,     &cspSspi.edited, &openSsl.edited};
    static_assert(std::size(edited) == HOLDER_TYPES.size());
    for (std::size_t i = 0; i < HOLDER_TYPES.size(); ++i)
        m_entries[HOLDER_TYPES[i]] = edited[i];
}

CryptoKeysByName* UserKeysByCryptoType::Find(int cryptoType) const
{
    auto found = m_entries.find(cryptoType);
    return found != m_entries.end() ? found->second : nullptr;
}
} // namespace korrin
