// The main database module's object for one server port (instance): the
// instance's database settings and connector, the function table and the
// five table-handler tables, the user sets and caches the handlers consult,
// and the per-user state of the port. Its member functions are the request
// handlers of the module.
//
// Life: InitDB constructs one object per port in the module registry and
// calls Initialize; the object stays registered until ModuleUnInit, ready
// (IsReady) only after Initialize succeeded. Initialize runs once, on the
// server's start-up thread, before the port serves requests.
//
// Threads: afterwards the request threads of the port use the object at the
// same time. The handler tables and the sub-broker map are only read after
// construction and Initialize; the user sets are guarded by the user-sets
// lock (reading a user may promote him); CheckConnection is
// serialised by the connection lock; the user index and the paging caches
// by the user-index lock; the language map, the connected-user map and the
// options that "GetOptions" writes by locks of their own.
#pragma once

#include "Crypto.h"
#include "MHDX.h"
#include "MivoConstants.h"
#include "RoleUsersRights.h"
#include "ServerCallbacks.h"
#include "SubBroker.h"

#include "Alert.h"
#include "DBInitialize.h"
#include "DisconnectEvent.h"
#include "Domain/CInfoCalendar.h"
#include "Domain/CInfoGroupClasses.h"
#include "Domain/ChangeNotification.h"
#include "Domain/DomainObject.h"
#include "Domain/RoleConflicts.h"
#include "IniFile.h"
#include "LastLoginInfo.h"
#include "SrvPluginBase.h"
#include "Thread.h"
#include "Times.h"

#include <atomic>
#include <bitset>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Upper bounds of the sub-broker file: sections, and broker users summed
// over the sections (distinct within each section). A file beyond them is
// refused and the instance is not started.
extern unsigned g_SUBBROKERS_COUNT;
extern unsigned g_SUBBROKERS_USER_COUNT;

// The initialisation record of a module object: connection settings, the
// two settings files, the personal logins (user id -> login, password; id 0
// is the instance's default login) and the folder of report schemes.
struct vanmoorINITIALIZE
{
    vanmoorINITIALIZE() = default;
    vanmoorINITIALIZE(const std::string& instanceSettings, const std::string& serverSettings);

    stDBInitialize DBInit;
    std::string InstanceSettingsFile;
    std::string ServerSettingsFile;
    std::map<unsigned, std::pair<std::string, std::string>> PersonalLogins;
    std::string ReportSchemesFolder;
};

class TMIVODB : public SrvPluginBase
{
public:
    // A function handler: payload and reply alert, user, client address,
    // function name as received, change list; non-zero for success.
    typedef int (TMIVODB::*FunctionHandler)(CAlert& alert, int user, const std::string& address,
                                            const std::string& function, ChangeNotificationSet& changes);
    // A table handler: reads its request from the context and writes its
    // reply into it; true for success.
    typedef bool (TMIVODB::*TableHandler)(MHDX& request);

    // The module's key and the base name of its change notifications.
    static constexpr const char* DataBaseTypeName = "MIVO";
    static constexpr const char* ROLE_PERMS_TABLE_NAME = "dbo.ROLE_PERMS";

    // The transaction of one modifying request on a connection of its own:
    // begins it and names the acting administrator to the database
    // (PostgreSQL: the session setting audit.admin_id; SQL Server: the
    // session's context information). It commits exactly when a statement
    // ran, the code it watches says success (0 or 1) and the handler did
    // not report a failure; anything else, an exception included, rolls
    // back. After the
    // end the administrator setting is reset and auto-commit is on again.
    // The connection and the code must outlive the guard.
    class CGuardDBTransaction
    {
    public:
        CGuardDBTransaction(int user, IConnector::Connection& connection, SqlReturn& code, IConnector* connector);
        ~CGuardDBTransaction();
        CGuardDBTransaction(const CGuardDBTransaction&) = delete;
        CGuardDBTransaction& operator=(const CGuardDBTransaction&) = delete;

        // The handler's own verdict; a guard made outside a handler counts
        // as successful until told otherwise.
        void SetHandlerResult(bool succeeded) { m_handlerSucceeded = succeeded; }
        // Watches another code from now on (the long sessions lend their
        // transaction to one request after another).
        void SetCode(SqlReturn& code) { m_code = &code; }
        const SqlReturn& GetCode() const { return *m_code; }
        // Ends the transaction now (once); true when it was committed.
        bool End();
        bool IsEnded() const { return m_ended; }
        // Ending the transaction itself failed (the connection is then left
        // as it is).
        bool EndFailed() const { return m_endFailed; }

    private:
        SqlReturn* m_code;
        IConnector::Connection& m_connection;
        IConnector* m_connector;
        bool m_handlerSucceeded = true;
        bool m_ended = false;
        bool m_committed = false;
        bool m_endFailed = false;
    };

    // The guard of one request on a long session (the change lists
    // "CLIENT_CODES" and "NEWS_AGENCIES"): finds or opens the kept session
    // of the request's key, refuses the request while another series holds
    // the same change list ("ISUNIQUE"), lends the session to the request,
    // and afterwards keeps it ("KEEPALIVE") or ends it. The kept sessions
    // are process-wide, keyed by user, name (command and table), operation
    // and port, under one recursive mutex; the handler runs without it.
    class SavedSessionsGuard
    {
    public:
        struct SessionKey
        {
            explicit SessionKey(const MHDX& request);
            SessionKey(int user, int port, const std::string& name, int operation)
                : userId(user), port(port), name(name), operation(operation)
            {
            }
            bool operator<(const SessionKey& other) const;

            int userId;
            int port;
            std::string name;
            int operation;
        };

        // One kept session: its connection and its open transaction, which
        // keeps the code of the last request that used it. A session serves
        // one request at a time: while lent, another request of the same key
        // is refused as busy, and a reset of its user only marks it dropped
        // (the request that holds it rolls it back when it ends).
        struct SessionGuardWrapper
        {
            explicit SessionGuardWrapper(MHDX& request);
            ~SessionGuardWrapper();

            std::shared_ptr<IConnector::Connection> session;
            SqlReturn code;
            std::unique_ptr<CGuardDBTransaction> transaction;
            bool lent = false;
            bool dropped = false;
        };

        explicit SavedSessionsGuard(MHDX& request);
        ~SavedSessionsGuard();
        SavedSessionsGuard(const SavedSessionsGuard&) = delete;
        SavedSessionsGuard& operator=(const SavedSessionsGuard&) = delete;

        // True when the request was lent a session (not busy).
        bool IsInit() const { return m_init; }
        // The handler's verdict; a failing (or throwing) handler ends the
        // series: its whole transaction is rolled back.
        void SetHandlerResult(bool succeeded) { m_handlerSucceeded = succeeded; }
        // Keeps the session (keep-alive, the handler succeeded and so did
        // its last statement, or it ran none) or ends it: committed when the
        // handler and the last statement succeeded, otherwise rolled back.
        // True when the request's work stands (kept or committed; for
        // "ABORT" when the handler succeeded; a series that ran no statement
        // has nothing to lose). Runs once; the destructor runs it otherwise.
        bool Finish();

