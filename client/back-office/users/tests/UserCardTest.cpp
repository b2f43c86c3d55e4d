// The user card: its rules without a window, then the card over the users
// catalog against a scripted peer on the real connection library that keeps
// user 42 with a row in every sub-table and logs every request it is sent;
// the frame's "Select..." and "Import..." through the users selection dialog
// over the same peer.
#include "tests/OfflineCardSupport.h"
#include "tests/TableReadSupport.h"
#include "tests/UserCardSelectSupport.h"
#include "tests/UsersCatalogTestSupport.h"
#include "users/DlgUser.h"
#include "users/PermsEditor.h"
#include "users/forms/EditorForms.h"
#include "users/forms/FormHost.h"
#include "users/UserCardRules.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/rights/MyRolePerms.h"

#include "Domain/AlertForm.h"

#include <commctrl.h>
#include <rowvane.h>

#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace korrin::card;
using korrin_test::ClickModal;
using korrin_test::SelectRow;
using korrin_test::ShownSelection;

namespace
{
// ------------------------------------------------------------ rules

TEST(UserCardRules, EmailAddressesFollowTheOneRule)
{
    // A blank or empty text counts as valid, since the field is optional, and blanks around an
    // address are ignored. Otherwise there must be one at sign with a name before it, and a dot in
    // the domain with a character on either side. So a final dot passes after a full domain, but
    // fails when it is the domain's sole dot.
    const std::pair<const char*, bool> cases[] = {
        {"a@b.c", true},    {"", true},          {"   ", true},     {" a@b.c ", true},  {"a@b.c.", true},
        {"a@.c", false},    {"@b.c", false},     {"a@bc.", false},  {"a b@c.d", false}, {"a@b@c.d", false},
        {"a@bc", false},    {"a@", false},       {"a@.b.c", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(IsValidEmail(text), valid) << '"' << text << '"';
}

// The collector cuts the text into pieces and applies the same rule to each, keeping the failing
// ones in the order they stand.
TEST(UserCardRules, BadAddressesAreSplitAtCommasBlanksAndSemicolons)
{
    EXPECT_EQ(CollectBadEmails("a@.c, x@y.z"), std::vector<std::string>{"a@.c"});
    // The doubled semicolon and the two blanks leave empty pieces between separators. An empty
    // piece is not reported, so four addresses are judged here and the last three come back.
    EXPECT_EQ(CollectBadEmails("x@y.z;;b@c  @d.e,f@g."), (std::vector<std::string>{"b@c", "@d.e", "f@g."}));
    EXPECT_TRUE(CollectBadEmails(" ,; ").empty());
}

// The first loop walks a whole formatted number, so the blank, both parentheses, the plus and the
// hyphen are tried together with the digits. The second takes near misses: the dot, comma and
// slash that people also type in numbers, and a letter.
TEST(UserCardRules, PhoneCharactersAreDigitsBlanksParenthesesPlusAndHyphen)
{
    for (char c : std::string("+7 (495) 123-45-67"))
        EXPECT_TRUE(IsPhoneChar(c)) << c;
    for (char c : std::string(",.a/"))
        EXPECT_FALSE(IsPhoneChar(c)) << c;
}

// A letter alone does not identify an entry: 'c' stands at index 6 with one text and at index 7
// with another, so the lookup has to compare both parts. A known letter with an unknown text gives
// -1, not the nearest entry.
TEST(UserCardRules, RightsLettersAreFoundByLetterAndTextTogether)
{
    // The count is asserted first because the fixed indexes below depend on the table's length and
    // order; 29 is its last index. Adding or moving an entry means changing these numbers too.
    ASSERT_EQ(RightsLetterCount(), 30);
    CLASS_MARKET_PERM_DESC description;
    description.SetPermRes('c', 25454);
    EXPECT_EQ(FindClassMarketPerm(description), 6);
    description.SetPermRes('c', 2148);
    EXPECT_EQ(FindClassMarketPerm(description), 7);
    description.SetPermRes('5', 2147);
    EXPECT_EQ(FindClassMarketPerm(description), 29);
    description.SetPermRes('c', 25455);
    EXPECT_EQ(FindClassMarketPerm(description), -1);
    // Looking up every entry by its own content must give back its own index. This also shows that
    // no two entries share letter and text, as one index could not be returned for both.
    for (int i = 0; i < RightsLetterCount(); ++i)
        EXPECT_EQ(FindClassMarketPerm(RightsLetter(i)), i);
}

// Null must stay distinct from the numbers: it becomes an empty text, while 0 and -1 are shown as
// ordinary values.
TEST(UserCardRules, NullableMasterTextAndCutLists)
{
    EXPECT_EQ(NullableText(TNullableValue<int>()), "");
    EXPECT_EQ(NullableText(TNullableValue<int>(0)), "0");
    EXPECT_EQ(NullableText(TNullableValue<int>(-1)), "-1");
    EXPECT_EQ(JoinCut({"A", "B", "C"}, 100), "A, B, C");
    // The text exceeds 3 characters after "AA, BB": the rest is "..".
    EXPECT_EQ(JoinCut({"AA", "BB", "CC", "DD"}, 3), "AA, BB..");
    // The value is 2 to the power of 40, whose low 32 bits are all zero. If either direction went
    // through a 32-bit integer, it would come back as 0 instead of failing in some less visible
    // way.
    TNullableValue<long long> big;
    big.Set(1LL << 40, false);
    CAlert built = big.toAlert();
    // The second alert is made from the bytes of the first, so the value is read as a receiver
    // would read it and not from the object that wrote it.
    CAlert alert(built.get_data(), built.get_size());
    TNullableValue<long long> back;
    back.fromAlertEx(alert);
    EXPECT_EQ(back.GetValue(), 1LL << 40);
    EXPECT_FALSE(back.IsNull());
}

// Reduces a built request to its function name and its parameters as text, so the expected strings
// below hold neither the sender's name nor the request number. The parameters appear in the order
// they were written, which makes that order part of what is checked.
std::string Params(const CAlert& built)
{
    return refcat_test::FunctionAndParams(built);
}

// Fills the map through AddString, the same call the card's tests use to edit addresses, so both
// copies in a case are built alike.
CInfoAddressIP Addresses(std::initializer_list<const char*> texts)
{
    CInfoAddressIP addresses;
    for (const char* text : texts)
        addresses.AddString(text);
    return addresses;
}

// The function is chosen by which of the two copies is empty, not by comparing their contents.
// Empty to filled is an insert, filled to filled an update, filled to empty a delete. Both empty
// falls to the update, with an empty address text.
TEST(UserCardRules, TheAddressFunctionFollowsTheTwoCopies)
{
    struct Case
    {
        CInfoAddressIP loaded;
        CInfoAddressIP working;
        const char* expected;
    };
    // The insert carries USER_ID inside the new row and has no KEYROW, since there is no row to
    // find yet. The other three name the row by KEYROW and leave the user out of the new row.
    // Several addresses travel as one text joined by commas.
    const Case cases[] = {
        {Addresses({}), Addresses({"10.0.0.1"}),
         "InsertIntoTable {TABLENAME:\"USER_IP\"},{NEWROW:{{IP_ADDRESS:\"10.0.0.1\"},{USER_ID:42}}}"},
        {Addresses({"10.0.0.1"}), Addresses({"10.0.0.1", "10.0.0.3"}),
         "UpdateTable {KEYROW:{{USER_ID:42}}},{TABLENAME:\"USER_IP\"},{NEWROW:{{IP_ADDRESS:\"10.0.0.1,10.0.0.3\"}}}"},
        {Addresses({"10.0.0.1"}), Addresses({}),
         "DeleteFromTable {KEYROW:{{USER_ID:42}}},{TABLENAME:\"USER_IP\"},{NEWROW:{{IP_ADDRESS:\"\"}}}"},
        {Addresses({}), Addresses({}),
         "UpdateTable {KEYROW:{{USER_ID:42}}},{TABLENAME:\"USER_IP\"},{NEWROW:{{IP_ADDRESS:\"\"}}}"},
    };
    for (const Case& c : cases)
    {
        std::string function;
        EXPECT_EQ(Params(AddressIpAlert("MIVO", 5, c.loaded, c.working, 42, function)), c.expected);
    }
}

// These layouts are compared as text with the fields in their exact order. The order of TABLENAME,
// NEWROW and KEYROW differs from one table to another, so the builders can't be merged into one
// without changing what is sent.
TEST(UserCardRules, SubTableLayouts)
{
    // For this table the identifiers in the two copies choose the function. EMPTY_ROW_KEY in the
    // loaded copy means there is no row and gives an insert; a real user there gives an update; -1
    // in the working copy gives a delete, even though a row is loaded.
    CInfoMivo2Auth loaded;
    loaded.m_uid = EMPTY_ROW_KEY;
    CInfoMivo2Auth working;
    working.m_uid = 42;
    working.m_methodId = 3;
    working.m_expireDays = 30;
    working.m_email = "a@b.c";
    std::string function;
    // A new two-factor row starts with the first method whatever is shown.
    EXPECT_EQ(Params(Mivo2AuthAlert("MIVO", 1, loaded, working, 42, function)),
              "InsertIntoTable {TABLENAME:\"USER_2AUTH\"},{NEWROW:{{USER_ID:42},{METHID:1},{EXPIREDAYS:30},"
              "{EMAIL:\"a@b.c\"},{SMSPHONE:\"\"},{CODEWORD:\"\"}}}");
    loaded.m_uid = 42;
    EXPECT_EQ(Params(Mivo2AuthAlert("MIVO", 1, loaded, working, 42, function)),
              "UpdateTable {TABLENAME:\"USER_2AUTH\"},{NEWROW:{{METHID:3},{EXPIREDAYS:30},{EMAIL:\"a@b.c\"},"
              "{SMSPHONE:\"\"},{CODEWORD:\"\"}}},{KEYROW:{{USER_ID:42}}}");
    // The working copy still holds the method, the days and the address from above, yet the
    // request contains just the key: once the row is to go, its other fields are not sent.
    working.m_uid = -1;
    EXPECT_EQ(Params(Mivo2AuthAlert("MIVO", 1, loaded, working, 42, function)),
              "DeleteFromTable {TABLENAME:\"USER_2AUTH\"},{KEYROW:{{USER_ID:42}}}");

    // The organizations are put in as 200, 100 and leave as 100, 200, because they are kept in an
    // ordered set. The news agencies below behave the same way, so the text of a request does not
    // depend on the order of the edits.
    CInfoSendMsg send(42);
    send.m_traderOrgs = {200, 100};
    send.m_backRights = 1;
    EXPECT_EQ(Params(SendMsgAlert("MIVO", 1, send)),
              "ReplaceTable {KEYROW:{{CLIENT:42}}},{OPTIONS:{{BACK_RIGHTS:1}}},{TABLENAME:\"CLIENTS_OF\"},"
              "{NEWROW:{{TRADER_ORG:100},{TRADER_ORG:200}}}");
    CInfoUserPermNews news;
    news.m_agencies = {"B", "A"};
    EXPECT_EQ(Params(NewsPermAlert("MIVO", 1, news, 42)),
              "ReplaceTable {TABLENAME:\"USER_NA\"},{NEWROW:{{NEWS_AGENCY_CODE:\"A\"},{NEWS_AGENCY_CODE:\"B\"}}},"
              "{KEYROW:{{USER_ID:42}}}");
    EXPECT_EQ(Params(MsgGroupAlert("MIVO", 1, "G1", 42)),
              "UpdateTable {TABLENAME:\"MSG_GROUP\"},{NEWROW:{{MSG_GROUP:\"G1\"}}},{KEYROW:{{USER_ID:42}}}");
    CInfoUserExtra extra;
    extra.m_phone = "1";
    EXPECT_EQ(Params(UserExtraAlert("MIVO", 1, extra, 42)),
              "UpdateTable {TABLENAME:\"USER_EI\"},{NEWROW:{{PHONE:\"1\"},{SMS:\"\"},{EMAIL:\"\"}}},"
              "{KEYROW:{{USER_ID:42}}}");
    // The master user cleared: value 0 and the null flag.
    EXPECT_EQ(Params(MasterUidAlert("MIVO", 1, TNullableValue<int>(), 42)),
              "ReplaceTable {TABLENAME:\"PARENTS\"},{NEWROW:{0,1s}},{KEYROW:{42}}");
}

// The roles are a counted list: a raw number of entries, followed by the raw entries. It is
// therefore taken apart field by field here instead of being compared as text like the other
// layouts.
TEST(UserCardRules, TradeRolesGoAsTheServersCountedListInAscendingOrder)
{
    refcat_test::BuiltRequest request = refcat_test::Unpack(TradeRolesAlert("MIVO", 1, {7, 3}, 42));
    CAlert& params = request.params;
    CAlert table;
    CAlert newRow;
    CAlert key;
    // The three parts are read by position, so this line also fixes their order: table, new row,
    // key. Each extraction moves the read position on, and swapping two of them would put the
    // wrong part into the variable.
    params >> table >> newRow >> key;
    std::string name;
    CAlert roles;
    newRow >> name >> roles;
    unsigned count = 0;
    // The count has to be read before the entries, because it stands first and gives the size of
    // the vector that the loop then fills. For the roles 7 and 3 the fields are 2, 3, 7.
    roles.get_field(&count);
    std::vector<int> listed(count);
    for (int& role : listed)
        roles.get_field(&role);
    EXPECT_EQ(name, "NEWROW");
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(listed, (std::vector<int>{3, 7}));
    // The key here is the bare user number, not a USER_ID pair as in the tables whose rows have
    // named columns.
    EXPECT_EQ(refcat_test::Describe(key), "\"KEYROW\",{42}");
}

// One request object is used for two sends. Building the alert gives the object a fresh number, so
// replies to the two can be told apart, and whether a KEYROW follows depends on the function name
// set at that moment.
TEST(UserCardRules, TheRowEnvelopeHasAKeyRowOnlyForAnUpdateAndANewNumber)
{
    CRequestInfo request(15, "MIVO", "UpdateTable", "USER_IP", nullptr);
    const int before = request.GetRequestID();
    CAlert row;
    row << Pair("IP_ADDRESS", std::string("1.2.3.4"));
    CAlert alert = BuildUserRowRequest(request, "MIVO", row, 42);
    EXPECT_NE(request.GetRequestID(), before);
    EXPECT_EQ(Params(std::move(alert)),
              "UpdateTable {TABLENAME:\"USER_IP\"},{NEWROW:{{IP_ADDRESS:\"1.2.3.4\"}}},{KEYROW:{{USER_ID:42}}}");
    // With the insert function the same row and user produce no KEYROW. The user number is not
    // added to the row either, so a caller that inserts has to put USER_ID into the row itself, as
    // the address insert does.
    request.SetFunction("InsertIntoTable");
    CAlert insert = BuildUserRowRequest(request, "MIVO", row, 42);
    EXPECT_EQ(Params(std::move(insert)), "InsertIntoTable {TABLENAME:\"USER_IP\"},{NEWROW:{{IP_ADDRESS:\"1.2.3.4\"}}}");
}

// ------------------------------------------------------------ the peer

struct CardState
{
    // Both logs are written by the peer's threads and read by the test, so they are used under the
    // lock of the surrounding CardTables.
    std::vector<std::string> reads;    // "TABLE FILTER" per GetTable
    std::vector<std::string> modifies; // "FUNCTION TABLE params" per modify
    // Each entry is a right as "key=value", sent as the reply to MY_ROLE. A test that changes the
    // list must ask for the rights again through MyRolePerms, because SetUp has already fetched
    // them.
    std::vector<std::string> rights{"1=1", "101=3", "151=3", "131=3", "132=3", "102=3", "104=3"};
    std::set<int> roles;               // TRADE_ROLES of user 42
    // The empty piece between the two commas is there on purpose: the card has to load two
    // addresses from this text, not three.
    std::string addresses = "10.0.0.1,,10.0.0.2";
    bool badSecPerm = false;           // USER_SP answers a text for the class
    int newUserId = 77;                // 0: the insert is refused
    bool admin = false;
};

// What the peer holds and was asked, shared with its threads.
struct CardTables : users_test::LockedState<CardState>
{
    // One instance serves the whole test program, because the script's answer functions are plain
    // functions with no fixture to reach through. What a test sets here would therefore stay for
    // the next one, which is why SetUp resets it.
    static CardTables& Get()
    {
        static CardTables tables;
        return tables;
    }
    // Tests call this twice: first to drop what was logged before the step of interest, then to
    // see what that step alone caused. Skipping the first call makes the exact comparisons fail on
    // earlier requests.
    std::vector<std::string> TakeReads() { return users_test::TakeUnder(lock, reads); }
    std::vector<std::string> TakeModifies() { return users_test::TakeUnder(lock, modifies); }
};

// The user whose rights the card's "Import..." takes over.
constexpr int SOURCE_USER = 9;

// The row count is passed in and not taken from the rows, because the two differ for some tables:
// a USER_ST row is written as two fields, and two CLIENTS_OF records share one nested row.
std::string TableReply(const std::string& target, std::int32_t number, const std::string& table, int count,
                       const CAlert& rows)
{
    CAlert body;
    body << table << 0 << count << 0 << rows;
    return korrin_test::Reply(target, "GetTable", number, 0, body);
}

// Packs the arguments, in order, as the fields of one nested row. The type of each argument
// decides the type of its field, so texts are passed as std::string and numbers as plain integers.
template <class... Fields>
CAlert Row(const Fields&... fields)
{
    CAlert row;
    (row << ... << fields);
    return row;
}

// Answers a read in four steps: find the table and the user in its filter, hand the users table
// and the role rights to their own replies, log the read, then write the rows for that table and
// user.
std::string AnswerRead(const std::string& target, std::int32_t number, CAlert& data)
{
    CardTables& tables = CardTables::Get();
    // Reading the table and filter moves the read position of data. The users answer needs the
    // request from its start, so it gets this untouched copy.
    CAlert copy(data.get_data(), data.get_size());
    korrin_test::TableRead read = korrin_test::ReadOfTable(data);
    const std::string& table = read.table;
    const std::string& filter = read.filter;
    int filterUser = -1;
    // The filter is looked at before it is taken out, and the user number is accepted only from a
    // pair of a text and an integer. With another shape of filter filterUser stays -1, which
    // matches neither user 42 nor the source user.
    if (read.params.get_fields_count() > 0 && read.params.get_field_type() == CAlert::FT_ALERT)
    {
        CAlert user;
        read.params >> user;
        std::string key;
        if (user.get_fields_count() == 2 && user.get_field_type() == CAlert::FT_STRING)
        {
            user >> key;
            if (user.get_field_type() == CAlert::FT_INT)
                user >> filterUser;
        }
    }
    // The users table is answered before the lock is taken and before the log is written, so its
    // reads do not show up among the card's reads.
    if (table == "MIVO.USERS")
        return users_test::AnswerUsers(target, number, copy);
    std::lock_guard<std::mutex> hold(tables.lock);
    // The role rights are also answered ahead of the log. Asking for them again in the middle of a
    // test therefore leaves the list of reads as it was.
    if (table == "MY_ROLE")
    {
        CAlert rows;
        for (const std::string& right : tables.rights)
            rows << right;
        return TableReply(target, number, table, static_cast<int>(tables.rights.size()), rows);
    }
    // The read is logged before the rows are chosen, so one that finds nothing is logged too. The
    // entry is the table and the filter's name without the user number, for example "USER_SP
    // USER".
    tables.reads.push_back(table + (filter.empty() ? std::string() : " " + filter));
    const bool user42 = filterUser == 42;
    // User 9, whose rights "Import..." takes over: rows of its own in the
    // tables the take-over reads, none where it reads nothing.
    const bool source = filterUser == SOURCE_USER;
    CAlert rows;
    int count = 0;
    // Nests the row and raises the count together. The branches that write into rows directly have
    // to set the count themselves.
    auto add = [&](CAlert row)
    {
        rows << row;
        ++count;
    };
    if (source && table == "USER_SP")
        add(Row(SOURCE_USER, 6, std::string("vt")));
    else if (source && table == "USER_SF")
        add(Row(SOURCE_USER, 6, std::string("FIRM2"), std::string("C9")));
    else if (source && table == "USER_NA")
        add(Row(SOURCE_USER, std::string("AG2")));
    else if (source && table == "CLIENTS_OF")
        add(Row(SOURCE_USER, 300));
    else if (source && table == "MSG_GROUP")
        add(Row(0, std::string("GROUP2")));
    else if (table == "USER_IP" && user42)
        add(Row(42, tables.addresses));
    else if (table == "USER_EI" && user42)
        add(Row(42, std::string("+7 495"), std::string("+7 900"), std::string("a@b.c")));
    else if (table == "USER_SP" && user42)
    {
        if (tables.badSecPerm)
            add(Row(42, std::string("five"), std::string("vpb")));
        else
            add(Row(42, 5, std::string("vpb")));
    }
    else if (table == "USER_SF" && user42)
        add(Row(42, 5, std::string("FIRM1"), std::string("C1")));
    else if (table == "USER_SC" && user42)
    {
        // This row is the class followed by a counted list of client codes, written raw as 2,
        // "C1", "C2". The whole list counts as a single field of the row, so the field count is
        // raised by one by hand after the loop.
        CAlert row;
        row << 5;
        const unsigned listed = 2;
        row.set_field(&listed);
        for (std::string code : {"C1", "C2"})
            row.set_field(&code);
        row.set_fields_count(row.get_fields_count() + 1);
        add(std::move(row));
    }
    else if (table == "USER_ST" && user42)
    {
        // The class and its nested pair stand side by side in the reply, not inside a row of their
        // own. Together they are one record, hence the count of 1 for two fields.
        rows << 5 << Row(1, 11);
        count = 1;
    }
    else if (table == "TRADE_ROLES" && user42)
    {
        DomainForm::WriteIntSet(rows, tables.roles);
        count = 1;
    }
    else if (table == "USER_NA" && user42)
        add(Row(42, std::string("AG1")));
    else if (table == "CLIENTS_OF" && user42)
    {
        // Two records in one nested row: user 42 with organization 100, then user 42 with 200. The
        // count of 2 tells the reader how many pairs to take.
        rows << Row(42, 100, 42, 200);
        count = 2;
    }
    else if (table == "USER_MP" && user42)
        add(Row(42, 3, std::string("01.01.2026"), std::string("31.12.2026")));
    else if (table == "USER_MCP" && user42)
        add(Row(42, 3, std::string("MC1"), std::string("02.01.2026"), std::string("04.03.2026")));
    else if (table == "USER_2AUTH" && user42)
        add(Row(42, 1, 30, std::string("a@b.c"), std::string("+7"), std::string("word")));
    else if (table == "MSG_GROUP" && filter.empty())
    {
        // Without a filter the request is for the list of all groups; with the user filter below
        // it is for that user's own group. The empty filter has to be tested for, as the table
        // name is the same in both.
        add(Row(0, std::string("GROUP1")));
        add(Row(0, std::string("GROUP2")));
    }
    else if (table == "MSG_GROUP" && user42)
        add(Row(0, std::string("GROUP1")));
    else if (table == "PARENTS")
    {
        card_test::WriteParentsOf42(rows);
        count = 1;
    }
    // A table or user with no branch above still gets a reply, with a count of 0. The card marks a
    // table as loaded only when its reply has come, so leaving the request unanswered would keep
    // Fill waiting until it gives up.
    return TableReply(target, number, table, count, rows);
}

// The roles of a new TRADE_ROLES row as "[count,role,...]"; another row
// leaves them as they are.
void ReadRoles(CAlert& pair, std::string& roles)
{
    // The pair's name has been read by the caller, so the next field is the row. It is taken as a
    // roles list only if it has exactly one field and that is an integer; rows made of named pairs
    // fail this test and leave the text empty.
    CAlert row;
    pair >> row;
    if (row.get_fields_count() != 1 || row.get_field_type() != CAlert::FT_INT)
        return;
    unsigned count = 0;
    row.get_field(&count);
    roles = "[" + std::to_string(count);
    // The limit of 100 keeps a misread count from producing an endless text. The count itself is
    // still printed as received, so the roles 7 and 3 are logged as "[2,3,7]".
    for (unsigned i = 0; i < count && i < 100; ++i)
    {
        int role = 0;
        row.get_field(&role);
        roles += "," + std::to_string(role);
    }
    roles += "]";
}

// A modify: logged with its table and parameters, answered as the server's
// writers answer (the users insert with the peer's new identifier).
std::string AnswerModify(const std::string& target, const std::string& function, std::int32_t number,
                         CAlert& data)
{
    // Finds the table name in a copy of the parameters and keeps data at its start, because the
    // log line is made by describing data in full.
    CardTables& tables = CardTables::Get();
    CAlert copy(data.get_data(), data.get_size());
    std::string table;
    std::string roles;
    korrin_test::ForEachPair(copy,
                             [&](const std::string& name, CAlert& pair)
                             {
                                 if (name == "TABLENAME")
                                     pair >> table;
                                 else if (name == "NEWROW" && pair.get_field_type() == CAlert::FT_ALERT)
                                     ReadRoles(pair, roles);
                             });
    std::string line = function + " " + table + " ";
    // The roles' raw list can't be described as ordinary fields, so for TRADE_ROLES the text from
    // ReadRoles stands in the log instead of the parameters.
    line += table == "TRADE_ROLES" ? roles : refcat_test::Describe(data);
    int newRow = -1;
    int success = 1;
    {
        std::lock_guard<std::mutex> hold(tables.lock);
        tables.modifies.push_back(line);
        // Only an insert into the users table gets a new identifier; other modifies answer -1 and
        // succeed. With newUserId at 0 the same insert answers 0, no success and an error text,
        // which is how a test has the insert refused.
        if (table == "MIVO.USERS" && function == "InsertIntoTable")
        {
            newRow = tables.newUserId;
            success = newRow > 0 ? 1 : 0;
        }
    }
    // The lock on the card's tables has been released by now, so the two locks are not held at the
    // same time here. The new user goes into the table before the reply is sent, so a card that
    // looks the user up after the reply finds the row.
    if (table == "MIVO.USERS" && function == "InsertIntoTable" && newRow > 0)
    {
        std::lock_guard<std::mutex> hold(users_test::Table::Get().lock);
        users_test::Table::Get().users.push_back(users_test::User(newRow, "New"));
    }
    CAlert body;
    body << table << success << std::string(success ? "" : "Refused by the peer") << std::string() << 0 << newRow;
    return korrin_test::Reply(target, function, number, 0, body);
}

std::string AnswerCommandOnTable(const std::string& target, std::int32_t number, CAlert& data)
{
    // The command is recognized by a word found in the described parameters, and the first match
    // wins. Commands that match none of the words go to the users catalog's own answer at the end.
    const std::string line = refcat_test::Describe(data);
    if (line.find("USER_TEMPLATES") != std::string::npos)
    {
        CardTables& tables = CardTables::Get();
        std::lock_guard<std::mutex> hold(tables.lock);
        tables.reads.push_back("USER_TEMPLATES READ");
        // The card reads them waiting: an empty list, as a server without
        // templates answers.
        CAlert body;
        body << std::string("USER_TEMPLATES") << 1 << std::string() << std::string() << -1 << -1 << CAlert();
        return korrin_test::Reply(target, "CommandOnTable", number, 0, body);
    }
    // ---- common ----
    // The "Common rights" page shows a user without an end date the
    // server's default end, read once as the server answers it.
    if (line.find("OPTION_EXPIRE_DATE") != std::string::npos)
    {
        CAlert rule;
        rule << 1 << 0 << 30;
        CAlert result;
        result << std::string("2030-01-01") << rule << rule;
        CAlert body;
        body << std::string("OPTION_EXPIRE_DATE") << 1 << std::string() << std::string() << -1 << -1 << result;
        return korrin_test::Reply(target, "CommandOnTable", number, 0, body);
    }
    // (end of common)
    if (line.find("CHECK_ADMIN_ACCESS") != std::string::npos)
    {
        CardTables& tables = CardTables::Get();
        std::lock_guard<std::mutex> hold(tables.lock);
        tables.reads.push_back("CHECK_ADMIN_ACCESS");
        // The answer is a nested 1 or 0 taken from the admin flag under the lock, so a test can
        // change the flag between two users and the next fill sees the new value.
        CAlert result;
        result << (tables.admin ? 1 : 0);
        CAlert body;
        body << std::string("MIVO.USERS") << 1 << std::string() << std::string() << -1 << -1 << result;
        return korrin_test::Reply(target, "CommandOnTable", number, 0, body);
    }
    return users_test::AnswerCommand(target, number, data);
}

// The reads of the card itself: those of the plug-in's own catalogs (the
// security classes, the module chains, the login) left out.
std::vector<std::string> CardReads(const std::vector<std::string>& reads)
{
    std::vector<std::string> own;
    for (const std::string& read : reads)
    {
        // An entry is the table, then a blank and the filter if there is one. Without a blank,
        // find returns npos and substr keeps the whole entry, so bare table names are compared
        // correctly as well.
        const std::string table = read.substr(0, read.find(' '));
        if (table != "SECCLASSES" && table != "PLUGINS" && table != "PLUGIN_PERMS" && table != "USER_PP" &&
            table != "RSA_SECUR_NAME" && table != "MIVO.ORGANIZATIONS"
            // ---- perms ----
            // The rights editor's catalogs: the firms of the operations
            // page and the forms, the editor's security tags.
            && table != "FIRMS" && table != "SECURITY_TAGS"
            // (end of perms)
        )
            own.push_back(read);
    }
    return own;
}

class UserCardPeer : public users_test::PagedPeerTest
{
protected:
    UserCardPeer() : PagedPeerTest("card-peer") {}

    void SetUp() override
    {
        // Calls the model test's SetUp directly, since this fixture starts the peer with its own
        // script. The shared tables are reset before the peer starts, so none of its threads can
        // see what an earlier test left.
        KorrinModelTest::SetUp();
        users_test::Table::Get().Reset();
        CardTables::Get().Reset();
        std::map<std::string, parlink_test::ScriptedAnswer> script;
        script["GetTable"] = &AnswerRead;
        script["CommandOnTable"] = &AnswerCommandOnTable;
        // The lambda captures function by value. The script is used long after the loop variable
        // is gone, but the copied pointer still refers to a string literal, which lives as long as
        // the program.
        for (const char* function : {"InsertIntoTable", "UpdateTable", "DeleteFromTable", "ReplaceTable"})
            script[function] = [function](const std::string& target, std::int32_t number, CAlert& data)
            { return AnswerModify(target, function, number, data); };
        script["CheckBase"] = korrin_test::CheckBaseAnswer(0);
        StartOnPeer(std::move(script));
        // A fatal assertion inside StartOnPeer returns from that function only. Without this check
        // SetUp would go on to request the rights without a running peer.
        if (HasFatalFailure())
            return;
        MyRolePerms::Instance().RequestServer();
        Mivo::CInfoUser user = users_test::User(42, "Petrov", "rs");
        std::snprintf(user.Person.OrgName, sizeof user.Person.OrgName, "%s", "Broker Ltd");
        // The record's login is the login table's, which the peer does not
        // keep: none, as the card reads it.
        user.Login[0] = '\0';
        users_test::Table::Get().users.push_back(user);
    }

    void TearDown() override
    {
        // The rights live in a singleton that outlasts the fixture. They are emptied on the peer
        // and fetched again so that the next test does not start with them, and this has to come
        // before the base TearDown, while the peer can still answer.
        CardTables::Get().rights.clear();
        MyRolePerms::Instance().RequestServer();
        PagedPeerTest::TearDown();
    }
    void DropCatalogs() override
    {
        // The plug-in is given a plain pointer to the catalog, so it has to let go of it before
        // the object is destroyed. The null check is needed because a test may already have
        // dropped the catalog itself.
        if (m_users != nullptr)
            m_plugin->RemoveCatalog(m_users.get());
        m_users.reset();
    }

    // The users catalog shown with its card; the card shows nobody yet.
    // The peer has answered every read of the opening: those that go
    // without waiting (the providers, the list of groups) went ahead of
    // PARENTS, which waits, though a worker of the peer's may still be
    // answering one when PARENTS is back, and would log it among the reads
    // that come after.
    CDlgUser& OpenCard()
    {
        m_users = std::make_unique<CCatalogMivoUsers>(m_info, 0);
        EXPECT_TRUE(template_test::ShowInHost(*m_users, m_host));
        auto* card = dynamic_cast<CDlgUser*>(m_users->GetDlgEdit());
        EXPECT_NE(card, nullptr);
        EXPECT_TRUE(m_server->WaitUntilAnswered(30000));
        return *card;
    }

    // The replies of the requests sent without waiting, handed over as the
    // program does, until the card's state says they are in (or some
    // turns without the awaited replies have passed).
    template <class Done>
    void DeliverUntil(Done done)
    {
        // The condition is checked before each turn, so nothing is waited for if the state is
        // already reached. Replies have to be passed to ParseAlert by hand here, and posted
        // messages pumped afterwards, because no program loop runs in the test.
        for (int turn = 0; turn < 30 && !done(); ++turn)
        {
            for (std::string& reply :
                 korrin_test::PushedAlerts::TakeUntil([](const std::vector<std::string>& got) { return !got.empty(); }))
                m_plugin->ParseAlert(reply.data(), static_cast<int>(reply.size()), nullptr);
            win32ui::testing::PumpMessages();
        }
        EXPECT_TRUE(done()) << "the awaited replies did not come";
    }

    // Every read of a fill that goes without waiting has been answered.
    static bool Filled(CDlgUser& card)
    {
        // The user's own two-factor entries too: a case that takes the reads
        // after the fill must not find that read still on its way.
        std::vector<int> types{TYPE_USER_EI,    TYPE_USER_MP,  TYPE_CLIENTS_OF, TYPE_USER_IP,
                               TYPE_USER_2AUTH, TYPE_USER_MCP, TYPE_RSA_KEY,    TYPE_CRYPTO_KEY,
                               TYPE_USER_2AUTH_PROVIDERS};
        // A user with trade roles gets no USER_NA read, and a subbroker administrator sends none
        // for VERBA_KEY. Waiting for a table that was not asked for would use up all the turns and
        // fail the test.
        if (!card.TradeRolesPage().InTradeRoles())
            types.push_back(TYPE_USER_NA);
        if (!MyRolePerms::Instance().IsSubbroker())
            types.push_back(TYPE_VERBA_KEY);
        return std::all_of(types.begin(), types.end(), [&card](int type) { return card.IsLoaded(type); });
    }

    void Fill(CDlgUser& card, int id)
    {
        ASSERT_TRUE(card.SetInfo(reinterpret_cast<const void*>(static_cast<std::intptr_t>(id)), false));
        DeliverUntil([&card] { return Filled(card); });
    }

    // The card turned to user 42 with every reply in.
    CDlgUser& CardOf42()
    {
        CDlgUser& card = OpenCard();
        // The reply with the list of groups belongs to the opening, so it is awaited before the
        // log is emptied. After this the log holds just the reads of the fill.
        DeliverUntil([&card] { return card.IsLoaded(TYPE_MSG_GROUPS); });
        CardTables::Get().TakeReads();
        Fill(card, 42);
        return card;
    }

    std::unique_ptr<CCatalogMivoUsers> m_users;
};

TEST_F(UserCardPeer, OpeningAsksForTheGroupsAndParentsAndFillingFor42SendsEveryReadInOrder)
{
    CDlgUser& card = OpenCard();
    // The providers and the list of groups go without waiting, so the peer
    // may take them in any order; the templates and PARENTS wait.
    std::vector<std::string> opening = CardReads(CardTables::Get().TakeReads());
    std::sort(opening.begin(), opening.end());
    EXPECT_EQ(opening, (std::vector<std::string>{"MIVO.MIVO_2AUTH_PROVIDERS", "MSG_GROUP", "PARENTS",
                                                 "USER_TEMPLATES READ"}));
    DeliverUntil([&card] { return card.IsLoaded(TYPE_MSG_GROUPS); });
    Fill(card, 42);
    const std::vector<std::string> reads = CardTables::Get().TakeReads();
    // The module reads (two chains of the modules catalog, for the user and
    // for all users) come between the group and the two-factor choices.
    const auto group = std::find(reads.begin(), reads.end(), "MSG_GROUP USER");
    const auto choices = std::find(reads.begin(), reads.end(), "MIVO.USER_2AUTH_PROVIDERS userId");
    // The range runs from the user's group read to the read of the two-factor choices, so the
    // count checks the position of the two module reads as well as their number.
    EXPECT_EQ(std::count(group, choices, "USER_PP USER"), 2);
    // The reads that wait stand in the card's order; those that do not are
    // all there (the peer answers them in any order).
    std::vector<std::string> waited;
    for (const std::string& read : CardReads(reads))
        if (read == "TRADE_ROLES USER" || read == "USER_SC USER" || read == "USER_SP USER" || read == "USER_ST USER" ||
            read == "USER_SF USER" || read == "MSG_GROUP USER" || read == "CHECK_ADMIN_ACCESS")
            waited.push_back(read);
    EXPECT_EQ(waited, (std::vector<std::string>{"TRADE_ROLES USER", "USER_SC USER", "USER_SP USER", "USER_ST USER",
                                                "USER_SF USER", "MSG_GROUP USER", "CHECK_ADMIN_ACCESS"}));
    std::vector<std::string> all = CardReads(reads);
    // Sorting removes the order in which the peer's threads logged the reads, but keeps
    // duplicates. The comparison therefore fails on a missing read, on an extra one and on one
    // sent twice.
    std::sort(all.begin(), all.end());
    std::vector<std::string> expected{
                       "TRADE_ROLES USER", "USER_SC USER", "USER_SP USER", "USER_ST USER", "USER_SF USER",
                       "USER_EI USER", "USER_MP USER", "USER_NA USER", "CLIENTS_OF USER", "USER_IP USER",
                       "USER_2AUTH USER", "USER_MCP USER", "RSA_KEY USER", "CRYPTO_KEY USERNTYPE", "VERBA_KEY USER",
                       "MSG_GROUP USER", "MIVO.USER_2AUTH_PROVIDERS userId", "CHECK_ADMIN_ACCESS"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
    for (int type : {TYPE_USER_IP, TYPE_USER_EI, TYPE_USER_SP, TYPE_USER_SF, TYPE_USER_SC, TYPE_USER_ST,
                     TYPE_USER_NA, TYPE_CLIENTS_OF, TYPE_USER_MP, TYPE_USER_MCP, TYPE_USER_2AUTH, TYPE_MSG_GROUP,
                     TYPE_TRADE_ROLES})
        EXPECT_TRUE(card.IsLoaded(type)) << type;
    // Working copies equal the loaded ones, with the peer's rows in them.
    EXPECT_EQ(card.WorkingAddressIP(), card.LoadedAddressIP());
    ASSERT_EQ(card.LoadedAddressIP().GetMapAddressIP().size(), 2u);
    EXPECT_EQ(JoinAddresses(card.LoadedAddressIP()), "10.0.0.1,10.0.0.2");
    EXPECT_EQ(card.WorkingUserExtra().m_email, "a@b.c");
    EXPECT_EQ(card.WorkingMsgGroup(), "GROUP1");
    EXPECT_EQ(card.WorkingSendMsg().m_traderOrgs, (std::set<int>{100, 200}));
    EXPECT_EQ(card.WorkingNewsPerm().m_agencies, (std::set<std::string>{"AG1"}));
    // The master user 7 comes from the PARENTS reply read at the opening, not from the reads of
    // the fill.
    EXPECT_EQ(card.WorkingMasterUid(), TNullableValue<int>(7));
    EXPECT_EQ(card.NoMasterUsers(), (std::set<int>{7}));
    const std::set<std::string>* codes = card.WorkingSecClient().m_clientCodes.GetVecOfClientCodesForClassID(5);
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(*codes, (std::set<std::string>{"C1", "C2"}));
    // The rights page is built once, when the four rights replies are in.
    EXPECT_EQ(card.RightsRebuilds(), 1);
    EXPECT_EQ(card.TabCount(), 5);
    EXPECT_FALSE(card.IsChanged(nullptr, nullptr));
}

// The rights forms the plug-in puts in at start are the editor's own: they
// read the editor's security tags once a form first asks for them.
TEST_F(UserCardPeer, TheInstalledRightsFormsReadTheSecurityTagsWhenAFormFirstNeedsThem)
{
    // The maker the test program had goes back whatever the test's end.
    struct InstalledForms
    {
        // The member initializer runs before the constructor's body, so the previous maker is
        // taken out first and the editor's forms are installed after that. The destructor puts it
        // back even when an ASSERT leaves the test early.
        korrin::perms::PermFormsFactory previous = korrin::perms::SetPermFormsFactory({});
        InstalledForms() { korrin::forms::InstallPermForms(); }
        ~InstalledForms() { korrin::perms::SetPermFormsFactory(previous); }
    } installed;
    // The reads from the card's opening on: a form may ask as soon as the
    // rights page is made.
    CDlgUser& card = OpenCard();
    DeliverUntil([&card] { return card.IsLoaded(TYPE_MSG_GROUPS); });
    Fill(card, 42);
    CPermsEditor* editor = korrin::perms::EditorOf(card);
    ASSERT_NE(editor, nullptr);
    auto* host = dynamic_cast<korrin::forms::IFormHost*>(editor->Forms());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetTagMap(), &editor->Tags());
    // The read reaches the peer on its own thread: a bounded number of
    // looks at its log.
    bool read = false;
    // At most 500 looks with 10 milliseconds between them, about five seconds in all. Each look
    // takes the log away, which does no harm as no other entry is checked; messages are pumped in
    // between so that the forms can go on working.
    for (int turn = 0; turn < 500 && !read; ++turn)
    {
        const std::vector<std::string> reads = CardTables::Get().TakeReads();
        read = std::find(reads.begin(), reads.end(), "SECURITY_TAGS") != reads.end();
        win32ui::testing::PumpMessages();
        if (!read)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(read) << "the forms never asked for the tags";
}

TEST_F(UserCardPeer, ATradeRoleUsersReadsLeaveOutUserSpStAndNa)
{
    // Set before the card opens, because the roles decide which of the later reads are sent at
    // all.
    CardTables::Get().roles = {3};
    CDlgUser& card = CardOf42();
    const std::vector<std::string> reads = CardTables::Get().TakeReads();
    for (const char* absent : {"USER_SP USER", "USER_ST USER", "USER_NA USER"})
        EXPECT_EQ(std::count(reads.begin(), reads.end(), absent), 0) << absent;
    EXPECT_EQ(std::count(reads.begin(), reads.end(), "USER_SC USER"), 1);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), "USER_SF USER"), 1);
    EXPECT_TRUE(card.TradeRolesPage().InTradeRoles());
    EXPECT_FALSE(card.IsLoaded(TYPE_USER_SP));
    // USER_SC and USER_SF alone complete the rights page.
    EXPECT_EQ(card.RightsRebuilds(), 1);
}

TEST_F(UserCardPeer, ASubbrokerAdministratorSendsNoVerbaKeyRead)
{
    CardTables::Get().rights = {"1=1", "101=3", "SubBroker=1"};
    // SetUp has already fetched the usual rights, so the new list takes effect only after this
    // second request. It has to come before the card is filled, as the VERBA_KEY read depends on
    // it.
    MyRolePerms::Instance().RequestServer();
    ASSERT_TRUE(MyRolePerms::Instance().IsSubbroker());
    CardOf42();
    const std::vector<std::string> reads = CardTables::Get().TakeReads();
    EXPECT_EQ(std::count(reads.begin(), reads.end(), "VERBA_KEY USER"), 0);
}

TEST_F(UserCardPeer, AnAdministratorUserShowsTwoTabsAndAnotherUserRestoresThem)
{
    CardTables::Get().admin = true;
    Mivo::CInfoUser other = users_test::User(43, "Ivanov", "r");
    std::snprintf(other.Person.OrgName, sizeof other.Person.OrgName, "%s", "Broker Ltd");
    users_test::Table::Get().users.push_back(other);
    CDlgUser& card = CardOf42();
    EXPECT_TRUE(card.IsAdminUser());
    EXPECT_EQ(card.TabCount(), 2);
    // The flag is cleared before the second fill because the card asks for the administrator state
    // anew for each user. The tab count going from 2 back to 5 shows that the hidden pages return.
    CardTables::Get().admin = false;
    ASSERT_NE(m_users->FindUserById(43, true), nullptr);
    Fill(card, 43);
    EXPECT_FALSE(card.IsAdminUser());
    EXPECT_EQ(card.TabCount(), 5);
}

TEST_F(UserCardPeer, SavingNothingSendsNothingAndOnlyChangedAddressesSendOneUpdate)
{
    CDlgUser& card = CardOf42();
    CardTables::Get().TakeModifies();
    EXPECT_EQ(card.OnSave(), 0);
    win32ui::testing::PumpMessages();
    EXPECT_TRUE(CardTables::Get().TakeModifies().empty());

    card.WorkingAddressIP().AddString("10.0.0.3");
    EXPECT_TRUE(card.IsChanged(nullptr, nullptr));
    EXPECT_EQ(card.OnSave(), 1);
    // The update is sent without waiting for its answer, so the reply is awaited before the log is
    // compared. Otherwise the log might still be empty.
    korrin_test::PushedAlerts::TakeReplyOf("UpdateTable");
    EXPECT_EQ(CardTables::Get().TakeModifies(),
              std::vector<std::string>{"UpdateTable USER_IP {KEYROW:{{USER_ID:42}}},{TABLENAME:\"USER_IP\"},"
                                       "{NEWROW:{{IP_ADDRESS:\"10.0.0.1,10.0.0.2,10.0.0.3\"}}}"});

    card.WorkingAddressIP().ClearMap();
    EXPECT_EQ(card.OnSave(), 1);
    korrin_test::PushedAlerts::TakeReplyOf("DeleteFromTable");
    EXPECT_EQ(CardTables::Get().TakeModifies(),
              std::vector<std::string>{"DeleteFromTable USER_IP {KEYROW:{{USER_ID:42}}},{TABLENAME:\"USER_IP\"},"
                                       "{NEWROW:{{IP_ADDRESS:\"\"}}}"});
}

TEST_F(UserCardPeer, AUserWithoutAddressesGetsAnInsert)
{
    // An empty text in the peer's row loads as no addresses at all. The card then takes the
    // insert, although the read did return a row for the user.
    CardTables::Get().addresses = "";
    CDlgUser& card = CardOf42();
    CardTables::Get().TakeModifies();
    EXPECT_TRUE(card.LoadedAddressIP().GetMapAddressIP().empty());
    card.WorkingAddressIP().AddString("10.0.0.1");
    EXPECT_EQ(card.OnSave(), 1);
    korrin_test::PushedAlerts::TakeReplyOf("InsertIntoTable");
    EXPECT_EQ(CardTables::Get().TakeModifies(),
              std::vector<std::string>{
                  "InsertIntoTable USER_IP {TABLENAME:\"USER_IP\"},{NEWROW:{{IP_ADDRESS:\"10.0.0.1\"},{USER_ID:42}}}"});
}

// Closing the users window takes the card's object while the card's
// window and its pages still stand: the pages go afterwards and must find
// no card (ASan watches for a read of the freed one).
TEST_F(UserCardPeer, ClosingTheUsersWindowTakesTheCardWithItsPages)
{
    CDlgUser& card = OpenCard();
    DeliverUntil([&card] { return card.IsLoaded(TYPE_MSG_GROUPS); });
    Fill(card, 42);
    // The window handles are kept because the card must not be touched once its host is destroyed.
    // From there on the test works with these handles alone.
    const HWND rights = card.PageWindow(PAGE_CLASSES);
    const HWND common = card.PageWindow(PAGE_COMMON);
    ASSERT_TRUE(IsWindow(rights));
    ASSERT_TRUE(IsWindow(common));
    DestroyWindow(m_host);
    // Cleared because the window no longer exists, so that later clean-up does not use a dead
    // handle.
    m_host = nullptr;
    win32ui::testing::PumpMessages();
    // What the pages still get once the card is gone reaches no card.
    for (HWND page : {rights, common})
        if (IsWindow(page))
        {
            SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_VIEW_NEWS, BN_CLICKED), 0);
            DestroyWindow(page);
        }
    EXPECT_FALSE(IsWindow(rights));
    EXPECT_FALSE(IsWindow(common));
}

