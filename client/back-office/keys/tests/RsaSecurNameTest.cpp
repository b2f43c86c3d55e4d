// The row dialog of the logins for another authorization system on the test
// peer, beside its catalog's list: "Use UID", the save check with the field
// it names, the requests a save sends, and a second new login that starts
// blank.
#include "tests/KeyCatalogsTestSupport.h"
#include "tests/KeyPanelsTestSupport.h"

#include "keys/CatalogCryptoKeys.h"
#include "keys/CatalogRsaSecurNameMivoModuleKind.h"
#include "keys/DlgRsaSecurName.h"
#include "plugin/PluginMivo.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace keycats_test;
using namespace korrin::keys;
using win32ui::testing::ExpectMessageBox;

namespace
{
using Catalog = CCatalogRsaSecurNameMivoModuleKind;

// Fills in just the id and the two names. snprintf cuts a name that is too long for the record's
// fixed array and still ends it with a zero. The dialog shows the last name first, so user 600
// here reads "Ivanov Ivan".
Mivo::CInfoUser User(int id, const char* last, const char* first)
{
    Mivo::CInfoUser user(id);
    std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "%s", last);
    std::snprintf(user.Person.Name.FirstName, sizeof user.Person.Name.FirstName, "%s", first);
    return user;
}

class RsaSecurName : public KeyCatsPeer
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first because m_plugin, used by the steps below, is its
        // member.
        KeyCatsPeer::SetUp();
        m_previous = ThePlugin();
        SetThePlugin(m_plugin.get());
        RegisterLoginPanel();
        // 113 is the number the logins catalog returns from GetCatalogPermId, so that entry is the
        // one for the catalog under test.
        GiveRights({"Admin=0", "SubBroker=0", "1=1", "113=3"});
        key_panels_test::ConnectedMivo::SetConnected(*m_plugin, true);
        // These two are the users the tests count on as known. The save check uses 999 as an id
        // that nobody stored.
        for (const Mivo::CInfoUser& user : {User(600, "Ivanov", "Ivan"), User(601, "Petrov", "Petr")})
            key_panels_test::StoreUser(*m_plugin, user);
        // The logins store is process-wide, so an entry left there by an earlier test would be
        // listed here and could turn a new login into a duplicate.
        korrin::LoginsStorage().Reset();
    }
    void TearDown() override
    {
        // The panel maker, the current plug-in and the logins store all outlive the fixture. Each
        // is put back here, or the next test would start with this one's state.
        KeyCatsPeer::TearDown();
        korrin::keycats::SetPanelMaker(korrin::keycats::DIALOG_RSA_SECUR_NAME, nullptr);
        SetThePlugin(m_previous);
        korrin::LoginsStorage().Reset();
    }

    // The catalog's window listing the logins stored, its row dialog made.
    Catalog& Listed(const std::vector<std::pair<int, std::string>>& logins)
    {
        korrin::CLoginsStorage& store = korrin::LoginsStorage();
        for (const auto& [user, login] : logins)
        {
            // The texts go into the store through WriteText and are read back through ReadBytes,
            // so both are written before the entry is put under its user's id.
            korrin::CInfoAnotherSystemLogin entry;
            entry.identifier = user;
            store.WriteText(entry.first, "User " + std::to_string(user));
            store.WriteText(entry.second, login);
            store.Put(user, entry);
        }
        Catalog& catalog = Make<Catalog>(false);
        EXPECT_TRUE(Show(catalog));
        // The logins were put into the store by hand and no table was requested, so the catalog is
        // marked as loaded before Fill lists them.
        catalog.SetDataLoaded(true);
        catalog.Fill();
        // The cast gives null if the catalog made a different dialog or none. The expectation
        // below reports that but does not stop the test, which is why Dialog() allows for null.
        m_dialog = dynamic_cast<CDlgRsaSecurName*>(catalog.GetDlgEdit());
        EXPECT_NE(m_dialog, nullptr) << "the catalog makes the row dialog";
        return catalog;
    }
    HWND Dialog() const { return m_dialog != nullptr ? m_dialog->GetHwnd() : nullptr; }
    std::string Text(int id) const
    {
        // The zeroed buffer makes a control that is not there read as an empty text. Texts beyond
        // 255 characters would be cut.
        char text[256] = {};
        GetDlgItemTextA(Dialog(), id, text, sizeof text);
        return text;
    }
    // Read-only is a style bit of the edit control and is separate from being enabled: a read-only
    // field can still take the focus, so the two are checked apart.
    bool ReadOnly(int id) const { return (GetWindowLongA(GetDlgItem(Dialog(), id), GWL_STYLE) & ES_READONLY) != 0; }
    bool Checked(int id) const { return IsDlgButtonChecked(Dialog(), id) == BST_CHECKED; }
    bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(Dialog(), id)) != FALSE; }
    // BM_CLICK is sent, not posted, so the dialog has handled the click by the time this returns.
    void Click(int id) const { SendMessageA(GetDlgItem(Dialog(), id), BM_CLICK, 0, 0); }
    // A user id typed, then the focus leaving the field.
    void TypeUser(const std::string& id) const
    {
        // Setting the text moves no focus, so the notice an edit control gives its parent on
        // losing it is sent by hand, with the control's id in the low word and the code in the
        // high word.
        SetDlgItemTextA(Dialog(), IDC_LOGIN_USER_ID, id.c_str());
        SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(IDC_LOGIN_USER_ID, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(GetDlgItem(Dialog(), IDC_LOGIN_USER_ID)));
    }
    std::vector<std::string> Requests(std::size_t replies)
    {
        // Each request becomes its function name, a space and its described data, so a test can
        // compare a whole request as one string. Tests pass 0 to show that nothing went out.
        std::vector<std::string> requests;
        for (const Sent& sent : Modifies(Exchange(replies)))
            requests.push_back(sent.function + " " + Describe(sent.data));
        return requests;
    }

    // The plug-in that was current before the test, which TearDown makes current again.
    CPluginMivo* m_previous = nullptr;
    // Taken from the catalog by Listed and not deleted here; null until Listed has run.
    CDlgRsaSecurName* m_dialog = nullptr;
};
} // namespace

