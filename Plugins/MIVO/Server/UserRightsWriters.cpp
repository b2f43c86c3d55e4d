// Writers of a user's (or trade role's) rights per security class and in
// the client plug-ins: client codes ("USER_SC"), plug-in rights
// ("USER_PP"), modes, firms and tags ("USER_SP_SF_ST") and tags alone
// ("USER_ST").
//
// Each request carries the holder's complete new rights and only the
// difference against what is stored is written. An administrator limited
// to the classes of his role neither reads nor changes rights of other
// classes. A trade role's new rights are checked for conflicts inside its
// groups first, and the role's conflicts are recorded. Texts of a request
// reach their statements as bound parameters.
#include "ClassScope.h"
#include "CommandOnTable.h"
#include "MHDX.h"
#include "MivoConstants.h"
#include "RowFields.h"
#include "TMIVODB.h"
#include "TradeRoleStatements.h"
#include "WriterFrame.h"

#include "Conversions.h"
#include "Utils/StringUtils.h"

#include "Command.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
constexpr char kRemoveFromBase[] = "REMOVEFROMBASE";
constexpr char kAddToBase[] = "ADDTOBASE";
constexpr char kRemoveEmpty[] = "REMOVEEMPTY";

// One statement of a writer on the request's session, texts bound.
bool Run(MHDX& request, const std::string& sql, const std::vector<std::string>& texts = {})
{
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    return WriterSource::RunBound(request, command, sql, texts, WriterSource::ReplaceData, __LINE__);
}

// A tag command of one row on the request's session.
template <class Accessor>
bool RunTagCommand(MHDX& request, int user, int classId, int tag, int value)
{
    CCommand<Accessor> command(request.GetMIVODBObject()->GetConnector());
    command.USER_ID = user;
    command.SECURITY_CLASS_ID = classId;
    command.TAG_ID = tag;
    command.VALUE = value;
    return WriterSource::Run(request, command, std::string(), WriterSource::ReplaceData, __LINE__);
}

std::string Trimmed(std::string text)
{
    return trim(text, ' ', 0);
}

// ------------------------------------------------------------ plug-ins

struct PluginRight
{
    int module = 0;
    int type = 0;
    int perm = 0;
    int value = 0;

    // The value is no part of the key.
    bool operator<(const PluginRight& other) const
    {
        return std::tie(module, type, perm) < std::tie(other.module, other.type, other.perm);
    }
    std::string Condition(int user) const
    {
        return " WHERE USER_ID = " + std::to_string(user) + " AND MODULE_ID = " + std::to_string(module) +
               " AND MODULE_TYPE = " + std::to_string(type) + " AND PERM_ID = " + std::to_string(perm);
    }
};

bool ReplacePluginRights(MHDX& request, int user, std::set<PluginRight>& wanted)
{
    std::set<PluginRight> stored;
    CCommandDynamic select(request.GetMIVODBObject()->GetConnector());
    if (!WriterSource::Run(
            request, select,
            "SELECT MODULE_ID, MODULE_TYPE, PERM_ID, VALUE FROM dbo.USER_PLUGIN_PERMS WITH(NOLOCK) WHERE "
            "USER_ID = " +
                std::to_string(user),
            WriterSource::ReplaceData, __LINE__))
        return false;
    while (select.MoveNext())
    {
        PluginRight right;
        select.GetValue(right.module, 1);
        select.GetValue(right.type, 2);
        select.GetValue(right.perm, 3);
        select.GetValue(right.value, 4);
        stored.insert(right);
    }
    for (auto it = wanted.begin(); it != wanted.end();)
    {
        const auto found = stored.find(*it);
        if (found == stored.end())
        {
            ++it;
            continue;
        }
        if (found->value != it->value && !Run(request, "UPDATE dbo.USER_PLUGIN_PERMS SET VALUE = " +
                                                           std::to_string(it->value) + it->Condition(user)))
            return false;
        stored.erase(found);
        it = wanted.erase(it);
    }
    for (const PluginRight& right : stored)
        if (!Run(request, "DELETE FROM dbo.USER_PLUGIN_PERMS" + right.Condition(user)))
            return false;
    for (const PluginRight& right : wanted)
        if (!Run(request,
                 "INSERT INTO dbo.USER_PLUGIN_PERMS (USER_ID, MODULE_ID, MODULE_TYPE, PERM_ID, VALUE) VALUES (" +
                     std::to_string(user) + ", " + std::to_string(right.module) + ", " + std::to_string(right.type) +
                     ", " + std::to_string(right.perm) + ", " + std::to_string(right.value) + ")"))
            return false;
    return true;
}

