// The rights of table requests, checked by the module itself: whatever a
// client enables or hides, a request reaches its handler only when the
// acting administrator's rights, as the module merged them, allow it.
#include "CommandOnTable.h"
#include "MHDX.h"
#include "MivoConstants.h"
#include "ReaderRows.h"
#include "RowFields.h"
#include "TMIVODB.h"
#include "TextResources.h"

#include "Command.h"

#include <ravek/events.h>

#include <cstring>
#include <string>

namespace
{
enum class Rule
{
    Edit,
    TradeRole,
    CryptoType,
    LoginKind,
    Read,
    MainAdmin,
};

enum class UserField
{
    None,
    Named,
    Plain,
};

struct TableRight
{
    const char* name;
    const char* operations;
    Rule rule;
    int first;
    int second;
    int third;
    UserField user;
};

constexpr TableRight kTableRights[] = {
#define TABLE_RIGHT(name, operations, rule, first, second, third, user)                                                \
    {name, operations, Rule::rule, first, second, third, UserField::user},
#include "TableRights.def"
#undef TABLE_RIGHT
};

// The row of the request's table (of its command word for
// "CommandOnTable") and operation; null when none names them.
const TableRight* FindRight(const MHDX& request)
{
    const char letter = MHDX::OperationLetter(request.operation);
    if (letter == 0 || letter == 'G')
        return nullptr;
    const std::string name =
        request.operation == Operation::CommandOnTable ? CommandRightName(request) : request.tableName;
    for (const TableRight& right : kTableRights)
        if (name == right.name && std::strchr(right.operations, letter) != nullptr)
            return &right;
    return nullptr;
}

// Named integer and text fields of a request row, read from a copy: the
// handler reads the row itself afterwards.
int RowInt(const CAlert& row, const char* name, int missing)
{
    CAlert copy(row.get_data(), row.get_size());
    int value = missing;
    RowFields().Int(name, value).Read(copy);
    return value;
}

std::string RowText(const CAlert& row, const char* name)
{
    CAlert copy(row.get_data(), row.get_size());
    std::string value;
    RowFields().Text(name, value).Read(copy);
    return value;
}

// The type of the value of the last field of that name; 0 when none
// comes.
int RowFieldType(const CAlert& row, const char* name)
{
    CAlert copy(row.get_data(), row.get_size());
    int type = 0;
    while (copy.get_fields_count() > 0)
    {
        CAlert field;
        copy >> field;
        if (field.get_fields_count() < 2)
            continue;
        std::string fieldName;
        field >> fieldName;
        if (fieldName == name)
            type = field.get_field_type();
    }
    return type;
}

// The user whose rows the request changes; -1 when it names none.
int RequestUser(const MHDX& request, UserField field)
{
    if (field == UserField::Plain)
    {
        CAlert copy(request.keyRow.get_data(), request.keyRow.get_size());
        int user = -1;
        if (copy.get_fields_count() > 0 && copy.get_field_type() == CAlert::FT_INT)
            copy >> user;
        return user;
    }
    const int user = RowInt(request.keyRow, "USER_ID", -1);
    return user != -1 ? user : RowInt(request.newRow, "USER_ID", -1);
}

// A read the check needed failed: the error reply with the statement's
// own diagnostics.
bool AnswerFailedRead(TMIVODB& module, MHDX& request)
{
    request.errorText = LoadResourseString(110, static_cast<unsigned>(module.UserLocale(request.userId)), false);
    request.CreateErrorReply(MHDX::ERR_READ_FAILED);
    request.LogError(10, "The rights could not be read");
    return false;
}
} // namespace

void TMIVODB::RolesChanged()
{
    m_roleUsersRights.DropAllRights();
    m_roleUsersRights.Update(GetConnector()->GetConnection(m_defaultLogin));
}

CRoleUsersRights* TMIVODB::MergedRights(MHDX& request, CRoleUsersRights& once)
{
    CRoleUsersRights& rights = m_roleUsersRights;
    // The statements of the check are no work of the request's handler.
    const SqlReturn untouched = request.sqlResult;
    if (rights.NeedsReload())
        rights.Update(GetConnector()->GetConnection(request.connectionName));
    CRoleUsersRights* source = &rights;
    if (!rights.HasMergedRights(request.userId))
    {
        const unsigned generation = rights.RightsGeneration();
        int admin = 0;
        std::map<int, int> merged;
        if (!MergeAdminRights(request, request.userId, admin, merged))
            return nullptr;
        rights.UpdateRights(request.userId, merged, admin, generation);
        if (!rights.HasMergedRights(request.userId))
        {
            // Roles changed while they were read: this request goes by
            // what was read, the next one reads them again.
            once.UpdateRights(request.userId, merged, admin, once.RightsGeneration());
            source = &once;
        }
    }
    request.sqlResult = untouched;
    return source;
}