        bool CheckForOccupation(bool isUnique);
        static bool IsInMap(const SessionKey& key);
        static bool IsSameLongSessionInMap(const SessionKey& key);
        // Rolls back and drops every kept session of the user on the port
        // (a lent one when its request ends).
        static void OnReset(int user, int port);
        // Rolls back and drops every kept session (module unload).
        static void DropAll();
        // Number of kept sessions (for the module's own checks).
        static std::size_t Count();

    private:
        MHDX& m_request;
        bool m_init = false;
        bool m_handlerSucceeded = false;
        bool m_finished = false;
        bool m_result = false;
    };

    TMIVODB();
    ~TMIVODB() override;
    TMIVODB(const TMIVODB&) = delete;
    TMIVODB& operator=(const TMIVODB&) = delete;

    // ------------------------------------------------ initialisation
    // Completes the settings from the settings files, connects, checks the
    // database and loads the user sets, the sub-brokers and the user index;
    // true when the port is ready. Failures are logged.
    bool Initialize(vanmoorINITIALIZE& record, int port);
    // The personal logins of [DataBaseLogin_<n>] sections; false when a
    // password cannot be obtained from the password store.
    bool InitPersonalLogin(Library::Ini::CIniFile& instanceSettings, int port);
    // Chooses the database login of the user (personal login or the
    // default), makes sure its connection is open (one attempt with once,
    // the connector's repeated attempts otherwise) and answers in login the
    // name of the connection the user's commands run on.
    bool CheckConnection(int userId, std::string& login, bool once);
    // The user's language: 1049 for a user not seen before (stored).
    int UserLocale(int userId);
    // Stores / forgets the language of a user.
    void SetUserLocale(int userId, int language);
    void ForgetUserLocale(int userId);
    // The address of a function the running program exports under name,
    // or null (also for a null or empty name).
    static const void* InitTCPServerFunc(const char* name);
    int GetPort() const { return m_port; }
    bool IsReady() const { return m_initialized.load() != 0; }
    // 1 when audit events are written.
    int GetAuditState() const { return m_audit.load(); }
    const vanmoorINITIALIZE& GetSettings() const { return m_settings; }
    const std::string& GetProgramVersion() const { return m_programVersion; }
    const std::string& GetMivoModuleVersion() const { return m_moduleFileVersion; }

    // ------------------------------------- database version and audit
    void PrintDBVersion();
    void GetMSCompatibilityLevel();
    bool CheckDBVersion();
    void CheckWriteAuditEvent();
    // Both texts equal (byte for byte) the program's and the module's
    // versions read at construction.
    bool CheckVersion(const std::string& programVersion, const std::string& moduleVersion) const;

    // ---------------------------------------------------- dispatch
    bool GetFunctionHandler(const std::string& name, FunctionHandler& out) const;
    bool GetQueryHandler(const std::string& table, TableHandler& out, Operation op) const;
    int GetTable(CAlert& alert, int user);
    int ModifyData(Operation op, CAlert& alert, int user, ChangeNotificationSet& changes);
    // The failure reply of a modifying request whose handler succeeded but
    // whose work was rolled back; answers 0.
    int AnswerNotCommitted(MHDX& request);

    int InitWrapper(CAlert& alert, int user, const std::string& address, const std::string& function,
                    ChangeNotificationSet& changes);
    int CheckBaseWrapper(CAlert& alert, int user, const std::string& address, const std::string& function,
                         ChangeNotificationSet& changes);
    int GetOptionsWrapper(CAlert& alert, int user, const std::string& address, const std::string& function,
                          ChangeNotificationSet& changes);
    int GetTableWrapper(CAlert& alert, int user, const std::string& address, const std::string& function,
                        ChangeNotificationSet& changes);
    int InsertIntoTableWrapper(CAlert& alert, int user, const std::string& address, const std::string& function,
                               ChangeNotificationSet& changes);
    int UpdateTableWrapper(CAlert& alert, int user, const std::string& address, const std::string& function,
                           ChangeNotificationSet& changes);
    int ReplaceTableWrapper(CAlert& alert, int user, const std::string& address, const std::string& function,
                            ChangeNotificationSet& changes);
    int DeleteFromTableWrapper(CAlert& alert, int user, const std::string& address, const std::string& function,
                               ChangeNotificationSet& changes);
    int CommandOnTableWrapper(CAlert& alert, int user, const std::string& address, const std::string& function,
                              ChangeNotificationSet& changes);

    // ------------------------------------ Init, options and base check
    int Init(CAlert& alert, int user, const std::string& address);
    int GetOptions(CAlert& alert, int user);
    int CheckBase(CAlert& alert);
    // The values the last "GetOptions" of the port kept.
    int GetPageSize() const;
    bool GetMergeJoin() const;
    std::string GetCryptoType() const;
    std::string GetCryptoStorage() const;

    // ------------------------------------------------ table readers
    // The read error reply: "GetTable", the table, 4, message 110 in the
    // user's language and " <table>. Error[<error>]".
    void CreateCommonError(CAlert& alert, int user, const std::string& table, const std::string& error);
    // One column of a plain reader's rows.
    enum class ColumnType
    {
        Int,  // 32-bit integer, null read as 0
        Text, // text of any length, null read as empty
    };
    // The plain reader of the frame: runs sql on the request's connection,
    // appends one nested row alert per row with the columns in SELECT order,
    // counts the rows, appends the column names and answers true. A
    // statement that fails is answered with CreateCommonError and false; a
    // fetch that fails midway is logged and ends the rows. Polls the
    // user's cancel flag once per row.
    bool ReadPlainRows(MHDX& request, const std::string& sql, const std::vector<ColumnType>& columns,
                       const std::vector<std::string>& names, int line);

    // ---------------------------------------------- text utilities
    static std::string& ScreenApostrophe(std::string& text);
    static std::string binToHex(const std::string& bytes);
    static std::string hexToBin(const std::string& hex);
    static bool IsDigit(const std::string& text);

    // ---------------------------------------- commands on tables
    bool CommandOnTable(MHDX& request);
    // The commands, one per row of CommandVocabulary.def; each writes one
    // answer into the request. Failures inside a change list drop the
    // requester's long sessions and throw std::system_error (131).
    bool CopyRights(MHDX& request);
    bool CommandClientCodes(MHDX& request);
    bool CommandNewsAgencies(MHDX& request);
    bool CommandCryptoStorage(MHDX& request);
    bool CommandExpireDate(MHDX& request);
    bool CommandUserTemplates(MHDX& request);
    bool CommandSubBrokers(MHDX& request);
    bool CommandUserRights(MHDX& request);
    bool CommandEnumerate(MHDX& request);
    // The row of CommandVocabulary.def that handles the request; null for
    // none.
    struct CommandRow;
    static const CommandRow* FindCommand(const MHDX& request);
    // The codes of a user in table (TABLE_CODES or TABLE_CODES_CACHE), of
    // one class or of all (-1), trimmed; of the cache only the acting
    // administrator's entries. Throws after dropping the requester's long
    // sessions when the statement fails.
    std::set<std::string> GetBaseClientCodes(MHDX& request, int user, int classId, const std::string& table);
    // Every stored code of a user (TABLE_CODES), read in bulk, by class,
    // trimmed, in no particular order (a code may repeat once trimmed).
    // Throws as GetBaseClientCodes.
    std::map<int, std::vector<std::string>> GetBaseClientCodesByClass(MHDX& request, int user);
    // One call of dbo.UpdateClientCodes on the request's session; 1, or
    // throws after dropping the requester's long sessions.
    int CommandOnClientCodesTable(MHDX& request, const std::string& command, int user, int classId,
                                  const std::string& codes);

