// Writers of administrative roles: the role itself, and the replacement of
// its permission values, members and security classes by the complete new
// content, written as differences against what is stored.
//
// Only main administrators change roles. Every statement runs in the
// request's transaction, and after the first failing one none runs: the
// whole request is then rolled back. Once the work is committed the
// dispatch reloads the rights cache (MHDX::rolesChanged), so a rolled-back
// change never reaches it.
#include "MHDX.h"
#include "RowFields.h"
#include "TMIVODB.h"
#include "WriterFrame.h"

#include "Command.h"
#include "Domain/FixedText.h"

#include <map>
#include <string>
#include <vector>

namespace
{
// dbo.ROLE_INS: the name, the new role id (in and out), the flags.
#define ROLE_INS_PARAMS(P)                                                                                             \
    P(CODBC::Text<129>, name, {})                                                                                      \
    P(int, roleId, 0, CODBC::InOut)                                                                                    \
    P(int, flags, 0)
struct CROLE_INSAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.ROLE_INS(?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(ROLE_INS_PARAMS)
};

// The name and flags of one role; the name is bound as the client sent it.
#define ROLE_UPD_PARAMS(P)                                                                                             \
    P(CODBC::Text<129>, name, {})                                                                                      \
    P(int, flags, 0)                                                                                                   \
    P(int, roleId, 0)
struct CROLE_UpdAccessor
{
    static constexpr const char* SqlServerCommand = "UPDATE dbo.ROLES SET ROLE_NAME = ?, FLAGS = ? WHERE ROLE_ID = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(ROLE_UPD_PARAMS)
};

// A table of a role's rows: its id column, and the value column of the
// permission values (null for the sets of members and classes).
struct RoleRows
{
    const char* table;
    const char* idColumn;
    const char* valueColumn;
};
constexpr RoleRows kRolePerms = {"dbo.ROLE_PERMS", "PERM_ID", "VALUE"};
constexpr RoleRows kRoleUsers = {"dbo.USER_ROLES", "USER_ID", nullptr};
constexpr RoleRows kRoleClasses = {"dbo.ROLE_CLASSES", "SECURITY_CLASS_ID", nullptr};

int ReadRole(MHDX& request)
{
    int role = 0;
    RowFields().Int("ROLE_ID", role).Read(request.keyRow);
    return role;
}

// The ids of a new row that lists one field per member: the value of a
// field named name, 0 for a field of any other name.
std::map<int, int> ReadIdFields(CAlert& row, const char* name)
{
    constexpr int other = 0;
    std::map<int, int> ids;
    for (int id : RowFields::Repeated<int>(row, name, &other))
        ids.emplace(id, 0);
    return ids;
}

// Brings the role's rows to wanted (id -> value): values that differ are
// updated, stored ids not wanted removed, wanted ids not stored added; no
// statement runs after one failed. True when every statement succeeded.
bool ReplaceRoleRows(MHDX& request, const RoleRows& rows, int role, std::map<int, int> wanted)
{
    IConnector* connector = request.GetMIVODBObject()->GetConnector();
    const std::string key = std::to_string(role);
    const std::string value = rows.valueColumn != nullptr ? std::string(", ") + rows.valueColumn : std::string();
    std::map<int, int> stored;
    {
        CCommandDynamic select(connector);
        if (!WriterSource::Run(request, select,
                               std::string("SELECT ") + rows.idColumn + value + " FROM " + rows.table +
                                   " WITH(NOLOCK) WHERE ROLE_ID = " + key,
                               WriterSource::ReplaceData, __LINE__))
            return false;
        while (select.MoveNext())
        {
            int id = 0;
            int storedValue = 0;
            select.GetValue<int>(id, 1);
            if (rows.valueColumn != nullptr)
                select.GetValue<int>(storedValue, 2);
            stored[id] = storedValue;
        }
    }
    const auto run = [&](const std::string& sql)
    {
        CCommandDynamic command(connector);
        return WriterSource::Run(request, command, sql, WriterSource::ReplaceData, __LINE__);
    };
    for (auto it = wanted.begin(); it != wanted.end();)
    {
        const auto found = stored.find(it->first);
        if (found == stored.end())
        {
            ++it;
            continue;
        }
        if (rows.valueColumn != nullptr && found->second != it->second &&
            !run(std::string("UPDATE ") + rows.table + " SET " + rows.valueColumn + " = " + std::to_string(it->second) +
                 " WHERE ROLE_ID = " + key + " AND " + rows.idColumn + " = " + std::to_string(it->first)))
            return false;
        stored.erase(found);
        it = wanted.erase(it);
    }
    for (const auto& entry : stored)
        if (!run(std::string("DELETE FROM ") + rows.table + " WHERE ROLE_ID = " + key + " AND " + rows.idColumn +
                 " = " + std::to_string(entry.first)))
            return false;
    for (const auto& entry : wanted)
    {
        std::string sql = std::string("INSERT INTO ") + rows.table + " (ROLE_ID, " + rows.idColumn + value +
                          ") VALUES (" + key + ", " + std::to_string(entry.first);
        if (rows.valueColumn != nullptr)
            sql += ", " + std::to_string(entry.second);
        if (!run(sql + ")"))
            return false;
    }
    return true;
}

// The answer of a role writer after its statements.
bool Answer(TMIVODB& module, MHDX& request, bool succeeded, int recordId = -1)
{
    request.rolesChanged = true;
    module.AnswerWriter(request, succeeded, succeeded ? recordId : -1);
    return true;
}
} // namespace

