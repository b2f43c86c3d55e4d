// The key pages of the program's options window on the test peer: the pages
// offered by right 150, the power-of-attorney page filled from the settings
// catalog, its units, limits and check, the write that only a change sends,
// and the providers page's switches in the settings file.
#include "tests/ModuleCatalogsTestSupport.h"

#include "common/catalogs/CatalogAuthorityValidity.h"
#include "keys/CatalogCryptoKeys.h"
#include "keys/KeyCatalogShared.h"
#include "keys/KeyOptionPages.h"

#include "IniFile.h"
#include "Times.h"

#include <commctrl.h>
#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace korrin::keys;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::PumpMessages;

namespace
{
// Builds the option pages as child windows of the host window, works their controls by message and
// checks what reaches the settings catalog, the test peer or the settings file. The fixture puts
// its own plug-in behind ThePlugin() and registers the pages before a test asks for them. A test
// on the authority page first calls Stored and then AuthorityPage, because the page takes its
// values from the catalog when it is filled. After that the test changes controls and calls the
// check and save callbacks. The windows collected in m_pages live until TearDown.
DATE_INFO Rule(int on, int inYears, int count)
{
    DATE_INFO rule;
    rule.m_on = on;
    rule.m_inYears = inYears;
    rule.m_count = count;
    return rule;
}

// Both rules have the same type, so swapped arguments would still compile: the key rule comes
// first and goes to m_onRsa, the certificate rule second and goes to m_onCert.
CInfoAuthorityValidity Settings(const std::string& date, const DATE_INFO& keys, const DATE_INFO& certificates)
{
    CInfoAuthorityValidity settings;
    settings.m_dateEnd = date;
    settings.m_onRsa = keys;
    settings.m_onCert = certificates;
    return settings;
}

class KeyOptionPages : public modcat_test::ModcatPeer
{
protected:
    KeyOptionPages() : ModcatPeer("keyopts-peer") {}

    void SetUp() override
    {
        ModcatPeer::SetUp();
        // Read before it is replaced, so that TearDown can put back exactly the pointer that was
        // there, null included.
        m_previous = ThePlugin();
        SetThePlugin(m_plugin.get());
        RegisterOptionPages();
        m_folder = korrin_test::TestFolder("keyopts_pages");
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        // Every call of Pages() adds its windows here, so a test that asks twice has two sets to
        // destroy. IsWindow skips a page that is already gone.
        for (DLGSETTINGS_PARAMS& page : m_pages)
            if (page.window != nullptr && IsWindow(page.window))
                DestroyWindow(page.window);
        // The page maker and the panel maker are held outside the fixture. Null takes them back,
        // so later tests do not inherit them.
        korrin::SetSettingsPageMaker(nullptr);
        korrin::keycats::SetPanelMaker(korrin::keycats::DIALOG_RSA_SECUR_NAME, nullptr);
        SetThePlugin(m_previous);
        ModcatPeer::TearDown();
        std::filesystem::remove_all(m_folder);
    }

