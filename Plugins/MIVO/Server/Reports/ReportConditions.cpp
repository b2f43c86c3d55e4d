// Conditions the reports share.
#include "ReportBranches.h"

// Builds the condition as literal SQL text: users 3 and 7 on column U give " AND U IN (3, 7) ".
std::string VisibleUsersCondition(const std::set<int>* visible, const char* column)
{
    if (visible == nullptr)
        return std::string();
    std::string ids;
    for (int id : *visible)
        ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    return ids.empty() ? " AND 1 = 0 " : std::string(" AND ") + column + " IN (" + ids + ") ";
}
