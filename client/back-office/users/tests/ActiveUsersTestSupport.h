// What the active users' tests share: the users the catalog's list shows.
#pragma once

#include "Domain/CInfoActiveUser.h"

#include <rowvane.h>

#include <vector>

namespace korrin_test
{
// The shown users' ids in display order, -1 for a row with no user.
inline std::vector<int> ShownActiveUsers(HWND list)
{
    std::vector<int> ids;
    for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
    {
        const auto* user = reinterpret_cast<const Mivo::CInfoActiveUser*>(GetUserDataByCurrentRow(list, row));
        ids.push_back(user ? user->UserId : -1);
    }
    return ids;
}
} // namespace korrin_test
