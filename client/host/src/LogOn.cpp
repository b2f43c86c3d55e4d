/*
 * Asks for the log-on values in a modal dialog and opens the connection with them, round after
 * round until it succeeds or the person cancels. One LogOnData runs through it all: LogOnProc
 * fills the controls from it and writes it back only once the entries pass Check, and Connect
 * copies it into the library's start structure. Since the same object goes into the next round,
 * server, port, user and key file need not be typed again after a failure.
 */
#include "LogOn.h"

#include <commdlg.h>

#include <cstdlib>
#include <cstring>

#include "DialogState.h"
#include "TarvelIds.h"
#include "Texts.h"
#include "parlink/parlink.h"

namespace tarvel
{
namespace
{

std::string ItemText(HWND dialog, int id)
{
    char buffer[1024] = {};
    GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
    return buffer;
}

// Each check of the log-on: the control it concerns and the text shown.
bool Check(HWND dialog, const LogOnData& d)
{
    struct Rule
    {
        bool failed;
        int control;
        TextId text;
    };
    // The order decides what is told: only the first failed rule is shown, so an empty server
    // hides a bad port until the next OK.
    const Rule rules[] = {
        {d.server.empty(), IDC_LOGON_SERVER, IDS_LOGON_NO_SERVER},
        {d.port <= 0 || d.port > 65535, IDC_LOGON_PORT, IDS_LOGON_NO_PORT},
        {d.user.empty() && d.keyFile.empty(), IDC_LOGON_USER, IDS_LOGON_NO_USER},
    };
    for (const Rule& r : rules)
        if (r.failed)
        {
            MessageBoxA(dialog, Text(r.text).c_str(), "Tarvel", MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(dialog, r.control));
            return false;
        }
    return true;
}

INT_PTR CALLBACK LogOnProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* data = DialogState<LogOnData>(dialog, msg, lParam);
    switch (msg)
    {
    case WM_INITDIALOG:
    {
        SetDlgItemTextA(dialog, IDC_LOGON_SERVER, data->server.c_str());
        if (data->port > 0)
            SetDlgItemInt(dialog, IDC_LOGON_PORT, static_cast<UINT>(data->port), FALSE);
        SetDlgItemTextA(dialog, IDC_LOGON_USER, data->user.c_str());
        SetDlgItemTextA(dialog, IDC_LOGON_KEYFILE, data->keyFile.c_str());
        // The first empty field has the focus.
        const int order[] = {IDC_LOGON_SERVER, IDC_LOGON_PORT, IDC_LOGON_USER, IDC_LOGON_PASSWORD};
        // The password is not filled in above, so with server, port and user present the focus
        // lands on it.
        for (int id : order)
            if (GetWindowTextLengthA(GetDlgItem(dialog, id)) == 0)
            {
                SetFocus(GetDlgItem(dialog, id));
                // FALSE keeps the focus set here; TRUE would let the dialog manager choose.
                return FALSE;
            }
        SetFocus(GetDlgItem(dialog, IDC_LOGON_PASSWORD));
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDC_LOGON_BROWSE:
        {
            char path[MAX_PATH] = {};
            std::strncpy(path, ItemText(dialog, IDC_LOGON_KEYFILE).c_str(), sizeof path - 1);
            OPENFILENAMEA ofn{};
            ofn.lStructSize = sizeof ofn;
            ofn.hwndOwner = dialog;
            std::string filter = Text(IDS_KEY_FILES);
            // The file dialog wants its filter parts separated by null characters, while the text
            // uses '|'. A text ending in '|' gets its closing double null from that one and the
            // string's own terminator.
            for (char& c : filter)
                if (c == '|')
                    c = '\0';
            const std::string title = Text(IDS_KEY_FILE_TITLE);
            ofn.lpstrFilter = filter.c_str();
            ofn.nFilterIndex = 1;
            ofn.lpstrFile = path;
            ofn.nMaxFile = sizeof path;
            ofn.lpstrTitle = title.c_str();
            ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
            if (GetOpenFileNameA(&ofn))
                SetDlgItemTextA(dialog, IDC_LOGON_KEYFILE, path);
            return TRUE;
        }
        case IDOK:
        {
            // Collected apart from *data, so a refused entry or a later cancel leaves the caller's
            // values as they were.
            LogOnData entered;
            entered.server = ItemText(dialog, IDC_LOGON_SERVER);
            const std::string port = ItemText(dialog, IDC_LOGON_PORT);
            char* end = nullptr;
            const long value = port.empty() ? 0 : std::strtol(port.c_str(), &end, 10);
            // "8080" gives 8080. "80x" stops at the x, "70000" is out of range and an empty field
            // leaves end null: each becomes 0, which Check refuses.
            entered.port = end != nullptr && *end == '\0' && value > 0 && value <= 65535 ? static_cast<int>(value) : 0;
            entered.user = ItemText(dialog, IDC_LOGON_USER);
            entered.password = ItemText(dialog, IDC_LOGON_PASSWORD);
            entered.keyFile = ItemText(dialog, IDC_LOGON_KEYFILE);
            if (!Check(dialog, entered))
                return TRUE;
            *data = entered;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// strncpy writes no terminator when the text fills the buffer, hence the last byte set by hand.
// Longer text is cut; size must be at least 1.
void CopyText(char* out, std::size_t size, const std::string& text)
{
    std::strncpy(out, text.c_str(), size - 1);
    out[size - 1] = '\0';
}

} // namespace

INT_PTR RunLogOnDialog(HWND owner, LogOnData& data)
{
    return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_LOGON), owner, LogOnProc, reinterpret_cast<LPARAM>(&data));
}

bool Connect(const Settings& settings, const LogOnData& data, const ConnectionCallbacks& callbacks, std::string& error)
{
    MA_InitStructure2 init;
    CopyText(init.szIniPath, sizeof init.szIniPath, settings.iniPath);
    init.nLanguage = settings.language;
    init.pfnRecived = callbacks.received;
    init.pfnStatus = callbacks.status;
    CopyText(init.szServerAddress, sizeof init.szServerAddress, data.server);
    init.nServerPort = static_cast<std::uint16_t>(data.port);
    CopyText(init.szAuthName, sizeof init.szAuthName, data.keyFile.empty() ? settings.authName : data.keyFile);
    // MA_Connect runs only when MA_Init2 succeeded; a failure of either ends in the same error
    // path.
    if (!MA_Init2(&init) || !MA_Connect(data.user.c_str(), data.password.c_str()))
    {
        const char* text = MA_GetError();
        error = text != nullptr && *text != '\0' ? text : "Connection is not established";
        return false;
    }
    return true;
}

void Disconnect()
{
    MA_DisConnect();
}

bool LogOnAndConnect(HWND owner, const Settings& settings, LogOnData& data, const ConnectionCallbacks& callbacks)
{
    for (;;)
    {
        if (RunLogOnDialog(owner, data) != IDOK)
            return false;
        std::string error;
        if (Connect(settings, data, callbacks, error))
            return true;
        MessageBoxA(owner, error.c_str(), "Tarvel", MB_OK | MB_ICONERROR);
        // The dialog never shows the password, so this matters to the caller: a cancel in the next
        // round leaves no refused password in data.
        data.password.clear();
    }
}

} // namespace tarvel