    // ------------------------------------- users and the server
    // 1 administrator, 2 ordinary user, 3 member of a sub-broker section
    // (its record through subBroker when not null), 0 none of these.
    int WhoIsIt(int user, tagSETTING::tagSubBroker** subBroker);
    // Wrappers of the server's callbacks for this port; 0, false or null
    // while the server does not offer them.
    std::uint64_t GetActiveUserIDs(int* ids, std::uint64_t capacity);
    bool GetActiveUserInfo(int user, char* address, std::size_t size, unsigned int* remotePort, int* moduleValue,
                           SYSTEMTIME* connectTime);
    bool SendClientNotify(int user, CAlert* alert);
    bool SendClientsNotify(ChangeNotificationSet* changes);
    bool DisconnectUser(int user, int reason);
    static DisconnectEvent* GetDisconnectHandler(int port);
    // The dealer library the user holds on this port; empty when none or
    // when the dealer-library module is not loaded.
    std::string GetDLInUseByUserID(int user);
    // The present UTC time shifted by the server time zone.
    FileTime GetCurrentTimeSrvMivo() const;
    // Appends "last first middle" of the user's person; false when the user
    // is not found or the statement fails.
    bool GetUserNameString(int user, std::string& text);
    // Announces to every client of the port that the user connected
    // (Insert) or left (Delete) as a change of "MIVO.ACTIVE_USERS".
    void NotifyUserConnected(bool connected, long user, int state, const std::string& login);

    // ----------------------------------------------- log-on and log-out
    // The user's previous log-on; record unchanged when it cannot be read.
    void GetLastLoginInfo(int user, const std::string& login, const std::string& address, LastLoginInfo& record);
    // Stores the present log-on of the user.
    void UpdateLastLoginInfo(int user, const std::string& login);
    // The allowed-address check of the user's log-on.
    bool CheckIpAddress(int user, const std::string& address);
    // Writes "SRV_USER_BO_LOGON" when the audit switch is on.
    void WriteAuditEventLogOn(int user, const std::string& moduleVersion, const std::string& address);
    // The log-out of a user: ends the user's long sessions and per-user
    // state, writes "SRV_USER_BO_LOGOUT" and announces the removal.
    int Reset(int user, int port, const std::string& address);

    // The dealer-library module's report of a connection: state 1 after its
    // Init (the log-on is stored), -1 when the user opens or releases a
    // library. Announces the connection to every client of the port.
    void NotifyUserConnected(int user, int state);
    // The user wanted, read as the user list reads one id, into object (a
    // Mivo::CInfoUser); 1 when filled. The first form checks the acting
    // user's connection first.
    int GetUserById(int user, int wanted, IDomain* object);
    int GetUserById(int user, int wanted, IDomain* object, const std::string& login);
    // The users a sub-broker administrator may see: the users of the
    // sub-broker's organisations, less those whose client-code rights reach
    // beyond his classes or belong to the sub-broker without the mode C.
    // Statements run on the administrator's login.
    void FillSubBrokerUserID(int admin, const std::string& login, const tagSETTING::tagSubBroker& record,
                             std::set<int>& users);
    // Whether a client code belongs to the sub-broker (broker codes, client
    // codes, client ranges, tried in this order).
    static bool ClientCodeOfSubBroker(const std::string& code, const tagSETTING::tagSubBroker& record);

    // ------------------------------------------------- log-on hooks
    // The login check of the handshake: the login kind says how (8 and 9
    // through the directory service, 3 an enabled login of kind 0 without a
    // credential, any other a kind-1 login whose credential must match one
    // of the '|'-separated items of credential). 1 with *userId set when the
    // login is valid, else 0 (*userId stays -1). A lost database raises
    // std::system_error (ModuleResult::DatabaseLost).
    int CheckUserLoginInfo(unsigned kind, char* login, const char* credential, int length, int* userId);
    // The key of the key-based handshake by its identifier text: 1 with the
    // eight outputs filled when an enabled, not blocked user holds it; 0
    // with the outputs unchanged otherwise. A lost database raises
    // std::system_error (ModuleResult::DatabaseLost).
    int RSA_KeyData(int* keyId, int* userId, std::string& keyIdText, std::string& secret, int* bits,
                    TIMESTAMP_STRUCT* time, std::string& key, std::string& disabled);
    // Whether the user's log-on is blocked now: the reply gets one integer
    // (1 blocked, 0 not); answers 0 on success, 1 when the state could not
    // be read (the reply is then left alone).
    int CheckUserBlockStatus(int user, CAlert& reply);
    // Blocks the user's log-on for that many seconds from now (0 or less
    // lifts the block).
    void SetUserBlockStatus(int user, int seconds);
    // The two-factor settings of the user's log-on appended to the reply:
    // the provider id (0 for no administrator), then for provider 2 the
    // settings row, for provider 3 the login row of kind 0 (or an empty
    // alert). False when they cannot be read.
    bool GetUser2FASettings(int user, CAlert& reply);
    // Records a one-time code sent by SMS (request: phone, code).
    bool SendSMSMessage(int user, CAlert& request);
    // True when the user's log-on is blocked until a time still to come (a
    // block of the block service), and when the block cannot be read.
    bool IsBlockedNow(int user, const std::string& login);

    // ----------------------------------------- dealer-library audit
    // Writes the dealer-library module's audit event (at least 21 texts:
    // twenty texts and the binary data). 1 when written or when auditing is
    // off, 0 otherwise.
    int audit_DEALLIB_CHANGE(int user, const std::string& event, const std::vector<std::string>& texts);
    // The linked databases of dbo.BASE_LINK (all of them for an empty type,
    // else the enabled ones of that type) appended to the reply; 1 when the
    // statement ran.
    int GetBaseLink(const std::string& dataType, CAlert& reply);

    // ------------------------------------------ rights checks and resets
    // The procedures' answers: non-zero administrator / trader; -1 when the
    // call failed (the request's code and the connector's error tell why).
    int IsUserAdmin(MHDX& request, int user);
    int IsUserTrader(MHDX& request, int user);
    // True when the procedure ran.
    bool ResetAdminPerms(MHDX& request, int user);
    bool ResetTradePerms(MHDX& request, int user);
    // Removes the user's trade roles on the session; the ODBC code (0 for
    // success or no data).
    short DeleteUserRoles(IConnector::Connection& session, int user);
    // Whether the user may copy client-code permissions of the class (and of
    // the second class unless it is 0).
    bool CheckUserPermForClassCopy(int user, IConnector::Connection& session, int classId, int secondClassId);

