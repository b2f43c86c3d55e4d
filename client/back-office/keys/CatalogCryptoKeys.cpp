#include "keys/CatalogCryptoKeys.h"

#include <algorithm>
#include <cctype>

#include "kit/ReferenceCatalog.h"

#include "velcore/InlineHelpers.h"
#include "velcore/ListHelpers.h"

#include "Times.h"

#include <afx.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

using korrin::refcat::Pair;

namespace korrin::keycats
{
CCatalogCryptoKeys* NewCryptoKeysCatalog(CGlobalInfo* globalInfo, int providerType, bool queryNow)
{
    switch (providerType)
    {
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
using korrin::keycats::AssignmentCell;
using korrin::keycats::NumberCell;
using korrin::keycats::TextCell;
using korrin::keycats::TimeCell;
using korrin::keycats::TimePart;

struct ProviderRow
{
    int type;
    const char* name;
    int permId;
    int dialog;
};
constexpr ProviderRow PROVIDERS[] = {
#define KORRIN_CRYPTO_PROVIDER(Class, type, name, perm, command, dialog) {type, name, perm, dialog},
#include "keys/CatalogCryptoKeys.def"
#undef KORRIN_CRYPTO_PROVIDER
};

const ProviderRow* FindProvider(int type)
{
    for (const ProviderRow& row : PROVIDERS)
        if (row.type == type)
            return &row;
    return nullptr;
}

enum Column : int
{
    COL_USER_ID = 1,
    COL_USER,
    COL_SUBJECT,
    COL_NUMBER,
    COL_ISSUER,
    COL_BEGIN,
    COL_END,
    COL_REVOKED,
    COL_ORG_CODE,
    COL_ORG_NAME,
    COL_ASSIGN_DATE,
    COL_ASSIGN_TIME,
    COL_REVOKE_DATE,
    COL_REVOKE_TIME,
};

_COLUMN_PARAM g_certificateColumns[] = {
    {0, 0, 30, LDT_INT32},        {1, 25111, 50, LDT_INT32},    {2, 25110, 150, LDT_TEXT3},
    {3, 50016, 150, LDT_TEXT3},   {4, 50017, 100, LDT_TEXT3},   {5, 50018, 150, LDT_TEXT3},
    {6, 50014, 70, LDT_INT64_B},  {7, 50015, 70, LDT_INT64_B},  {8, 24532, 50, LDT_TEXT3},
    {9, 24507, 50, LDT_INT32},    {10, 24506, 150, LDT_TEXT3},  {11, 25508, 70, LDT_INT64_B},
    {12, 25509, 70, LDT_INT64_A}, {13, 25510, 70, LDT_INT64_B}, {14, 25511, 70, LDT_INT64_A}};
// The KA keys carry a serial number, a device and a region where the others
// carry certificate fields, and their validity as date and time.
_COLUMN_PARAM g_kaColumns[] = {
    {0, 0, 30, LDT_INT32},        {1, 25111, 50, LDT_INT32},    {2, 25110, 150, LDT_TEXT3},
    {3, 25391, 150, LDT_TEXT3},   {4, 25392, 100, LDT_TEXT3},   {5, 25393, 150, LDT_TEXT3},
    {6, 50014, 70, LDT_INT64_C},  {7, 50015, 70, LDT_INT64_C},  {8, 24532, 50, LDT_TEXT3},
    {9, 24507, 50, LDT_INT32},    {10, 24506, 150, LDT_TEXT3},  {11, 25508, 70, LDT_INT64_B},
    {12, 25509, 70, LDT_INT64_A}, {13, 25510, 70, LDT_INT64_B}, {14, 25511, 70, LDT_INT64_A}};

// The KA serial number travels as two upper-case hex digits per byte.
std::string ToHex(const std::string& text)
{
    std::string hex;
    hex.reserve(text.size() * 2);
    for (unsigned char c : text)
    {
        char pair[3] = {};
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned>(c));
        hex += pair;
    }
    return hex;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper >= 'A' && upper <= 'F')
        return upper - 'A' + 10;
    return -1;
}

// A text that is no hex pairs (odd length, another character) is kept as it
// came: a broken serial number is shown, never half decoded.
std::string FromHex(const std::string& hex)
{
    if (hex.size() % 2 != 0)
        return hex;
    std::string text;
    text.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return hex;
        text += static_cast<char>(high * 16 + low);
    }
    return text;
}

