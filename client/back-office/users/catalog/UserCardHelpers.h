// Small operations of the user card: the two rights checks over a pair of
// permissions that decide whether a button stays enabled and whether a
// sub-dialog opens read-only, number texts, the card's table from
// certificate-provider type to the key list it shows, the two-factor
// method test, the value of a nullable 64-bit number and the text of a
// page's control. None keeps state of its own; user-interface thread only.
#pragma once

#include "velcore/records/KeyRecords.h"

#include "Domain/CInfo2AuthProvider.h"
#include "NullableValue.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <locale>
#include <map>
#include <sstream>
#include <string>

namespace korrin
{
// Two permissions of the administrator's rights, asked in this order.
struct PermissionPair
{
    int first;
    int second;
};

// Whether the rights allow editing (inserting with insert) both
// permissions. The second is not asked when the first is refused. Rights is
// MyRolePerms or anything with its CanEdit(int, bool).
template <class Rights>
bool CanEditBoth(const Rights& rights, const PermissionPair& pair, bool insert)
{
    return rights.CanEdit(pair.first, insert) && rights.CanEdit(pair.second, insert);
}

// The same over reading, with CanRead(int).
template <class Rights>
bool CanReadBoth(const Rights& rights, const PermissionPair& pair)
{
    return rights.CanRead(pair.first) && rights.CanRead(pair.second);
}

// The value as a default-formatted stream writes it in the classic locale:
// decimal digits, a sign only for negative values, no grouping, whatever
// the process's global locale is.
template <class T>
std::string ToString(const T& value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

// The value's decimal text (a minus sign before the digits of a negative
// value) replaces the text.
void AssignIntToString(int value, std::string& text);

// A time's file time as one number of 100-nanosecond ticks (0 for a time
// that has no file time), and ticks as a file time.
std::int64_t SystemTimeTicks(const SYSTEMTIME& time);
FILETIME TicksFileTime(std::int64_t ticks);

// The text of a dialog's or page's control: "" for no dialog and for no
// such control.
std::string ItemText(HWND dialog, int id);

// The user's keys of one certificate-provider type as they were loaded and
// as the card edits them, by key name. The user card keeps one holder per
// provider type.
using CryptoKeysByName = std::map<std::string, CInfoCryptoKey>;
struct UserCryptoKeys
{
    CryptoKeysByName loaded;
    CryptoKeysByName edited;
};
// The same for the keys of the Verba provider (type 6).
struct UserVerbaKeys
{
    CryptoKeysByName loaded;
    CryptoKeysByName edited;
};

// The card's table from provider type to the edited key map of that type's
// holder. It owns nothing: the holders must outlive it or the table must
// be cleared first.
class UserKeysByCryptoType
{
public:
    // The provider types of the holders, in the constructor's order.
    static constexpr std::array<int, 8> HOLDER_TYPES{1, 2, 3, 4, 5, 6, 7, 9};

    UserKeysByCryptoType(UserCryptoKeys& signalCom, UserCryptoKeys& cryptoPro, UserCryptoKeys& certPki,
                         UserCryptoKeys& eusicex, UserCryptoKeys& ka, UserVerbaKeys& verba, UserCryptoKeys& cspSspi,
                         UserCryptoKeys& openSsl);

    // The edited map of that type's holder; null for 0, 8 and every type
    // without a holder, and after Clear.
    CryptoKeysByName* Find(int cryptoType) const;
    // Forgets every entry (the card's destruction).
    void Clear() { m_entries.clear(); }

private:
    std::map<int, CryptoKeysByName*> m_entries;
};

// Sets flag when any provider of the map uses authentication method 2; it
// never clears the flag, so the card can run it over two maps in turn. One
// operation for the platform providers and the user's provider links.
template <class Provider>
void HasProviderWithAuthId2(bool& flag, const std::map<int, Provider>& providers)
{
    for (const auto& entry : providers)
        if (entry.second.Provider.AuthId == 2)
            flag = true;
}

// The value, or 0 when null whatever is stored beside the flag.
inline long long ValueOrZero(const TNullableValue<long long>& value)
{
    return value.IsNull() ? 0 : value.GetValue();
}
} // namespace korrin
