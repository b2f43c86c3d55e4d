/*
 * Moves a user's end date in two requests, and queries, reads and replaces the user's
 * market-client authorities. Start sends the user query with the updater as its sender and then
 * lists the updater with the plug-in. The reply comes to OnGetTableReply, which recognises it by
 * that sender, changes the end date in the row received and sends the row back as an update.
 * Finish then hands the updater to the plug-in together with the update's number. The authority
 * functions keep no state between calls, and only the replacement waits for its answer.
 */
#include "common/AuthorityUpdater.h"

#include "common/Vocabulary.h"
#include "kit/CatalogTemplate.h"
#include "kit/ReferenceCatalog.h"
#include "kit/Services.h"

#include "velcore/plugin/GlobalInfo.h"
#include "velcore/records/RoleRecords.h"

#include "Alert.h"
#include "Domain/AlertVisitors.h"

#include <string>

namespace korrin
{
namespace
{
constexpr const char* FILTER_USER = "USER";
constexpr const char* FIELD_USER_ID = "USER_ID";
constexpr const char* FIELD_MARKET_ID = "MARKET_ID";
constexpr const char* FIELD_CLIENT_CODE = "CLIENT_CODE";
constexpr const char* FIELD_BEGIN_DATE = "BEGIN_DATE";
constexpr const char* FIELD_END_DATE = "END_DATE";

using korrin::refcat::Pair;

// {name: "USER", parameters: {"USER_ID", user}}: the one user's rows.
_CATALOG_FILTER UserFilter(int user)
{
    _CATALOG_FILTER filter;
    filter.name = FILTER_USER;
    filter.params << Pair(FIELD_USER_ID, user);
    return filter;
}

// Both queries filter by the user. With withUserKey the request also carries USER_ID as its key,
// as the authorities query does and the users query does not.
bool QueryOneUserTable(int type, const char* table, int user, const void* sender, CGlobalInfo* globalInfo,
                       bool withUserKey)
{
    if (globalInfo == nullptr)
        return false;
    CRequestInfo request(type, std::string(), std::string(), std::string(), nullptr);
    if (withUserKey)
        request.SetKey(FIELD_USER_ID, user);
    request.SetTableName(table);
    request.SetFrom(sender);
    const _CATALOG_FILTER filter = UserFilter(user);
    return globalInfo->QueryCatalog(&request, false, &filter, 1);
}

} // namespace

// ------------------------------------------------------------- the updater

CAuthorityValidityUpdater::CAuthorityValidityUpdater(int user, const FILETIME& newEndDate, CGlobalInfo* globalInfo)
    : m_user(user), m_newEndDate(newEndDate), m_globalInfo(globalInfo),
      m_request(globalInfo != nullptr ? globalInfo->CreateRequest(AUTHORITY_VALIDITY_TYPE) : nullptr)
{
    // The sender is what IsOwnRequest compares, so the request made here counts as the updater's
    // own.
    if (m_request)
        m_request->SetFrom(this);
}

CAuthorityValidityUpdater::~CAuthorityValidityUpdater() = default;

bool CAuthorityValidityUpdater::QueryUser(int user, const void* sender, CGlobalInfo* globalInfo)
{
    return QueryOneUserTable(AUTHORITY_USERS_TYPE, TABLE_USERS, user, sender, globalInfo, false);
}

bool CAuthorityValidityUpdater::Start()
{
    // The query goes first because a false result leaves the updater with the caller, who deletes
    // it; it must not be listed by then. QueryUser also answers false for a null global info, so
    // m_globalInfo is not null below.
    if (!QueryUser(m_user, this, m_globalInfo))
        return false;
    // Updaters retired earlier whose update has been answered by now go.
    if (Services* plugin = ServicesOf(m_globalInfo))
        plugin->SweepAuthorityUpdaters();
    m_globalInfo->AddCatalog(this);
    return true;
}

void CAuthorityValidityUpdater::QueryCatalog(bool)
{
    if (m_globalInfo != nullptr && m_request)
        m_globalInfo->QueryCatalog(m_request.get(), false, nullptr, 1);
}

bool CAuthorityValidityUpdater::IsOwnRequest(const IRequestInfo* request)
{
    return request != nullptr && request->GetFrom() == this;
}

bool CAuthorityValidityUpdater::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int)
{
    // Another catalog's reply (one on the same table name) is not ours.
    if (!IsOwnRequest(request) || m_finished)
        return false;
    // However the reply ends (no row, sent, or a row it cannot read), the
    // updater's work is over: it leaves the list.
    struct Done
    {
        // The destructor runs on each way out, an exception from a malformed row included, and
        // after m_updateNumber has been set. Finish therefore passes on the update's number, or 0
        // when none was sent.
        CAuthorityValidityUpdater* updater;
        ~Done() { updater->Finish(); }
    } done{this};

    if (rows.get_fields_count() == 0)
        return true;
    std::string form;
    CAlert users;
    // The rows are nested one level down, behind a leading text. Only the first of them is read,
    // as the filter asked for one user.
    rows >> form >> users;
    // The user was not found (or is not visible to this administrator).
    if (users.get_fields_count() == 0)
        return true;
    CAlert row;
    users >> row;
    Mivo::CInfoUser user;
    CFromAlertDomainVisitor reader(&row);
    user.Accept(&reader);
    // The update sends the whole row, so the record is first filled from the server's values and
    // only the end date is changed. A record built from the identifier and date alone would
    // overwrite the other fields.
    user.EndDate = m_newEndDate;
    m_record = user;

    m_update = std::make_unique<CRequestInfo>(AUTHORITY_USERS_TYPE, MAIN_DATABASE, catalog::FUNCTION_UPDATE,
                                              TABLE_USERS, this);
    // The request gets the address of the member, not of the local user, which is gone when this
    // method returns while the reply is still to come.
    m_update->SetData(&m_record);
    CAlert newRow;
    CToAlertDomainVisitor writer(&newRow);
    m_record.Accept(&writer);
    CAlert keyRow;
    keyRow << Pair(FIELD_USER_ID, m_record.UserId);
    // The alert carries the number of m_update, so that the answer can be matched to that request.
    const CAlert alert = catalog::BuildModifyAlert(MAIN_DATABASE, catalog::FUNCTION_UPDATE, m_update->GetRequestID(),
                                                   TABLE_USERS, newRow, &keyRow);
    // Sent without waiting. The number is kept only when the send succeeded, so 0 means that no
    // reply is to be expected.
    if (catalog::SendModifyRequest(m_globalInfo, *m_update, alert, false, nullptr))
        m_updateNumber = m_update->GetRequestID();
    return true;
}

