// Writers of the users themselves ("MIVO.USERS") and of the access-server
// administrators ("MIVO.VENDLE_ADMIN"), with the main-administrator letter
// 'q' of the users' mode letters.
//
// Only a main administrator gives or takes the letter 'q'; anyone else who
// asks for that is refused before anything is written. What the module
// keeps in memory of these writers' work (the user index with the stored
// filter results, the set of main administrators) changes only once the
// request's work is committed.
#include "MHDX.h"
#include "RowFields.h"
#include "TMIVODB.h"
#include "WriterFrame.h"

#include "AdminToolAccessors.h"
#include "Command.h"
#include "Domain/AlertVisitors.h"
#include "Domain/CInfoRolePerm.h"
#include "Domain/CInfoUser.h"
#include "Domain/FixedText.h"

#include <ravek/events.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace
{
// Reads a request's key and new rows, checks them against the stored dbo.USERS row, runs SQL on
// the request's session and leaves a reply in the request. The writers share one pattern: read the
// stored user, decide on refusal or mismatch, write while a running ok flag holds, then answer.
// Right to the main letter is judged by comparing the mode before and after with request.userKind,
// while the sets m_adminUsers and m_usualUsers mirror the result in memory. Those sets are touched
// through callbacks queued in request.afterCommit, so a callback may use captured copies but no
// locals of the writer.
constexpr char kMainAdminLetter = 'q';
// Limit applied by ModeFits: 30 letters pass, 31 are refused.
constexpr std::size_t kModeLength = 30;

// What removing a user takes with him, in this order; the user row itself
// is only disabled, last.
constexpr const char* kRemoval[] = {
    "DELETE FROM dbo.CRYPTO_PRO_KEY WHERE USER_ID = ",
    "DELETE FROM dbo.VERBA_KEY WHERE USER_ID = ",
    "DELETE FROM dbo.RSA_SECURID_USER_NAME WHERE USER_ID = ",
    "DELETE FROM dbo.VENDLE_CONNECTION WHERE USER_ID = ",
    "DELETE FROM dbo.USER_SECC_PERM WHERE USER_ID = ",
    "DELETE FROM dbo.USER_SECC_FIRM WHERE USER_ID = ",
    "DELETE FROM dbo.USER_SECC_CLIENT WHERE USER_ID = ",
    "DELETE FROM dbo.USER_NA_PERM WHERE USER_ID = ",
    "DELETE FROM dbo.USER_EXTRA_INFO WHERE USER_ID = ",
    "DELETE FROM dbo.USER_IP_ADDRESS WHERE USER_ID = ",
    "DELETE FROM dbo.MIVO_2AUTH_METHODS WHERE UID = ",
    "DELETE FROM dbo.MIVO_2AUTH_PWD_DELIVERY WHERE UID = ",
    "DELETE FROM dbo.USER_MARKET_PERM WHERE USER_ID = ",
    "DELETE FROM dbo.USER_MARKET_CLIENT_PERM WHERE USER_ID = ",
    "DELETE FROM dbo.MSG_GROUPS WHERE USER_ID = ",
    "DELETE FROM dbo.USER_PLUGIN_PERMS WHERE USER_ID = ",
    "DELETE FROM dbo.CLIENTS_OF WHERE CLIENT = ",
    "DELETE FROM dbo.USER_2AUTH_PROVIDERS WHERE userId = ",
    "DELETE FROM dbo.USER_LINKS WHERE MASTER_USER_ID = ",
    "DELETE FROM dbo.USER_LINKS WHERE LINKED_USER_ID = ",
    "DELETE FROM dbo.USER_SECC_TAGS WHERE USER_ID = ",
    "UPDATE dbo.USERS SET DISABLED = 'y' WHERE USER_ID = ",
};

// Case matters and position does not: "abq" and "qab" both count, "abQ" does not.
bool HasMainLetter(const std::string& mode)
{
    return mode.find(kMainAdminLetter) != std::string::npos;
}

std::string Trimmed(std::string text)
{
    // Spaces alone are cut, not tabs. For " aq " first is 1 and the last letter sits at 2, so
    // substr(1, 2) gives "aq". Text of nothing but spaces has no first letter and must return
    // early, because substr would throw on npos.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Sorted(std::string letters)
{
    // Comparing as unsigned char keeps the order the same whether plain char is signed or not,
    // with letters above 127 after the ASCII ones. "qab" becomes "abq"; repeated letters stay.
    std::sort(letters.begin(), letters.end(),
              [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
    return letters;
}

// One statement of a writer on the request's session, texts bound.
bool Run(MHDX& request, const std::string& sql, const std::vector<std::string>& texts = {})
{
    return WriterSource::RunBound(request, sql, texts, WriterSource::Of(request), __LINE__);
}

// The stored row of a user: whether it exists, its trimmed mode letters and
// its kind. False when the statement failed (reported).
struct StoredUser
{
    bool found = false;
    std::string mode;
    // DeleteUSERS takes the value 1 as a trade role and every other value as a user.
    int behavior = 0;
};

// A missing user is no failure: the result is true with found left false, so callers have to test
// both.
bool ReadStoredUser(MHDX& request, int user, StoredUser& stored)
{
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    if (!WriterSource::Run(request, command,
                           "SELECT MODE, BEHAVIOR FROM dbo.USERS WITH(NOLOCK) WHERE USER_ID = " + std::to_string(user),
                           WriterSource::Of(request), __LINE__))
        return false;
    // Reset once the statement has run, so a failed read leaves the caller's struct untouched and
    // a missing row yields plain defaults.
    stored = StoredUser();
    if (command.MoveNext())
    {
        stored.found = true;
        // Without the trim, padding would count towards the limit in ModeFits, and a letter
        // appended later would land behind the spaces.
        stored.mode = Trimmed(command.GetString(1));
        command.GetValue<int>(stored.behavior, 2);
    }
    return true;
}

// The mode letters of the user written back, bound.
bool WriteMode(MHDX& request, int user, const std::string& mode)
{
    return Run(request, "UPDATE dbo.USERS SET MODE = ? WHERE USER_ID = " + std::to_string(user), {mode});
}

// A mode that does not fit its column is refused before anything is
// written.
bool ModeFits(MHDX& request, const std::string& mode)
{
    if (mode.size() <= kModeLength)
        return true;
    // Sets the detail alone. The caller still has to build errorText and the reply before it
    // returns.
    request.errorDetail = "MODE [" + mode + "] is longer than " + std::to_string(kModeLength) + " letters";
    return false;
}

// The user's extra information: its row changed, or made.
bool WriteExtraInfo(MHDX& request, int user, const std::string& info)
{
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    const bool read = WriterSource::Run(request, command,
                                        "SELECT user_id FROM dbo.USER_EXTRA_INFO WITH(NOLOCK) WHERE USER_ID = " +
                                            std::to_string(user),
                                        WriterSource::Of(request), __LINE__);
    // An empty info takes the same path and overwrites the stored text with an empty one.
    if (read && command.MoveNext())
        return Run(request, "UPDATE dbo.USER_EXTRA_INFO SET INFO = ? WHERE USER_ID = " + std::to_string(user), {info});
    return Run(request, "INSERT INTO dbo.USER_EXTRA_INFO (USER_ID, INFO) VALUES (" + std::to_string(user) + ", ?)",
               {info});
}

// The procedure call of a new user, with the dates that may be null.
struct CNewUserAccessor : hestor::admintool::CUSER_INSAccessor
{
    // Both dates start as null, so a caller that fills a date must also clear its flag or the
    // value is not sent.
    bool BEGIN_DATE_NULL = true;
    bool END_DATE_NULL = true;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        std::vector<CODBC::ParamEntry> entries = CUSER_INSAccessor::GetParamEntries();
        // The positions 2 and 3 have to match BEGIN_DATE and END_DATE in the base accessor's
        // parameter order; a parameter inserted before them there shifts these indexes. The
        // entries keep pointers to the flags, so this object must outlive their use.
        entries[2].isNull = &BEGIN_DATE_NULL;
        entries[3].isNull = &END_DATE_NULL;
        return entries;
    }
};

// The request's user record in its alert form.
Mivo::CInfoUser ReadUserRecord(CAlert& row)
{
    Mivo::CInfoUser user;
    CFromAlertDomainVisitor visitor(&row);
    user.Accept(&visitor);
    return user;
}

std::string DateText(const FileTime& time)
{
    // An empty text is the signal for "no date"; UpdateUSERS then leaves the column out of its
    // statement.
    return time.IsUndefined() ? std::string() : time.ToDataBaseTime();
}
} // namespace

void TMIVODB::SetMainAdministrator(int user, bool main)
{
    // One exclusive lock covers both sets, so no reader under the same lock sees a promoted user
    // in both of them or in neither.
    std::unique_lock<std::shared_mutex> lock(m_userSetsLock);
    if (main)
    {
        // Taking the mark away moves a user to the usual set only if he was in the administrators'
        // set. For a user found in neither set erase returns 0 and nothing is added, so a demotion
        // never brings an unlisted user into the lists.
        m_usualUsers.erase(user);
        m_adminUsers.insert(user);
    }
    else if (m_adminUsers.erase(user) != 0)
        m_usualUsers.insert(user);
}

bool TMIVODB::IsMainAdministrator(int user) const
{
    // Shared lock, so lookups do not block each other. The answer comes from memory, and a change
    // still waiting for its commit is not visible here.
    std::shared_lock<std::shared_mutex> lock(m_userSetsLock);
    return m_adminUsers.count(user) != 0;
}

// ---------------------------------------------------- access servers

bool TMIVODB::ReplaceVENDLE_ADMIN(MHDX& request)
{
    // Brings the administrator's server rows to the requested list by comparing two maps keyed by
    // server, and sets or clears the main letter to match MODE. An empty list removes all his
    // rows.
    int admin = 0;
    RowFields().Int("ADMIN_ID", admin).Read(request.keyRow);
    bool main = false;
    CAlert servers;
    RowFields().Bool("MODE", main).Nested("SERVERS", servers).Read(request.newRow);
    std::map<int, int> wanted;
    while (servers.get_fields_count() > 0)
    {
        CAlert entry;
        servers >> entry;
        int server = 0;
        int perms = 0;
        // The fields are read by position: the first must be VENDLE_ID and the second PERMS. A
        // field with another name is consumed but ignored, leaving 0, and an entry with one field
        // gets permissions 0. Fields VENDLE_ID 5 and PERMS 3 give wanted[5] = 3.
        for (int* target : {&server, &perms})
        {
            if (entry.get_fields_count() == 0)
                break;
            CAlert field;
            entry >> field;
            std::string name;
            int value = 0;
            field >> name >> value;
            if (name == (target == &server ? "VENDLE_ID" : "PERMS"))
                *target = value;
        }
        // If a server is listed twice, the later entry wins.
        wanted[server] = perms;
    }

    request.ErrClear();
    StoredUser user;
    if (!ReadStoredUser(request, admin, user))
    {
        AnswerWriter(request, false);
        return true;
    }
    // False for an unknown user, so his mode is never written. For a stored "abq" and a request
    // with MODE false it is true, and the request then needs user kind 1.
    const bool changesMark = user.found && HasMainLetter(user.mode) != main;
    if (changesMark && request.userKind != 1)
        return RefuseWriter(request);
    std::string mode = user.mode;
    if (changesMark)
    {
        // The erase needs no npos check: the mark changes and the request does not want it, so the
        // stored mode must hold the letter. "ab" becomes "abq", and "aqb" becomes "ab".
        if (main)
            mode += kMainAdminLetter;
        else
            mode.erase(mode.find(kMainAdminLetter), 1);
        // Checked ahead of the server rows, although the mode itself is written after them, so a
        // mode that is too long stops the request with no row changed.
        if (!ModeFits(request, mode))
        {
            request.errorText = ModifyFailureText(request);
            request.CreateModifyDataReply(true, 0, -1, -1);
            return true;
        }
    }

    CCommandDynamic select(GetConnector());
    bool ok = WriterSource::Run(request, select,
                                "select VENDLE_ID, PERMS from dbo.VENDLE_ADMIN WITH(NOLOCK)  where ADMIN_ID = " +
                                    std::to_string(admin),
                                WriterSource::ReplaceData, __LINE__);
    std::map<int, int> stored;
    while (ok && select.MoveNext())
    {
        int server = 0;
        int perms = 0;
        select.GetValue<int>(server, 1);
        select.GetValue<int>(perms, 2);
        stored.emplace(server, perms);
    }
    const std::string adminText = std::to_string(admin);
    // Servers present on both sides leave both maps, which turns the rest into work lists: stored
    // holds the rows to delete, wanted the rows to insert. With stored {1:5, 2:5} and wanted {2:7,
    // 3:1}, server 2 is updated, 1 deleted and 3 inserted.
    for (auto it = wanted.begin(); ok && it != wanted.end();)
    {
        const auto same = stored.find(it->first);
        if (same == stored.end())
        {
            ++it;
            continue;
        }
        if (same->second != it->second)
            ok = Run(request, "update dbo.VENDLE_ADMIN set PERMS = " + std::to_string(it->second) +
                                  " where ADMIN_ID = " + adminText + " and VENDLE_ID = " + std::to_string(it->first));
        // Erased after the statement above, which still reads through the iterators. The loop has
        // to continue from the iterator erase returns, as the old one is no longer valid.
        stored.erase(same);
        it = wanted.erase(it);
    }
    for (auto it = stored.begin(); ok && it != stored.end(); ++it)
        ok = Run(request, "delete from dbo.VENDLE_ADMIN where ADMIN_ID = " + adminText +
                              " and VENDLE_ID = " + std::to_string(it->first));
    for (auto it = wanted.begin(); ok && it != wanted.end(); ++it)
        ok = Run(request, "insert into dbo.VENDLE_ADMIN (VENDLE_ID, ADMIN_ID, PERMS) VALUES (" +
                              std::to_string(it->first) + "," + adminText + "," + std::to_string(it->second) + ")");
    if (ok && changesMark)
    {
        ok = WriteMode(request, admin, mode);
        // Queued only when the mode was written, so memory does not gain or lose a mark the table
        // did not. The ids are captured by value because the callback outlives this call.
        if (ok)
            request.afterCommit.push_back([this, admin, main] { SetMainAdministrator(admin, main); });
    }
    if (ok)
        request.ErrClear();
    AnswerWriter(request, ok);
    return true;
}

bool TMIVODB::DeleteVENDLE_ADMIN(MHDX& request)
{
    int admin = 0;
    RowFields().Int("ADMIN_ID", admin).Read(request.keyRow);
    request.ErrClear();
    StoredUser user;
    bool ok = ReadStoredUser(request, admin, user);
    // Also false when the read failed, so that case skips the refusal and ends in the failure
    // answer below.
    const bool main = ok && user.found && HasMainLetter(user.mode);
    if (main && request.userKind != 1)
        return RefuseWriter(request);
    if (ok)
        ok = Run(request, "delete from dbo.VENDLE_ADMIN  where ADMIN_ID = " + std::to_string(admin));
    if (ok && main)
    {
        std::string mode = user.mode;
        // The letter is certain to be there because main is true, and a shorter mode needs no
        // ModeFits.
        mode.erase(mode.find(kMainAdminLetter), 1);
        ok = WriteMode(request, admin, mode);
        if (ok)
            request.afterCommit.push_back([this, admin] { SetMainAdministrator(admin, false); });
    }
    if (ok)
        request.ErrClear();
    AnswerWriter(request, ok);
    return true;
}

// ---------------------------------------------------------------- users

bool TMIVODB::InsertUSERS(MHDX& request)
{
    Mivo::CInfoUser user = ReadUserRecord(request.newRow);
    // Sorted once here; the same text goes to the permission check, the procedure and the
    // callback.
    const std::string mode = Sorted(Mivo::GetFixedText(user.Mode));
    if (HasMainLetter(mode) && request.userKind != 1)
        return RefuseWriter(request);
    const std::string info = Mivo::GetFixedText(user.Info);
    // Longer texts are cut to 12 characters, as in UpdateUSERS. An empty text is fine, since
    // substr at position 0 is valid there.
    const std::string cryptoType = Mivo::GetFixedText(user.CryptoType).substr(0, 12);
    devent(50,
           "Parameters: PERSON_ID[%d], MODE[%s], BEGIN_DATE[%s], END_DATE[%s], CRYPTO_TYPE[%s], ORG_ID[%d], "
           "PERSON_FIRST_NAME[%s], PERSON_MIDDLE_NAME[%s], PERSON_LAST_NAME[%s], LOGIN[%s], AUTH_STATE[%d], INFO[%s]",
           user.Person.PersonId, Mivo::GetFixedText(user.Mode).c_str(), user.BeginDate.ToDataBaseTime().c_str(),
           user.EndDate.ToDataBaseTime().c_str(), cryptoType.c_str(), user.Person.OrgId,
           Mivo::GetFixedText(user.Person.Name.FirstName).c_str(),
           Mivo::GetFixedText(user.Person.Name.MiddleName).c_str(),
           Mivo::GetFixedText(user.Person.Name.LastName).c_str(), Mivo::GetFixedText(user.Login).c_str(), user.AuthId,
           info.c_str());

    CCommand<CNewUserAccessor> call(GetConnector());
    Mivo::SetFixedText(call.MODE, mode);
    call.PERSON_ID = user.Person.PersonId;
    // A person id of -1 in the record means no person is given, and the parameter goes out as
    // null.
    call.PERSON_ID_NULL = user.Person.PersonId == -1;
    // The null flags must be set before the call runs, because the parameter entries point at
    // them.
    call.BEGIN_DATE_NULL = user.BeginDate.IsUndefined();
    call.END_DATE_NULL = user.EndDate.IsUndefined();
    user.BeginDate.ToDbTimeStamp(&call.BEGIN_DATE);
    user.EndDate.ToDbTimeStamp(&call.END_DATE);
    Mivo::SetFixedText(call.DISABLED, user.Disabled ? "y" : "n");
    Mivo::SetFixedText(call.CRYPTO_TYPE, cryptoType);
    // An empty type is sent as NULL rather than as an empty string, matching what UpdateUSERS
    // writes.
    call.CRYPTO_TYPE_LENGTH = cryptoType.empty() ? SQL_NULL_DATA : static_cast<SQLLEN>(cryptoType.size());
    call.ORG_ID = user.Person.OrgId;
    Mivo::SetFixedText(call.PERSON_FIRST_NAME, Mivo::GetFixedText(user.Person.Name.FirstName));
    Mivo::SetFixedText(call.PERSON_MIDDLE_NAME, Mivo::GetFixedText(user.Person.Name.MiddleName));
    Mivo::SetFixedText(call.PERSON_LAST_NAME, Mivo::GetFixedText(user.Person.Name.LastName));
    call.AUTH_STATE = user.AuthId;
    call.USER_ID = user.UserId;

    request.ErrClear();
    bool ok = WriterSource::Run(request, call, std::string(), WriterSource::InsertData, __LINE__);
    // The parameter went in with the record's id and is read back as the id of the new user;
    // everything below uses this value.
    const int created = call.USER_ID;
    // No row is made for an empty info. WriteExtraInfo copes with that later, as it inserts when
    // it finds no row.
    if (ok && !info.empty())
        ok = Run(request, "INSERT INTO dbo.USER_EXTRA_INFO (USER_ID, INFO) VALUES (" + std::to_string(created) + ", ?)",
                 {info});
    if (!ok)
    {
        AnswerWriter(request, false);
        return true;
    }
    const bool enabled = !user.Disabled;
    // The captures are copies, since the record and the command are gone by the time this runs.
    request.afterCommit.push_back(
        [this, created, enabled, mode]
        {
            if (enabled)
                AddUserToLists(static_cast<unsigned>(created));
            // Comes after the list call so that it has the last word: it takes the user out of the
            // usual set and puts him among the administrators. It does not depend on the enabled
            // flag.
            if (HasMainLetter(mode))
                SetMainAdministrator(created, true);
        });
    // The record must carry the new id before the change notice is built from it.
    user.UserId = created;
    request.changes->emplace_back(DataBaseTypeName, ChangeNotification::_INSERT, &user);
    request.ErrClear();
    request.CreateModifyDataReply(true, 1, created, -1);
    CAlert person;
    CAlert field;
    // Hands the caller the person id as it stands after the call, in a nested alert added behind
    // the reply.
    field << std::string("PERSON_ID") << call.PERSON_ID;
    person << field;
    request.alert << person;
    return true;
}

bool TMIVODB::UpdateUSERS(MHDX& request)
{
    int id = 0;
    // The key row decides who is changed; the id inside the new row's record is overwritten with
    // this one further down.
    RowFields().Int("USER_ID", id).Read(request.keyRow);
    Mivo::CInfoUser user = ReadUserRecord(request.newRow);
    std::string mode = Mivo::GetFixedText(user.Mode);
    // A main administrator keeps his letter through this writer.
    if (IsMainAdministrator(id) && !HasMainLetter(mode))
        mode += kMainAdminLetter;
    const std::string info = Mivo::GetFixedText(user.Info);
    const std::string cryptoType = Mivo::GetFixedText(user.CryptoType).substr(0, 12);
    devent(50,
           "Parameters:USER_ID[%d], MODE[%s], BEGIN_DATE[%s], END_DATE[%s], CRYPTO_TYPE[%s], AUTH_STATE[%d], "
           "INFO[%s]",
           id, mode.c_str(), user.BeginDate.ToDataBaseTime().c_str(), user.EndDate.ToDataBaseTime().c_str(),
           cryptoType.c_str(), user.AuthId, info.c_str());

    request.ErrClear();
    StoredUser stored;
    bool ok = ReadStoredUser(request, id, stored);
    if (ok && !stored.found)
    {
        // Nothing is written for a user who does not exist.
        request.errorDetail = "No user " + std::to_string(id);
        request.errorText = ModifyFailureText(request);
        request.CreateModifyDataReply(true, 0, -1, -1);
        return true;
    }
    // The comparison uses the stored row, not the set in memory. Stored "ab" with "abq" sent is a
    // change and needs user kind 1. Stored "abq" with "ab" sent is none when the user is in the
    // set, because the letter was put back above.
    const bool mainBefore = HasMainLetter(stored.mode);
    if (ok && mainBefore != HasMainLetter(mode) && request.userKind != 1)
        return RefuseWriter(request);
    // Measured with the restored letter included: 30 letters sent without it for a main
    // administrator make 31 and are refused.
    if (ok && !ModeFits(request, mode))
    {
        request.errorText = ModifyFailureText(request);
        request.CreateModifyDataReply(true, 0, -1, -1);
        return true;
    }
    const std::string sortedMode = Sorted(mode);

    if (ok)
    {
        // The texts must stay in the order of the question marks. With no crypto type, a begin
        // date and no end date, the statement sets MODE = ?, CRYPTO_TYPE = NULL and BEGIN_DATE =
        // CAST(? ...), and two texts are bound.
        std::string sql = "UPDATE dbo.USERS SET MODE = ?, CRYPTO_TYPE = ?";
        std::vector<std::string> texts = {sortedMode, cryptoType};
        if (cryptoType.empty())
        {
            sql = "UPDATE dbo.USERS SET MODE = ?, CRYPTO_TYPE = NULL";
            // Drops the crypto type, which is the last text only as long as no date has been
            // added; this step has to stay ahead of the dates.
            texts.pop_back();
        }
        // An undefined date leaves the stored one as it is; this writer cannot clear a date.
        const std::string begin = DateText(user.BeginDate);
        const std::string end = DateText(user.EndDate);
        // The type name depends on the server: in SQL Server "timestamp" is a row version, not a
        // date, so the cast needs "datetime" there.
        const char* timestamp = IsDBPostGres() ? "timestamp" : "datetime";
        if (!begin.empty())
        {
            sql += std::string(", BEGIN_DATE = CAST(? AS ") + timestamp + ")";
            texts.push_back(begin);
        }
        if (!end.empty())
        {
            sql += std::string(", END_DATE = CAST(? AS ") + timestamp + ")";
            texts.push_back(end);
        }
        // A negative id means no change of AUTH_ID.
        if (user.AuthId >= 0)
            sql += ", AUTH_ID = " + std::to_string(user.AuthId);
        ok = Run(request, sql + " WHERE USER_ID = " + std::to_string(id), texts);
    }
    if (ok)
        ok = WriteExtraInfo(request, id, info);
    request.ErrClear();
    if (!ok)
    {
        request.errorText = ModifyFailureText(request);
        request.CreateModifyDataReply(true, 0, -1, -1);
        return true;
    }
    const bool mainAfter = HasMainLetter(mode);
    // An unchanged mark queues nothing, so an ordinary edit leaves both sets alone.
    if (mainAfter != mainBefore)
        request.afterCommit.push_back([this, id, mainAfter] { SetMainAdministrator(id, mainAfter); });
    // The change notice must show the mode with the kept letter and the id from the key row, not
    // what the request sent.
    Mivo::SetFixedText(user.Mode, mode);
    user.UserId = id;
    request.changes->emplace_back(DataBaseTypeName, ChangeNotification::_UPDATE, &user);
    request.CreateModifyDataReply(true, 1, -1, -1);
    return true;
}

bool TMIVODB::RemoveTradeRoleLinks(MHDX& request, int role, bool& inGroup)
{
    // True as a result does not mean the links are gone: for a role in a group nothing is deleted
    // and inGroup is set, so the caller has to test inGroup as well.
    inGroup = false;
    std::string detail;
    request.sqlResult = RoleBelongToAnyGroup(*request.session, role, inGroup, &detail);
    // Runs only after the group check succeeded; sqlResult then holds the outcome of this second
    // step, which the return value reports.
    if (request.SqlSucceeded() && !inGroup)
        request.sqlResult = DeleteConflictInfo(*request.session, role, &detail);
    if (!request.SqlSucceeded())
        request.errorDetail = detail;
    return request.SqlSucceeded();
}

bool TMIVODB::DeleteUSERS(MHDX& request)
{
    int id = 0;
    int tradeRole = 0;
    RowFields().Int("USER_ID", id).Int("IS_TRADE_ROLE", tradeRole).Read(request.keyRow);
    request.ErrClear();

    // A user's delete never removes a trade role, nor a role's delete a
    // user, whatever the request says it is.
    StoredUser stored;
    bool ok = ReadStoredUser(request, id, stored);
    const bool isRole = stored.found && stored.behavior == 1;
    // Users and trade roles share this writer, and the table name of the request tells which one
    // is meant.
    const bool roleWanted = request.tableName == Mivo::TBL_ROLE_PERM;
    // A failed read skips this check and the steps after it, and is answered by the common failure
    // branch below.
    if (ok && isRole != roleWanted)
    {
        request.errorDetail = std::to_string(id) + (isRole ? " is a trade role" : " is not a trade role");
        request.errorText = ModifyFailureText(request);
        request.CreateModifyDataReply(true, 0, -1, -1);
        return true;
    }
    bool inGroup = false;
    if (ok && isRole)
        ok = RemoveTradeRoleLinks(request, id, inGroup);
    if (ok && inGroup)
    {
        // A role of a group stays; nothing was written.
        request.ErrClear();
        request.errorText = Mivo::CInfoRolePerm::DELETE_IMPOSSIBLE;
        request.CreateModifyDataReply(true, 0, -1, -1);
        return true;
    }
    if (ok)
    {
        // This helper works on the session directly instead of through Run, so its code has to be
        // stored in sqlResult by hand before SqlSucceeded can judge it.
        request.sqlResult = DeleteUserRoles(*request.session, id);
        ok = request.SqlSucceeded();
    }
    // Each statement ends with its comparison, and the id is simply appended. A new table goes
    // before the final UPDATE and must end the same way. The first failure stops the loop, so the
    // user is not disabled after a partial removal.
    for (const char* statement : kRemoval)
    {
        if (!ok)
            break;
        ok = Run(request, statement + std::to_string(id));
    }
    if (!ok)
    {
        // A detail already set by a failed step is kept; the connector's error fills in only where
        // there is none.
        if (request.errorDetail.empty())
            request.errorDetail = GetConnector()->GetError();
        request.errorText = ModifyFailureText(request);
        request.CreateModifyDataReply(true, 0, -1, -1);
        return true;
    }
    // Trade roles are left out here; the lists are updated for users alone.
    if (!isRole)
        request.afterCommit.push_back([this, id] { RemoveUserFromLists(static_cast<unsigned>(id)); });
    // No record goes with a deletion, so the table name and the id identify what was removed, be
    // it a user or a role.
    request.changes->emplace_back(DataBaseTypeName, ChangeNotification::_DELETE, request.tableName, id, nullptr);
    request.ErrClear();
    request.CreateModifyDataReply(true, 1, -1, -1);
    return true;
}
