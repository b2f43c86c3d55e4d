#include "keys/CatalogRsaKey.h"

#include "keys/CatalogCryptoKeys.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "common/Vocabulary.h"
#include "kit/ReferenceCatalog.h"
#include "kit/Services.h"

#include "velcore/ListHelpers.h"
#include "velcore/RequestCounter.h"
#include "velcore/RequestInfo.h"

#include "Times.h"

#include <stdexcept>

using korrin::keycats::AssignmentCell;
using korrin::keycats::NumberCell;
using korrin::keycats::TextCell;
using korrin::keycats::TimeCell;
using korrin::keycats::TimePart;
using korrin::refcat::Pair;

namespace
{
enum Column : int
{
    COL_USER_ID = 1,
    COL_USER,
    COL_ORG_CODE,
    COL_ORG_NAME,
    COL_KEY_ID,
    COL_CREATION_DATE,
    COL_CREATION_TIME,
    COL_DISABLED,
    COL_ASSIGN_DATE,
    COL_ASSIGN_TIME,
    COL_REVOKE_DATE,
    COL_REVOKE_TIME,
};

_COLUMN_PARAM g_columns[] = {{0, 0, 30, LDT_INT32},       {1, 25111, 50, LDT_INT32},    {2, 25110, 220, LDT_TEXT3},
                             {3, 24507, 50, LDT_INT32},   {4, 24506, 150, LDT_TEXT3},   {5, 24521, 120, LDT_TEXT3},
                             {6, 24522, 70, LDT_INT64_B}, {7, 24523, 70, LDT_INT64_A},  {8, 24525, 70, LDT_TEXT3},
                             {9, 25508, 70, LDT_INT64_B}, {10, 25509, 70, LDT_INT64_A}, {11, 25510, 70, LDT_INT64_B},
                             {12, 25511, 70, LDT_INT64_A}};

bool IsPlaceholder(const CInfoRsaKey& key)
{
    return key.m_keyId == korrin::EMPTY_ROW_ID;
}

std::string OneChar(char c)
{
    return std::string(1, c);
}
} // namespace

CCatalogRsaKey::CCatalogRsaKey(CGlobalInfo* globalInfo, bool queryNow)
    : TDatedKeyCatalog(globalInfo, &EmptyRecord(), TABLE_NAME, queryNow, nullptr,
                       {korrin::keycats::DIALOG_RSA_KEY, g_columns, PERM_ID, TITLE_TEXT})
{
}

CCatalogRsaKey::~CCatalogRsaKey()
{
    // The list must not point into the map once it is gone.
    ClearListRows();
    m_keys.clear();
}

const CInfoRsaKey& CCatalogRsaKey::EmptyRecord()
{
    return korrin::keycats::PlaceholderRow<CInfoRsaKey>();
}

const _CATALOG_FILTER* CCatalogRsaKey::MakePersonKeyFilter(int person)
{
    if (person < 0)
        return nullptr;
    static _CATALOG_FILTER filter;
    filter.name = "PERSON";
    filter.params = CAlert();
    filter.params << Pair("PERSON_ID", person);
    return &filter;
}

void CCatalogRsaKey::CopyKeys(Keys* target) const
{
    if (target == nullptr || target == &m_keys)
        return;
    *target = m_keys;
}

const CInfoRsaKey* CCatalogRsaKey::FindByKeyText(const std::string& text) const
{
    for (const auto& [id, key] : m_keys)
        if (key.m_rsaKey == text)
            return &key;
    return nullptr;
}

const CInfoRsaKey* CCatalogRsaKey::FindByKeyId(const std::string& keyId) const
{
    auto found = m_keys.find(keyId);
    return found == m_keys.end() ? nullptr : &found->second;
}

CInfoRsaKey* CCatalogRsaKey::FindStored(const std::string& keyId)
{
    auto found = m_keys.find(keyId);
    return found == m_keys.end() ? nullptr : &found->second;
}

std::map<int, CInfoRsaKey> CCatalogRsaKey::GetKeys() const
{
    std::map<int, CInfoRsaKey> byNumber;
    for (const auto& [id, key] : m_keys)
        byNumber.emplace(key.m_keyId, key);
    return byNumber;
}

