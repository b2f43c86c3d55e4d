// The edit panel base on the window model, over the firm panel: the
// save-or-discard rule with scripted boxes (the administrator's rights come
// from a connection peer that answers the own-role table), the invalid-field
// marks with their own paint, the control helpers, and the firm code check.
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/TableReadSupport.h"

#include "firms/CatalogFirms.h"
#include "kit/DlgEditBase.h"
#include "firms/DlgFirms.h"

#include "velcore/rights/MyRolePerms.h"

#include "Domain/AlertVisitors.h"
#include "Domain/CInfoFirm.h"

#include "PeerTestSupport.h"

#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace korrin_test;
using template_test::Firm;
using win32ui::testing::ExpectMessageBox;

namespace
{
// The right the test catalog guards its rows with, and its module right.
constexpr const char* EDIT_RIGHT = "128=3";
constexpr const char* MODULE_RIGHT = "1=1";
// The ids EditBaseModel::SetUp gives to the three extra controls it creates on the panel, so that
// the helpers taking an id can be tried on a date picker, a combo and a check box as well as on
// the code edit.
constexpr int ID_PICKER = 7001;
constexpr int ID_COMBO = 7002;
constexpr int ID_BUTTON = 7003;

// Guards g_rights and g_firms, which the tests write and the peer's answer function reads. Hold it
// just while touching them, never across a request, because answering a request takes the same
// lock.
std::mutex g_lock;
std::vector<std::string> g_rights;
std::vector<Mivo::CInfoFirm> g_firms;

// Answers a table read from the two globals: MY_ROLE gives one string per right, FIRMS one nested
// alert per firm, and another table name gives a count of 0 with an empty list. The globals are
// read at each call, so a test changes what the peer says by changing them and asking again.
parlink_test::ScriptedAnswer TableAnswer()
{
    return [](const std::string& target, std::int32_t number, CAlert& data)
    {
        const std::string table = korrin_test::ReadOfTable(data).table;
        std::lock_guard<std::mutex> guard(g_lock);
        // The rows are gathered apart from the body because the count stands before them there and
        // is known only after the loop. With the two rights of SetUp the MY_ROLE body is the name,
        // 0, 2, 0 and then the list.
        CAlert list;
        int count = 0;
        if (table == "MY_ROLE")
            for (const std::string& right : g_rights)
            {
                list << right;
                ++count;
            }
        if (table == "FIRMS")
            for (const Mivo::CInfoFirm& firm : g_firms)
            {
                // Written, then read back from its bytes, as a reply row is.
                CAlert written;
                CToAlertDomainVisitor writer(&written);
                firm.Accept(&writer);
                CAlert row(written.get_data(), written.get_size());
                list << row;
                ++count;
            }
        CAlert body;
        body << table << 0 << count << 0 << list;
        return Reply(target, "GetTable", number, 0, body);
    };
}

// The firms catalog with the firm panel, guarded by right 128, whose save
// and list calls the test sees; the save stores in the catalog's map as the
// server's reply would, or fails as the test says.
class PanelFirms : public CCatalogFirms
{
public:
    enum class SaveFault
    {
        None,
        SendFailed, // as the template raises when the send did not go out
        Reported,   // a step that already told the administrator
    };

    explicit PanelFirms(CGlobalInfo* info) : CCatalogFirms(info, false) {}

    // The same number as on the left of EDIT_RIGHT, "128=3". Leaving that row out of the role
    // table is therefore what takes the edit right away in these tests.
    int GetCatalogPermId() override { return 128; }
    // Puts a CDlgFirms in m_dlgEdit before the base is asked, and does so once. Without a list
    // window nothing is created, so the panel can be fetched only after the catalog has been shown
    // in its host.
    CDlgCatalog* GetDlgEdit() override
    {
        if (!m_dlgEdit && ListWindow())
            m_dlgEdit = new CDlgFirms(this, m_request, m_globalInfo);
        return CCatalog::GetDlgEdit();
    }
    void DlgOnSave(const void* row, bool insert) override
    {
        const auto* firm = korrin::edit::AsRecord<Mivo::CInfoFirm>(row);
        saved.push_back((insert ? "insert " : "update ") + (firm ? firm->FirmName : std::string("<none>")));
        if (fault == SaveFault::SendFailed)
            throw std::runtime_error(korrin::Text(50151));
        if (fault == SaveFault::Reported)
            throw korrin::edit::ReportedError("told already");
    }
    // Counts the call and still lets the catalog do its own removal, so that the list behaves as
    // it does without the test.
    void DelEmptyRow() override
    {
        ++emptyRowsRemoved;
        CCatalogFirms::DelEmptyRow();
    }
    void SetSelectedObject(const void* row, int quiet) override
    {
        const auto* firm = korrin::edit::AsRecord<Mivo::CInfoFirm>(row);
        reselected.push_back(firm ? firm->FirmName : std::string("<none>"));
        CCatalogFirms::SetSelectedObject(row, quiet);
    }

    // Null when the catalog has no panel yet or holds one of another type; SetUp stops on that.
    CDlgFirms* Panel() { return dynamic_cast<CDlgFirms*>(GetDlgEdit()); }

