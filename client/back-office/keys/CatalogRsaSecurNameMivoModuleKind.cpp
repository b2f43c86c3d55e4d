#include "keys/CatalogRsaSecurNameMivoModuleKind.h"

#include "keys/CatalogCryptoKeys.h"
#include "kit/ReferenceCatalog.h"

#include "velcore/helpers/ListHelpers.h"
#include "velcore/records/KeyRecords.h"

#include "ThreadCompress.h"

#include <algorithm>
#include <map>
#include <vector>

using korrin::CInfoAnotherSystemLogin;
using korrin::refcat::Pair;

namespace korrin::keycats
{
_CATALOG_FILTER LoginFilter(int userId, int kind, const std::string& login)
{
    _CATALOG_FILTER filter;
    filter.name = "USERKIND";
    filter.params << Pair("USER_ID", userId) << Pair("KIND", kind);
    if (!login.empty())
        filter.params << Pair("RSALOGIN", login);
    return filter;
}

const _CATALOG_FILTER* MakeLoginFilter(int userId, int kind, const std::string& login)
{
    static _CATALOG_FILTER filter;
    filter = LoginFilter(userId, kind, login);
    return &filter;
}
} // namespace korrin::keycats

namespace
{
enum Column : int
{
    COL_USER_ID = 1,
    COL_USER = 2,
    COL_LOGIN = 3,
};

_COLUMN_PARAM g_columns[] = {
    {0, 0, 30, LDT_INT32}, {1, 25111, 50, LDT_INT32}, {2, 25110, 300, LDT_TEXT3}, {3, 25132, 100, LDT_TEXT3}};

// The catalog's own empty row: an entry of no user.
const CInfoAnotherSystemLogin& EmptyEntry()
{
    // Never freed: a list that outlives static destruction may still show it.
    static const CInfoAnotherSystemLogin* const entry = new CInfoAnotherSystemLogin();
    return *entry;
}

const int DESKTOP_KIND = static_cast<int>(MODULE_KIND_DESKTOP);
} // namespace

CCatalogRsaSecurNameMivoModuleKind::CCatalogRsaSecurNameMivoModuleKind(CGlobalInfo* globalInfo, bool queryNow)
    : TKeyCatalog(globalInfo, &EmptyEntry(), TABLE_NAME, queryNow, nullptr,
                  {korrin::keycats::DIALOG_RSA_SECUR_NAME, g_columns, PERM_ID, TITLE_TEXT})
{
}

CCatalogRsaSecurNameMivoModuleKind::~CCatalogRsaSecurNameMivoModuleKind()
{
    ClearListRows();
}

const CInfoAnotherSystemLogin* CCatalogRsaSecurNameMivoModuleKind::GetLoginByIndex(int index)
{
    if (index == -1)
        return korrin::LoginsStorage().GetPlaceholder();
    if (index < 0)
        return nullptr;
    return korrin::LoginsStorage().GetByIndex(index);
}

std::vector<int> CCatalogRsaSecurNameMivoModuleKind::StoredIdentifiers()
{
    std::vector<int> identifiers;
    const korrin::CLoginsStorage& store = korrin::LoginsStorage();
    const std::uint32_t count = store.GetSlotCount();
    for (std::uint32_t slot = 1; slot <= count; ++slot)
        if (const CInfoAnotherSystemLogin* entry = store.GetBySlot(slot))
            if (entry->identifier > 0)
                identifiers.push_back(entry->identifier);
    std::sort(identifiers.begin(), identifiers.end());
    return identifiers;
}

bool CCatalogRsaSecurNameMivoModuleKind::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int)
{
    if (request == nullptr || request->GetFrom() != Sender())
        return false;
    // The list shows the store's entries: it lets go of them first.
    ClearListRows();
    korrin::CLoginsStorage& store = korrin::LoginsStorage();
    store.Reset();
    // A store that runs out of room throws to the plug-in base, which
    // tells the person and drops the connection.
    Library::Thread::CThreadDeCompress parts(rows);
    do
    {
        CAlert part = parts.Get();
        // The server writes each login's three fields straight into the
        // part; a login nested as an alert of its own reads the same.
        while (part.get_fields_count() > 0)
        {
            if (part.get_field_type() == CAlert::FT_ALERT)
            {
                CAlert login;
                part >> login;
                store.ReadFromAlert(login);
            }
            else
                store.ReadFromAlert(part);
        }
    } while (parts.IsRunning());
    parts.Stop();
    SetDataLoaded(true);
    return true;
}

void CCatalogRsaSecurNameMivoModuleKind::OnModifyReply(const IRequestInfo* reply)
{
    if (reply == nullptr || reply->GetCatalogType() != CATALOG_TYPE)
        return;
    const void* data = reply->GetData();
    const CInfoAnotherSystemLogin* entry = GetLoginByIndex(IndexOfRow(data));
    if (entry == nullptr)
        return;
    korrin::CLoginsStorage& store = korrin::LoginsStorage();
    const std::string function = reply->GetFunction();
    if (function == korrin::catalog::FUNCTION_UPDATE)
    {
        const CInfoAnotherSystemLogin* stored = store.GetByIndex(entry->identifier);
        if (stored == nullptr)
            return;
        if (stored != entry)
            store.CopyRecord(const_cast<CInfoAnotherSystemLogin&>(*stored), *entry);
        AfterUpdateInfo(reply, data);
        return;
    }
    if (function == korrin::catalog::FUNCTION_INSERT)
    {
        // The new entry gets texts of its own: the placeholder's are edited
        // again for the next new login and must not be the stored ones.
        const int identifier = entry->identifier;
        CInfoAnotherSystemLogin copy;
        copy.identifier = identifier;
        store.WriteText(copy.first, store.ReadBytes(entry->first));
        store.WriteText(copy.second, store.ReadBytes(entry->second));
        if (!store.Put(identifier, copy))
            return;
        AfterUpdateInfo(reply, RowOfIndex(identifier));
        return;
    }
    if (function == korrin::catalog::FUNCTION_DELETE)
    {
        const int identifier = entry->identifier;
        UpdateObject(data, UPDATE_OPERATION_DELETE);
        store.ReleaseByIndex(identifier);
        AfterUpdateInfo(reply, nullptr);
    }
}

