// The requests the real server logged (KORRIN_HESTOR_LOG), for the checks
// of what the plug-in sent.
#pragma once

#include "ServerTestSupport.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace korrin_test
{
// The requests the server logged, as "Function TableName", but those of
// the functions in `skipped` (the reads, when only the changes count).
inline std::vector<std::string> LoggedRequests(const std::vector<std::string>& skipped = {})
{
    std::ifstream log(server_test::Env("KORRIN_HESTOR_LOG"));
    const std::string mark = "New Request. Function[";
    std::vector<std::string> requests;
    for (std::string line; std::getline(log, line);)
    {
        const auto at = line.find(mark);
        if (at == std::string::npos)
            continue;
        const auto function = at + mark.size();
        const auto functionEnd = line.find(']', function);
        const auto table = line.find("TableName[", functionEnd);
        if (functionEnd == std::string::npos || table == std::string::npos)
            continue;
        const auto tableEnd = line.find(']', table + 10);
        const std::string name = line.substr(function, functionEnd - function);
        if (std::find(skipped.begin(), skipped.end(), name) == skipped.end())
            requests.push_back(name + " " + line.substr(table + 10, tableEnd - table - 10));
    }
    return requests;
}

// The requests logged from `from` on (as LoggedRequests(skipped) lists
// them), read again (bounded) until `done` holds for them: the log lands a
// moment after the reply.
template <class Done>
std::vector<std::string> RequestsSince(std::size_t from, Done done, const std::vector<std::string>& skipped = {})
{
    std::vector<std::string> since;
    for (int look = 0; look < 500; ++look)
    {
        const std::vector<std::string> all = LoggedRequests(skipped);
        since = from >= all.size() ? std::vector<std::string>()
                                   : std::vector<std::string>(all.begin() + static_cast<long>(from), all.end());
        if (done(since))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return since;
}
} // namespace korrin_test
