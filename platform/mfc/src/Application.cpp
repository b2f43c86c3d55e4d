// The application object: threads' message pump, the profile (registry or
// ini file), message boxes and the program's start.
#include "Internal.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "PrivateProfile.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace
{

char* Dup(LPCSTR text)
{
    return text != nullptr ? strdup(text) : nullptr;
}

void Replace(LPCSTR& field, LPCSTR text)
{
    std::free(const_cast<char*>(field));
    field = Dup(text);
}

CString ModuleFilePath(HINSTANCE module)
{
    char path[MAX_PATH] = {};
    const DWORD length =
        GetModuleFileName(module == mfc_internal::ProgramModule() ? nullptr : module, path, sizeof path);
    return CString(path, static_cast<int>(length));
}

// The file name without folder and extension.
CString BaseName(const CString& path)
{
    CString name = path.Mid(std::max(path.ReverseFind('/'), path.ReverseFind('\\')) + 1);
    const int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}

// Closes a registry key on every way out.
class RegKey
{
public:
    RegKey() = default;
    explicit RegKey(HKEY key) : m_key(key) {}
    ~RegKey()
    {
        if (m_key != nullptr)
        {
            ::RegCloseKey(m_key);
        }
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    HKEY get() const { return m_key; }
    explicit operator bool() const { return m_key != nullptr; }

private:
    HKEY m_key = nullptr;
};

// Deletes a key with everything under it.
LSTATUS DeleteTree(HKEY parent, LPCSTR subKey)
{
    HKEY key = nullptr;
    LSTATUS status = ::RegOpenKeyExA(parent, subKey, 0, KEY_ALL_ACCESS, &key);
    if (status != ERROR_SUCCESS)
    {
        return status;
    }
    {
        RegKey guard(key);
        for (;;)
        {
            char name[256];
            DWORD size = sizeof name;
            if (::RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            {
                break;
            }
            if (DeleteTree(key, name) != ERROR_SUCCESS)
            {
                break;
            }
        }
    }
    return ::RegDeleteKeyA(parent, subKey);
}

// The profile's ini text of binary data: two letters per byte, 'A' plus
// the low nibble, then 'A' plus the high one.
CString BinaryToText(const BYTE* data, UINT bytes)
{
    CString out;
    char* p = out.GetBufferSetLength(static_cast<int>(bytes * 2));
    for (UINT i = 0; i < bytes; ++i)
    {
        p[i * 2] = static_cast<char>('A' + (data[i] & 0x0F));
        p[i * 2 + 1] = static_cast<char>('A' + ((data[i] >> 4) & 0x0F));
    }
    out.ReleaseBuffer(static_cast<int>(bytes * 2));
    return out;
}

bool TextToBinary(const CString& text, std::vector<BYTE>& out)
{
    if (text.GetLength() % 2 != 0)
    {
        return false;
    }
    out.resize(static_cast<std::size_t>(text.GetLength() / 2));
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const int low = text[static_cast<int>(i * 2)] - 'A';
        const int high = text[static_cast<int>(i * 2 + 1)] - 'A';
        if (low < 0 || low > 15 || high < 0 || high > 15)
        {
            return false;
        }
        out[i] = static_cast<BYTE>(low | (high << 4));
    }
    return true;
}

std::mutex g_classLock;
std::set<std::string>& ClassNames()
{
    static std::set<std::string>* names = new std::set<std::string>;
    return *names;
}

} // namespace

// ----------------------------------------------------------- CWinThread
CWinThread::CWinThread()
    : m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_bAutoDelete(TRUE),
      m_nThreadID(static_cast<DWORD>(GetCurrentThreadId())), m_msgCur{}
{
}

CWinThread::~CWinThread()
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_pCurrentWinThread == this)
    {
        state->m_pCurrentWinThread = nullptr;
    }
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pActiveWnd != nullptr ? m_pActiveWnd : m_pMainWnd;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return static_cast<int>(m_msgCur.wParam);
}

BOOL CWinThread::IsIdleMessage(MSG* msg)
{
    return AfxIsIdleMessage(msg);
}

