#include "keys/CatalogRsaKey.h"

#include "keys/CatalogCryptoKeys.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "common/Vocabulary.h"
#include "kit/ReferenceCatalog.h"
#include "kit/Services.h"

#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/requests/RequestInfo.h"

#include "Times.h"

#include <stdexcept>

using korrin::refcat::Pair;

namespace
{
constinit korrin::keycats::ColumnCells g_columns{{
#define KORRIN_KEY_COLUMN(...) KORRIN_KEY_COLUMN_ROW(CInfoRsaKey, __VA_ARGS__),
#include "keys/RsaKeyColumns.def"
#undef KORRIN_KEY_COLUMN
}};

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
    : TKeyRows(globalInfo, &EmptyRecord(), TABLE_NAME, queryNow, nullptr,
               {korrin::keycats::DIALOG_RSA_KEY, g_columns.Params(), PERM_ID, TITLE_TEXT})
{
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
    return FindStored(keyId);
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

double CCatalogRsaKey::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    return g_columns.Cell(static_cast<const CInfoRsaKey*>(row), IsPlaceholder, columnId, buffer, size);
}

void CCatalogRsaKey::ExtendAuthority(const CInfoRsaKey& key)
{
    korrin::keycats::ExtendAuthority(m_globalInfo, korrin::keycats::AuthorityRule::PRODUCT_KEY, key.m_keyTime,
                                     key.m_userId);
}
