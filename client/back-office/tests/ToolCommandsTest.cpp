// The menu's tool commands on the test peer: the transaction and two-factor
// tools open a dialog of their own each time, the certificate store one
// dialog per plug-in that only gets the keyboard when it is open already,
// and none opens without its right.
#include "ModuleCatalogsTestSupport.h"

#include "PluginTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ToolCommands : public modcat_test::ModcatPeer
{
protected:
    std::vector<HWND> Shown()
    {
        std::vector<HWND> windows;
        for (const _PLUGIN_ITEM_PARAMS& tool : plugin_test::ProgramLog::Instance().tools)
            windows.push_back(reinterpret_cast<HWND>(tool.id));
        return windows;
    }
};
} // namespace

TEST_F(ToolCommands, EachToolOpensWithItsRightAndTheStoreOnce)
{
    // Without rights nothing opens.
    GiveRights({"Admin=0", "SubBroker=0", "NoRights=0", "1=1"});
    plugin_test::ProgramLog::Instance().Reset();
    for (int command : {40049, 40050, 40202, 40063})
        EXPECT_EQ(m_plugin->OnPluginMenuCommand(m_host, command), 0) << command;
    EXPECT_TRUE(Shown().empty());

    GiveRights({"Admin=0", "SubBroker=0", "1=1", "114=1", "115=1", "116=1", "152=1"});
    plugin_test::ProgramLog::Instance().Reset();
    plugin_test::ProgramLog::Instance().showToolAnswer = 1;
    // Two transaction exports are two windows.
    for (int command : {40049, 40049, 40050, 40202})
        EXPECT_EQ(m_plugin->OnPluginMenuCommand(m_host, command), 1) << command;
    std::vector<HWND> windows = Shown();
    ASSERT_EQ(windows.size(), 4u);
    EXPECT_NE(windows[0], windows[1]);
    for (HWND window : windows)
        EXPECT_TRUE(IsWindow(window));

    // The store: shown once, then only given the keyboard.
    EXPECT_EQ(m_plugin->OnPluginMenuCommand(m_host, 40063), 1);
    ASSERT_EQ(Shown().size(), 5u);
    HWND store = Shown().back();
    EXPECT_TRUE(IsWindow(store));
    EXPECT_EQ(m_plugin->OnPluginMenuCommand(m_host, 40063), 1);
    EXPECT_EQ(Shown().size(), 5u) << "an open store is not shown twice";
    EXPECT_EQ(GetFocus() == store || IsChild(store, GetFocus()), true);

    // A closed export window goes; the next command makes a new one.
    DestroyWindow(windows[0]);
    EXPECT_EQ(m_plugin->OnPluginMenuCommand(m_host, 40049), 1);
    EXPECT_EQ(Shown().size(), 6u);
}
