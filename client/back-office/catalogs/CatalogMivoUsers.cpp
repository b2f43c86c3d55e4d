#include "CatalogMivoUsers.h"

#include "PluginMivo.h"
#include "Text.h"

#include "velcore/PluginModule.h"

#include "Domain/AlertVisitors.h"

namespace
{
constexpr const char* FILTER_USERS = "USER_REQUEST_PARAMS";
constexpr const char* FORM_PAGE = "USER_FIND_BY_FILTER";
constexpr const char* FORM_IDS = "USER_REQ_BY_USERID";
constexpr unsigned TEXT_ERROR_CAPTION = 50130;

// The filter record of one page: the page that starts at the index.
CAlert PageParams(int start, int size)
{
    CAlert entry;
    entry << FORM_PAGE << -1 << start << size;
    CAlert params;
    params << entry;
    return params;
}

// The server reads the identifiers as one counted list: the count, then
// the identifiers, all in one field.
CAlert IdsParams(const std::vector<int>& ids)
{
    CAlert entry;
    entry << FORM_IDS;
    const unsigned count = static_cast<unsigned>(ids.size());
    entry.set_field(&count);
    for (int id : ids)
        entry.set_field(&id);
    entry.set_fields_count(entry.get_fields_count() + 1);
    CAlert params;
    params << entry;
    return params;
}
} // namespace

CCatalogMivoUsers::CCatalogMivoUsers(CGlobalInfo* globalInfo, int queryFlag)
    : CListlessCatalog<9>(globalInfo, &Placeholder(), TABLE_NAME, false, nullptr)
{
    m_pageFilter.name = FILTER_USERS;
    m_idsFilter.name = FILTER_USERS;
    if (m_globalInfo != nullptr)
        m_globalInfo->AddCatalog(this);
    QueryCatalog(queryFlag != 0);
}

CCatalogMivoUsers::~CCatalogMivoUsers() = default;

const Mivo::CInfoUser& CCatalogMivoUsers::Placeholder()
{
    static const Mivo::CInfoUser placeholder(korrin::EMPTY_ROW_ID);
    return placeholder;
}

int CCatalogMivoUsers::PageSize() const
{
    auto* plugin = m_globalInfo != nullptr ? dynamic_cast<CPluginMivo*>(m_globalInfo->GetPluginInfo()) : nullptr;
    const int size = plugin != nullptr ? plugin->GetPageSize() : 0;
    return size > 0 ? size : DEFAULT_PAGE_SIZE;
}

void CCatalogMivoUsers::QueryCatalog(bool wait)
{
    if (m_globalInfo == nullptr || m_request == nullptr)
        return;
    m_pageFilter.params = PageParams(0, PageSize());
    const bool answered = m_globalInfo->QueryCatalog(m_request, wait, &m_pageFilter, 1);
    if (wait)
        SetDataLoaded(answered && IsDataLoaded());
}

bool CCatalogMivoUsers::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int)
{
    if (request == nullptr || request->GetFrom() != Sender() || rows.get_fields_count() == 0)
        return false;
    std::string form;
    rows >> form;
    if (form == FORM_PAGE)
        return ReadPage(rows);
    if (form == FORM_IDS)
        return ReadUsers(rows);
    return false;
}

bool CCatalogMivoUsers::ReadPage(CAlert& rows)
{
    int start = 0;
    int total = 0;
    CAlert list;
    rows >> start >> total >> list;
    unsigned count = 0;
    list >> count;
    m_positions.clear();
    std::vector<int> ids;
    for (unsigned i = 0; i < count && list.get_fields_count() > 0; ++i)
    {
        unsigned id = 0;
        list >> id;
        ids.push_back(static_cast<int>(id));
        m_positions[static_cast<int>(id)] = start + static_cast<int>(i);
    }
    // The page is loaded once its users are.
    SetDataLoaded(RequestMissingUsers(ids));
    return true;
}

bool CCatalogMivoUsers::ReadUsers(CAlert& rows)
{
    CAlert objects;
    rows >> objects;
    try
    {
        while (objects.get_fields_count() > 0)
        {
            CAlert row;
            objects >> row;
            Mivo::CInfoUser user;
            CFromAlertDomainVisitor reader(&row);
            user.Accept(&reader);
            auto position = m_positions.find(user.UserId);
            m_store.Put(user.UserId, position == m_positions.end() ? -1 : position->second, user);
        }
    }
    catch (const korrin::FileStorageException& failure)
    {
        ReportStoreFailure(failure);
        return true;
    }
    return true;
}

bool CCatalogMivoUsers::RequestMissingUsers(const std::vector<int>& ids)
{
    std::vector<int> missing;
    for (int id : ids)
        if (id > 0 && id != korrin::EMPTY_ROW_ID && !m_store.Contains(id))
            missing.push_back(id);
    if (missing.empty())
        return true;
    if (m_globalInfo == nullptr || m_request == nullptr)
        return false;
    m_idsFilter.params = IdsParams(missing);
    return m_globalInfo->QueryCatalog(m_request, true, &m_idsFilter, 1);
}

const Mivo::CInfoUser* CCatalogMivoUsers::FindUserById(int id, bool request)
{
    if (id == korrin::EMPTY_ROW_ID)
        return &Placeholder();
    if (id <= 0)
        return nullptr;
    try
    {
        if (request && !m_store.Contains(id))
            RequestMissingUsers({id});
        return m_store.GetByIndex(id);
    }
    catch (const korrin::FileStorageException& failure)
    {
        ReportStoreFailure(failure);
        return nullptr;
    }
}

const Mivo::CInfoUser* CCatalogMivoUsers::FindUserByPosition(int position)
{
    try
    {
        return m_store.GetByPosition(position);
    }
    catch (const korrin::FileStorageException& failure)
    {
        ReportStoreFailure(failure);
        return nullptr;
    }
}

void CCatalogMivoUsers::ReportStoreFailure(const std::exception& failure)
{
    HWND owner = m_globalInfo != nullptr ? m_globalInfo->GetPluginModule().firstWindow : nullptr;
    MessageBoxA(owner, failure.what(), korrin::Text(TEXT_ERROR_CAPTION).c_str(), MB_OK | MB_ICONERROR);
}