bool CCatalogRsaKey::SendRsaKeyModify(CGlobalInfo* globalInfo, const CInfoRsaKey& record, const std::string& function,
                                      const void* sender)
{
    if (globalInfo == nullptr)
        return false;
    CRequestInfo request(CATALOG_TYPE, korrin::MAIN_DATABASE, function, TABLE_NAME, sender);
    const bool insert = function == korrin::catalog::FUNCTION_INSERT;
    const bool update = function == korrin::catalog::FUNCTION_UPDATE;
    const bool remove = function == korrin::catalog::FUNCTION_DELETE;
    CAlert data;
    data << Pair(korrin::catalog::PARAM_TABLENAME, std::string(TABLE_NAME));
    if (insert || update)
    {
        CAlert newRow;
        newRow << Pair("USER_ID", record.m_userId) << Pair("PERSON_ID", record.m_personId)
               << Pair("RSA_KEY_ID", record.m_rsaKeyId)
               << Pair("KEY_SECRET", korrin::keycats::MarkText(record.m_keySecret))
               << Pair("KEY_BITS", record.m_keyBits) << Pair("KEY_TIME", FileTime2DataBaseTime(record.m_keyTime))
               << Pair("RSA_KEY", record.m_rsaKey)
               << Pair("KEY_DISABLED", korrin::keycats::MarkText(record.m_keyDisabled));
        data << Pair(korrin::catalog::PARAM_NEWROW, newRow);
    }
    if (update || remove)
        data << korrin::refcat::KeyRow("KEY_ID", record.m_keyId);
    CAlert alert;
    alert << std::string(korrin::MAIN_DATABASE) << function << request.GetRequestID() << data;
    request.SetData(&record);
    return korrin::catalog::SendModifyRequest(globalInfo, request, alert, false, nullptr);
}

bool CCatalogRsaKey::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request == nullptr || request->GetFrom() != Sender())
        return false;
    return TakeRows(rows, count, m_keys,
                    [](CAlert& row, Keys& read)
                    {
                        CInfoRsaKey key;
                        char secret = 'n';
                        char disabled = 'n';
                        std::string keyTime;
                        std::string assign;
                        std::string revoke;
                        row >> key.m_userId >> key.m_personId;
                        korrin::refcat::ReadName(row, key.m_person);
                        row >> key.m_orgCode >> key.m_orgName >> key.m_keyId >> key.m_rsaKeyId >> secret >>
                            key.m_keyBits >> keyTime >> key.m_rsaKey >> disabled;
                        // The dates stand at the end of the row; an older server sends none.
                        if (row.get_fields_count() >= 2)
                            row >> assign >> revoke;
                        key.m_keySecret = OneChar(secret);
                        key.m_keyDisabled = OneChar(disabled);
                        key.m_keyTime = korrin::keycats::TimeOfText(keyTime);
                        key.m_assignDate = korrin::keycats::TimeOfText(assign);
                        key.m_revokeDate = korrin::keycats::TimeOfText(revoke);
                        read.emplace(key.m_rsaKeyId, std::move(key));
                    });
}

void CCatalogRsaKey::OnModifyReply(const IRequestInfo* reply)
{
    if (reply == nullptr || reply->GetCatalogType() != CATALOG_TYPE)
        return;
    const auto* record = static_cast<const CInfoRsaKey*>(reply->GetData());
    if (record == nullptr)
        return;
    const std::string function = reply->GetFunction();
    if (function == korrin::catalog::FUNCTION_UPDATE)
    {
        CInfoRsaKey* stored = FindStored(record->m_rsaKeyId);
        if (stored == nullptr)
            return;
        // Only a lookup of the person's user may change the stored user:
        // the record's own user is what the panel showed, not the server's.
        if (record->m_userId < 0 || stored->m_personId != record->m_personId)
            MoveToPersonsUser(*stored, record->m_personId);
        const int user = stored->m_userId;
        *stored = *record;
        stored->m_userId = user;
        AfterUpdateInfo(reply, stored);
        return;
    }
    if (function == korrin::catalog::FUNCTION_INSERT)
    {
        auto [stored, inserted] = m_keys.emplace(record->m_rsaKeyId, *record);
        if (!inserted)
            return;
        stored->second.m_keyId = reply->GetNewRowID();
        AfterUpdateInfo(reply, &stored->second);
        return;
    }
    if (function == korrin::catalog::FUNCTION_DELETE)
        EraseStored(m_keys, record->m_rsaKeyId, reply);
}

void CCatalogRsaKey::MoveToPersonsUser(CInfoRsaKey& stored, int personId)
{
    korrin::Services* plugin = korrin::ServicesOf(m_globalInfo);
    auto* users = plugin != nullptr ? dynamic_cast<CCatalogMivoUsers*>(plugin->SharedUsersCatalog(0)) : nullptr;
    const Mivo::CInfoUser* owner = users != nullptr ? users->FindUserByPersonId(personId) : nullptr;
    if (owner == nullptr)
        return;
    // The row shows the user: it leaves the list and comes back with him.
    const bool selected = SelectedObject() == &stored;
    UpdateObject(&stored, UPDATE_OPERATION_DELETE);
    stored.m_userId = owner->UserId;
    if (!m_wndTable)
        return;
    UpdateObject(&stored, UPDATE_OPERATION_INSERT);
    if (selected)
        m_wndTable->SetSelectedObject(&stored, 1);
}