    std::vector<std::string> saved;
    std::vector<std::string> reselected;
    int emptyRowsRemoved = 0;
    SaveFault fault = SaveFault::None;
};

// The whole chain under the panel: a peer that answers table reads, a connected plug-in, the firms
// catalog shown in a host window, and its panel. Each test starts with the firms 1 "ABC" and 2
// "DEF", the module and edit rights, no record in the panel and an empty message box log.
class EditBasePeer : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        {
            std::lock_guard<std::mutex> guard(g_lock);
            // Filled before the peer starts, because the set-up itself reads both tables from it:
            // the rights through RequestServer and the firms through Requery.
            g_rights = {MODULE_RIGHT, EDIT_RIGHT};
            g_firms = {Firm(1, "ABC"), Firm(2, "DEF")};
        }
        m_keys = std::make_unique<peer_test::Keys>(m_dir);
        std::map<std::string, parlink_test::ScriptedAnswer> script;
        script["GetTable"] = TableAnswer();
        // The plug-in checks its database when it starts.
        script["CheckBase"] = korrin_test::CheckBaseAnswer(1);
        m_server = peer_test::StartPeer(m_dir, *m_keys, std::move(script));
        ASSERT_TRUE(peer_test::ConnectTo(m_dir, *m_keys, *m_server));
        m_host = template_test::CreateHost(800);
        // Made once the connection stands, as the program loads it.
        m_plugin = std::make_unique<TestMivo>();
        m_plugin->StartOffline();
        // The rights come from the peer, so this has to follow the connection. It precedes the
        // catalog so that the panel is made with the rights known.
        MyRolePerms::Instance().RequestServer();
        m_catalog = new PanelFirms(m_plugin->GetPluginGlobalInfo());
        m_plugin->AddCatalog(m_catalog);
        ASSERT_TRUE(template_test::ShowInHost(*m_catalog, m_host));
        ASSERT_TRUE(m_catalog->Requery(m_catalog->GetObjectsMap()));
        m_catalog->Fill();
        // Asked for after ShowInHost, since GetDlgEdit creates the panel only once there is a list
        // window.
        m_panel = m_catalog->Panel();
        ASSERT_NE(m_panel, nullptr);
        ASSERT_NE(m_panel->GetHwnd(), nullptr);
        m_title = m_catalog->GetCurrentTitle();
        ASSERT_FALSE(m_title.empty());
        // Tests count the boxes from zero, so whatever the set-up may have logged is dropped last.
        win32ui::ClearMessageBoxLog();
    }

    // Runs in the reverse of SetUp: the catalog leaves the plug-in before it is deleted, and the
    // plug-in goes while the peer still stands. The null checks matter because the framework also
    // calls TearDown after an ASSERT in SetUp has failed part way.
    void TearDown() override
    {
        if (m_catalog)
        {
            m_plugin->RemoveCatalog(m_catalog);
            delete m_catalog;
        }
        DestroyWindow(m_host);
        // MyRolePerms::Instance() outlives the fixture, so the rights of this test are emptied
        // here. It must be done before m_server is reset, as the peer has to answer the request.
        if (m_plugin)
            Rights({});
        m_plugin.reset();
        MA_Destroy();
        m_server.reset();
        KorrinModelTest::TearDown();
    }

    static void Rights(std::vector<std::string> rows)
    {
        {
            // The inner block ends the lock before RequestServer is called; the peer's answer
            // needs the lock to read the new rows.
            std::lock_guard<std::mutex> guard(g_lock);
            g_rights = std::move(rows);
        }
        MyRolePerms::Instance().RequestServer();
    }

    // The stored firm of the catalog by key (the list's own object).
    const Mivo::CInfoFirm* Stored(int key)
    {
        // Points into the catalog's own map, so the result is good only while that entry stays
        // there. A key that was not loaded gives null.
        auto found = m_catalog->GetObjectsMap().find(key);
        return found == m_catalog->GetObjectsMap().end() ? nullptr : &found->second;
    }
    // A new firm as the add-row command hands it over.
    bool ShowNew()
    {
        const Mivo::CInfoFirm fresh;
        // The third argument makes the record a forced insert. The calls that leave it out, as
        // those with a stored firm do, end with IsForcedInsert() false.
        return m_panel->SetInfo(&fresh, true, true);
    }
    HWND Code() { return GetDlgItem(m_panel->GetHwnd(), CDlgFirms::IDC_CODE); }
    std::string CodeText() { return korrin::edit::WindowText(Code()); }
    std::string Label() { return korrin::edit::WindowText(GetDlgItem(m_panel->GetHwnd(), 3928)); }
    // The name in the record the panel holds, not the text in the field. The two differ while
    // there are edits: in the changed-elsewhere test the field says "MINE" while this gives
    // "ABC2".
    std::string ShownName()
    {
        const auto* firm = korrin::edit::AsRecord<Mivo::CInfoFirm>(
            static_cast<const void*>(m_panel->GetReqInfo() ? m_panel->GetReqInfo()->GetData() : nullptr));
        return firm ? firm->FirmName : std::string("<none>");
    }
    std::string AskSave() const { return "Save changes in table \"" + m_title + "\"?"; }

    // Declared first so that it is destroyed last: the keys and the peer are made from this
    // directory.
    crypto_test::TempDir m_dir{"korrin-editbase"};
    std::unique_ptr<peer_test::Keys> m_keys;
    std::unique_ptr<parlink_test::TestServer> m_server;
    std::unique_ptr<TestMivo> m_plugin;
    HWND m_host = nullptr;
    // Owned by the fixture through a plain pointer: the plug-in is told to let go of it and then
    // TearDown deletes it. m_panel is the catalog's panel and is not deleted here.
    PanelFirms* m_catalog = nullptr;
    CDlgFirms* m_panel = nullptr;
    std::string m_title;
};

// ------------------------------------------------------------ the rule

TEST_F(EditBasePeer, UnchangedStoredRecordSwitchesWithoutAsking)
{
    ASSERT_TRUE(m_panel->SetInfo(Stored(1), true));
    EXPECT_EQ(CodeText(), "ABC");
    EXPECT_FALSE(IsWindowEnabled(Code())) << "a stored firm's code is read-only";
    EXPECT_TRUE(m_panel->SetInfo(Stored(2), true));
    EXPECT_EQ(CodeText(), "DEF");
    EXPECT_EQ(ShownName(), "DEF");
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

// Nothing is typed here, and the question still comes: being a forced insert is enough to count as
// unsaved. No drops the record together with its insert flag, and the switch goes on.
TEST_F(EditBasePeer, NewRecordAlwaysAsksAndNoDropsIt)
{
    ASSERT_TRUE(ShowNew());
    EXPECT_TRUE(m_panel->IsForcedInsert());
    EXPECT_TRUE(IsWindowEnabled(Code())) << "a new firm's code is typed";
    // The answer has to be queued before SetInfo, because the box opens and is answered inside
    // that call.
    ExpectMessageBox(IDNO, "Attention!", AskSave());
    EXPECT_TRUE(m_panel->SetInfo(Stored(1), true));
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].text, AskSave());
    // The box type packs the buttons and the icon in one number, so each is masked out and
    // compared on its own.
    EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(CodeText(), "ABC");
    EXPECT_FALSE(m_panel->IsForcedInsert());
    EXPECT_TRUE(m_catalog->saved.empty());
}

TEST_F(EditBasePeer, WithoutTheEditRightTheNoticeDropsTheEdits)
{
    Rights({MODULE_RIGHT});
    ASSERT_TRUE(m_panel->SetInfo(Stored(1), true));
    // Setting the text from code works on a disabled field too. That is how a stored firm, whose
    // code cannot be typed over, gets an edit to lose here.
    SetWindowTextA(Code(), "ABX");
    ExpectMessageBox(IDOK, "Attention!",
                     "The changes in the table \"" + m_title +
                         "\" will not be saved, because you do not have the modification permission to that catalog.");
    EXPECT_TRUE(m_panel->SetInfo(Stored(2), true));
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_EQ(CodeText(), "DEF");
    EXPECT_TRUE(m_catalog->saved.empty());
}

