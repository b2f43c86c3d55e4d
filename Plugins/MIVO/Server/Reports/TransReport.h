// "TRANS" and "ORDERS": the transactions users sent to the trading system,
// with their text, field layout, signature, responses and the person they
// were entered for. One request selects and counts the transaction ids,
// cuts them into batches of at most kTransBatchSize ids, reads every batch
// with six readers side by side (each on a session of its own) while the
// request thread assembles the batch before, and writes the rows with the
// builder Transaction: the XML text goes to the user in slices as it grows,
// the workbook in parts at the end.
//
// Threads of one run: the request thread, the user-information task, the
// batch step, the six readers and the XML slice sender. They share the
// cancel flag, the batch list and the id source text; the hand-over order
// (the step writes them only when it starts a batch, after the request
// thread took every result of the batch before) keeps those safe.
#pragma once

#include "ReportFrame.h"
#include "ReportXMLBase.h"
#include "TransactionRecords.h"

#include "Connector.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The most ids one batch holds.
constexpr std::size_t kTransBatchSize = 50000;
// The XML text is handed to the sender once it grows past this size.
constexpr std::size_t kTransXmlSliceSize = 0xA00000;

// The parameters of a TRANS or ORDERS request.
struct TransParams
{
    int user = -1;
    int dayFrom = 0;
    int dayTo = 0;
    int timeFrom = 0;
    int timeTo = 0;
    std::string clientCode;
    int orders = 0;
    int success = 0;
    std::string classCodes;
    std::string secCode;
    double minPrice = 0;
    double maxPrice = 0;
    int transId = 0;
    long long orderNumber = 0;
    std::string userLogin;
    int needXml = 0;
};

// The parameters of a TRANS or ORDERS request of that name from its
// parameter list; the name "ORDERS" sets orders whatever the list says.
// Throws CAlertException for a malformed list or value.
TransParams ReadTransParams(const std::string& name, const CAlert& params);

// The statements of one run built from its parameters. Values of the
// request (class codes, client code, a sub-broker's users) are bound to
// the markers in order; numbers the code reads itself are written.
struct TransSelection
{
    // Select list, tables and conditions.
    std::string selection;
    std::vector<ReportValue> values;

    std::string OrderedIds() const { return selection + " ORDER BY USER_ID, T.TRANS_ID "; }
    std::string CommonTable() const { return "WITH TF AS ( " + selection + ") "; }
    std::string Count() const { return CommonTable() + " SELECT count(*) from TF "; }
};

// withServerTime: the key or PIN lookups run and need T.SERVER_TIME.
// visible: a sub-broker's users (null for everyone).
TransSelection BuildTransSelection(const TransParams& params, bool withServerTime, const std::set<int>* visible,
                                   bool postgres);

// The texts of the temporary id table a run on SQL Server reads through.
namespace TransIdTable
{
// "##ReportTransCurrentIDs_<user>_<port>_<random>": two runs never share
// one, and no other login can guess it.
std::string Name(int userId, int port);
std::string Create(const std::string& table);
// One statement inserting every id (non-empty ids).
std::string Fill(const std::string& table, const std::deque<int>& ids);
std::string Empty(const std::string& table);
std::string Drop(const std::string& table);
// What the readers join instead of the id list.
std::string Source(const std::string& table);
} // namespace TransIdTable

// The six readers of one batch, in task order.
enum class TransReader
{
    Trans,
    FieldDesc,
    Data,
    RespondIds,
    Respond,
    OnBehalfNames,
};
// The task name of the reader ("GetTrans", ...).
const char* TransReaderName(TransReader reader);
// The reader's whole statement for an id source: on PostgreSQL the ids
// joined by ", ", on SQL Server the derived table over the id table.
std::string TransReaderStatement(TransReader reader, const std::string& idSource, bool postgres);

// The statements of the lookups, each after the common table text.
std::string TransUserInfoStatement(const std::string& commonTable);
std::string TransKeysStatement(const std::string& commonTable, bool atTransactionTime);
std::string TransPinsStatement(const std::string& commonTable, int dayFrom, int dayTo);

// Where a reader runs and whom it serves.
struct TransReadContext
{
    IConnector* connector = nullptr;
    int userId = 0;
    int port = 0;
    bool postgres = true;
    std::shared_ptr<std::atomic<bool>> cancelFlag;
};

