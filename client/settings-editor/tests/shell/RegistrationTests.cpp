// The exports: what registrations the editor keeps, which callbacks and
// rights open it, and what it does when something is missing.
#include <functional>

#include "HostFixture.h"
#include "shell/DealerLibs.h"
#include "host/HostCallbacks.h"
#include "shell/ShowEditor.h"

namespace scrivel::testing
{
namespace
{

// Registered behind the real GetDLList. It runs only if a later registration wins over the first,
// and then fails the test by itself.
extern "C" int UnexpectedGetDLList(char***, int*)
{
    ADD_FAILURE() << "a second registration of GetDLList was called";
    return 0;
}

// Unlike the host services' fixture this one resolves nothing: the tests register callbacks
// themselves, and DL_ShowEditor has to find them.
class RegistrationTest : public HostTest
{
};

// What the chooser showed, if it showed.
struct Shown
{
    bool chooser = false;
    bool open = false;
    bool view = false;
    // Stays -1 as long as no chooser has filled the record.
    int rights = -1;
};

// Runs DL_ShowEditor; a chooser that opens is looked at and closed.
int ShowAndClose(Shown& shown, bool expectChooser)
{
    // The steps stay empty when no chooser is expected, since there is then no window to look at
    // or close.
    std::vector<win32ui::testing::Step> steps;
    if (expectChooser)
    {
        // The form is read while it is modal. Capturing shown by reference is enough, because the
        // steps run inside RunModal, before this function returns.
        steps.push_back(
            [&shown](HWND modal)
            {
                auto* chooser = dynamic_cast<TformDealerLibs*>(vcl::TControl::FromHandle(modal));
                // A failed ASSERT leaves only this lambda, so shown keeps its defaults and the
                // caller's checks fail as well.
                ASSERT_NE(chooser, nullptr) << win32ui::testing::WindowTree(modal);
                shown.chooser = true;
                shown.open = chooser->bBtnOK->Enabled();
                shown.view = chooser->bBtnView->Enabled();
                shown.rights = chooser->Rights();
            });
        // Without this click the modal loop would have nothing to end it, and RunModal would not
        // return.
        steps.push_back(vcl::testing::Click("bBtnCancel"));
    }
    return static_cast<int>(win32ui::testing::RunModal([] { return DL_ShowEditor(); }, std::move(steps)));
}

TEST_F(RegistrationTest, TheCallbacksAndRightsThatOpenTheEditor)
{
    // A result of -1 means that the chooser opened, 0 that the editor refused. open and view are
    // the states of the two buttons, both false when nothing was shown.
    struct Case
    {
        const char* what;
        std::function<void(RecordingHost&)> prepare;
        int result;
        bool open;
        bool view;
    };
    const auto all = [](RecordingHost& h) { h.RegisterAll(); };
    // The inner lambda copies the names, because the parameter is gone by the time a case calls
    // prepare.
    const auto without = [](std::set<std::string> names)
    { return [names](RecordingHost& h) { h.RegisterAll(names); }; };
    // Bit 1 of the rights opens the chooser for viewing, and bit 2 adds editing only together with
    // it: 3 enables both buttons, 1 only the view, while 2 and 0 open nothing. A missing callback
    // refuses the opening, with two exceptions: GetRights may be absent, and one of the two class
    // lists is enough.
    const Case cases[] = {
        {"everything, rights 3", all, -1, true, true},
        {"no GetRights: rights 3", without({"GetRights"}), -1, true, true},
        {"rights 1: view only",
         [](RecordingHost& h)
         {
             h.rights = 1;
             h.RegisterAll();
         },
         -1, false, true},
        {"rights 2: no view bit",
         [](RecordingHost& h)
         {
             h.rights = 2;
             h.RegisterAll();
         },
         0, false, false},
        {"rights 0",
         [](RecordingHost& h)
         {
             h.rights = 0;
             h.RegisterAll();
         },
         0, false, false},
        {"GetRights writes nothing",
         [](RecordingHost& h)
         {
             // The callback is there but leaves the rights unwritten, which counts as no rights.
             // This differs from an absent GetRights, which counts as 3.
             h.rights.reset();
             h.RegisterAll();
         },
         0, false, false},
        {"no FindUser, though never called", without({"FindUser"}), 0, false, false},
        {"no FreeMemory", without({"FreeMemory"}), 0, false, false},
        {"no GetMainFortsID", without({"GetMainFortsID"}), 0, false, false},
        {"only GetClasses", without({"GetClassesEx"}), -1, true, true},
        {"only GetClassesEx", without({"GetClasses"}), -1, true, true},
        {"neither class list", without({"GetClasses", "GetClassesEx"}), 0, false, false},
        {"getdllist in lower case",
         [](RecordingHost& h)
         {
             // The exact spelling is left out first, so the lower-case entry is the only one that
             // can be found.
             h.RegisterAll({"GetDLList"});
             RecordingHost::Register(RecordingHost::CallbackOf("GetDLList"), "getdllist");
         },
         -1, true, true},
        {"FindDL with a null address",
         [](RecordingHost& h)
         {
             // A null address gets the same -1 as a good registration, yet the name still counts
             // as missing at the opening.
             h.RegisterAll({"FindDL"});
             EXPECT_EQ(RecordingHost::Register(nullptr, "FindDL"), -1);
         },
         0, false, false},
        {"GetRights with a null address: rights 3",
         [](RecordingHost& h)
         {
             // A GetRights without an address is treated as absent, so it gives full rights and
             // not none.
             EXPECT_EQ(RecordingHost::Register(nullptr, "GetRights"), -1);
             h.RegisterAll({"GetRights"});
         },
         -1, true, true},
        {"a null address, then the real one",
         [](RecordingHost& h)
         {
             // The null entry must not take the name's place, or the real address registered after
             // it would never be found.
             RecordingHost::Register(nullptr, "GetDLList");
             h.RegisterAll();
         },
         -1, true, true},
        {"GetDLList twice: the first",
         [](RecordingHost& h)
         {
             // The order matters: the real callback has to be in first for the second one to be
             // passed over.
             h.RegisterAll();
             RecordingHost::Register(reinterpret_cast<void*>(&UnexpectedGetDLList), "GetDLList");
         },
         -1, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Assignment alone would build the new host while the old one still lived and destroy the
        // old one afterwards. The reset makes sure that the old one is gone first.
        host.reset();
        host = std::make_unique<RecordingHost>();
        host->libraries = {"A"};
        c.prepare(*host);
        Shown shown;
        EXPECT_EQ(ShowAndClose(shown, c.result == -1), c.result);
        EXPECT_EQ(shown.chooser, c.result == -1);
        EXPECT_EQ(shown.open, c.open);
        EXPECT_EQ(shown.view, c.view);
        if (c.result == 0)
        {
            // Nothing of the host but the rights was asked for.
            EXPECT_EQ(host->calls.size(), static_cast<std::size_t>(host->CallCount("GetRights")));
        }
        else
        {
            // One opening reads the library list once.
            EXPECT_EQ(host->CallCount("GetDLList"), 1);
        }
        EXPECT_TRUE(host->AllHandedBack());
    }
}

TEST_F(RegistrationTest, NamesAreKeptToTheir128CharactersAndFoundWithoutCaseOfAsciiLetters)
{
    const std::string longName(200, 'n');
    int dummy = 0;
    // A name that is too long is accepted and cut, not refused. The address is only stored and
    // compared, so that of a plain int will do.
    EXPECT_EQ(DL_RegisterCallback(&dummy, longName.c_str()), -1);
    ASSERT_EQ(HostCallbackCount(), 1);
    EXPECT_EQ(HostCallbackAt(0).name, longName.substr(0, 128));
    EXPECT_EQ(FindCallback(longName.substr(0, 128)), &dummy);
    // The name searched for isn't cut: 200 letters don't match the 128 that were kept.
    EXPECT_EQ(FindCallback(longName), nullptr);

    int first = 0;
    int second = 0;
    // The two spellings fold to the same name, and the first registration answers for both.
    DL_RegisterCallback(&first, "FreeMemory");
    DL_RegisterCallback(&second, "FREEMEMORY");
    EXPECT_EQ(FindCallback("freememory"), &first);
    // Only ASCII letters fold: a Cyrillic name is found as written.
    int cyrillic = 0;
    DL_RegisterCallback(&cyrillic, Cp1251("Имя").c_str());
    EXPECT_EQ(FindCallback(Cp1251("Имя")), &cyrillic);
    EXPECT_EQ(FindCallback(Cp1251("имя")), nullptr);
    EXPECT_EQ(FindCallback(""), nullptr);
    // A null name is kept as an empty one, so the search for an empty text, fruitless a line
    // before, now finds an entry.
    DL_RegisterCallback(&dummy, nullptr);
    EXPECT_EQ(FindCallback(""), &dummy);
}

TEST_F(RegistrationTest, ALaterRegistrationOfAMissingNameCountsAtTheNextOpening)
{
    host->libraries = {"A"};
    // The same host and its registrations serve both openings; only SaveDL is added between them,
    // so the refusal must not be remembered.
    host->RegisterAll({"SaveDL"});
    Shown shown;
    EXPECT_EQ(ShowAndClose(shown, false), 0);
    RecordingHost::Register(RecordingHost::CallbackOf("SaveDL"), "SaveDL");
    EXPECT_EQ(ShowAndClose(shown, true), -1);
    EXPECT_TRUE(shown.chooser);
    EXPECT_EQ(shown.rights, 3);
}

TEST_F(RegistrationTest, TheOpeningRunsInTheBuildLanguageAndPutsTheThreadsBack)
{
    host->libraries = {"A"};
    host->RegisterAll();
    // The thread and the build both start in English, so the Russian expected inside the opening
    // can only come from the opening itself.
    vcl::SetTextLanguage(1033);
    SetBuildLanguage(kEnglish);
    std::string caption;
    LANGID during = 0;
    const int result = static_cast<int>(win32ui::testing::RunModal(
        [] { return DL_ShowEditor(); }, {[&](HWND modal)
                                         {
                                             char text[128] = {};
                                             GetWindowTextA(modal, text, sizeof text);
                                             caption = text;
                                             // The language is noted while the chooser is up,
                                             // since it has been put back by the time RunModal
                                             // returns.
                                             during = vcl::TextLanguage();
                                             EXPECT_EQ(BuildLanguage(), kRussian);
                                             EXPECT_EQ(vcl::FormatSettings().DecimalSeparator, '.');
                                         },
                                         vcl::testing::Click("bBtnCancel")}));
    EXPECT_EQ(result, -1);
    EXPECT_EQ(caption, Cp1251("Библиотеки расчёта лимитов"));
    EXPECT_EQ(during, kRussian);
    EXPECT_EQ(vcl::TextLanguage(), kEnglish);
    EXPECT_EQ(BuildLanguage(), kEnglish);

    // The English library's opening, with its own caption.
    vcl::SetTextLanguage(1049);
    const int english = static_cast<int>(
        win32ui::testing::RunModal([] { return ShowEditor(kEnglish); }, {[&](HWND modal)
                                                                         {
                                                                             char text[128] = {};
                                                                             GetWindowTextA(modal, text, sizeof text);
                                                                             caption = text;
                                                                         },
                                                                         vcl::testing::Click("bBtnCancel")}));
    EXPECT_EQ(english, -1);
    EXPECT_EQ(caption, "Dealer libraries");
    EXPECT_EQ(vcl::TextLanguage(), kRussian);
}

} // namespace
} // namespace scrivel::testing