TEST_F(UserCardPeer, RolesAndAClearedMasterUserGoAsTheirReplaces)
{
    CDlgUser& card = CardOf42();
    CardTables::Get().TakeModifies();
    card.TradeRolesPage().SetRoles({7, 3});
    // "Select master user" unchecked: no master user.
    CheckDlgButton(card.GetHwnd(), IDC_MASTER_CHECK, BST_UNCHECKED);
    // CheckDlgButton changes the box without notifying the dialog. The click is sent separately so
    // that the card's handler runs and clears the working master user.
    SendMessageA(card.GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_MASTER_CHECK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(card.GetHwnd(), IDC_MASTER_CHECK)));
    EXPECT_TRUE(card.WorkingMasterUid().IsNull());
    EXPECT_EQ(card.OnSave(), 1);
    // Both replaces go without waiting, in either order, after the user's
    // update: wait for the two of them, not for a count.
    korrin_test::PushedAlerts::TakeUntil(
        [](const std::vector<std::string>&)
        {
            CardTables& tables = CardTables::Get();
            // The condition looks at the peer's log and ignores the replies it is given. The lock
            // is needed as the peer's threads may be adding lines at this moment.
            std::lock_guard<std::mutex> hold(tables.lock);
            auto sent = [&tables](const std::string& prefix)
            {
                return std::any_of(tables.modifies.begin(), tables.modifies.end(),
                                   [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
            };
            return sent("ReplaceTable TRADE_ROLES") && sent("ReplaceTable PARENTS");
        });
    const std::vector<std::string> modifies = CardTables::Get().TakeModifies();
    EXPECT_NE(std::find(modifies.begin(), modifies.end(), "ReplaceTable TRADE_ROLES [2,3,7]"), modifies.end())
        << ::testing::PrintToString(modifies);
    EXPECT_NE(std::find(modifies.begin(), modifies.end(),
                        "ReplaceTable PARENTS {TABLENAME:\"PARENTS\"},{NEWROW:{0,1s}},{KEYROW:{42}}"),
              modifies.end())
        << ::testing::PrintToString(modifies);
    // Clearing leaves the known links as they were.
    EXPECT_EQ(card.Parents().at(42), 7);
}

TEST_F(UserCardPeer, ChecksRefuseTheSaveWithTheirMessagesAndKeepTheCardOpen)
{
    struct Case
    {
        const char* name;
        std::function<void(CDlgUser&)> edit;
        const char* message;
    };
    const Case cases[] = {
        {"master without user",
         [](CDlgUser& card)
         {
             CheckDlgButton(card.GetHwnd(), IDC_MASTER_CHECK, BST_CHECKED);
             SetDlgItemTextA(card.GetHwnd(), IDC_MASTER_UID, "");
         },
         "Value of field \"Master user UID\" is not defined."},
        {"blank name", [](CDlgUser& card) { SetDlgItemTextA(card.GetHwnd(), IDC_FULL_NAME, "   "); },
         "Value of field \"User:\" is not defined or equal space symbol(s)."},
        {"period",
         [](CDlgUser& card)
         {
             // The beginning is 2 May 2026 and the end 1 May 2026, one day the wrong way round,
             // which is the smallest difference the two date fields can show.
             SYSTEMTIME begin{2026, 5, 0, 2, 0, 0, 0, 0};
             SYSTEMTIME end{2026, 5, 0, 1, 0, 0, 0, 0};
             HWND page = card.PageWindow(PAGE_COMMON);
             SendDlgItemMessageA(page, IDC_EFFECTIVE_DATE, DTM_SETSYSTEMTIME, GDT_VALID,
                                 reinterpret_cast<LPARAM>(&begin));
             SendDlgItemMessageA(page, IDC_EXPIRATION_DATE, DTM_SETSYSTEMTIME, GDT_VALID,
                                 reinterpret_cast<LPARAM>(&end));
         },
         "Beginning of the period mustn't exceed the end."},
        {"e-mail",
         [](CDlgUser& card) { SetDlgItemTextA(card.PageWindow(PAGE_COMMON), IDC_EMAIL, "a@.c, x@y.z"); },
         "Check if the E-mail addresses are correct:\na@.c"},
        {"group without receive",
         [](CDlgUser& card)
         {
             // User 42 is in GROUP1 on the peer, so taking away the receive right is enough to
             // break the rule. SyncFlagLetter is called by hand because setting the box sends no
             // click that would update the record's letter.
             CheckDlgButton(card.PageWindow(PAGE_COMMON), IDC_RECEIVE_MESSAGES, BST_UNCHECKED);
             card.SyncFlagLetter(card.PageWindow(PAGE_COMMON), IDC_RECEIVE_MESSAGES, 'r');
         },
         "Check the receive messages perm if include in group of sending"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDlgUser& card = CardOf42();
        CardTables::Get().TakeModifies();
        // Gives the card a real change to save. OnSave returns 0 both for a refused save and for
        // nothing to save, so without the address the empty log would prove nothing.
        card.WorkingAddressIP().AddString("10.0.0.9");
        c.edit(card);
        win32ui::ClearMessageBoxLog();
        win32ui::testing::ExpectMessageBox(IDOK, "Error", c.message);
        EXPECT_EQ(card.OnSave(), 0);
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
        EXPECT_EQ(card.ShownPage(), PAGE_COMMON);
        EXPECT_NE(card.GetEditedUser(), nullptr);
        EXPECT_TRUE(CardTables::Get().TakeModifies().empty());
        // Each case needs a card without the edits of the one before. The catalog is taken out of
        // the plug-in and destroyed here, and CardOf42 opens a new one on the next round.
        m_plugin->RemoveCatalog(m_users.get());
        m_users.reset();
    }
}

TEST_F(UserCardPeer, MovingToAnotherUserAsksAndCancelKeepsTheEdits)
{
    Mivo::CInfoUser other = users_test::User(43, "Ivanov", "r");
    std::snprintf(other.Person.OrgName, sizeof other.Person.OrgName, "%s", "Broker Ltd");
    users_test::Table::Get().users.push_back(other);
    CDlgUser& card = CardOf42();
    ASSERT_NE(m_users->FindUserById(43, true), nullptr);
    card.WorkingAddressIP().AddString("10.0.0.9");
    // The expected answer is registered before the call, because the question is asked inside
    // SetInfo. Cancel makes SetInfo return false, and both the shown user and the edits stay as
    // they were.
    win32ui::testing::ExpectMessageBox(IDCANCEL, "Attention!", "Save changes in table \"Users\"?");
    EXPECT_FALSE(card.SetInfo(reinterpret_cast<const void*>(std::intptr_t{43}), true));
    ASSERT_NE(card.GetEditedUser(), nullptr);
    EXPECT_EQ(card.GetEditedUser()->UserId, 42);
    EXPECT_TRUE(card.IsChanged(nullptr, nullptr));
    // No: the edits go and the card shows the other user.
    win32ui::testing::ExpectMessageBox(IDNO, "Attention!", "Save changes in table \"Users\"?");
    EXPECT_TRUE(card.SetInfo(reinterpret_cast<const void*>(std::intptr_t{43}), true));
    DeliverUntil([&card] { return Filled(card); });
    EXPECT_EQ(card.GetEditedUser()->UserId, 43);
    EXPECT_TRUE(CardTables::Get().TakeModifies().empty());
}

TEST_F(UserCardPeer, WithoutTheModifyRightTheQuestionOnlyTellsAndOkDiscards)
{
    CardTables::Get().rights = {"1=1", "101=1"};
    MyRolePerms::Instance().RequestServer();
    Mivo::CInfoUser other = users_test::User(43, "Ivanov", "r");
    users_test::Table::Get().users.push_back(other);
    CDlgUser& card = CardOf42();
    ASSERT_NE(m_users->FindUserById(43, true), nullptr);
    card.WorkingAddressIP().AddString("10.0.0.9");
    win32ui::ClearMessageBoxLog();
    win32ui::testing::ExpectMessageBox(IDOK, "Attention!",
                                       "The changes in the table \"Users\" will not be saved, because you do not "
                                       "have the modification permission to that catalog.");
    EXPECT_TRUE(card.SetInfo(reinterpret_cast<const void*>(std::intptr_t{43}), true));
    const auto log = win32ui::MessageBoxLog();
    ASSERT_FALSE(log.empty());
    // The low four bits of a message box type hold its set of buttons, the higher ones the icon
    // and other options. The mask lets the test check for a lone OK button whatever the icon.
    EXPECT_EQ(log.back().type & 0xF, static_cast<UINT>(MB_OK));
    DeliverUntil([&card] { return Filled(card); });
    EXPECT_EQ(card.GetEditedUser()->UserId, 43);
}

TEST_F(UserCardPeer, CancelRestoresTheRecordAsItWasFilled)
{
    CDlgUser& card = CardOf42();
    // The click on the block button puts the letter 'l' into the record's mode. After the cancel
    // the letter is looked for in the catalog's own record, to show that the edit has not remained
    // there.
    SendMessageA(card.GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_BLOCKED_OFF, BN_CLICKED), 0);
    ASSERT_NE(card.EditedRecord(), nullptr);
    EXPECT_NE(std::strchr(card.EditedRecord()->Mode, 'l'), nullptr);
    EXPECT_TRUE(card.IsChanged(nullptr, nullptr));
    EXPECT_EQ(card.OnCancel(), 1);
    EXPECT_EQ(card.GetEditedUser(), nullptr);
    EXPECT_EQ(std::strchr(m_users->FindUserById(42, false)->Mode, 'l'), nullptr);
    // Turned to 42 again, nothing is changed.
    Fill(card, 42);
    EXPECT_FALSE(card.IsChanged(nullptr, nullptr));
}

TEST_F(UserCardPeer, AnUnreadableReplyIsReportedAndItsTableIsNeverSaved)
{
    CardTables::Get().badSecPerm = true;
    // Registered before the card opens, since the message appears while the replies of the fill
    // are being read.
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "USER_SP");
    CDlgUser& card = CardOf42();
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_FALSE(card.IsLoaded(TYPE_USER_SP));
    // The rights page waits for its four tables together. USER_SP never counts as loaded here, so
    // the page is not built even though the other three arrived. Filled does not list USER_SP,
    // which is why the fill itself still ends.
    EXPECT_EQ(card.RightsRebuilds(), 0);
    CardTables::Get().TakeModifies();
    card.WorkingAddressIP().AddString("10.0.0.9");
    EXPECT_EQ(card.OnSave(), 1);
    korrin_test::PushedAlerts::TakeReplyOf("UpdateTable");
    for (const std::string& modify : CardTables::Get().TakeModifies())
        EXPECT_EQ(modify.find("USER_SP"), std::string::npos) << modify;
}