// Two rounds over the same panel. First "ABC2" replaces an untouched "ABC" silently. Then the
// field holds "MINE", so the panel asks: No returns false and leaves both the field and the held
// record alone, Yes takes the incoming record.
TEST_F(EditBasePeer, ChangedElsewhereAsksOnlyOverEditsAndNoKeepsThem)
{
    // The catalog reaches the panel through this second interface, so the test takes it by a
    // cross-cast from the base pointer and fails if the panel does not implement it.
    auto* elsewhere = dynamic_cast<korrin::catalog::ChangedElsewherePanel*>(m_catalog->GetDlgEdit());
    ASSERT_NE(elsewhere, nullptr);
    const Mivo::CInfoFirm changed = Firm(1, "ABC2");

    // Nothing typed: the new values come in without a question.
    ASSERT_TRUE(m_panel->SetInfo(Stored(1), true));
    EXPECT_TRUE(elsewhere->SetInfoChangedElsewhere(&changed));
    EXPECT_EQ(CodeText(), "ABC2");
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());

    const char* question = "Selected element has been changed by another application instance.";
    SetWindowTextA(Code(), "MINE");
    ExpectMessageBox(IDNO, m_title, question);
    // The catalog's own object still says "ABC", as only the panel was given "ABC2". That makes it
    // a different incoming value, and the two answers can be told apart by the field.
    EXPECT_FALSE(elsewhere->SetInfoChangedElsewhere(Stored(1)));
    EXPECT_EQ(CodeText(), "MINE") << "No keeps the administrator's edits";
    EXPECT_EQ(ShownName(), "ABC2");
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].caption, m_title);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));

    ExpectMessageBox(IDYES, m_title, question);
    EXPECT_TRUE(elsewhere->SetInfoChangedElsewhere(Stored(1)));
    EXPECT_EQ(CodeText(), "ABC");
}

TEST_F(EditBasePeer, DisconnectedOrNotAskedNeverAsks)
{
    struct Case
    {
        const char* name;
        bool ask;
        bool connected;
    };
    const Case cases[] = {{"ask false", false, true}, {"disconnected", true, false}};
    // The disconnected case last: the plug-in stays disconnected.
    for (const Case& c : cases)
    {
        // In the second round the panel shows the unchanged stored "DEF" left by the first, so
        // showing the new firm raises no question of its own.
        ASSERT_TRUE(ShowNew()) << c.name;
        SetWindowTextA(Code(), "TYPED");
        if (!c.connected)
            m_plugin->OnDisconnect();
        EXPECT_TRUE(m_panel->SetInfo(Stored(2), c.ask)) << c.name;
        EXPECT_EQ(CodeText(), "DEF") << c.name;
        EXPECT_FALSE(m_panel->IsForcedInsert()) << c.name;
        if (!c.connected)
        {
            EXPECT_FALSE(IsWindowEnabled(Code())) << c.name << ": no code field while disconnected";
        }
    }
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    EXPECT_TRUE(m_catalog->saved.empty());
}

// Cancel refuses the switch and leaves the panel as it was. The catalog is then asked to select
// the row still shown, which is the new firm with its empty name, hence the single "" in
// reselected; otherwise the list could stand on a row the panel does not show.
TEST_F(EditBasePeer, CancelKeepsEditsFlagAndReselectsTheShownRow)
{
    ASSERT_TRUE(ShowNew());
    SetWindowTextA(Code(), "HALF");
    ExpectMessageBox(IDCANCEL, "Attention!", AskSave());
    EXPECT_FALSE(m_panel->SetInfo(Stored(1), true));
    EXPECT_EQ(CodeText(), "HALF");
    EXPECT_TRUE(m_panel->IsForcedInsert());
    EXPECT_EQ(m_catalog->reselected, (std::vector<std::string>{""}));
    EXPECT_EQ(ShownName(), "");
    EXPECT_TRUE(m_catalog->saved.empty());
}

TEST_F(EditBasePeer, YesWithAFailingCheckKeepsTheMarks)
{
    ASSERT_TRUE(ShowNew());
    // Three blanks are trimmed from the end to nothing, so the required check refuses them. The
    // field itself keeps the blanks, as the later comparison shows.
    SetWindowTextA(Code(), "   ");
    ExpectMessageBox(IDYES, "Attention!", AskSave());
    EXPECT_FALSE(m_panel->SetInfo(Stored(1), true));
    EXPECT_EQ(Label(), "Please complete all required fields.");
    // The answer is the position of the control's mark: 0 for the first one, -1 when the control
    // has no mark.
    EXPECT_EQ(m_panel->FindInvalidField(Code()), 0);
    EXPECT_EQ(CodeText(), "   ");
    EXPECT_TRUE(m_panel->IsForcedInsert());
    EXPECT_EQ(m_catalog->reselected.size(), 1u);
    EXPECT_TRUE(m_catalog->saved.empty());
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u) << "marks, not boxes";
}

TEST_F(EditBasePeer, YesOnANewRecordSavesAndRemovesTheEmptyRow)
{
    // Goes through the catalog's add command instead of ShowNew, so that the list has an empty row
    // for the save to remove.
    m_catalog->OnRowAdd();
    ASSERT_TRUE(m_panel->IsForcedInsert());
    // Adding the row may itself call DelEmptyRow, so just the calls made after this point count,
    // and the test asks for more, not for an exact number.
    const int removedBefore = m_catalog->emptyRowsRemoved;
    SetWindowTextA(Code(), "NEW1  ");
    ExpectMessageBox(IDYES, "Attention!", AskSave());
    EXPECT_TRUE(m_panel->SetInfo(Stored(2), true));
    EXPECT_EQ(m_catalog->saved, (std::vector<std::string>{"insert NEW1"})) << "trailing blanks are not stored";
    EXPECT_GT(m_catalog->emptyRowsRemoved, removedBefore);
    EXPECT_EQ(CodeText(), "DEF");
    EXPECT_FALSE(m_panel->IsForcedInsert());
}

