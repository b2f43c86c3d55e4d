// The module rights of one user on the window model: the state pictures a
// click cycles through, the return to the global setting, the buttons over
// both lists, the OK test and what OK keeps.
#include "tests/KorrinTestSupport.h"

#include "common/panels/DlgEditModulePerms.h"
#include "kit/RowvaneControl.h"

#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using win32ui::testing::ClickControl;
using win32ui::testing::EndWith;
using win32ui::testing::RunModal;

namespace
{
// Runs the module rights dialog modally with scripted steps and checks its windows while it is
// open and its Result() after it has closed. Each test passes the fixture's global modules and,
// where needed, a set of the user's own; the dialog merges them into a working set. The owner
// field tells the two sources apart: -1 marks a setting taken from the global one, 600 a setting
// of the user's own. The steps run in list order, and the last one ends the dialog with OK or
// Cancel.
constexpr int USER = 600;

PLUGIN_PERM Perm(int owner, const std::string& name, int value)
{
    PLUGIN_PERM perm;
    perm.m_userId = owner;
    perm.m_desc = name;
    perm.m_value = value;
    return perm;
}

// Also builds search keys: the tests find Alpha with an empty description, owner 0 and value 0, so
// a lookup depends on id and type, not on those fields.
CInfoMivoModule Module(int id, int type, const std::string& desc, int owner, int value,
                       std::map<int, PLUGIN_PERM> perms = {})
{
    CInfoMivoModule module;
    module.m_moduleId = id;
    module.m_moduleType = type;
    module.m_desc = desc;
    module.m_userId = owner;
    module.m_value = value;
    module.m_perms = std::move(perms);
    return module;
}

std::string CellText(HWND list, int line, int column)
{
    // Zeroed first, so that a cell that gives no text reads as an empty string.
    char text[256] = {};
    ListView_GetItemText(list, line, column, text, sizeof text);
    return text;
}

int State(HWND list, int line)
{
    // The list view keeps the one-based number of the state picture in bits 12 to 15: 0x2000
    // shifted by 12 is picture 2, and 0 means no picture.
    return static_cast<int>((ListView_GetItemState(list, line, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) >> 12);
}

// A left click on the line's state picture, as the administrator makes it.
void ClickState(HWND list, int line)
{
    RECT icon{};
    // The state picture stands directly left of the icon, so a point 6 pixels left of the icon's
    // edge, at half the line's height, falls on it.
    ListView_GetItemRect(list, line, &icon, LVIR_ICON);
    win32ui::input::ClickAt(list, POINT{icon.left - 6, (icon.top + icon.bottom) / 2});
}

void SelectModule(HWND list, int line)
{
    // Changing the state makes the list notify the dialog as a user's selection does, and the
    // permissions list then follows the new module.
    ListView_SetItemState(list, line, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

bool OkEnabled(HWND dialog)
{
    return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
}

class AdminRolesModuleRights : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        // The base part comes first, then the plug-in is started, since the tests take its global
        // info when they construct a dialog.
        KorrinModelTest::SetUp();
        plugin.StartOffline();
        user.UserId = USER;
        // Alpha and Beta are listed by description, whatever their ids.
        global = {
            Module(2, 3001, "Beta", -1, 0),
            Module(1, 3001, "Alpha", -1, 1, {{10, Perm(-1, "Read", 1)}, {11, Perm(-1, "Write", 0)}}),
        };
    }
    INT_PTR Run(CDlgEditModulePerms& dialog, std::vector<win32ui::testing::Step> steps)
    {
        korrin::wnd::ResourceHandleScope resources;
        return RunModal([&] { return dialog.DoModal(); }, std::move(steps));
    }

    korrin_test::TestMivo plugin;
    Mivo::CInfoUser user;
    CDlgEditModulePerms::Modules global;
};

TEST_F(AdminRolesModuleRights, ThreeClicksGoGlobalDisabledEnabledAndBackToTheGlobalValue)
{
    CDlgEditModulePerms dialog(plugin.Info(), "Client modules", nullptr, &user, &global, {}, false);
    std::vector<int> states;
    std::vector<bool> okStates;
    // The state of "Read" and whether OK is enabled, then (when asked) one
    // click on the state.
    const auto lookAndClick = [&](bool click)
    {
        // The returned step runs later, inside the modal loop, when this call's parameter is gone:
        // click is therefore captured by value, while the two vectors outlive the run and are
        // captured by reference.
        return [&states, &okStates, click](HWND d)
        {
            HWND perms = GetDlgItem(d, CDlgEditModulePerms::IDC_PERMS);
            states.push_back(State(perms, 1));
            okStates.push_back(OkEnabled(d));
            if (click)
                ClickState(perms, 1);
        };
    };
    const INT_PTR result =
        Run(dialog, {[&](HWND d)
                     {
                         HWND modules = GetDlgItem(d, CDlgEditModulePerms::IDC_MODULES);
                         EXPECT_EQ(CellText(modules, 0, 1), "Alpha");
                         EXPECT_EQ(CellText(modules, 1, 1), "Beta");
                         HWND perms = GetDlgItem(d, CDlgEditModulePerms::IDC_PERMS);
                         // One line for the module itself and one for each of Alpha's two
                         // permissions.
                         ASSERT_EQ(ListView_GetItemCount(perms), 3);
                         EXPECT_EQ(CellText(perms, 0, 0), "Plugin Enabled");
                         EXPECT_EQ(CellText(perms, 1, 0), "Read");
                         char label[256] = {};
                         GetDlgItemTextA(d, CDlgEditModulePerms::IDC_PERMS_LABEL, label, sizeof label);
                         EXPECT_STREQ(label, "Permissions on Alpha");
                         char caption[64] = {};
                         GetWindowTextA(d, caption, sizeof caption);
                         EXPECT_STREQ(caption, "Client modules");
                         lookAndClick(true)(d);
                     },
                     lookAndClick(true), lookAndClick(true), lookAndClick(false), EndWith(IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
    // Pictures 1, 2 and 3 are global, own disabled and own enabled. At picture 3 the value equals
    // the global 1, yet OK stays enabled: having an own setting is a change in itself, whatever
    // its value.
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(okStates, (std::vector<bool>{false, true, true, false})) << "the third click undoes the change";
    // Cancel leaves the working set readable. One local copy is kept so that find and end() refer
    // to the same container.
    const auto working = dialog.Result();
    const auto alpha = working.find(Module(1, 3001, "", 0, 0));
    ASSERT_NE(alpha, working.end());
    EXPECT_EQ(alpha->m_perms.at(10).m_userId, -1);
    EXPECT_EQ(alpha->m_perms.at(10).m_value, 1) << "the global value comes back";
}

TEST_F(AdminRolesModuleRights, OkKeepsOnlyModulesWithAnOwnSetting)
{
    // The user's own Alpha has one own permission; Gamma is not a global
    // module and is dropped at once.
    const CDlgEditModulePerms::Modules own = {
        Module(1, 3001, "Alpha", -1, 1, {{10, Perm(USER, "Read", 0)}, {11, Perm(-1, "Write", 0)}}),
        Module(3, 3001, "Gamma", USER, 1),
    };
    // Delta sorts third by description and has no permissions, so its module line is the only
    // thing to set. It has to be in the set before the dialog opens.
    global.insert(Module(4, 1905, "Delta", -1, 1));
    CDlgEditModulePerms dialog(plugin.Info(), "Client modules", nullptr, &user, &global, own, false);
    const INT_PTR result = Run(dialog, {[&](HWND d)
                                        {
                                            HWND modules = GetDlgItem(d, CDlgEditModulePerms::IDC_MODULES);
                                            // Alpha, Beta and Delta; Gamma, which only the user's
                                            // set holds, gets no line.
                                            ASSERT_EQ(ListView_GetItemCount(modules), 3);
                                            // Delta gets an own "No" on its module line.
                                            SelectModule(modules, 2);
                                            EXPECT_EQ(CellText(modules, 2, 1), "Delta");
                                            HWND perms = GetDlgItem(d, CDlgEditModulePerms::IDC_PERMS);
                                            // The first click on a global setting leads to own
                                            // disabled, here for the module Delta.
                                            ClickState(perms, 0);
                                        },
                                        [&](HWND d)
                                        {
                                            HWND modules = GetDlgItem(d, CDlgEditModulePerms::IDC_MODULES);
                                            EXPECT_EQ(CellText(modules, 2, 2), "No");
                                            // The column shows the module's own setting only:
                                            // Alpha stays blank although its permission "Read" is
                                            // the user's own.
                                            EXPECT_EQ(CellText(modules, 0, 2), "");
                                            EXPECT_TRUE(OkEnabled(d));
                                        },
                                        ClickControl(IDOK)});
    EXPECT_EQ(result, IDOK);
    std::vector<std::string> kept;
    for (const CInfoMivoModule& module : dialog.Result())
        kept.push_back(module.m_desc + ":" + std::to_string(module.m_userId) + "/" + std::to_string(module.m_value));
    // Alpha is kept for its one own permission though the module itself is still global (-1/1),
    // Delta for its own module setting (600/0), and Beta is dropped because nothing in it is the
    // user's.
    EXPECT_EQ(kept, (std::vector<std::string>{"Alpha:-1/1", "Delta:600/0"}));
}

TEST_F(AdminRolesModuleRights, TheTwoUseGlobalButtonsResetDifferentAmounts)
{
    const CDlgEditModulePerms::Modules own = {
        Module(1, 3001, "Alpha", USER, 0, {{10, Perm(USER, "Read", 0)}, {11, Perm(-1, "Write", 0)}}),
    };
    CDlgEditModulePerms top(plugin.Info(), "Client modules", nullptr, &user, &global, own, false);
    // No line is selected by the steps: the button acts on Alpha, the first module, which is
    // selected when the dialog opens.
    Run(top, {ClickControl(CDlgEditModulePerms::IDC_MODULES_USE_GLOBAL), EndWith(IDCANCEL)});
    auto alpha = *top.Result().find(Module(1, 3001, "", 0, 0));
    EXPECT_EQ(alpha.m_userId, -1);
    // The value returns with the owner: the user's own 0 gives way to the global 1.
    EXPECT_EQ(alpha.m_value, 1);
    EXPECT_EQ(alpha.m_perms.at(10).m_userId, USER) << "the module's own permissions stay";

    CDlgEditModulePerms under(plugin.Info(), "Client modules", nullptr, &user, &global, own, false);
    // This button resets more than the one above: the module line and its permissions all go back
    // to global.
    Run(under, {ClickControl(CDlgEditModulePerms::IDC_PERMS_USE_GLOBAL),
                [&](HWND d)
                {
                    HWND perms = GetDlgItem(d, CDlgEditModulePerms::IDC_PERMS);
                    EXPECT_EQ(State(perms, 0), CDlgEditModulePerms::STATE_GLOBAL);
                    EXPECT_EQ(State(perms, 1), CDlgEditModulePerms::STATE_GLOBAL);
                },
                EndWith(IDCANCEL)});
    alpha = *under.Result().find(Module(1, 3001, "", 0, 0));
    // Compares the whole module, so a leftover own permission or value would show here.
    EXPECT_EQ(alpha, *global.find(Module(1, 3001, "", 0, 0)));
}

TEST_F(AdminRolesModuleRights, EnableAndDisableAllGiveOwnSettings)
{
    CDlgEditModulePerms dialog(plugin.Info(), "Client modules", nullptr, &user, &global, {}, false);
    // The button below the permissions list works on the selected module alone, so Beta stays
    // global and OK drops it.
    Run(dialog, {ClickControl(CDlgEditModulePerms::IDC_PERMS_DISABLE_ALL), ClickControl(IDOK)});
    const auto result = dialog.Result();
    ASSERT_EQ(result.size(), 1u) << "only the selected module was touched";
    const CInfoMivoModule& alpha = *result.begin();
    EXPECT_EQ(alpha.m_userId, USER);
    EXPECT_EQ(alpha.m_value, 0);
    // "Write" was already 0 globally, yet it becomes the user's own as well: the button sets the
    // owner even where the value stays the same.
    for (const auto& entry : alpha.m_perms)
        EXPECT_EQ(entry.second.m_userId, USER);

    CDlgEditModulePerms all(plugin.Info(), "Client modules", nullptr, &user, &global, {}, false);
    Run(all, {ClickControl(CDlgEditModulePerms::IDC_MODULES_ENABLE_ALL), ClickControl(IDOK)});
    // The modules button reaches both modules; Alpha, already 1 globally, is kept too because its
    // setting is now the user's own.
    EXPECT_EQ(all.Result().size(), 2u);
    for (const CInfoMivoModule& module : all.Result())
        EXPECT_EQ(module.m_value, 1) << module.m_desc;
}

TEST_F(AdminRolesModuleRights, ReadOnlyKeepsOkDisabledWhateverChanges)
{
    CDlgEditModulePerms dialog(plugin.Info(), "Technological modules", nullptr, &user, &global, {}, true);
    // Starts as true, so that the test fails if the step that reads the button never runs.
    bool ok = true;
    Run(dialog, {ClickControl(CDlgEditModulePerms::IDC_MODULES_DISABLE_ALL), [&](HWND d) { ok = OkEnabled(d); },
                 EndWith(IDCANCEL)});
    EXPECT_FALSE(ok);
}

TEST_F(AdminRolesModuleRights, APermissionTheGlobalModuleLacksKeepsItsValueOnTheWayBack)
{
    // Permission 12 is the user's own and enabled; the global Alpha has no 12.
    const CDlgEditModulePerms::Modules own = {
        Module(1, 3001, "Alpha", -1, 1,
               {{10, Perm(-1, "Read", 1)}, {11, Perm(-1, "Write", 0)}, {12, Perm(USER, "Extra", 1)}}),
    };
    CDlgEditModulePerms dialog(plugin.Info(), "Client modules", nullptr, &user, &global, own, false);
    Run(dialog, {[&](HWND d)
                 {
                     HWND perms = GetDlgItem(d, CDlgEditModulePerms::IDC_PERMS);
                     ASSERT_EQ(State(perms, 3), CDlgEditModulePerms::STATE_OWN_ENABLED);
                     ClickState(perms, 3);
                 },
                 EndWith(IDCANCEL)});
    const CInfoMivoModule alpha = *dialog.Result().find(Module(1, 3001, "", 0, 0));
    // Only the owner changes: with no global permission 12 to copy from, the value 1 stays as it
    // was.
    EXPECT_EQ(alpha.m_perms.at(12).m_userId, -1);
    EXPECT_EQ(alpha.m_perms.at(12).m_value, 1);
}
} // namespace