TEST_F(UserCardPeer, ANewUserIsInsertedFirstAndItsSubTablesGoUnderTheNewIdentifier)
{
    CDlgUser& card = OpenCard();
    DeliverUntil([&card] { return card.IsLoaded(TYPE_MSG_GROUPS); });
    // Starts a new record in the card. The name and organization are filled in below because the
    // save refuses a blank name before it sends a request.
    m_users->OnRowAdd();
    ASSERT_NE(card.GetEditedUser(), nullptr);
    ASSERT_TRUE(card.IsInsertMode(nullptr));
    card.EditedRecord()->Person.OrgCode = 7;
    std::snprintf(card.EditedRecord()->Person.Name.LastName, 64, "%s", "Newman");
    std::snprintf(card.EditedRecord()->Person.OrgName, 64, "%s", "Broker Ltd");
    SetDlgItemTextA(card.GetHwnd(), IDC_FULL_NAME, "Newman");
    SetDlgItemTextA(card.GetHwnd(), IDC_ORG_NAME, "Broker Ltd");
    card.WorkingAddressIP().AddString("10.0.0.5");
    CardTables::Get().TakeModifies();
    EXPECT_EQ(card.OnSave(), 1);
    korrin_test::PushedAlerts::TakeReplyOf("InsertIntoTable");
    const std::vector<std::string> modifies = CardTables::Get().TakeModifies();
    ASSERT_GE(modifies.size(), 2u);
    // The user's own insert has to be first: its reply brings the identifier 77, which the address
    // row then carries as USER_ID. Sent the other way round, the sub-table rows would have no user
    // to belong to.
    EXPECT_EQ(modifies[0].rfind("InsertIntoTable MIVO.USERS", 0), 0u) << modifies[0];
    EXPECT_NE(std::find(modifies.begin(), modifies.end(),
                        "InsertIntoTable USER_IP {TABLENAME:\"USER_IP\"},{NEWROW:{{IP_ADDRESS:\"10.0.0.5\"},"
                        "{USER_ID:77}}}"),
              modifies.end());
    ASSERT_NE(card.GetEditedUser(), nullptr);
    EXPECT_EQ(card.GetEditedUser()->UserId, 77);
}