    // ------------------------------------------------ table readers
    bool GetUSER_2AUTH(MHDX& request);
    bool GetMIVO_2AUTH_PROVIDERS(MHDX& request);
    bool GetUSER_2AUTH_PROVIDERS(MHDX& request);
    bool GetUSER_Parents(MHDX& request);
    bool GetCLIENTS_OF(MHDX& request);
    // The auth id of the user's provider on the administration platform
    // (6), 0 when there is none; on a failed statement the request's reply
    // holds the read error.
    int GetUser2FAProvider(MHDX& request, int user);
    bool GetVERBA_KEY(MHDX& request);
    bool GetRSA_KEY(MHDX& request);
    bool GetRSA_SECUR_NAME(MHDX& request);
    bool GetAnotherSystemLogins(MHDX& request);
    // Certificate providers: the certificates of the server's store.
    bool GetSERVER_CRYPTO_STORAGE(MHDX& request);
    // Certificate providers: the server's certificate store and the
    // verification of signed transactions.
    CCrypto& GetServerCrypto() { return m_serverCrypto; }
    CCrypto& GetVerifyCrypto() { return m_verifyCrypto; }
    // Certificates of users, only of the types the acting administrator
    // may see (rights cache).
    bool GetCRYPTO_KEY(MHDX& request);

    // ------------------------------------------------- role readers
    // The administrative roles (the sub-brokers' role only where
    // sub-brokers exist), their permission values and class scopes.
    bool GetROLES(MHDX& request);
    bool GetROLE_PERMS(MHDX& request);
    bool GetROLE_CLASSES(MHDX& request);
    // The acting administrator's own rights ("Admin=", "SubBroker=",
    // "NoRights=1" and "<permission>=<value>" texts); they replace his
    // entry in the rights cache.
    bool GetMY_ROLE(MHDX& request);
    // The trade roles as role objects ("ReqType" 4 and an id: one role).
    bool GetRolePerm(MHDX& request);
    // The roles of a user's role group as one list.
    bool GetTradeRoles(MHDX& request);
    // The ids of main administrators, role members and vendle
    // administrators as one list (for "MIVO.ACTIVE_USERS").
    bool GetRoleUsers(MHDX& request);
    // The rights of a user: his IsUserAdmin answer and, per permission,
    // the largest value his administrative roles grant (never below 0).
    // False after the read error reply of the statement that failed.
    bool MergeAdminRights(MHDX& request, int user, int& admin, std::map<int, int>& merged);

    // ------------------------------------------ merged trade-role rights
    // The rights of one trade role on one security class.
    struct ClassInfo
    {
        // Tag id -> value and whether the tag is a bit mask.
        typedef std::map<int, std::pair<int, bool>> Tags;
        int ownerId = -1;
        int classType = 0;
        std::string letters;
        std::string firm;
        Tags tags;
    };
    // Why the merge of one class failed: bits 0-2 the letters "C", "S",
    // "V" differ from the first role's, 3 the firm codes differ, 4 a plain
    // tag's values differ.
    struct MergeError
    {
        int classId = 0;
        int roleId = -1;
        std::bitset<5> errors;
    };
    // "PERMS_INFO": the merged rights of a set of trade roles (or of one
    // user's role group), or "CONFLICT_EXISTS".
    bool GetPermsInfo(MHDX& request);
    // The reads of the merge, on the named connection. Each answers the
    // ODBC code (0 or 1 success); on failure its output is left alone and
    // the failing statement's diagnostics go to detail when one is given.
    short GetRolesUser(const std::string& connection, int user, std::set<int>& roles, std::string* detail = nullptr);
    short GetClassesDefFirm(const std::string& connection, std::map<int, std::string>& firms,
                            std::string* detail = nullptr);
    short GetClassesInfo(const std::string& connection, const std::set<int>& roles,
                         std::map<int, std::vector<ClassInfo>>& classes, std::string* detail = nullptr);
    short GetViewNews(const std::string& connection, const std::set<int>& roles, bool& news,
                      std::string* detail = nullptr);
    short GetNA(const std::string& connection, const std::set<int>& roles, std::set<std::string>& agencies,
                std::string* detail = nullptr);
    // Merges the roles' records of one class into merged, or fills error.
    static void MergeSecCPerms(const std::vector<ClassInfo>& list, ClassInfo& merged, MergeError& error);
    static void MergeAndCheckPermsAndTags(std::set<char>& letters, ClassInfo::Tags& tags, bool commonC,
                                          const std::string& roleLetters, const ClassInfo::Tags& roleTags,
                                          const std::bitset<5>& reference, MergeError& error);
    // The readable table of a failed merge, to the log.
    static void WriteLogMergeError(const std::map<int, std::vector<ClassInfo>>& classes, const MergeError& error);

    // ------------------------------------ role groups and role conflicts
    // One role group with its roles; ordered by group id alone.
    struct RoleGroupInfo
    {
        int groupId = 0;
        std::set<int> roles;
        bool operator<(const RoleGroupInfo& other) const { return groupId < other.groupId; }
    };
    // The rights of one trade role per security class; ordered by role id
    // alone, so a set of them (a snapshot) holds each role once.
    struct RoleInfo
    {
        int roleId = -1;
        std::map<int, ClassInfo> classes;
        bool operator<(const RoleInfo& other) const { return roleId < other.roleId; }
    };
    typedef std::set<RoleInfo> RoleSnapshot;
    // One security-tag row of a holder: ordered by class, then tag.
    struct UserSTParams
    {
        int USER_ID = 0;
        int SECURITY_CLASS_ID = 0;
        int TAG_ID = 0;
        int VALUE = 0;
        char VALUE_TYPE[2] = {};
        bool operator<(const UserSTParams& other) const
        {
            return SECURITY_CLASS_ID != other.SECURITY_CLASS_ID ? SECURITY_CLASS_ID < other.SECURITY_CLASS_ID
                                                                : TAG_ID < other.TAG_ID;
        }
    };
    // Security class -> whether some role of a group has a firm code on it.
    typedef std::map<int, bool> FirmCoverage;

