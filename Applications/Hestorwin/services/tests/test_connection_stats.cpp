// Connection statistics: the parameter table, the statistics alert, the
// log-on and disconnection records in real files, and the service request.
#include "ConnectionStats.h"
#include "platform_test/LogCapture.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using platform_test::LogCapture;
using platform_test::TempDir;

using namespace hestor::services;

namespace
{
// Builds an alert in the layout that FromAlert reads: the sign, the number of pairs, then each id
// with its value. The pairs come as a vector rather than a map so that a test can send them out of
// order or repeat an id.
CAlert StatAlert(const std::vector<std::pair<int, std::string>>& params,
                 const std::string& sign = Statistics::m_alertSign)
{
    CAlert alert;
    alert << sign << static_cast<int>(params.size());
    for (const auto& [id, value] : params)
        alert << id << value;
    // Moves back to the first field, so the alert is handed over ready for reading.
    alert.set_begin();
    return alert;
}

// Whether text matches pattern, where '#' in the pattern stands for one
// 24-character time text "Www Mmm dd hh:mm:ss yyyy" and every other
// character for itself.
bool MatchesWithTimes(const std::string& text, const std::string& pattern)
{
    // One letter per kind of character: A is a capital, a a small letter, 9 a digit, and _ a space
    // or 1 to 3. So "_9" accepts both " 1" and "12" as the day; spaces and colons stand for
    // themselves.
    static const std::string shape = "Aaa Aaa _9 99:99:99 9999";
    std::size_t t = 0;
    for (char p : pattern)
    {
        if (p != '#')
        {
            if (t >= text.size() || text[t] != p)
                return false;
            ++t;
            continue;
        }
        // Checking the whole length here lets the loop below read text without a bound check of
        // its own.
        if (t + shape.size() > text.size())
            return false;
        for (char s : shape)
        {
            const char c = text[t++];
            const bool ok = s == 'A'   ? (c >= 'A' && c <= 'Z')
                            : s == 'a' ? (c >= 'a' && c <= 'z')
                            : s == '9' ? (c >= '0' && c <= '9')
                            : s == '_' ? (c == ' ' || (c >= '1' && c <= '3'))
                                       : c == s;
            if (!ok)
                return false;
        }
    }
    // The text must be used up as well, so extra lines after the pattern count as a mismatch.
    return t == text.size();
}

// Runs the body with the process's time zone set to zone.
template <class Body>
void WithTimeZone(const char* zone, Body body)
{
    const char* old = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv. After that, old
    // only tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    ::setenv("TZ", zone, 1);
    ::tzset();
    // TZ belongs to the whole process, so the body should not run beside threads that convert
    // local times.
    body();
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}
} // namespace

TEST(ConnectionStats, ParameterAndReasonNames)
{
    EXPECT_STREQ(Statistics::GetParamName(10), "LOGIN_TIME_UTC");
    EXPECT_STREQ(Statistics::GetParamName(20), "$TCP");
    EXPECT_STREQ(Statistics::GetParamName(280), "HOST IP-ADDRESS");
    EXPECT_STREQ(Statistics::GetParamName(110), "PHYSICAL-RAM");
    EXPECT_STREQ(Statistics::GetParamName(120), "FREE_MEMORY");
    EXPECT_STREQ(Statistics::GetParamName(310), "DISCONNECT_STATUS");
    // An id in a gap of the table and a negative one both give the placeholder text rather than a
    // null pointer.
    EXPECT_STREQ(Statistics::GetParamName(240), "UNDEFINED PARAMETER");
    EXPECT_STREQ(Statistics::GetParamName(-1), "UNDEFINED PARAMETER");

    // The codes 1024 and 0 share the name UNKNOWN, so the record's text cannot tell the two apart.
    const std::pair<int, const char*> reasons[] = {
        {16, "NORMAL"},
        {64, "CONSOLE_DISCONNECT"},
        {128, "REMOTE_DISCONNECT"},
        {256, "SESSION_LOGOFF"},
        {512, "SESSION_LOCK"},
        {32, "INACTIVE_TIMEOUT"},
        {4, "FORCE"},
        {1024, "UNKNOWN"},
        {0, "UNKNOWN"},
    };
    for (const auto& [code, name] : reasons)
        EXPECT_STREQ(ConnectedUser::GetDescriptionReason(code), name) << code;
}

