// The start-up exchange over the real connection library, against its test
// peer answering from a script: Init refusals, the options reply, the
// sub-broker data and the user-rights commands.
#include "tests/KorrinTestSupport.h"
#include "common/tests/OwnRoleReply.h"
#include "common/tests/ScriptedPeer.h"

#include "common/pickers/DlgPaginator.h"

#include "velcore/helpers/TarvelException.h"
#include "velcore/rights/MyRolePerms.h"

#include <gtest/gtest.h>

#include <mutex>
#include <typeinfo>

using namespace korrin_test;
using Library::Utils::CBannedIpAddressExeption;
using Library::Utils::CTarvelException;

namespace
{
// The refusal cases need this code among the recorded notices, and the admitted start must not
// have it.
constexpr int NOTIFY_UNLOAD = 9;

// Each name and value travel as one nested alert, so a list of pairs has one field per pair. Init
// parameters, options and the firms of the sub-broker reply share this shape.
CAlert Pair(const std::string& name, const std::string& value)
{
    CAlert pair;
    pair << name << value;
    return pair;
}

// A CommandOnTable answer: the modify-reply fields, then the data.
CAlert ModifyReplyBody(const std::string& table, const CAlert& data)
{
    // The data goes last, as one nested alert, so its own fields can't be confused with the six
    // before it.
    CAlert body;
    body << table << 1 << ""
         << "" << -1 << -1 << data;
    return body;
}

// The rows of the own-role table "MY_ROLE" as the server sends them.
std::mutex g_ownRoleLock;
// Lives as long as the test program, so rows set by one test are still there for the next. A test
// that scripts GetTable has to set its rows first.
std::vector<std::string> g_ownRole;

// The rows are read when a request arrives, not when the script is built. That lets a test swap
// the rights on a live connection, as SubbrokerDataAndClientCodes does.
parlink_test::ScriptedAnswer OwnRoleAnswer()
{
    return [](const std::string& target, std::int32_t number, CAlert&)
    {
        std::lock_guard<std::mutex> lock(g_ownRoleLock);
        return OwnRoleReply(target, number, g_ownRole);
    };
}

class KorrinStartupPeer : public KorrinModelTest
{
protected:
    // Undoes Connect in reverse. Tests that loop over cases have closed the peer themselves by
    // then, so Close runs here a second time.
    void TearDown() override
    {
        PushedAlerts::Uninstall();
        m_peer.Close();
        KorrinModelTest::TearDown();
    }

    // A failing ASSERT_TRUE leaves only this helper, so Install is skipped but the calling test
    // still runs on.
    void Connect(std::map<std::string, parlink_test::ScriptedAnswer> script)
    {
        ASSERT_TRUE(m_peer.Connect(std::move(script)));
        PushedAlerts::Install();
    }

    // The Init outcome: "handle", "null" or the exception's class and text.
    std::string InitOutcome(TestMivo& plugin)
    {
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = RecordingProgram();
        _MODULE module;
        module.programHandle = 77;
        // Handlers are tried in order, so the narrower class stands first. The "banned: " prefix
        // shows which class was thrown, which the text alone would not. Any other exception type
        // passes through and fails the test.
        try
        {
            return plugin.Init(&out, &program, &module, nullptr, false) ? "handle" : "null";
        }
        catch (const CBannedIpAddressExeption& error)
        {
            return std::string("banned: ") + error.what();
        }
        catch (const CTarvelException& error)
        {
            return error.what();
        }
    }

    // The rights of the administrator, from a scripted own-role reply.
    static void SetOwnRole(std::vector<std::string> rows)
    {
        // This only stages the rows; nothing is asked of the peer until someone requests the
        // own-role table.
        std::lock_guard<std::mutex> lock(g_ownRoleLock);
        g_ownRole = std::move(rows);
    }

    // Needs a connected peer whose script answers GetTable. The rows must be in place before
    // RequestServer, because the answer reads them while that request is served.
    static void SetOwnRights(std::vector<std::string> rows)
    {
        SetOwnRole(std::move(rows));
        MyRolePerms::Instance().RequestServer();
    }