TEST_F(RsaSecurName, UseUidMakesTheLoginTheUsersIdAndReadOnly)
{
    Catalog& catalog = Listed({});
    catalog.OnRowAdd();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_FALSE(ReadOnly(IDC_LOGIN_USER_ID)) << "a new login's user may be chosen";
    EXPECT_TRUE(Enabled(IDC_LOGIN_USER_PICK));
    TypeUser("600");
    EXPECT_EQ(Text(IDC_LOGIN_USER_NAME), "Ivanov Ivan");
    // A login is typed first so that the click is seen to overwrite it, not just to fill an empty
    // field.
    SetDlgItemTextA(Dialog(), IDC_LOGIN, "typed");

    Click(IDC_LOGIN_USE_UID);
    EXPECT_EQ(Text(IDC_LOGIN), "600");
    EXPECT_TRUE(ReadOnly(IDC_LOGIN));
    // Another user typed while checked: the login follows.
    TypeUser("601");
    EXPECT_EQ(Text(IDC_LOGIN), "601");
    Click(IDC_LOGIN_USE_UID);
    EXPECT_EQ(Text(IDC_LOGIN), "601") << "unchecking keeps the text";
    EXPECT_FALSE(ReadOnly(IDC_LOGIN));
}

TEST_F(RsaSecurName, AStoredLoginEqualToItsUserOpensWithUseUidChecked)
{
    // The entries hold no mark for "Use UID", so the box has to follow from the texts: "600"
    // equals user 600's id, "p.petrov" is not 601. Taking 600 first also shows the box and the
    // read-only state being cleared when the same dialog turns to 601.
    Catalog& catalog = Listed({{600, "600"}, {601, "p.petrov"}});
    const struct
    {
        int user;
        bool useUid;
    } cases[] = {{600, true}, {601, false}};
    for (const auto& c : cases)
    {
        // The row is selected first because OnRowEdit is given no row of its own.
        catalog.GetTable()->SetSelectedObject(Catalog::RowOfIndex(c.user), 1);
        catalog.OnRowEdit(false);
        EXPECT_EQ(Text(IDC_LOGIN_USER_ID), std::to_string(c.user));
        EXPECT_EQ(Checked(IDC_LOGIN_USE_UID), c.useUid) << c.user;
        EXPECT_EQ(ReadOnly(IDC_LOGIN), c.useUid) << c.user;
        EXPECT_TRUE(ReadOnly(IDC_LOGIN_USER_ID)) << "a stored login keeps its user";
        EXPECT_FALSE(Enabled(IDC_LOGIN_USER_PICK));
    }
}

// Each refusal names its field, moves the focus there and sends nothing.
TEST_F(RsaSecurName, TheSaveCheckNamesTheFieldAndSendsNothing)
{
    // User 601 has a login already, which makes the third case a duplicate. User 600 is known and
    // has none, so the last case passes the user checks and fails on a login of spaces alone.
    Catalog& catalog = Listed({{601, "p.petrov"}});
    const struct
    {
        const char* user;
        const char* login;
        std::string text;
        int focus;
    } cases[] = {
        {"", "x", "Value of field \"User\" is not defined or equal space symbol(s).", IDC_LOGIN_USER_ID},
        {"999", "x", "Value of field \"User\" is incorrect.", IDC_LOGIN_USER_ID},
        {"601", "x",
         "There is more than one item in catalog \"Logins for another authorization system\" with the same key "
         "field(s) \"User\" value.\r\nEdit the object or cancel the operation.",
         IDC_LOGIN_USER_ID},
        {"600", "   ", "Value of field \"Login in another system\" is not defined or equal space symbol(s).",
         IDC_LOGIN},
    };
    catalog.OnRowAdd();
    ASSERT_NE(Dialog(), nullptr);
    for (const auto& c : cases)
    {
        // The fields are set without the focus notice TypeUser sends, so the refusal has to come
        // from OnSave itself.
        SetDlgItemTextA(Dialog(), IDC_LOGIN_USER_ID, c.user);
        SetDlgItemTextA(Dialog(), IDC_LOGIN, c.login);
        // The answer is queued before the save because the box opens inside OnSave. No answer left
        // pending afterwards proves that the box was shown.
        ExpectMessageBox(IDOK, "Error", c.text);
        EXPECT_EQ(m_dialog->OnSave(), 0) << c.user;
        EXPECT_EQ(GetFocus(), GetDlgItem(Dialog(), c.focus)) << c.user;
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << c.user;
    }
    EXPECT_TRUE(Requests(0).empty());
}

