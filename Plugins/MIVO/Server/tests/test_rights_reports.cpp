// The rights reports on a module object of this process and a seeded
// database: which rights each request finds (a table of requests and the
// blocks they list), their XML texts and sheets against golden files, the
// class names by language, the empty form, and the statement texts of SQL
// Server.
#include "CodeList.h"
#include "ReportModuleTest.h"
#include "ReportTestSupport.h"
#include "RightsReports.h"
#include "TMIVODB.h"
#include "TestServerCallbacks.h"
#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vanmoortest;
using namespace reporttest;

namespace
{
// Requests go through a module object that runs over a database seeded row by row, and what comes
// back is compared either as a short digest or as whole text. The fixture's constructor seeds
// people, class permissions and client codes and then calls Start; Report sends one request and
// unpacks the reply, and Blocks reduces its XML to the codes in the order they appear. The
// expected strings depend on the seeded rows, so a changed row must be traced through the case
// tables and the golden files. The last test needs no module and calls the statement builders and
// parsers directly.
constexpr int kPort = 7452;
// Put in front of the parameters of every request, so a reply compared with a golden file does not
// start from the time of the run. The trailing blank separates it from the parameters.
constexpr char kTime[] = "[\"CURRENT_TIME\" short:2024 short:3 short:5 short:14 short:7 short:9] ";

// The blocks of a rights report's XML text in order: "C=<code>" for a
// client, "U=<id>" for a user, then the class codes.
std::string Blocks(const std::string& xml)
{
    // Each start text runs up to the opening quote of its code, so "<User UserID=" and "<UserInfo
    // UserID=" cannot match the same tag. The first three are marked with a prefix, while a class
    // code stands bare.
    const struct
    {
        const char* start;
        const char* prefix;
    } tokens[] = {{"<Client ClientCode=\"", "C="},
                  {"<UserInfo UserID=\"", "U="},
                  {"<User UserID=\"", "U="},
                  {"<Class Code=\"", ""},
                  {"<ClassInfo ClassCode=\"", ""}};
    std::string out;
    // Walks from one "<" to the next, so the digest keeps document order and repeats. A client
    // A12B with user 10 on TQBR gives "C=A12B U=10 TQBR".
    for (std::size_t pos = xml.find('<'); pos != std::string::npos; pos = xml.find('<', pos + 1))
        for (const auto& token : tokens)
            if (xml.compare(pos, std::strlen(token.start), token.start) == 0)
            {
                const std::size_t value = pos + std::strlen(token.start);
                // The value ends at the next quote and is copied without unescaping, which is why
                // a case below expects "Q&apos;1".
                out += (out.empty() ? "" : " ") + std::string(token.prefix) +
                       xml.substr(value, xml.find('"', value) - value);
            }
    return out;
}

// GoogleTest constructs the fixture anew for each TEST_F, so the seeding below runs before every
// test that uses it.
class VanmoorRightsReports : public ReportModuleTest
{
protected:
    VanmoorRightsReports()
    {
        // The "&" and "<2>" in the names, like those in user 12's name, are characters that XML
        // must escape.
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (1, 100, 'Firm & Co'), "
                      "(2, 200, 'Филиал <2>')");
        // 2 reads both reports, 3 holds only the module right; 6 administers
        // the sub-broker of organisation 200. 10-15 hold rights: 12 is
        // blocked, 13 disabled, 14 a service user; 10 and 11 belong to
        // trade-role groups.
        const std::vector<SeededPerson> users = {
            {2, "", 1, "C", "D", "Reader"},    {3, "", 1, "E", "F", "Module"},    {6, "", 2, "K", "L", "Broker"},
            {10, "", 1, "Ann", "M.", "Smith"}, {11, "", 1, "Иван", "", "Петров"}, {12, "al", 2, "Bob", "&", "<Jones>"},
            {13, "", 1, "Gone", "", "Away"},   {14, "", 1, "Svc", "", "Service"}};
        AddPeople(database, users);
        // The group ids link 10 and 11 to the roles seeded further down; without them the role's
        // permissions would not reach these users.
        database.Exec("UPDATE dbo.USERS SET END_DATE = '2025-06-30', GROUP_ID = 50 WHERE USER_ID = 10");
        database.Exec("UPDATE dbo.USERS SET GROUP_ID = 51 WHERE USER_ID = 11");
        database.Exec("UPDATE dbo.USERS SET DISABLED = 'y' WHERE USER_ID = 13");
        database.Exec("UPDATE dbo.USERS SET BEHAVIOR = 1 WHERE USER_ID = 14");
        database.GrantRights(2, {{1, 1}, {120, 1}, {121, 1}});
        database.GrantRights(3, {{1, 1}});
        const std::string brokers = AddSubBrokerAdministrator(database, folder, 6, 200, {1, 120, 121});
        // Class 2 lacks the first name and class 3 the English one, so the language test can see
        // which name stands in for an empty one.
        database.Exec("INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG) VALUES "
                      "(1, 'TQBR', 'Акции', 'Shares & <more>'), (2, 'SPBFUT', '', 'Futures'), "
                      "(3, 'CETS', 'Валюта', '')");
        // Own permissions; roles 9100 (group 50) and 9101 (group 51) hold
        // theirs under the role's id.
        database.Exec("INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES "
                      "(10, 1, 'vSC'), (10, 2, 'vC'), (11, 1, 'vS'), (11, 3, 'vc'), (12, 1, 'C'), (12, 3, 'v'), "
                      "(13, 1, 'vC'), (14, 1, 'vC'), (9100, 1, 'vSC'), (9100, 2, 'vS'), (9101, 2, 'vC')");
        database.Exec("INSERT INTO dbo.USER_TRADEROLEGROUPS (GROUP_ID, ROLE_ID) VALUES (50, 9100), (51, 9101)");
        // A client code is listed only where the same user also has a permission row for the same
        // class. 'X1Z' is there to show up wrongly if the "%" of "X1%" were taken as a wildcard,
        // and 'A12B' of user 13 if disabled users were listed.
        database.Exec("INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE) VALUES "
                      "(10, 1, 'A12B'), (10, 2, 'B12'), (11, 1, 'A12B'), (12, 1, 'x12'), (13, 1, 'A12B'), "
                      "(10, 1, 'X1%'), (11, 1, 'X1Z'), (11, 3, 'Q''1'), (11, 1, 'B12')");
        std::vector<int> ids;
        for (const auto& user : users)
            ids.push_back(user.id);
        Start(kPort, brokers, ids);
    }

