// The host services over the recording host: the records read within
// their fields, the lists and their buffers given back, the users' names,
// the library list and file, and the failures told.
#include <cstring>

#include "HostFixture.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "vcl/Classes.h"

namespace scrivel::testing
{
namespace
{

// Starts each test with the full set of callbacks resolved, on top of the base fixture's own
// set-up. A test that needs one missing calls Resolve again with the names to leave out. The two
// helpers work on the recorded call log, so they see only calls made up to that moment.
class HostServicesTest : public HostTest
{
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        Resolve();
    }
    // ASSERT_TRUE needs a function returning void, and its failure leaves only Resolve: the test
    // that called it runs on.
    void Resolve(const std::set<std::string>& except = {}) { ASSERT_TRUE(ResolveHost(except)); }
    // The address a list callback got, as it recorded it: "GetDLList(0x..)".
    static std::string ArgumentOf(const std::string& call)
    {
        // The call must hold an opening bracket and end with the closing one. For
        // "GetDLList(0x10)" open is 9 and the size 15, so four characters from position 10 are
        // kept: "0x10".
        const std::size_t open = call.find('(');
        return call.substr(open + 1, call.size() - open - 2);
    }
    // Every list call was answered by a FreeMemory of the same address.
    void ExpectHandedBackWithTheSameAddress(const std::string& listCall)
    {
        std::vector<std::string> asked;
        std::vector<std::string> freed;
        for (const std::string& call : host->calls)
        {
            // rfind with position 0 tries the start of the text only, so this is a prefix test.
            // The bracket belongs to the prefix: without it "GetClasses" would also pick up the
            // calls of GetClassesEx.
            if (call.rfind(listCall + "(", 0) == 0)
                asked.push_back(ArgumentOf(call));
            if (call.rfind("FreeMemory(", 0) == 0)
                freed.push_back(ArgumentOf(call));
        }
        // Two empty lists would compare equal below, so a list call that was never made has to
        // fail here.
        EXPECT_FALSE(asked.empty());
        // Addresses are compared in order and in number, and all FreeMemory calls of the log take
        // part. A test that frees the memory of a second list function can't use this helper.
        EXPECT_EQ(asked, freed) << listCall;
    }
};

TEST_F(HostServicesTest, ClassRecordsAreReadWithinTheirFieldsInTheBuildsLanguage)
{
    // Each number differs from the others, so two attributes swapped in the copying would show.
    DL_CLASS_INFO_EX full = ClassInfoEx(7, "TQBR", Cp1251("Акции"), "Shares", "T+2");
    full.flags = 11;
    full.marketId = 22;
    full.type = 33;
    full.subType = 44;
    // The two 64-bit values arrive as pairs of halves, the low one first: 0x0000000500000006 gives
    // 6 in [0] and 5 in [1]. For -2 the high half is all ones, so [0] is -2 and [1] is -1.
    full.behavior = 0x0000000500000006LL;
    full.specialBehavior = -2;
    // A code whose 13 bytes hold no NUL, a name of 129 letters, a text of
    // 2,049: each gives what its field can hold with a terminator.
    DL_CLASS_INFO_EX brimming = ClassInfoEx(8, "", "", "");
    std::memset(brimming.code, 'C', sizeof brimming.code);
    std::memset(brimming.nameRus, 'R', sizeof brimming.nameRus);
    std::memset(brimming.nameEng, 'E', sizeof brimming.nameEng);
    std::memset(brimming.tag, 'T', sizeof brimming.tag);
    host->classesEx = {full, brimming};

    struct Case
    {
        LANGID language;
        const char* name;
        char brimmingLetter;
    };
    for (const Case& c : {Case{kRussian, "Акции", 'R'}, Case{kEnglish, "Shares", 'E'}})
    {
        SCOPED_TRACE(c.language);
        // The language has to be set before the load, because the record carries a single Name:
        // the same host data gives nameRus in the Russian pass and nameEng in the English one.
        SetBuildLanguage(c.language);
        // Three blank records go in and two must come out, so a load that appended would give
        // five.
        std::vector<TDEClassRecord> list(3);
        LoadClassList(list);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_TRUE(list[0].Extended);
        EXPECT_EQ(list[0].ClassId, 7);
        EXPECT_EQ(list[0].Code, "TQBR");
        EXPECT_EQ(list[0].Name, Cp1251(c.name));
        EXPECT_EQ(list[0].Text, "T+2");
        EXPECT_EQ(list[0].Attribute1, 11);
        EXPECT_EQ(list[0].Attribute2, 22);
        EXPECT_EQ(list[0].Attribute3, 33);
        EXPECT_EQ(list[0].Attribute4, 44);
        EXPECT_EQ(list[0].Attribute5[0], 6);
        EXPECT_EQ(list[0].Attribute5[1], 5);
        EXPECT_EQ(list[0].Attribute6[0], -2);
        EXPECT_EQ(list[0].Attribute6[1], -1);
        EXPECT_EQ(list[1].Code, std::string(12, 'C'));
        EXPECT_EQ(list[1].Name, std::string(128, c.brimmingLetter));
        EXPECT_EQ(list[1].Text, std::string(2048, 'T'));
        EXPECT_EQ(HostClassList().size(), 2u);
        // The lookup works on the code as it was cut to 12 letters, and finds it in the other case
        // too.
        EXPECT_TRUE(ClassExists(std::string(12, 'c')));
    }
    // The loop loaded twice, so two arrays were asked for and two must have gone back, in the same
    // order.
    ExpectHandedBackWithTheSameAddress("GetClassesEx");
    EXPECT_EQ(host->CallCount("GetClasses"), 0) << "the extended list is asked when there is one";
}

TEST_F(HostServicesTest, ThePlainClassListGivesTheHostsNameInBothBuilds)
{
    // SetUp has already resolved everything; resolving again without the extended call makes the
    // load fall back to GetClasses.
    Resolve({"GetClassesEx"});
    DL_CLASS_INFO plain = ClassInfo(3, "SPBFUT", "Futures", "F");
    plain.flags = 9;
    plain.marketId = 4;
    host->classes = {plain};
    // The plain record is given one name, so unlike the extended list the result must not change
    // with the language.
    for (const LANGID language : {kRussian, kEnglish})
    {
        SetBuildLanguage(language);
        std::vector<TDEClassRecord> list;
        LoadClassList(list);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_FALSE(list[0].Extended);
        EXPECT_EQ(list[0].Name, "Futures");
        EXPECT_EQ(list[0].Code, "SPBFUT");
        EXPECT_EQ(list[0].Text, "F");
        EXPECT_EQ(list[0].Attribute1, 9);
        EXPECT_EQ(list[0].Attribute2, 4);
        // Only the flags and the market were set in the plain record; the attribute after them
        // stays zero.
        EXPECT_EQ(list[0].Attribute3, 0);
    }
    ExpectHandedBackWithTheSameAddress("GetClasses");
}

TEST_F(HostServicesTest, RepeatedCodesStayTwoRecordsAndOneCodeFoundInAnyCase)
{
    // The first two records differ in id and name but share a code. Both must survive the load in
    // the host's order, so the list can't be keyed by code.
    host->classesEx = {ClassInfoEx(1, "ABC", "first", "first"), ClassInfoEx(2, "ABC", "second", "second"),
                       ClassInfoEx(3, Cp1251("БВГ"), "", "")};
    std::vector<TDEClassRecord> list;
    LoadClassList(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].ClassId, 1);
    EXPECT_EQ(list[1].ClassId, 2);
    EXPECT_TRUE(ClassExists("abc"));
    EXPECT_TRUE(ClassExists("ABC"));
    EXPECT_FALSE(ClassExists("ABD"));
    EXPECT_FALSE(ClassExists(""));
    // The code page's own case.
    EXPECT_TRUE(ClassExists(Cp1251("бвг")));

