// Moving a user's end date after a new signature key of the user was saved,
// and the user's market-client authorities (table "USER_MCP": which client
// code the user may act for on which market, between two dates).
//
// CAuthorityValidityUpdater is a window-less catalog that carries out one
// move: it reads the user's row from the server, sets the new end date and
// sends the update. It is made on the heap and started with Start; from then
// on the plug-in owns it. Once its update has been sent (or its reply held
// no row) it leaves the plug-in's catalog list; it is deleted when the reply
// to its update has been handled, since that request lends it the user
// record the users catalog reads from the reply.
//
// Threads: the client program's window thread only. Only the replacement of
// the authorities waits (at most 60000 ms).
#pragma once

#include "kit/WindowlessCatalog.h"

#include "Domain/CInfoUser.h"

#include "Protocol/RequestVocabulary.h"
#include "velcore/plugin/PluginTypes.h"
#include "velcore/requests/RequestInfo.h"

#include <memory>

class CAlert;
class CGlobalInfo;
class CInfoMarketsClientsPerm;

namespace korrin
{
// Catalog types of the requests here: the users table and the market-client
// authorities; the updater's own request object is of the authority-validity
// type.
inline constexpr int AUTHORITY_USERS_TYPE = 9;
inline constexpr int AUTHORITY_MCP_TYPE = 22;
inline constexpr int AUTHORITY_VALIDITY_TYPE = 42;
inline constexpr const char* TABLE_USER_MCP = "USER_MCP";
inline constexpr const char* FUNCTION_REPLACE = Requests::ReplaceTable;
inline constexpr int AUTHORITY_REPLACE_TIMEOUT_MS = 60000;

class CAuthorityValidityUpdater : public CWindowlessCatalog
{
public:
    // The user and its new end date; the global info is not owned and must
    // outlive the updater.
    CAuthorityValidityUpdater(int user, const FILETIME& newEndDate, CGlobalInfo* globalInfo);
    ~CAuthorityValidityUpdater() override;

    // Sends the user query without waiting and, when it went out, joins the
    // plug-in's catalog list (the plug-in owns the updater from then on).
    // False when it could not be sent (not connected): the caller still owns
    // the updater and deletes it.
    bool Start();

    IRequestInfo* GetCatalogReqInfo() override { return m_request.get(); }
    // Asks the global info to query the own request; the client core refuses
    // the authority-validity type, so nothing is sent.
    void QueryCatalog(bool wait) override;
    // The reply to the user query: moves the end date and sends the update
    // (nothing when the reply holds no row); answers true.
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    // Its own requests: those it sent as their sender.
    bool IsOwnRequest(const IRequestInfo* request) override;

    // The user query: GetTable of "MIVO.USERS" filtered to the one user
    // ({"USER", {"USER_ID", user}}), sent without waiting with the sender
    // given; answers whether it was sent.
    static bool QueryUser(int user, const void* sender, CGlobalInfo* globalInfo);

    int GetUser() const { return m_user; }
    const FILETIME& GetNewEndDate() const { return m_newEndDate; }
    // The update went out (its request number, 0 before).
    int GetUpdateRequestNumber() const { return m_updateNumber; }

private:
    // Out of the plug-in's catalog list and handed to the plug-in to delete.
    void Finish();

    int m_user;
    FILETIME m_newEndDate;
    CGlobalInfo* m_globalInfo;
    std::unique_ptr<IRequestInfo> m_request;
    // The update and the user record it lends (a users request borrows its
    // record); both live until the updater is deleted.
    Mivo::CInfoUser m_record;
    std::unique_ptr<IRequestInfo> m_update;
    int m_updateNumber = 0;
    bool m_finished = false;
};

// The query of a user's market-client authorities ({"USER", {"USER_ID",
// user}} on "USER_MCP"), sent without waiting; its reply goes to sender.
// Answers whether it was sent.
bool QueryUserMarketClientPerms(int user, const void* sender, CGlobalInfo* globalInfo);
// Reads count rows {user, market, client code, begin date, end date} of the
// reply into perms: the list is emptied first; the user identifier is taken
// from the rows (the last row's stays, none leaves it unchanged). A
// malformed row throws the alert's exception; the rows before it are kept.
void ReadUserMarketClientPerms(int count, CAlert& rows, CInfoMarketsClientsPerm& perms);
// The replacement request: {database, "ReplaceTable", number,
// {{"TABLENAME", "USER_MCP"}, {"NEWROW", one row of {"MARKET_ID"},
// {"CLIENT_CODE"}, {"BEGIN_DATE"}, {"END_DATE"} per authority, in list
// order; empty for none}, {"KEYROW", {"USER_ID", user}}}}.
CAlert BuildMarketClientPermsReplace(const CInfoMarketsClientsPerm& perms, int number);
// Replaces the user's whole list of authorities on the server with perms
// (an empty list removes them all): sends "ReplaceTable" and waits for the
// reply, which the plug-in's reply handling reports. Answers whether a reply
// came.
bool ReplaceUserMarketClientPerms(const CInfoMarketsClientsPerm& perms, CGlobalInfo* globalInfo);
} // namespace korrin
