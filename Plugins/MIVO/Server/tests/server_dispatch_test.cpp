// Dispatch over TCP: a real hestor with the real main database module on a
// seeded database of its own, and clients that connect through the client
// connection library (one client process each) on 127.0.0.1. The replies
// to unknown functions and tables come in the language the user's Init
// asked for, Russian before any Init; "GetOptions" answers the options of
// the section asked for. Every wait is bounded.
#include "ServerFixture.h"

#include <gtest/gtest.h>

using namespace vanmoortest;

namespace
{
// windows-1251 texts of the replies.
const char kUnknownRequestRu[] =
    "\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9 \xF2\xE8\xEF \xE7\xE0\xEF\xF0\xEE\xF1\xE0";
const char kUnknownCatalogRu[] = "\xC7\xE0\xEF\xF0\xEE\xF8\xE5\xED \xED\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9 "
                                 "\xF2\xE8\xEF \xF1\xEF\xF0\xE0\xE2\xEE\xF7\xED\xE8\xEA\xE0";

class ServerDispatch : public ServerFixture
{
protected:
    ServerDispatch() : ServerFixture("dispatch")
    {
        AddUser(301, "q");
        AddLogin(301, "admin", "pw-admin");
        AddUser(302, "");
        AddLogin(302, "clerk", "pw-clerk");
        AddUser(303, "");
        AddUser(304, "");
        // Four users in the index: above the threshold of two sections,
        // below the one of the third.
        ServerSettings options;
        options.instance = "[MivoOptions]\nPageSize=2\nUsersCountThreshold=3\nTitle=Main desk\n"
                           "[Wide]\nPageSize=10\nUsersCountThreshold=3\n"
                           "[Small]\nPageSize=2\nUsersCountThreshold=100\nClientCodeDelimiter=\n";
        StartServer(options);
    }

    // A client logged on with the password, or null after a failure.
    std::unique_ptr<Child> LoggedOn(const std::string& user, const std::string& password)
    {
        return ServerFixture::LoggedOn("vanmoor_dispatch_client", user, password);
    }

    WireReply Request(Child& client, const std::string& function, const std::string& payload)
    {
        return WireRequest(client, "MIVO", function, ++number, alerttext::Parse(payload));
    }

    // The client's Init in the language; the version check and status.
    std::string Init(Child& client, int language)
    {
        const std::string version = ProjectVersion3();
        const WireReply reply = Request(client, "Init",
                                        alerttext::Quote(version) + " " + std::to_string(language) + " [[\"korrin\" " +
                                            alerttext::Quote(version) + " \"test\"]]");
        Fields fields(reply.data);
        const int check = fields.Int();
        const int status = fields.Int();
        return std::to_string(reply.errorFlag) + " " + std::to_string(check) + " " + std::to_string(status);
    }

    int number = 500;
};

TEST_F(ServerDispatch, UnknownFunctionsAndTablesInTheUsersLanguage)
{
    auto admin = LoggedOn("admin", "pw-admin");
    ASSERT_TRUE(admin);
    // No Init yet: the user has no language, and is answered in Russian.
    WireReply reply = Request(*admin, "Nope", "");
    ASSERT_TRUE(reply.arrived) << admin->Transcript();
    EXPECT_EQ(reply.Text(), ErrorReply("Nope", "", 8, kUnknownRequestRu));

    auto clerk = LoggedOn("clerk", "pw-clerk");
    ASSERT_TRUE(clerk);
    EXPECT_EQ(Init(*admin, 1033), "0 1 1");
    EXPECT_EQ(Init(*clerk, 1049), "0 1 1");

    const struct
    {
        Child* client;
        const char* function;
        const char* payload;
        std::string expected;
    } cases[] = {
        {admin.get(), "Nope", "", ErrorReply("Nope", "", 8, "Unknown type of request")},
        {admin.get(), "ReplaceTable", R"(["TABLENAME" "MARKETS"])",
         ErrorReply("ReplaceTable", "MARKETS", 1005, "Requested catalog type is unknown")},
        {admin.get(), "gettable", R"(["TABLENAME" "markets"])",
         ErrorReply("GetTable", "markets", 1005, "Requested catalog type is unknown")},
        {clerk.get(), "Nope", "", ErrorReply("Nope", "", 8, kUnknownRequestRu)},
        {clerk.get(), "ReplaceTable", R"(["TABLENAME" "MARKETS"])",
         ErrorReply("ReplaceTable", "MARKETS", 1005, kUnknownCatalogRu)},
    };
    for (const auto& c : cases)
    {
        const int sent = number + 1;
        reply = Request(*c.client, c.function, c.payload);
        ASSERT_TRUE(reply.arrived) << c.function << "\n" << c.client->Transcript();
        // The envelope comes back as it went, marked as an error.
        EXPECT_EQ(reply.target, "MIVO");
        EXPECT_EQ(reply.function, c.function);
        EXPECT_EQ(reply.number, sent);
        EXPECT_EQ(reply.errorFlag, 1) << c.function;
        EXPECT_EQ(reply.Text(), c.expected) << c.function;
    }

    // The language lives as long as the connection: a new one of the
    // same user starts in Russian again.
    admin->Send("quit");
    EXPECT_EQ(admin->Wait(), 0);
    // Wait for the log-out before the same user connects again.
    EXPECT_TRUE(WaitQuery("SELECT count(*) FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_LOGOUT' AND "
                          "user_uid = 301",
                          "1"))
        << Logs();
    auto again = LoggedOn("admin", "pw-admin");
    ASSERT_TRUE(again);
    EXPECT_EQ(Request(*again, "Nope", "").Text(), ErrorReply("Nope", "", 8, kUnknownRequestRu));
}

TEST_F(ServerDispatch, GetOptionsAnswersTheSectionWithThePageSizeRule)
{
    auto admin = LoggedOn("admin", "pw-admin");
    ASSERT_TRUE(admin);
    auto clerk = LoggedOn("clerk", "pw-clerk");
    ASSERT_TRUE(clerk);
    // Four users in the index. Above the threshold the page size is the
    // setting, at most the threshold; at or below it, the threshold.
    const struct
    {
        Child* client;
        const char* section;
        const char* pageSize;
        const char* delimiter;
        const char* title;
        bool admin;
    } cases[] = {
        {admin.get(), "MivoOptions", "2", ",", "Main desk", true},
        {clerk.get(), "MivoOptions", "2", ",", "Main desk", false},
        {clerk.get(), "Wide", "3", ",", "", false},
        {clerk.get(), "Small", "100", ",", "", false},
        {clerk.get(), "NoSuchSection", "10000", ",", "", false},
    };
    for (const auto& c : cases)
    {
        const WireReply reply = Request(*c.client, "GetOptions", alerttext::Quote(c.section));
        ASSERT_TRUE(reply.arrived) << c.section;
        EXPECT_EQ(reply.errorFlag, 0) << c.section << "\n" << reply.Text();
        Fields fields(reply.data);
        EXPECT_EQ(fields.Text(), c.section);
        const auto pairs = Pairs(fields.Nested());
        ASSERT_EQ(pairs.count("PageSize"), 1u) << reply.Text();
        EXPECT_EQ(pairs.find("PageSize")->second, c.pageSize) << c.section;
        EXPECT_EQ(pairs.find("ClientCodeDelimiter")->second, c.delimiter) << c.section;
        EXPECT_EQ(pairs.find("VLKVersion")->second, "2") << c.section;
        EXPECT_EQ(pairs.find("Title")->second, c.title) << c.section;
        EXPECT_EQ(pairs.count("Admin"), c.admin ? 1u : 0u) << c.section;
    }
}
} // namespace