bool TMIVODB::CheckTableRights(MHDX& request)
{
    if (request.operation == Operation::GetTable && request.tableName == Mivo::TBL_MY_ROLE)
        return true;
    CRoleUsersRights once(this);
    CRoleUsersRights* source = MergedRights(request, once);
    if (source == nullptr)
        return AnswerFailedRead(*this, request);
    if (!source->MayAdminister(request.userId))
        return RefuseWriter(request);
    return CheckTableRight(request, *source);
}

bool TMIVODB::CheckTableRight(MHDX& request, CRoleUsersRights& rights)
{
    const TableRight* right = FindRight(request);
    if (right == nullptr)
        return true;
    const int user = request.userId;
    const bool insert = request.operation == Operation::InsertIntoTable;
    const SqlReturn untouched = request.sqlResult;
    int permissions[3] = {right->first, right->second, right->third};
    bool typeLeftToWriter = false;
    switch (right->rule)
    {
    case Rule::Edit:
        break;
    case Rule::Read:
    {
        bool readable = false;
        for (int permission : permissions)
            readable = readable || (permission != 0 && rights.CanRead(user, permission));
        return readable ? true : RefuseWriter(request);
    }
    case Rule::MainAdmin:
        return request.userKind == 1 ? true : RefuseWriter(request);
    case Rule::TradeRole:
    {
        // Rights of a trade role are the trade roles' permission.
        CCommandDynamic command(GetConnector());
        if (!ReaderRows::Open(request, command,
                              "SELECT BEHAVIOR FROM dbo.USERS WITH(NOLOCK) WHERE USER_ID = " +
                                  std::to_string(RowInt(request.keyRow, "USER_ID", 0)),
                              __LINE__))
            return AnswerFailedRead(*this, request);
        const bool tradeRole = command.MoveNext() && ReaderRows::IntOr(command, 1, 0) == 1;
        permissions[0] = tradeRole ? right->second : right->first;
        permissions[1] = 0;
        break;
    }
    case Rule::CryptoType:
    {
        if (insert)
        {
            // The writer takes the type as a text (a provider name or its
            // number); a type it cannot store it refuses itself, before
            // anything is written.
            std::string name;
            if (RowFieldType(request.newRow, "CRYPTO_TYPE") == CAlert::FT_INT)
                permissions[0] = CRoleUsersRights::PermissionOfCryptoType(RowInt(request.newRow, "CRYPTO_TYPE", 0));
            else if (CRoleUsersRights::CryptoTypeName(RowText(request.newRow, "CRYPTO_TYPE"), name))
                permissions[0] = CRoleUsersRights::PermissionOfCryptoName(name);
            else
                typeLeftToWriter = true;
        }
        else
        {
            // The stored certificate's type: the key row names it by its
            // user and hash, the hash bound as the client sent it.
            CCommandDynamic command(GetConnector());
            if (!ReaderRows::Open(request, command,
                                  "SELECT CRYPTO_TYPE FROM dbo.CRYPTO_PRO_KEY WITH(NOLOCK) WHERE USER_ID = " +
                                      std::to_string(RowInt(request.keyRow, "USER_ID", 0)) + " AND HASH_SUM = ?",
                                  __LINE__, {RowText(request.keyRow, "HASH_SUM")}))
                return AnswerFailedRead(*this, request);
            permissions[0] = command.MoveNext() ? CRoleUsersRights::PermissionOfCryptoName(command.GetString(1)) : 0;
        }
        // A type no permission guards is nobody's to change.
        if (permissions[0] == 0 && !typeLeftToWriter)
            return RefuseWriter(request);
        break;
    }
    case Rule::LoginKind:
    {
        const int kind = RowInt(insert ? request.newRow : request.keyRow, "KIND", 0);
        permissions[0] = kind == 1 ? right->second : right->first;
        permissions[1] = 0;
        break;
    }
    }
    request.sqlResult = untouched;
    bool allowed = typeLeftToWriter;
    for (int permission : permissions)
        allowed = allowed || (permission != 0 && rights.CanEdit(user, permission, insert));
    if (!allowed)
        return RefuseWriter(request);
    if (request.subBrokerRecord != nullptr && right->user != UserField::None &&
        !ReaderRows::VisibleUsers(request).Sees(RequestUser(request, right->user)))
        return RefuseWriter(request);
    return true;
}