    // Each load replaces the classes.
    host->classesEx = {};
    // The list still holds three records here; both it and the classes kept behind HostClassList
    // have to be emptied by an empty answer.
    LoadClassList(list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(HostClassList().empty());
    EXPECT_FALSE(ClassExists("ABC"));
    // The empty second answer counts as well: its array has to be freed like the first one.
    ExpectHandedBackWithTheSameAddress("GetClassesEx");
}

TEST_F(HostServicesTest, ACountWithANullArrayGivesNoClasses)
{
    host->classesEx = {ClassInfoEx(1, "ABC", "", "")};
    // The host still reports one class but gives no array, so the count alone must not lead to a
    // read.
    host->nullClassArray = true;
    std::vector<TDEClassRecord> list(1);
    LoadClassList(list);
    EXPECT_TRUE(list.empty());
    // The array pointer still goes back, though the host gave none.
    EXPECT_EQ(host->CallCount("FreeMemory"), 1);
    // The recording host files the free of the null pointer under badFrees. Exactly this one is
    // expected, and it is then cleared away.
    EXPECT_EQ(host->badFrees.size(), 1u);
    host->badFrees.clear();
}

TEST_F(HostServicesTest, UsersGetTheirDisplayNamesAndAnUnknownUserIsToldOnceAndDropped)
{
    SetBuildLanguage(kEnglish);
    host->users = {UserInfo(5, "Boris", "B", "Zorin"), UserInfo(6, "Anna", "A", "Orlova")};
    std::vector<TUserDE> users(3);
    users[0].UserId = 5;
    users[1].UserId = 6;
    users[2].UserId = 7;
    // The value is set on user 6, who moves from the second place to the first, so it shows that
    // whole records are moved and not just names.
    users[1].Commission = 0.5;
    // The answer is queued before the call, because the box appears while ResolveUsers is running.
    win32ui::testing::ExpectMessageBox(IDOK, "", "No data have been found for the user 7");
    ResolveUsers(users);
    // User 7 has gone, and the rest are ordered by display name, built as last, first and middle
    // name: "Orlova Anna A" comes before "Zorin Boris B", so ids 5, 6 return as 6, 5.
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].UserId, 6);
    EXPECT_EQ(users[0].UserName, "Orlova Anna A");
    EXPECT_EQ(users[0].Commission, 0.5) << "the user's settings stay with him";
    EXPECT_EQ(users[1].UserName, "Zorin Boris B");
    // One request carries all the ids, in the order of the list before sorting.
    EXPECT_EQ(host->calls, std::vector<std::string>{"FindUserEx(5,6,7)"});

    // A failed request changes nothing.
    host->findUserExAnswer = 0;
    win32ui::testing::ExpectMessageBox(IDOK, "", "Error getting user data");
    ResolveUsers(users);
    EXPECT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].UserName, "Orlova Anna A");

    std::vector<TUserDE> none;
    ResolveUsers(none);
    // The two calls counted are the successful one and the failed one above; the empty list adds
    // none.
    EXPECT_EQ(host->CallCount("FindUserEx"), 2) << "an empty list asks nothing";
}

