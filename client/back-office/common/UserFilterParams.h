// The users catalog's server filter: what the administrator sets in the
// user filter dialog and keeps as named presets. A criterion left at its
// neutral value is not sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korrin
{
// A tri-state criterion as a three-state check box holds it.
enum : std::uint8_t
{
    CRITERION_FALSE = 0,
    CRITERION_TRUE = 1,
    CRITERION_UNUSED = 2
};

struct UserFilterParams
{
    // The filter kinds under which the users catalog sends the criteria.
    enum Kind
    {
        KIND_CLIENT_CODE = 1,
        KIND_PLUGIN_RIGHTS = 2,
        KIND_TRADE_ROLES = 3,
        KIND_TEXT = 4,
        KIND_RIGHT_FIRST = 5, // rights 1..8 are kinds 5..12
        KIND_TWO_FACTOR = 13,
        KIND_RIGHT_NINE = 14,
        KIND_PROVIDER = 15,
        KIND_DATE_ONE = 16,
        KIND_DATE_TWO = 17,
        KIND_LAST_LOGON = 18,
        KIND_PARENT = 19,
        KIND_USER_IDS = 20
    };
    static constexpr int RIGHT_CRITERIA = 8;
    // Room for a comparison of at most 7 characters.
    static constexpr std::size_t COMPARISON_SIZE = 8;

    std::string presetName;
    std::string searchText;
    std::uint8_t searchFlag1 = 0;
    std::uint8_t searchFlag2 = 0;
    std::uint8_t rights[RIGHT_CRITERIA] = {CRITERION_UNUSED, CRITERION_UNUSED, CRITERION_UNUSED, CRITERION_UNUSED,
                                           CRITERION_UNUSED, CRITERION_UNUSED, CRITERION_UNUSED, CRITERION_UNUSED};
    std::uint8_t pluginRights = CRITERION_UNUSED;
    std::uint8_t provider = CRITERION_UNUSED;
    int providerType = 0;
    int twoFactorState = 2;
    int twoFactorType = 0;
    char comparison1[COMPARISON_SIZE] = {};
    std::int64_t time1 = 0;
    char comparison2[COMPARISON_SIZE] = {};
    std::int64_t time2 = 0;
    std::string clientCode;
    std::uint8_t clientCodeMode = 1;
    std::uint8_t rightNine = CRITERION_UNUSED;
    int lastLogonDays = 0;
    std::string tradeRoles;
    int parentFlag = 0;
    std::vector<int> userIds;

    // The filter kinds this record sends, in ascending order; empty when
    // every criterion is neutral.
    std::vector<int> SentKinds() const;

    // Equal criteria; the preset name takes no part, and a time counts only
    // when one of the two records compares by it.
    bool operator==(const UserFilterParams& other) const;
    bool operator!=(const UserFilterParams& other) const { return !(*this == other); }
};
} // namespace korrin