// One unsaved new firm goes through four failing saves: two through the Yes answer and two from
// the panel's own save. A plain exception is shown in an "Error" box, a ReportedError is
// swallowed, and in both cases the record stays in the panel, which lets the next attempt start
// from it.
TEST_F(EditBasePeer, SaveErrorsAreShownUnderErrorUnlessAlreadyReported)
{
    const std::string sendFailed = "Error saving changes in catalog.";
    // The rule's Yes path: the catalog's send failure is shown, the switch
    // refused.
    ASSERT_TRUE(ShowNew());
    SetWindowTextA(Code(), "NEW2");
    m_catalog->fault = PanelFirms::SaveFault::SendFailed;
    ExpectMessageBox(IDYES, "Attention!", AskSave());
    // Two boxes come out of one SetInfo call, so they are queued in the order they open: the
    // question first, then the error.
    ExpectMessageBox(IDOK, "Error", sendFailed);
    EXPECT_FALSE(m_panel->SetInfo(Stored(1), true));
    EXPECT_EQ(CodeText(), "NEW2");

    // An error that told the administrator already: nothing more is shown.
    m_catalog->fault = PanelFirms::SaveFault::Reported;
    ExpectMessageBox(IDYES, "Attention!", AskSave());
    EXPECT_FALSE(m_panel->SetInfo(Stored(1), true));

    // The Save button: the same two.
    win32ui::ClearMessageBoxLog();
    m_catalog->fault = PanelFirms::SaveFault::SendFailed;
    ExpectMessageBox(IDOK, "Error", sendFailed);
    m_panel->OnCommand(korrin::edit::IDC_SAVE, GetDlgItem(m_panel->GetHwnd(), korrin::edit::IDC_SAVE), 0);
    m_catalog->fault = PanelFirms::SaveFault::Reported;
    // Called directly to see the result: 0 for a failed save, even when no box is shown. The log
    // was cleared before the two panel saves, so its one entry is the send failure from the
    // button.
    EXPECT_EQ(m_panel->OnSave(), 0);
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    // All four attempts are there because DlgOnSave writes the entry before it throws.
    EXPECT_EQ(m_catalog->saved.size(), 4u);
}

TEST_F(EditBasePeer, SavingAStoredFirmSendsNothing)
{
    ASSERT_TRUE(m_panel->SetInfo(Stored(1), true));
    EXPECT_EQ(m_panel->OnSave(), 1);
    EXPECT_TRUE(m_catalog->saved.empty());
}

TEST_F(EditBasePeer, EnablingFollowsRecordConnectionAndRights)
{
    HWND save = GetDlgItem(m_panel->GetHwnd(), korrin::edit::IDC_SAVE);
    HWND cancel = GetDlgItem(m_panel->GetHwnd(), korrin::edit::IDC_CANCEL);
    EXPECT_FALSE(IsWindowEnabled(Code())) << "no record yet";
    EXPECT_FALSE(IsWindowEnabled(save));
    ASSERT_TRUE(ShowNew());
    EXPECT_TRUE(IsWindowEnabled(save));
    EXPECT_TRUE(IsWindowEnabled(cancel));
    Rights({MODULE_RIGHT});
    // Run again with the record already shown, so that the new rights are applied to the buttons.
    // Save depends on the edit right; Cancel stays enabled without it.
    m_panel->EnableControls(m_panel->GetReqInfo()->GetData());
    EXPECT_FALSE(IsWindowEnabled(save)) << "no edit right";
    EXPECT_TRUE(IsWindowEnabled(cancel));
    EXPECT_EQ(korrin::edit::WindowText(save), "Save");
    EXPECT_EQ(korrin::edit::WindowText(cancel), "Cancel");
    EXPECT_EQ(korrin::edit::WindowText(GetDlgItem(m_panel->GetHwnd(), CDlgFirms::IDC_CODE_LABEL)), "Firm code");
}

// ------------------------------------------------------ the firm code check

TEST_F(EditBasePeer, FirmCodeChecksMarkTheFieldInOrder)
{
    // The rows follow the order of the checks: required, refused character, in use. "\t " is
    // trimmed to nothing first, so it counts as missing and not as holding a refused tab. "abc"
    // meets the stored "ABC" without regard to case, while " ABC" keeps its leading blank and is a
    // different code.
    struct Case
    {
        const char* typed;
        const char* label; // "" passes
    };
    const Case cases[] = {
        {"   ", "Please complete all required fields."},
        {"\t ", "Please complete all required fields."},
        {"A,B", "Invalid character"},
        {"A=", "Invalid character"},
        {"abc", "This value is already in use."},
        {" ABC", ""}, // leading blanks are part of the code
        {"NEW ", ""},
    };
    ASSERT_TRUE(ShowNew());
    for (const Case& c : cases)
    {
        SetWindowTextA(Code(), c.typed);
        const int answer = m_panel->CheckInputFields(1);
        EXPECT_EQ(answer != 0, *c.label == '\0') << '"' << c.typed << '"';
        // The two passing rows come after failing ones and expect an empty label, so a mark must
        // not outlive the text it was set for.
        EXPECT_EQ(Label(), c.label) << '"' << c.typed << '"';
    }
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

TEST_F(EditBasePeer, RefusedCharacterIsSelectedAndTypingClearsTheMark)
{
    ASSERT_TRUE(ShowNew());
    // There are two refused characters, ";" at 2 and "," at 4. The first decides, so the selection
    // runs from 2 to 3.
    SetWindowTextA(Code(), "AB;C,");
    win32ui::testing::PumpMessages();
    EXPECT_EQ(m_panel->CheckInputFields(1), 0);
    // The focus is moved by a posted message, which is handled here. The selection is read
    // afterwards, because taking the focus must not widen it to the whole text.
    win32ui::testing::PumpMessages();
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(Code(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 3u);
    EXPECT_EQ(Label(), "Invalid character");
    EXPECT_EQ(GetFocus(), Code());

    // The comma is still in the field after this, yet the mark goes: typing clears it without
    // checking the code again. The next check would find the comma.
    win32ui::input::Type(Code(), "x");
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(m_panel->FindInvalidField(Code()), -1);
}

// Covers both ends of the refused ranges, 1 and 31, and 127 on its own, while the blank (32) is
// allowed. "AB,C;" gives 2, the first of its two. No window is needed since the function is static
// and looks at the text alone.
TEST(EditBaseFirmCode, RefusedCharacters)
{
    const std::pair<std::string, std::size_t> cases[] = {
        {"ABC", std::string::npos},
        {"A B", std::string::npos},
        {"A,B", 1},
        {"[X", 0},
        {"X]", 1},
        {"a=b", 1},
        {"a;b", 1},
        {std::string("a\x01"), 1},
        {std::string("a\x1f"), 1},
        {std::string("\x7f"), 0},
        {"AB,C;", 2},
        {"", std::string::npos},
    };
    for (const auto& [code, at] : cases)
        EXPECT_EQ(CDlgFirms::FindRefusedCharacter(code), at) << '"' << code << '"';
}

// ------------------------------------------------------ marks and helpers

class EditBaseModel : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_host = template_test::CreateHost(800);
        TestMivo::Launch launch;
        launch.window = m_host;
        m_plugin.StartAs(launch);
        // No catalog and no request are given: these tests use the marks and control helpers the
        // panel has from its base, and need no peer, rights or stored firms.
        m_panel = std::make_unique<CDlgFirms>(nullptr, nullptr, m_plugin.GetPluginGlobalInfo());
        ASSERT_NE(m_panel->CreateDlg(m_host, SW_SHOW), nullptr);
        HWND panel = m_panel->GetHwnd();
        // Registers the date picker's window class; without it the next CreateWindowExA has no
        // such class to create from.
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_DATE_CLASSES};
        InitCommonControlsEx(&controls);
        // DTS_SHOWNONE lets the picker hold "no date". The date test relies on it when it expects
        // GDT_NONE after an unreadable text.
        m_picker = CreateWindowExA(0, "SysDateTimePick32", "", WS_CHILD | WS_VISIBLE | DTS_SHOWNONE, 10, 100, 100, 20,
                                   panel, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_PICKER)), nullptr, nullptr);
        m_combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 120, 100, 100, 80, panel,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_COMBO)), nullptr, nullptr);
        m_button = CreateWindowExA(0, "Button", "B", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 230, 100, 60, 20, panel,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_BUTTON)), nullptr, nullptr);
        ASSERT_NE(m_picker, nullptr);
        ASSERT_NE(m_combo, nullptr);
        ASSERT_NE(m_button, nullptr);
        m_edit = GetDlgItem(panel, CDlgFirms::IDC_CODE);
        // Nothing queued from the opening.
        win32ui::testing::PumpMessages();
    }

    void TearDown() override
    {
        // The sink is shared by the whole program and one test sets it, so it is taken away here
        // even when that test stopped early.
        korrin::edit::SetDebugSink(nullptr);
        // The panel's window goes while its object still exists and before the host, since
        // destroying the host would destroy its child windows too.
        if (m_panel)
            m_panel->DestroyWindow();
        m_panel.reset();
        DestroyWindow(m_host);
        KorrinModelTest::TearDown();
    }

    std::string Label() { return korrin::edit::WindowText(m_panel->MessageLabel()); }
    // The focus targets of the WM_NEXTDLGCTL messages posted to the panel.
    std::vector<HWND> PostedFocus()
    {
        std::vector<HWND> targets;
        MSG message{};
        // Takes the messages out without dispatching them, so the focus does not really move, and
        // a second call sees just what was posted since. Other messages stay in the queue.
        while (PeekMessageA(&message, m_panel->GetHwnd(), WM_NEXTDLGCTL, WM_NEXTDLGCTL, PM_REMOVE))
            targets.push_back(reinterpret_cast<HWND>(message.wParam));
        return targets;
    }

    TestMivo m_plugin;
    HWND m_host = nullptr;
    std::unique_ptr<CDlgFirms> m_panel;
    HWND m_edit = nullptr;
    HWND m_picker = nullptr;
    HWND m_combo = nullptr;
    HWND m_button = nullptr;
};

