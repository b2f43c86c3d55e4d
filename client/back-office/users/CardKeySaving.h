// The user card's keys and its login of another authorisation system: the
// loaded and the working maps of the product keys (RSA_KEY), of the
// signature keys of every provider (CRYPTO_KEY) and of the Verba keys
// (VERBA_KEY), read from the card's GetTable replies, and the row-by-row
// saving that sends one insert, update or delete per changed key. Also the
// RSA_SECUR_NAME alert of the card's login.
//
// The alert builders are pure; the saving hands every alert with its
// request object to a sender the card gives (registered with the plug-in
// and sent without waiting). Window thread only.
#pragma once

#include "velcore/records/KeyRecords.h"

#include "Alert.h"
#include "Domain/CInfoUser.h"
#include "Protocol/RequestVocabulary.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class IRequestInfo;

namespace korrin::card
{
// Signature providers in the order the card compares their keys (6, the
// Verba keys, goes after them over its own table).
inline constexpr int CRYPTO_KEY_PROVIDERS[] = {1, 2, 3, 4, 5, 7, 9};
inline constexpr int VERBA_KEY_PROVIDER = 6;
inline constexpr int KA_KEY_PROVIDER = 5;

using RsaKeyMap = std::map<std::string, CInfoRsaKey>;
using CryptoKeyMap = std::map<std::string, CInfoCryptoKey>;
using VerbaKeyMap = std::map<std::string, CInfoVerbaKey>;

// One row of the server's replies, in its column order.
CInfoRsaKey RsaKeyFromRow(CAlert& row);
CInfoCryptoKey CryptoKeyFromRow(CAlert& row);
CInfoVerbaKey VerbaKeyFromRow(CAlert& row);
// The map keys of the card's lists: a product key by its identifier text;
// a signature key by its user and hash sum; a Verba key by its user and key
// identifier (one user's keys "23" and another's "3" stay two keys).
std::string RsaKeyMapKey(const CInfoRsaKey& key);
std::string CryptoKeyMapKey(const CInfoCryptoKey& key);
std::string VerbaKeyMapKey(const CInfoVerbaKey& key);

// The changes from loaded to working, in the order they go: the working
// keys in ascending key order (inserts of keys the loaded map lacks,
// updates of keys that differ), then the deletes of loaded keys the working
// map lacks, each with the loaded record. Nothing when both are equal.
template <class Record>
std::vector<std::pair<std::string, Record>> DiffKeys(const std::map<std::string, Record>& working,
                                                     const std::map<std::string, Record>& loaded)
{
    std::vector<std::pair<std::string, Record>> changes;
    if (working == loaded)
        return changes;
    for (const auto& [key, record] : working)
    {
        auto found = loaded.find(key);
        if (found == loaded.end())
            changes.emplace_back(Requests::InsertIntoTable, record);
        else if (found->second != record)
            changes.emplace_back(Requests::UpdateTable, record);
    }
    for (const auto& [key, record] : loaded)
        if (working.count(key) == 0)
            changes.emplace_back(Requests::DeleteFromTable, record);
    return changes;
}

// {database, function, number, params} of one key or login; cardUser is
// the card's user (the insert rows' USER_ID).
CAlert CryptoKeyAlert(const std::string& database, int number, const CInfoCryptoKey& key, const std::string& function,
                      int cardUser);
CAlert VerbaKeyAlert(const std::string& database, int number, const CInfoVerbaKey& key, const std::string& function,
                     int cardUser);
CAlert RsaKeyAlert(const std::string& database, int number, const CInfoRsaKey& key, const std::string& function);
// The function follows the login: a login without a user (never stored) is
// inserted, and takes userId; a stored one with a name is updated, without
// a name deleted. PASSWORD is the digest of the typed password, or empty
// when none was typed.
CAlert RsaSecurNameAlert(const std::string& database, int number, CInfoRsaSecurName& login, int userId,
                         std::string& function);
// The subject as the table keeps it: a KA key's bytes in hexadecimal
// ("AB" is "4142"), any other provider's text itself.
std::string SubjectForTable(const CInfoCryptoKey& key);

// Hands one request with its alert to the connection; true when handed.
using KeySender = std::function<bool(IRequestInfo& request, const CAlert& alert)>;

class CCardKeys
{
public:
    CCardKeys();

    // The card's GetTable replies (count rows); the loaded and the working
    // maps both take what was read.
    void ReadRsaKeys(CAlert& rows, int count);
    void ReadCryptoKeys(CAlert& rows, int count);
    void ReadVerbaKeys(CAlert& rows, int count);
    void Clear();

    RsaKeyMap& RsaKeys() { return m_rsa; }
    const RsaKeyMap& RsaKeys() const { return m_rsa; }
    const RsaKeyMap& LoadedRsaKeys() const { return m_rsaOrig; }
    // The keys of one provider of CRYPTO_KEY_PROVIDERS (an empty map for any
    // other type).
    CryptoKeyMap& CryptoKeys(int provider);
    const CryptoKeyMap& CryptoKeys(int provider) const;
    const CryptoKeyMap& LoadedCryptoKeys(int provider) const;
    VerbaKeyMap& VerbaKeys() { return m_verba; }
    const VerbaKeyMap& VerbaKeys() const { return m_verba; }
    const VerbaKeyMap& LoadedVerbaKeys() const { return m_verbaOrig; }

    bool RsaKeysChanged() const { return m_rsa != m_rsaOrig; }
    bool KeyListsChanged() const { return m_crypto != m_cryptoOrig || m_verba != m_verbaOrig; }

    // Product keys: each changed key goes with the card's user and, when it
    // has no person, the user's person and name.
    void SaveRsaKeys(const std::string& database, const Mivo::CInfoUser& user, const void* source,
                     const KeySender& send) const;
    // Signature keys of providers 1, 2, 3, 4, 5, 7, 9, then the Verba keys.
    void SaveKeyLists(const std::string& database, int cardUser, const void* source, const KeySender& send) const;
    // One provider's comparison; 1 when the last key it sent was handed
    // over, else 0 (also when nothing changed).
    int DiffCryptoKeys(int provider, const std::string& database, int cardUser, const void* source,
                       const KeySender& send) const;

private:
    RsaKeyMap m_rsa, m_rsaOrig;
    std::map<int, CryptoKeyMap> m_crypto, m_cryptoOrig;
    VerbaKeyMap m_verba, m_verbaOrig;
};
} // namespace korrin::card
