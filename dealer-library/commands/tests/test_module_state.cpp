// The module's entry points in this process: the port's libraries and
// their files from the settings, the size limit, the answers for unknown
// ports, Reset, GetDLInUse and the message texts. Without the main database
// module every user is of kind 0.
#include "DealerLibraryModule.h"

#include "Alert.h"
#include "ModuleInterface.h"
#include "ServerCallbacks.h"

#include <platform_test/PlatformTest.h>

#include <gtest/gtest.h>

namespace
{
// Reads the alert from its first field to its last as strings. The loop ends only because each
// extraction lowers get_fields_count, so the count is of the fields still ahead of the read
// position.
std::vector<std::string> Texts(CAlert& alert)
{
    std::vector<std::string> texts;
    alert.set_begin();
    while (alert.get_fields_count() > 0)
    {
        std::string text;
        alert >> text;
        texts.push_back(text);
    }
    return texts;
}
} // namespace

// Both arguments start with values other than the expected ones, so a call that leaves either
// untouched fails.
TEST(ModuleEntry, ModuleInitWritesTheKey)
{
    std::string name = "something else";
    int flag = 0;
    EXPECT_EQ(ModuleInit(name, &flag), 1);
    EXPECT_EQ(name, "TESSARY");
    EXPECT_EQ(flag, 1);
}

// The state is found by port and outlives a test, so each test here takes port numbers of its own;
// a new one needs numbers not yet used, and 7197 to 7199 must stay out of InitDB.
TEST(ModuleEntry, LibraryFilesFromTheSettings)
{
    platform_test::TempDir dir("tessary");
    // The settings never name F1.soft: its entry in the expected map comes from this file lying
    // beside f1.ini, which itself is not written.
    dir.Write("libs/f1.soft.ini", "[A]\n");
    // The records cover the path rules: a backslash becomes a slash, the extension is replaced by
    // .ini or added, and a relative path starts at the folder of the settings file. So libs\f1.lib
    // ends as libs/f1.ini under that folder, while /srv/other/z.lib keeps its own.
    const std::string settings = dir.Write(
        "dl.ini", "[dealer-library]\nF1=libs\\f1.lib\nabc=abc\nF2=f1.txt\nFULL=/srv/other/z.lib\nF3=x.lib\nF3=y.lib\n");
    const std::string server = dir.Write("hestor.ini", "[General]\nMaxDeallibSize_7101=0\n");
    ASSERT_EQ(InitDB(settings, server, 7101), 1);

    tagDL_work* state = FindDLWork(7101);
    ASSERT_NE(state, nullptr);
    const std::string base = dir.Path() + "/";
    const std::map<std::string, std::string> expected = {
        {"F1", base + "libs/f1.ini"},
        {"F1.soft", base + "libs/f1.soft.ini"},
        {"abc", base + "abc.ini"},
        {"F2", base + "f1.ini"},
        {"FULL", "/srv/other/z.ini"},
        // A later record of the same firm replaces the earlier one.
        {"F3", base + "y.ini"},
    };
    // Whole maps are compared, so an extra entry, such as an F2.soft with no file behind it, fails
    // as well as a missing one.
    EXPECT_EQ(state->mapFirmFile, expected);
    // InitDB has to create a free holder, the pair of zeros, for each path. Reading with at()
    // matters: operator[] would insert that same pair for a missing path and the check would pass.
    for (const auto& [name, path] : expected)
        EXPECT_EQ(state->mapFileHolder.at(path), std::make_pair(0, 0)) << name;
    EXPECT_EQ(GetMaxDeallibSize(7101), 10485760u) << "0 falls back to the default";

    // The port's own key wins over the general one, which wins over the
    // default; a port InitDB never saw has no limit.
    const struct
    {
        const char* general;
        int port;
        uint32_t size;
    } cases[] = {
        {"MaxDeallibSize_7102=9\nMaxDeallibSize=5\n", 7102, 9},
        {"MaxDeallibSize_7103=0\nMaxDeallibSize=5\n", 7103, 5},
        {"", 7104, 10485760},
    };
    // A zero under the port's own key counts as unset: port 7103 passes over its 0 and takes the
    // general 5. Each round overwrites the same server.ini, so InitDB has to run before the next
    // write.
    for (const auto& c : cases)
    {
        const std::string file = dir.Write("server.ini", std::string("[General]\n") + c.general);
        InitDB(settings, file, c.port);
        EXPECT_EQ(GetMaxDeallibSize(c.port), c.size) << c.port;
    }
    EXPECT_EQ(GetMaxDeallibSize(7199), 4294967295u);

    // The list in name order, whatever the letter case of the function.
    CAlert alert;
    EXPECT_EQ(Execute("gEtDlLiSt", alert, 5, 7101, "127.0.0.1"), 1);
    // The order is by character code, capitals before small letters, which puts abc after FULL.
    EXPECT_EQ(Texts(alert), (std::vector<std::string>{"F1", "F1.soft", "F2", "F3", "FULL", "abc"}));
}

