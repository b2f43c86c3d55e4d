// The alert form of a user filter, condition by condition and in the order
// the server reads them, and the reading of a user search's reply.
#include "common/catalogs/UserFilterRequests.h"
#include "common/tests/CalendarTime.h"

#include "Alert.h"
#include "Domain/CInfoRolePerm.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
using korrin::UserFilterParams;

// A list field: its count and values, read as the one field they are.
std::string ReadList(CAlert& alert)
{
    // These reads go through get_field, which the code does not rely on to lower the field count;
    // the count is put right once at the end of the function.
    int count = 0;
    alert.get_field(&count);
    std::string text = "[" + std::to_string(count);
    for (int i = 0; i < count; ++i)
    {
        int value = 0;
        alert.get_field(&value);
        text += "," + std::to_string(value);
    }
    // The count and its values stand for one field of the condition, so the count drops by exactly
    // one however many values were read. DescribeCondition loops until the count reaches zero and
    // depends on this: without the line it would go on reading past the list.
    alert.set_fields_count(alert.get_fields_count() - 1);
    return text + "]";
}

// One condition: its kind, then its fields (bools as true/false, texts
// quoted, the lists of kinds 3 and 20 in brackets).
std::string DescribeCondition(CAlert& condition)
{
    // The kind comes off first because it decides how the rest is read. A condition with nothing
    // after its kind, such as 19, skips the loop and comes out as "{19}".
    int kind = 0;
    condition >> kind;
    std::string text = "{" + std::to_string(kind);
    while (condition.get_fields_count() > 0)
    {
        text += ",";
        // The list kinds are told apart by kind and not by field type, so this test must come
        // before the switch. User ids 5 and 3 read this way give "[2,5,3]": the count, then the
        // values.
        if (kind == UserFilterParams::KIND_TRADE_ROLES || kind == UserFilterParams::KIND_USER_IDS)
        {
            text += ReadList(condition);
            continue;
        }
        switch (condition.get_field_type())
        {
        // Booleans travel as short fields, so this type is read into a bool and never shown as a
        // number. That is what separates "{14,false}" from "{13,0}" in the expected texts.
        case CAlert::FT_SHORT:
        {
            bool value = false;
            condition >> value;
            text += value ? "true" : "false";
            break;
        }
        case CAlert::FT_INT:
        {
            int value = 0;
            condition >> value;
            text += std::to_string(value);
            break;
        }
        case CAlert::FT_STRING:
        {
            std::string value;
            condition >> value;
            text += "\"" + value + "\"";
            break;
        }
        // A field of another type is not consumed, so staying in the loop would never end.
        // Returning here leaves a "?" in the text, which makes the comparison fail visibly.
        default:
            return text + "?}";
        }
    }
    return text + "}";
}

// Writes the filter into an alert and reads it back as text, so a test compares one string that
// shows kinds, values and order together. A filter with no condition gives "[]".
std::string Describe(const UserFilterParams& filter, const RoleLookup& roles = {})
{
    CAlert alert;
    UserFilterToAlert(alert, filter, roles);
    // Writing leaves the alert at its end; it has to be rewound before the conditions can be read
    // back.
    alert.set_begin();
    std::string text;
    while (alert.get_fields_count() > 0)
    {
        CAlert condition;
        // Each condition is an alert nested as a single field of the outer one, so one read takes
        // a whole condition and lowers the outer count by one.
        alert >> condition;
        text += (text.empty() ? "" : ",") + DescribeCondition(condition);
    }
    return "[" + text + "]";
}

// Gives a calendar time as the 64-bit count of 100-nanosecond steps since 1601 that FILETIME holds
// in two halves. The high half is widened before the shift, because shifting a 32-bit value by 32
// is undefined.
std::int64_t Ticks(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    const FILETIME ticks = korrin_test::FileTimeAt(year, month, day, hour, minute, second);
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(ticks.dwHighDateTime) << 32) | ticks.dwLowDateTime);
}