    ScriptedPeer m_peer{"korrin-peer"};
};

struct InitCase
{
    // With 0 the refusal is about versions, even though those cases carry status 1.
    int versionAccepted;
    // Status 1 admits. 2, 3 and 4 have texts of their own, and 9 stands for a code without one, so
    // the message quotes the number.
    int status;
    // Among the expected texts it shows only for status 2, as UID=17.
    int user;
    std::vector<std::pair<std::string, std::string>> parameters;
    // The text InitOutcome should give. The admitted case leaves it empty and compares with
    // "handle" itself.
    std::string expected;
};

// The lambda holds a copy of the case, so the answer doesn't depend on how long the caller's
// object lives.
parlink_test::ScriptedAnswer InitAnswer(const InitCase& c)
{
    return [c](const std::string& target, std::int32_t number, CAlert&)
    {
        CAlert body;
        body << c.versionAccepted << c.status << c.user << "admin"
             << "1.3" << 0;
        CAlert list;
        for (const auto& [name, value] : c.parameters)
            list << Pair(name, value);
        // Appended even when the case has no parameters, so the body has seven fields in every
        // case.
        body << list;
        // The error flag stays 0 for refusals too: the refusal is told by the body, not by a
        // failed request.
        return Reply(target, "Init", number, 0, body);
    };
}
} // namespace

TEST_F(KorrinStartupPeer, InitRefusalsUnloadThePlugin)
{
    // The last three cases are measured against the versions set in the loop, executable 1.2 and
    // module 7.7.7. The first of them differs only in the executable (1.3), so it gives one
    // sentence; the next differs in both, so two sentences are joined by ";" and a line break. The
    // last one sends neither INIT_FORMAT_VERSION nor MODULE_VERSION: the wording changes to
    // "previous version" with nothing after it, and the equal executable version 1.2 adds no
    // sentence.
    const InitCase cases[] = {
        {1, 2, 17, {}, "The user with the specified identifier is already working in the system (UID=17)"},
        {1, 3, 5, {}, "No connection to the database"},
        {1,
         4,
         5,
         {{"USERS_IP_ADDRESS", "10.0.0.5"}},
         "banned: Access to MivoAdministrator from 10.0.0.5 is prohibited"},
        {1, 9, 5, {}, "The server returned error code 9."},
        {0,
         1,
         5,
         {{"INIT_FORMAT_VERSION", "1"}, {"MODULE_VERSION", "7.7.7"}, {"EXECUTABLE_VERSION", "1.3"}},
         "Tarvel.exe version 1.2 is not supported by server hestor.exe version 1.3"},
        {0,
         1,
         5,
         {{"INIT_FORMAT_VERSION", "1"},
          {"MODULE_VERSION", "7.7.8"},
          {"MODULE_NAME", "libvanmoor.so"},
          {"EXECUTABLE_VERSION", "1.3"}},
         "Module version 7.7.7 is not supported by server module libvanmoor.so version 7.7.8;\n"
         "Tarvel.exe version 1.2 is not supported by server hestor.exe version 1.3"},
        {0,
         1,
         5,
         {{"MODULE_NAME", "libvanmoor.so"}, {"EXECUTABLE_VERSION", "1.2"}},
         "Module version 7.7.7 is not supported by server module libvanmoor.so previous version "},
    };
    for (const InitCase& c : cases)
    {
        // The notices outlast a single case. Without clearing them, the unload notice of one case
        // would satisfy the check of the next.
        Notices().clear();
        Connect({{"Init", InitAnswer(c)}});
        TestMivo plugin;
        // Both versions must be set before Init, since the refusal texts quote them.
        plugin.exeVersion = "1.2";
        plugin.moduleVersion = "7.7.7";
        EXPECT_EQ(InitOutcome(plugin), c.expected);
        EXPECT_TRUE(WasNoticed(NOTIFY_UNLOAD)) << c.expected;
        // The Init answer is part of the script given to Connect, so each case needs a new
        // connection.
        m_peer.Close();
    }
}

