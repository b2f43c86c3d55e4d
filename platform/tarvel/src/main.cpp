// tarvel: the client program. Reads "Tarvel.ini" beside itself, asks for
// the log-on, connects, loads the plug-ins its settings list and runs the
// main window on the presenter's real windows.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "LogOn.h"
#include "Program.h"
#include "Settings.h"
#include "Texts.h"
#include "parlink/parlink.h"
#include "qtpresenter/Presenter.h"
#include "win32ui/Presenter.h"

namespace
{

// TARVEL_QUIT_AT_LOGON=1 (the start-up benchmark sets it): the log-on
// dialog, once shown and drawn, is cancelled at once and the program ends as
// when a person cancels; so a run measures the start to the first window a
// person can use. Nothing else changes.
void QuitAtLogOnWhenAsked()
{
    const char* asked = std::getenv("TARVEL_QUIT_AT_LOGON");
    if (asked == nullptr || std::strcmp(asked, "1") != 0)
        return;
    win32ui::SetModalIdleHandler(
        [](HWND modal)
        {
            qtpresenter::Sync();
            EndDialog(modal, IDCANCEL);
            return true;
        });
}

} // namespace

int main()
{
    const std::string folder = tarvel::ProgramFolder();
    const tarvel::Settings settings = tarvel::ReadSettings(folder + "/Tarvel.ini");
    // One language for the program and every plug-in, before any window or
    // plug-in is made.
    tarvel::UseLanguage(settings.language);
    if (!qtpresenter::Start())
    {
        std::fprintf(stderr, "tarvel: no display to show windows on (set DISPLAY or WAYLAND_DISPLAY, or "
                             "QT_QPA_PLATFORM=offscreen)\n");
        return 2;
    }
    int code = 0;
    {
        tarvel::Program program(settings);
        if (!program.CreateFrame())
        {
            std::fprintf(stderr, "tarvel: the main window cannot be made\n");
            qtpresenter::Stop();
            return 1;
        }
        tarvel::SetConnectionWindow(program.Frame());
        tarvel::LogOnData logon;
        logon.server = settings.address;
        logon.port = settings.port;
        logon.user = settings.user;
        const tarvel::ConnectionCallbacks callbacks = tarvel::MainWindowCallbacks();
        QuitAtLogOnWhenAsked();
        if (!tarvel::LogOnAndConnect(nullptr, settings, logon, callbacks))
        {
            tarvel::SetConnectionWindow(nullptr);
            MA_Destroy();
            qtpresenter::Stop();
            return 0;
        }
        program.SetLogOn(logon);
        program.Show();
        program.StartPlugins(folder);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        {
            if (program.PreTranslate(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        code = static_cast<int>(msg.wParam);
        tarvel::SetConnectionWindow(nullptr);
        // The plug-ins end while the connection library they use still
        // stands; nothing of theirs waits for the exit handlers.
        program.EndPlugins();
        tarvel::Disconnect();
    }
    MA_Destroy();
    qtpresenter::Stop();
    return code;
}
