// What the trade-role rights tests share: a stand-in of the rights editor
// (it keeps what it is given and counts its refills), page 221 on a host
// with the rights tables, the role panel over the trade-roles catalog, and a
// printer of alerts in the wire's bracket form.
#pragma once

#include "CatalogTemplateTestSupport.h"
#include "KorrinTestSupport.h"

#include "common/catalogs/CatalogRolePerm.h"
#include "common/panels/DlgRolePerm.h"
#include "common/panels/PermsByClasses.h"
#include "common/panels/UserPermsTable.h"

#include "Alert.h"

#include <rowvane.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace korrin_test
{
// The alert as "[field field ...]": numbers bare, texts quoted, nested
// alerts bracketed.
inline std::string AlertText(const CAlert& source)
{
    // Reading an alert uses up its fields, so the text is built from a copy of the bytes and the
    // source stays unread for the test. A field type of 0 marks the end. An alert of 5, "ab" and a
    // nested alert holding 7 gives [5 "ab" [7]]; an empty one gives [].
    CAlert alert(source.get_data(), source.get_size());
    std::string text = "[";
    bool first = true;
    while (alert.get_field_type() != 0)
    {
        if (!first)
            text += " ";
        first = false;
        switch (alert.get_field_type())
        {
        case CAlert::FT_INT:
        {
            int value = 0;
            alert >> value;
            text += std::to_string(value);
            break;
        }
        case CAlert::FT_STRING:
        {
            std::string value;
            alert >> value;
            text += "\"" + value + "\"";
            break;
        }
        case CAlert::FT_ALERT:
        {
            CAlert nested;
            alert >> nested;
            text += AlertText(nested);
            break;
        }
        case CAlert::FT_SHORT:
        {
            // A short field is read as a bool, so it prints as true or false and its number is not
            // shown.
            bool value = false;
            alert >> value;
            text += value ? "true" : "false";
            break;
        }
        default:
            // A field of another type must still be stepped over: the loop ends only when the
            // fields run out, so an unread field would keep it here forever. Each such field
            // leaves one "?" in the text.
            alert.ignore(1);
            text += "?";
            break;
        }
    }
    return text + "]";
}

// The rights editor as far as the panel uses it: it keeps the sets it is
// given, hands them back when collected, and its page is the plain tables.
class RecordingEditor : public korrin::rights::IPermsEditor
{
public:
    explicit RecordingEditor(CGlobalInfo* globalInfo) : panel(globalInfo) {}

    CUserPermsPanel& Panel() override { return panel; }
    // Does the host page's work for the panel: sets it up when the dialog starts, then passes on
    // commands and the filter timer. The user argument is not used.
    void OnPageMessage(HWND page, UINT message, WPARAM wparam, LPARAM, const Mivo::CInfoUser&) override
    {
        using namespace korrin::rights;
        if (message == WM_INITDIALOG)
            panel.Init(page);
        else if (message == WM_COMMAND)
        {
            panel.OnCommand(HIWORD(wparam), LOWORD(wparam));
            if (HIWORD(wparam) == BN_CLICKED &&
                (LOWORD(wparam) == IDC_SHOW_CLASSES || LOWORD(wparam) == IDC_SHOW_MARKETS))
            {
                // The switch comes first because the refill works on whichever table is active.
                panel.SwitchTable(LOWORD(wparam));
                panel.RefillActiveTable();
            }
        }
        else if (message == WM_TIMER && wparam == PERMS_FILTER_TIMER)
            panel.OnFilterTimer();
    }
    // Keeps the firm, permission and tag sets for a later CollectPerms, then rebuilds the class
    // rows from them. The client set, the user and the last number are ignored.
    void Refill(const CInfoUserSecClient&, const CInfoUserSecFirm& f, const CInfoUserSecPerm& p,
                const korrin::rights::ClassTags& t, const Mivo::CInfoUser&, int) override
    {
        ++refills;
        firm = f;
        perm = p;
        tags = t;
        // One row per class with its letters, as the editor shows them.
        panel.ClearAll();
        // The panel was given raw pointers to these descriptors, so it is emptied before they are
        // freed.
        entries.clear();
        for (const auto& [classId, letters] : perm.m_classPerms)
        {
            auto entry = std::make_unique<PERM_DESC>();
            entry->SetID(classId);
            // Tests may fill codes, names and markets before a refill. Class 7 without an entry in
            // codes shows as "7", while a missing name or market shows as empty text.
            entry->SetCode(codes.count(classId) ? codes.at(classId) : std::to_string(classId));
            entry->SetName(names.count(classId) ? names.at(classId) : std::string());
            entry->SetMarketName(markets.count(classId) ? markets.at(classId) : std::string());
            entry->SetMode(letters.m_perms);
            entry->SetRoleUpToMode();
            // A class without a firm record yields null here, and its row keeps the firm and
            // dealer codes it was constructed with.
            if (auto* own = firm.GetFirmIdClientCode(classId))
            {
                entry->SetFirmCode(own->m_firmId);
                entry->SetCodeAtDealer(own->m_clientCode);
            }
            panel.AddClassPerm(entry.get());
            entries.push_back(std::move(entry));
        }
        panel.RefillActiveTable();
    }
    // Hands back what the last Refill stored plus any later Edit. The client set is left as the
    // caller passed it, and the changed flag is not reset.
    void CollectPerms(CInfoUserSecClient&, CInfoUserSecFirm& f, CInfoUserSecPerm& p,
                      korrin::rights::ClassTags& t) override
    {
        f = firm;
        p = perm;
        t = tags;
    }
    bool IsChanged() const override { return changed; }
    void SetChanged(bool on) override { changed = on; }
    void RefreshActiveTable() override {}
    void RefreshFirms() override {}
    std::string GetAdditionalRightName(int id) override { return "right " + std::to_string(id); }
    bool IsMarkedControl(HWND) override { return false; }

    // An edit of the administrator: the letters of a class.
    void Edit(int classId, const std::string& letters)
    {
        // Only the stored set and the flag change; the rows already in the panel stay as they are
        // until the next Refill.
        perm.AddInfoSecPerm(classId, letters);
        changed = true;
    }

    CUserPermsPanel panel;
    CInfoUserSecFirm firm;
    CInfoUserSecPerm perm;
    korrin::rights::ClassTags tags;
    std::map<int, std::string> codes;
    std::map<int, std::string> names;
    std::map<int, std::string> markets;
    // Owns the descriptors behind the panel's rows; they must live as long as the panel can show
    // them.
    std::vector<std::unique_ptr<PERM_DESC>> entries;
    int refills = 0;
    bool changed = false;
};

// Page 221 on a host, its rights tables set up; the page counts the lists'
// refresh notices (one per fill) and the selection notices the panel sends.
class RightsPageTest : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        plugin.StartOffline();
        host = template_test::CreateHost(800);
        // The panel exists before the page because PageProc drops messages while there is none.
        // Init still waits until the page window has been created and shown.
        panel = std::make_unique<CUserPermsPanel>(plugin.GetPluginGlobalInfo());
        // The fixture travels as the dialog's start parameter, which is how the static PageProc
        // finds it.
        page = CreateDialogParamA(korrin::PluginModule(), MAKEINTRESOURCEA(221), host, &PageProc,
                                  reinterpret_cast<LPARAM>(this));
        ASSERT_NE(page, nullptr);
        ShowWindow(page, SW_SHOW);
        ASSERT_EQ(panel->Init(page), 1);
    }
    void TearDown() override
    {
        // As the host's window-destroy handler does: the lists first, while
        // their page stands.
        if (panel)
            panel->DestroyLists();
        // Destroying the page still sends messages through PageProc, which uses the panel, so the
        // panel is released only afterwards.
        if (page)
            DestroyWindow(page);
        panel.reset();
        // The descriptors go last, once no list or panel can still point at them. The market modes
        // are freed separately and the pointer cleared before the descriptor itself is deleted.
        for (PERM_DESC* entry : owned)
        {
            delete entry->m_marketModes;
            entry->m_marketModes = nullptr;
            delete entry;
        }
        if (host)
            DestroyWindow(host);
        KorrinModelTest::TearDown();
    }

    static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        if (message == WM_INITDIALOG)
            SetWindowLongPtrA(window, GWLP_USERDATA, lparam);
        auto* test = reinterpret_cast<RightsPageTest*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // Messages that arrive before WM_INITDIALOG find no fixture stored in the window yet.
        // Returning 0 from a dialog procedure leaves the message to the default handling.
        if (test == nullptr || !test->panel)
            return 0;
        if (message == WM_COMMAND)
            test->panel->OnCommand(HIWORD(wparam), LOWORD(wparam));
        else if (message == WM_TIMER && wparam == korrin::rights::PERMS_FILTER_TIMER)
            test->panel->OnFilterTimer();
        else if (message == korrin::rights::LIST_NOTIFY_MESSAGE)
        {
            if (static_cast<int>(wparam) == 24)
                ++test->refreshes;
            // A selection notice is counted only when it carries a non-zero lparam, so notices
            // without one do not change the count.
            if (static_cast<int>(wparam) == korrin::rights::NOTICE_SELECTION && lparam != 0)
                ++test->selectionNotices;
        }
        return 0;
    }

    // The fixture owns the returned entry and frees it in TearDown, so a test may change it but
    // must not delete it. The entry is filled before the panel gets it, and the table is not
    // refilled here.
    PERM_DESC* AddClass(int id, const std::string& code, const std::string& name, int type, const std::string& mode)
    {
        auto* entry = new PERM_DESC();
        owned.push_back(entry);
        entry->SetID(id);
        entry->SetCode(code);
        entry->SetName(name);
        entry->SetType(type);
        entry->SetMode(mode);
        panel->AddClassPerm(entry);
        return entry;
    }
    PERM_DESC* AddMarket(int id, const std::string& name, const std::string& mode, const std::string& marketModes = {})
    {
        auto* entry = new PERM_DESC();
        owned.push_back(entry);
        entry->SetID(id);
        entry->SetName(name);
        entry->SetMode(mode);
        // The market modes object is allocated only for non-empty text, so a test can also have a
        // market without one.
        if (!marketModes.empty())
        {
            entry->m_marketModes = new MARKET_STRING_MODES();
            entry->m_marketModes->m_commonModes = marketModes;
        }
        panel->AddMarketPerm(entry);
        return entry;
    }
    // The rows as the person sees them: class codes (kind 1) or market
    // identifiers (kind 2).
    static std::vector<std::string> Rows(HWND list, int kind)
    {
        std::vector<std::string> rows;
        const int count = GetNRows(list);
        // Row 0 is left out: with a count of 3, rows 1 and 2 are read, and with a count of 0 or 1
        // the result is empty.
        for (int row = 1; row < count; ++row)
        {
            const auto* entry = reinterpret_cast<const PERM_DESC*>(GetUserDataByCurrentRow(list, row));
            // A row without an entry may answer either null or the library's no-data value; both
            // have to be skipped before the pointer is used.
            if (entry == nullptr || reinterpret_cast<LONG_PTR>(entry) == ROWVANE_NO_DATA)
                continue;
            rows.push_back(kind == 1 ? entry->GetCode() : std::to_string(entry->GetID()));
        }
        return rows;
    }

    TestMivo plugin;
    HWND host = nullptr;
    HWND page = nullptr;
    std::unique_ptr<CUserPermsPanel> panel;
    std::vector<PERM_DESC*> owned;
    int refreshes = 0;
    int selectionNotices = 0;
};