TEST_F(KorrinStartupPeer, InitAdmitsAndAppliesTheOwnRights)
{
    const InitCase admitted{1, 1, 5, {{"INIT_FORMAT_VERSION", "1"}}, ""};
    Connect({{"Init", InitAnswer(admitted)},
             {"GetTable", OwnRoleAnswer()},
             {"CheckBase", korrin_test::CheckBaseAnswer(0)}});
    // SetOwnRole rather than SetOwnRights: the rows are only staged, so the request for them has
    // to come from Init. "1=1" then shows as CanRead(1) and "117=0" as a refused CanRead(117).
    SetOwnRole({"1=1", "117=0", "2=1", "137=1"});
    TestMivo plugin;
    // The script answers the dealer-library module's Init as well, with both
    // flags set; the editor command would follow right 2, but no settings
    // editor sits beside this plug-in, so it stays denied.
    EXPECT_EQ(InitOutcome(plugin), "handle");
    EXPECT_FALSE(plugin.IsCommandEnabled(40066));
    EXPECT_TRUE(MyRolePerms::Instance().CanRead(1));
    EXPECT_FALSE(MyRolePerms::Instance().CanRead(117));
    EXPECT_FALSE(WasNoticed(NOTIFY_UNLOAD));
    EXPECT_TRUE(WasNoticed(11)) << "the program is told who logged on";
    EXPECT_TRUE(WasNoticed(12)) << "and given the rights";
}

namespace
{
// What a case's options don't name is expected at its default: page size 10000, the warning on,
// delimiter '/', no message box.
struct OptionsCase
{
    std::vector<std::pair<std::string, std::string>> options;
    int pageSize;
    bool warn;
    char delimiter;
    bool vlkMessage;
};

// Name and options are copied into the answer, but seen is kept as a pointer. The string behind it
// must live for as long as requests can arrive.
parlink_test::ScriptedAnswer OptionsAnswer(std::string name, std::vector<std::pair<std::string, std::string>> options,
                                           std::string* seen)
{
    return [=](const std::string& target, std::int32_t number, CAlert& data)
    {
        // Reads the options name the plug-in asked for; with a null pointer the request is left
        // unread.
        if (seen != nullptr)
            data >> *seen;
        CAlert list;
        for (const auto& [key, value] : options)
            list << Pair(key, value);
        CAlert body;
        // The name goes before the list because the plug-in applies a reply only under the name it
        // expects, as OptionsUnderAnotherNameChangeNothing shows.
        body << name << list;
        return Reply(target, "GetOptions", number, 0, body);
    };
}
} // namespace

TEST_F(KorrinStartupPeer, OptionsReply)
{
    // A page size of 0, "x" or -5 becomes 1, not the default 10000. An empty delimiter is a value
    // too and gives '\0', not '/'. For the template warning "2" turns it off and "1" leaves it on.
    // VLKFeatures without VLKVersion 2 brings up the message box; with it there is none.
    const OptionsCase cases[] = {
        {{{"PageSize", "250"}, {"ClientCodeDelimiter", "_"}, {"Title", "Main"}}, 250, true, '_', false},
        {{{"PageSize", "0"}}, 1, true, '/', false},
        {{{"PageSize", "x"}}, 1, true, '/', false},
        {{{"PageSize", "-5"}}, 1, true, '/', false},
        {{{"WarningOnManagerTemplate", "2"}}, 10000, false, '/', false},
        {{{"WarningOnManagerTemplate", "1"}, {"ClientCodeDelimiter", ""}}, 10000, true, '\0', false},
        {{{"VLKFeatures", "1"}}, 10000, true, '/', true},
        {{{"VLKFeatures", "1"}, {"VLKVersion", "2"}}, 10000, true, '/', false},
    };
    for (const OptionsCase& c : cases)
    {
        std::string seen;
        Connect({{"GetOptions", OptionsAnswer("MivoOptions", c.options, &seen)}});
        // A new plug-in for each case, because a page size stays when a later reply doesn't name
        // it. The 250 of the first case would otherwise show up where 10000 is expected.
        TestMivo plugin;
        if (c.vlkMessage)
            win32ui::testing::ExpectMessageBox(IDOK, "Error", "This version of VLK-Dealing isn't supported");
        plugin.GetOptions();
        EXPECT_EQ(seen, "MivoOptions");
        EXPECT_EQ(plugin.GetPageSize(), c.pageSize);
        EXPECT_EQ(plugin.WarnOnManagerTemplate(), c.warn);
        EXPECT_EQ(plugin.GetClientCodeDelimiter(), c.delimiter);
        // An answer still queued here would mean that the expected message box never came up.
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
        m_peer.Close();
    }
}