TEST_F(UserCardPeer, ARefusedInsertSendsNoSubTableAndKeepsTheEditsInInsertMode)
{
    CardTables::Get().newUserId = 0;
    CDlgUser& card = OpenCard();
    DeliverUntil([&card] { return card.IsLoaded(TYPE_MSG_GROUPS); });
    m_users->OnRowAdd();
    ASSERT_TRUE(card.IsInsertMode(nullptr));
    SetDlgItemTextA(card.GetHwnd(), IDC_FULL_NAME, "Newman");
    SetDlgItemTextA(card.GetHwnd(), IDC_ORG_NAME, "Broker Ltd");
    card.WorkingAddressIP().AddString("10.0.0.5");
    CardTables::Get().TakeModifies();
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Error saving changes in catalog");
    EXPECT_EQ(card.OnSave(), 0);
    // No reply is awaited here: the save needs the answer to the user's insert before it can go
    // on, so by the time OnSave returns the log is complete. The single entry shows that the
    // addresses were held back.
    const std::vector<std::string> modifies = CardTables::Get().TakeModifies();
    ASSERT_EQ(modifies.size(), 1u);
    EXPECT_EQ(modifies[0].rfind("InsertIntoTable MIVO.USERS", 0), 0u);
    EXPECT_TRUE(card.IsInsertMode(nullptr));
    EXPECT_EQ(card.WorkingAddressIP().GetMapAddressIP().size(), 1u);
}

