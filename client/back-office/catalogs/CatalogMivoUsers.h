// The users catalog ("MIVO.USERS", catalog type 9): the users of the
// server's paged user list, kept in the object store by identifier and by
// their position in the list. Made, it joins the plug-in's catalog list and
// loads itself. Window thread only, except what the store allows.
#pragma once

#include "CatalogTemplate.h"
#include "FileStorage.h"

#include "Domain/CInfoUser.h"

#include <map>
#include <vector>

class CCatalogMivoUsers : public CListlessCatalog<9>
{
public:
    static constexpr const char* TABLE_NAME = Mivo::CInfoUser::TABLE_NAME;
    // The paged list's page when the plug-in names none.
    static constexpr int DEFAULT_PAGE_SIZE = 10000;

    // Joins the catalog list and queries: a non-zero flag reads the first
    // page synchronously (its success is the loaded flag); 0 asks for it
    // without waiting.
    CCatalogMivoUsers(CGlobalInfo* globalInfo, int queryFlag);
    ~CCatalogMivoUsers() override;

    // The first page of the list; with wait the reply is read, and the
    // users of the page fetched, before this returns.
    void QueryCatalog(bool wait) override;
    // Replies to this catalog's own requests: a page of identifiers (the
    // missing users are fetched at once) or a list of users.
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;

    // The placeholder user for EMPTY_ROW_ID, null for identifiers of 0 and
    // below; otherwise the stored user, fetched from the server first when
    // missing and request is set. A failing store is reported (and the user
    // is null).
    const Mivo::CInfoUser* FindUserById(int id, bool request);
    // The user at that position of the paged list, or null.
    const Mivo::CInfoUser* FindUserByPosition(int position);
    // True when every identifier is stored, or one synchronous GetTable
    // for the missing ones succeeded.
    bool RequestMissingUsers(const std::vector<int>& ids);

    // The fixed placeholder user: all fields empty, identifier EMPTY_ROW_ID.
    static const Mivo::CInfoUser& Placeholder();
    korrin::FileStorage<Mivo::CInfoUser>& Store() { return m_store; }

private:
    bool ReadPage(CAlert& rows);
    bool ReadUsers(CAlert& rows);
    int PageSize() const;
    void ReportStoreFailure(const std::exception& failure);

    korrin::FileStorage<Mivo::CInfoUser> m_store;
    _CATALOG_FILTER m_pageFilter;
    _CATALOG_FILTER m_idsFilter;
    // Where the users of the page read last stand in the list.
    std::map<int, int> m_positions;
};