TEST(ModuleEntry, AnEmptySectionStillKnowsThePort)
{
    platform_test::TempDir dir("tessary");
    const std::string settings = dir.Write("dl.ini", "[dealer-library]\n");
    // InitDB returns 0 when it finds no library, yet the port is registered: the list request
    // below succeeds with no fields, where an unknown port would get 0.
    EXPECT_EQ(InitDB(settings, dir.File("none.ini"), 7111), 0);
    CAlert alert;
    EXPECT_EQ(Execute("GetDLList", alert, 5, 7111, "h"), 1);
    EXPECT_TRUE(Texts(alert).empty());
}

TEST(ModuleEntry, UnknownPortsAndFunctions)
{
    CAlert alert;
    // Execute returns 0 both for an unknown port and for an unknown function; only the alert tells
    // them apart. Here the error fields take the place of this text, while in the second half the
    // text survives.
    alert << std::string("kept");
    EXPECT_EQ(Execute("GetDLFile", alert, 5, 7198, "h"), 0);
    std::string error, function, text;
    int code = 0;
    alert.set_begin();
    alert >> error >> function >> code >> text;
    EXPECT_EQ(error, "Error");
    EXPECT_EQ(function, "GetDLFile");
    EXPECT_EQ(code, 5);
    EXPECT_EQ(text, "unknown connection port");
    EXPECT_EQ(Reset(5, 7198, "h"), 0);

    platform_test::TempDir dir("tessary");
    InitDB(dir.Write("dl.ini", "[dealer-library]\nF=f.ini\n"), dir.File("none.ini"), 7112);
    CAlert other;
    other << std::string("kept");
    EXPECT_EQ(Execute("NoSuchFunction", other, 5, 7112, "h"), 0);
    std::string kept;
    other.set_begin();
    other >> kept;
    EXPECT_EQ(kept, "kept") << "the request goes back as it came";
}

TEST(ModuleEntry, ResetFreesOnlyTheUsersHolds)
{
    platform_test::TempDir dir("tessary");
    InitDB(dir.Write("dl.ini", "[dealer-library]\nA=a.ini\nB=b.ini\nC=c.ini\n"), dir.File("none.ini"), 7113);
    tagDL_work* state = FindDLWork(7113);
    ASSERT_NE(state, nullptr);
    const std::string a = LibraryPath(*state, "A");
    const std::string b = LibraryPath(*state, "B");
    const std::string c = LibraryPath(*state, "C");
    // The first number of a holder is the user: 21 holds A and B, 22 holds C. The set of opened
    // libraries is kept apart from the holders.
    state->mapFileHolder[a] = {21, 1};
    state->mapFileHolder[b] = {21, 1};
    state->mapFileHolder[c] = {22, 1};
    state->mapFileOpened[a].insert(21);

    std::string held;
    // User 21 holds two libraries, but only the first name comes back.
    GetDLInUse(held, 21, 7113);
    EXPECT_EQ(held, "A");
    // The string still has A from the call before, so the empty result shows that the function
    // clears its output when the user holds nothing.
    GetDLInUse(held, 23, 7113);
    EXPECT_EQ(held, "");
    GetDLInUse(held, 21, 7197);
    EXPECT_EQ(held, "") << "unknown port";

    EXPECT_EQ(Reset(21, 7113, "h"), 1);
    EXPECT_EQ(state->mapFileHolder[a], std::make_pair(0, 0));
    EXPECT_EQ(state->mapFileHolder[b], std::make_pair(0, 0));
    EXPECT_EQ(state->mapFileHolder[c], std::make_pair(22, 1));
    EXPECT_EQ(state->mapFileOpened[a].count(21), 1u) << "Reset leaves the opened libraries";
    GetDLInUse(held, 22, 7113);
    EXPECT_EQ(held, "C");
}

// The second argument is a Windows language identifier: 0 and 1033 give English, 1049 Russian. A
// language without texts, such as 1058, gives an empty string and does not fall back to English;
// so does an unknown message number such as 106.
TEST(ModuleEntry, MessageTexts)
{
    EXPECT_EQ(LoadResourseString(102, 0), "Sufficient permission to perform this operation");
    EXPECT_EQ(LoadResourseString(101, 1033), "Can not open file dealer library for firm");
    EXPECT_EQ(LoadResourseString(102, 1049), IconvConvert("Недостаточно прав для выполнения данной операции", false));
    EXPECT_EQ(LoadResourseString(102, 1058), "");
    // The refusals of a library text that cannot be read whole.
    EXPECT_EQ(LoadResourseString(104, 1033), "The dealer library text holds a NUL byte and cannot be read whole");
    EXPECT_EQ(LoadResourseString(105, 1049),
              IconvConvert("Текст дилерской библиотеки не содержит ни одной секции", false));
    EXPECT_EQ(LoadResourseString(106, 1033), "");
}
