// The menu's tool commands on the test peer: the transaction and two-factor
// tools open a dialog of their own each time, the certificate store one
// dialog per plug-in that only gets the keyboard when it is open already,
// and none opens without its right.
#include "tests/ModuleCatalogsTestSupport.h"
#include "tests/ToolDialogsSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
class ToolCommands : public modcat_test::ModcatPeer
{
protected:
    // The dialogs living on the host: a tool opens as one of them, under
    // its title.
    std::set<HWND> Tools() { return korrin_test::ToolDialogs(m_host); }
    // The tool the command opened: the one dialog that was not there.
    HWND Opened(int command, std::set<HWND>& before)
    {
        m_plugin->OnPluginMenuCommand(m_host, command);
        return korrin_test::NewToolDialog(m_host, before);
    }
};
} // namespace

TEST_F(ToolCommands, EachToolOpensWithItsRightAndTheStoreOnce)
{
    // Without rights nothing opens.
    GiveRights({"Admin=0", "SubBroker=0", "NoRights=0", "1=1"});
    std::set<HWND> tools = Tools();
    for (int command : {40049, 40050, 40202, 40063})
        EXPECT_EQ(Opened(command, tools), nullptr) << command;

    GiveRights({"Admin=0", "SubBroker=0", "1=1", "114=1", "115=1", "116=1", "152=1"});
    // Two transaction exports are two windows.
    HWND first = Opened(40049, tools);
    HWND second = Opened(40049, tools);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(Opened(40050, tools), nullptr);
    EXPECT_NE(Opened(40202, tools), nullptr);

    // The store: made once, then only given the keyboard. The peer's server
    // has no certificate storage, which the store tells at opening.
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Server certificate storage is not configured");
    HWND store = Opened(40063, tools);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(Opened(40063, tools), nullptr) << "an open store is not made twice";
    EXPECT_TRUE(GetFocus() == store || IsChild(store, GetFocus()));

    // A closed export window goes; the next command makes a new one.
    DestroyWindow(first);
    tools = Tools();
    EXPECT_NE(Opened(40049, tools), nullptr);
}