// The trade-roles catalog shown in a host with its role panel, over the
// stand-in editor.
class RoleCatalogForTest : public CCatalogRolePerm
{
public:
    explicit RoleCatalogForTest(CGlobalInfo* info) : CCatalogRolePerm(info, false) {}
    int GetCatalogPermId() override { return 0; }
    CDlgRolePerm* Panel() { return dynamic_cast<CDlgRolePerm*>(GetDlgEdit()); }
};

// Runs the real role panel with a recording editor behind it. A test shows a role with ShowRole,
// feeds the panel's reads through Answer with rows built by the helpers below, then checks the
// editor's sets and the labels.
class RolePanelTest : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        // The factory is replaced before the catalog is shown, since the panel asks it for its
        // editor. The caller owns the editor made; the fixture keeps a plain pointer to the latest
        // one.
        previousFactory = korrin::rights::SetPermsEditorFactory(
            [this](CGlobalInfo* globalInfo, int)
            {
                auto made = std::make_unique<RecordingEditor>(globalInfo);
                editor = made.get();
                return made;
            });
        host = template_test::CreateHost(800);
        TestMivo::Launch launch;
        launch.window = host;
        plugin.StartAs(launch);
        SetThePlugin(&plugin);
        info = plugin.GetPluginGlobalInfo();
        catalog = new RoleCatalogForTest(info);
        plugin.AddCatalog(catalog);
        ASSERT_TRUE(template_test::ShowInHost(*catalog, host));
        panel = catalog->Panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->GetHwnd(), nullptr);
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override
    {
        if (catalog)
        {
            // The catalog leaves the plug-in's list before it is deleted, so the list never holds
            // a dead pointer.
            plugin.RemoveCatalog(catalog);
            delete catalog;
        }
        if (host)
            DestroyWindow(host);
        SetThePlugin(nullptr);
        // The installed factory captures this fixture, so it must not outlive the test.
        korrin::rights::SetPermsEditorFactory(previousFactory);
        KorrinModelTest::TearDown();
    }

    static Mivo::CInfoRolePerm Role(int id, const std::string& name, int organization)
    {
        Mivo::CInfoRolePerm role(id);
        // RoleId takes the organization, not the role's own identifier, which goes to the
        // constructor. ShowRole files the role under PermId.
        role.RoleId = organization;
        role.Name = name;
        return role;
    }
    void ShowRole(const Mivo::CInfoRolePerm& role)
    {
        // The panel is given the address of the map's element, not of the caller's role, which may
        // be a temporary. Showing the same PermId again overwrites the stored role.
        catalog->GetObjectsMap()[role.PermId] = role;
        ASSERT_TRUE(panel->SetInfo(&catalog->GetObjectsMap()[role.PermId], false));
    }
    // One answer of the panel's reads, as the catalog hands it over.
    void Answer(int roleId, int catalogType, int rowCount, const CAlert& rows)
    {
        CRequestInfo request(catalogType, "", "", "", panel);
        // The role's identifier is sent under the key "USER_ID", and the request names the panel
        // as its last argument. The row count is passed on unchecked, so the test must keep it in
        // step with the rows.
        request.SetKey("USER_ID", roleId);
        CAlert copy(rows.get_data(), rows.get_size());
        ASSERT_TRUE(catalog->OnGetTableReply(&request, copy, rowCount));
    }
    // Puts the numbers side by side as plain fields, unlike Rows, which nests one alert per row.
    static CAlert Ints(const std::vector<int>& values)
    {
        CAlert alert;
        for (int value : values)
            alert << value;
        return alert;
    }
    static CAlert Row(int user, int classId, const std::string& letters)
    {
        CAlert row;
        row << user << classId << letters;
        return row;
    }
    static CAlert FirmRow(int user, int classId, const std::string& firm, const std::string& code)
    {
        CAlert row;
        row << user << classId << firm << code;
        return row;
    }
    // The fold appends the rows in argument order: Rows(a, b) becomes all << a << b, which goes
    // with a row count of 2. Without arguments the alert stays empty.
    template <class... Row>
    static CAlert Rows(const Row&... rows)
    {
        CAlert all;
        (all << ... << rows);
        return all;
    }
    std::string UsersLabel()
    {
        return korrin::edit::WindowText(GetDlgItem(panel->GetHwnd(), CDlgRolePerm::IDC_USERS_LABEL));
    }
    std::string MessageLabel()
    {
        return korrin::edit::WindowText(GetDlgItem(panel->GetHwnd(), korrin::edit::IDC_MESSAGE_LABEL));
    }
    std::string CommonLabel()
    {
        // This label sits on the panel's common page, a window of its own, so it is looked up
        // there and not in the panel.
        return korrin::edit::WindowText(
            GetDlgItem(panel->CommonPage()->GetHwnd(), CDlgCommonPerms::IDC_AGENCIES_LABEL));
    }

    korrin::rights::PermsEditorFactory previousFactory;
    RecordingEditor* editor = nullptr;
    TestMivo plugin;
    CGlobalInfo* info = nullptr;
    HWND host = nullptr;
    RoleCatalogForTest* catalog = nullptr;
    CDlgRolePerm* panel = nullptr;
};
} // namespace korrin_test
