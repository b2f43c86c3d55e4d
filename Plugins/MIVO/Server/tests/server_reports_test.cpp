// Reports over TCP: a real hestor with the real main database module on a
// seeded database of its own, and an administrator who asks for reports
// through the client connection library. The workbook that arrives is read
// back by openpyxl and converted by LibreOffice, as a user would open it.
// Every wait is bounded.
#include "ReportTestSupport.h"
#include "ServerFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vanmoortest;
using namespace reporttest;

namespace
{
// The output of a command line (standard error included) and its status.
int RunCommand(const std::string& command, std::string& output)
{
    output.clear();
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    return ::pclose(pipe);
}

class ServerReports : public ServerFixture
{
protected:
    ServerReports() : ServerFixture("reports")
    {
        key = crypto_test::MakeClientKey(keys, "key", "ed25519", "");
        settings = keys.File("client.ini");
        keys.Write("client.ini", crypto_test::SettingsText("OpenSSL_Provider", pki, key));
        // 501 reads the messages report; 502 is no administrator.
        AddUser(501, "");
        AddLogin(501, "reader", "pw");
        database.GrantRights(501, {{1, 1}, {118, 1}, {119, 1}, {123, 1}});
        AddUser(502, "");
        AddLogin(502, "plain", "pw");
        AddUser(510, "");
        AddUser(511, "");
        database.Exec("INSERT INTO dbo.MSSG (MSSG_ID, SEND_TIME, DELIV_TIME, MSSG, FLAGS, FROM_USER, TO_USER) VALUES "
                      "(1, '2024-03-05 10:00:00', '2024-03-05 10:00:05', 'Привет & <всем>', 256, 510, 511), "
                      "(2, '2024-03-05 23:59:59', '2024-03-06 00:00:00', 'midnight', 0, 510, 511), "
                      "(3, '2024-03-06 00:00:00', '2024-03-06 00:00:01', 'after', 0, 510, 511)");
        ServerSettings options;
        options.general = "buildxmlreport=1\n";
        StartServer(options);
    }

    std::unique_ptr<Child> LoggedOn(const std::string& login)
    {
        return DispatchClientInEnglish(settings, login, "pw", number);
    }

    WireReply Report(Child& client, const std::string& name, const std::string& params)
    {
        CAlert payload =
            alerttext::Parse("[\"REPORTNAME\" " + alerttext::Quote(name) + "] [\"REPORTPARAMS\" " + params + "]");
        return WireRequest(client, "MIVO", "GetReport", ++number, payload, folder.File("reply.bin"));
    }

    crypto_test::ClientKey key;
    std::string settings;
    int number = 900;
};

TEST_F(ServerReports, AMessagesWorkbookArrivesAndOpens)
{
    auto client = LoggedOn("reader");
    ASSERT_TRUE(client);

    // An unknown report: its name and an empty workbook field.
    WireReply reply = Report(*client, "NOPE", "[]");
    ASSERT_TRUE(reply.arrived);
    EXPECT_EQ(reply.Text(), "1: text \"NOPE\"\n2: alert [1]\n  1: binary \n");
    EXPECT_TRUE(WaitLog("Report NOPE complete"));

    reply = Report(*client, "MESSAGES",
                   "[[\"TYPE\" 1] [\"DAYFROM\" 20240305] [\"DAYTO\" 20240305] "
                   "[\"CURRENT_TIME\" short:2024 short:3 short:5 short:14 short:7 short:9]]");
    ASSERT_TRUE(reply.arrived);
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    CAlert data = std::move(reply.data);
    std::string name;
    CAlert fields;
    data >> name >> fields;
    EXPECT_EQ(name, "MESSAGES");
    int hasData = 0;
    std::string xml;
    std::vector<unsigned char> xlsx;
    fields >> hasData >> xml >> xlsx;
    EXPECT_EQ(hasData, 1);
    // windows-1251 in the XML text, escaped.
    EXPECT_NE(xml.find("<MsgData>\xCF\xF0\xE8\xE2\xE5\xF2 &amp; &lt;\xE2\xF1\xE5\xEC&gt;</MsgData>"), std::string::npos)
        << xml;
    // The last day ends with the midnight after it, that midnight included.
    EXPECT_NE(xml.find("MessageID=\"2\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("MessageID=\"3\""), std::string::npos) << xml;
    ASSERT_FALSE(xlsx.empty());
    const std::string path = folder.File("messages.xlsx");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(xlsx.data()), static_cast<std::streamsize>(xlsx.size()));