// ------------------------------------------------- modes, firms and tags

typedef std::map<int, std::string> Modes;
typedef std::map<int, std::pair<std::string, std::string>> Firms;

// The holder's stored rows of one table, per class the administrator
// reaches: the trimmed texts of the columns after the class, the first row
// of a class. A row whose texts are all empty is a stored row all the
// same: a wanted class then changes it instead of adding a second one, and
// an unwanted one is deleted.
template <class Value, class Make>
bool ReadStored(MHDX& request, const ClassScope& scope, const std::string& sql, std::map<int, Value>& stored, Make make)
{
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    if (!WriterSource::Run(request, command, sql, WriterSource::ReplaceData, __LINE__))
        return false;
    while (command.MoveNext())
    {
        int classId = 0;
        command.GetValue(classId, 1);
        if (!scope.Allows(classId))
            continue;
        Value value;
        make(command, value);
        stored.emplace(classId, std::move(value));
    }
    return true;
}

// Brings the holder's modes and firms to the new ones: changes and
// additions in class order, then what is no longer wanted.
bool WriteModesAndFirms(MHDX& request, const ClassScope& scope, int holder, const Modes& modes, const Firms& firms)
{
    const std::string user = std::to_string(holder);
    Modes storedModes;
    if (!ReadStored(request, scope,
                    "SELECT SECURITY_CLASS_ID, MODE FROM dbo.USER_SECC_PERM WITH(NOLOCK) WHERE USER_ID = " + user,
                    storedModes, [](CCommandDynamic& row, std::string& mode) { mode = Trimmed(row.GetString(2)); }))
        return false;
    Firms storedFirms;
    if (!ReadStored(request, scope,
                    "SELECT SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE FROM dbo.USER_SECC_FIRM WITH(NOLOCK) WHERE "
                    "USER_ID = " +
                        user,
                    storedFirms,
                    [](CCommandDynamic& row, std::pair<std::string, std::string>& firm) {
                        firm = {Trimmed(row.GetString(2)), Trimmed(row.GetString(3))};
                    }))
        return false;
    const auto where = [&user](int classId)
    { return " WHERE USER_ID = " + user + " AND SECURITY_CLASS_ID = " + std::to_string(classId); };
    for (const auto& [classId, mode] : modes)
    {
        const auto found = storedModes.find(classId);
        if (found == storedModes.end())
        {
            if (!Run(request,
                     "INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (" + user + ", " +
                         std::to_string(classId) + ", ?)",
                     {mode}))
                return false;
            continue;
        }
        // Letters that differ in any way are written: "ab" and "aa" are
        // not the same rights.
        if (found->second != mode && !Run(request, "UPDATE dbo.USER_SECC_PERM SET MODE = ?" + where(classId), {mode}))
            return false;
        storedModes.erase(found);
    }
    for (const auto& [classId, firm] : firms)
    {
        const auto found = storedFirms.find(classId);
        if (found == storedFirms.end())
        {
            if (!Run(request,
                     "INSERT INTO dbo.USER_SECC_FIRM (USER_ID, SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE) VALUES (" +
                         user + ", " + std::to_string(classId) + ", ?, ?)",
                     {firm.first, firm.second}))
                return false;
            continue;
        }
        if (found->second != firm &&
            !Run(request, "UPDATE dbo.USER_SECC_FIRM SET FIRM_ID = ?, CLIENT_CODE = ?" + where(classId),
                 {firm.first, firm.second}))
            return false;
        storedFirms.erase(found);
    }
    for (const auto& entry : storedModes)
        if (!Run(request, "DELETE FROM dbo.USER_SECC_PERM" + where(entry.first)))
            return false;
    for (const auto& entry : storedFirms)
        if (!Run(request, "DELETE FROM dbo.USER_SECC_FIRM" + where(entry.first)))
            return false;
    return true;
}