// A new login goes out as an insert of the desktop kind and is listed once
// the server took it; the next new login starts from a blank record.
TEST_F(RsaSecurName, ANewLoginIsInsertedAndTheNextOneStartsBlank)
{
    Catalog& catalog = Listed({});
    catalog.OnRowAdd();
    ASSERT_NE(Dialog(), nullptr);
    TypeUser("600");
    SetDlgItemTextA(Dialog(), IDC_LOGIN, "i.ivanov");
    // OnSave returning 1 means that the dialog accepted the record. The request and its reply are
    // exchanged in Requests(1), so the store and the list are looked at after that.
    ASSERT_EQ(m_dialog->OnSave(), 1);
    EXPECT_EQ(Requests(1),
              (std::vector<std::string>{"InsertIntoTable {TABLENAME:\"RSA_SECUR_NAME\"},"
                                        "{NEWROW:{{USER_ID:600},{KIND:0},{RSA_USER_NAME:\"i.ivanov\"}}}"}));
    const korrin::CInfoAnotherSystemLogin* stored = Catalog::GetLoginByIndex(600);
    ASSERT_NE(stored, nullptr);
    // The insert carries no user name; the stored one is the name the dialog showed for user 600.
    EXPECT_EQ(korrin::LoginsStorage().ReadBytes(stored->first), "Ivanov Ivan");
    EXPECT_EQ(modcat_test::Cell(catalog, Catalog::RowOfIndex(600), 3), "i.ivanov");

    // New logins are edited in one shared placeholder record, so the first login's texts would
    // show up here if they were not cleared.
    catalog.OnRowAdd();
    EXPECT_EQ(Text(IDC_LOGIN_USER_ID), "");
    EXPECT_EQ(Text(IDC_LOGIN_USER_NAME), "");
    EXPECT_EQ(Text(IDC_LOGIN), "");
    EXPECT_FALSE(ReadOnly(IDC_LOGIN_USER_ID)) << "the second new login is a new login too";
    TypeUser("601");
    SetDlgItemTextA(Dialog(), IDC_LOGIN, "p.petrov");
    ASSERT_EQ(m_dialog->OnSave(), 1);
    EXPECT_EQ(Requests(1).size(), 1u);
    // The first login is read again because the second went through the same placeholder and must
    // not have changed it.
    EXPECT_EQ(modcat_test::Cell(catalog, Catalog::RowOfIndex(600), 3), "i.ivanov");
    EXPECT_EQ(modcat_test::Cell(catalog, Catalog::RowOfIndex(601), 3), "p.petrov");
}

TEST_F(RsaSecurName, AChangedLoginIsUpdatedByItsUserAndKind)
{
    Catalog& catalog = Listed({{601, "p.petrov"}});
    catalog.GetTable()->SetSelectedObject(Catalog::RowOfIndex(601), 1);
    catalog.OnRowEdit(false);
    SetDlgItemTextA(Dialog(), IDC_LOGIN, "petr.petrov");
    ASSERT_EQ(m_dialog->OnSave(), 1);
    // The new row holds the login alone, while the user and the kind go into the key row that
    // picks the record to change.
    EXPECT_EQ(Requests(1), (std::vector<std::string>{"UpdateTable {TABLENAME:\"RSA_SECUR_NAME\"},"
                                                     "{NEWROW:{{RSA_USER_NAME:\"petr.petrov\"}}},"
                                                     "{KEYROW:{{USER_ID:601},{KIND:0}}}"}));
    EXPECT_EQ(modcat_test::Cell(catalog, Catalog::RowOfIndex(601), 3), "petr.petrov");
}

// Moving to another row with an unsaved change asks; No drops the change.
TEST_F(RsaSecurName, AnUnsavedChangeIsAskedForBeforeAnotherRowShows)
{
    Catalog& catalog = Listed({{600, "i.ivanov"}, {601, "p.petrov"}});
    catalog.GetTable()->SetSelectedObject(Catalog::RowOfIndex(600), 1);
    catalog.OnRowEdit(false);
    SetDlgItemTextA(Dialog(), IDC_LOGIN, "changed");
    ExpectMessageBox(IDNO, "Attention!");
    // SetInfo succeeds after the No, so the dialog goes on to user 601 instead of staying on the
    // changed row.
    ASSERT_TRUE(m_dialog->SetInfo(Catalog::RowOfIndex(601), true));
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(Text(IDC_LOGIN), "p.petrov");
    // The dropped text never reached the store: user 600 still has the login it was listed with.
    EXPECT_EQ(korrin::LoginsStorage().ReadBytes(Catalog::GetLoginByIndex(600)->second), "i.ivanov");
    EXPECT_TRUE(Requests(0).empty());
}
