// The module panel on the window model: the module line by type, the
// permission list with its check marks, "Available" and the two buttons,
// reading the fields back, the change test, the refill request, and the
// save-or-discard question when the panel switches modules. The module
// catalogs come later: a catalog of the template stands in for them.
#include "tests/CatalogTemplateTestSupport.h"
#include "common/panels/DlgMivoModules.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <rowvane.h>

#include <memory>
#include <string>
#include <vector>

using win32ui::testing::ExpectMessageBox;

namespace
{
constexpr int MODULES_TYPE = 30; // the request of a module record (held as a copy)

PLUGIN_PERM Perm(const std::string& name, int value)
{
    PLUGIN_PERM perm;
    perm.m_desc = name;
    perm.m_value = value;
    return perm;
}

// Every module built here has id 100, so the tests tell them apart by type, texts, value and
// permissions. The value is the module's availability: 1 available, 0 not.
CInfoMivoModule Module(int type, const std::string& name, const std::string& description, int value,
                       VelPluginPerms perms = {})
{
    CInfoMivoModule module;
    module.m_moduleId = 100;
    module.m_moduleType = type;
    module.m_name = name;
    module.m_desc = description;
    module.m_value = value;
    module.m_perms = std::move(perms);
    return module;
}

// The ids are given out of order and with mixed values, so one set checks both the sorting and the
// marks: the list must read 10 and 20 marked, then 30 unmarked.
VelPluginPerms ThreePerms()
{
    return {{30, Perm("Export", 0)}, {10, Perm("Read", 1)}, {20, Perm("Write", 1)}};
}

std::string Text(HWND window)
{
    return korrin::edit::WindowText(window);
}

// The module catalogs' stand-in: its right and the modules it was handed to
// save.
class ModulesCatalog : public template_test::FirmCatalog
{
public:
    using FirmCatalog::FirmCatalog;
    int GetCatalogPermId() override { return permission; }
    // Stores a copy, so a test can look at the saved module after the panel has moved on. The cast
    // holds only because this panel's rows are CInfoMivoModule records.
    void DlgOnSave(const void* row, bool) override { saved.push_back(*static_cast<const CInfoMivoModule*>(row)); }

    int permission = 0;
    std::vector<CInfoMivoModule> saved;
};

// Unlike a fixture that leaves opening to the test, this one opens the panel in SetUp, so a test
// starts with an empty panel and a valid list handle.
class PanelsModules : public template_test::HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        catalog = std::make_unique<ModulesCatalog>(plugin.GetPluginGlobalInfo());
        request.reset(plugin.GetPluginGlobalInfo()->CreateRequest(MODULES_TYPE));
        panel = std::make_unique<CDlgMivoModules>(catalog.get(), request.get(), plugin.GetPluginGlobalInfo());
        // A fatal failure in SetUp skips the test body but still runs TearDown, where resetting an
        // empty pointer does no harm.
        ASSERT_NE(panel->CreateDlg(host, 1), nullptr);
        list = panel->PermissionList();
        ASSERT_NE(list, nullptr);
    }

    void TearDown() override
    {
        // The panel goes first because it was given raw pointers to the request and the catalog;
        // the base class then takes down its own part.
        panel.reset();
        request.reset();
        catalog.reset();
        HostedPluginTest::TearDown();
    }

    HWND Item(int id) const { return GetDlgItem(panel->GetHwnd(), id); }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    bool Available() const
    {
        return IsDlgButtonChecked(panel->GetHwnd(), CDlgMivoModules::IDC_AVAILABLE) == BST_CHECKED;
    }
    void Click(int id)
    {
        // Sends only the notice a click would cause. It does not toggle a check box, so a test
        // that clicks "Available" sets its state with CheckDlgButton beforehand.
        SendMessageA(panel->GetHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
    }

    // The lines in display order: "<permission id> <name> [x]".
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        {
            char name[128] = {};
            GetCellText(list, row, 1, name, sizeof name);
            // The permission id is the row's user data, and the mark is looked up by that id, not
            // by the row number. The result stays right however the rows are sorted.
            const LONG_PTR id = GetUserDataByCurrentRow(list, row);
            lines.push_back(std::to_string(id) + " " + name + (IsCheckedWithData(list, id) ? " [x]" : " [ ]"));
        }
        return lines;
    }

    std::unique_ptr<ModulesCatalog> catalog;
    std::unique_ptr<IRequestInfo> request;
    std::unique_ptr<CDlgMivoModules> panel;
    HWND list = nullptr;
};