    // The group reads answer the ODBC code of the step that ended them (0
    // or 1 success); on failure their output is left as it was and the
    // failing statement's diagnostics go to detail when one is given. The
    // snapshot reads and the conflict table do the same. They run on
    // the connection given: the request's reading connection, or a
    // writer's session so that they see (and wait for) its transaction.
    short GetRoleGroup(CODBC::CConnection& connection, RoleGroupInfo& group, std::string* detail = nullptr);
    short RoleBelongToAnyGroup(CODBC::CConnection& connection, int roleId, bool& belongs,
                               std::string* detail = nullptr);
    short GetGroupIDsWithRole(CODBC::CConnection& connection, int roleId, std::vector<int>& ids,
                              std::string* detail = nullptr);
    short GetRoleGroupSetWithRole(CODBC::CConnection& connection, int roleId, std::set<RoleGroupInfo>& groups,
                                  std::string* detail = nullptr);
    short GetNumbUsersUsingRoleGroup(CODBC::CConnection& connection, int groupId, int& count,
                                     std::string* detail = nullptr);
    short GetNUserIDsForGroup(CODBC::CConnection& connection, Mivo::GroupError& group, std::string* detail = nullptr);
    // Locks the member rows of every group that holds the role for the
    // rest of the session's transaction, so that two saves of roles of one
    // group run one after the other.
    short LockRoleGroups(CODBC::CConnection& session, int roleId, std::string* detail = nullptr);
    // "NUM_USERS_IN_ROLE": the users that reach a role through their group.
    bool GetNumUsersInRole(MHDX& request);

    // The role snapshot: every enabled trade role with its rights.
    short GetRolesID(CODBC::CConnection& connection, std::vector<int>& ids, std::string* detail = nullptr);
    short GetRoleInfo(CODBC::CConnection& connection, RoleInfo& role, std::string* detail = nullptr);
    short GetAllRolesInfo(CODBC::CConnection& connection, RoleSnapshot& snapshot, std::string* detail = nullptr);
    // The conflict rule between two roles and its helpers.
    static void ConvertToRoleInfo(RoleInfo& role, const std::map<int, std::string>& letters,
                                  const std::map<int, std::pair<std::string, std::string>>& firms);
    static bool DiffInParam(char letter, const std::string& a, const std::string& b);
    static void GetConflictClasses(const RoleInfo& a, const RoleInfo& b, Mivo::RoleConflicts& pair);
    static void GetConflictInfoForRole(const RoleInfo& role, const RoleSnapshot& snapshot,
                                       Mivo::ConflictRolesInfo& conflicts);
    static void FindConflictInfoForRoleByTags(int roleId, const std::vector<UserSTParams>& rows,
                                              const RoleSnapshot& snapshot, Mivo::ConflictRolesInfo& conflicts);
    static void CheckRoleForFirmSet(const RoleInfo& role, FirmCoverage& coverage);
    static void CheckRoleForFirmSet(const RoleSnapshot& snapshot, int roleId, FirmCoverage& coverage);
    // The save checks of a trade role's new rights (class rights with
    // tags, or tags alone), run on the writer's session after its group
    // rows are locked. errors holds what refuses the save; when it is
    // empty, conflicts holds the role's conflicts with roles outside its
    // groups. A code other than 0 or 1 leaves both unusable.
    short CanSaveRole(MHDX& request, int roleId, const std::map<int, std::string>& letters,
                      const std::map<int, std::pair<std::string, std::string>>& firms,
                      const std::vector<UserSTParams>& rows, Mivo::ErrorSaveRoleInfo& errors,
                      Mivo::ConflictRolesInfo& conflicts);
    short CanSaveRoleByTags(MHDX& request, int roleId, const std::vector<UserSTParams>& rows,
                            Mivo::ErrorSaveRoleInfo& errors, Mivo::ConflictRolesInfo& conflicts);
    // The table of conflicting pairs, written in the writer's transaction.
    short InsertConflictInfo(CODBC::CConnection& session, const Mivo::ConflictRolesInfo& conflicts, int roleId,
                             std::string* detail = nullptr);
    short DeleteConflictInfo(CODBC::CConnection& session, int roleId, std::string* detail = nullptr);
    short UpdateConflictInfo(CODBC::CConnection& session, const Mivo::ConflictRolesInfo& conflicts, int roleId,
                             std::string* detail = nullptr);
    short GetConflictTable(CODBC::CConnection& connection, std::vector<std::pair<int, int>>& rows,
                           std::string* detail = nullptr);
    // "CONFLICT_ROLES_INFO": every recorded pair with its conflicts now.
    bool GetConflictRolesInfo(MHDX& request);

    // ------------------------------------------ trade roles and rights
    // "ROLE_PERM" (a record id of -1 creates the role) and "TRADE_ROLES"
    // (the trade roles of one user).
    bool InsertRolePerm(MHDX& request);
    bool UpdateRolePerm(MHDX& request);
    bool ReplaceTradeRoles(MHDX& request);
    // A user's client codes per class and his plug-in rights.
    bool ReplaceUSER_SC(MHDX& request);
    bool ReplaceUSER_PP(MHDX& request);
    // The class rights (modes, firms and, for a trade role, tags) and the
    // security tags of a user or trade role; a trade role's save is checked
    // for conflicts inside its groups first.
    bool ReplaceUSER_SP_SF(MHDX& request);
    bool ReplaceUSER_ST(MHDX& request);

    // ------------------------------------------- user rights readers
    // The sub-tables of a user's card ("FILTER" "USER" with "USER_ID"
    // names the user). Rows per security class only of the classes the
    // acting administrator's role may administer; a sub-broker's
    // administrator sees only his users.
    bool GetUSER_SP(MHDX& request);
    bool GetUSER_SF(MHDX& request);
    bool GetUSER_SC(MHDX& request);
    bool GetUSER_ST(MHDX& request);
    bool GetUSER_EI(MHDX& request);
    bool GetUSER_NA(MHDX& request);
    bool GetUSER_IP(MHDX& request);
    bool GetUSER_MP(MHDX& request);
    bool GetUSER_MCP(MHDX& request);
    bool GetUSER_PP(MHDX& request);
    bool GetUSER_ROLES(MHDX& request);

    // -------------------------------------------- administrative roles
    // Main administrators only. The role, its permissions, members and
    // classes; the replace writers write only the differences. Each asks
    // for a reload of the rights cache once its work is committed.
    bool InsertROLES(MHDX& request);
    bool UpdateROLES(MHDX& request);
    bool DeleteROLES(MHDX& request);
    bool ReplaceROLE_PERMS(MHDX& request);
    bool ReplaceUSER_ROLES(MHDX& request);
    bool ReplaceROLE_CLASSES(MHDX& request);

    // ------------------------------------------------ rights of requests
    // The dispatch's check of a table request whose handler was found,
    // before the handler runs: loads what the rights cache lacks, then
    // asks for an administrator or a holder of some right (except for
    // "MY_ROLE") and for the right that TableRights.def names. False with
    // the refusal (message 109, error reply 2) or the read error built.
    bool CheckTableRights(MHDX& request);
    // After a committed change of roles, role rights, members, role
    // classes or a main administrator's mark: the roles are read again and
    // every administrator's rights are merged anew at his next request.
    void RolesChanged();
    // The rights the module merged for the request's user, read now when
    // they are not held; once receives them when roles changed meanwhile.
    // Null after a failed read (the request's error detail tells why).
    CRoleUsersRights* MergedRights(MHDX& request, CRoleUsersRights& once);