BOOL CWinThread::OnIdle(LONG count)
{
    if (count >= 1)
    {
        // Temporary objects of the thread live until its idle time.
        mfc_internal::DeleteTemporaryObjects();
        return FALSE;
    }
    return TRUE;
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessageA(&m_msgCur, nullptr, 0, 0))
    {
        return FALSE;
    }
    if (m_msgCur.message != WM_KICKIDLE && !AfxPreTranslateMessage(&m_msgCur))
    {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

int CWinThread::Run()
{
    AfxGetThreadState()->m_pCurrentWinThread = this;
    bool idle = true;
    LONG idleCount = 0;
    for (;;)
    {
        while (idle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (!OnIdle(idleCount++))
            {
                idle = false;
            }
        }
        do
        {
            if (!PumpMessage())
            {
                return ExitInstance();
            }
            if (IsIdleMessage(&m_msgCur))
            {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PreTranslateMessage(MSG* msg)
{
    CWnd* mainWnd = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(AfxGetSafeHwnd(mainWnd), msg))
    {
        return TRUE;
    }
    // A modeless window of its own: the main window gets a last look.
    if (mainWnd != nullptr && msg->hwnd != nullptr)
    {
        CWnd* wnd = CWnd::FromHandle(msg->hwnd);
        if (wnd->GetTopLevelParent() != mainWnd)
        {
            return mainWnd->PreTranslateMessage(msg);
        }
    }
    return FALSE;
}

CWinThread* AFXAPI AfxGetThread()
{
    CWinThread* thread = AfxGetThreadState()->m_pCurrentWinThread;
    if (thread != nullptr)
    {
        return thread;
    }
    // The application is the thread that made it.
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_nThreadID == static_cast<DWORD>(GetCurrentThreadId()))
    {
        return app;
    }
    return nullptr;
}

BOOL AFXAPI AfxPreTranslateMessage(MSG* msg)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    const BOOL nested = state->m_bInPreTranslate;
    state->m_bInPreTranslate = TRUE;
    BOOL eaten = FALSE;
    try
    {
        CWinThread* thread = AfxGetThread();
        eaten = thread != nullptr ? thread->PreTranslateMessage(msg) : CWnd::WalkPreTranslateTree(nullptr, msg);
    }
    catch (...)
    {
        state->m_bInPreTranslate = nested;
        throw;
    }
    state->m_bInPreTranslate = nested;
    return eaten;
}

BOOL AFXAPI AfxPumpMessage()
{
    CWinThread* thread = AfxGetThread();
    if (thread != nullptr)
    {
        const BOOL result = thread->PumpMessage();
        AfxGetThreadState()->m_msgCur = thread->m_msgCur;
        return result;
    }
    MSG& msg = AfxGetThreadState()->m_msgCur;
    if (!::GetMessageA(&msg, nullptr, 0, 0))
    {
        return FALSE;
    }
    if (msg.message != WM_KICKIDLE && !AfxPreTranslateMessage(&msg))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

BOOL AFXAPI AfxIsIdleMessage(MSG* msg)
{
    // Mouse moves and the blink of a caret change nothing that idle work
    // would show.
    return msg->message != WM_MOUSEMOVE && msg->message != WM_NCMOUSEMOVE && msg->message != 0x0118 &&
           msg->message != WM_PAINT;
}

void AFXAPI AfxPostQuitMessage(int exitCode)
{
    ::PostQuitMessage(exitCode);
}

// --------------------------------------------------------------- CWinApp
CWinApp::CWinApp(LPCSTR appName)
    : m_pszAppName(Dup(appName)), m_hInstance(mfc_internal::ModuleOfAddress(this)), m_lpCmdLine(nullptr),
      m_nCmdShow(SW_SHOWNORMAL), m_pszExeName(nullptr), m_pszHelpFilePath(nullptr), m_pszProfileName(nullptr),
      m_pszRegistryKey(nullptr)
{
    if (m_hInstance == nullptr)
    {
        m_hInstance = mfc_internal::ProgramModule();
    }
    // The object belongs to the module it is part of (a library's global
    // application object to the library).
    AFX_MODULE_STATE* state = mfc_internal::StateOfModule(m_hInstance);
    if (state->m_pCurrentWinApp == nullptr)
    {
        state->m_pCurrentWinApp = this;
        state->m_lpszCurrentAppName = m_pszAppName;
    }
}

CWinApp::~CWinApp()
{
    AFX_MODULE_STATE* state = mfc_internal::StateOfModule(m_hInstance);
    if (state->m_pCurrentWinApp == this)
    {
        state->m_pCurrentWinApp = nullptr;
        state->m_lpszCurrentAppName = nullptr;
        state->m_bAppStarted = FALSE;
    }
    std::free(const_cast<char*>(m_pszAppName));
    std::free(const_cast<char*>(m_pszExeName));
    std::free(const_cast<char*>(m_pszHelpFilePath));
    std::free(const_cast<char*>(m_pszProfileName));
    std::free(const_cast<char*>(m_pszRegistryKey));
}

void CWinApp::SetCurrentHandles()
{
    const CString path = ModuleFilePath(m_hInstance);
    if (m_pszExeName == nullptr)
    {
        m_pszExeName = Dup(BaseName(path));
    }
    if (m_pszAppName == nullptr)
    {
        CString title;
        if (title.LoadString(m_hInstance, AFX_IDS_APP_TITLE) && !title.IsEmpty())
        {
            m_pszAppName = Dup(title);
        }
        else
        {
            m_pszAppName = Dup(m_pszExeName);
        }
    }
    AFX_MODULE_STATE* state = mfc_internal::StateOfModule(m_hInstance);
    if (state->m_pCurrentWinApp == this)
    {
        state->m_lpszCurrentAppName = m_pszAppName;
    }
    if (m_pszProfileName == nullptr)
    {
        // The module's ini file beside it: its name with ".ini".
        const int dot = path.ReverseFind('.');
        const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
        CString ini = (dot > slash ? path.Left(dot) : path) + ".ini";
        m_pszProfileName = Dup(ini);
    }
}

void CWinApp::SetRegistryKey(LPCSTR registryKey)
{
    SetCurrentHandles();
    Replace(m_pszRegistryKey, registryKey);
    Replace(m_pszProfileName, m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT idRegistryKey)
{
    CString key;
    key.LoadString(m_hInstance, idRegistryKey);
    SetRegistryKey(key);
}

CString CWinApp::ProfileFile()
{
    SetCurrentHandles();
    return m_pszProfileName;
}

HKEY CWinApp::GetAppRegistryKey()
{
    SetCurrentHandles();
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr)
    {
        return nullptr;
    }
    CString path;
    path.Format("Software\\%s\\%s", m_pszRegistryKey, m_pszProfileName);
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                          &disposition) != ERROR_SUCCESS)
    {
        return nullptr;
    }
    return key;
}

HKEY CWinApp::GetSectionKey(LPCSTR section)
{
    if (section == nullptr)
    {
        return nullptr;
    }
    RegKey app(GetAppRegistryKey());
    if (!app)
    {
        return nullptr;
    }
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (::RegCreateKeyExA(app.get(), section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                          &disposition) != ERROR_SUCCESS)
    {
        return nullptr;
    }
    return key;
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    if (section == nullptr || entry == nullptr)
    {
        return static_cast<UINT>(defaultValue);
    }
    SetCurrentHandles();
    if (m_pszRegistryKey != nullptr)
    {
        RegKey key(GetSectionKey(section));
        if (!key)
        {
            return static_cast<UINT>(defaultValue);
        }
        DWORD type = 0;
        DWORD value = 0;
        DWORD size = sizeof value;
        if (::RegQueryValueExA(key.get(), entry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) !=
                ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof value)
        {
            return static_cast<UINT>(defaultValue);
        }
        return value;
    }
    return static_cast<UINT>(lx_GetPrivateProfileInt(section, entry, defaultValue, ProfileFile()));
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    if (section == nullptr || entry == nullptr)
    {
        return FALSE;
    }
    SetCurrentHandles();
    if (m_pszRegistryKey != nullptr)
    {
        RegKey key(GetSectionKey(section));
        if (!key)
        {
            return FALSE;
        }
        const DWORD data = static_cast<DWORD>(value);
        return ::RegSetValueExA(key.get(), entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) ==
               ERROR_SUCCESS;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return lx_WritePrivateProfileString(section, entry, text, ProfileFile()) ? TRUE : FALSE;
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue)
{
    const CString fallback(defaultValue);
    if (section == nullptr || entry == nullptr)
    {
        return fallback;
    }
    SetCurrentHandles();
    if (m_pszRegistryKey != nullptr)
    {
        RegKey key(GetSectionKey(section));
        if (!key)
        {
            return fallback;
        }
        DWORD type = 0;
        DWORD size = 0;
        if (::RegQueryValueExA(key.get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
        {
            return fallback;
        }
        std::vector<BYTE> data(static_cast<std::size_t>(size) + 1, 0);
        if (::RegQueryValueExA(key.get(), entry, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        {
            return fallback;
        }
        return CString(reinterpret_cast<LPCSTR>(data.data()));
    }
    // The reader cuts a value to the buffer: a value that filled it is read
    // again with a larger one.
    const CString file = ProfileFile();
    for (DWORD size = 4096;; size *= 4)
    {
        std::vector<char> buffer(size, '\0');
        lx_GetPrivateProfileString(section, entry, defaultValue, buffer.data(), size, file);
        const std::size_t length = std::strlen(buffer.data());
        if (length + 1 < size || size >= (1u << 28))
        {
            return CString(buffer.data(), static_cast<int>(length));
        }
    }
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    if (section == nullptr)
    {
        return FALSE;
    }
    SetCurrentHandles();
    if (m_pszRegistryKey != nullptr)
    {
        if (entry == nullptr)
        {
            RegKey app(GetAppRegistryKey());
            return app && DeleteTree(app.get(), section) == ERROR_SUCCESS;
        }
        RegKey key(GetSectionKey(section));
        if (!key)
        {
            return FALSE;
        }
        if (value == nullptr)
        {
            return ::RegDeleteValueA(key.get(), entry) == ERROR_SUCCESS;
        }
        return ::RegSetValueExA(key.get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                static_cast<DWORD>(std::strlen(value) + 1)) == ERROR_SUCCESS;
    }
    return lx_WritePrivateProfileString(section, entry, value, ProfileFile()) ? TRUE : FALSE;
}

BOOL CWinApp::GetProfileBinary(LPCSTR section, LPCSTR entry, LPBYTE* data, UINT* bytes)
{
    if (data == nullptr || bytes == nullptr)
    {
        return FALSE;
    }
    *data = nullptr;
    *bytes = 0;
    if (section == nullptr || entry == nullptr)
    {
        return FALSE;
    }
    SetCurrentHandles();
    std::vector<BYTE> out;
    if (m_pszRegistryKey != nullptr)
    {
        RegKey key(GetSectionKey(section));
        if (!key)
        {
            return FALSE;
        }
        DWORD type = 0;
        DWORD size = 0;
        if (::RegQueryValueExA(key.get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY)
        {
            return FALSE;
        }
        out.resize(size);
        if (size > 0 && ::RegQueryValueExA(key.get(), entry, nullptr, &type, out.data(), &size) != ERROR_SUCCESS)
        {
            return FALSE;
        }
        out.resize(size);
    }
    else
    {
        const CString text = GetProfileString(section, entry, nullptr);
        if (text.IsEmpty() || !TextToBinary(text, out))
        {
            return FALSE;
        }
    }
    *data = new BYTE[out.empty() ? 1 : out.size()];
    if (!out.empty())
    {
        std::memcpy(*data, out.data(), out.size());
    }
    *bytes = static_cast<UINT>(out.size());
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR section, LPCSTR entry, LPBYTE data, UINT bytes)
{
    if (section == nullptr || entry == nullptr || (data == nullptr && bytes != 0))
    {
        return FALSE;
    }
    SetCurrentHandles();
    if (m_pszRegistryKey != nullptr)
    {
        RegKey key(GetSectionKey(section));
        return key && ::RegSetValueExA(key.get(), entry, 0, REG_BINARY, data, bytes) == ERROR_SUCCESS;
    }
    return WriteProfileString(section, entry, BinaryToText(data, bytes));
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return static_cast<int>(m_msgCur.wParam);
}

int CWinApp::Run()
{
    if (m_pMainWnd == nullptr)
    {
        // Nothing would ever end the pump.
        AfxPostQuitMessage(0);
    }
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG count)
{
    return CWinThread::OnIdle(count);
}

int CWinApp::DoMessageBox(LPCSTR prompt, UINT type, UINT)
{
    if ((type & MB_ICONMASK) == 0)
    {
        switch (type & MB_TYPEMASK)
        {
        case MB_OK:
        case MB_OKCANCEL:
            type |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            type |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    HWND top = nullptr;
    HWND owner = CWnd::GetSafeOwner_(nullptr, &top);
    const int answer = ::MessageBoxA(owner, prompt, m_pszAppName, type);
    if (top != nullptr)
    {
        ::EnableWindow(top, TRUE);
    }
    return answer;
}

HICON CWinApp::LoadIcon(UINT id) const
{
    return ::LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_GROUP_ICON), MAKEINTRESOURCE(id));
}

HCURSOR CWinApp::LoadCursor(UINT id) const
{
    return ::LoadCursorA(AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_GROUP_CURSOR), MAKEINTRESOURCE(id));
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR name) const
{
    return ::LoadCursorA(nullptr, name);
}

// -------------------------------------------------------------- functions
CWinApp* AFXAPI AfxGetApp()
{
    AFX_MODULE_STATE* state = AfxGetModuleState();
    mfc_internal::StartModuleApp(state);
    return state->m_pCurrentWinApp;
}

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinThread* thread = AfxGetThread();
    return thread != nullptr ? thread->GetMainWnd() : nullptr;
}

LPCSTR AFXAPI AfxGetAppName()
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr)
    {
        app->SetCurrentHandles();
        return app->m_pszAppName;
    }
    // No application object: the program's file name.
    static const std::string program = BaseName(ModuleFilePath(mfc_internal::ProgramModule())).GetString();
    return program.c_str();
}

BOOL AFXAPI AfxWinInit(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow)
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr)
    {
        if (instance != nullptr)
        {
            app->m_hInstance = instance;
        }
        app->m_lpCmdLine = cmdLine;
        app->m_nCmdShow = cmdShow;
        app->SetCurrentHandles();
    }
    return TRUE;
}

int AFXAPI AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr || !AfxWinInit(instance, previous, cmdLine, cmdShow) || !app->InitApplication())
    {
        return -1;
    }
    AfxGetThreadState()->m_pCurrentWinThread = app;
    if (!app->InitInstance())
    {
        if (app->m_pMainWnd != nullptr)
        {
            app->m_pMainWnd->DestroyWindow();
        }
        const int code = app->ExitInstance();
        return code != 0 ? code : -1;
    }
    return app->Run();
}