TEST(ConnectionStats, TimeTextIsTheFixedEnglishUtcForm)
{
    // A day below 10 is padded with a space, not a zero, which keeps the text at 24 characters.
    EXPECT_EQ(FormatStatTime(0), "Thu Jan  1 00:00:00 1970");
    EXPECT_EQ(FormatStatTime(1652351199), "Thu May 12 10:26:39 2022");
    EXPECT_EQ(FormatStatTime(1652351199).size(), 24u);
}

TEST(ConnectionStats, AlertIsReadAndWrittenInAscendingIds)
{
    SingleStat stat;
    // The ids are out of order and 50 comes twice, to show that neither makes the alert invalid.
    CAlert alert = StatAlert({{50, "16.2"}, {20, "10.0.0.1:5000"}, {50, "second"}});
    ASSERT_TRUE(stat.FromAlert(alert));
    EXPECT_EQ(stat.GetInfo(SP_VERSION), "16.2") << "of a repeated id the first value stays";
    EXPECT_FALSE(stat.GetInfo(SP_CPU).has_value());
    // AddParam follows the same rule as the alert: an id that is already there keeps its value,
    // and the call returns false.
    EXPECT_FALSE(stat.AddParam(SP_TCP, "other"));
    EXPECT_TRUE(stat.AddParam(SP_CPU, "x86"));

    CAlert written = stat.ToAlert();
    written.set_begin();
    SingleStat again;
    ASSERT_TRUE(again.FromAlert(written));
    EXPECT_EQ(again.GetParams(), stat.GetParams());

    SingleStat none;
    // A count of zero is a valid alert with no parameters, not a refused one.
    CAlert zero = StatAlert({});
    EXPECT_TRUE(none.FromAlert(zero));
    EXPECT_TRUE(none.GetParams().empty());
}

TEST(ConnectionStats, AlertWithoutTheSignIsRefusedAndAFaultAfterItThrows)
{
    SingleStat stat;
    CAlert wrongSign = StatAlert({{10, "x"}}, "StatisticsAlert_OTHER");
    EXPECT_FALSE(stat.FromAlert(wrongSign));
    CAlert number;
    // The first field is a number where the sign should be a string. This too must give false and
    // not an exception.
    number << 5;
    number.set_begin();
    EXPECT_FALSE(stat.FromAlert(number));
    CAlert empty;
    EXPECT_FALSE(stat.FromAlert(empty));

    CAlert cut;
    // The count promises two pairs but only one follows. As the sign has already matched, the
    // fault is reported by an exception instead of false.
    cut << std::string(Statistics::m_alertSign) << 2 << 10 << std::string("only one");
    cut.set_begin();
    EXPECT_THROW(stat.FromAlert(cut), CAlertException);
}