    // ------------------------------------------------ table writers
    bool DeleteActiveUser(MHDX& request);
    bool ReplaceParentID(MHDX& request);
    // The log-on block of one login row (key row USER_ID, KIND, BLOCK_TIME);
    // in no handler table: the block service calls it.
    bool UpdateBlockUser(MHDX& request);
    // The writers' shared answers: the refusal of the rights test (message
    // 109, error reply 2, false) and the modify reply after the statements
    // (success: result 1 and the record id; failure: message 103, 104 or 105
    // after the operation, result 0, record id -1).
    bool RefuseWriter(MHDX& request);
    void AnswerWriter(MHDX& request, bool succeeded, int recordId = -1);
    // The text of a modifying request that failed or was not committed, in
    // the user's language: message 103 for an insert, 105 for a delete,
    // 104 for any other operation.
    std::string ModifyFailureText(const MHDX& request);

    // -------------------------------------------- two-factor writers
    // A user's method, expiry term and delivery addresses ("USER_2AUTH"),
    // and the providers per platform and per user. Each answers a modify
    // reply and true; the first failing statement ends the writer with its
    // code left in the request, so nothing of it is committed.
    bool InsertUSER_2AUTH(MHDX& request);
    bool UpdateUSER_2AUTH(MHDX& request);
    bool DeleteUSER_2AUTH(MHDX& request);
    // Refuses a sub-broker's administrator (error reply 2, false).
    bool ReplaceMIVO_2AUTH_PROVIDERS(MHDX& request);
    bool ReplaceUSER_2AUTH_PROVIDERS(MHDX& request);

    // ------------------------------------------- keys and log-on names
    // Certificates of users ("CRYPTO_KEY"), the platform's RSA keys, Verba
    // keys and log-on names of other systems ("RSA_SECUR_NAME"). The key
    // writers answer a changed key's dates in a row after the reply; a hash
    // or key id held elsewhere, or a log-on name taken for its kind, is
    // refused before anything is written. Kind-1 credentials are stored as
    // salted keys (CredentialHash.h) and never logged.
    bool InsertCRYPTO_KEY(MHDX& request);
    bool UpdateCRYPTO_KEY(MHDX& request);
    bool DeleteCRYPTO_KEY(MHDX& request);
    bool InsertRSA_KEY(MHDX& request);
    bool UpdateRSA_KEY(MHDX& request);
    bool DeleteRSA_KEY(MHDX& request);
    bool InsertVERBA_KEY(MHDX& request);
    bool UpdateVERBA_KEY(MHDX& request);
    bool DeleteVERBA_KEY(MHDX& request);
    bool InsertRSA_SECUR_NAME(MHDX& request);
    bool UpdateRSA_SECUR_NAME(MHDX& request);
    bool DeleteRSA_SECUR_NAME(MHDX& request);

    // ------------------------------------------------ users' own lists
    // Market and market-client rights, message-sending permissions,
    // news-agency rights, allowed addresses, contact data and message
    // group of one user. Replacements write only the difference against
    // what is stored; no writer goes on after a failed statement, so a
    // failed request leaves nothing of itself behind.
    bool ReplaceUSER_MP(MHDX& request);
    bool DeleteUSER_MP(MHDX& request);
    bool ReplaceUSER_MCP(MHDX& request);
    bool DeleteUSER_MCP(MHDX& request);
    bool InsertCLIENTS_OF(MHDX& request);
    bool ReplaceCLIENTS_OF(MHDX& request);
    bool ReplaceUSER_NA(MHDX& request);
    bool DeleteUSER_NA(MHDX& request);
    bool InsertUSER_IP(MHDX& request);
    bool UpdateUSER_IP(MHDX& request);
    bool DeleteUSER_IP(MHDX& request);
    bool UpdateUSER_EI(MHDX& request);
    bool DeleteUSER_EI(MHDX& request);
    bool UpdateMSG_GROUP(MHDX& request);
    bool DeleteMSG_GROUP(MHDX& request);
    // ------------------------------------------------------- reports
    // "GetReport": one report by name with its parameters; the reply
    // rewrites the request alert. False when the connection check or the
    // rights check failed, or the report is not offered; true otherwise.
    int GetReportWrapper(CAlert& alert, int user, const std::string& address, const std::string& function,
                         ChangeNotificationSet& changes);
    bool GetReport(CAlert& alert, int userId);
    // Sends the workbook to the user in parts of at most 0xA00000 bytes
    // ahead of the reply, and releases it. False when a part could not be
    // sent: the parts after it are not sent then.
    bool SendExcelBinaryByParts(std::vector<unsigned char>& xlsx, const std::string& reportName, int userId);
    // Sends one slice of a report's XML text with the sender's count; the
    // slice is emptied (its storage kept). The send's result.
    bool SendReportPart(int userId, const std::string& reportName, int count, std::string& xmlPart);
    // Throws std::runtime_error "User has been disconnected" when the flag
    // is set; an empty pointer never throws.
    static void CheckUserDisconnect(const std::shared_ptr<std::atomic<bool>>& cancelFlag);
    // A packed date YYYYMMDD of the years 2001-3000, month 1-12, day 0-31.
    static bool IsValidDate(long date);

    // Number of ids in the user index.
    std::size_t GetUsersIndexSize() const;

    // ------------------------------------------ paged user list
    // The last search of an administrator: its text, its two flags and the
    // ascending ids it found.
    struct FindUsersCache
    {
        std::string text;
        bool exactMatch = false;
        bool allColumns = false;
        std::vector<unsigned> users;
    };
    // "MIVO.USERS": the details of given users (chunks of 16384 ids) or one
    // page of user ids of the whole list, the stored filter result or a
    // search.
    bool GetUSERS(MHDX& request);
    // Appends the users created since the index was built and takes out
    // the users disabled or made trade roles meanwhile (also from the
    // stored lists; the searches are then forgotten). changed tells
    // whether the index changed. False when a statement failed (with the
    // read error reply when reportError is set).
    bool UpdateIndex(MHDX& request, bool& changed, bool reportError);
    bool GetUsersHeaders(MHDX& request, int locateUser, int start, int pageSize, const std::string& text,
                         bool exactMatch, bool allColumns, bool wholeIndex);
    bool SelectPageByUser(MHDX& request, int locateUser, int start, int pageSize, const std::vector<unsigned>& list);
    bool SendIndex(MHDX& request, int start, const std::vector<unsigned>& page, int total);
    // Leaves in users (ascending) only those an administrator of a
    // sub-broker may see; all of them for anyone else.
    void KeepSubBrokerUsers(MHDX& request, std::vector<unsigned>& users);
    // A copy of the user index.
    std::vector<unsigned> UsersIndexCopy() const;
    // Keep list ascending and free of duplicates; the caller holds the
    // user-index lock.
    static void AddIntoUserIndex(std::vector<unsigned>& list, unsigned id);
    static void DelFromUserIndex(std::vector<unsigned>& list, unsigned id);
    // Under the user-index lock: id into (or out of) the index and every
    // stored filter result.
    void AddUserToLists(unsigned id);
    void RemoveUserFromLists(unsigned id);
    // Users and access-server administrators. Only a main administrator
    // gives or takes the letter q; the user lists and the main
    // administrators follow the work once it is committed.
    bool InsertUSERS(MHDX& request);
    bool UpdateUSERS(MHDX& request);
    bool DeleteUSERS(MHDX& request);
    bool ReplaceVENDLE_ADMIN(MHDX& request);
    bool DeleteVENDLE_ADMIN(MHDX& request);
    // Before a trade role is removed: whether it is in a role group
    // (inGroup; then nothing is written), else its conflict records are
    // removed on the request's session. False after a failed statement,
    // its code and detail in the request.
    bool RemoveTradeRoleLinks(MHDX& request, int role, bool& inGroup);
    // The user joins (or leaves for the ordinary users) the main
    // administrators.
    void SetMainAdministrator(int user, bool main);
    bool IsMainAdministrator(int user) const;
    // "REQUEST_ADDITIONAL_FILTER" and "CLIENTS_OF" "EXCHANGE_ALL".
    bool CommandAdditionalFilter(MHDX& request);
    bool CommandExchangeAll(MHDX& request);

