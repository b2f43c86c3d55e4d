// The users catalog ("MIVO.USERS", catalog type 9, title 2320, right 101).
// A platform may have far more users than a list should hold, so the server
// keeps the ordered list of user identifiers (all users, or this
// administrator's last filter) and hands it out a page at a time. The
// catalog keeps the identifiers it was told by position, reads the user
// records of the page on screen by identifier and keeps every user it read
// in the process-wide user store. A list row's datum is a user identifier,
// never a record address: a stored record lives in the store, and only the
// store knows where.
//
// Made, it joins the plug-in's catalog list and asks for its first page
// (synchronously). Everything else in the plug-in that needs a user by
// identifier asks FindUserById, which fetches a missing user on demand.
//
// Threads: the catalog, its list, its page bar and its dialogs belong to the
// thread that made it (the owner thread). The user-list loader's worker also
// fetches records through RequestMissingUsers: replies parsed on another
// thread only fill the store (which locks itself) and report false, and a
// store failure there is posted to the table window and shown on the owner
// thread.
#pragma once

#include "kit/CatalogTemplate.h"
#include "kit/ServerSearch.h"
#include "common/pickers/DlgPaginator.h"
#include "common/catalogs/FileStorage.h"
#include "common/RoutedCatalogs.h"
#include "common/UserFilterParams.h"

#include "Domain/CInfoUser.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class CRequestInfo;

namespace korrin::users
{
inline constexpr int CATALOG_TYPE = 9;
inline constexpr int PERM_ID = 101;
inline constexpr unsigned TEXT_TITLE = 2320;
inline constexpr unsigned TEXT_YES = 50184;
inline constexpr unsigned TEXT_NO = 50185;
inline constexpr unsigned TEXT_ASK_DELETE = 25482; // "Do you really want remove the user\"%s\"[%d]?"
inline constexpr unsigned TEXT_EDIT = 50143;
// The sort value of a row without a shown user.
inline constexpr double NO_USER_SORT = 2147483647.0;
// Table-window messages: the filter panel's "Clear" (resets the search),
// the unlock after a worker ended, and a store failure met off the owner
// thread.
inline constexpr UINT MSG_RESET_SEARCH = korrin::search::MSG_RESET_SEARCH;
inline constexpr UINT MSG_UNLOCK = korrin::search::MSG_UNLOCK;
inline constexpr UINT MSG_STORE_FAILURE = korrin::search::MSG_STORE_FAILURE;
// The filter command's catalog type and word.
inline constexpr int FILTER_CATALOG_TYPE = 58;
inline constexpr const char* FILTER_COMMAND = "REQUEST_ADDITIONAL_FILTER";
// The card types whose part of the open user card RefreshCard reloads, with
// the part's name (UserCardParts.def).
const char* CardPartOfType(int type);
// The user's IPv4 address as a number in host order; 0 for any other text.
double Ipv4SortValue(const char* address);
} // namespace korrin::users

// What the users catalog needs of its edit panel, the user card: a panel
// that is not one answers nothing and keeps nothing.
class IUserCard
{
public:
    virtual ~IUserCard() = default;
    // Offers a reply of the card's own request; true when consumed.
    virtual bool DispatchReply(const IRequestInfo* request, CAlert& rows) = 0;
    // The user the card shows, null for none.
    virtual const Mivo::CInfoUser* GetEditedUser() const = 0;
    // The master user of a user, 0 for none.
    virtual int GetMasterUid(int userId) const = 0;
    // The card's part for a card type reloads (CardPartOfType names it).
    virtual void ReloadPart(int type) = 0;
    // Forgets a deleted user.
    virtual void ForgetUser(int userId) = 0;
};

class CCatalogMivoUsers : public CCatalogPlugin<9>, public korrin::IUsersCatalogRouting
{
public:
    static constexpr const char* TABLE_NAME = Mivo::CInfoUser::TABLE_NAME;
    // The paged list's page when the plug-in names none.
    static constexpr int DEFAULT_PAGE_SIZE = 10000;

    // Joins the catalog list and reads the first page (QueryCatalog with
    // lookupOnly: a non-zero flag means the catalog only serves lookups, so
    // no saved filter of the window is waited for).
    CCatalogMivoUsers(CGlobalInfo* globalInfo, int lookupOnly);
    ~CCatalogMivoUsers() override;

    // ---------------------------------------------------------- ICatalog
    // The first page: unless lookupOnly, a filter of the filter panel or a
    // saved filter in use takes the place of the unfiltered page request.
    void QueryCatalog(bool lookupOnly) override;
    // Page results ("USER_FIND_BY_FILTER") and user records
    // ("USER_REQ_BY_USERID"); any other kind is refused unread. True only on
    // the owner thread once the catalog is received: the plug-in then fills.
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    bool IsCatalogType(int type) override;
    // The user card's UpdateData for the type, when there is a card.
    void UpdateDlgEditData(int type) override;
    // Inserts, updates and deletes of users applied to the store and the
    // list; the second delete with the erase key drops the user itself.
    void OnModifyReply(const IRequestInfo* request) override;
    void Fill() override;
    void Clear() override;
    bool IsOwnRequest(const IRequestInfo* request) override;
    CDlgCatalog* GetDlgEdit() override;
    using CCatalogPlugin<9>::GetDlgFilters;
    CDlgFilters* GetDlgFilters() override;
    using CCatalogPlugin<9>::OnRowDelete;
    void OnRowDelete(int row) override;
    void OnConnectionEvent(int connected) override;
    void OnCatalogUpdated(_CATALOG_TYPE type, const void* data) override;
    bool ProcessMessage(MSG* message) override;
    // The user card sends the users' own requests.
    void SendAlert(const void*) override {}
    // The server filters.
    bool IsObjectInFilter(const void*, const char*, const void*) override { return true; }
    int ShowContextMenu(const void* row) override;
    void AfterUpdateInfo(const IRequestInfo* request, const void* row) override;
    int GetColumnParams(_COLUMN_PARAM** columns) override;