typedef CCommandDynamicBound<Get_UserST> StoredTags;

// Walks the holder's stored tags (class and tag order) and the sorted new
// ones side by side: a new tag the stored rows lack is inserted, a stored
// one no longer wanted deleted, a changed value updated. Classes the
// administrator does not reach are passed over on both sides.
bool MergeTags(MHDX& request, const ClassScope& scope, int holder, StoredTags& stored,
               const std::vector<TMIVODB::UserSTParams>& wanted)
{
    struct Row
    {
        int classId = 0;
        int tag = 0;
        int value = 0;
    };
    Row row;
    const auto next = [&stored, &row]()
    {
        if (!stored.MoveNext())
            return false;
        stored.GetValue(row.classId, 1);
        stored.GetValue(row.tag, 2);
        stored.GetValue(row.value, 4);
        return true;
    };
    bool current = next();
    std::size_t i = 0;
    for (;;)
    {
        const bool left = i < wanted.size();
        if (!left && !current)
            return true;
        request.TestCancelExecution();
        if (current && !scope.Allows(row.classId))
        {
            current = next();
            continue;
        }
        if (left && !scope.Allows(wanted[i].SECURITY_CLASS_ID))
        {
            ++i;
            continue;
        }
        const auto insert = [&]()
        {
            const TMIVODB::UserSTParams& entry = wanted[i++];
            return RunTagCommand<Insert_UserST>(request, entry.USER_ID, entry.SECURITY_CLASS_ID, entry.TAG_ID,
                                                entry.VALUE);
        };
        const auto remove = [&]()
        {
            const bool done = RunTagCommand<Delete_UserST>(request, holder, row.classId, row.tag, 0);
            current = next();
            return done;
        };
        bool done = true;
        if (!current)
            done = insert();
        else if (!left)
            done = remove();
        else
        {
            const TMIVODB::UserSTParams& entry = wanted[i];
            const auto ofEntry = std::make_pair(entry.SECURITY_CLASS_ID, entry.TAG_ID);
            const auto ofRow = std::make_pair(row.classId, row.tag);
            if (ofEntry < ofRow)
                done = insert();
            else if (ofRow < ofEntry)
                done = remove();
            else
            {
                if (entry.VALUE != row.value)
                    done = RunTagCommand<Update_UserST>(request, entry.USER_ID, entry.SECURITY_CLASS_ID, entry.TAG_ID,
                                                        entry.VALUE);
                ++i;
                current = next();
            }
        }
        if (!done)
            return false;
    }
}

// The save of a holder's class rights or tags: for a trade role the check
// inside its groups with the recording of its conflicts, and the reply,
// built once on every way out (an exception included): the failure with
// its diagnostics, or for a trade role the refusal with what refused it,
// or the role's conflicts.
class RightsSave
{
public:
    RightsSave(TMIVODB& module, MHDX& request, int holder, bool tradeRole)
        : errors(holder), m_module(module), m_request(request), m_holder(holder), m_tradeRole(tradeRole)
    {
    }
    ~RightsSave()
    {
        MHDX& request = m_request;
        if (!request.SqlSucceeded())
        {
            if (request.errorDetail.empty())
                request.errorDetail = m_module.GetConnector()->GetError();
            request.errorText = WriterSource::Message(request, 104);
            request.CreateErrorReply(8);
            return;
        }
        if (m_tradeRole)
        {
            request.CreateModifyDataReply(true, errors.IsEmpty() ? 1 : 0, -1, -1);
            if (errors.IsEmpty())
                conflicts.ToAlert(request.alert);
            else
                errors.ToAlert(request.alert);
            return;
        }
        request.CreateModifyDataReply(true, request.errorText.empty() ? 1 : 0, -1, -1);
    }
    RightsSave(const RightsSave&) = delete;
    RightsSave& operator=(const RightsSave&) = delete;