    // The settings catalog holding these settings as the server's read
    // would leave them.
    CCatalogAuthorityValidity& Stored(const CInfoAuthorityValidity& settings)
    {
        CCatalogAuthorityValidity& catalog = Make<CCatalogAuthorityValidity>();
        // The reply is made by hand and given straight to the catalog, so filling it needs no
        // exchange with the peer.
        CRequestInfo reply(CCatalogAuthorityValidity::CATALOG_TYPE, "MIVO", "CommandOnTable",
                           CCatalogAuthorityValidity::TABLE_NAME, nullptr);
        // The settings are passed by address. They live until OnModifyReply has returned, even
        // when the caller passes a temporary.
        reply.SetData(&settings);
        reply.SetSuccess(1);
        catalog.OnModifyReply(&reply);
        return catalog;
    }
    // The pages the plug-in hands the program, kept until the test ends.
    std::vector<DLGSETTINGS_PARAMS> Pages()
    {
        DLGSETTINGS_PARAMS* pages = nullptr;
        unsigned count = 0;
        EXPECT_EQ(m_plugin->GetDlgSettingsParams(m_host, &pages, &count), 1);
        // Copied, so that tests do not depend on how long the plug-in's array lives. If the call
        // fails and leaves the count at 0, the list is simply empty.
        std::vector<DLGSETTINGS_PARAMS> listed(pages, pages + count);
        m_pages.insert(m_pages.end(), listed.begin(), listed.end());
        return listed;
    }
    // The power-of-attorney page, filled as the program fills it.
    HWND AuthorityPage()
    {
        // The rights must be set before Pages() is called, since they decide whether this page is
        // in the list at all.
        GiveRights({"Admin=0", "SubBroker=0", "1=1", "150=3"});
        for (const DLGSETTINGS_PARAMS& page : Pages())
            if (GetDlgItem(page.window, IDC_AUTHORITY_DATE) != nullptr)
            {
                page.fill(page.window, page.value);
                return page.window;
            }
        // Records the failure without ending the test, so callers must still assert that the
        // window is not null before using it.
        ADD_FAILURE() << "no power-of-attorney page";
        return nullptr;
    }
    // Unlike AuthorityPage, this neither sets rights nor fills the page. The caller has to run the
    // fill callback itself.
    HWND ProvidersPage()
    {
        for (const DLGSETTINGS_PARAMS& page : Pages())
            if (GetDlgItem(page.window, IDC_PROVIDER_CRYPTOPRO) != nullptr)
                return page.window;
        ADD_FAILURE() << "no providers page";
        return nullptr;
    }
    static std::string Text(HWND page, int id)
    {
        char text[256] = {};
        GetDlgItemTextA(page, id, text, sizeof text);
        return text;
    }
    static bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
    static bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }
    // The page's handler has run by the time this returns. On a check box the click toggles, so a
    // caller that wants a certain state must look at the current one first.
    static void Click(HWND page, int id) { SendMessageA(GetDlgItem(page, id), BM_CLICK, 0, 0); }
    // The old text is replaced in one step, but the new one is typed, so that the page's own
    // filter and the length limit apply to it. Setting the text directly would bypass both.
    static void Retype(HWND page, int id, const std::string& text)
    {
        SetDlgItemTextA(page, id, "");
        win32ui::input::Type(GetDlgItem(page, id), text);
        PumpMessages();
    }
    static int Limit(HWND page, int id)
    {
        return static_cast<int>(SendDlgItemMessageA(page, id, EM_GETLIMITTEXT, 0, 0));
    }
    // Reads the style at the moment of the call, because the page changes it together with the
    // unit.
    static bool DigitsOnly(HWND page, int id)
    {
        return (GetWindowLongA(GetDlgItem(page, id), GWL_STYLE) & ES_NUMBER) != 0;
    }
    // The CommandOnTable requests the peer was sent, as text.
    std::vector<std::string> Commands(std::size_t replies)
    {
        // Other requests in the exchange are dropped, so the size of the result counts catalog
        // commands only.
        std::vector<std::string> commands;
        for (const refcat_test::Sent& sent : Exchange(replies))
            if (sent.function == "CommandOnTable")
                commands.push_back(refcat_test::Describe(sent.data));
        return commands;
    }

    CPluginMivo* m_previous = nullptr;
    std::filesystem::path m_folder;
    std::vector<DLGSETTINGS_PARAMS> m_pages;
};
} // namespace

