// The certificate keys of the platform's users (table "CRYPTO_KEY", catalog
// type 20), one catalog window per certificate provider: a subclass per
// provider (CatalogCryptoKeys.def) fixes the provider type, and the type
// decides the rows asked for (filter "USERNTYPE"), the caption, the
// permission area, the columns and the edit panel.
//
// A key is identified by its user and its hash sum; the keys are a set
// ordered by user, then hash sum in any letter case, so two keys of one user
// whose sums differ only in case are one key. The list rows are the
// addresses of the set's keys.
//
// The server stamps a key's assignment and revocation times; they come back
// after the six result fields of a successful insert or update reply and
// are read into the request's own copy of the key before the reply is
// applied. Only then, and only for a key this catalog sent, the owner's
// power of attorney is moved from the key's expiry when the certificate
// rule of the authority-validity settings is on: a refused key moves
// nothing.
//
// Threads: the client program's window thread only.
#pragma once

#include "common/keys/DlgCryptoKey.h"
#include "keys/KeyCatalogShared.h"

#include "velcore/records/KeyRecords.h"

#include <set>
#include <string>

struct _SHOW_CATALOG_PARAMS;

namespace korrin::keycats
{
// Dialogs of the key edit panels.
inline constexpr int DIALOG_COMMON_CRYPTO_KEY = korrin::keys::IDD_CRYPTO_KEY;
inline constexpr int DIALOG_KA_KEY = korrin::keys::IDD_CRYPTO_KEY_KA;
inline constexpr int DIALOG_RSA_KEY = 152;
inline constexpr int DIALOG_VERBA_KEY = 219;
inline constexpr int DIALOG_RSA_SECUR_NAME = 149;

// Texts.
inline constexpr unsigned TEXT_KEYS_TITLE = 25359; // "%s keys"
inline constexpr unsigned TEXT_REMOVE_KEY = 25361; // "Do You really want remove key of user \"%s\"?"
inline constexpr unsigned TEXT_ATTENTION = 50125;  // "Attention!"
} // namespace korrin::keycats

// The keys ordered by CInfoCryptoKey::operator<; a node set, so row
// addresses hold while their key stays.
class CCatalogCryptoKeys
    : public TKeyRows<TDatedKeyCatalog<20, CInfoCryptoKey>, CInfoCryptoKey, std::set<CInfoCryptoKey>>,
      public korrin::keys::IKeyCatalog
{
public:
    // The key panel's duplicate test: this user already holds a key of
    // that hash (hashes compare without case, as the server's do).
    bool FindKey(int userId, const std::string& hashSum) const override;
    static constexpr const char* TABLE_NAME = "CRYPTO_KEY";
    CCatalogCryptoKeys(CGlobalInfo* globalInfo, int providerType, bool queryNow);

    // The process-wide filter "USERNTYPE" with {"CRYPTO_TYPE", the type's
    // text}; each call rebuilds it, so use it before the next one.
    static const _CATALOG_FILTER* MakeKeyFilter(int providerType);
    // The provider's key word ("cryptopro", "KA", ...), empty for none.
    static std::string ProviderWord(int providerType);

    // The first key, in set order, whose non-empty hash sum equals hash
    // exactly; the user is not compared. Null when none.
    const CInfoCryptoKey* FindByHashSum(int userId, const std::string& hash) const;
    // The table again, without waiting, with this provider's filter.
    void Requery();
    // ---- keyopts ----
    // The client core's reload of every catalog reaches catalogs of type 20
    // through this notice instead of their query: reading again through
    // Requery keeps the provider filter, so the window does not fill with
    // every provider's keys.
    void OnNotice(int, int) override { Requery(); }
    // (end of keyopts)
    const Keys& GetKeys() const { return m_keys; }
    int ProviderType() const { return m_providerType; }

    // ICatalog
    // The table with this provider's filter.
    void QueryCatalog(bool wait) override;
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    using TKeyCatalog<20>::OnRowDelete;
    void OnRowDelete(int row) override;
    void SendAlert(const void* row) override;
    void GetData(CArchive& archive) override;

    // ICatalogWindow
    void OnRowAdd() override;
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;
    // "<provider name> keys".
    std::string GetCatalogTitle() override;

    virtual int GetProviderType() const { return m_providerType; }

protected:
    // A key of this provider.
    bool IsCatalogKey(const CInfoCryptoKey& key) const override { return key.m_cryptoType == GetProviderType(); }
    // From the key's end date by the certificate rule (never for KA keys).
    void ExtendAuthority(const CInfoCryptoKey& key) override;

private:
    void SendDelete(const CInfoCryptoKey& key);

    int m_providerType;
};

// One subclass per provider: (global info, query now).
#define KORRIN_CRYPTO_PROVIDER(Class, type, name, perm, command, dialog)                                               \
    class Class : public CCatalogCryptoKeys                                                                            \
    {                                                                                                                  \
    public:                                                                                                            \
        static constexpr int PROVIDER_TYPE = type;                                                                     \
        Class(CGlobalInfo* globalInfo, bool queryNow) : CCatalogCryptoKeys(globalInfo, type, queryNow) {}              \
    };
#include "keys/CatalogCryptoKeys.def"
#undef KORRIN_CRYPTO_PROVIDER

namespace korrin::keycats
{
// The catalog of a provider type (1, 2, 3, 4, 5, 7, 9), null for another.
CCatalogCryptoKeys* NewCryptoKeysCatalog(CGlobalInfo* globalInfo, int providerType, bool queryNow);
} // namespace korrin::keycats
