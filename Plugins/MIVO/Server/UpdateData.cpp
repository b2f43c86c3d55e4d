// Update writers of the main database module.
#include "MHDX.h"
#include "RowFields.h"
#include "TMIVODB.h"
#include "WriterFrame.h"

#include "Command.h"

namespace
{
// Blocks (or frees) one login row until the given time.
struct CUSER_LOCKAccessor
{
    static constexpr const char* SqlServerCommand =
        "UPDATE dbo.RSA_SECURID_USER_NAME SET BLOCKED_TILL = ?, FLAGS = ? WHERE USER_ID = ? AND KIND = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    TIMESTAMP_STRUCT blockedTill{};
    bool blockedTillIsNull = true;
    int flags = 4;
    int userId = 0;
    int kind = 0;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        CODBC::ParamEntry till = CODBC::Param(1, blockedTill, 3);
        till.columnSize = 23;
        till.isNull = &blockedTillIsNull;
        return {till, CODBC::Param(2, flags), CODBC::Param(3, userId), CODBC::Param(4, kind)};
    }
};

// 100-nanosecond ticks per second.
constexpr long kTicksPerSecond = 10000000L;
} // namespace

bool TMIVODB::UpdateBlockUser(MHDX& request)
{
    int user = 0;
    int kind = 0;
    int seconds = 0;
    RowFields().Int("USER_ID", user).Int("KIND", kind).Int("BLOCK_TIME", seconds).Read(request.keyRow);

    CCommand<CUSER_LOCKAccessor> command(GetConnector());
    command.userId = user;
    command.kind = kind;
    if (seconds > 0)
    {
        FileTime now;
        now.CurrentTime();
        const FileTime till(now.ToInt64() + static_cast<long>(seconds) * kTicksPerSecond);
        till.ToDbTimeStamp(&command.blockedTill);
        command.blockedTill.fraction = 0;
        command.blockedTillIsNull = false;
    }
    // On the connection of the caller's login, outside any transaction: the
    // block holds at once.
    request.sqlResult = command.Open(request.connectionName);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, WriterSource::UpdateData,
                            __LINE__))
    {
        CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
        return false;
    }
    return true;
}