// The features read the options through the plug-in's services: what the
// options reply set, and the pickers' paginator the page size of the
// registered plug-in (its own default without one).
TEST_F(KorrinStartupPeer, FeaturesReadTheOptionsThroughTheServices)
{
    Connect({{"GetOptions",
              OptionsAnswer(
                  "MivoOptions",
                  {{"PageSize", "250"}, {"VLKFeatures", "1"}, {"VLKVersion", "2"}, {"CryptoProServerStorage", "1"}},
                  nullptr)}});
    TestMivo plugin;
    // Taken once, before the reply, and read again after it: the services must answer from the
    // plug-in's current state, not from values copied earlier.
    const korrin::Services& services = plugin;
    EXPECT_EQ(services.GetPageSize(), 10000);
    EXPECT_FALSE(services.IsVlkVersion2());
    EXPECT_FALSE(services.CryptoStorageOnServer());
    plugin.GetOptions();
    EXPECT_EQ(services.GetPageSize(), 250);
    EXPECT_TRUE(services.IsVlkVersion2());
    EXPECT_TRUE(services.CryptoStorageOnServer());

    // The registration is global and this plug-in is local, so the former one is put back at the
    // end. Keep the checks in between as EXPECT: a failing ASSERT would leave the test before the
    // restore.
    CPluginMivo* before = ThePlugin();
    SetThePlugin(&plugin);
    EXPECT_EQ(CDlgPaginator::GetPageSize(), 250u);
    SetThePlugin(nullptr);
    EXPECT_EQ(CDlgPaginator::GetPageSize(), 10000u);
    SetThePlugin(before);
}

TEST_F(KorrinStartupPeer, OptionsUnderAnotherNameChangeNothing)
{
    // Each value differs from its default, so applying any of them would fail a check below, for
    // instance a page size of 3 instead of 10000.
    Connect({{"GetOptions", OptionsAnswer("Other", {{"PageSize", "3"}, {"Title", "T"}, {"MainFORTS", "F"}}, nullptr)}});
    TestMivo plugin;
    plugin.GetOptions();
    EXPECT_EQ(plugin.GetPageSize(), 10000);
    EXPECT_EQ(plugin.OptionsTitle(), "");
    EXPECT_EQ(plugin.GetMainFortsId(), "");
}

// The windows read the options through the plug-in's services: the values
// the last options reply gave, the defaults before one.
TEST_F(KorrinStartupPeer, TheServicesAnswerTheOptionsOfTheReply)
{
    // VLKVersion 2 has to go with VLKFeatures here. Without it the message about an unsupported
    // version would come up, and this test queues no answer for one.
    Connect({{"GetOptions", OptionsAnswer("MivoOptions",
                                          {{"PageSize", "250"},
                                           {"ClientCodeDelimiter", "_"},
                                           {"VLKFeatures", "1"},
                                           {"VLKVersion", "2"},
                                           {"WarningOnManagerTemplate", "2"},
                                           {"CanEditMoreUserRights", "101,102"},
                                           {"min_password_length", "12"}},
                                          nullptr)}});
    TestMivo plugin;
    korrin::Services& services = plugin;
    EXPECT_EQ(services.GetPageSize(), 10000);
    EXPECT_EQ(services.GetMinPasswordLength(), 8);
    EXPECT_TRUE(services.WarnOnManagerTemplate());
    plugin.GetOptions();
    EXPECT_EQ(services.GetPageSize(), 250);
    EXPECT_EQ(services.GetClientCodeDelimiter(), '_');
    EXPECT_TRUE(services.VlkFeatures());
    EXPECT_TRUE(services.IsVlkVersion2());
    EXPECT_FALSE(services.WarnOnManagerTemplate());
    // The list comes back as the text that was sent, not split into ids.
    EXPECT_EQ(services.GetMoreRightsEditors(), "101,102");
    EXPECT_EQ(services.GetMinPasswordLength(), 12);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    // The core's lists the features add their dialogs and reports to are
    // the plug-in's own.
    EXPECT_EQ(&services.PluginBase(), static_cast<CPluginZNT*>(&plugin));
}

