/*
 * Holds the certificate keys of one provider in the ordered set m_keys and keeps the list window
 * in step with it. A table reply is parsed row by row into keys, while edits and deletions travel
 * the other way as requests and change the set only when OnModifyReply takes the server's answer.
 * The provider type steers nearly everything: the query filter, the shape given to the base class,
 * the columns, the caption and the conversion of the subject. The lists in the .def files are
 * expanded several times here, so the factory, the provider table and both column tables stay in
 * line with them.
 */
#include "keys/CatalogCryptoKeys.h"

#include <algorithm>
#include <cctype>

#include "common/keys/KaSerial.h"
#include "kit/ReferenceCatalog.h"

#include "velcore/helpers/InlineHelpers.h"
#include "velcore/helpers/ListHelpers.h"

#include "Times.h"

#include <afx.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>

using korrin::refcat::Pair;

namespace korrin::keycats
{
// The catalog is made with new and returned as a raw pointer; nothing here keeps or frees it, so
// that falls to the caller.
CCatalogCryptoKeys* NewCryptoKeysCatalog(CGlobalInfo* globalInfo, int providerType, bool queryNow)
{
    switch (providerType)
    {
// Each provider line of the .def becomes one case, so two lines with the same type would not
// compile.
#define KORRIN_CRYPTO_PROVIDER(Class, type, name, perm, command, dialog)                                               \
    case type:                                                                                                         \
        return new Class(globalInfo, queryNow);
#include "keys/CatalogCryptoKeys.def"
#undef KORRIN_CRYPTO_PROVIDER
    default:
        return nullptr;
    }
}
} // namespace korrin::keycats

namespace
{
struct ProviderRow
{
    int type;
    const char* name;
    int permId;
    int dialog;
};
// The same .def lines as data: the class and the command are dropped, and the type, name,
// permission and dialog are kept for ShapeOf and GetCatalogTitle.
constexpr ProviderRow PROVIDERS[] = {
#define KORRIN_CRYPTO_PROVIDER(Class, type, name, perm, command, dialog) {type, name, perm, dialog},
#include "keys/CatalogCryptoKeys.def"
#undef KORRIN_CRYPTO_PROVIDER
};

// Returns a pointer into the constant table, good for the whole run, or null for a type without a
// line; both callers have a fallback for null.
const ProviderRow* FindProvider(int type)
{
    for (const ProviderRow& row : PROVIDERS)
        if (row.type == type)
            return &row;
    return nullptr;
}

// Constant initialisation makes both column tables ready before any run-time initialiser or
// constructor can ask for their Params.
constinit korrin::keycats::ColumnCells g_certificateColumns{{
#define KORRIN_CRYPTO_COLUMN(id, title, kaTitle, width, type, kaType, cell)                                            \
    KORRIN_KEY_COLUMN_ROW(CInfoCryptoKey, id, title, width, type, cell),
#include "keys/CryptoKeyColumns.def"
#undef KORRIN_CRYPTO_COLUMN
}};
// Differs from the certificate table only in the titles and types taken from the .def. The ids,
// widths and cell code are shared, which is why GetCellData can serve both from one table.
constinit korrin::keycats::ColumnCells g_kaColumns{{
#define KORRIN_CRYPTO_COLUMN(id, title, kaTitle, width, type, kaType, cell)                                            \
    KORRIN_KEY_COLUMN_ROW(CInfoCryptoKey, id, kaTitle, width, kaType, cell),
#include "keys/CryptoKeyColumns.def"
#undef KORRIN_CRYPTO_COLUMN
}};

std::string OneChar(char c)
{
    return std::string(1, c);
}

// Both parts must be blank: a row with a real user but no hash sum yet, or the reverse, counts as
// a key.
bool IsPlaceholder(const CInfoCryptoKey& key)
{
    return key.m_userId == korrin::EMPTY_ROW_ID && key.m_hashSum.empty();
}

// The edit panel, the columns and the permission area of a provider.
TKeyCatalog<20>::Shape ShapeOf(int providerType)
{
    // An unknown provider still gets a usable shape: the common dialog, the certificate columns
    // and permission 0.
    const ProviderRow* provider = FindProvider(providerType);
    return {provider != nullptr ? provider->dialog : korrin::keycats::DIALOG_COMMON_CRYPTO_KEY,
            providerType == CRYPTO_TYPE_KA ? g_kaColumns.Params() : g_certificateColumns.Params(),
            provider != nullptr ? provider->permId : 0, 0};
}
} // namespace

