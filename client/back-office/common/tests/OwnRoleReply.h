// The server's reply to the plug-in's read of its own role (a "GetTable" of
// "MY_ROLE"): the role's rows, "<right>=<value>" each.
#pragma once

#include "tests/KorrinTestSupport.h"

#include "Alert.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korrin_test
{
inline std::string OwnRoleReply(const std::string& target, std::int32_t number, const std::vector<std::string>& rows)
{
    CAlert list;
    for (const std::string& row : rows)
        list << row;
    CAlert body;
    body << "MY_ROLE" << 0 << static_cast<int>(rows.size()) << 0 << list;
    return Reply(target, "GetTable", number, 0, body);
}
} // namespace korrin_test