    // For a trade role: runs check (the save check into errors and
    // conflicts, answering its code) and records the role's conflicts when
    // the save may go on. False when the writer stops here, with its answer
    // in result: false for a failure, true for a save its groups refuse.
    template <class Check>
    bool Checked(Check check, bool& result)
    {
        result = true;
        if (!m_tradeRole)
            return true;
        MHDX& request = m_request;
        request.sqlResult = check();
        result = request.SqlSucceeded();
        if (!result || !errors.IsEmpty())
            return false;
        request.sqlResult = m_module.UpdateConflictInfo(*request.session, conflicts, m_holder, &request.errorDetail);
        result = request.SqlSucceeded();
        return result;
    }

    Mivo::ErrorSaveRoleInfo errors;
    Mivo::ConflictRolesInfo conflicts;

private:
    TMIVODB& m_module;
    MHDX& m_request;
    int m_holder;
    bool m_tradeRole;
};

// Rights are written only for the holder the rights check looked at.
bool RefuseOtherHolder(MHDX& request)
{
    request.errorText = WriterSource::Message(request, 104);
    request.errorDetail = "A row names another USER_ID than the key row";
    request.LogError(0, request.errorDetail);
    request.CreateModifyDataReply(true, 0, -1, -1);
    return true;
}
} // namespace

// ------------------------------------------------------------ client codes

bool TMIVODB::ReplaceUSER_SC(MHDX& request)
{
    const ClassScope scope(request);
    int user = 0;
    RowFields().Int("USER_ID", user).Read(request.keyRow);
    // One read of every stored code instead of one a class: a user may hold
    // tens of thousands.
    std::map<int, std::vector<std::string>> stored = GetBaseClientCodesByClass(request, user);
    std::set<int> unnamed;
    for (const auto& entry : stored)
        unnamed.insert(entry.first);
    while (request.newRow.get_fields_count() > 0)
    {
        CAlert entry;
        request.newRow >> entry;
        int classId = 0;
        entry >> classId;
        std::vector<std::string> wanted = ReadTextList(entry);
        unnamed.erase(classId);
        if (!scope.Allows(classId))
            continue;
        std::vector<std::string>& had = stored[classId];
        // Looked up by hash: most saves change few of many codes, and
        // sorting them all would cost more than the lookups.
        std::set<std::string> removed;
        std::set<std::string> added;
        {
            const std::unordered_set<std::string_view> hadSet(had.begin(), had.end());
            const std::unordered_set<std::string_view> wantedSet(wanted.begin(), wanted.end());
            for (const std::string& code : had)
                if (wantedSet.count(code) == 0)
                    removed.insert(code);
            for (const std::string& code : wanted)
                if (hadSet.count(code) == 0)
                    added.insert(code);
        }
        for (const std::string& batch : ClientCodeBatches(removed))
            CommandOnClientCodesTable(request, kRemoveFromBase, user, classId, batch);
        for (const std::string& batch : ClientCodeBatches(added))
            CommandOnClientCodesTable(request, kAddToBase, user, classId, batch);
        // A class named twice is compared the second time with what the
        // first left stored.
        had = std::move(wanted);
    }
    // A class the request leaves out loses its codes, but only where the
    // administrator may change them.
    for (int classId : unnamed)
        if (scope.Allows(classId))
            CommandOnClientCodesTable(request, kRemoveEmpty, user, classId, std::string());
    request.CreateModifyDataReply(true, 1, -1, -1);
    return true;
}

bool TMIVODB::ReplaceUSER_PP(MHDX& request)
{
    int user = 0;
    RowFields().Int("USER_ID", user).Read(request.keyRow);
    std::set<PluginRight> wanted;
    while (request.newRow.get_fields_count() > 0)
    {
        CAlert row;
        request.newRow >> row;
        PluginRight right;
        RowFields()
            .Int("MODULE_ID", right.module)
            .Int("MODULE_TYPE", right.type)
            .Int("PERM_ID", right.perm)
            .Int("VALUE", right.value)
            .Read(row);
        wanted.insert(right);
    }
    // A failure keeps the failing statement's own diagnostics as detail.
    if (ReplacePluginRights(request, user, wanted))
    {
        request.CreateModifyDataReply(true, 1, -1, -1);
        return true;
    }
    request.errorText = WriterSource::Message(request, 104);
    request.CreateModifyDataReply(true, 0, -1, -1);
    return true;
}