void CCatalogRsaKey::Fill()
{
    FillList(m_keys, true, false);
}

void CCatalogRsaKey::OnRowDelete(int row)
{
    if (!m_wndTable || !m_request)
        return;
    const auto* key = static_cast<const CInfoRsaKey*>(m_wndTable->GetObjectA(row));
    if (key == nullptr || IsPlaceholder(*key))
        return;
    const std::string question = korrin::refcat::FormatQuestion(REMOVE_QUESTION, key->m_person.GetFullName());
    if (!korrin::refcat::AskYesNo(m_wndTable->GetHwnd(), question))
        return;
    m_request->SetFunction(korrin::catalog::FUNCTION_DELETE);
    if (!SendRsaKeyModify(m_globalInfo, *key, korrin::catalog::FUNCTION_DELETE, Sender()))
        return;
}

void CCatalogRsaKey::SendAlert(const void* row)
{
    if (row == nullptr || !m_request)
        return;
    const auto& key = *static_cast<const CInfoRsaKey*>(row);
    if (!SendRsaKeyModify(m_globalInfo, key, m_request->GetFunction(), Sender()))
        throw std::runtime_error(korrin::catalog::Text(korrin::catalog::TEXT_SAVE_FAILED));
}

void CCatalogRsaKey::OnRowAdd()
{
    AddThroughPanel(CInfoRsaKey(korrin::EMPTY_ROW_ID));
}

void CCatalogRsaKey::OnRowEdit(bool focus)
{
    EditSelected<CInfoRsaKey>(focus, true);
}

int CCatalogRsaKey::CompareRows(long first, long second, int, _SORTFIELD*)
{
    const auto* a = reinterpret_cast<const CInfoRsaKey*>(first);
    const auto* b = reinterpret_cast<const CInfoRsaKey*>(second);
    if (a == nullptr || b == nullptr)
        return 1;
    if (a == b)
        return 0;
    if (IsPlaceholder(*a))
        return 1;
    if (IsPlaceholder(*b))
        return -1;
    if (a->m_userId != b->m_userId)
        return a->m_userId < b->m_userId ? -1 : 1;
    return a->m_keyId < b->m_keyId ? -1 : (b->m_keyId < a->m_keyId ? 1 : 0);
}

bool CCatalogRsaKey::Filter(const char* text, INT_PTR parameter)
{
    return FilterList(text, parameter, m_keys);
}

double CCatalogRsaKey::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    korrin::catalog::ClearCell(buffer, size);
    const auto* key = static_cast<const CInfoRsaKey*>(row);
    if (key == nullptr || IsPlaceholder(*key))
        return 0;
    switch (columnId)
    {
    case COL_USER_ID:
        // A person without an active user has no user to show.
        if (key->m_userId >= 0)
            return NumberCell(key->m_userId, buffer, size);
        return key->m_userId;
    case COL_USER:
        return TextCell(key->m_person.GetFullName(), buffer, size);
    case COL_ORG_CODE:
        return NumberCell(key->m_orgCode, buffer, size);
    case COL_ORG_NAME:
        return TextCell(key->m_orgName, buffer, size);
    case COL_KEY_ID:
        return TextCell(key->m_rsaKeyId, buffer, size);
    case COL_CREATION_DATE:
        return TimeCell(key->m_keyTime, TimePart::DATE, false, buffer, size);
    case COL_CREATION_TIME:
        return TimeCell(key->m_keyTime, TimePart::TIME_OF_DAY, false, buffer, size);
    case COL_DISABLED:
        return TextCell(korrin::refcat::YesNoText(key->m_keyDisabled == "y"), buffer, size);
    case COL_ASSIGN_DATE:
    case COL_ASSIGN_TIME:
    case COL_REVOKE_DATE:
    case COL_REVOKE_TIME:
        return AssignmentCell(columnId - COL_ASSIGN_DATE, key->m_assignDate, key->m_revokeDate, buffer, size);
    default:
        return 0;
    }
}

void CCatalogRsaKey::ExtendAuthority(const CInfoRsaKey& key)
{
    korrin::keycats::ExtendAuthority(m_globalInfo, korrin::keycats::AuthorityRule::PRODUCT_KEY, key.m_keyTime,
                                     key.m_userId);
}
