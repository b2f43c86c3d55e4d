// The data source panel against the real server, run by
// srvpanels_server_test.sh with SRVPANELS_SERVER_PHASE set (skipped
// elsewhere). Its catalog comes later: a catalog of the template stands in
// and sends what the panel hands it as "UpdateTable" on "BASE_LINK". The
// password dialog is the one part replaced. The script checks dbo.BASE_LINK
// after each phase and that no log line holds the typed password.
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/PanelServerSupport.h"

#include "references/DlgDataSource.h"
#include "kit/DlgEditBase.h"

#include "plugin/PluginMivo.h"
#include "ServerTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace korrin_test;
using server_test::Env;
using win32ui::testing::ExpectMessageBox;

namespace
{
// The start as the server program makes it; once it stands, the panels'
// templates and texts come from the test program, which holds them.
constexpr int SOURCES_TYPE = 56;
constexpr int STORED_SOURCE = 71;

template <class T>
CAlert Pair(const char* name, const T& value)
{
    CAlert pair;
    pair << std::string(name) << value;
    return pair;
}

// The data sources catalog's stand-in: a full administrator's catalog
// (right -1); it sends the update and waits for the server's answer.
class SourcesCatalog : public StandInCatalog<CInfoDataSource, SOURCES_TYPE>
{
public:
    using StandInCatalog::StandInCatalog;
    int GetCatalogPermId() override { return -1; }

protected:
    const char* Function() const override { return "UpdateTable"; }
    CAlert Parameters(const CInfoDataSource& source) const override
    {
        CAlert key;
        key << Pair("BASE_ID", source.m_baseId);
        CAlert fields;
        fields << Pair("ENABLED", source.m_enabled) << Pair("DATA_TYPE", source.m_dataType)
               << Pair("BASE_TYPE", source.m_baseType) << Pair("CONN_TYPE", source.m_connType)
               << Pair("MAX_CONN", source.m_maxConn) << Pair("AUTH_TYPE", source.m_authType)
               << Pair("LOGIN", source.m_login) << Pair("PASSWORD", source.m_password)
               << Pair("USECODING", source.m_useCoding) << Pair("SERVER_NAME", source.m_serverName)
               << Pair("BASE_NAME", source.m_baseName) << Pair("FILE_PATH", source.m_filePath);
        CAlert parameters;
        parameters << Pair("TABLENAME", std::string("BASE_LINK"));
        CAlert keyPair;
        keyPair << std::string("KEYROW") << key;
        CAlert rowPair;
        rowPair << std::string("NEWROW") << fields;
        parameters << rowPair << keyPair;
        return parameters;
    }
};

class TypedPassword : public CDlgDataSource::PasswordEditor
{
public:
    bool Edit(HWND, bool newSource, std::string& password) override
    {
        askedForNew.push_back(newSource);
        if (!ok)
            return false;
        password = text;
        return true;
    }
    bool ok = true;
    std::string text;
    std::vector<bool> askedForNew;
};

// The source as the seed stores it.
CInfoDataSource Stored()
{
    CInfoDataSource source(STORED_SOURCE);
    source.m_dataType = "webMIVO";
    source.m_baseType = "MySQL";
    source.m_connType = "ODBC";
    source.m_maxConn = 7;
    source.m_authType = "login";
    source.m_login = "dbuser";
    source.m_password.clear();
    source.m_baseName = "plugins";
    return source;
}

class SrvPanelsSourceServer : public CatalogPanelServerTest<SourcesCatalog, CDlgDataSource>
{
protected:
    void SetUp() override
    {
        if (!StartedWithPanel("SRVPANELS_SERVER_PHASE", "srvpanels_server_test.sh", SOURCES_TYPE))
            return;
        panel->SetPasswordEditor(&password);
        win32ui::ClearMessageBoxLog();
    }
    std::string Text(int id) { return korrin::edit::WindowText(Item(id)); }
    void Command(int id, unsigned code)
    {
        SendMessageA(panel->GetHwnd(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(id)));
        win32ui::testing::PumpMessages();
    }
    void Show(const CInfoDataSource& source) { ASSERT_TRUE(panel->SetInfo(&source, false)); }

    TypedPassword password;
};
} // namespace