void CCatalogRsaSecurNameMivoModuleKind::Fill()
{
    std::map<int, const void*> rows;
    for (int identifier : StoredIdentifiers())
        rows.emplace(identifier, RowOfIndex(identifier));
    FillList(rows, true, true);
}

void CCatalogRsaSecurNameMivoModuleKind::OnRowDelete(int row)
{
    if (!m_wndTable || !m_request || !m_globalInfo)
        return;
    const int identifier = IndexOfRow(m_wndTable->GetObjectA(row));
    if (identifier <= 0)
        return;
    const CInfoAnotherSystemLogin* entry = GetLoginByIndex(identifier);
    if (entry == nullptr || entry->identifier < 0)
        return;
    const std::string name = korrin::LoginsStorage().ReadBytes(entry->first);
    const std::string question = korrin::refcat::FormatQuestion(REMOVE_QUESTION, name);
    if (!korrin::refcat::AskYesNo(m_wndTable->GetHwnd(), question))
        return;
    // The request holds the row's user identifier itself.
    korrin::keycats::SendKeyDelete(m_globalInfo, m_request, Sender(), RowOfIndex(identifier), TABLE_NAME,
                                   {{"USER_ID", identifier}});
}

void CCatalogRsaSecurNameMivoModuleKind::SendAlert(const void* row)
{
    const CInfoAnotherSystemLogin* entry = GetLoginByIndex(IndexOfRow(row));
    if (entry == nullptr || !m_request || !m_globalInfo)
        return;
    const std::string function = m_request->GetFunction();
    const std::string login = korrin::LoginsStorage().ReadBytes(entry->second);
    CAlert newRow;
    if (function == korrin::catalog::FUNCTION_INSERT)
        newRow << Pair("USER_ID", entry->identifier) << Pair("KIND", DESKTOP_KIND);
    newRow << Pair("RSA_USER_NAME", login);
    CAlert data;
    data << Pair(korrin::catalog::PARAM_TABLENAME, std::string(TABLE_NAME))
         << Pair(korrin::catalog::PARAM_NEWROW, newRow);
    if (function == korrin::catalog::FUNCTION_UPDATE)
    {
        CAlert keyRow;
        keyRow << Pair("USER_ID", entry->identifier) << Pair("KIND", DESKTOP_KIND);
        data << Pair(korrin::catalog::PARAM_KEYROW, keyRow);
    }
    korrin::keycats::SendRowModify(m_globalInfo, *m_request, Sender(), data, row);
}

void CCatalogRsaSecurNameMivoModuleKind::OnRowAdd()
{
    CDlgCatalog* panel = GetDlgEdit();
    if (panel == nullptr)
        return;
    // The login being added is the store's placeholder, index -1.
    const void* added = RowOfIndex(-1);
    if (!panel->SetInfo(added, true))
        return;
    AddEmptyRow();
    if (m_request)
        m_request->SetData(added);
    if (HWND window = panel->GetHwnd())
        SetFocus(GetParent(window));
}

void CCatalogRsaSecurNameMivoModuleKind::OnRowEdit(bool focus)
{
    if (!m_globalInfo || !m_globalInfo->Connected() || !m_wndTable)
        return;
    CDlgCatalog* panel = GetDlgEdit();
    if (panel == nullptr)
        return;
    const void* selected = m_wndTable->GetSelectedObject();
    if (selected == nullptr || IsEmptyRow(selected))
        return;
    if (panel->SetInfo(selected, true) && focus && panel->GetHwnd())
        SetFocus(GetParent(panel->GetHwnd()));
}

int CCatalogRsaSecurNameMivoModuleKind::CompareRows(long first, long second, int, _SORTFIELD*)
{
    if (first == 0)
        return -1;
    if (second == 0)
        return 1;
    return first < second ? -1 : (second < first ? 1 : 0);
}

bool CCatalogRsaSecurNameMivoModuleKind::Filter(const char*, INT_PTR)
{
    // The fill reads the filter bar itself.
    Fill();
    return true;
}

double CCatalogRsaSecurNameMivoModuleKind::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    korrin::catalog::ClearCell(buffer, size);
    if (row == nullptr || IsEmptyRow(row))
        return 0;
    const int index = IndexOfRow(row);
    if (index < 0)
        return 0;
    CInfoAnotherSystemLogin entry;
    if (!korrin::LoginsStorage().CopyByIndex(index, entry) || entry.identifier < 0)
        return 0;
    switch (columnId)
    {
    case COL_USER_ID:
        korrin::refcat::CopyCell(std::to_string(entry.identifier), buffer, size);
        return entry.identifier;
    case COL_USER:
        korrin::refcat::CopyCell(korrin::LoginsStorage().ReadBytes(entry.first), buffer, size);
        return 0;
    case COL_LOGIN:
        korrin::refcat::CopyCell(korrin::LoginsStorage().ReadBytes(entry.second), buffer, size);
        return 0;
    default:
        return 0;
    }
}
