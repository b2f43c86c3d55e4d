// Writers of trade roles: a role itself ("ROLE_PERM", created or changed
// by its procedure) and the set of trade roles of one user ("TRADE_ROLES").
#include "MHDX.h"
#include "NullableId.h"
#include "TMIVODB.h"
#include "TradeRoleStatements.h"
#include "WriterFrame.h"

#include "Domain/AlertForm.h"
#include "Domain/CInfoRolePerm.h"
#include "Domain/FixedText.h"

#include "Command.h"

#include <ravek/events.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Creates a trade role (null id) or changes it; the role's id comes back.
#define IU_ROLE_PERM_PARAMS(P)                                                                                         \
    P(NullableId, id, {}, CODBC::InOut)                                                                                \
    P(int, orgId, 0)                                                                                                   \
    P(CODBC::Text<31>, mode, {}, CODBC::NullWhen{modeNull})                                                            \
    P(CODBC::Text<129>, name, {})                                                                                      \
    P(CODBC::Text<1025>, data, {}, CODBC::NullWhen{dataNull})
struct CIURolePermAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo._GaNewRolePerm(?,?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(IU_ROLE_PERM_PARAMS)
    bool modeNull = true;
    bool dataNull = true;
};

} // namespace

bool TMIVODB::InsertRolePerm(MHDX& request)
{
    Mivo::CInfoRolePerm role;
    role.FromAlert(&request.newRow);
    devent(50, "%s RolePerm Name[%s]", role.PermId == -1 ? "Insert" : "Update", role.Name.c_str());
    CCommand<CIURolePermAccessor> command(GetConnector());
    command.id.Set(role.PermId);
    command.orgId = role.RoleId;
    const std::string mode = role.GetMode();
    Mivo::SetFixedText(command.mode, mode);
    command.modeNull = mode.empty();
    Mivo::SetFixedText(command.name, role.Name);
    Mivo::SetFixedText(command.data, role.Value);
    command.dataNull = role.Value.empty();
    if (WriterSource::Run(request, command, std::string(), WriterSource::Of(request), __LINE__))
    {
        request.CreateModifyDataReply(true, 1, command.id.value, -1);
        return true;
    }
    // Creating and changing a role fail with the same text.
    request.errorText = WriterSource::Message(request, 103);
    request.CreateModifyDataReply(true, 0, -1, -1);
    return true;
}

bool TMIVODB::UpdateRolePerm(MHDX& request)
{
    return InsertRolePerm(request);
}

bool TMIVODB::ReplaceTradeRoles(MHDX& request)
{
    int user = 0;
    if (request.keyRow.get_fields_count() > 0)
        request.keyRow >> user;
    std::set<int> roles;
    if (request.newRow.get_fields_count() > 0)
        DomainForm::ReadIntSet(request.newRow, roles);
    std::string list;
    for (int role : roles)
    {
        if (!list.empty())
            list += ',';
        list += std::to_string(role);
    }
    CCommand<CSetTradeRolesAccessor> command(GetConnector());
    if (list.size() >= sizeof command.roles)
    {
        devent(0, "ERROR: Too many roles, count[%d], memory[%d], need[%d]", static_cast<int>(roles.size()),
               static_cast<int>(sizeof command.roles), static_cast<int>(list.size()));
        throw std::logic_error("Too many roles");
    }
    request.ErrClear();
    command.userId = user;
    Mivo::SetFixedText(command.roles, list);
    const bool succeeded = WriterSource::Run(request, command, std::string(), WriterSource::Of(request), __LINE__);
    if (!succeeded)
        request.errorText = WriterSource::Message(request, 104);
    request.CreateModifyDataReply(true, succeeded ? 1 : 0, -1, -1);
    // Clients hear of the user's new roles only when he has them.
    if (succeeded)
        request.changes->emplace_back(DataBaseTypeName, ChangeNotification::_UPDATE, request.tableName, user, nullptr);
    return true;
}