TEST_F(EditBaseModel, TwoMarksShowTheFirstAndFocusIt)
{
    ASSERT_NE(m_panel->MessageLabel(), nullptr);
    m_panel->AddInvalidField(m_edit, m_edit, "first");
    m_panel->AddInvalidField(m_combo, m_combo, "second");
    // The control is marked already, so the count stays at two and the first text is kept: once
    // the edit's mark is gone the label says "second", not "again".
    m_panel->AddInvalidField(m_combo, m_combo, "again");
    EXPECT_EQ(m_panel->Marks().size(), 2u) << "one mark per control";
    EXPECT_TRUE(m_panel->ShowFirstMessage());
    EXPECT_EQ(Label(), "first");
    EXPECT_EQ(PostedFocus(), (std::vector<HWND>{m_edit, m_edit, m_edit})) << "always the first mark's focus";

    // Removing the mark on show brings up the next one without a further call, and removing the
    // last empties the label.
    m_panel->RemoveInvalidField(m_edit);
    EXPECT_EQ(Label(), "second");
    m_panel->RemoveInvalidField(m_combo);
    EXPECT_EQ(Label(), "");
    EXPECT_FALSE(m_panel->ShowFirstMessage());
}

TEST_F(EditBaseModel, MarkWithoutFocusControlLeavesTheFocus)
{
    // A mark may come without a focus target and then posts nothing. The control itself is
    // required: a null one, as in the next call, adds no mark.
    m_panel->AddInvalidField(m_edit, nullptr, "no focus");
    EXPECT_TRUE(PostedFocus().empty());
    m_panel->AddInvalidField(nullptr, m_edit, "no control");
    EXPECT_EQ(m_panel->Marks().size(), 1u);
}

TEST_F(EditBaseModel, OwnPaintReplacesAndRestoresTheProcedure)
{
    // An edit is coloured through the message it sends its parent and keeps its procedure. The
    // combo, the button and the picker get a procedure that paints them while they are marked.
    const std::pair<HWND*, bool> cases[] = {{&m_edit, false}, {&m_combo, true}, {&m_button, true}, {&m_picker, true}};
    for (const auto& [control, ownPaint] : cases)
    {
        // Read before marking, as this is the value that must turn up in the "OldProcProp"
        // property.
        const LONG_PTR before = GetWindowLongPtrA(*control, GWLP_WNDPROC);
        m_panel->AddInvalidField(*control, *control, "marked");
        ASSERT_EQ(m_panel->Marks().back()->OwnPaint(), ownPaint) << korrin::edit::ClassNameOf(*control);
        if (ownPaint)
        {
            EXPECT_EQ(GetWindowLongPtrA(*control, GWLP_WNDPROC),
                      reinterpret_cast<LONG_PTR>(&InvalidField::InvalidFieldWndProc));
            EXPECT_EQ(reinterpret_cast<LONG_PTR>(GetPropA(*control, "OldProcProp")), before);
            // The window's user data holds the address of the mark, from which the shared
            // procedure can find it. The mark must therefore live as long as the procedure is in
            // place, and removing it has to put the procedure back and clear both values.
            EXPECT_EQ(GetWindowLongPtrA(*control, GWLP_USERDATA),
                      reinterpret_cast<LONG_PTR>(m_panel->Marks().back().get()));
            // It still answers as itself.
            EXPECT_EQ(korrin::edit::ClassNameOf(*control).empty(), false);
            UpdateWindow(*control);
        }
        else
            EXPECT_EQ(GetPropA(*control, "OldProcProp"), nullptr);
    }
    SendMessageA(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("row"));
    EXPECT_EQ(SendMessageA(m_combo, CB_GETCOUNT, 0, 0), 1) << "messages reach the kept procedure";
    m_panel->ClearInvalidFields();
    // The edit is left out because its procedure was never replaced.
    for (HWND control : {m_combo, m_button, m_picker})
    {
        EXPECT_NE(GetWindowLongPtrA(control, GWLP_WNDPROC),
                  reinterpret_cast<LONG_PTR>(&InvalidField::InvalidFieldWndProc));
        EXPECT_EQ(GetPropA(control, "OldProcProp"), nullptr);
        EXPECT_EQ(GetWindowLongPtrA(control, GWLP_USERDATA), 0);
    }
    EXPECT_EQ(SendMessageA(m_combo, CB_GETCOUNT, 0, 0), 1);
}

