// A dialog of the plug-in against the real server its script started, on
// the server fixture: the pushed replies handed over as the program hands
// them, a click on one of the dialog's controls as a person makes it.
#pragma once

#include "PanelServerSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace korrin_test
{
// Dialog: the dialog class; the test makes it (dialog) after StartOnServer
// and OpenReplies, and the fixture takes it down before the plug-in goes.
template <class Dialog>
class DialogServerTest : public PanelServerTest
{
protected:
    // The replies of the requests sent from here on come through Deliver.
    void OpenReplies() { PushedAlerts::Install(); }

    void CloseDialog()
    {
        PushedAlerts::Uninstall();
        if (dialog && dialog->GetHwnd())
            dialog->DestroyWindow();
        dialog.reset();
    }
    void TearDown() override
    {
        CloseDialog();
        PanelServerTest::TearDown();
    }

    // The pushed replies until one of the function came, handed to the
    // plug-in as the program hands them; whether one came.
    bool Deliver(const std::string& function)
    {
        const bool came = PushedAlerts::Delivered(plugin, function);
        win32ui::testing::PumpMessages();
        return came;
    }
    void Click(int id)
    {
        win32ui::testing::ClickControl(id)(dialog->GetHwnd());
        win32ui::testing::PumpMessages();
    }

    std::unique_ptr<Dialog> dialog;
};
} // namespace korrin_test