TEST_F(KorrinStartupPeer, ResetFieldsGoBackAndOthersStay)
{
    // The second reply names none of these five. Page size and rights editors keep their values,
    // while MainFORTS, the title and the certificate storage switch fall back to their defaults.
    std::vector<std::pair<std::string, std::string>> first = {{"PageSize", "20"},
                                                              {"MainFORTS", "F1"},
                                                              {"Title", "T"},
                                                              {"CryptoProServerStorage", "1"},
                                                              {"CanEditMoreUserRights", "101,102"}};
    std::vector<std::pair<std::string, std::string>> second = {{"ClientCodeDelimiter", "-"}};
    // Counts the options requests: the first is answered with first, every later one with second.
    int round = 0;
    Connect({{"GetOptions", [&](const std::string& target, std::int32_t number, CAlert& data)
              { return OptionsAnswer("MivoOptions", round++ == 0 ? first : second, nullptr)(target, number, data); }}});
    TestMivo plugin;
    plugin.GetOptions();
    EXPECT_EQ(plugin.GetMainFortsId(), "F1");
    EXPECT_TRUE(plugin.CryptoStorageOnServer());
    plugin.GetOptions();
    EXPECT_EQ(plugin.GetPageSize(), 20);
    EXPECT_EQ(plugin.GetMoreRightsEditors(), "101,102");
    EXPECT_EQ(plugin.GetMainFortsId(), "");
    EXPECT_EQ(plugin.OptionsTitle(), "");
    EXPECT_FALSE(plugin.CryptoStorageOnServer());
    EXPECT_EQ(plugin.GetClientCodeDelimiter(), '-');
}

TEST_F(KorrinStartupPeer, SubbrokerDataAndClientCodes)
{
    // One text per nested alert of the request, with each string in brackets. An alert holding a
    // single empty string gives "[]", one without strings would give an empty text.
    std::vector<std::string> parts;
    std::mutex partsLock;
    // The same key comes twice in one reply. Both entries together must lead to a single
    // sub-broker request, which the count of pushed alerts checks below.
    Connect({{"GetOptions",
              OptionsAnswer("MivoOptions", {{"SubBroker", "SubBroker_1"}, {"SubBroker", "SubBroker_2"}}, nullptr)},
             {"GetTable", OwnRoleAnswer()},
             {"CommandOnTable", [&](const std::string& target, std::int32_t number, CAlert& data)
              {
                  {
                      std::lock_guard<std::mutex> lock(partsLock);
                      // The field type is tested before each read, so the loop stops at the end of
                      // the request or at the first field that is no alert.
                      while (data.get_field_type() == CAlert::FT_ALERT)
                      {
                          CAlert part;
                          data >> part;
                          std::string text;
                          while (part.get_field_type() == CAlert::FT_STRING)
                          {
                              std::string piece;
                              part >> piece;
                              text += "[" + piece + "]";
                          }
                          parts.push_back(text);
                      }
                  }
                  CAlert pairs;
                  pairs << Pair("F1", "Firm one") << Pair("F2", "Second firm");
                  CAlert group;
                  group << 2 << pairs;
                  CAlert result;
                  // The three strings are matched in different ways: "PRE" as a prefix followed by
                  // a separator, "Z9" as a whole code, and the third as comma-separated ranges
                  // with both ends written out. The group after them holds the firms that
                  // FindSubbrokerCodes searches.
                  result << "PRE"
                         << "Z9"
                         << "ABC/001-ABC/100,ABC/7-ABC/7" << group;
                  return Reply(target, "CommandOnTable", number, 0, ModifyReplyBody("SUBBROKERS", result));
              }}});
    // The sub-broker right must be there before the first check. It is what makes
    // IsClientCodeAllowed refuse everything until the reply is in; an administrator without it may
    // use any code.
    SetOwnRights({"SubBroker=1"});
    ASSERT_TRUE(MyRolePerms::Instance().IsSubbroker());
    TestMivo plugin;
    // The marker shows that a search without data leaves the vector alone. A successful search
    // replaces the contents: the later one for "Second" leaves F2 only.
    std::vector<std::string> found{"untouched"};
    EXPECT_FALSE(plugin.FindSubbrokerCodes(found, "firm"));
    EXPECT_EQ(found, std::vector<std::string>{"untouched"});
    EXPECT_FALSE(plugin.IsClientCodeAllowed("PRE/1")) << "nothing is allowed before the reply";

    plugin.GetOptions();
    // The reply doesn't come back from GetOptions but as a pushed alert. The test takes the
    // program's part and hands it to ParseAlert; only then are the codes and firms known.
    const std::vector<std::string> pushed = PushedAlerts::Take(1);
    ASSERT_EQ(pushed.size(), 1u) << "one sub-broker request per options reply";
    EXPECT_TRUE(plugin.ParseAlert(const_cast<char*>(pushed[0].data()), static_cast<int>(pushed[0].size()), nullptr));
    {
        std::lock_guard<std::mutex> lock(partsLock);
        EXPECT_EQ(parts, (std::vector<std::string>{"[TABLENAME][SUBBROKERS]", "[COMMAND][READ]", "[]"}));
    }
    // "PRE" alone has no separator after it and "PRED/1" goes on with a letter, so both fail.
    // ABC/050 lies within 001 to 100 and ABC/101 beyond it. "ABC_050" fails because the ranges are
    // written with '/', although the prefix accepts '_' as well.
    const std::pair<const char*, bool> codes[] = {
        {"PRE/1", true},    {"PRE_X", true},    {"PRED/1", false}, {"PRE", false},     {"Z9", true}, {"ABC/050", true},
        {"ABC/101", false}, {"ABC_050", false}, {"ABC/7", true},   {"XYZ/050", false}, {"", false}};
    for (const auto& [code, allowed] : codes)
        EXPECT_EQ(plugin.IsClientCodeAllowed(code), allowed) << code;
    // The text may stand anywhere in the firm's name: "irm" is in both "Firm one" and "Second
    // firm". It leaves out the first letter, so the result doesn't hang on upper or lower case.
    EXPECT_TRUE(plugin.FindSubbrokerCodes(found, "irm"));
    EXPECT_EQ(found, (std::vector<std::string>{"F1", "F2"}));
    EXPECT_TRUE(plugin.FindSubbrokerCodes(found, "Second"));
    EXPECT_EQ(found, std::vector<std::string>{"F2"});

    // New rights count at once, without another options request: XYZ/050 was refused just above.
    SetOwnRights({"1=1"});
    EXPECT_TRUE(plugin.IsClientCodeAllowed("XYZ/050")) << "an administrator who is no sub-broker may use any code";
}