// Roles picked for the lookups: 40 and 3 have names that differ only in case, and "R10" begins
// with "R1" without being a match for it. They are added out of order, while the map iterates by
// ascending id.
std::map<int, Mivo::CInfoRolePerm> Roles()
{
    std::map<int, Mivo::CInfoRolePerm> roles;
    auto add = [&](int id, const char* name)
    {
        Mivo::CInfoRolePerm role(id);
        role.Name = name;
        roles[id] = role;
    };
    add(40, "R1");
    add(3, "r1");
    add(12, "R2");
    add(5, "Other");
    add(7, "R10");
    return roles;
}

// Each case starts from a default filter and sets only what it is about, so the expected text also
// proves that untouched fields write nothing. The last case fixes the full order, which is not
// numeric: 20 and 19 come after 15 and before 16, 17 and 18.
TEST(UserFilterToAlert, EachConditionIsWrittenInTheServersOrder)
{
    struct Case
    {
        const char* what;
        std::function<void(UserFilterParams&)> set;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no condition set", [](UserFilterParams&) {}, "[]"},
        {"blocked, technological, users, parents, last log-on",
         [](UserFilterParams& f)
         {
             // The rights array maps to kinds by index plus five: rights[0] is written as kind 5
             // and rights[7], in a later case, as kind 12. The ninth right has its own field and
             // becomes kind 14.
             f.rights[0] = 1;
             f.rightNine = 0;
             // User ids keep the order given, unlike trade roles, which are sorted: 5 and 3 are
             // expected as [2,5,3].
             f.userIds = {5, 3};
             f.parentFlag = 1;
             f.lastLogonDays = 30;
         },
         "[{5,true},{14,false},{20,[2,5,3]},{19},{18,30}]"},
        {"client code matched whole",
         [](UserFilterParams& f)
         {
             f.clientCode = "AB1";
             // The mode is written inverted: 1, the whole code, goes out as 0, and 0, the first
             // characters, goes out as 1. The case with every condition leaves the mode at its
             // default and also expects 0.
             f.clientCodeMode = 1;
         },
         "[{1,\"AB1\",0}]"},
        {"client code by its first characters",
         [](UserFilterParams& f)
         {
             f.clientCode = "AB1";
             f.clientCodeMode = 0;
         },
         "[{1,\"AB1\",1}]"},
        {"web access", [](UserFilterParams& f) { f.pluginRights = 1; }, "[{2,1905,1072,1}]"},
        {"no web access", [](UserFilterParams& f) { f.pluginRights = 0; }, "[{2,1905,1072,0}]"},
        {"signature with an unknown provider",
         [](UserFilterParams& f)
         {
             f.provider = 1;
             // A provider type without a known name still writes the condition, with an empty text
             // in place of the name. Types 2 and 9 are the named ones used here.
             f.providerType = 8;
         },
         "[{15,true,\"\"}]"},
        {"no signature of a known provider",
         [](UserFilterParams& f)
         {
             f.provider = 0;
             f.providerType = 2;
         },
         "[{15,false,\"cryptopro\"}]"},
        {"search text",
         [](UserFilterParams& f)
         {
             f.searchText = "IVA";
             f.searchFlag1 = 1;
         },
         "[{4,\"IVA\",true,false}]"},
        {"view news refused", [](UserFilterParams& f) { f.rights[7] = 0; }, "[{12,false}]"},
        {"two-factor kind",
         [](UserFilterParams& f)
         {
             f.twoFactorState = 1;
             // With the state at 1 the type itself is the value sent, here 3. State 0, in the case
             // with every condition, sends 0.
             f.twoFactorType = 3;
         },
         "[{13,3}]"},
        {"power-of-attorney dates, without a time-zone shift",
         [](UserFilterParams& f)
         {
             std::strcpy(f.comparison1, ">=");
             f.time1 = Ticks(2024, 3, 7, 10, 20, 30);
             std::strcpy(f.comparison2, "<");
             f.time2 = Ticks(1999, 12, 31, 23, 59, 5);
         },
         "[{16,\">=\",\"2024-03-07T10:20:30\"},{17,\"<\",\"1999-12-31T23:59:05\"}]"},
        {"every condition",
         [](UserFilterParams& f)
         {
             f.clientCode = "C";
             f.pluginRights = 1;
             f.tradeRoles = "R2";
             f.searchText = "S";
             for (auto& right : f.rights)
                 right = 1;
             f.twoFactorState = 0;
             f.rightNine = 1;
             f.provider = 1;
             f.providerType = 9;
             f.userIds = {1};
             f.parentFlag = 1;
             // A comparison sign alone is enough to write kinds 16 and 17. The times are left at
             // their defaults, which come out as the first moment of the FILETIME count,
             // 1601-01-01.
             std::strcpy(f.comparison1, "=");
             std::strcpy(f.comparison2, "=");
             f.lastLogonDays = 2;
         },
         "[{1,\"C\",0},{2,1905,1072,1},{3,[1,12]},{4,\"S\",false,false},{5,true},{6,true},{7,true},{8,true},"
         "{9,true},{10,true},{11,true},{12,true},{13,0},{14,true},{15,true,\"openssl\"},{20,[1,1]},{19},"
         "{16,\"=\",\"1601-01-01T00:00:00\"},{17,\"=\",\"1601-01-01T00:00:00\"},{18,2}]"},
    };
    const std::map<int, Mivo::CInfoRolePerm> roles = Roles();
    const RoleLookup lookup = [&roles](const std::string& name) { return FindRolesByName(roles, name); };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new filter for each case, so that nothing set by one case leaks into the next.
        UserFilterParams filter;
        c.set(filter);
        EXPECT_EQ(c.expected, Describe(filter, lookup));
    }
}

