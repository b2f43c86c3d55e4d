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
// Also here, shared by every key catalog: the time cells, the key dates of
// a reply, and the edit panels by dialog, which the key editors register.
// Threads: the client program's window thread only.
#pragma once

#include "CatalogTemplate.h"
#include "DlgCryptoKey.h"
#include "ReplyRouting.h"

#include "velcore/KeyRecords.h"

#include <functional>
#include <set>
#include <string>

class CPluginMivo;
struct _SHOW_CATALOG_PARAMS;

namespace korrin::keycats
{
// Dialogs of the key edit panels.
inline constexpr int DIALOG_COMMON_CRYPTO_KEY = 124;
inline constexpr int DIALOG_KA_KEY = 3609;
inline constexpr int DIALOG_RSA_KEY = 152;
inline constexpr int DIALOG_VERBA_KEY = 219;
inline constexpr int DIALOG_RSA_SECUR_NAME = 149;

// Texts.
inline constexpr unsigned TEXT_KEYS_TITLE = 25359; // "%s keys"
inline constexpr unsigned TEXT_REMOVE_KEY = 25361; // "Do You really want remove key of user \"%s\"?"
inline constexpr unsigned TEXT_ATTENTION = 50125;  // "Attention!"

// Makes the edit panel of a key catalog; the key editors register theirs by
// dialog. Without one a catalog has the plain panel that edits nothing.
using PanelMaker = std::function<CDlgCatalog*(CCatalog& catalog, IRequestInfo* request, CGlobalInfo* info)>;
void SetPanelMaker(int dialogId, PanelMaker maker);
CDlgCatalog* MakePanel(int dialogId, CCatalog& catalog, IRequestInfo* request, CGlobalInfo* info);

// The part of a time cell.
enum class TimePart
{
    DATE,
    TIME_OF_DAY,
};
// A time cell: the user's short date or regional time of day, and the time
// as its value. Empty, value -1, for time 0; with emptyAtMidnight also for
// the date 01.01.1900 (date part) or the time of day 00:00:00 (time part).
double TimeCell(const FILETIME& time, TimePart part, bool emptyAtMidnight, char* buffer, unsigned size);
// The regional time of day: hours (1-12 and the morning or afternoon text
// on a 12-hour clock), minutes and seconds joined by the time separator.
std::string RegionalTimeOfDay(const FILETIME& time);

// The two time texts after the result fields of a key reply ({{name, assign
// time}, {name, revoke time}}) into the record's dates; an empty text gives
// 0. False when the reply holds no such row (the record is left).
bool ReadReplyDates(CAlert& reply, FILETIME& assignDate, FILETIME& revokeDate);
// The database time text of a record field, 0 for an empty text.
FILETIME TimeOfText(const std::string& text);
// The wire form of a key's mark: "y" for 'y', else "n".
std::string MarkText(const std::string& mark);
} // namespace korrin::keycats

class CCatalogCryptoKeys : public CCatalogPlugin<20>, public korrin::IReplyReader, public korrin::keys::IKeyCatalog
{
public:
    // The key panel's duplicate test: this user already holds a key of
    // that hash (hashes compare without case, as the server's do).
    bool FindKey(int userId, const std::string& hashSum) const override;
    static constexpr const char* TABLE_NAME = "CRYPTO_KEY";
    // Ordered by CInfoCryptoKey::operator<; a node set, so row addresses
    // hold while their key stays.
    using Keys = std::set<CInfoCryptoKey>;

    CCatalogCryptoKeys(CGlobalInfo* globalInfo, int providerType, bool queryNow);
    ~CCatalogCryptoKeys() override;

    // The process-wide filter "USERNTYPE" with {"CRYPTO_TYPE", the type's
    // text}; each call rebuilds it, so use it before the next one.
    static const _CATALOG_FILTER* MakeKeyFilter(int providerType);
    // The provider's key word ("cryptopro", "KA", ...), empty for none.
    static std::string ProviderWord(int providerType);
    // The empty-row key: user EMPTY_ROW_ID, the rest default.
    static const CInfoCryptoKey& EmptyRecord();

    // The first key, in set order, whose non-empty hash sum equals hash
    // exactly; the user is not compared. Null when none.
    const CInfoCryptoKey* FindByHashSum(int userId, const std::string& hash) const;
    // The server's assignment and revocation times of a successful modify
    // reply into the request's copy of the key (for a key of this provider).
    bool ReadKeyDates(const IRequestInfo* request, CAlert& reply);
    // The table again, without waiting, with this provider's filter.
    void Requery();
    const Keys& GetKeys() const { return m_keys; }
    int ProviderType() const { return m_providerType; }

    // ICatalog
    // The table with this provider's filter.
    void QueryCatalog(bool wait) override;
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    void Fill() override;
    void Clear() override;
    CDlgCatalog* GetDlgEdit() override;
    using CCatalogPlugin<20>::GetDlgFilters;
    CDlgFilters* GetDlgFilters() override;
    using CCatalogPlugin<20>::OnRowDelete;
    void OnRowDelete(int row) override;
    void SendAlert(const void* row) override;
    int GetColumnParams(_COLUMN_PARAM** columns) override;
    void GetData(CArchive& archive) override;
    bool IsOwnRequest(const IRequestInfo*) override { return false; }

    // ICatalogWindow
    void OnRowAdd() override;
    void OnRowEdit(bool focus) override;
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    using CCatalogPlugin<20>::Filter;
    bool Filter(const char* text, INT_PTR parameter) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;
    int GetCatalogPermId() override;
    std::string GetCatalogTitle() override;

    // IReplyReader: the key dates of an insert or update reply, then the
    // power of attorney of a key this catalog sent.
    bool ReadModifyReply(const IRequestInfo& request, CAlert& body) override;

    virtual int GetProviderType() const { return m_providerType; }

private:
    // Moves the owner's power of attorney from the key's end date when the
    // certificate rule is on (never for KA keys).
    void ExtendAuthority(const CInfoCryptoKey& key);
    void SendDelete(const CInfoCryptoKey& key);

    int m_providerType;
    Keys m_keys;
};

// One subclass per provider: (global info, query now).
#define KORRIN_CRYPTO_PROVIDER(Class, type, name, perm, command, dialog)                                               \
    class Class : public CCatalogCryptoKeys                                                                            \
    {                                                                                                                  \
    public:                                                                                                            \
        static constexpr int PROVIDER_TYPE = type;                                                                     \
        Class(CGlobalInfo* globalInfo, bool queryNow) : CCatalogCryptoKeys(globalInfo, type, queryNow) {}              \
    };
#include "CatalogCryptoKeys.def"
#undef KORRIN_CRYPTO_PROVIDER

namespace korrin::keycats
{
// The catalog of a provider type (1, 2, 3, 4, 5, 7, 9), null for another.
CCatalogCryptoKeys* NewCryptoKeysCatalog(CGlobalInfo* globalInfo, int providerType, bool queryNow);
} // namespace korrin::keycats