// The base is built before m_providerType is set, so the filter and the shape must come from the
// parameter and not from GetProviderType.
CCatalogCryptoKeys::CCatalogCryptoKeys(CGlobalInfo* globalInfo, int providerType, bool queryNow)
    : TKeyRows(globalInfo, &EmptyRecord(), TABLE_NAME, queryNow, MakeKeyFilter(providerType), ShapeOf(providerType)),
      m_providerType(providerType)
{
}

std::string CCatalogCryptoKeys::ProviderWord(int providerType)
{
    // A throwaway key supplies the word, so the filter and the CRYPTO_TYPE that SendAlert writes
    // come from the same conversion.
    CInfoCryptoKey key;
    key.m_cryptoType = providerType;
    return key.CryptoType2Str();
}

const _CATALOG_FILTER* CCatalogCryptoKeys::MakeKeyFilter(int providerType)
{
    static _CATALOG_FILTER filter;
    filter.name = "USERNTYPE";
    // The filter outlives the call, so it is emptied first; otherwise the pair of an earlier
    // provider would stay beside the new one.
    filter.params = CAlert();
    filter.params << Pair("CRYPTO_TYPE", ProviderWord(providerType));
    return &filter;
}

const CInfoCryptoKey* CCatalogCryptoKeys::FindByHashSum(int, const std::string& hash) const
{
    // Keys without a hash sum cannot be told apart by it, so an empty one finds nothing, and
    // update and delete replies that carry none are passed over.
    if (hash.empty())
        return nullptr;
    for (const CInfoCryptoKey& key : m_keys)
        if (key.m_hashSum == hash)
            return &key;
    return nullptr;
}

void CCatalogCryptoKeys::QueryCatalog(bool wait)
{
    // The filter is built again right before use, because a catalog of another provider may have
    // filled the shared one since.
    if (m_globalInfo && m_request)
        m_globalInfo->QueryCatalog(m_request, wait, MakeKeyFilter(GetProviderType()), 1);
}

void CCatalogCryptoKeys::Requery()
{
    QueryCatalog(false);
}

bool CCatalogCryptoKeys::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    // Only answers to this catalog's own query are taken; false leaves any other reply unhandled
    // here.
    if (request == nullptr || request->GetFrom() != Sender())
        return false;
    const bool ka = GetProviderType() == CRYPTO_TYPE_KA;
    return TakeRows(rows, count, m_keys,
                    [ka](CAlert& row, Keys& read)
                    {
                        CInfoCryptoKey key;
                        std::string subject;
                        std::string type;
                        // In reading order: begin, end, assignment, revocation.
                        std::string dates[4];
                        char disabled = 'n';
                        char cipher = 'n';
                        char sign = 'n';
                        // Values are read by position, so this order must match the columns of the
                        // reply; moving or dropping one read shifts all that follow.
                        row >> key.m_userId;
                        korrin::refcat::ReadName(row, key.m_owner);
                        row >> subject >> key.m_number >> key.m_issuer >> key.m_hashSum >> disabled >> type >> cipher >>
                            sign >> key.m_orgCode >> key.m_orgName >> dates[0] >> dates[1] >> dates[2] >> dates[3];
                        // A KA subject is converted on the way in and converted back in SendAlert;
                        // the two calls must stay a pair.
                        key.m_subject = ka ? korrin::keys::KaSerialFromTable(subject) : subject;
                        key.m_disabled = OneChar(disabled);
                        key.m_cipher = OneChar(cipher);
                        key.m_sign = OneChar(sign);
                        key.SetCryptoKey(type);
                        key.m_beginDate = korrin::keycats::TimeOfText(dates[0]);
                        key.m_endDate = korrin::keycats::TimeOfText(dates[1]);
                        key.m_assignDate = korrin::keycats::TimeOfText(dates[2]);
                        key.m_revokeDate = korrin::keycats::TimeOfText(dates[3]);
                        // The set drops a row equal to one already read: for one user, sums "AB"
                        // and "ab" leave only the first.
                        read.insert(std::move(key));
                    });
}

