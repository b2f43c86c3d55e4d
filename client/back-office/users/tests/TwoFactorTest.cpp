// The two-factor part of the user card's Security page without a window:
// the platform's providers and the user's entries as the server's readers
// send them, their merge, what each application may take, the check
// before saving and the ReplaceTable alert.
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"
#include "users/TwoFactorSettings.h"
#include "common/Vocabulary.h"

#include "Domain/AlertVisitors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korrin::card;

namespace
{
// Shorthand for one row, used for a platform's provider and for a user's own entry alike. Tests
// fill it by position: {4, 2, 1, 3} is application 4, type 2, scenario 1, order 3.
struct App
{
    int application;
    int type;
    int scenario;
    int order;
};

// Both names carry the application number, so tests can predict them: application 3 gives "App 3".
// The order travels as Priority.
Mivo::CInfoMivo2AuthProvider Provider(const App& app)
{
    Mivo::CInfoMivo2AuthProvider provider(app.application, app.type, app.scenario);
    provider.Provider.Description = "Прил" + std::to_string(app.application);
    provider.Provider.DescriptionEng = "App " + std::to_string(app.application);
    provider.Provider.Priority = app.order;
    return provider;
}

// Writes the records one after another without a count, which is why callers pass the number of
// rows to the reader separately.
template <class Record>
CAlert Rows(const std::vector<Record>& records)
{
    CAlert rows;
    for (const Record& record : records)
        rows << AlertOf(record);
    return rows;
}

// The settings of user 42 after both replies.
CTwoFactorSettings Loaded(const std::vector<App>& providers, const std::vector<App>& entries = {})
{
    std::vector<Mivo::CInfoMivo2AuthProvider> platform;
    for (const App& app : providers)
        platform.push_back(Provider(app));
    std::vector<Mivo::CInfoUser2AuthProvider> own;
    for (const App& app : entries)
    {
        Mivo::CInfoUser2AuthProvider entry(42, app.application, app.type, app.scenario);
        // "Own" instead of "App" lets a test tell a kept entry from one made out of a provider.
        entry.Provider.DescriptionEng = "Own " + std::to_string(app.application);
        entry.Provider.Priority = app.order;
        own.push_back(entry);
    }
    CTwoFactorSettings settings;
    CAlert userWritten = Rows(own);
    // Reading goes through a second alert built from the written bytes, the way a received reply
    // would be read.
    CAlert userRows(userWritten.get_data(), userWritten.get_size());
    // The first reply returns false because the other table is still awaited. These checks are
    // EXPECT since ASSERT cannot be used in a function that returns a value.
    EXPECT_FALSE(settings.ReadUserEntries(true, userRows, static_cast<int>(own.size()), 42));
    CAlert platformWritten = Rows(platform);
    CAlert platformRows(platformWritten.get_data(), platformWritten.get_size());
    // The second reply merges.
    EXPECT_TRUE(settings.ReadProviders(true, platformRows, static_cast<int>(platform.size()), 42));
    return settings;
}

class TwoFactor : public korrin_test::KorrinModelTest
{
};

TEST_F(TwoFactor, MergeKeepsTheUsersEntriesAndMakesFollowingOnesForTheRest)
{
    // Application 1 has an entry of its own, whose type 4 wins over the provider's 2. Applications
    // 3 and 7 have none and get one from the merge.
    const CTwoFactorSettings settings = Loaded({{1, 2, 1, 3}, {3, 1, 2, 1}, {7, 4, 2, 2}}, {{1, 4, 1, 3}});
    ASSERT_EQ(settings.Apps().size(), 3u);
    EXPECT_EQ(settings.Apps().at(1).Provider.AuthId, 4);
    EXPECT_EQ(settings.Apps().at(1).Provider.DescriptionEng, "Own 1");
    // Following the provider: the provider's scenario for 2-5, else 1.
    EXPECT_EQ(settings.Apps().at(3).Provider.AuthId, TFA_FOLLOW_PROVIDER);
    // Both providers have scenario 2, yet only application 3 takes it over; 7 lies outside the
    // range and gets 1.
    EXPECT_EQ(settings.Apps().at(3).Provider.AuthScenario, 2);
    EXPECT_EQ(settings.Apps().at(7).Provider.AuthScenario, 1);
    EXPECT_EQ(settings.Apps().at(7).UserId, 42);
    // Entries added by the merge do not count as an edit.
    EXPECT_FALSE(settings.Changed());
    // Listed by order, then application.
    EXPECT_EQ(settings.ListedApplications(false), (std::vector<int>{3, 7, 1}));
}

TEST_F(TwoFactor, TheAdministratorApplicationIsListedForAdministratorsOnly)
{
    // The last expectation shows the constant to be 6. The flag affects the listing only: the same
    // settings answer both calls.
    const CTwoFactorSettings settings = Loaded({{1, 2, 1, 1}, {TFA_ADMIN_APPLICATION, 2, 1, 2}});
    EXPECT_EQ(settings.ListedApplications(false), std::vector<int>{1});
    EXPECT_EQ(settings.ListedApplications(true), (std::vector<int>{1, 6}));
}

TEST_F(TwoFactor, TypesAndScenariosPerApplication)
{
    struct Case
    {
        int application;
        std::vector<int> types;
        std::vector<int> scenarios;
        // The scenario to preselect. Application 4 shows 2 from the user's entry although its
        // provider has 1, and 5 shows its provider's 1. For 9 it is 0, which is not among the
        // offered items.
        int shown;
    } cases[] = {
        {1, {0, 1, 2, 3, 4}, {1}, 1}, {2, {0, 2}, {2}, 2},    {3, {0}, {2}, 2},    {4, {0, 2, 4}, {1, 2}, 2},
        {5, {0, 2}, {1, 2}, 1},       {6, {0, 2, 3}, {1}, 1}, {9, {0}, {1, 2}, 0},
    };
    // Entry 4 has its own scenario 2; provider 5 has scenario 1.
    const CTwoFactorSettings settings =
        Loaded({{1, 2, 1, 1}, {2, 2, 2, 2}, {3, 1, 2, 3}, {4, 2, 1, 4}, {5, 2, 1, 5}, {6, 2, 1, 6}, {9, 0, 1, 7}},
               {{4, 2, 2, 4}});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.application);
        EXPECT_EQ(settings.AllowedTypes(c.application), c.types);
        EXPECT_EQ(settings.Scenarios(c.application).items, c.scenarios);
        EXPECT_EQ(settings.Scenarios(c.application).shown, c.shown);
    }
}