// ------------------------------------------------ client modules list

CInfoMivoModule Module(int id, int type, const std::string& desc, int value)
{
    CInfoMivoModule module;
    module.m_moduleId = id;
    module.m_moduleType = type;
    module.m_kind = 0;
    // An empty description also leaves the name empty, which makes the kind of module that the
    // list is expected to skip.
    module.m_name = desc.empty() ? std::string() : "module" + std::to_string(id);
    module.m_desc = desc;
    module.m_value = value;
    return module;
}

std::string Cell(HWND list, int row, int column)
{
    // The buffer starts as zeros, so a cell that yields no text is returned as an empty string.
    char text[256] = {};
    GetCellText(list, row, column, text, sizeof text);
    return text;
}

TEST_F(UserCardPeer, TheClientModulesListShowsEachNamedModuleWithItsTypeAndAvailability)
{
    CDlgUser& card = CardOf42();
    HWND list = GetDlgItem(card.PageWindow(PAGE_COMMON), IDC_CLIENT_MODULES);
    ASSERT_NE(list, nullptr);
    char className[32] = {};
    GetClassNameA(list, className, sizeof className);
    EXPECT_STREQ(className, "MultiList");
    ASSERT_EQ(GetNColumns(list), 4);
    EXPECT_EQ(GetColumnWidth(list, 0), 15);
    EXPECT_EQ((std::vector<std::string>{Cell(list, 0, 0), Cell(list, 0, 1), Cell(list, 0, 2), Cell(list, 0, 3)}),
              (std::vector<std::string>{"", "Name", "Type", "Available"}));

    // A module without name or description gets no row.
    card.WorkingClientModules() = {Module(11, 1905, "Terminal", 1), Module(12, 3001, "Charts", 0),
                                   Module(13, 1905, "", 1)};
    card.ShowClientModules();
    // Row 0 is the title row, so three rows mean two modules: the third, without a name, is left
    // out. The rows are sorted before the comparison, as their order in the list is not part of
    // this test.
    ASSERT_EQ(GetNRows(list), 3);
    std::vector<std::string> rows;
    for (int row = 1; row < GetNRows(list); ++row)
        rows.push_back(Cell(list, row, 1) + "|" + Cell(list, row, 2) + "|" + Cell(list, row, 3));
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"Charts|Plugin|No", "Terminal|Mivo application|Yes"}));

    // A double click on a module row acts as "Edit...": the client modules'
    // rights open; on the title row nothing opens.
    RECT cell{};
    ASSERT_TRUE(GetItemRect(list, 1, 1, &cell));
    std::string opened;
    // The double click does not return until the opened dialog closes, so the steps that read its
    // title and end it are handed over beforehand and run while it is open.
    win32ui::testing::RunModal(
        [&]
        {
            win32ui::input::DoubleClickAt(list, POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
            win32ui::testing::PumpMessages();
            return INT_PTR{0};
        },
        {[&opened](HWND modal)
         {
             char title[64] = {};
             GetWindowTextA(modal, title, sizeof title);
             opened = title;
         },
         win32ui::testing::EndWith(IDCANCEL)});
    EXPECT_EQ(opened, "Client modules");
    ASSERT_TRUE(GetItemRect(list, 0, 1, &cell));
    win32ui::input::DoubleClickAt(list, POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    win32ui::testing::PumpMessages();
    EXPECT_EQ(CDlg::CurrModalDlg(), nullptr);

    // Emptied with the working rights.
    card.WorkingClientModules().clear();
    card.ShowClientModules();
    EXPECT_EQ(GetNRows(list), 1);
}

TEST_F(UserCardPeer, ATemplatesUnknownModulesAreNamedInOneMessage)
{
    CDlgUser& card = CardOf42();
    // The peer's module tables are empty: no module of the template exists.
    CInfoTemplate chosen("Trader");
    chosen.m_mode = 1;
    // Two modules, 10 and 20, and one role entry for role 3 of module 10. The message lists the
    // modules first and then the role as "10.3", and nothing of the template reaches the working
    // modules.
    chosen.m_perms = {{10, 1}, {20, 0}};
    chosen.m_rolePerms = {std::make_tuple(10, 3, 1)};
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Incorrect settings for modules with codes: 10, 20, 10.3");
    card.ApplyTemplateToUser(chosen);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_TRUE(card.WorkingClientModules().empty());
}

// ------------------------------------------- "Select..." and "Import..."

// The source's power of attorney (file times of 2022 and 2025).
constexpr long SOURCE_BEGIN = 133000000000000000L;
constexpr long SOURCE_END = 134000000000000000L;

class UserCardSelect : public UserCardPeer
{
protected:
    void SetUp() override
    {
        // The base SetUp resets the users table, so the extra users can be added only after it.
        // The peer is already running by then, hence the lock.
        UserCardPeer::SetUp();
        users_test::Table& table = users_test::Table::Get();
        std::lock_guard<std::mutex> hold(table.lock);
        // User 7 is the master user that PARENTS names for user 42. It needs a row of its own so
        // that the selection dialog can find it and bring it into view.
        table.users.push_back(users_test::User(7, "Smirnova"));
        Mivo::CInfoUser source = users_test::User(SOURCE_USER, "Orlov", "ral");
        source.BeginDate = SOURCE_BEGIN;
        source.EndDate = SOURCE_END;
        table.users.push_back(source);
    }
};

TEST_F(UserCardSelect, SelectChoosesAnotherMasterUserButNeverTheEditedOne)
{
    CDlgUser& card = CardOf42();
    ASSERT_EQ(card.WorkingMasterUid(), TNullableValue<int>(7));
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(card.GetHwnd(), IDC_SELECT_MASTER)));
    int preselected = -1;
    ClickModal(card, IDC_SELECT_MASTER,
               {[&preselected](HWND modal)
                {
                    CDlgSelectUsers& dialog = ShownSelection();
                    // The current master user is the one brought into view.
                    HWND list = GetDlgItem(modal, korrin::selectusers::kList);
                    const int row = GetSelection(list);
                    // The list keeps the user's identifier as the data of the row, so the
                    // selection is read as an identifier and does not depend on how the rows are
                    // sorted.
                    preselected = row < 0 ? -1 : static_cast<int>(GetProperty(list, row, -1, ROWVANE_P_DATA));
                    SelectRow(modal, 42);
                    // A double click normally accepts the row. For the edited user it has to be
                    // refused, which shows in the dialog's window still being there afterwards.
                    dialog.OnListDblClick(GetSelection(list), 2);
                    EXPECT_TRUE(IsWindow(modal)) << "the edited user was taken as his own master";
                    SelectRow(modal, SOURCE_USER);
                },
                win32ui::testing::ClickControl(IDOK)});
    EXPECT_EQ(preselected, 7);
    EXPECT_EQ(card.WorkingMasterUid(), TNullableValue<int>(SOURCE_USER));
    char shown[16] = {};
    GetDlgItemTextA(card.GetHwnd(), IDC_MASTER_UID, shown, sizeof shown);
    EXPECT_STREQ(shown, "9");

    // Saved as the PARENTS replace of user 42.
    CardTables::Get().TakeModifies();
    EXPECT_EQ(card.OnSave(), 1);
    korrin_test::PushedAlerts::TakeUntil(
        [](const std::vector<std::string>&)
        {
            CardTables& tables = CardTables::Get();
            std::lock_guard<std::mutex> hold(tables.lock);
            return std::any_of(tables.modifies.begin(), tables.modifies.end(),
                               [](const std::string& line) { return line.rfind("ReplaceTable PARENTS", 0) == 0; });
        });
    const std::vector<std::string> modifies = CardTables::Get().TakeModifies();
    // The new row holds the value and then the null flag: 9 with 0 for a chosen master user, where
    // a cleared one goes as 0 with 1.
    EXPECT_NE(std::find(modifies.begin(), modifies.end(),
                        "ReplaceTable PARENTS {TABLENAME:\"PARENTS\"},{NEWROW:{9,0s}},{KEYROW:{42}}"),
              modifies.end())
        << ::testing::PrintToString(modifies);
}