// Applies a confirmed change to the set and then tells the list. The sender is not compared,
// unlike in OnGetTableReply; the catalog type and the provider decide.
void CCatalogCryptoKeys::OnModifyReply(const IRequestInfo* reply)
{
    if (reply == nullptr || reply->GetCatalogType() != CATALOG_TYPE)
        return;
    const auto* record = static_cast<const CInfoCryptoKey*>(reply->GetData());
    // Windows of all providers share one catalog type, so without this test a key of another
    // provider would enter this list.
    if (record == nullptr || record->m_cryptoType != GetProviderType())
        return;
    const std::string function = reply->GetFunction();
    if (function == korrin::catalog::FUNCTION_UPDATE)
    {
        const CInfoCryptoKey* found = FindByHashSum(record->m_userId, record->m_hashSum);
        if (found == nullptr)
            return;
        // The node keeps its address (the list row) while its key changes.
        auto node = m_keys.extract(m_keys.find(*found));
        // The value may change only while the node is out of the set; assigned in place, a new
        // user or hash sum could break the order.
        node.value() = *record;
        auto placed = m_keys.insert(std::move(node));
        // The refused node is still owned by placed, so its address is valid for the list update
        // and the key dies on return.
        if (!placed.inserted)
        {
            // The changed key now equals another one: the row goes.
            UpdateObject(&placed.node.value(), UPDATE_OPERATION_DELETE);
            return;
        }
        AfterUpdateInfo(reply, &*placed.position);
        return;
    }
    if (function == korrin::catalog::FUNCTION_INSERT)
    {
        // If an equal key is already there, the stored one stays as it is and the list is not
        // told.
        auto [stored, inserted] = m_keys.insert(*record);
        if (inserted)
            AfterUpdateInfo(reply, &*stored);
        return;
    }
    if (function == korrin::catalog::FUNCTION_DELETE)
    {
        const CInfoCryptoKey* found = FindByHashSum(record->m_userId, record->m_hashSum);
        if (found == nullptr)
            return;
        // The list row is the address of the key, so the row must go before the key is erased.
        UpdateObject(found, UPDATE_OPERATION_DELETE);
        const CInfoCryptoKey gone(*found);
        m_keys.erase(gone);
        AfterUpdateInfo(reply, nullptr);
    }
}

void CCatalogCryptoKeys::SendDelete(const CInfoCryptoKey& key)
{
    korrin::keycats::SendKeyDelete(m_globalInfo, m_request, Sender(), &key, TABLE_NAME,
                                   {{"USER_ID", key.m_userId}, {"HASH_SUM", key.m_hashSum}});
}

// Only asks and sends; the row stays in the list until the delete reply reaches OnModifyReply.
void CCatalogCryptoKeys::OnRowDelete(int row)
{
    if (!m_wndTable)
        return;
    const auto* key = static_cast<const CInfoCryptoKey*>(m_wndTable->GetObjectA(row));
    if (key == nullptr || IsEmptyRow(key) || IsPlaceholder(*key))
        return;
    const std::string question =
        korrin::refcat::FormatQuestion(korrin::keycats::TEXT_REMOVE_KEY, key->m_owner.GetFullName());
    if (!korrin::refcat::AskYesNo(m_wndTable->GetHwnd(), question))
        return;
    SendDelete(*key);
}

// The function already set in the request decides the content: an insert adds the user and
// provider, an update adds the key row that names the record, and both carry the certificate
// fields.
void CCatalogCryptoKeys::SendAlert(const void* row)
{
    if (row == nullptr || !m_request || !m_globalInfo)
        return;
    const auto& key = *static_cast<const CInfoCryptoKey*>(row);
    const std::string function = m_request->GetFunction();
    const bool insert = function == korrin::catalog::FUNCTION_INSERT;
    const bool update = function == korrin::catalog::FUNCTION_UPDATE;

    CAlert newRow;
    if (insert)
        newRow << Pair("USER_ID", key.m_userId) << Pair("CRYPTO_TYPE", key.CryptoType2Str());
    const std::string subject =
        GetProviderType() == CRYPTO_TYPE_KA ? korrin::keys::KaSerialToTable(key.m_subject) : key.m_subject;
    // The flags are cut to one character, "yes" to "y"; an empty flag stays empty, as substr at
    // position 0 does not throw.
    newRow << Pair("CERTIFICATE_NUMBER", key.m_number) << Pair("CERTIFICATE_ISSUER", key.m_issuer)
           << Pair("CERTIFICATE_SUBJECT", subject) << Pair("CIPHER", key.m_cipher.substr(0, 1))
           << Pair("SIGN", key.m_sign.substr(0, 1)) << Pair("DISABLED", key.m_disabled.substr(0, 1))
           << Pair("HASH_SUM", key.m_hashSum) << Pair("BEGIN_DATE", FileTime2DataBaseTime(key.m_beginDate))
           << Pair("END_DATE", FileTime2DataBaseTime(key.m_endDate));
    CAlert data;
    data << Pair(korrin::catalog::PARAM_TABLENAME, std::string(TABLE_NAME))
         << Pair(korrin::catalog::PARAM_NEWROW, newRow);
    if (update)
    {
        CAlert keyRow;
        keyRow << Pair("USER_ID", key.m_userId) << Pair("HASH_SUM", key.m_hashSum);
        data << Pair(korrin::catalog::PARAM_KEYROW, keyRow);
        m_request->SetKey("USER_ID", key.m_userId);
        m_request->SetKey("HASH_SUM", key.m_hashSum);
    }
    korrin::keycats::SendRowModify(m_globalInfo, *m_request, Sender(), data, &key);
}

