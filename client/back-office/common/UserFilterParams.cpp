#include "common/UserFilterParams.h"

#include <algorithm>
#include <cstring>

namespace korrin
{
namespace
{
bool HasComparison(const char (&text)[UserFilterParams::COMPARISON_SIZE])
{
    return text[0] != '\0';
}

bool SameComparison(const char (&a)[UserFilterParams::COMPARISON_SIZE],
                    const char (&b)[UserFilterParams::COMPARISON_SIZE])
{
    return strncmp(a, b, UserFilterParams::COMPARISON_SIZE) == 0;
}
} // namespace

std::vector<int> UserFilterParams::SentKinds() const
{
    std::vector<int> kinds;
    if (!clientCode.empty())
        kinds.push_back(KIND_CLIENT_CODE);
    if (pluginRights != CRITERION_UNUSED)
        kinds.push_back(KIND_PLUGIN_RIGHTS);
    if (!tradeRoles.empty())
        kinds.push_back(KIND_TRADE_ROLES);
    if (!searchText.empty())
        kinds.push_back(KIND_TEXT);
    for (int i = 0; i < RIGHT_CRITERIA; ++i)
        if (rights[i] != CRITERION_UNUSED)
            kinds.push_back(KIND_RIGHT_FIRST + i);
    if (twoFactorState != 2)
        kinds.push_back(KIND_TWO_FACTOR);
    if (rightNine != CRITERION_UNUSED)
        kinds.push_back(KIND_RIGHT_NINE);
    if (provider != CRITERION_UNUSED)
        kinds.push_back(KIND_PROVIDER);
    if (HasComparison(comparison1))
        kinds.push_back(KIND_DATE_ONE);
    if (HasComparison(comparison2))
        kinds.push_back(KIND_DATE_TWO);
    if (lastLogonDays != 0)
        kinds.push_back(KIND_LAST_LOGON);
    if (parentFlag != 0)
        kinds.push_back(KIND_PARENT);
    if (!userIds.empty())
        kinds.push_back(KIND_USER_IDS);
    return kinds;
}

bool UserFilterParams::operator==(const UserFilterParams& other) const
{
    if (!std::equal(std::begin(rights), std::end(rights), std::begin(other.rights)) ||
        pluginRights != other.pluginRights || provider != other.provider || providerType != other.providerType ||
        twoFactorState != other.twoFactorState || twoFactorType != other.twoFactorType)
        return false;
    if (!SameComparison(comparison1, other.comparison1) || !SameComparison(comparison2, other.comparison2))
        return false;
    if ((HasComparison(comparison1) || HasComparison(other.comparison1)) && time1 != other.time1)
        return false;
    if ((HasComparison(comparison2) || HasComparison(other.comparison2)) && time2 != other.time2)
        return false;
    return clientCodeMode == other.clientCodeMode && clientCode == other.clientCode && rightNine == other.rightNine &&
           lastLogonDays == other.lastLogonDays && tradeRoles == other.tradeRoles && searchFlag2 == other.searchFlag2 &&
           searchText == other.searchText && searchFlag1 == other.searchFlag1 && parentFlag == other.parentFlag &&
           userIds == other.userIds;
}
} // namespace korrin