TEST_F(KorrinStartupPeer, UserRightsCommands)
{
    // Every command that reaches the peer, in order of arrival, so the end of the test can also
    // prove which calls sent nothing.
    std::vector<std::pair<std::string, int>> asked;
    std::mutex askedLock;
    Connect({{"CommandOnTable", [&](const std::string& target, std::int32_t number, CAlert& data)
              {
                  CAlert table;
                  CAlert word;
                  CAlert pair;
                  // The command sits two levels down: the third alert holds a key and a payload,
                  // and the payload starts with the command and the user. The earlier fields are
                  // read only to get past them.
                  data >> table >> word >> pair;
                  std::string key;
                  CAlert payload;
                  pair >> key >> payload;
                  std::string command;
                  int user = 0;
                  payload >> command >> user;
                  {
                      std::lock_guard<std::mutex> lock(askedLock);
                      asked.emplace_back(command, user);
                  }
                  // User 13 stands for a failing request: error flag 1 and an error body in place
                  // of the modify reply.
                  if (user == 13)
                  {
                      CAlert error;
                      error << "CommandOnTable"
                            << "MIVO.USERS" << 5 << "refused";
                      return Reply(target, "CommandOnTable", number, 1, error);
                  }
                  CAlert result;
                  // Only user 7 gets 1, so the same script gives one granted and one refused
                  // check.
                  result << (user == 7 ? 1 : 0);
                  return Reply(target, "CommandOnTable", number, 0, ModifyReplyBody("MIVO.USERS", result));
              }}});
    TestMivo plugin;
    EXPECT_TRUE(plugin.CheckAdminAccess(7));
    EXPECT_FALSE(plugin.CheckAdminAccess(8));
    EXPECT_FALSE(plugin.CheckTradeRights(13)) << "an error reply grants nothing";
    // A failed command gives -1, which is not zero. CheckTradeRights must therefore not take every
    // non-zero result as a granted right.
    EXPECT_EQ(plugin.SendUserRightsCommand("CHECK_TRADE_RIGHTS", 13), -1);
    plugin.ResetTradeRights(7);
    EXPECT_FALSE(plugin.CheckAdminAccess(-1));
    plugin.ResetTradeRights(-1);
    std::lock_guard<std::mutex> lock(askedLock);
    // User 13 appears twice, once from CheckTradeRights and once from the direct command.
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{{"CHECK_ADMIN_ACCESS", 7},
                                                               {"CHECK_ADMIN_ACCESS", 8},
                                                               {"CHECK_TRADE_RIGHTS", 13},
                                                               {"CHECK_TRADE_RIGHTS", 13},
                                                               {"RESET_TRADE_RIGHTS", 7}}))
        << "user -1 sends nothing";
}
