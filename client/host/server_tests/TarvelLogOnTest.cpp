// The program's log-on end to end: a real hestor with the main database
// module on a seeded database of its own, and the log-on dialog driven on
// the window model; the connection goes through the real libparlink.so over
// TCP on 127.0.0.1.
#include <gtest/gtest.h>

#include "LogOn.h"
#include "ServerSide.h"
#include "TarvelIds.h"
#include "parlink/parlink.h"
#include "win32ui/testing/TestKit.h"

namespace
{

using win32ui::testing::ClickControl;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::RunModal;
using win32ui::testing::TypeInto;

TEST(TarvelLogOn, AWrongPasswordIsToldAndTheRightOneConnects)
{
    win32ui::testing::ResetModel();
    tarvel_e2e::Server server;
    tarvel::Settings settings;
    settings.iniPath = server.ClientSettings();
    settings.language = 1033;
    tarvel::LogOnData data;
    data.server = "127.0.0.1";
    data.port = server.Port();
    data.user = "admin";
    // The connection library's text 103, then the dialog again.
    ExpectMessageBox(IDOK, "Tarvel", "Connection is not established");
    bool connected = false;
    RunModal(
        [&]
        {
            connected = tarvel::LogOnAndConnect(nullptr, settings, data, {});
            return INT_PTR{0};
        },
        {
            TypeInto(IDC_LOGON_PASSWORD, "wrong"),
            ClickControl(IDOK),
            TypeInto(IDC_LOGON_PASSWORD, "pw-admin"),
            ClickControl(IDOK),
        });
    EXPECT_TRUE(connected) << server.Logs();
    EXPECT_EQ(data.password, "pw-admin");
    EXPECT_EQ(MA_GetConnectionInfo().nServerPort, server.Port());
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    MA_DisConnect();
    MA_Destroy();
}

} // namespace
