#include "keys/CatalogVerbaKey.h"

#include "keys/CatalogCryptoKeys.h"
#include "kit/ReferenceCatalog.h"

#include "velcore/helpers/ListHelpers.h"

#include <cstring>

using korrin::refcat::Pair;

namespace
{
constinit korrin::keycats::ColumnCells g_columns{{
#define KORRIN_KEY_COLUMN(...) KORRIN_KEY_COLUMN_ROW(CInfoVerbaKey, __VA_ARGS__),
#include "keys/VerbaKeyColumns.def"
#undef KORRIN_KEY_COLUMN
}};

bool IsPlaceholder(const CInfoVerbaKey& key)
{
    return key.m_userId == korrin::EMPTY_ROW_ID && key.m_verbaKeyId.empty();
}

CCatalogVerbaKey::KeyPair PairOf(const CInfoVerbaKey& key)
{
    return {key.m_userId, key.m_verbaKeyId};
}
} // namespace

CCatalogVerbaKey::CCatalogVerbaKey(CGlobalInfo* globalInfo, bool queryNow)
    : TKeyRows(globalInfo, &EmptyRecord(), TABLE_NAME, queryNow, nullptr,
               {korrin::keycats::DIALOG_VERBA_KEY, g_columns.Params(), PERM_ID, TITLE_TEXT})
{
}

const CInfoVerbaKey* CCatalogVerbaKey::FindByKeyText(int userId, const std::string& verbaKeyId) const
{
    return FindStored(KeyPair(userId, verbaKeyId));
}

bool CCatalogVerbaKey::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request == nullptr || request->GetFrom() != Sender())
        return false;
    if (m_wndTable)
        m_savedRow = m_wndTable->GetSelectedRow();
    return TakeRows(rows, count, m_keys,
                    [](CAlert& row, Keys& read)
                    {
                        CInfoVerbaKey key;
                        char disabled = 'n';
                        row >> key.m_userId;
                        korrin::refcat::ReadName(row, key.m_owner);
                        row >> key.m_orgCode >> key.m_orgName >> key.m_verbaKeyId >> disabled;
                        key.m_disabled = std::string(1, disabled);
                        key.m_ref = CRYPTO_TYPE_VERBA;
                        read.emplace(PairOf(key), std::move(key));
                    });
}

void CCatalogVerbaKey::OnModifyReply(const IRequestInfo* reply)
{
    if (reply == nullptr || reply->GetCatalogType() != CATALOG_TYPE)
        return;
    const auto* record = static_cast<const CInfoVerbaKey*>(reply->GetData());
    if (record == nullptr || record->m_ref != CRYPTO_TYPE_VERBA)
        return;
    const std::string function = reply->GetFunction();
    const KeyPair key = PairOf(*record);
    if (function == korrin::catalog::FUNCTION_UPDATE)
    {
        CInfoVerbaKey* stored = FindStored(key);
        if (stored == nullptr)
            return;
        const bool own = IsOwnSender(reply->GetFrom());
        const bool wasSelected = SelectedObject() == stored;
        UpdateObject(stored, UPDATE_OPERATION_DELETE);
        *stored = *record;
        if (own && m_globalInfo)
            m_globalInfo->OnCatalogUpdated(static_cast<_CATALOG_TYPE>(CATALOG_TYPE), stored);
        if (!m_wndTable)
            return;
        UpdateObject(stored, UPDATE_OPERATION_INSERT);
        if (own || wasSelected)
        {
            const bool listed = m_wndTable->IsObjectInTable(stored);
            m_wndTable->SetSelectedObject(listed ? stored : nullptr, 1);
            if (m_dlgEdit)
                m_dlgEdit->SetInfo(listed ? stored : nullptr, false);
        }
        return;
    }
    if (function == korrin::catalog::FUNCTION_INSERT)
    {
        auto [stored, inserted] = m_keys.emplace(key, *record);
        if (inserted)
            AfterUpdateInfo(reply, &stored->second);
        return;
    }
    if (function == korrin::catalog::FUNCTION_DELETE)
        EraseStored(m_keys, key, reply);
}

void CCatalogVerbaKey::Fill()
{
    // After a new table reply the row at the saved position is selected
    // again; any other refill keeps the selected key as the family's does
    // (setting "no position" there would drop the selection at every refill).
    FillList(m_keys, m_savedRow == -1, false);
    if (m_wndTable && m_savedRow != -1)
        m_wndTable->SetSelectedRow(m_savedRow, 1);
    m_savedRow = -1;
}

void CCatalogVerbaKey::OnRowDelete(int row)
{
    if (!m_wndTable || !m_request || !m_globalInfo)
        return;
    const auto* key = static_cast<const CInfoVerbaKey*>(m_wndTable->GetObjectA(row));
    if (key == nullptr || IsPlaceholder(*key))
        return;
    const std::string question =
        korrin::refcat::FormatQuestion(korrin::keycats::TEXT_REMOVE_KEY, key->m_owner.GetFullName());
    if (!korrin::refcat::AskYesNo(m_wndTable->GetHwnd(), question))
        return;
    korrin::keycats::SendKeyDelete(m_globalInfo, m_request, Sender(), key, TABLE_NAME,
                                   {{"USER_ID", key->m_userId}, {"VERBA_KEY_ID", key->m_verbaKeyId}});
}

void CCatalogVerbaKey::SendAlert(const void* row)
{
    if (row == nullptr || !m_request || !m_globalInfo)
        return;
    const auto& key = *static_cast<const CInfoVerbaKey*>(row);
    const std::string function = m_request->GetFunction();
    const std::string disabled = key.m_disabled.substr(0, 1);
    CAlert data;
    data << Pair(korrin::catalog::PARAM_TABLENAME, std::string(TABLE_NAME));
    if (function == korrin::catalog::FUNCTION_INSERT)
    {
        CAlert newRow;
        newRow << Pair("USER_ID", key.m_userId) << Pair("VERBA_KEY_ID", key.m_verbaKeyId) << Pair("DISABLED", disabled);
        data << Pair(korrin::catalog::PARAM_NEWROW, newRow);
    }
    else if (function == korrin::catalog::FUNCTION_UPDATE)
    {
        CAlert keyRow;
        keyRow << Pair("USER_ID", key.m_userId) << Pair("VERBA_KEY_ID", key.m_verbaKeyId);
        CAlert newRow;
        newRow << Pair("DISABLED", disabled);
        data << Pair(korrin::catalog::PARAM_KEYROW, keyRow) << Pair(korrin::catalog::PARAM_NEWROW, newRow);
    }
    // The server's readers mark every key of this table as Verba's.
    CInfoVerbaKey copy(key);
    copy.m_ref = CRYPTO_TYPE_VERBA;
    korrin::keycats::SendRowModify(m_globalInfo, *m_request, Sender(), data, &copy);
}

void CCatalogVerbaKey::OnRowAdd()
{
    CInfoVerbaKey record(korrin::EMPTY_ROW_ID);
    record.m_ref = CRYPTO_TYPE_VERBA;
    AddThroughPanel(record);
}

int CCatalogVerbaKey::CompareRows(long first, long second, int, _SORTFIELD*)
{
    // By user, then by Verba key identifier.
    return CompareRowKeys<CInfoVerbaKey>(first, second, PairOf);
}

double CCatalogVerbaKey::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    return g_columns.Cell(static_cast<const CInfoVerbaKey*>(row), IsPlaceholder, columnId, buffer, size);
}