void CAuthorityValidityUpdater::Finish()
{
    // Set before the hand-over, because from then on the plug-in decides when the object is
    // deleted. It also makes OnGetTableReply turn away later replies.
    m_finished = true;
    // Without the plug-in object the updater stays listed; the plug-in base
    // deletes the catalogs of its list when it goes.
    if (Services* plugin = ServicesOf(m_globalInfo))
        plugin->RetireAuthorityUpdater(this, m_updateNumber);
}

// ------------------------------------------------ market-client authorities

bool QueryUserMarketClientPerms(int user, const void* sender, CGlobalInfo* globalInfo)
{
    return QueryOneUserTable(AUTHORITY_MCP_TYPE, TABLE_USER_MCP, user, sender, globalInfo, true);
}

void ReadUserMarketClientPerms(int count, CAlert& rows, CInfoMarketsClientsPerm& perms)
{
    perms.m_clientPerms.clear();
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        int user = 0;
        int market = 0;
        std::string code;
        std::string begin;
        std::string end;
        // The columns are read by position. perms is touched only after the whole row has been
        // read, so a malformed row adds nothing.
        row >> user >> market >> code >> begin >> end;
        perms.m_userId = user;
        CMarketClientPerm perm(market);
        perm.m_clientCode = code;
        perm.m_beginDate = begin;
        perm.m_endDate = end;
        perms.AddMarketClientPerm(perm);
    }
}

CAlert BuildMarketClientPermsReplace(const CInfoMarketsClientsPerm& perms, int number)
{
    CAlert rows;
    for (const CMarketClientPerm& perm : perms.m_clientPerms)
    {
        CAlert row;
        // The rows do not name the user; the key row does, once for all. For user 5 with two
        // authorities, NEWROW holds two rows and KEYROW holds {"USER_ID", 5}.
        row << Pair(FIELD_MARKET_ID, perm.m_marketId) << Pair(FIELD_CLIENT_CODE, perm.m_clientCode)
            << Pair(FIELD_BEGIN_DATE, perm.m_beginDate) << Pair(FIELD_END_DATE, perm.m_endDate);
        rows << row;
    }
    CAlert keyRow;
    keyRow << Pair(FIELD_USER_ID, perms.m_userId);
    return catalog::BuildModifyAlert(MAIN_DATABASE, FUNCTION_REPLACE, number, TABLE_USER_MCP, rows, &keyRow);
}

bool ReplaceUserMarketClientPerms(const CInfoMarketsClientsPerm& perms, CGlobalInfo* globalInfo)
{
    if (globalInfo == nullptr)
        return false;
    // A local request is enough here, because the call below waits and the request outlives the
    // wait.
    CRequestInfo request(AUTHORITY_MCP_TYPE, MAIN_DATABASE, FUNCTION_REPLACE, TABLE_USER_MCP, nullptr);
    const CAlert alert = BuildMarketClientPermsReplace(perms, request.GetRequestID());
    // The plug-in's reply handling shows what the server answered; the
    // request number is given up either way.
    return catalog::SendModifyRequest(globalInfo, request, alert, true, nullptr);
}
} // namespace korrin
