/*
 * Joins heading, line break, table name and error text into one message; the database error
 * follows only when there is one, so no colon is left dangling.
 */
#include "velcore/requests/RequestFailure.h"

#include "velcore/requests/RequestInfo.h"

#include <utility>

namespace velcore
{
std::string FailedRequestText(const IRequestInfo& request, std::string heading)
{
    std::string text = std::move(heading);
    text += "\n";
    text += request.GetTableName();
    text += ": ";
    text += request.GetErrorDesc();
    const std::string databaseError = request.GetDatabaseErrorDesc();
    if (!databaseError.empty())
    {
        text += ": ";
        text += databaseError;
    }
    return text;
}
} // namespace velcore