TEST_F(UserCardSelect, CancellingTheSelectionKeepsTheMasterUser)
{
    CDlgUser& card = CardOf42();
    ClickModal(card, IDC_SELECT_MASTER,
               {[](HWND modal)
                {
                    ShownSelection();
                    SelectRow(modal, SOURCE_USER);
                },
                win32ui::testing::EndWith(IDCANCEL)});
    EXPECT_EQ(card.WorkingMasterUid(), TNullableValue<int>(7));
    EXPECT_FALSE(card.IsChanged(nullptr, nullptr));
}

TEST_F(UserCardSelect, ImportAsksAndNoChangesNothing)
{
    CDlgUser& card = CardOf42();
    // A copy, not a reference: the import would change the card's record in place, and a reference
    // would then be compared with itself.
    const Mivo::CInfoUser before = *card.EditedRecord();
    CardTables::Get().TakeReads();
    win32ui::testing::ExpectMessageBox(IDNO, "Attention!",
                                       "Do you really want to import rights of this user \"Orlov First9   [9]\"?");
    ClickModal(card, IDC_IMPORT,
               {[](HWND modal)
                {
                    ShownSelection();
                    SelectRow(modal, SOURCE_USER);
                },
                win32ui::testing::ClickControl(IDOK),
                // "No" keeps the dialog open: it is left with Cancel.
                win32ui::testing::EndWith(IDCANCEL)});
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(CardReads(CardTables::Get().TakeReads()), std::vector<std::string>());
    EXPECT_STREQ(card.EditedRecord()->Mode, before.Mode);
    EXPECT_EQ(card.WorkingSecPerm(), card.LoadedSecPerm());
    EXPECT_FALSE(card.IsChanged(nullptr, nullptr));
}