TEST_F(EditBaseModel, MarkedControlDestroyedFirstIsLeftAlone)
{
    m_panel->AddInvalidField(m_combo, m_combo, "marked");
    // The mark still holds the handle of a window that is gone. Removing it has to work with the
    // handle as a mere key, and must not try to restore the procedure of a destroyed window.
    DestroyWindow(m_combo);
    EXPECT_FALSE(IsWindow(m_combo));
    m_panel->RemoveInvalidField(m_combo);
    EXPECT_TRUE(m_panel->Marks().empty());
}

TEST_F(EditBaseModel, ColoursFollowTheMarks)
{
    HDC dc = GetDC(m_edit);
    const auto edit = reinterpret_cast<LPARAM>(m_edit);
    // Zero means the panel has no colour of its own for an unmarked control. The same call returns
    // a brush once the edit is marked.
    EXPECT_EQ(m_panel->SetColorForEditControl(m_panel->GetHwnd(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), edit),
              0);
    m_panel->AddInvalidField(m_edit, m_edit, "marked");
    m_panel->AddInvalidField(m_button, m_button, "marked");
    const auto brush = reinterpret_cast<HBRUSH>(
        m_panel->SetColorForEditControl(m_panel->GetHwnd(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), edit));
    ASSERT_NE(brush, nullptr);
    LOGBRUSH painted{};
    ASSERT_EQ(GetObjectA(brush, sizeof painted, &painted), static_cast<int>(sizeof painted));
    EXPECT_EQ(painted.lbColor, RGB(255, 187, 187)) << "the light red of a refused value";
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(m_panel->SetColorForEditControl(m_panel->GetHwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                              reinterpret_cast<LPARAM>(m_button)),
              reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)))
        << "buttons keep their face";
    EXPECT_EQ(GetTextColor(dc), korrin::paint::TintButtonPixel(GetSysColor(COLOR_BTNTEXT)))
        << "and tell the text colour their own paint gives them, for a presenter to draw";
    // Makes sure the tint changes the colour at all; if it did not, the comparison above would
    // pass for an untinted button as well.
    EXPECT_NE(GetTextColor(dc), GetSysColor(COLOR_BTNTEXT));
    ReleaseDC(m_edit, dc);

    // A push button asks as a button; a marked one hears the same, an
    // unmarked one nothing.
    HWND push = CreateWindowExA(0, "Button", "Pick", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 300, 100, 60, 20,
                                m_panel->GetHwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(push, nullptr);
    HDC pushDc = GetDC(push);
    // The colour before any message, to show that asking for the unmarked button leaves the device
    // context alone.
    const COLORREF plain = GetTextColor(pushDc);
    SendMessageA(m_panel->GetHwnd(), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(pushDc), reinterpret_cast<LPARAM>(push));
    EXPECT_EQ(GetTextColor(pushDc), plain);
    m_panel->AddInvalidField(push, push, "marked");
    SendMessageA(m_panel->GetHwnd(), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(pushDc), reinterpret_cast<LPARAM>(push));
    EXPECT_EQ(GetTextColor(pushDc), korrin::paint::TintButtonPixel(GetSysColor(COLOR_BTNTEXT)));
    ReleaseDC(push, pushDc);
    // Unmarked before the window is destroyed, so that its own procedure is back by then.
    m_panel->RemoveInvalidField(push);
    DestroyWindow(push);

    HWND label = m_panel->MessageLabel();
    HDC labelDc = GetDC(label);
    EXPECT_EQ(m_panel->SetColorForStaticControl(m_panel->GetHwnd(), WM_CTLCOLORSTATIC,
                                                reinterpret_cast<WPARAM>(labelDc), reinterpret_cast<LPARAM>(label)),
              reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
    EXPECT_EQ(GetTextColor(labelDc), RGB(255, 0, 0));
    ReleaseDC(label, labelDc);
}

TEST_F(EditBaseModel, RequireTextTrimsControlCharacters)
{
    const std::pair<const char*, bool> cases[] = {{"", true}, {" \t ", true}, {"\x7f", true}, {" x ", false}};
    for (const auto& [text, required] : cases)
    {
        // A control has at most one mark and it stays until removed, so the mark of the last round
        // would spoil the count of this one.
        m_panel->ClearInvalidFields();
        SetWindowTextA(m_edit, text);
        EXPECT_EQ(m_panel->RequireText(CDlgFirms::IDC_CODE, CDlgFirms::IDC_CODE, true), required) << '"' << text << '"';
        EXPECT_EQ(m_panel->Marks().size(), required ? 1u : 0u);
    }
    // Two blanks again, but with trimming off: the field then counts as filled. True from
    // RequireText means the field is missing and has been marked.
    SetWindowTextA(m_edit, "  ");
    m_panel->ClearInvalidFields();
    EXPECT_FALSE(m_panel->RequireText(CDlgFirms::IDC_CODE, CDlgFirms::IDC_CODE, false)) << "untrimmed blanks count";
}

TEST_F(EditBaseModel, NumberHelpers)
{
    // The loose read gives -1 for an empty field, 0 for text that starts with no number, and
    // otherwise the number at the start. The strict read succeeds only if the whole text is a
    // number, blanks around it aside, but stores what it read even when it fails: "1,5,5" is 1.5
    // up to the second comma, so false with 1.5.
    struct Case
    {
        const char* text;
        double loose;
        bool strict;
        double strictValue;
    };
    const Case cases[] = {
        {"", -1, false, 0},           {"abc", 0, false, 0},      {"1,5", 1.5, true, 1.5},    {"1.5", 1.5, true, 1.5},
        {" 2.25 ", 2.25, true, 2.25}, {"1.5x", 1.5, false, 1.5}, {"1,5,5", 1.5, false, 1.5}, {"-3", -3, true, -3},
    };
    for (const Case& c : cases)
    {
        SetWindowTextA(m_edit, c.text);
        EXPECT_DOUBLE_EQ(m_panel->ItemDoubleOf(m_edit), c.loose) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(m_panel->ItemDouble(CDlgFirms::IDC_CODE), c.loose) << '"' << c.text << '"';
        // Starts at 99, which no row expects, so an output the helper left unwritten would show.
        double value = 99;
        EXPECT_EQ(m_panel->GetItemDouble(CDlgFirms::IDC_CODE, &value), c.strict) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(value, c.strictValue) << '"' << c.text << '"';
        float single = 99;
        EXPECT_EQ(m_panel->GetItemFloat(CDlgFirms::IDC_CODE, &single), c.strict) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(single, static_cast<float>(c.strictValue)) << '"' << c.text << '"';
    }
    EXPECT_FALSE(m_panel->GetItemDouble(CDlgFirms::IDC_CODE, nullptr));
    EXPECT_DOUBLE_EQ(m_panel->ItemDoubleOf(nullptr), -1);

    // -1 stands for "no number" on the way out too and is printed as an empty text. 1.25 is exact
    // in binary and lies halfway between 1.2 and 1.3; the even digit is expected.
    const std::tuple<double, int, const char*> printed[] = {
        {-1, 2, ""}, {2.5, 3, "2.500"}, {0, 0, "0"}, {1.25, 1, "1.2"}};
    for (const auto& [value, precision, text] : printed)
    {
        m_panel->SetItemDoubleOf(m_edit, value, precision);
        EXPECT_EQ(korrin::edit::WindowText(m_edit), text) << value << " " << precision;
    }
    // The value travels as unsigned and the last argument says how to read it: the bits of -5
    // print as "-5" when signed, while those of -1 print as 4294967295 when not.
    m_panel->SetItemInt(CDlgFirms::IDC_CODE, static_cast<unsigned>(-5), true);
    EXPECT_EQ(korrin::edit::WindowText(m_edit), "-5");
    m_panel->SetItemInt(CDlgFirms::IDC_CODE, static_cast<unsigned>(-1), false);
    EXPECT_EQ(korrin::edit::WindowText(m_edit), "4294967295");
}

// An empty field is null and not zero. Text that is no number and a number beyond the int range,
// such as 99999999999 against 2147483647, throw different exceptions, so a caller has to be ready
// for both.
TEST_F(EditBaseModel, NullableIntHelpers)
{
    SetWindowTextA(m_edit, "");
    EXPECT_TRUE(m_panel->GetItemNullableInt(CDlgFirms::IDC_CODE).IsNull());
    SetWindowTextA(m_edit, "-42");
    EXPECT_EQ(m_panel->GetItemNullableInt(CDlgFirms::IDC_CODE), TNullableValue<int>(-42));
    SetWindowTextA(m_edit, "abc");
    EXPECT_THROW(m_panel->GetItemNullableInt(CDlgFirms::IDC_CODE), std::invalid_argument);
    SetWindowTextA(m_edit, "99999999999");
    EXPECT_THROW(m_panel->GetItemNullableInt(CDlgFirms::IDC_CODE), std::out_of_range);
    m_panel->SetItemNullableInt(CDlgFirms::IDC_CODE, TNullableValue<int>());
    EXPECT_EQ(korrin::edit::WindowText(m_edit), "");
    m_panel->SetItemNullableInt64(CDlgFirms::IDC_CODE, TNullableValue<long long>(-9000000000LL));
    EXPECT_EQ(korrin::edit::WindowText(m_edit), "-9000000000");
}

TEST_F(EditBaseModel, DateHelpers)
{
    EXPECT_TRUE(m_panel->SetItemDate(ID_PICKER, "2024-03-07"));
    EXPECT_EQ(m_panel->ItemDateText(ID_PICKER), "2024-03-07");
    EXPECT_TRUE(m_panel->SetItemDateOf(m_picker, "2023-12-31"));
    EXPECT_EQ(m_panel->ItemDateText(ID_PICKER), "2023-12-31");

    SYSTEMTIME parsed{};
    // A date needs its three parts with dashes between them, but no leading zeros: "1999-1-2" is
    // read, "20240307" is not.
    EXPECT_FALSE(m_panel->ParseDateText("2024-03", &parsed));
    EXPECT_FALSE(m_panel->ParseDateText("20240307", &parsed));
    EXPECT_TRUE(m_panel->ParseDateText("1999-1-2", &parsed));
    EXPECT_EQ(parsed.wYear, 1999);
    EXPECT_EQ(parsed.wMonth, 1);
    EXPECT_EQ(parsed.wDay, 2);
    EXPECT_TRUE(m_panel->ParseDateText("", &parsed)) << "the current time";
    EXPECT_GT(parsed.wYear, 1999);

    // A text that cannot be read leaves the picker with no date.
    m_panel->SetItemDateOf(m_picker, "soon");
    SYSTEMTIME shown{};
    EXPECT_EQ(SendMessageA(m_picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)), GDT_NONE);
    EXPECT_EQ(m_panel->ItemDateText(9999), "");
    EXPECT_FALSE(m_panel->SetItemDate(9999, "2024-03-07"));
}