    // ------------------------------------------------- user details
    // Appends one nested alert (a Mivo::CInfoUser) per enabled user of ids
    // that is no trade role (every enabled user, by id, for an empty list)
    // to users and adds their number to the request's row count. For a
    // sub-broker request only users in allowed are written. A user whose
    // mode holds 'q' moves from the ordinary to the administrator set.
    // False after the read error reply when the statement failed; a
    // disconnected user ends the read with the cancellation exception.
    bool FetchUsers(MHDX& request, CAlert& users, const std::vector<unsigned>& ids, const std::set<unsigned>& allowed);
    // The statement of FetchUsers (the MERGE JOIN hint for two ids or more).
    static std::string FetchUsersStatement(const std::vector<unsigned>& ids, bool mergeJoin);
    // The FROM and WHERE part of the substring search of the user list over
    // enabled users (the caller puts "SELECT U.USER_ID " in front): every
    // word of text (the whole trimmed text with exactMatch) must occur in one
    // of the names, the id when it reads as a number, and with allColumns
    // also the dates, organisation, login, extra information and last
    // log-on. The text never enters the statement: each comparison is a
    // parameter marker, and params receives the LIKE patterns, in marker
    // order, with "%", "_" and the escape character "\\" escaped.
    std::string MakeSQLFilterString(const std::string& text, bool exactMatch, bool allColumns,
                                    std::vector<std::string>& params) const;
    // The name of the connection the user's commands run on (the login
    // CheckConnection last chose for the user), without touching it.
    std::string LoginName(int user);
    // Rights cache: the port's cache of administrative roles and rights.
    CRoleUsersRights& GetRoleUsersRights() { return m_roleUsersRights; }

    // ------------------------------------------- reference-data readers
    // Security classes with their market, markets, news agencies,
    // organisations (a sub-broker's administrator sees those of his
    // organisation codes), persons (or, with "CheckUniqueness", whether an
    // enabled user already has a person of these names in the
    // organisation), connection limits, message groups, plug-ins and their
    // permissions.
    bool GetSECCLASSES(MHDX& request);
    bool GetMARKETS(MHDX& request);
    bool GetNEWS(MHDX& request);
    bool GetORGANIZATIONS(MHDX& request);
    bool GetPERSONS(MHDX& request);
    bool GetORG_CONN_RESTRICTIONS(MHDX& request);
    bool GetVENDLE_CONN_RESTRICTIONS(MHDX& request);
    bool GetMSG_GROUP(MHDX& request);
    bool GetPLUGINS(MHDX& request);
    bool GetPLUGIN_PERMS(MHDX& request);
    // The users connected to the port as the server lists them (the
    // acting user's own entry flagged), or with "GET_ROLE_USERS" the ids of
    // GetRoleUsers.
    bool GetActiveUsers(MHDX& request);
    // The firm list of the port's settings file, the data sources (their
    // password only for main administrators) and the vendle
    // administrators.
    bool GetFirms(MHDX& request);
    bool GetBASE_LINK(MHDX& request);
    bool GetVENDLEADMIN(MHDX& request);
    // Calendars with their dates, class groups with members and links, the
    // links of one class ("SECURITY_CLASS_ID") or whether a calendar is
    // bound to a class ("CALENDAR_ID"), and the security tags. The nested
    // reads fill one record each; false after the read error reply.
    bool GetCalendars(MHDX& request);
    bool GetGroupClasses(MHDX& request);
    bool GetCLASSESLINKS(MHDX& request);
    bool GetSecurityTags(MHDX& request);
    bool GetCalendarsDates(MHDX& request, Mivo::CInfoCalendar& calendar);
    bool GetGroupClassesMemebers(MHDX& request, Mivo::CInfoGroupClasses& group);
    bool GetCalendarsLinks(MHDX& request, Mivo::Links& links, const TNullableValue<int>& classId,
                           const TNullableValue<int>& groupClassesId);
    bool GetCalendarsSecurities(MHDX& request, Mivo::Link& link);