TEST_F(UserCardSelect, ImportTakesOverTheSourcesRightsIntoTheWorkingCopies)
{
    CDlgUser& card = CardOf42();
    CardTables::Get().TakeReads();
    win32ui::testing::ExpectMessageBox(IDYES, "Attention!", "[9]");
    ClickModal(card, IDC_IMPORT,
               {[](HWND modal)
                {
                    ShownSelection();
                    SelectRow(modal, SOURCE_USER);
                },
                win32ui::testing::ClickControl(IDOK)});
    // The news and sending rights are requested without waiting, so both have to be seen in the
    // working copies. Agency AG2 and organization 300 exist only for the source user, so they
    // can't be left over from the fill.
    DeliverUntil(
        [&card]
        { return card.WorkingNewsPerm().NewsPermExist("AG2") && card.WorkingSendMsg().m_traderOrgs.count(300); });

    // The source's tables, each read once for the source; those that wait
    // in the take-over's order (the others the peer may take in any order).
    std::vector<std::string> reads = CardReads(CardTables::Get().TakeReads());
    std::vector<std::string> waiting;
    for (const std::string& read : reads)
        if (read.rfind("TRADE_ROLES", 0) == 0 || read.rfind("MSG_GROUP", 0) == 0 || read.rfind("USER_S", 0) == 0)
            waiting.push_back(read);
    EXPECT_EQ(waiting, (std::vector<std::string>{"TRADE_ROLES USER", "MSG_GROUP USER", "USER_SP USER", "USER_SC USER",
                                                 "USER_ST USER", "USER_SF USER"}));
    std::sort(reads.begin(), reads.end());
    EXPECT_EQ(reads, (std::vector<std::string>{"CLIENTS_OF USER", "MSG_GROUP USER", "TRADE_ROLES USER", "USER_MCP USER",
                                               "USER_MP USER", "USER_NA USER", "USER_SC USER", "USER_SF USER",
                                               "USER_SP USER", "USER_ST USER"}));

    // The record: the source's flags and dates, the edited user's block
    // state ("l" of the blocked source left out).
    const Mivo::CInfoUser& record = *card.EditedRecord();
    EXPECT_EQ(record.UserId, 42);
    // The source's mode is "ral" and user 42's is "rs". The result takes 'r' and 'a' from the
    // source, drops the source's 'l' because user 42 is not blocked, and loses user 42's own 's'.
    EXPECT_STREQ(record.Mode, "ra");
    EXPECT_EQ(record.BeginDate.ToInt64(), SOURCE_BEGIN);
    EXPECT_EQ(record.EndDate.ToInt64(), SOURCE_END);

    // The working copies hold the source's rows, the loaded ones user 42's.
    ASSERT_NE(card.WorkingSecPerm().GetClassPerm(6), nullptr);
    EXPECT_EQ(card.WorkingSecPerm().GetClassPerm(6)->m_perms, "vt");
    // Class 5 belongs to user 42 and is gone from the working copy: the import replaces the rights
    // and does not merge them. It remains in the loaded copy, and that difference is what makes
    // the card count as changed.
    EXPECT_EQ(card.WorkingSecPerm().GetClassPerm(5), nullptr);
    // GetClassPerm can't be called on a const object, while LoadedSecPerm returns a const
    // reference. The cast serves a lookup only.
    ASSERT_NE(const_cast<CInfoUserSecPerm&>(card.LoadedSecPerm()).GetClassPerm(5), nullptr);
    EXPECT_EQ(card.WorkingNewsPerm().m_agencies, (std::set<std::string>{"AG2"}));
    EXPECT_EQ(card.LoadedNewsPerm().m_agencies, (std::set<std::string>{"AG1"}));
    EXPECT_EQ(card.WorkingSendMsg().m_traderOrgs, (std::set<int>{300}));
    EXPECT_EQ(card.WorkingMsgGroup(), "GROUP2");
    EXPECT_TRUE(card.IsChanged(nullptr, nullptr));

    // The save sends the source's class rights as the edited user's (the
    // rights editor shows them), not user 42's own.
    CardTables::Get().TakeModifies();
    EXPECT_EQ(card.OnSave(), 1);
    const std::vector<std::string> modifies = CardTables::Get().TakeModifies();
    const auto rights =
        std::find_if(modifies.begin(), modifies.end(),
                     [](const std::string& line) { return line.rfind("ReplaceTable USER_SP_SF_ST", 0) == 0; });
    ASSERT_NE(rights, modifies.end()) << ::testing::PrintToString(modifies);
    // The letters of a right are sent in alphabetical order: the source's "vt" goes out as "tv",
    // and user 42's "vpb" would appear as "bpv". Searching for the unsorted texts would find
    // neither, and the second check would then pass for the wrong reason.
    EXPECT_NE(rights->find("\"tv\""), std::string::npos) << *rights;
    EXPECT_EQ(rights->find("\"bpv\""), std::string::npos) << *rights;
}
} // namespace
