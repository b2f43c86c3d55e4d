// The rights copy between security classes ("CopyRights") and the
// questions and resets about one user's rights ("REQUEST_USER_RIGHTS").
#include "CommandOnTable.h"
#include "MHDX.h"
#include "TMIVODB.h"
#include "TextResources.h"

#include "Command.h"

#include <ravek/events.h>

namespace
{
constexpr char kCopyRefused[] = "Insufficient privileges to copy class";
} // namespace

bool TMIVODB::CopyRights(MHDX& request)
{
    int classFrom = 0;
    int classTo = 0;
    CAlert data(request.data.get_data(), request.data.get_size());
    while (data.get_fields_count() > 0)
    {
        CAlert pair;
        data >> pair;
        std::string name;
        pair >> name;
        if (name == "CLASS_ID_FROM")
            pair >> classFrom;
        else if (name == "CLASS_ID_TO")
            pair >> classTo;
    }

    std::string error;
    std::string detail;
    if (!PermCopyLock::TryAcquire())
    {
        error = LoadResourseString(114, static_cast<unsigned>(UserLocale(request.userId)), false);
        const std::string line = "Request " + request.GetFunction() + " from user[" + std::to_string(request.userId) +
                                 "]. Database is busy. Please try later";
        devent(10, "%s", line.c_str());
    }
    else
    {
        PermCopyLock::Release();
        if (!CheckUserPermForClassCopy(request.userId, *request.session, classFrom, classTo))
        {
            error = kCopyRefused;
            const std::string line = "Request " + request.GetFunction() + " from user[" +
                                     std::to_string(request.userId) + "]. " + error + "[" + std::to_string(classFrom) +
                                     "][" + std::to_string(classTo) + "]";
            devent(10, "%s", line.c_str());
        }
        else
        {
            // A copy that started since the test above is waited for.
            PermCopyLock::Guard copying;
            CCommand<CUSCPERM_COPYAccessor> command(GetConnector());
            command.classFrom = classFrom;
            command.classTo = classTo;
            request.sqlResult = command.Open(*request.session);
            command.QueryFailed(static_cast<short>(request.sqlResult), detail, __FILE__, __LINE__);
        }
    }

    request.ErrClear();
    if (error.empty() && request.sqlResult.Succeeded())
    {
        request.CreateModifyDataReply(false, 1, -1, -1);
        return true;
    }
    request.errorDetail = detail;
    request.errorText = error;
    request.CreateModifyDataReply(false, 0, -1, -1);
    return true;
}

bool TMIVODB::CommandUserRights(MHDX& request)
{
    std::string word;
    int user = 0;
    CAlert data(request.data.get_data(), request.data.get_size());
    while (data.get_fields_count() > 0)
        data >> word >> user;

    int result = -1;
    bool known = true;
    if (word == "CHECK_ADMIN_ACCESS")
        result = IsUserAdmin(request, user);
    else if (word == "CHECK_TRADE_RIGHTS")
        result = IsUserTrader(request, user);
    else if (word == "RESET_ADMIN_ACCESS")
        result = ResetAdminPerms(request, user) && request.SqlSucceeded() ? 1 : 0;
    else if (word == "RESET_TRADE_RIGHTS")
        result = ResetTradePerms(request, user) && request.SqlSucceeded() ? 1 : 0;
    else
        known = false;

    // The detail is the failed statement's own diagnostics (the checks and
    // resets leave them in the request).
    if (request.SqlSucceeded())
        request.errorDetail.clear();
    request.errorText.clear();
    request.CreateModifyDataReply(false, request.SqlSucceeded() ? 1 : 0, -1, -1);
    CAlert answer;
    if (known)
        answer << result;
    request.alert << answer;
    const std::string line = "Request " + word + " from user[" + std::to_string(request.userId) + "] about user[" +
                             std::to_string(user) + "], is complete, result is: " + std::to_string(result);
    devent(10, "%s", line.c_str());
    return true;
}