// Right 150 decides whether the power-of-attorney page is offered; each page
// is a child window of the options window with its own callbacks.
TEST_F(KeyOptionPages, WithoutRight150OnlyTheProvidersPageIsOffered)
{
    const struct
    {
        const char* right;
        std::vector<std::string> titles;
    } cases[] = {{"150=1", {"Power of attorney validity period", "Cryptoproviders"}}, {"150=0", {"Cryptoproviders"}}};
    for (const auto& c : cases)
    {
        GiveRights({"Admin=0", "SubBroker=0", "1=1", c.right});
        const std::vector<DLGSETTINGS_PARAMS> pages = Pages();
        // An assertion rather than an expectation, because the loop below indexes the titles by
        // page number.
        ASSERT_EQ(pages.size(), c.titles.size()) << c.right;
        for (std::size_t i = 0; i < pages.size(); ++i)
        {
            const DLGSETTINGS_PARAMS& page = pages[i];
            EXPECT_EQ(std::string(page.title), c.titles[i]);
            EXPECT_EQ(page.reserved, 0);
            EXPECT_EQ(page.value, 0);
            EXPECT_EQ(page.flags, -65536);
            ASSERT_NE(page.window, nullptr) << page.title;
            EXPECT_EQ(GetParent(page.window), m_host);
            EXPECT_TRUE(page.fill && page.refresh && page.check && page.save) << page.title;
            // Each page must have its own control and lack the other's, which catches two records
            // that share one window or have been swapped.
            const bool authority = c.titles[i] == "Power of attorney validity period";
            EXPECT_EQ(GetDlgItem(page.window, IDC_AUTHORITY_DATE) != nullptr, authority);
            EXPECT_EQ(GetDlgItem(page.window, IDC_PROVIDER_OPENSSL) != nullptr, !authority);
        }
    }
}

TEST(KeyOptionPagesDates, AStoredDatePartThatIsNoNumberTakesTodays)
{
    // A fixed day is passed in, so the expected fallbacks do not depend on the clock.
    SYSTEMTIME today{};
    today.wYear = 2026;
    today.wMonth = 12;
    today.wDay = 28;
    // Each part falls back alone: "2024-xx-05" keeps 2024 and 5 and takes only month 12 from
    // today. Zeros count as no number, and the one-digit month in "2030-1" is not taken either, so
    // that text gives 2030-12-28.
    const struct
    {
        const char* text;
        int year, month, day;
    } cases[] = {
        {"2027-03-05", 2027, 3, 5},   {"2024-xx-05", 2024, 12, 5}, {"2024-07-x1", 2024, 7, 28},
        {"0000-00-00", 2026, 12, 28}, {"", 2026, 12, 28},          {"2030-1", 2030, 12, 28},
    };
    for (const auto& c : cases)
    {
        const SYSTEMTIME date = DateOfAuthorityText(c.text, today);
        EXPECT_EQ(date.wYear, c.year) << c.text;
        EXPECT_EQ(date.wMonth, c.month) << c.text;
        EXPECT_EQ(date.wDay, c.day) << c.text;
    }
}