TEST_F(EditBaseModel, TextAndButtonHelpers)
{
    HWND panel = m_panel->GetHwnd();
    EXPECT_TRUE(m_panel->SetItemText(CDlgFirms::IDC_CODE, std::string("code")));
    EXPECT_EQ(m_panel->ItemText(CDlgFirms::IDC_CODE), "code");
    EXPECT_EQ(m_panel->ItemTextOf(panel, CDlgFirms::IDC_CODE), "code");
    EXPECT_EQ(m_panel->ItemTextLength(CDlgFirms::IDC_CODE), 4);
    EXPECT_EQ(m_panel->ItemTextLengthOf(panel, CDlgFirms::IDC_CODE), 4);
    std::string read = "old";
    EXPECT_EQ(m_panel->GetItemTextOf(panel, CDlgFirms::IDC_CODE, nullptr), 0);
    EXPECT_EQ(m_panel->GetItemText(CDlgFirms::IDC_CODE, &read), 4);
    EXPECT_EQ(read, "code");
    // Room for two characters and the closing zero: "code" is cut to "co", and the answer is the
    // number copied, 2, not the full length of 4.
    char small[3] = {};
    EXPECT_EQ(m_panel->GetItemText(CDlgFirms::IDC_CODE, small, sizeof(small)), 2);
    EXPECT_STREQ(small, "co");
    m_panel->SetItemTextOf(panel, CDlgFirms::IDC_CODE, "other");
    m_panel->ReadItemText(CDlgFirms::IDC_CODE, read);
    EXPECT_EQ(read, "other");
    m_panel->SetItemText(CDlgFirms::IDC_CODE, "123");
    BOOL translated = FALSE;
    EXPECT_EQ(m_panel->GetItemInt(CDlgFirms::IDC_CODE, &translated, true), 123u);
    EXPECT_TRUE(translated);

    m_panel->CheckItem(ID_BUTTON, 1);
    EXPECT_EQ(m_panel->IsItemChecked(ID_BUTTON), 1);
    EXPECT_EQ(m_panel->IsButtonChecked(ID_BUTTON), 1);
    EXPECT_EQ(m_panel->IsButtonCheckedOf(panel, ID_BUTTON), 1);
    m_panel->CheckItem(ID_BUTTON, 0);
    EXPECT_EQ(m_panel->IsButtonChecked(ID_BUTTON), 0);

    m_panel->SetItemNumeric(CDlgFirms::IDC_CODE, true);
    m_panel->SetItemUpperCase(CDlgFirms::IDC_CODE, true);
    // Looks at the two style bits alone. Turning the numeric bit off again must leave the
    // upper-case bit set, so each helper has to change its own bit and no other.
    EXPECT_EQ(GetWindowLongA(m_edit, GWL_STYLE) & (ES_NUMBER | ES_UPPERCASE), ES_NUMBER | ES_UPPERCASE);
    m_panel->SetItemNumeric(CDlgFirms::IDC_CODE, false);
    EXPECT_EQ(GetWindowLongA(m_edit, GWL_STYLE) & (ES_NUMBER | ES_UPPERCASE), ES_UPPERCASE);
    m_panel->SetItemReadOnly(CDlgFirms::IDC_CODE, true);
    EXPECT_TRUE(GetWindowLongA(m_edit, GWL_STYLE) & ES_READONLY);

    int value = 0;
    EXPECT_TRUE(m_panel->SetItemProp(CDlgFirms::IDC_CODE, &value, "Kept"));
    EXPECT_EQ(m_panel->GetItemProp(CDlgFirms::IDC_CODE, "Kept"), &value);

    m_panel->EnableItem(ID_BUTTON, false);
    EXPECT_FALSE(IsWindowEnabled(m_button));
    m_panel->EnableItemOf(panel, ID_BUTTON, true);
    EXPECT_TRUE(IsWindowEnabled(m_button));

    m_panel->SetItemText(CDlgFirms::IDC_CODE, "select me");
    EnableWindow(m_edit, TRUE); // the panel opens with everything disabled
    m_panel->FocusItem(CDlgFirms::IDC_CODE);
    // Both start with values the test does not expect, so the 0 and 9 must come from the control:
    // focusing selects the whole of "select me".
    DWORD start = 1;
    DWORD end = 0;
    SendMessageA(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 9u);
    EXPECT_EQ(GetFocus(), m_edit);
    EXPECT_EQ(m_panel->SendItemMessage(CDlgFirms::IDC_CODE, WM_GETTEXTLENGTH, 0, 0), 9);
}