// Follows a typed list of roles from its split at the commas to the ids sent, recording which
// names reach the lookup.
TEST(UserFilterToAlert, TradeRolesAreTrimmedLookedUpAndSentOnceInAscendingOrder)
{
    const std::map<int, Mivo::CInfoRolePerm> roles = Roles();
    std::vector<std::string> asked;
    const RoleLookup lookup = [&](const std::string& name)
    {
        asked.push_back(name);
        return FindRolesByName(roles, name);
    };
    UserFilterParams filter;
    filter.tradeRoles = " R1 ,, R2 ";
    // "R1" matches ids 3 and 40 and "R2" matches 12; the merged result is sorted, so 12 lands
    // between them: count 3, then 3, 12, 40.
    EXPECT_EQ("[{3,[3,3,12,40]}]", Describe(filter, lookup));
    // The blank item between the two commas is dropped before the lookup. This check has to
    // precede the next Describe, since the recorder keeps adding names.
    EXPECT_EQ((std::vector<std::string>{"R1", "R2"}), asked);

    // Identifiers as numbers, control characters trimmed, a name twice.
    filter.tradeRoles = "\t5\x7f,r2,R2,unknown";
    // 5 is found by id once the tab and the delete character are trimmed, "r2" and "R2" both give
    // 12, which is sent once, and "unknown" adds nothing.
    EXPECT_EQ("[{3,[2,5,12]}]", Describe(filter, lookup));
    // Names that match nothing still send the (empty) condition.
    filter.tradeRoles = "none";
    EXPECT_EQ("[{3,[0]}]", Describe(filter, lookup));
}

TEST(FindRolesByName, MatchesTheIdentifierOrTheNameInAnyCase)
{
    const std::map<int, Mivo::CInfoRolePerm> roles = Roles();
    EXPECT_EQ((std::vector<int>{3, 40}), FindRolesByName(roles, "r1"));
    EXPECT_EQ((std::vector<int>{7}), FindRolesByName(roles, "7"));
    // Text counts as an id only when all of it is the number: "7x" must not find role 7.
    EXPECT_EQ((std::vector<int>{}), FindRolesByName(roles, "7x"));
    EXPECT_EQ((std::vector<int>{}), FindRolesByName(roles, ""));
}