    // The return value of GetReport goes out through result, separately from the reply, so a test
    // can check a refusal on its own.
    ReportReply Report(int user, const std::string& name, const std::string& params, bool& result)
    {
        // The same alert carries the request in and the reply out, so it may be unpacked only
        // after GetReport has run.
        CAlert alert = ReportRequestAlert(name, kTime + params);
        result = db.GetReport(alert, user);
        return ReportReply(alert);
    }
};

TEST_F(VanmoorRightsReports, CommonRightsFindTheCodesAsTheyStand)
{
    // A fatal assertion cannot be used in a constructor, so each test of the fixture first checks
    // here that the start succeeded.
    ASSERT_TRUE(initialized);
    // A missing TYPE_CLIENT_CODE compares the whole code, 1 its beginning and 2 any part of it.
    // NEED_CLIENT_RIGHT and NEED_SUBADMIN_RIGHT ask for the letter C or S in the permission with 1
    // and for its absence with 2. With 1 and 2, user 10 drops out on TQBR ('vSC') but stays on
    // SPBFUT ('vC').
    const struct
    {
        int user;
        const char* params;
        const char* blocks;
    } cases[] = {
        // Contains "12": ordered by code, then last name; the disabled user
        // is never listed.
        {2, R"(["CLIENT_CODE" "12"] ["TYPE_CLIENT_CODE" 2])",
         "C=A12B U=10 TQBR U=11 TQBR C=B12 U=10 SPBFUT U=11 TQBR C=x12 U=12 TQBR"},
        {2, R"(["CLIENT_CODE" "A1"] ["TYPE_CLIENT_CODE" 1])", "C=A12B U=10 TQBR U=11 TQBR"},
        // Case-sensitive; "%" and "_" are characters of the code.
        {2, R"(["CLIENT_CODE" "a"] ["TYPE_CLIENT_CODE" 2])", ""},
        {2, R"(["CLIENT_CODE" "X1%"] ["TYPE_CLIENT_CODE" 1])", "C=X1% U=10 TQBR"},
        {2, R"(["CLIENT_CODE" "X1%"])", "C=X1% U=10 TQBR"},
        {2, R"(["CLIENT_CODE" "2_"] ["TYPE_CLIENT_CODE" 2])", ""},
        {2, R"(["CLIENT_CODE" "X1"])", ""},
        // An apostrophe is part of the code, not the end of a literal.
        {2, R"(["CLIENT_CODE" "Q'1"])", "C=Q&apos;1 U=11 CETS"},
        // The client right without the sub-administrator right.
        {2, R"(["CLIENT_CODE" "12"] ["TYPE_CLIENT_CODE" 2] ["NEED_CLIENT_RIGHT" 1] ["NEED_SUBADMIN_RIGHT" 2])",
         "C=B12 U=10 SPBFUT C=x12 U=12 TQBR"},
        {2, R"(["CLIENT_CODE" "12"] ["TYPE_CLIENT_CODE" 2] ["NEED_CLIENT_RIGHT" 2])",
         "C=A12B U=11 TQBR C=B12 U=11 TQBR"},
        // The sub-broker's administrator sees his users only.
        {6, R"(["CLIENT_CODE" "12"] ["TYPE_CLIENT_CODE" 2])", "C=x12 U=12 TQBR"},
    };
    for (const auto& c : cases)
    {
        bool result = false;
        const ReportReply reply = Report(c.user, "COMMON_RIGHTS", c.params, result);
        EXPECT_TRUE(result) << c.params;
        EXPECT_EQ(reply.name, "COMMON_RIGHTS");
        EXPECT_EQ(Blocks(reply.xml), c.blocks) << c.params << "\n" << reply.xml;
        // An empty digest must go with hasData 0, so a report without records is still a
        // successful one.
        EXPECT_EQ(reply.hasData, *c.blocks != '\0' ? 1 : 0) << c.params;
    }

    // A right the requester lacks.
    bool result = true;
    // User 3 may use the module but not this report. result is true beforehand, so only a refusal
    // by GetReport can make it false.
    Report(3, "COMMON_RIGHTS", "", result);
    EXPECT_FALSE(result);
}

TEST_F(VanmoorRightsReports, CommonRightsMatchesItsGoldenTextAndSheet)
{
    ASSERT_TRUE(initialized);
    bool result = false;
    const ReportReply reply = Report(2, "COMMON_RIGHTS", R"(["CLIENT_CODE" "12"] ["TYPE_CLIENT_CODE" 2])", result);
    ASSERT_TRUE(result);
    // The report is in windows-1251, so it is converted before it is compared with the golden
    // text.
    const std::string xml = Utf8(reply.xml);
    EXPECT_EQ(xml, Golden("common_rights.xml", xml));
    const std::string sheet = Openpyxl(folder, reply.workbook);
    EXPECT_EQ(sheet, Golden("common_rights.txt", sheet));
}

TEST_F(VanmoorRightsReports, UserRightsFindTheAskedLetters)
{
    ASSERT_TRUE(initialized);
    // Letters are matched within one row and not across a user's rows. User 10 has SPBFUT as 'vC'
    // of his own and as 'vS' from role 9100, so "S" finds it once and "SC" not at all. The role's
    // 'vSC' on TQBR equals his own row and appears once. With "vc" the 'vc' row of user 11 on CETS
    // falls out, while 'vC', 'vS' and 'v' stay.
    const struct
    {
        int user;
        const char* params;
        const char* blocks;
    } cases[] = {
        // Own and role rows: equal ones merge, differing letters give two
        // rows; without "v" nothing is listed; service and disabled users
        // never.
        {2, "", "U=10 SPBFUT SPBFUT TQBR U=11 CETS SPBFUT TQBR U=12 CETS"},
        {2, R"(["RIGHTS" "vc"])", "U=10 SPBFUT SPBFUT TQBR U=11 SPBFUT TQBR U=12 CETS"},
        {2, R"(["RIGHTS" "S"])", "U=10 SPBFUT TQBR U=11 TQBR"},
        {2, R"(["RIGHTS" "SC"])", "U=10 TQBR"},
        // Class codes as values: blanks around commas, a doubled apostrophe.
        {2, R"(["CLASSES" "'TQBR', 'CE''TS' , 'CETS'"])", "U=10 TQBR U=11 CETS TQBR U=12 CETS"},
        {2, R"(["CLASSES" "'x'') OR (''1''=''1'"])", ""},
        {6, "", "U=12 CETS"},
    };
    for (const auto& c : cases)
    {
        bool result = false;
        const ReportReply reply = Report(c.user, "USER_RIGHTS", c.params, result);
        EXPECT_TRUE(result) << c.params;
        EXPECT_EQ(Blocks(reply.xml), c.blocks) << c.params << "\n" << reply.xml;
    }
}

TEST_F(VanmoorRightsReports, UserRightsInBothLayoutsMatchGoldenFiles)
{
    ASSERT_TRUE(initialized);
    // The locale decides which class names are printed, so it must be set before the report is
    // requested.
    db.SetUserLocale(2, 1049);
    bool result = false;
    // The filters leave three rows: TQBR for 10 and 11, and CETS for 12. SUBTYPE 5 gives the form
    // and 6 the table from the same rows, so a difference between the two sheets is one of layout.
    ReportReply reply =
        Report(2, "USER_RIGHTS", R"(["RIGHTS" "vc"] ["CLASSES" "'TQBR','CETS'"] ["SUBTYPE" 5])", result);
    ASSERT_TRUE(result);
    const std::string xml = Utf8(reply.xml);
    EXPECT_EQ(xml, Golden("user_rights.xml", xml));
    std::string sheet = Openpyxl(folder, reply.workbook);
    EXPECT_EQ(sheet, Golden("user_rights_form.txt", sheet));

    reply = Report(2, "USER_RIGHTS", R"(["RIGHTS" "vc"] ["CLASSES" "'TQBR','CETS'"] ["SUBTYPE" 6])", result);
    sheet = Openpyxl(folder, reply.workbook);
    EXPECT_EQ(sheet, Golden("user_rights_table.txt", sheet));
}

TEST_F(VanmoorRightsReports, ClassNamesFollowTheLanguage)
{
    ASSERT_TRUE(initialized);
    // 1033 takes the English name and 1049 the other one, and each falls back to the other when
    // its own is empty: CETS has no English name, SPBFUT only that one. For 1031 the name stays
    // empty even though both texts exist.
    const struct
    {
        int language;
        const char* code;
        const char* name;
    } cases[] = {
        {1033, "TQBR", "Shares &amp; &lt;more&gt;"},
        {1033, "CETS", "Валюта"},
        {1049, "TQBR", "Акции"},
        {1049, "SPBFUT", "Futures"},
        {1031, "TQBR", ""},
    };
    for (const auto& c : cases)
    {
        db.SetUserLocale(2, c.language);
        bool result = false;
        const ReportReply reply = Report(2, "USER_RIGHTS", "", result);
        const std::string xml = Utf8(reply.xml);
        // The expected names are already escaped, since the search runs over the raw XML text.
        EXPECT_NE(xml.find("<ClassInfo ClassCode=\"" + std::string(c.code) + "\" ClassName=\"" + c.name + "\" />"),
                  std::string::npos)
            << c.language << " " << c.code << "\n"
            << xml;
    }
}

TEST_F(VanmoorRightsReports, EmptyReportsAndReportsWithoutXml)
{
    ASSERT_TRUE(initialized);
    const std::string none = R"(["CLIENT_CODE" "none"])";
    bool result = false;
    ReportReply reply = Report(2, "COMMON_RIGHTS", none, result);
    EXPECT_TRUE(result);
    EXPECT_EQ(reply.hasData, 0);
    // Only what was opened is closed.
    EXPECT_EQ(reply.xml, "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ROOT_COMMON_RIGHTS><Params "
                         "ClientCode=\"none\" ClientCodeType=\"0\" NeedClientRight=\"0\" NeedSubAdminRight=\"0\" />"
                         "<Data></Data></ROOT_COMMON_RIGHTS>");

    // The module object is already running, so the changed replies below show that these settings
    // take effect without a new start.
    folder.Write("hestor.ini", "[General]\nbuildxmlreport=1\nbuildemptyreport=1\n");
    const struct
    {
        const char* name;
        const char* params;
        const char* data;
    } empty[] = {
        {"COMMON_RIGHTS", R"(["CLIENT_CODE" "none"])",
         "<Data><Client><UserInfo><ActiveClasses></ActiveClasses></UserInfo></Client></Data></ROOT_COMMON_RIGHTS>"},
        {"USER_RIGHTS", R"(["CLASSES" "'NONE'"])", "<Data><User><Classes></Classes></User></Data></ROOT_USER_RIGHTS>"},
    };
    for (const auto& e : empty)
    {
        reply = Report(2, e.name, e.params, result);
        // With buildemptyreport on, hasData is 1 although no record was found; the same
        // COMMON_RIGHTS request gave 0 above.
        EXPECT_EQ(reply.hasData, 1) << e.name;
        EXPECT_NE(reply.xml.find(e.data), std::string::npos) << reply.xml;
        EXPECT_NE(Openpyxl(folder, reply.workbook).find("cell A3 s 'There are no records for this period.'"),
                  std::string::npos)
            << e.name;
    }

    // XML output off: the workbook alone carries the report.
    folder.Write("hestor.ini", "[General]\n");
    // The request finds one record. The sheet holds the apostrophe as it is, unlike the XML text,
    // where it is escaped.
    reply = Report(2, "COMMON_RIGHTS", R"(["CLIENT_CODE" "Q'1"])", result);
    EXPECT_EQ(reply.hasData, 1);
    EXPECT_EQ(reply.xml, "");
    const std::string sheet = Openpyxl(folder, reply.workbook);
    EXPECT_NE(sheet.find("cell B3 s \"Q'1\""), std::string::npos) << sheet;
}

TEST(VanmoorRightsStatements, SqlServerTextsAndCodeLists)
{
    // Receives the values to bind, in the order of the "?" marks in the statement.
    std::vector<ReportValue> values;
    const std::set<int> users = {12};
    // With false as the third argument the text has the lock hints and the case-sensitive
    // collation, which the call with true below leaves out of its comparison. The user set adds
    // the IN list, and a null pointer leaves it out.
    EXPECT_EQ(CommonRightsStatement("a%_!b", 2, false, &users, values),
              "SELECT USC.CLIENT_CODE, U.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, "
              "USP.MODE, U.MODE, U.END_DATE, SC.SECURITY_CLASS_CODE, SC.INFO, SC.INFO_ENG FROM dbo.USERS AS U "
              "WITH(NOLOCK) INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID LEFT OUTER JOIN "
              "dbo.USER_SECC_CLIENT AS USC WITH(NOLOCK) ON U.USER_ID = USC.USER_ID INNER JOIN dbo.USER_SECC_PERM AS "
              "USP WITH(NOLOCK) ON U.USER_ID = USP.USER_ID AND USC.SECURITY_CLASS_ID = USP.SECURITY_CLASS_ID INNER "
              "JOIN dbo.SECURITY_CLASS AS SC WITH(NOLOCK) ON USP.SECURITY_CLASS_ID = SC.SECURITY_CLASS_ID WHERE "
              "U.DISABLED = 'n' and USC.CLIENT_CODE COLLATE cyrillic_general_cs_as LIKE ? ESCAPE '!' AND U.USER_ID "
              "IN (?) ORDER BY USC.CLIENT_CODE COLLATE cyrillic_general_cs_as, P.PERSON_LAST_NAME, "
              "P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, U.USER_ID");
    // One value is the pattern and the other the user id 12. The assertion is fatal because the
    // next line indexes the vector.
    ASSERT_EQ(values.size(), 2u);
    // "!" is put before "%", "_" and "!" itself, so that LIKE reads them as plain characters. The
    // outer "%" signs are the real wildcards of a search for any part.
    EXPECT_EQ(values[0].text, "%a!%!_!!b%");
    values.clear();
    // Equality has no wildcards, so the code is bound unescaped: "a%" stays "a%".
    const std::string equal = CommonRightsStatement("a%", 0, true, nullptr, values);
    EXPECT_NE(equal.find("WHERE U.DISABLED = 'n' and USC.CLIENT_CODE = ? ORDER BY USC.CLIENT_CODE, "),
              std::string::npos)
        << equal;
    EXPECT_EQ(values[0].text, "a%");

    values.clear();
    const std::string both = UserRightsStatement({"A", "B"}, &users, values);
    // Both halves of the UNION carry the same conditions, so their values are bound twice: two
    // codes and one user make three, and twice that is six.
    EXPECT_EQ(values.size(), 6u);
    EXPECT_NE(both.find("WHERE COALESCE(U.BEHAVIOR, 0) = 0 AND SC.SECURITY_CLASS_CODE IN (?, ?) AND U.USER_ID IN (?) "
                        "UNION SELECT"),
              std::string::npos)
        << both;
    EXPECT_NE(both.find(" UNION SELECT USP.MODE"), std::string::npos);

    // A comma inside quotes belongs to the code, and a doubled quote stands for one. Codes without
    // quotes are accepted with their blanks trimmed. Nothing between two commas gives no code, but
    // '' gives one empty code, and a missing end quote lets the code run to the end.
    const struct
    {
        const char* list;
        std::vector<std::string> codes;
    } lists[] = {
        {"", {}},
        {"'A'", {"A"}},
        {" 'A' , 'B''C','D,E' ", {"A", "B'C", "D,E"}},
        {"A, B ,,'C'", {"A", "B", "C"}},
        {"'unterminated", {"unterminated"}},
        {"''", {""}},
    };
    for (const auto& l : lists)
        EXPECT_EQ(QuotedCodes(l.list), l.codes) << l.list;

    // The permission must contain a lower-case "v", whatever is asked: "SC" and "Vs" fail even
    // with no letters requested. Each capital asked for must be present, so 'vS' fails for "SC".
    // Asking for "vc" turns away 'vc' and keeps 'vC'.
    const struct
    {
        const char* permission;
        const char* rights;
        bool wanted;
    } letters[] = {{"v", "", true},     {"SC", "", false},   {"vc", "vc", false}, {"vC", "vc", true},
                   {"vS", "SC", false}, {"vSC", "SC", true}, {"Vs", "", false}};
    for (const auto& l : letters)
        EXPECT_EQ(UserRightsRowWanted(l.permission, l.rights), l.wanted) << l.permission << " " << l.rights;
}
} // namespace