// A global because the sink passed below captures nothing and can reach only what is visible
// without a capture.
std::vector<std::string> g_debugLines;

TEST_F(EditBaseModel, MissingControlsAnswerNothingAndLogTheCode)
{
    g_debugLines.clear();
    korrin::edit::SetDebugSink([](const std::string& line) { g_debugLines.push_back(line); });
    constexpr int missing = 9999;
    EXPECT_EQ(m_panel->ItemHandle(missing), nullptr);
    ASSERT_EQ(g_debugLines.size(), 1u);
    // 1421 is the Windows error for a control id that is not in the window.
    EXPECT_EQ(g_debugLines[0], "error: 1421");
    EXPECT_FALSE(m_panel->SetItemText(missing, "x"));
    EXPECT_EQ(m_panel->ItemText(missing), "");
    EXPECT_EQ(m_panel->ItemTextLength(missing), 0);
    EXPECT_EQ(m_panel->IsItemChecked(missing), 0);
    EXPECT_EQ(m_panel->IsButtonChecked(missing), 0);
    EXPECT_EQ(m_panel->SendItemMessage(missing, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(m_panel->SetItemInt(missing, 1, true), 0);
    // Starts as TRUE so that the helper must write FALSE itself; value below starts at 5 for the
    // same reason and has to come back as 0.
    BOOL translated = TRUE;
    EXPECT_EQ(m_panel->GetItemInt(missing, &translated, true), 0u);
    EXPECT_FALSE(translated);
    EXPECT_DOUBLE_EQ(m_panel->ItemDouble(missing), -1);
    double value = 5;
    EXPECT_FALSE(m_panel->GetItemDouble(missing, &value));
    EXPECT_DOUBLE_EQ(value, 0);
    EXPECT_EQ(m_panel->GetItemProp(missing, "Kept"), nullptr);
    // These three return nothing to check; they must simply get through with no control to act on.
    m_panel->EnableItem(missing, true);
    m_panel->CheckItem(missing, 1);
    m_panel->FocusItem(missing);
}

// What the host window was told of the panel's size.
WNDPROC g_hostProc = nullptr;
std::vector<WPARAM> g_sizes;

// Stands in for the host's procedure: keeps the size message to itself and hands everything else
// to the procedure it replaced. g_hostProc must be set before the window gets its next message.
LRESULT CALLBACK RecordSizes(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == korrin::edit::WM_PANEL_RESIZED)
    {
        g_sizes.push_back(wparam);
        return 0;
    }
    return CallWindowProcA(g_hostProc, window, message, wparam, lparam);
}

TEST_F(EditBaseModel, SizeIsToldToTheHost)
{
    g_sizes.clear();
    g_hostProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(m_host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordSizes)));
    EXPECT_EQ(m_panel->OnSize(SIZE_RESTORED, 300, 120), 0);
    // The host's procedure is put back before the ASSERT, which would leave the test on failure
    // with the recorder still in place.
    SetWindowLongPtrA(m_host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_hostProc));
    ASSERT_EQ(g_sizes.size(), 1u);
    // The size comes packed in one value, the width in the low word and the height in the high
    // word.
    EXPECT_EQ(LOWORD(g_sizes[0]), 300);
    EXPECT_EQ(HIWORD(g_sizes[0]), 120);
}

TEST(EditBaseTexts, TrimAndFillIn)
{
    // The first flag trims the front and the second the end, as the next two lines show with one
    // of them off each. Blanks inside the text are kept.
    EXPECT_EQ(korrin::edit::TrimControlChars("\t a b \x7f", true, true), "a b");
    EXPECT_EQ(korrin::edit::TrimControlChars("  a  ", false, true), "  a");
    EXPECT_EQ(korrin::edit::TrimControlChars("  a  ", true, false), "a  ");
    EXPECT_EQ(korrin::edit::TrimControlChars(" \x01 ", true, true), "");
    // A title with a conversion of its own is not read as a format.
    EXPECT_EQ(korrin::edit::FillIn("Save \"%s\"?", "50%s %d"), "Save \"50%s %d\"?");
    EXPECT_FALSE(korrin::edit::RunsUnderWine());
}
} // namespace
