// The messaging rights (table "CLIENTS_OF", catalog type 34, right 102):
// per user, the organizations he may send messages to. The server's rows
// are pairs of a user and an organization, read from compressed parts; the
// catalog groups them into one record per user. A save replaces all of one
// user's rows; "Exchange among all users" asks the server to let every user
// exchange messages with all others and then reads the table again; every
// reply on the table is the catalog's, as the bulk command has no sender.
//
// The list rows point into the records map. Users' names come from the
// users store: the users the rows name are fetched once when the rows
// arrive, so that painting a cell never waits for the server.
// Window thread only; the parts are inflated on a worker thread of their
// own, read one after the other.
#pragma once

#include "references/DlgSendingMessages.h"
#include "references/RecordMapCatalog.h"

#include "Protocol/RequestVocabulary.h"
#include "velcore/records/ReferenceRecords.h"

#include <string>

class CCatalogSendingMessages : public TRecordMapCatalog<34, CInfoSendMsg, CDlgSendingMessages>
{
public:
    static constexpr const char* TABLE_NAME = "CLIENTS_OF";
    static constexpr const char* FUNCTION_REPLACE = Requests::ReplaceTable;
    static constexpr const char* FUNCTION_COMMAND = Requests::CommandOnTable;
    static constexpr const char* COMMAND_EXCHANGE_ALL = "EXCHANGE_ALL";
    static constexpr int PERM_ID = 102;
    // The identifier unsaved records carry.
    static constexpr int NEW_USER = NEW_KEY;
    static constexpr int COMMAND_EXCHANGE = 2031;
    static constexpr unsigned TEXT_TITLE = 25441;
    static constexpr unsigned TEXT_USER_ID = 25111;
    static constexpr unsigned TEXT_USER = 25110;
    static constexpr unsigned TEXT_ORG_COUNT = 25442;
    static constexpr unsigned TEXT_FILLING = 40323;
    static constexpr unsigned TEXT_CONFIRM_REMOVE = 25443;
    static constexpr unsigned TEXT_EXCHANGE = 25444;
    static constexpr unsigned TEXT_CONFIRM_EXCHANGE = 25497;
    static constexpr unsigned TEXT_ADD = 50127;
    static constexpr unsigned TEXT_EDIT = 50143;
    static constexpr unsigned TEXT_REMOVE = 50128;

    // With queryNow the first GetTable goes out at once, without waiting.
    CCatalogSendingMessages(CGlobalInfo* globalInfo, bool queryNow);

    // ICatalog
    void QueryCatalog(bool wait) override;
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    void Fill() override;
    void OnListContextMenu(int row, int column, int code) override;
    using CCatalogPlugin<34>::OnRowDelete;
    // Asks, then replaces the user's rows by none.
    void OnRowDelete(int row) override;
    int ShowContextMenu(const void* row) override;
    int GetColumnParams(_COLUMN_PARAM** columns) override;

    // ICatalogWindow
    void OnRowAdd() override;
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;
    int GetCatalogPermId() override { return PERM_ID; }

    // "Exchange among all users": enabled while connected, with the edit
    // right (the server asks it too) and a list holding a record.
    bool CanExchangeAll();
    // Asks, then sends "EXCHANGE_ALL" without waiting.
    void ExchangeAll();
    // The removal question for the record's user (cut to 511 bytes).
    std::string RemoveQuestion(const CInfoSendMsg& record);

protected:
    // Replaces all rows of the record's user.
    CAlert SaveAlert(const CInfoSendMsg& record) override;
    std::string UserName(int userId);
    // The users the records name, fetched once into the users store.
    void FetchMissingUsers();

    int m_savedRow = -1;
};