TEST_F(PanelsModules, TheModuleLineNamesTheTypeAndFallsBackToTheName)
{
    struct Case
    {
        int type;
        const char* description;
        const char* expected;
    };
    // The expected line is a space, the description and the type's text in brackets. Types 42 and
    // 0 have no text of their own and give "Unknown"; the last case has no description, so the
    // module's name takes its place.
    const Case cases[] = {
        {1905, "Terminal", " Terminal (Mivo application)"},
        {3001, "Charts", " Charts (Plugin)"},
        {1607, "Scheduler", " Scheduler (Component Mivo)"},
        {42, "Odd one", " Odd one (Unknown)"},
        {0, "", " module.dll (Unknown)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const CInfoMivoModule module = Module(c.type, "module.dll", c.description, 1);
        ASSERT_TRUE(panel->SetInfo(&module, false));
        EXPECT_EQ(Text(Item(CDlgMivoModules::IDC_MODULE)), c.expected);
    }
    // A null record is allowed and empties the panel: no module line, and "Available" unchecked.
    ASSERT_TRUE(panel->SetInfo(nullptr, false));
    EXPECT_EQ(Text(Item(CDlgMivoModules::IDC_MODULE)), "");
    EXPECT_FALSE(Available());
}

TEST_F(PanelsModules, PermissionsAreListedByIdWithTheirMarks)
{
    const CInfoMivoModule module = Module(3001, "m", "Charts", 1, ThreePerms());
    ASSERT_TRUE(panel->SetInfo(&module, false));
    EXPECT_TRUE(Available());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"10 Read [x]", "20 Write [x]", "30 Export [ ]"}));
    char caption[64] = {};
    GetCellText(list, 0, 0, caption, sizeof caption);
    EXPECT_STREQ(caption, "Available");
    GetCellText(list, 0, 1, caption, sizeof caption);
    EXPECT_STREQ(caption, "Permission");

    // The text callback: the name only in the permission column; nothing
    // for a permission the record lacks.
    char buffer[32] = "junk";
    // The callback gets the panel as an integer context; a context of 0 must return 0 and not be
    // used. Its column 2 is the name that GetCellText reads as column 1. Since the buffer starts
    // as "junk" and then holds "Write", the empty result for column 1 proves that the callback
    // writes it.
    const auto context = reinterpret_cast<LONG_PTR>(panel.get());
    EXPECT_EQ(CDlgMivoModules::PermissionText(context, 1, 20, 2, buffer, sizeof buffer, nullptr), 1);
    EXPECT_STREQ(buffer, "Write");
    EXPECT_EQ(CDlgMivoModules::PermissionText(context, 1, 20, 1, buffer, sizeof buffer, nullptr), 1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(CDlgMivoModules::PermissionText(context, 1, 99, 2, buffer, sizeof buffer, nullptr), 0);
    EXPECT_EQ(CDlgMivoModules::PermissionText(0, 1, 20, 2, buffer, sizeof buffer, nullptr), 0);
    // Compares the smallest and the largest int. Subtracting them gives -4294967295, which cut to
    // 32 bits is 1 and would sort the wrong way, so the order has to come from comparing.
    EXPECT_LT(CDlgMivoModules::ComparePermissions(0, -2147483647 - 1, 2147483647, 0, nullptr), 0);

    // Showing another module replaces the lines.
    const CInfoMivoModule other = Module(3001, "n", "Other", 1, {{5, Perm("Only", 0)}});
    ASSERT_TRUE(panel->SetInfo(&other, false));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"5 Only [ ]"}));
}