    // ------------------------------------------- reference-data writers
    // News agencies (their users' rights go with a deleted agency),
    // connection limits of organisations and of vendle users (one writer
    // per operation for both tables), organisations (with change
    // notifications), persons (a delete disables), data sources (changed
    // and deleted by main administrators only) and markets (a deleted
    // market takes its class links and users' rights with it). A
    // sub-broker's administrator is refused where the tables say so.
    bool InsertNEWS(MHDX& request);
    bool UpdateNEWS(MHDX& request);
    bool DeleteNEWS(MHDX& request);
    bool InsertConnectionLimit(MHDX& request);
    bool UpdateConnectionLimit(MHDX& request);
    bool DeleteConnectionLimit(MHDX& request);
    bool InsertORGANIZATIONS(MHDX& request);
    bool UpdateORGANIZATIONS(MHDX& request);
    bool DeleteORGANIZATIONS(MHDX& request);
    bool InsertPERSONS(MHDX& request);
    bool UpdatePERSONS(MHDX& request);
    bool DeletePERSONS(MHDX& request);
    bool InsertBASE_LINK(MHDX& request);
    bool UpdateBASE_LINK(MHDX& request);
    bool DeleteBASE_LINK(MHDX& request);
    bool InsertMARKETS(MHDX& request);
    bool UpdateMARKETS(MHDX& request);
    bool DeleteMARKETS(MHDX& request);
    // The firm list of the port's settings file: append, move, remove.
    bool InsertFirm(MHDX& request);
    bool UpdateFirm(MHDX& request);
    bool DeleteFirm(MHDX& request);
    // Calendars with their exception dates: an id of -1 creates one, any
    // other renames it and applies its removed, changed and added dates.
    bool InsertCalendar(MHDX& request);
    bool UpdateCalendar(MHDX& request);
    bool DeleteCalendar(MHDX& request);
    bool InsertCalendarsDates(MHDX& request, const Mivo::CInfoCalendar& calendar);
    bool UpdateCalendarsDates(MHDX& request, const Mivo::CInfoCalendar& calendar);
    bool DeleteCalendarsDates(MHDX& request, const Mivo::CInfoCalendar& calendar);
    // The calendar links of a class or a class group with their security
    // lists; the added links are stored under the class or group given and
    // their new ids appended to newLinkIds (emptied first).
    bool InsertCalendarsLinks(MHDX& request, Mivo::Links& links, std::vector<int>& newLinkIds,
                              const TNullableValue<int>& classId, const TNullableValue<int>& groupClassesId);
    bool UpdateCalendarsLinks(MHDX& request, Mivo::Links& links);
    bool DeleteCalendarsLinks(MHDX& request, const Mivo::Links& links);
    bool InsertCalendarsSecurities(MHDX& request, const Mivo::Link& link);
    bool DeleteCalendarsSecurities(MHDX& request, const Mivo::Link& link);
    // Security classes (with their market and, on insert, calendar links),
    // the calendar links of one class, and class groups with their members
    // and links.
    bool InsertSECCLASSES(MHDX& request);
    bool UpdateSECCLASSES(MHDX& request);
    bool UpdateCLASSESLINKS(MHDX& request);
    bool InsertGroupClasses(MHDX& request);
    bool UpdateGroupClasses(MHDX& request);
    bool DeleteGroupClasses(MHDX& request);
    bool InsertGroupClassesMembers(MHDX& request, const Mivo::CInfoGroupClasses& group);
    bool DeleteGroupClassesMemebers(MHDX& request, const Mivo::CInfoGroupClasses& group);
    // The copy of the users' class permissions from source onto target
    // that the class writers ask for, the administrator's class scope
    // checked for source and checkedTarget (0: source alone); false (with
    // the request's work set to roll back) when another copy was running,
    // it was refused or it failed.
    bool CopyClassPermissions(MHDX& request, int source, int target, int checkedTarget);

protected:
    // Fills the function table / the handler tables (each emptied first).
    void InitFunctionHandlers();
    void InitGetDataHandlers();
    void InitInsertDataHandlers();
    void InitUpdateDataHandlers();
    void InitReplaceDataHandlers();
    void InitDeleteDataHandlers();
    void AddFunctionHandler(const std::string& name, FunctionHandler handler);

    // Table name -> handler of one operation, filled from the rows of
    // TableHandlers.def (a row names a member of this class of the
    // TableHandler shape; a table without a row for the operation is
    // unknown to it). The report request joins the function table once
    // GetReportWrapper exists.
    typedef std::unordered_map<std::string, TableHandler> HandlerTable;
    // Empties handlers and fills it with the rows of the operation.
    void FillHandlerTable(HandlerTable& handlers, Operation op);
    // The table of an operation 1-5; null for any other.
    const HandlerTable* GetHandlerTable(Operation op) const;

    HandlerTable m_getHandlers;
    HandlerTable m_insertHandlers;
    HandlerTable m_updateHandlers;
    HandlerTable m_replaceHandlers;
    HandlerTable m_deleteHandlers;

private:
    // The steps of Initialize after the version check.
    void MigrateUsers(Library::Ini::CIniFile& instanceSettings, const std::string& login);
    bool LoadSubBrokers(Library::Ini::CIniFile& instanceSettings, const std::string& login);
    void LoadUserSets(const std::string& login);
    bool BuildUsersIndex(const std::string& login);
    // Runs a statement without result rows on the named connection; true
    // when it succeeded (a failure is logged by the command).
    bool ExecuteStatement(const std::string& login, const std::string& sql, int line);
    // The user ids of column 1 of a statement; false when it failed.
    bool SelectIds(const std::string& login, const std::string& sql, std::vector<int>& ids, int line);
    // Writes one audit event on a session of the user's login inside a
    // transaction; false when it failed. data is the binary parameter (null
    // when empty).
    bool WriteAuditEvent(int user, const std::string& login, const std::string& event,
                         const std::vector<std::string>& texts, const int* userParameter,
                         const std::string& data = std::string());
    // CheckConnection without writing the log-outs that wait for the
    // database.
    bool RestoreConnection(int userId, std::string& login, bool once);
    // Writes the log-out events that could not be written while the
    // database was away; those that still fail stay queued.
    void WritePendingLogOuts();
    // The kind-1 login row of a user who has none (the block service's).
    bool InsertBlockRecord(int user, const std::string& login);
    // The row of TableRights.def that the request needs, if any, on the
    // rights given.
    bool CheckTableRight(MHDX& request, CRoleUsersRights& rights);
    template <class Accessor>
    int IsUserImpl(MHDX& request, int user);
    template <class Accessor>
    bool ResetPermsImpl(MHDX& request, int user);

    int m_port = 0;
    std::atomic<int> m_audit{0};
    std::atomic<int> m_initialized{0};

    // Values of the last "GetOptions".
    mutable std::mutex m_optionsLock;
    bool m_mergeJoin = false;
    int m_pageSize = 0;
    std::string m_cryptoType;
    std::string m_cryptoStorage;

    // The user index and the paged-list caches: the ascending ids of the
    // enabled ordinary users, the stored filter result and the last search
    // of each administrator.
    mutable Library::Thread::Mutex m_usersIndexLock;
    std::vector<unsigned> m_usersIndex;
    std::map<int, std::vector<unsigned>> m_additionalFilters;
    std::map<int, FindUsersCache> m_pagedLists;

    std::unordered_map<std::string, FunctionHandler> m_functions;

    // Serialises the changes of the port's firm list in its settings file.
    std::mutex m_firmListLock;

    // Since when a connected user holds a dealer library.
    std::mutex m_connectedUsersLock;
    std::map<int, FileTime> m_connectedUsers;

    vanmoorINITIALIZE m_settings;
    // Name of the default login's connection (for start-up statements).
    std::string m_defaultLogin;
    DisconnectEvent* m_disconnectEvent = nullptr;
    Library::Thread::Mutex m_connectionLock;

    // The user sets: filled at start, afterwards FetchUsers may move a
    // user into the administrator set while WhoIsIt reads them.
    mutable std::shared_mutex m_userSetsLock;
    std::set<int> m_adminUsers;
    std::set<int> m_usualUsers;
    std::map<std::string, tagSETTING::tagSubBroker> m_subBrokers;

    std::string m_programVersion;
    std::string m_moduleFileVersion;
    short m_serverTimeZone = 0;

    std::mutex m_languagesLock;
    std::map<int, int> m_languages;

    // Log-outs whose event waits for the database connection to come back.
    struct PendingLogOut
    {
        int user;
        std::string address;
        std::string thread;
    };
    std::mutex m_pendingLock;
    std::deque<PendingLogOut> m_pendingLogOuts;
    std::atomic<bool> m_havePendingLogOuts{false};

    // Certificate providers: the server's certificate store, and the
    // verification of signed transactions.
    CCrypto m_serverCrypto;
    CCrypto m_verifyCrypto;

    // Rights cache: role members, role classes and the administrators'
    // permissions; reloaded by Initialize.
    CRoleUsersRights m_roleUsersRights{this};
};