TEST_F(TwoFactor, OneApplicationOnlyCannotBeSwitchedOff)
{
    // With several applications loaded, number 1 may also take type 0. As the only one it loses
    // that choice, so some method always remains.
    const CTwoFactorSettings settings = Loaded({{1, 2, 1, 1}});
    EXPECT_EQ(settings.AllowedTypes(1), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(TwoFactor, AFollowingEntryShowsItsProvidersTypeAndScenario)
{
    const CTwoFactorSettings settings = Loaded({{4, 2, 2, 1}, {5, 4, 1, 2}});
    // Effective resolves the type and scenario in its result only; the stored entry goes on
    // following, as the check on Apps shows.
    const Mivo::CInfoUser2AuthProvider effective = settings.Effective(4);
    EXPECT_EQ(effective.Provider.AuthId, 2);
    EXPECT_EQ(effective.Provider.AuthScenario, 2);
    EXPECT_EQ(settings.Apps().at(4).Provider.AuthId, TFA_FOLLOW_PROVIDER);
    // The user has no entries here, so the answer can only come from the providers' types.
    EXPECT_TRUE(settings.AnyMivo());
}

// Check answers 1 to go on and 0 to refuse, and on refusal it names a control and a message. Type
// 1 taken from a provider passes with empty parameters, while the user's own type 2 needs some; an
// e-mail alone is enough.
TEST_F(TwoFactor, CheckBeforeSaving)
{
    CInfoMivo2Auth none;
    CInfoMivo2Auth mail;
    mail.m_email = "petrov@north.example";
    const std::string noMethod = "No two-factor authentication method is selected!";
    const std::string noParams =
        korrin::Text(25478) + " Additional parameters for two-factor authentication and password recovery";
    struct Case
    {
        const char* name;
        std::vector<App> providers;
        std::vector<App> entries;
        int flag;
        // Points at one of the two locals above, which outlive the table.
        const CInfoMivo2Auth* parameters;
        int answer;
        int control;
        std::string text;
    } cases[] = {
        {"two-factor off", {{1, 0, 1, 1}}, {}, 0, &none, 1, 0, ""},
        {"every provider unused", {{1, 0, 1, 1}, {2, 0, 2, 2}}, {}, 1, &none, 0, 3830, noMethod},
        {"an own entry not used", {{1, 0, 1, 1}, {2, 0, 2, 2}}, {{1, 0, 1, 1}}, 1, &none, 0, 3830, noMethod},
        {"a provider's method", {{1, 1, 1, 1}, {2, 0, 2, 2}}, {}, 1, &none, 1, 0, ""},
        {"the platform's method without parameters", {{1, 0, 1, 1}}, {{1, 2, 1, 1}}, 1, &none, 0, 3089, noParams},
        {"the platform's method with an e-mail", {{1, 0, 1, 1}}, {{1, 2, 1, 1}}, 1, &mail, 1, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CTwoFactorSettings settings = Loaded(c.providers, c.entries);
        // Reset for each case, so a passing check is also shown to leave no control or message
        // behind.
        int control = 0;
        std::string text;
        EXPECT_EQ(settings.Check(true, c.flag, *c.parameters, control, text), c.answer);
        EXPECT_EQ(control, c.control);
        EXPECT_EQ(text, c.text);
    }
    // Without a user there is nothing to check.
    int control = 0;
    std::string text;
    // The flag is on and the only provider has type 0, but the first argument says there is no
    // user, and that decides.
    EXPECT_EQ(Loaded({{1, 0, 1, 1}}).Check(false, 1, none, control, text), 1);
}

TEST_F(TwoFactor, SavingReplacesTheUsersRowsFilteredByUser)
{
    CTwoFactorSettings settings = Loaded({{1, 2, 1, 1}, {3, 1, 2, 2}});
    // App gives access to the stored entry itself, so this assignment is what Changed and
    // SaveAlert see.
    settings.App(3)->Provider.AuthId = 1;
    EXPECT_TRUE(settings.Changed());
    refcat_test::BuiltRequest request = refcat_test::Unpack(settings.SaveAlert(17, 42));
    CAlert& data = request.params;
    EXPECT_EQ(request.database, "MIVO");
    EXPECT_EQ(request.function, "ReplaceTable");
    EXPECT_EQ(request.number, 17);
    // One domain row per application in application order (the user,
    // application, type, scenario, both names and the order), then the
    // filter that limits the replace to the user.
    EXPECT_EQ(refcat_test::Describe(data),
              "{TABLENAME:\"MIVO.USER_2AUTH_PROVIDERS\"},{NEWROW:{{42,1,-1,1,\"Прил1\",\"App 1\",1},"
              "{42,3,1,2,\"Прил3\",\"App 3\",2}}},{FILTER:\"userId\"},{FILTERPARAMS:{{userId:42}}}");
}

TEST_F(TwoFactor, AFailedReplyLeavesItsTableEmpty)
{
    CTwoFactorSettings settings;
    CAlert empty;
    // A failed reply still counts as received. Otherwise the next call could not merge and return
    // true.
    settings.ReadUserEntries(false, empty, 0, 42);
    CAlert written = Rows(std::vector<Mivo::CInfoMivo2AuthProvider>{Provider({1, 2, 1, 1})});
    CAlert providers(written.get_data(), written.get_size());
    EXPECT_TRUE(settings.ReadProviders(true, providers, 1, 42));
    ASSERT_EQ(settings.Apps().size(), 1u);
    EXPECT_EQ(settings.Apps().at(1).Provider.AuthId, TFA_FOLLOW_PROVIDER);
    CAlert none;
    // A failure after a successful load clears the providers, and with them the entries that were
    // made from them.
    EXPECT_TRUE(settings.ReadProviders(false, none, 0, 42));
    EXPECT_TRUE(settings.Apps().empty());
}

TEST_F(TwoFactor, ParametersLineAndDisplayName)
{
    CInfoMivo2Auth parameters;
    EXPECT_EQ(TwoFactorParamsText(parameters), "not specified");
    // Set in reverse order to show that the line has a fixed order, with the e-mail first. The
    // empty phone is left out.
    parameters.m_codeWord = "w";
    parameters.m_email = "e";
    EXPECT_EQ(TwoFactorParamsText(parameters), "e-mail, code word");
    Mivo::CInfo2AuthProvider names;
    names.Description = "Рус";
    names.DescriptionEng = "Eng";
    // Here the language is an argument, so the thread's locale need not be touched.
    EXPECT_EQ(CTwoFactorSettings::DisplayName(names, 1049), "Рус");
    EXPECT_EQ(CTwoFactorSettings::DisplayName(names, 1033), "Eng");
    names.DescriptionEng.clear();
    EXPECT_EQ(CTwoFactorSettings::DisplayName(names, 1033), "Рус");
}
} // namespace