TEST_F(SrvPanelsSourceServer, ShowingTypingAndSavingWithoutAPassword)
{
    if (phase != "edit")
        GTEST_SKIP() << "phase " << phase;
    const CInfoDataSource stored = Stored();
    Show(stored);
    EXPECT_FALSE(panel->IsModified()) << "showing marks nothing";
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    EXPECT_EQ(Text(CDlgDataSource::IDC_LOGIN), "dbuser");
    EXPECT_EQ(Text(CDlgDataSource::IDC_CONNECTIONS), "7");
    // ODBC: the server name is empty and disabled, as is the file path.
    EXPECT_EQ(Text(CDlgDataSource::IDC_SERVER_NAME), "");
    EXPECT_FALSE(IsWindowEnabled(Item(CDlgDataSource::IDC_SERVER_NAME)));
    EXPECT_FALSE(IsWindowEnabled(Item(CDlgDataSource::IDC_FILE_PATH)));
    EXPECT_TRUE(IsWindowEnabled(Item(CDlgDataSource::IDC_CONNECTIONS)));
    EXPECT_TRUE(IsWindowEnabled(Item(korrin::edit::IDC_SAVE))) << "a full administrator may save";

    // Cancelling the password dialog changes nothing.
    password.ok = false;
    Command(CDlgDataSource::IDC_PASSWORD, BN_CLICKED);
    EXPECT_FALSE(panel->IsModified());
    EXPECT_FALSE(panel->HasNewPassword());
    EXPECT_EQ(password.askedForNew, (std::vector<bool>{false}));

    // One character typed marks the record.
    SetWindowTextA(Item(CDlgDataSource::IDC_LOGIN), "dbuser2");
    Command(CDlgDataSource::IDC_LOGIN, EN_CHANGE);
    EXPECT_TRUE(panel->IsModified());

    Command(korrin::edit::IDC_SAVE, BN_CLICKED);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    ASSERT_EQ(catalog->saved.size(), 1u);
    EXPECT_EQ(catalog->saved[0].m_password, "") << "no password typed: the stored one stays";
    EXPECT_EQ(catalog->saved[0].m_login, "dbuser2");
    EXPECT_EQ(catalog->saved[0].m_connType, "ODBC");
    EXPECT_EQ(catalog->saved[0].m_baseType, "MySQL");
    EXPECT_EQ(catalog->answers, (std::vector<bool>{true}));
}

TEST_F(SrvPanelsSourceServer, UnknownPluginTypeIsNamedNeverFormatted)
{
    if (phase != "edit")
        GTEST_SKIP() << "phase " << phase;
    for (const char* type : {"X", "%s%n%d"})
    {
        CInfoDataSource source = Stored();
        source.m_dataType = type;
        source.m_baseType = "Oracle";
        win32ui::ClearMessageBoxLog();
        ExpectMessageBox(IDOK, "Error");
        Show(source);
        ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u) << type;
        EXPECT_EQ(win32ui::MessageBoxLog()[0].text,
                  std::string("Error fill data source 'data type' with value '") + type + "', from server.");
        // Not MySQL: no access type, the count and the path empty and
        // disabled; the other fields are still shown.
        EXPECT_EQ(Text(CDlgDataSource::IDC_CONNECTIONS), "");
        EXPECT_FALSE(IsWindowEnabled(Item(CDlgDataSource::IDC_CONNECTIONS)));
        EXPECT_EQ(SendMessageA(Item(CDlgDataSource::IDC_ACCESS_TYPE), CB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(Text(CDlgDataSource::IDC_LOGIN), "dbuser");
        EXPECT_FALSE(panel->IsModified());
    }
}

TEST_F(SrvPanelsSourceServer, TypedPasswordIsSentOnce)
{
    if (phase != "password")
        GTEST_SKIP() << "phase " << phase;
    const std::string secret = Env("SRVPANELS_SECRET");
    ASSERT_FALSE(secret.empty());
    CInfoDataSource stored = Stored();
    stored.m_login = "dbuser2";
    Show(stored);
    // The placeholder is no password.
    password.text = HIDDEN_PASSWORD_MARKER;
    Command(CDlgDataSource::IDC_PASSWORD, BN_CLICKED);
    EXPECT_FALSE(panel->IsModified());
    EXPECT_FALSE(panel->HasNewPassword());

    password.text = secret;
    Command(CDlgDataSource::IDC_PASSWORD, BN_CLICKED);
    EXPECT_TRUE(panel->IsModified());
    // It is shown nowhere in the panel.
    for (HWND child = GetWindow(panel->GetHwnd(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        EXPECT_EQ(korrin::edit::WindowText(child).find(secret), std::string::npos);

    Command(korrin::edit::IDC_SAVE, BN_CLICKED);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    ASSERT_EQ(catalog->saved.size(), 1u);
    EXPECT_EQ(catalog->saved[0].m_password, secret);
    EXPECT_EQ(catalog->answers, (std::vector<bool>{true}));
    // The panel shows the record anew: the typed password is gone.
    EXPECT_FALSE(panel->HasNewPassword());
}
