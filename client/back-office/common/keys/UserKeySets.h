// The key sets of the user key editors: a user's keys as loaded and as
// edited, each an ordered map from a text key to a record. The editors change
// the edited map only; the card takes it back after OK when the set is not
// unchanged. Maps order their keys byte by byte (std::string compares its
// characters as unsigned bytes), so the order does not depend on a locale.
//
// The default sign and encrypt flags of a key added from a single-certificate
// file are remembered per provider in the current user's profile of the
// application object.
#pragma once

#include "velcore/records/KeyRecords.h"

#include "Domain/CInfoUser.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korrin::keys
{
// The user identifier as decimal text directly followed by the hash sum.
std::string MapKeyOf(const CInfoCryptoKey& key);
// The user identifier as decimal text directly followed by the key identifier.
std::string MapKeyOf(const CInfoVerbaKey& key);
// The key identifier.
std::string MapKeyOf(const CInfoRsaKey& key);

template <class Record>
class UserKeySet
{
public:
    using Map = std::map<std::string, Record>;

    explicit UserKeySet(const Map& keys) : m_loaded(keys), m_edited(keys) {}

    // Same number of entries and, in order, equal keys and equal records.
    bool IsUnchanged() const
    {
        if (m_loaded.size() != m_edited.size())
        {
            return false;
        }
        for (auto a = m_loaded.begin(), b = m_edited.begin(); a != m_loaded.end(); ++a, ++b)
        {
            if (a->first != b->first || !(a->second == b->second))
            {
                return false;
            }
        }
        return true;
    }

    // Under its map key; an entry already there is kept and false answered.
    bool Insert(const Record& record) { return m_edited.emplace(MapKeyOf(record), record).second; }
    bool EraseKey(const std::string& key) { return m_edited.erase(key) != 0; }
    // The first entry, in map order, whose record equals the given one.
    bool EraseFirstEqual(const Record& record)
    {
        for (auto it = m_edited.begin(); it != m_edited.end(); ++it)
        {
            if (it->second == record)
            {
                m_edited.erase(it);
                return true;
            }
        }
        return false;
    }
    Record* Find(const std::string& key)
    {
        const auto it = m_edited.find(key);
        return it == m_edited.end() ? nullptr : &it->second;
    }

    const Map& Loaded() const { return m_loaded; }
    const Map& Edited() const { return m_edited; }
    Map& Edited() { return m_edited; }

private:
    Map m_loaded;
    Map m_edited;
};

using UserCryptoKeys = UserKeySet<CInfoCryptoKey>;
using UserVerbaKeys = UserKeySet<CInfoVerbaKey>;
using UserRsaKeys = UserKeySet<CInfoRsaKey>;

// The profile section of the default flags: the Cyrillic capital Es (0xD1
// in code page 1251) and "ryptoKeyDefaultSettings".
inline constexpr const char* kDefaultFlagsSection = "\xD1ryptoKeyDefaultSettings";

// The stored value for the provider's key word ("" when none or without an
// application object).
std::string ReadDefaultFlags(const std::string& providerWord);
// A stored value of at least two characters gives encrypt its first and sign
// its second character; anything else makes both "y".
void ApplyDefaultFlags(CInfoCryptoKey& key, const std::string& stored);
// Stores encrypt then sign of the key, as they are now; false when there is no
// application object or the write failed.
bool WriteDefaultFlags(const std::string& providerWord, const CInfoCryptoKey& key);
// At OK: the flags of the key added last from a single-certificate file, when
// that key is still in the edited map; none otherwise (it was deleted again,
// so its flags were never the administrator's choice).
std::optional<std::string> DefaultFlagsAtOk(const UserCryptoKeys& keys, const std::optional<std::string>& lastAdded);

// What adding the certificates of one file did.
struct AddedCertificates
{
    // The map keys inserted, in file order.
    std::vector<std::string> inserted;
    // The key added from a file of exactly one certificate, its default flags
    // applied; none for any other file.
    std::optional<std::string> lastAdded;
    // The expiration date of the last certificate taken (0 when none).
    FILETIME lastExpiration{};
};

// Adds the certificates of a file to the edited map in file order: each one
// whose e-mail differs from the user's (letter case aside, both given) only
// when ask answers Yes to text 25410; completed from the user, with its hash
// sum and the provider type; a map key already there keeps its entry. A file
// of one certificate gives the inserted key the stored default flags.
AddedCertificates AddCertificates(UserCryptoKeys& keys, const Mivo::CInfoUser& user, const std::string& userEmail,
                                  int providerType, const std::vector<CInfoCryptoKey>& certificates,
                                  const std::string& fileName, const std::function<bool(const std::string&)>& ask,
                                  const std::string& storedDefaults);

// The Verba key of the user read from a key file; provider type 6, not
// revoked.
CInfoVerbaKey MakeVerbaKey(const Mivo::CInfoUser& user, const std::string& keyId);

// After the product key dialog's OK on an edited copy: an unchanged
// identifier replaces the entry, another one moves the key to its new place
// (a key already under the new identifier is kept and false answered).
bool ReplaceRsaKey(UserRsaKeys& keys, const std::string& oldKey, const CInfoRsaKey& edited);
} // namespace korrin::keys