// The provider type goes ahead of the base data, so a reader must take it off first. Loading does
// nothing here.
void CCatalogCryptoKeys::GetData(CArchive& archive)
{
    if (!archive.IsStoring())
        return;
    archive << static_cast<int>(GetProviderType());
    CCatalog::GetData(archive);
}

void CCatalogCryptoKeys::OnRowAdd()
{
    CDlgCatalog* panel = GetDlgEdit();
    if (panel == nullptr)
        return;
    CInfoCryptoKey record(korrin::EMPTY_ROW_ID);
    record.m_cryptoType = GetProviderType();
    // The panel may refuse the new record; then no empty row is added and the request is left
    // alone.
    if (!panel->SetInfo(&record, true))
        return;
    AddEmptyRow();
    if (m_request)
        m_request->SetData(&record);
    if (HWND window = panel->GetHwnd())
        SetFocus(window);
}

int CCatalogCryptoKeys::CompareRows(long first, long second, int, _SORTFIELD*)
{
    // By user, then by certificate (its number, then its issuer), so that a
    // user's keys list in the same order whatever order they arrived in; the
    // address orders only two rows of one certificate.
    return CompareRowKeys<CInfoCryptoKey>(
        first, second,
        [](const CInfoCryptoKey& key)
        {
            // The tuple type is spelled out so that it holds references and copies no strings.
            // Numbers compare as text: for one user, "10" orders before "9".
            return std::tuple<int, const std::string&, const std::string&, std::uintptr_t>(
                key.m_userId, key.m_number, key.m_issuer, reinterpret_cast<std::uintptr_t>(&key));
        });
}

double CCatalogCryptoKeys::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    // Both column sets fill their cells alike.
    return g_certificateColumns.Cell(static_cast<const CInfoCryptoKey*>(row), IsPlaceholder, columnId, buffer, size);
}

std::string CCatalogCryptoKeys::GetCatalogTitle()
{
    // For a provider without a line the name is empty, and "%s keys" becomes " keys".
    const ProviderRow* provider = FindProvider(GetProviderType());
    return korrin::refcat::FormatQuestion(korrin::keycats::TEXT_KEYS_TITLE, provider != nullptr ? provider->name : "");
}

void CCatalogCryptoKeys::ExtendAuthority(const CInfoCryptoKey& key)
{
    if (GetProviderType() != CRYPTO_TYPE_KA)
        korrin::keycats::ExtendAuthority(m_globalInfo, korrin::keycats::AuthorityRule::CERTIFICATE, key.m_endDate,
                                         key.m_userId);
}

bool CCatalogCryptoKeys::FindKey(int userId, const std::string& hashSum) const
{
    return std::any_of(m_keys.begin(), m_keys.end(),
                       [&](const CInfoCryptoKey& key)
                       {
                           // The sizes are compared first because std::equal reads as many
                           // characters from the second text as the first one has. An empty sum
                           // matches a key of this user that has none.
                           return key.m_userId == userId && key.m_hashSum.size() == hashSum.size() &&
                                  std::equal(key.m_hashSum.begin(), key.m_hashSum.end(), hashSum.begin(),
                                             [](char a, char b)
                                             {
                                                 // The casts matter: tolower is undefined for a
                                                 // negative char other than EOF.
                                                 return std::tolower(static_cast<unsigned char>(a)) ==
                                                        std::tolower(static_cast<unsigned char>(b));
                                             });
                       });
}