using TransRecords = TransactionRecords;
std::deque<TransRecords::Trans> ReadTrans(const TransReadContext& context, const std::string& idSource,
                                          IConnector::Session& session, bool russian);
std::deque<TransRecords::Fields> ReadTransFieldDesc(const TransReadContext& context, const std::string& idSource,
                                                    IConnector::Session& session, bool russian);
std::deque<TransRecords::TransData> ReadTransData(const TransReadContext& context, const std::string& idSource,
                                                  IConnector::Session& session);
std::deque<TransRecords::RespondTransIDs> ReadRespondTransIDs(const TransReadContext& context,
                                                              const std::string& idSource,
                                                              IConnector::Session& session);
std::deque<TransRecords::RespondTrans> ReadRespondTrans(const TransReadContext& context, const std::string& idSource,
                                                        IConnector::Session& session);
std::deque<TransRecords::PersonName> ReadOnBehalfNames(const TransReadContext& context, const std::string& idSource,
                                                       IConnector::Session& session);

// The users of the selection with names and organisation, ascending, one
// each; on a session of its own.
std::deque<TransRecords::UserInfo> ReadTransUserInfo(const TransReadContext& context, const std::string& connectionName,
                                                     const TransSelection& selection);
// User id to his key ids joined by ", ", and to his PIN code; on the
// user's connection. The values are never logged.
std::map<int, std::string> ReadTransKeys(const TransReadContext& context, const std::string& connectionName,
                                         const TransSelection& selection, bool atTransactionTime);
std::map<int, std::string> ReadTransPins(const TransReadContext& context, const std::string& connectionName,
                                         const TransSelection& selection, int dayFrom, int dayTo);

// The common name of a distinguished name "/C=../O=../CN=name/..": the
// text after the first "/CN=" up to the next "/"; the whole text when it
// has none. The text is cut at its first zero byte first.
std::string SubstringName(const std::string& distinguishedName);

// The readable text of a field value (decimal point placed, enumeration
// resolved, date formatted). scale is read and written: on return it holds
// the decimals placed, where the type places any.
std::string GetPreparedValue(const TransRecords::Field& field, const TransRecords::TransactionField& value,
                             int typeFlags, int infoType, unsigned& scale, unsigned priceScale, unsigned fieldScale);

// The report itself (ReportFrame.h).
void ReportTrans(ReportRequest& request);
// With serial set, the batch step waits for each reader before it starts
// the next one, for measuring what running them side by side gains.
void SetTransReadersSerial(bool serial);

// The builder of the transaction and order reports: the XML text (when on)
// and one sheet per user, rows per transaction. Rows arrive grouped by
// user; the caller sends the XML text in slices between AddData calls.
class Transaction : public ReportXMLBase, public TransactionRecords
{
public:
    Transaction(const TransParams& params, unsigned language, const SYSTEMTIME& reportTime,
                const std::string& creatorName, bool xml, const std::string& tempFileName);

    void InitReportTitle() override;
    void NullXMLData() override;
    // The empty report: one sheet with the title and the "no records" row.
    void AddNullData();
    // Adds one transaction under its user; the whole unsent XML text.
    std::string& AddData(const UserInfo& user, Trans& trans);
    // Closes the open elements; the unsent XML text (empty with XML off).
    std::string& Serialize();
    // The text of a status letter in the report's language; empty for any
    // other status.
    const std::string& GetStatusName(const std::string& status);

private:
    int SheetTextId() const;
    std::string Title();
    void UserBlock(const UserInfo& user);
    void OrderRows(Trans& trans, const std::string& transNum, const std::string& orderNum);
    void TransRows(const Trans& trans, const std::string& transNum, const std::string& orderNum);
    void Row(int labelId, const std::string& value, unsigned style = 0);
    std::string UniqueSheetName(const std::string& name);

    TransParams m_params;
    xmlstring m_clientCode;
    // A sheet is open for the user of the last row (a row of a user without
    // details, id 0, counts too).
    bool m_sheetOpen = false;
    bool m_userOpen = false;
    int m_lastUserId = 0;
    int m_sheetIndex = 1;
    std::set<std::string> m_sheetNames;
};