TEST_F(PanelsModules, AvailableDecidesTheListAndTheMarksAreSavedAsTheyStand)
{
    const CInfoMivoModule unavailable = Module(1905, "m", "Terminal", 0, ThreePerms());
    ASSERT_TRUE(panel->SetInfo(&unavailable, false));
    EXPECT_FALSE(Enabled(CDlgMivoModules::IDC_PERMISSIONS)) << "not available on the first record shown";
    EXPECT_TRUE(Enabled(CDlgMivoModules::IDC_AVAILABLE));
    EXPECT_TRUE(Enabled(CDlgMivoModules::IDC_ENABLE_ALL));
    EXPECT_TRUE(Enabled(CDlgMivoModules::IDC_DISABLE_ALL));

    // The state is set first and the notice sent second, as the handler enables or disables the
    // list by the state it finds.
    CheckDlgButton(panel->GetHwnd(), CDlgMivoModules::IDC_AVAILABLE, BST_CHECKED);
    Click(CDlgMivoModules::IDC_AVAILABLE);
    EXPECT_TRUE(Enabled(CDlgMivoModules::IDC_PERMISSIONS));

    Click(CDlgMivoModules::IDC_DISABLE_ALL);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"10 Read [ ]", "20 Write [ ]", "30 Export [ ]"}));
    Click(CDlgMivoModules::IDC_ENABLE_ALL);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"10 Read [x]", "20 Write [x]", "30 Export [x]"}));
    const LONG_PTR cleared[] = {20};
    // The call replaces the whole set of marks, and the keys passed are the ones left checked.
    // With {20}, "Write" stays marked while 10 and 30 lose their marks, as the lines below show.
    SetCheckedKeys(list, cleared, 1);

    CheckDlgButton(panel->GetHwnd(), CDlgMivoModules::IDC_AVAILABLE, BST_UNCHECKED);
    Click(CDlgMivoModules::IDC_AVAILABLE);
    EXPECT_FALSE(Enabled(CDlgMivoModules::IDC_PERMISSIONS));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"10 Read [ ]", "20 Write [x]", "30 Export [ ]"})) << "marks kept";

    CInfoMivoModule read;
    // Starts from an empty record, so all that is checked below comes from the panel. The marks
    // are read even though the list is disabled: 20 comes back as 1, 10 and 30 as 0.
    panel->GetInfoFromFields(&read);
    EXPECT_EQ(read.m_value, 0);
    ASSERT_EQ(read.m_perms.size(), 3u);
    EXPECT_EQ(read.m_perms.at(10).m_value, 0);
    EXPECT_EQ(read.m_perms.at(20).m_value, 1);
    EXPECT_EQ(read.m_perms.at(30).m_value, 0);
    EXPECT_EQ(read.m_perms.at(20).m_desc, "Write");

    // Without a record "Enable all" clears the marks too.
    ASSERT_TRUE(panel->SetInfo(nullptr, false));
    // Without a record the check box itself is disabled, whereas an unavailable module disables
    // only the list.
    EXPECT_FALSE(Enabled(CDlgMivoModules::IDC_AVAILABLE));
    EXPECT_FALSE(panel->IsInsertMode(&unavailable));
    EXPECT_EQ(panel->CheckInputFields(1), 1);
}

TEST_F(PanelsModules, TheChangeTestComparesValuesAndPermissionsButNotNames)
{
    const CInfoMivoModule base = Module(3001, "m", "Charts", 1, ThreePerms());
    struct Case
    {
        const char* name;
        void (*edit)(CInfoMivoModule&);
        bool changed;
    };
    const Case cases[] = {
        {"same", [](CInfoMivoModule&) {}, false},
        {"other names and owners",
         [](CInfoMivoModule& m)
         {
             m.m_perms[10].m_desc = "X";
             m.m_perms[10].m_userId = 7;
             m.m_name = "z";
         },
         false},
        {"value", [](CInfoMivoModule& m) { m.m_value = 0; }, true},
        {"a permission's value", [](CInfoMivoModule& m) { m.m_perms[30].m_value = 1; }, true},
        {"one permission more", [](CInfoMivoModule& m) { m.m_perms[40] = Perm("New", 0); }, true},
        {"another permission id",
         [](CInfoMivoModule& m)
         {
             // Replaces id 30 by 31 with the same name and value. Both sides still have three
             // permissions, so comparing counts and values is not enough; the ids must match too.
             m.m_perms.erase(30);
             m.m_perms[31] = Perm("Export", 0);
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CInfoMivoModule edited = base;
        c.edit(edited);
        EXPECT_EQ(panel->IsChanged(&edited, &base), c.changed);
        // Asked in both directions because a walk over one side's permissions alone would miss an
        // extra one on the other, such as id 40 in "one permission more".
        EXPECT_EQ(panel->IsChanged(&base, &edited), c.changed);
    }
    EXPECT_FALSE(panel->IsChanged(nullptr, &base));
}

TEST_F(PanelsModules, TheRefillRequestShowsTheRecordOnceAgain)
{
    const CInfoMivoModule module = Module(3001, "m", "Charts", 1, ThreePerms());
    ASSERT_TRUE(panel->SetInfo(&module, false));
    const LONG_PTR none[] = {0};
    // A count of 0 clears every mark. The array has one element only because C++ does not allow an
    // empty one; its 0 is not used as a key.
    SetCheckedKeys(list, none, 0);
    // SendMessage returns after the panel has handled the request, so the list can be read at
    // once. The marks come from the record again, not from the list as it was cleared.
    SendMessageA(panel->GetHwnd(), ROWVANE_NOTIFY_MESSAGE, ROWVANE_N_REFILL, 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"10 Read [x]", "20 Write [x]", "30 Export [ ]"}));
}