// A reply as the server sends a page of the users table.
CAlert PageReply(int error, const std::string& table, const std::string& kind, int start, int total,
                 const std::vector<unsigned>& page)
{
    // The reply is built from the inside out: the ids with their count, then the rows, then the
    // table's data, then the outer header.
    CAlert ids;
    ids << static_cast<unsigned>(page.size());
    for (unsigned id : page)
        ids << id;
    CAlert rows;
    rows << kind << start << total << ids;
    CAlert data;
    data << table << 0 << 0 << 0 << rows;
    CAlert reply;
    reply << std::string("MIVO") << std::string("GetTable") << 77 << error << data;
    reply.set_begin();
    return reply;
}

// A reply must pass every check before the total or the list changes. A first row of 2000000000
// against a total of 5 is refused, so a bad reply cannot stretch the list to that index.
TEST(ReadFindUsersReply, APageLandsAtItsFirstRowAndEverythingElseChangesNothing)
{
    struct Case
    {
        const char* what;
        std::function<CAlert()> reply;
        bool read;
        int32_t total;
        std::vector<int32_t> ids;
    };
    const std::vector<int32_t> before = {1, 2, 3};
    const std::vector<Case> cases = {
        {"a page past the known rows",
         [] {
             // Rows 3 to 9 are not known yet and are filled with 0, so that 31 and 32 land at
             // indexes 10 and 11.
             return PageReply(0, "MIVO.USERS", "USER_FIND_BY_FILTER", 10, 45, {31, 32});
         },
         true,
         45,
         {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 31, 32}},
        {"a page over known rows",
         [] {
             // The page overwrites indexes 1 and 2 and leaves index 0 alone. The list stays at
             // three ids although the total is 4: it grows to hold a page, not to match the total.
             return PageReply(0, "MIVO.USERS", "USER_FIND_BY_FILTER", 1, 4, {8, 9});
         },
         true,
         4,
         {1, 8, 9}},
        {"a negative total keeps the total",
         [] { return PageReply(0, "MIVO.USERS", "USER_FIND_BY_FILTER", 0, -1, {6}); },
         true,
         99,
         {6, 2, 3}},
        {"an error", [] { return PageReply(1, "MIVO.USERS", "USER_FIND_BY_FILTER", 0, 5, {6}); }, false, 99, before},
        {"another table", [] { return PageReply(0, "MIVO.PERSONS", "USER_FIND_BY_FILTER", 0, 5, {6}); }, false, 99,
         before},
        {"another kind", [] { return PageReply(0, "MIVO.USERS", "USER_REQ_BY_USERID", 0, 5, {6}); }, false, 99, before},
        {"a page beyond the total",
         [] { return PageReply(0, "MIVO.USERS", "USER_FIND_BY_FILTER", 2000000000, 5, {6}); }, false, 99, before},
        {"a negative first row", [] { return PageReply(0, "MIVO.USERS", "USER_FIND_BY_FILTER", -4, 5, {6}); }, false,
         99, before},
        {"a reply cut short",
         []
         {
             // Dropping the last three bytes breaks the reply only near its end, after its header
             // and total. The ids must still stay as they were, with nothing of the page half
             // applied.
             CAlert full = PageReply(0, "MIVO.USERS", "USER_FIND_BY_FILTER", 0, 5, {6, 7});
             return CAlert(full.get_data(), full.get_size() - 3);
         },
         false, 99, before},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // No reply above carries a total of 99, so finding 99 afterwards means the total was left
        // alone.
        int32_t total = 99;
        std::vector<int32_t> ids = before;
        std::vector<int> page;
        CAlert reply = c.reply();
        EXPECT_EQ(c.read, ReadFindUsersReply(reply, total, ids, page));
        EXPECT_EQ(c.total, total);
        EXPECT_EQ(c.ids, ids);
    }
}
} // namespace