// Ids are ordered as signed numbers; a negative one prints as its unsigned
// 32-bit value.
TEST(ConnectionStats, LogOnRecordLinesInAscendingIdWithCrLf)
{
    TempDir dir;
    // Neither stats nor users exists yet, so WriteToFile has to create both levels.
    const std::string folder = dir.File("stats/users");
    SingleStat stat;
    CAlert alert =
        StatAlert({{20, "10.1.2.3"}, {10, "Thu May 12 10:26:39 2022"}, {245, "odd"}, {12345, "big"}, {-1, "negative"}});
    ASSERT_TRUE(stat.FromAlert(alert));
    // Starts with a text so that the check below proves a successful write clears it.
    std::string error = "stale";
    {
        ConnectedUser keeper = stat.WriteToFile(42, folder.c_str(), error);
        EXPECT_EQ(error, "");
        EXPECT_FALSE(keeper.Empty());
        EXPECT_EQ(keeper.GetFolder(), folder);
        // Kept from writing its disconnection record here.
        ConnectedUser taken = std::move(keeper);
        // An empty folder path makes the keeper empty, and its destructor then writes nothing.
        // Otherwise the exact comparison below would meet two more lines.
        taken.SetFolderPath("");
    }
    // -1 sorts first as a signed number but prints as 2^32 - 1. Ids are padded to four digits and
    // a longer one such as 12345 is not cut.
    EXPECT_EQ(platform_test::ReadFile(folder + "/42.sta"), "[4294967295] UNDEFINED PARAMETER=negative\r\n"
                                                           "[0010] LOGIN_TIME_UTC=Thu May 12 10:26:39 2022\r\n"
                                                           "[0020] $TCP=10.1.2.3\r\n"
                                                           "[0245] UNDEFINED PARAMETER=odd\r\n"
                                                           "[12345] UNDEFINED PARAMETER=big\r\n");
    // The record may be read and written by its owner only. The mask leaves just the permission
    // bits to compare.
    EXPECT_EQ(std::filesystem::status(folder + "/42.sta").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(ConnectionStats, SecondSessionIsSeparatedByOneEmptyLineAndEndsWithTheDisconnection)
{
    TempDir dir;
    const std::string folder = dir.Path();
    std::string error;
    {
        SingleStat none;
        // A negative user id is taken as it is and becomes part of the file name, "-7.sta".
        ConnectedUser keeper = none.WriteToFile(-7, folder.c_str(), error);
        EXPECT_FALSE(keeper.Empty()) << "an empty record still counts as written";
        // The reason only has to be set before the closing brace, where the keeper's destructor
        // appends the disconnection lines.
        keeper.SetReasonDisconnection(1024);
    }
    {
        SingleStat stat;
        stat.AddParam(SP_USER, "ivanov");
        // The same user and folder mean the same file, which is no longer empty. The new record is
        // therefore appended after one empty line.
        ConnectedUser keeper = stat.WriteToFile(-7, folder.c_str(), error);
        keeper.SetReasonDisconnection(32);
    }
    const std::string text = platform_test::ReadFile(folder + "/-7.sta");
    EXPECT_TRUE(MatchesWithTimes(text, "[0300] DISCONNECT_TIME_UTC=#\r\n[0310] DISCONNECT_STATUS=UNKNOWN\r\n"
                                       "\r\n[0230] USER=ivanov\r\n"
                                       "[0300] DISCONNECT_TIME_UTC=#\r\n[0310] DISCONNECT_STATUS=INACTIVE_TIMEOUT\r\n"))
        << text;
}

TEST(ConnectionStats, FolderThatCannotBeMadeGivesAnEmptyKeeperAndTheReason)
{
    TempDir dir;
    // An ordinary file stands where a parent folder is needed. That makes the creation fail
    // whatever rights the test runs with.
    const std::string blocker = dir.Write("file", "x");
    SingleStat stat;
    stat.AddParam(SP_USER, "u");
    std::string error;
    ConnectedUser keeper = stat.WriteToFile(1, (blocker + "/users").c_str(), error);
    EXPECT_TRUE(keeper.Empty());
    EXPECT_EQ(error, "The system failed to create a folder at the specified path.");

    std::filesystem::create_directory(dir.File("users"));
    // Here the folder is fine but a directory already bears the record file's name, so it is
    // opening the file that fails.
    std::filesystem::create_directory(dir.File("users/2.sta"));
    ConnectedUser refused = stat.WriteToFile(2, dir.File("users").c_str(), error);
    EXPECT_TRUE(refused.Empty());
    EXPECT_FALSE(error.empty());
}

TEST(ConnectionStats, KeeperMovesAndTakesOnlyItsOwnUsersData)
{
    TempDir dir;
    ConnectedUser listener(5);
    EXPECT_EQ(listener.GetReason(), ConnectedUser::REASON_NORMAL);
    EXPECT_TRUE(listener.Empty());
    listener.SetReasonDisconnection(4);

    ConnectedUser other(6);
    other.SetFolderPath(dir.Path());
    // Despite the std::move, a refused keeper is left untouched: it still has its id and folder,
    // as the next two checks show.
    EXPECT_FALSE(listener.TakeData(std::move(other)));
    EXPECT_EQ(other.GetUserID(), 6);
    EXPECT_FALSE(other.Empty());
    // Emptied so that its destructor does not write a record for user 6.
    other.SetFolderPath("");

    ConnectedUser request(5);
    request.SetFolderPath(dir.Path());
    request.SetReasonDisconnection(64);
    EXPECT_TRUE(listener.TakeData(std::move(request)));
    // A keeper that was taken from is left with id -1, no folder and reason 0. Being empty, it
    // writes nothing when destroyed, so a session gets one disconnection record and not two.
    EXPECT_EQ(request.GetUserID(), -1);
    EXPECT_TRUE(request.Empty());
    EXPECT_EQ(request.GetReason(), 0);
    EXPECT_EQ(listener.GetFolder(), dir.Path());
    // The listener had reason 4 before, and TakeData replaced it with the request's 64.
    EXPECT_EQ(listener.GetReason(), 64) << "the reason comes with the folder";

    ConnectedUser moved(std::move(listener));
    EXPECT_EQ(listener.GetUserID(), -1);
    EXPECT_TRUE(listener.Empty());
    EXPECT_TRUE(ConnectedUser(1) < ConnectedUser(2));
    // moved goes here and writes its record.
    moved.SetReasonDisconnection(4);
    {
        // The move empties moved, and gone writes the record at the closing brace. The file can
        // therefore be read right after this block, while moved is still in scope.
        ConnectedUser gone = std::move(moved);
    }
    EXPECT_NE(platform_test::ReadFile(dir.File("5.sta")).find("DISCONNECT_STATUS=FORCE\r\n"), std::string::npos);
}

TEST(ConnectionStats, LoginTimeIsTheLocalConnectTimeInUtcUnlessTheClientSentOne)
{
    // In a POSIX zone text the sign counts westwards, so MSK-3 is three hours ahead of UTC and
    // 13:26:39 local time becomes 10:26:39.
    WithTimeZone("MSK-3",
                 []
                 {
                     SYSTEMTIME local{};
                     local.wYear = 2022;
                     local.wMonth = 5;
                     local.wDay = 12;
                     local.wHour = 13;
                     local.wMinute = 26;
                     local.wSecond = 39;
                     SingleStat stat;
                     EXPECT_TRUE(stat.SetLoginTime(local));
                     EXPECT_EQ(stat.GetInfo(SP_LOGIN_TIME_UTC), "Thu May 12 10:26:39 2022");

                     SingleStat own;
                     own.AddParam(SP_LOGIN_TIME_UTC, "client's own");
                     // The client's own value wins: SetLoginTime returns false and leaves it as it
                     // was, even though it is not a time at all.
                     EXPECT_FALSE(own.SetLoginTime(local));
                     EXPECT_EQ(own.GetInfo(SP_LOGIN_TIME_UTC), "client's own");
                 });
}

TEST(ConnectionStats, ServiceWritesTheRecordAndHandsTheKeeperToTheListener)
{
    TempDir dir;
    // Held in an optional so that reset() can run the destructor at a chosen point, as the end of
    // a connection would.
    std::optional<ConnectedUser> listenerRecord(ConnectedUser(77));
    StatisticsHooks hooks;
    hooks.folder = dir.File("stats/users");
    hooks.getConnectTime = [](SYSTEMTIME& time)
    {
        time = SYSTEMTIME{};
        time.wYear = 2022;
        time.wMonth = 5;
        time.wDay = 12;
        time.wHour = 10;
        time.wMinute = 26;
        time.wSecond = 39;
        return true;
    };
    hooks.takeConnectedUser = [&listenerRecord](ConnectedUser&& keeper)
    { return listenerRecord->TakeData(std::move(keeper)); };

    // The alert carries no log-on time, so the service has to fill in parameter 10 from
    // getConnectTime.
    CAlert data = StatAlert({{20, "10.0.0.9"}});
    // With UTC0 local time equals UTC, so the hour 10 from the hook appears unchanged in the file.
    WithTimeZone("UTC0", [&] { EXPECT_EQ(WriteConnectInfo(77, data, hooks), 0); });
    // The answer comes back in the same alert object, so it is moved back to its start before
    // reading.
    data.set_begin();
    std::string name;
    bool written = false;
    data >> name >> written;
    EXPECT_EQ(name, "STAT_WRITE_INFO_CONNECT");
    EXPECT_TRUE(written);
    // Nothing follows the name and the flag, so no field of the request is left behind in the
    // answer.
    EXPECT_EQ(data.get_fields_count(), 0u);

    const std::string path = hooks.folder + "/77.sta";
    // Only the log-on lines are there, which shows that the keeper is still alive inside
    // listenerRecord and was not destroyed when the service returned.
    EXPECT_EQ(platform_test::ReadFile(path),
              "[0010] LOGIN_TIME_UTC=Thu May 12 10:26:39 2022\r\n[0020] $TCP=10.0.0.9\r\n");
    // The two-factor blocking code ends the connection.
    listenerRecord->SetReasonDisconnection(1024);
    listenerRecord.reset();
    EXPECT_TRUE(MatchesWithTimes(platform_test::ReadFile(path),
                                 "[0010] LOGIN_TIME_UTC=Thu May 12 10:26:39 2022\r\n[0020] $TCP=10.0.0.9\r\n"
                                 "[0300] DISCONNECT_TIME_UTC=#\r\n[0310] DISCONNECT_STATUS=UNKNOWN\r\n"))
        << platform_test::ReadFile(path);
}

TEST(ConnectionStats, KeeperThatNoListenerTakesWritesTheDisconnectionAtOnce)
{
    TempDir dir;
    StatisticsHooks hooks;
    hooks.folder = dir.Path();
    // Nobody takes the keeper, so it goes with the request and the file is complete when
    // WriteConnectInfo returns. The reason was never set and stays NORMAL. Without a
    // getConnectTime hook the record has no log-on time line.
    hooks.takeConnectedUser = [](ConnectedUser&&) { return false; };
    CAlert data = StatAlert({{230, "petrov"}});
    EXPECT_EQ(WriteConnectInfo(3, data, hooks), 0);
    EXPECT_TRUE(MatchesWithTimes(platform_test::ReadFile(dir.File("3.sta")),
                                 "[0230] USER=petrov\r\n"
                                 "[0300] DISCONNECT_TIME_UTC=#\r\n[0310] DISCONNECT_STATUS=NORMAL\r\n"))
        << platform_test::ReadFile(dir.File("3.sta"));
}

TEST(ConnectionStats, ServiceFailuresAreLoggedAndAnsweredWithFlagOne)
{
    TempDir dir;
    LogCapture log(0);
    // Each case breaks a different step: the first alert is refused for its sign, the second is
    // valid but its folder cannot be created.
    struct Case
    {
        CAlert data;
        std::string folder;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({StatAlert({{10, "x"}}, "wrong sign"), dir.Path(), "Incorrect alert format."});
    cases.push_back({StatAlert({{10, "x"}}), dir.Write("blocker", "") + "/users",
                     "The system failed to create a folder at the specified path."});
    for (Case& c : cases)
    {
        StatisticsHooks hooks;
        hooks.folder = c.folder;
        bool handedOver = false;
        // The assignment also yields the return value, so the hook would accept the keeper and
        // note that it was called.
        hooks.takeConnectedUser = [&handedOver](ConnectedUser&&) { return handedOver = true; };
        EXPECT_EQ(WriteConnectInfo(9, c.data, hooks), 1);
        EXPECT_FALSE(handedOver);
        c.data.set_begin();
        std::string name;
        // Starts as true so that the check below passes only if the answer really carries false.
        bool written = true;
        c.data >> name >> written;
        EXPECT_EQ(name, "STAT_WRITE_INFO_CONNECT");
        EXPECT_FALSE(written);
        // The reason already ends with a full stop and the log line adds its own, so the expected
        // text ends with two.
        EXPECT_TRUE(
            log.Contains(std::string("ERROR: Failed to write user connection data USER_ID[9]: ") + c.message + "."))
            << log.Text();
    }
    // The first case had a usable folder, so this shows that a refused alert leaves no file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("9.sta")));
}