TEST_F(KeyOptionPages, ThePageShowsTheStoredSettingsAndTheirUnits)
{
    // The key rule is on with 3 years; the certificate rule is off with minus 30 days. One page
    // thus shows both units and both the enabled and the disabled state.
    Stored(Settings("2024-xx-05", Rule(1, 1, 3), Rule(0, 0, -30)));
    HWND page = AuthorityPage();
    ASSERT_NE(page, nullptr);
    SYSTEMTIME shown{};
    SendDlgItemMessageA(page, IDC_AUTHORITY_DATE, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
    SYSTEMTIME today{};
    GetSystemTime(&today);
    EXPECT_EQ(shown.wYear, 2024);
    EXPECT_EQ(shown.wMonth, today.wMonth) << "a month that is no number is the current one";
    EXPECT_EQ(shown.wDay, 5);

    EXPECT_TRUE(Checked(page, IDC_KEY_RULE));
    EXPECT_EQ(Text(page, IDC_KEY_PERIOD), "3");
    EXPECT_TRUE(Checked(page, IDC_KEY_IN_YEARS));
    EXPECT_FALSE(Checked(page, IDC_KEY_IN_DAYS));
    EXPECT_EQ(Limit(page, IDC_KEY_PERIOD), 2);
    EXPECT_TRUE(DigitsOnly(page, IDC_KEY_PERIOD));
    for (int id : {IDC_KEY_PERIOD, IDC_KEY_IN_DAYS, IDC_KEY_IN_YEARS})
        EXPECT_TRUE(Enabled(page, id)) << id;

    // The certificate rule is off: its period stays, disabled; in days it
    // takes four characters, a minus among them.
    EXPECT_FALSE(Checked(page, IDC_CERT_RULE));
    EXPECT_EQ(Text(page, IDC_CERT_PERIOD), "-30");
    EXPECT_TRUE(Checked(page, IDC_CERT_IN_DAYS));
    EXPECT_EQ(Limit(page, IDC_CERT_PERIOD), 4);
    EXPECT_FALSE(DigitsOnly(page, IDC_CERT_PERIOD));
    for (int id : {IDC_CERT_PERIOD, IDC_CERT_IN_DAYS, IDC_CERT_IN_YEARS})
        EXPECT_FALSE(Enabled(page, id)) << id;

    // Switched on and to years: two digits only.
    Click(page, IDC_CERT_RULE);
    EXPECT_TRUE(Enabled(page, IDC_CERT_PERIOD));
    Click(page, IDC_CERT_IN_YEARS);
    EXPECT_EQ(Limit(page, IDC_CERT_PERIOD), 2);
    EXPECT_TRUE(DigitsOnly(page, IDC_CERT_PERIOD));
}

// A period years cannot hold is emptied when the unit changes; one they can
// hold is kept.
TEST_F(KeyOptionPages, SwitchingToYearsEmptiesAPeriodAbove99OrBelow0)
{
    // Both rules start switched on, because the period and unit controls of a rule that is off are
    // disabled.
    Stored(Settings("2027-12-31", Rule(1, 0, 10), Rule(1, 0, 10)));
    HWND page = AuthorityPage();
    ASSERT_NE(page, nullptr);
    const struct
    {
        int period, inDays, inYears;
        const char* typed;
        const char* kept;
    } cases[] = {
        {IDC_CERT_PERIOD, IDC_CERT_IN_DAYS, IDC_CERT_IN_YEARS, "150", ""},
        {IDC_CERT_PERIOD, IDC_CERT_IN_DAYS, IDC_CERT_IN_YEARS, "-30", ""},
        {IDC_CERT_PERIOD, IDC_CERT_IN_DAYS, IDC_CERT_IN_YEARS, "99", "99"},
        {IDC_KEY_PERIOD, IDC_KEY_IN_DAYS, IDC_KEY_IN_YEARS, "100", ""},
        {IDC_KEY_PERIOD, IDC_KEY_IN_DAYS, IDC_KEY_IN_YEARS, "7", "7"},
    };
    for (const auto& c : cases)
    {
        // The row before left the unit at years, where only two digits fit. Without going back to
        // days, "150" and "-30" could not be typed.
        Click(page, c.inDays);
        Retype(page, c.period, c.typed);
        // Proves the whole text arrived, so that an empty field afterwards can only come from the
        // change of unit.
        ASSERT_EQ(Text(page, c.period), c.typed);
        Click(page, c.inYears);
        EXPECT_EQ(Text(page, c.period), c.kept) << c.typed;
    }
}

// In days the certificate period takes a whole number with an optional
// leading minus and at most four digits; a key that breaks that is undone.
TEST_F(KeyOptionPages, TheCertificatePeriodInDaysTakesOnlyASignedNumber)
{
    Stored(Settings("2027-12-31", Rule(0, 0, 0), Rule(1, 0, 0)));
    HWND page = AuthorityPage();
    ASSERT_NE(page, nullptr);
    // Traced by key: in "-3x0" the x is undone and the 0 still follows, giving "-30"; in "1-2" the
    // minus is not leading and is undone, giving "12". A lone "-" may stand while typing; the
    // page's check refuses it later.
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {{"-30", "-30"}, {"-3x0", "-30"}, {"12a", "12"}, {"1-2", "12"}, {"9999", "9999"}, {"-", "-"}};
    for (const auto& c : cases)
    {
        Retype(page, IDC_CERT_PERIOD, c.typed);
        EXPECT_EQ(Text(page, IDC_CERT_PERIOD), c.shown) << c.typed;
    }
}

TEST_F(KeyOptionPages, ARuleThatIsOnNeedsItsPeriod)
{
    Stored(Settings("2027-12-31", Rule(0, 0, 10), Rule(0, 0, 10)));
    HWND page = AuthorityPage();
    ASSERT_NE(page, nullptr);
    // The text is the same for both periods, so the focus is what tells which field was refused.
    const std::string keysEmpty =
        "Value of field \"Period relative to the expiration date\" is not defined or equal space symbol(s).";
    const struct
    {
        const char* name;
        bool keysOn;
        const char* keysPeriod;
        bool certsOn;
        const char* certsPeriod;
        int refusedAt; // 0: accepted
    } cases[] = {
        {"both off and empty", false, "", false, "", 0},
        {"keys on without period", true, "", false, "5", IDC_KEY_PERIOD},
        {"certificates on without period", false, "", true, "", IDC_CERT_PERIOD},
        {"certificates on with a bare minus", false, "", true, "-", IDC_CERT_PERIOD},
        {"both on, keys first", true, "", true, "", IDC_KEY_PERIOD},
        {"both on with periods", true, "1", true, "-30", 0},
    };
    for (const auto& c : cases)
    {
        // The boxes keep their state from the row before, so they are clicked only where it
        // differs from what this row needs.
        if (Checked(page, IDC_KEY_RULE) != c.keysOn)
            Click(page, IDC_KEY_RULE);
        if (Checked(page, IDC_CERT_RULE) != c.certsOn)
            Click(page, IDC_CERT_RULE);
        // Set directly, not typed, because the field may be disabled when its rule is off.
        SetDlgItemTextA(page, IDC_KEY_PERIOD, c.keysPeriod);
        SetDlgItemTextA(page, IDC_CERT_PERIOD, c.certsPeriod);
        // The first argument says whether the check may show a message. The silent call comes
        // first, while the box log is still empty.
        EXPECT_EQ(CheckAuthorityPage(FALSE, page, 0), c.refusedAt == 0 ? TRUE : FALSE) << c.name;
        EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << "no box without messages: " << c.name;
        if (c.refusedAt == 0)
            continue;
        ExpectMessageBox(IDOK, "Error", keysEmpty);
        EXPECT_FALSE(CheckAuthorityPage(TRUE, page, 0)) << c.name;
        EXPECT_EQ(GetFocus(), GetDlgItem(page, c.refusedAt)) << c.name;
        // The next row expects an empty log again.
        win32ui::ClearMessageBoxLog();
    }
}

// An unchanged page sends nothing; a change sends one WRITE whose DATA marks
// only the changed part, and the rule it stores moves a date as it says.
TEST_F(KeyOptionPages, OnlyAChangeIsWrittenAndMinusThirtyDaysMovesTheDateBack)
{
    CCatalogAuthorityValidity& catalog = Stored(Settings("2027-12-31", Rule(1, 0, 10), Rule(1, 1, 2)));
    HWND page = AuthorityPage();
    ASSERT_NE(page, nullptr);
    // Nothing was touched since the page was filled, so this save must send nothing.
    SaveAuthorityPage(page, 0);

    Click(page, IDC_CERT_IN_DAYS);
    Retype(page, IDC_CERT_PERIOD, "-30");
    ASSERT_TRUE(CheckAuthorityPage(TRUE, page, 0));
    SaveAuthorityPage(page, 0);
    // The peer answers in order: one command means the first save sent none.
    const std::vector<std::string> commands = Commands(1);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_NE(commands[0].find("{COMMAND:\"WRITE\"}"), std::string::npos) << commands[0];
    // The first number in each group marks a change. The date and the key rule carry 0 and their
    // old values; the certificate rule carries 1, then on, not in years, and -30, where it was 2
    // years before.
    EXPECT_NE(commands[0].find("{DATA:{{0,\"2027-12-31\"},{0,1,0,10},{1,1,0,-30}}}"), std::string::npos) << commands[0];
    // Read only after the exchange above, since the peer's answer is what updates the catalog.
    const DATE_INFO stored = catalog.GetCurrent().m_onCert;
    EXPECT_EQ(stored, Rule(1, 0, -30)) << "the server's answer makes the written settings the current ones";

    const unsigned long long start = 134000000000000000ULL;
    FILETIME moved = FileTimeOfTicks(start);
    korrin::AddPeriod(stored, moved);
    // FILETIME counts in units of 100 nanoseconds: 30 days of 86400 seconds, times 10000000, is
    // 25920000000000.
    EXPECT_EQ(FileTimeTicks(moved), start - 25920000000000ULL);
}

// The providers page shows the provider-use map and writes all eight
// switches into the settings file: the four without a box go off.
TEST_F(KeyOptionPages, TheProvidersPageWritesEverySwitchAndTurnsOffThoseWithoutABox)
{
    const std::string settings = (m_folder / "Tarvel.ini").string();
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before the switches are loaded from it.
    std::ofstream(settings) << "[MIVO]\nCryptoPro=1\nSignalCom=0\nCSP SSPI=1\nOpenSSL=0\nKA=1\nCCertPKI=1\nEUSicex=1\n"
                               "\xC2\xE5\xF0\xE1\xE0 OW=1\n";
    m_plugin->SetModulePaths(m_folder.string() + "/", settings);
    m_plugin->LoadProviderSwitches(settings);
    HWND page = ProvidersPage();
    ASSERT_NE(page, nullptr);
    // ProvidersPage returns just the window, so its record is looked up for the callbacks. The
    // pointer leads into m_pages and holds only while Pages() is not called again, as that may
    // move the elements.
    const DLGSETTINGS_PARAMS* providers = nullptr;
    for (const DLGSETTINGS_PARAMS& listed : m_pages)
        if (listed.window == page)
            providers = &listed;
    ASSERT_NE(providers, nullptr);
    providers->fill(page, 0);
    EXPECT_TRUE(Checked(page, IDC_PROVIDER_CRYPTOPRO));
    EXPECT_FALSE(Checked(page, IDC_PROVIDER_SIGNALCOM));
    EXPECT_TRUE(Checked(page, IDC_PROVIDER_CSP_SSPI));
    EXPECT_FALSE(Checked(page, IDC_PROVIDER_OPENSSL));
    EXPECT_TRUE(providers->check(TRUE, page, 0));

    Click(page, IDC_PROVIDER_CSP_SSPI);
    Click(page, IDC_PROVIDER_OPENSSL);
    providers->save(page, 0);
    // Two switches follow the clicks: CSP SSPI goes from 1 to 0 and OpenSSL from 0 to 1. The last
    // four were 1 in the file and end as 0.
    const struct
    {
        const char* name;
        const char* value;
    } written[] = {{"CryptoPro", "1"}, {"SignalCom", "0"}, {"CSP SSPI", "0"}, {"OpenSSL", "1"},
                   {"KA", "0"},        {"CCertPKI", "0"},  {"EUSicex", "0"},  {"\xC2\xE5\xF0\xE1\xE0 OW", "0"}};
    Library::Ini::CIniFile ini(settings);
    // The default "(none)" keeps a switch that was never written apart from one written as 0.
    for (const auto& w : written)
        EXPECT_EQ(ini.GetValue("MIVO", w.name, std::string("(none)")), w.value) << w.name;
    // The switches are not loaded again after the save, so these two answers show that it also
    // updated the plug-in's own map.
    EXPECT_EQ(m_plugin->IsKeyCommandSwitchedOn(40037), 0) << "CSP SSPI keys leave the menu";
    EXPECT_EQ(m_plugin->IsKeyCommandSwitchedOn(40205), 1) << "OpenSSL keys join it";
}
