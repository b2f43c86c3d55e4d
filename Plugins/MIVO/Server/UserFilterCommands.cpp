// Commands on the user list as a whole: the stored filter result of an
// administrator ("REQUEST_ADDITIONAL_FILTER"), which the paged user list
// then pages through, and every active user made a client of every
// organisation ("CLIENTS_OF" "EXCHANGE_ALL").
#include "MHDX.h"
#include "ReaderRows.h"
#include "TMIVODB.h"
#include "WriterFrame.h"

#include "CFilterTask/CFilterTask.h"

#include "Command.h"

#include <algorithm>

namespace
{
// Each missing pair of an enabled user and an organisation, in one
// statement.
constexpr char kExchangeAll[] =
    "INSERT INTO dbo.CLIENTS_OF (CLIENT, TRADER_ORG) SELECT U.USER_ID, O.ORG_ID FROM dbo.USERS AS U WITH(NOLOCK) "
    "CROSS JOIN dbo.ORGANIZATION AS O WITH(NOLOCK) WHERE U.DISABLED = 'n' AND NOT EXISTS (SELECT 1 FROM "
    "dbo.CLIENTS_OF AS C WHERE C.CLIENT = U.USER_ID AND C.TRADER_ORG = O.ORG_ID)";
} // namespace

bool TMIVODB::CommandAdditionalFilter(MHDX& request)
{
    {
        Library::Thread::Lock lock(m_usersIndexLock);
        m_additionalFilters.erase(request.userId);
    }
    // The filter runs without the lock: its tasks take their time.
    std::vector<unsigned> users;
    bool failed = false;
    if (!CFilterProcess(request, users, failed))
    {
        bool changed = false;
        UpdateIndex(request, changed, false);
        users = UsersIndexCopy();
    }
    else if (!failed)
    {
        Library::Thread::Lock lock(m_usersIndexLock);
        m_additionalFilters[request.userId] = users;
    }
    if (failed)
    {
        // Nothing of a failed filter is kept or answered.
        if (request.errorDetail.empty())
            request.errorDetail = GetConnector()->GetError();
        request.errorText = ModifyFailureText(request);
        request.CreateModifyDataReply(false, 0, -1, -1);
        return true;
    }

    // An administrator of a sub-broker sees his own users only.
    KeepSubBrokerUsers(request, users);
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(GetPageSize(), 0)), users.size());
    const std::vector<unsigned> page(users.begin(), users.begin() + static_cast<std::ptrdiff_t>(count));
    const bool succeeded = request.sqlResult.Succeeded();
    if (succeeded)
        request.errorText.clear();
    else if (request.errorDetail.empty())
        request.errorDetail = GetConnector()->GetError();
    request.CreateModifyDataReply(false, succeeded ? 1 : 0, -1, -1);
    ReaderRows::AppendList(request.alert, page.size(), page);
    request.alert << static_cast<int>(users.size());
    return true;
}

bool TMIVODB::CommandExchangeAll(MHDX& request)
{
    CCommandDynamic command(GetConnector());
    const bool inserted = WriterSource::Run(request, command, kExchangeAll, WriterSource::InsertData, __LINE__);
    request.ErrClear();
    if (inserted)
    {
        request.CreateModifyDataReply(false, 1, -1, -1);
        return true;
    }
    request.errorDetail = GetConnector()->GetError();
    request.errorText = WriterSource::Message(request, 103);
    request.CreateModifyDataReply(false, 0, -1, -1);
    return true;
}