int AFXAPI AfxMessageBox(LPCSTR text, UINT type, UINT idHelp)
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr)
    {
        return app->DoMessageBox(text, type, idHelp);
    }
    // Without an application object the box is made the same way.
    if ((type & MB_ICONMASK) == 0)
    {
        const UINT kind = type & MB_TYPEMASK;
        type |= (kind == MB_YESNO || kind == MB_YESNOCANCEL) ? MB_ICONQUESTION
                : (kind == MB_OK || kind == MB_OKCANCEL)     ? MB_ICONEXCLAMATION
                                                             : 0;
    }
    HWND top = nullptr;
    HWND owner = CWnd::GetSafeOwner_(nullptr, &top);
    const int answer = ::MessageBoxA(owner, text, AfxGetAppName(), type);
    if (top != nullptr)
    {
        ::EnableWindow(top, TRUE);
    }
    return answer;
}

int AFXAPI AfxMessageBox(UINT idPrompt, UINT type, UINT idHelp)
{
    CString text;
    text.LoadString(idPrompt);
    return AfxMessageBox(text, type, idHelp == static_cast<UINT>(-1) ? idPrompt : idHelp);
}

// ------------------------------------------------------- window classes
BOOL AFXAPI AfxRegisterClass(WNDCLASSA* wndClass)
{
    if (wndClass == nullptr || wndClass->lpszClassName == nullptr)
    {
        return FALSE;
    }
    WNDCLASSA existing = {};
    if (::GetClassInfoA(wndClass->hInstance, wndClass->lpszClassName, &existing))
    {
        return TRUE;
    }
    return ::RegisterClassA(wndClass) != 0;
}

LPCSTR AFXAPI AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    char name[128];
    if (cursor == nullptr && background == nullptr && icon == nullptr)
    {
        std::snprintf(name, sizeof name, "Afx:%p:%x", static_cast<void*>(instance), classStyle);
    }
    else
    {
        std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(instance), classStyle,
                      static_cast<void*>(cursor), static_cast<void*>(background), static_cast<void*>(icon));
    }
    std::lock_guard<std::mutex> guard(g_classLock);
    auto& names = ClassNames();
    auto it = names.find(name);
    if (it == names.end())
    {
        WNDCLASSA wc = {};
        wc.style = classStyle;
        wc.lpfnWndProc = &::DefWindowProcA;
        wc.hInstance = instance;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = name;
        if (!AfxRegisterClass(&wc))
        {
            AfxThrowMemoryException();
        }
        it = names.insert(name).first;
    }
    return it->c_str();
}