std::string OneChar(char c)
{
    return std::string(1, c);
}

bool IsPlaceholder(const CInfoCryptoKey& key)
{
    return key.m_userId == korrin::EMPTY_ROW_ID && key.m_hashSum.empty();
}

// The edit panel, the columns and the permission area of a provider.
TKeyCatalog<20>::Shape ShapeOf(int providerType)
{
    const ProviderRow* provider = FindProvider(providerType);
    return {provider != nullptr ? provider->dialog : korrin::keycats::DIALOG_COMMON_CRYPTO_KEY,
            providerType == CRYPTO_TYPE_KA ? std::span<_COLUMN_PARAM>(g_kaColumns)
                                           : std::span<_COLUMN_PARAM>(g_certificateColumns),
            provider != nullptr ? provider->permId : 0, 0};
}

// The keys in set order as the list's rows.
std::map<std::size_t, const CInfoCryptoKey*> RowsOf(const CCatalogCryptoKeys::Keys& keys)
{
    std::map<std::size_t, const CInfoCryptoKey*> rows;
    for (const CInfoCryptoKey& key : keys)
        rows.emplace(rows.size(), &key);
    return rows;
}
} // namespace

CCatalogCryptoKeys::CCatalogCryptoKeys(CGlobalInfo* globalInfo, int providerType, bool queryNow)
    : TDatedKeyCatalog(globalInfo, &EmptyRecord(), TABLE_NAME, queryNow, MakeKeyFilter(providerType),
                       ShapeOf(providerType)),
      m_providerType(providerType)
{
}

CCatalogCryptoKeys::~CCatalogCryptoKeys()
{
    // The list must not point into the set once it is gone.
    ClearListRows();
    m_keys.clear();
}

std::string CCatalogCryptoKeys::ProviderWord(int providerType)
{
    CInfoCryptoKey key;
    key.m_cryptoType = providerType;
    return key.CryptoType2Str();
}

const _CATALOG_FILTER* CCatalogCryptoKeys::MakeKeyFilter(int providerType)
{
    static _CATALOG_FILTER filter;
    filter.name = "USERNTYPE";
    filter.params = CAlert();
    filter.params << Pair("CRYPTO_TYPE", ProviderWord(providerType));
    return &filter;
}

const CInfoCryptoKey& CCatalogCryptoKeys::EmptyRecord()
{
    return korrin::keycats::PlaceholderRow<CInfoCryptoKey>();
}

const CInfoCryptoKey* CCatalogCryptoKeys::FindByHashSum(int, const std::string& hash) const
{
    if (hash.empty())
        return nullptr;
    for (const CInfoCryptoKey& key : m_keys)
        if (key.m_hashSum == hash)
            return &key;
    return nullptr;
}

void CCatalogCryptoKeys::QueryCatalog(bool wait)
{
    if (m_globalInfo && m_request)
        m_globalInfo->QueryCatalog(m_request, wait, MakeKeyFilter(GetProviderType()), 1);
}

void CCatalogCryptoKeys::Requery()
{
    QueryCatalog(false);
}

bool CCatalogCryptoKeys::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request == nullptr || request->GetFrom() != Sender())
        return false;
    const bool ka = GetProviderType() == CRYPTO_TYPE_KA;
    return TakeRows(rows, count, m_keys,
                    [ka](CAlert& row, Keys& read)
                    {
                        CInfoCryptoKey key;
                        std::string subject;
                        std::string type;
                        std::string dates[4];
                        char disabled = 'n';
                        char cipher = 'n';
                        char sign = 'n';
                        row >> key.m_userId;
                        korrin::refcat::ReadName(row, key.m_owner);
                        row >> subject >> key.m_number >> key.m_issuer >> key.m_hashSum >> disabled >> type >> cipher >>
                            sign >> key.m_orgCode >> key.m_orgName >> dates[0] >> dates[1] >> dates[2] >> dates[3];
                        key.m_subject = ka ? FromHex(subject) : subject;
                        key.m_disabled = OneChar(disabled);
                        key.m_cipher = OneChar(cipher);
                        key.m_sign = OneChar(sign);
                        key.SetCryptoKey(type);
                        key.m_beginDate = korrin::keycats::TimeOfText(dates[0]);
                        key.m_endDate = korrin::keycats::TimeOfText(dates[1]);
                        key.m_assignDate = korrin::keycats::TimeOfText(dates[2]);
                        key.m_revokeDate = korrin::keycats::TimeOfText(dates[3]);
                        read.insert(std::move(key));
                    });
}