TEST_F(HostServicesTest, UserNamesAreReadWithinTheirFieldsAndEqualNamesKeepTheirOrder)
{
    // The three names are filled to the last byte with no terminator, so reading one as a plain C
    // string would run on into whatever follows it.
    DL_USER_INFO full = UserInfo(1, "", "", "");
    std::memset(full.firstName, 'F', sizeof full.firstName);
    std::memset(full.middleName, 'M', sizeof full.middleName);
    std::memset(full.lastName, 'L', sizeof full.lastName);
    host->users = {full, UserInfo(2, "A", "B", "C"), UserInfo(3, "A", "B", "C")};
    std::vector<TUserDE> users(3);
    // The ids go in as 3, 1, 2. Users 3 and 2 are both "C A B" and must stay in that order, while
    // the name beginning with L sorts behind them: 3, 2, 1. An unstable sort could turn the equal
    // pair round.
    users[0].UserId = 3;
    users[1].UserId = 1;
    users[2].UserId = 2;
    ResolveUsers(users);
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0].UserId, 3);
    EXPECT_EQ(users[1].UserId, 2);
    EXPECT_EQ(users[2].UserName, std::string(128, 'L') + " " + std::string(128, 'F') + " " + std::string(128, 'M'));
}

TEST_F(HostServicesTest, TheLibraryListAndItsFailures)
{
    SetBuildLanguage(kEnglish);
    // A null message means that no box may appear. handedBack is false where the host gave no
    // array to return: an answer of 0, a null array, an exception. With a null name the array
    // exists and still goes back, and the names read before the gap stay in the list; the message
    // counts items from 0, so the second one is "1 item".
    struct Case
    {
        const char* what;
        std::function<void(RecordingHost&)> prepare;
        std::string names;
        const char* message;
        bool handedBack;
    };
    const Case cases[] = {
        {"two libraries", [](RecordingHost&) {}, "A|B", nullptr, true},
        {"a name of 128 characters", [](RecordingHost& h) { h.libraries = {std::string(128, 'n')}; },
         std::string(128, 'n'), nullptr, true},
        {"none, answered 1", [](RecordingHost& h) { h.libraries.clear(); }, "", nullptr, true},
        {"answered 0", [](RecordingHost& h) { h.getDLListAnswer = 0; }, "", nullptr, false},
        {"a null array", [](RecordingHost& h) { h.nullLibraryArray = true; }, "",
         "Error on getting list of DL: the buffer is not initialized", false},
        {"a null name", [](RecordingHost& h) { h.nullLibraryAt = 1; }, "A",
         "Error on getting list of DL: no data on 1 item", true},
        {"the host throws", [](RecordingHost& h) { h.getDLListThrows = "no connection"; }, "",
         "Error on getting list of DL: no connection", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The counts below are those of a single case, so each case needs a host with a clean log
        // and none of the failures set up by the case before.
        Resolve();
        host->libraries = {"A", "B"};
        // prepare runs after the default "A", "B" is in place, so a case states only what it
        // changes.
        c.prepare(*host);
        if (c.message != nullptr)
            win32ui::testing::ExpectMessageBox(IDOK, "", c.message);
        vcl::TStringList list;
        // The old line must be gone in every case, also when the host fails or throws.
        list.Add("stale");
        LoadDealerLibList(list);
        std::string names;
        for (int i = 0; i < list.Count(); ++i)
            names += (i ? "|" : "") + list.Strings(i);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(host->CallCount("FreeMemory"), c.handedBack ? 1 : 0);
        if (c.handedBack)
            ExpectHandedBackWithTheSameAddress("GetDLList");
        // A queued answer that nobody used means that the expected box never came up.
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    }
}

TEST_F(HostServicesTest, TheLibraryFileItsPathAndTheHold)
{
    SetBuildLanguage(kEnglish);
    host->libraryFiles = {{"A", "[GENERAL]\r\n"}, {"B", "[x]\r\n"}};
    // B can be read but not taken for editing. A is free, and C is unknown to the host.
    host->heldByOther = {"B"};
    // The hold is expected only when editing was asked for and nobody else has the library. The
    // path doesn't depend on it: B gives a file with held false, and only the unknown C gives
    // none.
    struct Case
    {
        const char* name;
        bool viewOnly;
        const char* call;
        bool path;
        bool held;
    };
    const Case cases[] = {
        {"A", false, "FindDL(A,0)", true, true},
        {"A", true, "FindDL(A,1)", true, false},
        {"B", false, "FindDL(B,0)", true, false},
        {"C", false, "FindDL(C,0)", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        host->calls.clear();
        // The first case takes A; left in place, that hold would carry over into the cases after
        // it.
        host->held.clear();
        AnsiString path = "stale";
        // held starts as the opposite of the expected value, so a call that leaves it unwritten
        // fails.
        bool held = !c.held;
        FetchDealerLibFile(c.name, path, held, c.viewOnly);
        EXPECT_EQ(host->calls, std::vector<std::string>{c.call});
        EXPECT_EQ(path, c.path ? host->fileFolder + "/DLFile.tmp" : "");
        EXPECT_EQ(held, c.held);
    }

    // The host throwing: told with the library's name, no path.
    host->findDLThrows = "refused";
    win32ui::testing::ExpectMessageBox(IDOK, "", "Error on getting DL data on A: refused");
    AnsiString path = "stale";
    // Both results start as if an earlier fetch had succeeded, and the exception has to clear
    // them.
    bool held = true;
    FetchDealerLibFile("A", path, held, false);
    EXPECT_EQ(path, "");
    EXPECT_FALSE(held);

    // A name is handed over cut to 128 characters.
    host->findDLThrows.reset();
    host->calls.clear();
    FetchDealerLibFile(std::string(200, 'x'), path, held, true);
    EXPECT_EQ(host->calls, std::vector<std::string>{"FindDL(" + std::string(128, 'x') + ",1)"});
}

TEST_F(HostServicesTest, SavingIsTrueOnlyWhenTheHostStoredTheFile)
{
    const std::string file = host->fileFolder + "/DLFile.tmp";
    vcl::TStringList lines;
    lines.Add("[GENERAL]");
    // SaveToFile ends the line with a carriage return and line feed, which is why the stored text
    // checked below has them.
    lines.SaveToFile(file);
    // Only the answer 1 means stored. 2 and -1 are there because a plain test for non-zero would
    // take them as success.
    for (const auto& [answer, stored] :
         {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}, std::pair{-1, false}})
    {
        host->saveAnswer = answer;
        EXPECT_EQ(SaveDealerLibFile("A", file), stored) << answer;
    }
    EXPECT_EQ(host->saved["A"], "[GENERAL]\r\n");
    EXPECT_EQ(UnlockDealerLib("A"), 1);
    EXPECT_EQ(host->calls.back(), "UnlockDL(A)");
}

TEST_F(HostServicesTest, ThePickersOpenOverTheOwnerWindowAndGiveCodesOfTwelveCharacters)
{
    EXPECT_EQ(HostWindowHandle(), nullptr);
    host->classChoice = "VERYLONGCLASSCODE";
    // The 17 characters of the choice are cut to the first 12.
    EXPECT_EQ(SelectClassCode(), "VERYLONGCLAS");
    EXPECT_EQ(host->calls.back(), "SelectClass()") << "the picker starts from an empty code";
    // With no choice set the picker ends without a class, which gives an empty code rather than
    // the previous one.
    host->classChoice.reset();
    EXPECT_EQ(SelectClassCode(), "");

    // The value only marks the owner, to be recognised in the recorded list; no window stands
    // behind it.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    SetHostWindowHandle(owner);
    host->users = {UserInfo(9, "Ivan", "I", "Petrov")};
    host->userChoice = 9;
    AnsiString display = "stale";
    EXPECT_EQ(SelectUserName(display), 9);
    EXPECT_EQ(display, "Petrov Ivan I");
    EXPECT_EQ(host->calls.back(), "SelectUser(0)") << "no user is preselected";
    host->userChoice.reset();
    // Without a choice the id is -1 and the name is emptied, so the caller isn't left with the
    // name picked before.
    EXPECT_EQ(SelectUserName(display), -1);
    EXPECT_EQ(display, "");
    // The two class pickers ran before the owner was set and the two user pickers after it.
    EXPECT_EQ(host->pickerOwners, (std::vector<HWND>{nullptr, nullptr, owner, owner}));
    // The handle is kept outside the fixture, so it has to be put back by hand: the first check of
    // this test relies on finding null.
    SetHostWindowHandle(nullptr);
}

TEST_F(HostServicesTest, TheDelimiterAndTheMainFirmAreTheHosts)
{
    host->delimiter = ';';
    host->mainFirm = "SPBFUT000";
    EXPECT_EQ(QueryCharDelimiter(), ';');
    // The assignment compiles only while the function fits the callback type; the call shows that
    // a null argument still gets the host's delimiter.
    TCharDelimiterQuery query = &QueryCharDelimiterFor;
    EXPECT_EQ(query(nullptr), ';');
    AnsiString firm = QueryMainFortsID();
    // The host's text changes after the query, so a result that still pointed into it would change
    // too.
    host->mainFirm = "changed";
    EXPECT_EQ(firm, "SPBFUT000") << "a copy, not the host's text";
}

} // namespace
} // namespace scrivel::testing