    std::string output;
    ASSERT_EQ(RunCommand("PYTHONIOENCODING=utf-8 /usr/bin/python3 '" + std::string(VANMOOR_SOURCE_DIR) +
                             "/tests/report_props.py' '" + path + "'",
                         output),
              0)
        << output;
    EXPECT_NE(output.find("application hestor\n"), std::string::npos) << output;
    EXPECT_NE(output.find("header sheet1 Date of report creation: 05.03.2024 14:07:09 | Report on messages\n"),
              std::string::npos)
        << output;

    // LibreOffice opens it: the message text as it was written.
    ASSERT_EQ(RunCommand("cd '" + folder.Path() + "' && HOME='" + folder.Path() +
                             "' soffice -env:UserInstallation=file://" + folder.Path() +
                             "/lo --headless --convert-to csv:\"Text - txt - csv (StarCalc)\":44,34,76 "
                             "messages.xlsx",
                         output),
              0)
        << output;
    std::ifstream csv(folder.File("messages.csv"));
    std::ostringstream text;
    text << csv.rdbuf();
    EXPECT_NE(text.str().find("Message text,Привет & <всем>"), std::string::npos) << text.str();
}

TEST_F(ServerReports, StatisticsAndStopOrdersOverTheWire)
{
    database.Exec("INSERT INTO dbo.TRANS (TRANS_ID, USER_ID, SERVER_TIME) VALUES (1, 510, '2024-03-05 09:00:00'), "
                  "(2, 510, '2024-03-05 17:30:00'), (3, 511, '2024-03-06 00:00:00'), (4, 511, '2024-03-07 00:00:00')");
    database.Exec("INSERT INTO dbo.STOP_ORDERS (STOP_ORDER_ID, USER_ID, SET_TIME, STATUS, stop_type, SCALE, CO_SCALE, "
                  "STOP_PRICE) VALUES (1, 510, '2024-03-05 10:00:00', 'N', 1, 2, 0, 12345)");
    auto client = LoggedOn("reader");
    ASSERT_TRUE(client);

    // Per day over two days: the workbook travels in the reply.
    WireReply reply = Report(*client, "STAT_TRANS", "[[\"DAYFROM\" 20240305] [\"DAYTO\" 20240306]]");
    ASSERT_TRUE(reply.arrived);
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    ReportReply report(reply.data);
    EXPECT_EQ(report.name, "STAT_TRANS");
    EXPECT_EQ(report.hasData, 1);
    EXPECT_NE(report.xml.find("Total=\"3\""), std::string::npos) << report.xml;
    const std::string sheets = Openpyxl(folder, report.workbook);
    EXPECT_NE(sheets.find("cell A3 s 'Date'\ncell B3 s 'Quantity'\ncell A4 s '2024-03-05'\ncell B4 s '2'\n"
                          "cell A5 s '2024-03-06'\ncell B5 s '1'\ncell A6 s 'Total transactions during period'\n"
                          "cell B6 s '3'\n"),
              std::string::npos)
        << sheets;

    // The stop orders' workbook goes ahead of the reply, whose binary
    // field stays empty.
    reply = Report(*client, "STOP_ORDERS", "[[\"DAYFROM\" 20240305] [\"DAYTO\" 20240305] [\"SUBTYPE\" 8]]");
    ASSERT_TRUE(reply.arrived);
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    report = ReportReply(reply.data);
    EXPECT_EQ(report.hasData, 1);
    EXPECT_TRUE(report.workbook.empty());
    EXPECT_NE(report.xml.find("StopPricePrepared=\"123.45\""), std::string::npos) << report.xml;
    EXPECT_TRUE(WaitLog("Report STOP_ORDERS complete"));
}

TEST_F(ServerReports, RefusedAndMalformedRequestsLeaveTheServerServing)
{
    auto plain = LoggedOn("plain");
    ASSERT_TRUE(plain);
    WireReply reply = Report(*plain, "MESSAGES", "[[\"TYPE\" 1]]");
    ASSERT_TRUE(reply.arrived);
    EXPECT_EQ(reply.Text(), ErrorReply("GetReport", "MESSAGES", 2, "sufficient permission to perform this operation"));

    auto client = LoggedOn("reader");
    ASSERT_TRUE(client);
    // A parameter list that is no list.
    reply = Report(*client, "MESSAGES", "5");
    ASSERT_TRUE(reply.arrived);
    EXPECT_NE(reply.errorFlag, 0) << reply.Text();
    reply = Report(*client, "NOPE", "[]");
    ASSERT_TRUE(reply.arrived);
    EXPECT_EQ(reply.Text(), "1: text \"NOPE\"\n2: alert [1]\n  1: binary \n");
}
} // namespace