void CCatalogCryptoKeys::OnModifyReply(const IRequestInfo* reply)
{
    if (reply == nullptr || reply->GetCatalogType() != CATALOG_TYPE)
        return;
    const auto* record = static_cast<const CInfoCryptoKey*>(reply->GetData());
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
        node.value() = *record;
        auto placed = m_keys.insert(std::move(node));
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
        UpdateObject(found, UPDATE_OPERATION_DELETE);
        const CInfoCryptoKey gone(*found);
        m_keys.erase(gone);
        AfterUpdateInfo(reply, nullptr);
    }
}

void CCatalogCryptoKeys::Fill()
{
    FillList(RowsOf(m_keys), true, false);
}

void CCatalogCryptoKeys::SendDelete(const CInfoCryptoKey& key)
{
    korrin::keycats::SendKeyDelete(m_globalInfo, m_request, Sender(), &key, TABLE_NAME,
                                   {{"USER_ID", key.m_userId}, {"HASH_SUM", key.m_hashSum}});
}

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
    const std::string subject = GetProviderType() == CRYPTO_TYPE_KA ? ToHex(key.m_subject) : key.m_subject;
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
    if (!panel->SetInfo(&record, true))
        return;
    AddEmptyRow();
    if (m_request)
        m_request->SetData(&record);
    if (HWND window = panel->GetHwnd())
        SetFocus(window);
}

void CCatalogCryptoKeys::OnRowEdit(bool focus)
{
    EditSelected<CInfoCryptoKey>(focus, true);
}

int CCatalogCryptoKeys::CompareRows(long first, long second, int, _SORTFIELD*)
{
    // By user; keys of one user keep one fixed order, their addresses'.
    return CompareRowKeys<CInfoCryptoKey>(first, second, [](const CInfoCryptoKey& key)
                                          { return std::pair(key.m_userId, reinterpret_cast<std::uintptr_t>(&key)); });
}

bool CCatalogCryptoKeys::Filter(const char* text, INT_PTR parameter)
{
    return FilterList(text, parameter, RowsOf(m_keys));
}

double CCatalogCryptoKeys::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    korrin::catalog::ClearCell(buffer, size);
    const auto* key = static_cast<const CInfoCryptoKey*>(row);
    if (key == nullptr || IsPlaceholder(*key))
        return 0;
    switch (columnId)
    {
    case COL_USER_ID:
        return NumberCell(key->m_userId, buffer, size);
    case COL_USER:
        return TextCell(key->m_owner.GetFullName(), buffer, size);
    case COL_SUBJECT:
        return TextCell(key->m_subject, buffer, size);
    case COL_NUMBER:
        return TextCell(key->m_number, buffer, size);
    case COL_ISSUER:
        return TextCell(key->m_issuer, buffer, size);
    case COL_BEGIN:
        return TimeCell(key->m_beginDate, TimePart::DATE, true, buffer, size);
    case COL_END:
        return TimeCell(key->m_endDate, TimePart::DATE, true, buffer, size);
    case COL_REVOKED:
        return TextCell(korrin::refcat::YesNoText(key->m_disabled == "y"), buffer, size);
    case COL_ORG_CODE:
        return NumberCell(key->m_orgCode, buffer, size);
    case COL_ORG_NAME:
        return TextCell(key->m_orgName, buffer, size);
    case COL_ASSIGN_DATE:
    case COL_ASSIGN_TIME:
    case COL_REVOKE_DATE:
    case COL_REVOKE_TIME:
        return AssignmentCell(columnId - COL_ASSIGN_DATE, key->m_assignDate, key->m_revokeDate, buffer, size);
    default:
        return 0;
    }
}

std::string CCatalogCryptoKeys::GetCatalogTitle()
{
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
                           return key.m_userId == userId && key.m_hashSum.size() == hashSum.size() &&
                                  std::equal(key.m_hashSum.begin(), key.m_hashSum.end(), hashSum.begin(),
                                             [](char a, char b)
                                             {
                                                 return std::tolower(static_cast<unsigned char>(a)) ==
                                                        std::tolower(static_cast<unsigned char>(b));
                                             });
                       });
}
