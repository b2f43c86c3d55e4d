// The users connected to the server now ("MIVO.ACTIVE_USERS", catalog type
// 65, right 218): one row per connection record, the user's names from the
// users store. The rows are kept current by the server's change
// notifications (a user connecting, changing, leaving); a full
// administrator disconnects a user from here. Window thread only;
// GetRoleUsers blocks it for at most one minute.
#pragma once

#include "kit/CatalogTemplate.h"

#include "Domain/CInfoActiveUser.h"
#include "Domain/CInfoUser.h"

#include <map>
#include <string>
#include <vector>

class CCatalogActiveUsers : public CCatalogPlugin<65>
{
public:
    static constexpr const char* TABLE_NAME = Mivo::CInfoActiveUser::TABLE_NAME;
    static constexpr const char* FILTER_ROLE_USERS = "GET_ROLE_USERS";
    static constexpr int EMPTY_ROW_ID = 0x7FFFFC17;
    static constexpr int PERMISSION = 218;
    static constexpr int PERSONS_CATALOG_TYPE = 5;
    static constexpr unsigned TEXT_TITLE = 2389;
    static constexpr unsigned TEXT_DISCONNECT = 50400;
    static constexpr unsigned TEXT_CONFIRM_DISCONNECT = 25647;

    using RowMap = std::map<int, Mivo::CInfoActiveUser>;

    // Asks for the connected users at once (without waiting) when
    // queryNow is set.
    CCatalogActiveUsers(CGlobalInfo* globalInfo, bool queryNow);
    ~CCatalogActiveUsers() override;

    // ICatalog
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    bool IsCatalogType(int type) override { return type == PERSONS_CATALOG_TYPE; }
    void UpdateDlgEditData(int type) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    void Fill() override;
    void Clear() override;
    CDlgCatalog* GetDlgEdit() override;
    using CCatalogPlugin<65>::GetDlgFilters;
    CDlgFilters* GetDlgFilters() override;
    using CCatalogPlugin<65>::OnRowDelete;
    void OnRowDelete(int row) override;
    void OnConnectionEvent(int connected) override;
    bool IsObjectInFilter(const void* row, const char* pattern, const void* filter) override;
    int ShowContextMenu(const void* row) override;
    int GetColumnParams(_COLUMN_PARAM** columns) override;
    void OnChangeNotification(const ChangeNotification* notification) override;
    // The panel is read-only: nothing is ever saved.
    void SendAlert(const void*) override {}

    // ICatalogWindow
    void OnRowAdd() override {}
    void OnRowEdit(bool focus) override;
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    bool Filter(const char* text, INT_PTR parameter) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;
    int GetCatalogPermId() override { return PERMISSION; }
    bool IsEnableMenuItem(int command) override;
    std::string GetCatalogTitle() override;

    // The users who hold a role (administrators and trade-role holders),
    // read synchronously; false without an answer or on the server's error.
    bool GetRoleUsers(std::vector<int>& users);

    const RowMap& Rows() const { return m_rows; }
    // The one empty-row record of the class.
    static const Mivo::CInfoActiveUser& EmptyRow();

protected:
    // The user's record from the users store; without request no server
    // question is asked.
    virtual const Mivo::CInfoUser* LookUpUser(int userId, bool request);
    // The users the store lacks fetched in one question.
    virtual void FetchMissingUsers(const std::vector<int>& userIds);

private:
    void RefreshPanel();
    void ShowChange(const Mivo::CInfoActiveUser& stored, int action);

    RowMap m_rows;
};