bool TMIVODB::InsertROLES(MHDX& request)
{
    if (request.userKind != 1)
        return RefuseWriter(request);
    std::string name;
    CCommand<CROLE_INSAccessor> command(GetConnector());
    RowFields().Text("ROLE_NAME", name).Int("FLAGS", command.flags).Read(request.newRow);
    Mivo::SetFixedText(command.name, name);
    request.ErrClear();
    const bool ok = WriterSource::Run(request, command, std::string(), WriterSource::InsertData, __LINE__);
    return Answer(*this, request, ok, command.roleId);
}

bool TMIVODB::UpdateROLES(MHDX& request)
{
    if (request.userKind != 1)
        return RefuseWriter(request);
    CCommand<CROLE_UpdAccessor> command(GetConnector());
    command.roleId = ReadRole(request);
    std::string name;
    RowFields().Text("ROLE_NAME", name).Int("FLAGS", command.flags).Read(request.newRow);
    Mivo::SetFixedText(command.name, name);
    request.ErrClear();
    const bool ok = WriterSource::Run(request, command, std::string(), WriterSource::UpdateData, __LINE__);
    return Answer(*this, request, ok);
}

bool TMIVODB::DeleteROLES(MHDX& request)
{
    if (request.userKind != 1)
        return RefuseWriter(request);
    const std::string key = std::to_string(ReadRole(request));
    request.ErrClear();
    bool ok = true;
    for (const char* table : {"dbo.USER_ROLES", "dbo.ROLE_CLASSES", "dbo.ROLE_PERMS", "dbo.ROLES"})
    {
        CCommandDynamic command(GetConnector());
        ok = WriterSource::Run(request, command, std::string("DELETE FROM ") + table + " WHERE ROLE_ID = " + key,
                               WriterSource::DeleteData, __LINE__);
        if (!ok)
            break;
    }
    return Answer(*this, request, ok);
}

bool TMIVODB::ReplaceROLE_PERMS(MHDX& request)
{
    if (request.userKind != 1)
        return RefuseWriter(request);
    const int role = ReadRole(request);
    // The first row of a permission counts.
    std::map<int, int> wanted;
    while (request.newRow.get_fields_count() > 0)
    {
        CAlert row;
        request.newRow >> row;
        int permission = 0;
        int value = 0;
        RowFields().Int("PERM_ID", permission).Int("VALUE", value).Read(row);
        wanted.emplace(permission, value);
    }
    request.ErrClear();
    return Answer(*this, request, ReplaceRoleRows(request, kRolePerms, role, std::move(wanted)));
}

bool TMIVODB::ReplaceUSER_ROLES(MHDX& request)
{
    if (request.userKind != 1)
        return RefuseWriter(request);
    const int role = ReadRole(request);
    std::map<int, int> wanted = ReadIdFields(request.newRow, "USER_ID");
    request.ErrClear();
    return Answer(*this, request, ReplaceRoleRows(request, kRoleUsers, role, std::move(wanted)));
}

bool TMIVODB::ReplaceROLE_CLASSES(MHDX& request)
{
    if (request.userKind != 1)
        return RefuseWriter(request);
    const int role = ReadRole(request);
    std::map<int, int> wanted = ReadIdFields(request.newRow, "SECURITY_CLASS_ID");
    request.ErrClear();
    return Answer(*this, request, ReplaceRoleRows(request, kRoleClasses, role, std::move(wanted)));
}