    // ---------------------------------------------------- ICatalogWindow
    void OnRowAdd() override;
    void OnRowEdit(bool focus) override;
    void OnExport() override;
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    bool Filter(const char*, INT_PTR) override;
    void UnLockUI() override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;
    int GetCatalogPermId() override { return korrin::users::PERM_ID; }
    std::string GetCatalogTitle() override;
    // Makes the table window a CWndTableEx on first show.
    bool ShowWndCatalog(_SHOW_CATALOG_PARAMS* params, CArchive* archive) override;

    // ------------------------------------------ IUsersCatalogRouting
    // The filter command's answer (only for the latest filter request).
    bool ReadModifyReply(const IRequestInfo& request, CAlert& body) override;
    int WaitingRequestNumber() const override { return m_filterWaiting ? m_filterNumber : 0; }
    void RefreshCurrentUserCard(int catalogType) override;
    void OnUserFilterPreset(int action, const std::string& presetName) override;

    // ------------------------------------------------------ own operations
    // The placeholder user for EMPTY_ROW_ID, null for identifiers of 0 and
    // below; otherwise the stored user, fetched from the server first when
    // missing and request is set. A failing store is reported (and the user
    // is null).
    const Mivo::CInfoUser* FindUserById(int id, bool request);
    const Mivo::CInfoUser* FindUserByPersonId(int personId);
    // The user at that position of the paged list, or null.
    const Mivo::CInfoUser* FindUserByPosition(int position);
    // True when every identifier is stored, or one synchronous GetTable
    // for the missing ones succeeded. Any thread.
    bool RequestMissingUsers(const std::vector<int>& ids);
    // The page that holds userId (-1: the current page), then its records.
    bool RequestPage(int userId);
    // Selected user kept, everything cleared, first page again.
    void Refresh();
    // The catalog's one filter object with the page selector: by user for
    // userId >= 0, else by the identifiers given (or those of the current
    // page), else by the current page's position.
    const _CATALOG_FILTER& MakeRequestFilter(int userId, const std::vector<int>& ids);
    // The identifier list becomes ids (ascending, unique) with that total;
    // the first page is requested.
    void SetUserIds(const std::vector<int>& ids, int total);
    // Sends the filter command (without waiting) under a new number.
    void ApplyFilter(const korrin::UserFilterParams& filter);
    // The filter command's reply data: the identifier list, then the total.
    void OnFilterReply(const IRequestInfo& request, CAlert& data);
    // Reloads the card's part for the type when it shows that user.
    void RefreshCard(const Mivo::CInfoUser* user, int type);
    const Mivo::CInfoUser* GetCardUser() const;

    // The fixed placeholder user: all fields empty, identifier EMPTY_ROW_ID.
    static const Mivo::CInfoUser& Placeholder();
    korrin::FileStorage<Mivo::CInfoUser>& Store() { return m_store; }
    const std::vector<int32_t>& GetIds() const { return m_ids; }
    int32_t GetTotal() const { return m_total; }
    CDlgPaginator& Paginator() { return *m_paginator; }
    const CRequestInfo& FilterRequest() const { return *m_filterRequest; }
    // The edit panel as the user card, null while it is none (the card is
    // another area's; until it lands the catalog works without one).
    IUserCard* Card() const { return dynamic_cast<IUserCard*>(m_dlgEdit); }
    bool IsOwnerThread() const;

protected:
    void ReadPageResult(CAlert& rows);
    void ReadUserRecords(CAlert& users);
    bool RefreshPage();
    void ReportStoreFailure(const std::string& text);
    // On the owner thread: the failure a worker left, if any, is shown.
    void ReportPendingFailure();
    // One read of the user store: with loadFirst, a catalog not loaded yet
    // is loaded first (on the owner thread); a failing store is reported
    // and the read answers nothing (null, false).
    template <class Read>
    auto ReadStore(bool loadFirst, Read read) -> decltype(read());
    // As FindUserById(id, false), for the list's rows: whether the user is
    // there, and a copy of it. The list reads every row of a page (and every
    // row to sort it); an address asked for each would keep a whole record
    // per row until the store is emptied.
    bool HasListedUser(int id);
    bool CopyListedUser(int id, Mivo::CInfoUser& out);
    int PositionOf(int id);
    int PageSize() const;
    int SelectedId() const;
    bool SelectId(int id);

    DWORD m_ownerThread;
    std::vector<int32_t> m_ids;
    int32_t m_total = -1;
    int m_selectId = 0;
    std::unique_ptr<CDlgPaginator> m_paginator;
    std::mutex m_uiMutex;
    std::unique_ptr<CRequestInfo> m_filterRequest;
    int m_filterNumber = 0;
    bool m_filterWaiting = false;
    _CATALOG_FILTER m_requestFilter;
    korrin::FileStorage<Mivo::CInfoUser> m_store;
    // Where a known identifier stands in the list, for the store's position
    // index; rebuilt when the list is rewritten.
    std::mutex m_positionsLock;
    std::unordered_map<int, int> m_positions;
    // A failure met on another thread, shown when its message arrives.
    std::mutex m_failureLock;
    std::string m_pendingFailure;
};