TEST_F(PanelsModules, TheHostClosingFirstLeavesNothingBehind)
{
    const CInfoMivoModule module = Module(3001, "m", "Charts", 1, ThreePerms());
    ASSERT_TRUE(panel->SetInfo(&module, false));
    DestroyWindow(host);
    // The handle is dead after DestroyWindow, so it is cleared before TearDown can use it.
    host = nullptr;
    EXPECT_EQ(panel->GetHwnd(), nullptr);
    EXPECT_EQ(panel->PermissionList(), nullptr);
    panel.reset();
}

TEST_F(PanelsModules, SwitchingAfterAChangeRunsTheSaveOrDiscardRule)
{
    struct Case
    {
        const char* name;
        int permission; // the stand-in catalog's: 0 editable, 9999 not
        int answer;     // 0: no question expected
        const char* textPart;
        bool switched;
        int saves;
    };
    // The four cases cover each way out of the question. Only Cancel makes SetInfo return false
    // and keeps the edited module on screen; only Yes hands a module to the catalog.
    const Case cases[] = {
        {"Cancel keeps the module and its edits", 0, IDCANCEL, "Save changes in table", false, 0},
        {"No drops the edits", 0, IDNO, "Save changes in table", true, 0},
        {"Yes saves, then switches", 0, IDYES, "Save changes in table", true, 1},
        {"without the right the edits go with OK", 9999, IDOK, "will not be saved", true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        catalog->permission = c.permission;
        catalog->saved.clear();
        CInfoMivoModule first = Module(3001, "m", "Charts", 1, ThreePerms());
        CInfoMivoModule second = Module(1905, "t", "Terminal", 1);
        ASSERT_TRUE(panel->SetInfo(&first, true));
        // Unchanged: no question.
        ASSERT_TRUE(panel->SetInfo(&second, true));
        ASSERT_TRUE(panel->SetInfo(&first, true));

        // Makes the real change: permissions 10 and 20 go from 1 to 0, while 30 was 0 already.
        Click(CDlgMivoModules::IDC_DISABLE_ALL);
        // Has to be set up before SetInfo, because the box appears, and is answered, inside that
        // call.
        ExpectMessageBox(c.answer, "Attention!", c.textPart);
        EXPECT_EQ(panel->SetInfo(&second, true), c.switched);
        EXPECT_EQ(Text(Item(CDlgMivoModules::IDC_MODULE)),
                  c.switched ? " Terminal (Mivo application)" : " Charts (Plugin)");
        if (!c.switched)
        {
            EXPECT_EQ(Lines(), (std::vector<std::string>{"10 Read [ ]", "20 Write [ ]", "30 Export [ ]"}));
        }
        // Fatal on purpose of the line below: saved[0] may be read only once the count is known to
        // be right.
        ASSERT_EQ(catalog->saved.size(), static_cast<std::size_t>(c.saves));
        if (c.saves == 1)
        {
            EXPECT_EQ(catalog->saved[0].m_perms.at(10).m_value, 0) << "the module as the fields stood";
        }
        // Empties the panel without asking, so the next case starts with no pending edits. After
        // Cancel the edited module is still there and would otherwise raise a question at the
        // first SetInfo.
        ASSERT_TRUE(panel->SetInfo(nullptr, false));
    }

    // Asked not to ask: no question.
    CInfoMivoModule first = Module(3001, "m", "Charts", 1, ThreePerms());
    CInfoMivoModule second = Module(1905, "t", "Terminal", 1);
    ASSERT_TRUE(panel->SetInfo(&first, false));
    Click(CDlgMivoModules::IDC_DISABLE_ALL);
    // The edits are pending here as well, but with false as the second argument the panel switches
    // at once and no message box is expected.
    EXPECT_TRUE(panel->SetInfo(&second, false));
}
} // namespace