// ------------------------------------------------- class rights and tags

bool TMIVODB::ReplaceUSER_SP_SF(MHDX& request)
{
    const ClassScope scope(request);
    int holder = 0;
    int tradeRole = 0;
    RowFields().Int("USER_ID", holder).Int("IS_TRADE_ROLE", tradeRole).Read(request.keyRow);
    Modes modes;
    Firms firms;
    std::vector<UserSTParams> tags;
    bool otherHolder = false;
    while (request.newRow.get_fields_count() > 0)
    {
        CAlert row;
        request.newRow >> row;
        int user = 0;
        int classId = 0;
        std::string mode;
        std::string firm;
        std::string code;
        while (row.get_fields_count() > 0)
        {
            CAlert field;
            row >> field;
            if (field.get_fields_count() == 0)
                continue;
            std::string name;
            field >> name;
            if (name == "USER_ID")
                field >> user;
            else if (name == "SECURITY_CLASS_ID")
                field >> classId;
            else if (name == "MODE")
                field >> mode;
            else if (name == "FIRM_ID")
                field >> firm;
            else if (name == "CLIENT_CODE")
                field >> code;
            else if (name == "TAGS")
            {
                // Pairs of tag and value, of the class as it stands now.
                while (field.get_fields_count() >= 2)
                {
                    UserSTParams entry;
                    entry.USER_ID = holder;
                    entry.SECURITY_CLASS_ID = classId;
                    field >> entry.TAG_ID >> entry.VALUE;
                    tags.push_back(entry);
                }
            }
        }
        otherHolder = otherHolder || user != holder;
        if (user <= 0 || classId <= 0 || !scope.Allows(classId))
            continue;
        if (!mode.empty())
            modes.emplace(classId, mode);
        if (!firm.empty() || !code.empty())
            firms.emplace(classId, std::make_pair(firm, code));
    }
    if (otherHolder)
        return RefuseOtherHolder(request);
    std::stable_sort(tags.begin(), tags.end());

    RightsSave save(*this, request, holder, tradeRole != 0);
    bool result = true;
    if (!save.Checked([&]() { return CanSaveRole(request, holder, modes, firms, tags, save.errors, save.conflicts); },
                      result))
        return result;
    if (!WriteModesAndFirms(request, scope, holder, modes, firms))
        return false;
    if (tradeRole == 0)
        return true;
    StoredTags stored(GetConnector());
    stored.USER_ID = holder;
    if (!WriterSource::Run(request, stored, std::string(), WriterSource::ReplaceData, __LINE__))
        return false;
    return MergeTags(request, scope, holder, stored, tags);
}

bool TMIVODB::ReplaceUSER_ST(MHDX& request)
{
    const ClassScope scope(request);
    int holder = 0;
    int tradeRole = 0;
    RowFields().Int("USER_ID", holder).Int("IS_TRADE_ROLE", tradeRole).Read(request.keyRow);
    StoredTags stored(GetConnector());
    stored.USER_ID = holder;
    if (!WriterSource::Run(request, stored, std::string(), WriterSource::ReplaceData, __LINE__))
    {
        request.CreateErrorReply(0);
        return false;
    }
    std::vector<UserSTParams> tags;
    while (request.newRow.get_fields_count() > 0)
    {
        UserSTParams entry;
        entry.USER_ID = holder;
        request.newRow >> entry.SECURITY_CLASS_ID;
        CAlert pairs;
        request.newRow >> pairs;
        while (pairs.get_fields_count() > 0)
        {
            pairs >> entry.TAG_ID >> entry.VALUE;
            tags.push_back(entry);
        }
    }
    std::stable_sort(tags.begin(), tags.end());

    RightsSave save(*this, request, holder, tradeRole != 0);
    bool result = true;
    if (!save.Checked([&]() { return CanSaveRoleByTags(request, holder, tags, save.errors, save.conflicts); }, result))
        return result;
    return MergeTags(request, scope, holder, stored, tags);
}
