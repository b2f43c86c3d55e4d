// Update writers of the main database module.
#include "MHDX.h"
#include "RowFields.h"
#include "TMIVODB.h"
#include "WriterFrame.h"

#include "Command.h"

namespace
{
// Blocks (or frees) one login row until the given time.
#define USER_LOCK_PARAMS(P)                                                                                            \
    P(TIMESTAMP_STRUCT, blockedTill, {}, CODBC::Digits{3}, CODBC::Size{23}, CODBC::NullWhen{blockedTillIsNull})        \
    P(int, flags, 4)                                                                                                   \
    P(int, userId, 0)                                                                                                  \
    P(int, kind, 0)
struct CUSER_LOCKAccessor
{
    static constexpr const char* SqlServerCommand =
        "UPDATE dbo.RSA_SECURID_USER_NAME SET BLOCKED_TILL = ?, FLAGS = ? WHERE USER_ID = ? AND KIND = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(USER_LOCK_PARAMS)
    bool blockedTillIsNull = true;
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
