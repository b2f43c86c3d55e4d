// The shell's folders: item lists that carry a path, the special folders
// on Linux, and the folder browser with its callback conversation.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>

#include "shlobj.h"
#include "system/base/SystemBase.h"
#include "win32ui/Presenter.h"
#include "win32ui/SystemState.h"
#include "winnls.h"

namespace
{

// An item list of ours: one item holding the magic and the path with its
// NUL, then the empty item that ends every list.
constexpr char kMagic[4] = {'W', '3', '2', 'P'};

// Layout: a two-byte size that counts itself, the magic, the path with its NUL, then two zero
// bytes as the end item. "/tmp" gives cb = 2 + 4 + 4 + 1 = 11 in 13 allocated bytes. The caller
// owns the list and releases it with CoTaskMemFree.
PIDLIST_ABSOLUTE MakeList(const std::string& path)
{
    std::size_t cb = 2 + sizeof(kMagic) + path.size() + 1;
    // The size field has 16 bits, so a path over 65528 characters (65535 - 7) is refused instead
    // of having its size cut.
    if (cb > 0xFFFF)
        return nullptr;
    auto* p = static_cast<BYTE*>(std::malloc(cb + 2));
    if (!p)
        return nullptr;
    USHORT size = static_cast<USHORT>(cb);
    std::memcpy(p, &size, 2);
    std::memcpy(p + 2, kMagic, sizeof(kMagic));
    std::memcpy(p + 2 + sizeof(kMagic), path.c_str(), path.size() + 1);
    p[cb] = 0;
    p[cb + 1] = 0;
    return reinterpret_cast<PIDLIST_ABSOLUTE>(p);
}

bool PathOfList(PCIDLIST_ABSOLUTE list, std::string& path)
{
    if (!list)
        return false;
    const auto* p = reinterpret_cast<const BYTE*>(list);
    USHORT cb;
    // Copied byte by byte, as a list from a caller need not be aligned for a USHORT.
    std::memcpy(&cb, p, 2);
    // The order matters: the size is checked first, so the magic and the last byte are read only
    // inside the item. The NUL at cb - 1 keeps the assign below within the item. A list with
    // another content fails here and path stays as it was.
    if (cb < 2 + sizeof(kMagic) + 1 || std::memcmp(p + 2, kMagic, sizeof(kMagic)) != 0 || p[cb - 1] != 0)
        return false;
    path.assign(reinterpret_cast<const char*>(p + 2 + sizeof(kMagic)));
    return true;
}

// Guards g_root, which SetShellFolderRoot may replace while another thread looks up a folder.
std::mutex g_rootMutex;
std::string g_root;

// Returns a copy, so callers use it without holding the lock.
std::string Root()
{
    std::lock_guard lock(g_rootMutex);
    return g_root;
}

std::string Home()
{
    std::string root = Root();
    if (!root.empty())
        return root;
    const char* home = std::getenv("HOME");
    // A relative HOME is passed over, since the folders built on it would depend on the current
    // directory.
    if (home && home[0] == '/')
        return home;
    return GetHomeDir();
}

// An XDG variable's value when it is an absolute path (the rule of the
// variables), else empty; never under a test's root.
std::string Xdg(const char* name)
{
    if (!Root().empty())
        return {};
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? std::string(v) : std::string();
}

std::string Trimmed(std::string path)
{
    // The size test keeps a lone "/": "/a//" becomes "/a", but "/" stays.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The documents folder the desktop names in user-dirs.dirs of the user's
// configuration folder (XDG_DOCUMENTS_DIR="$HOME/..." or an absolute path);
// empty when it names none or names the home folder itself (no documents
// folder of its own), and never under a test's root.
std::string XdgDocuments(const std::string& home)
{
    if (!Root().empty())
        return {};
    std::string config = Xdg("XDG_CONFIG_HOME");
    if (config.empty())
        config = home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=";
    std::string line;
    while (std::getline(in, line))
    {
        const std::size_t at = line.find_first_not_of(" \t");
        // The key must be the first thing after blanks, so a line starting with '#' is skipped.
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0)
            continue;
        std::string value = line.substr(at + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Only a whole "$HOME" is replaced: with home /home/u, "$HOME/Docs" becomes /home/u/Docs,
        // while "$HOMEX/Docs" is left alone and then refused as not absolute.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            value = home + value.substr(5);
        // The first line with the key decides; an unusable value ends the search and later lines
        // are not tried.
        if (value.empty() || value[0] != '/')
            return {};
        value = Trimmed(value);
        // Both sides are trimmed before comparing, so "$HOME/" also counts as the home folder.
        return value == Trimmed(home) ? std::string() : value;
    }
    return {};
}

// The folder of a CSIDL, and whether it is made when missing.
bool FolderOf(int csidl, std::string& path, bool& alwaysMake)
{
    alwaysMake = false;
    std::string home = Home();
    if (home.empty())
        return false;
    // The flag bits are masked off, so CSIDL_PERSONAL combined with CSIDL_FLAG_CREATE finds the
    // same case; Resolve looks at the flag itself.
    switch (csidl & ~CSIDL_FLAG_MASK)
    {
    case CSIDL_PERSONAL:
    {
        std::string x = XdgDocuments(home);
        path = x.empty() ? home + "/Documents" : x;
        // Documents is the one folder made without being asked for.
        alwaysMake = true;
        break;
    }
    case CSIDL_APPDATA:
    {
        std::string x = Xdg("XDG_CONFIG_HOME");
        path = x.empty() ? home + "/.config" : x;
        break;
    }
    case CSIDL_LOCAL_APPDATA:
    {
        std::string x = Xdg("XDG_DATA_HOME");
        path = x.empty() ? home + "/.local/share" : x;
        break;
    }
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        path = home + "/Desktop";
        break;
    case CSIDL_TEMPLATES:
        path = home + "/Templates";
        break;
    case CSIDL_PROFILE:
        path = home;
        break;
    default:
        return false;
    }
    path = Trimmed(path);
    return true;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p, each new folder the user's alone.
bool MakeFolders(const std::string& path)
{
    if (IsFolder(path))
        return true;
    // Starting at 1 skips the leading slash; each later slash and the end of the path close a
    // prefix, so "/a/b" makes "/a", then "/a/b".
    for (std::size_t i = 1; i <= path.size(); ++i)
    {
        if (i < path.size() && path[i] != '/')
            continue;
        std::string part = path.substr(0, i);
        // EEXIST is accepted for parents already there or made meanwhile by another process. It
        // also comes back for a plain file, which is why IsFolder has the last word.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return IsFolder(path);
}

// The folder, made when asked or when it always is; false when the CSIDL
// is unknown. exists tells whether it is there now.
bool Resolve(int csidl, bool create, std::string& path, bool& exists)
{
    bool alwaysMake = false;
    if (!FolderOf(csidl, path, alwaysMake))
        return false;
    // The result of MakeFolders is not needed: a failure shows up as exists being false below.
    if (create || alwaysMake || (csidl & CSIDL_FLAG_CREATE))
        MakeFolders(path);
    exists = IsFolder(path);
    return true;
}

bool CopyPath(const std::string& path, LPSTR out)
{
    // The NUL must fit too, so the longest path is MAX_PATH - 1 characters. out must have room for
    // MAX_PATH; on refusal it is left untouched.
    if (!out || path.size() + 1 > MAX_PATH)
        return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

// -------------------------------------------------------- folder browser

constexpr std::size_t kKeptBrowses = 64;

struct BrowseLog
{
    std::mutex mutex;
    std::deque<win32ui::FolderBrowseRecord> records;
};

BrowseLog& TheLog()
{
    // Made on first use and never deleted, so it stays usable while other static objects are being
    // destroyed at exit.
    static BrowseLog* l = new BrowseLog;
    return *l;
}

// The state of one browse. It lives on the stack of SHBrowseForFolderA, and the browser window
// holds a plain pointer to it.
struct Browser
{
    win32ui::FolderBrowseRecord record;
};

std::string Narrow(const WCHAR* text)
{
    return text ? win32ui::internal::NarrowText(text, std::char_traits<char16_t>::length(text)) : std::string();
}

// A text handed with a message, in UTF-16 (wide) or in code page 1251.
std::string TextOf(LPARAM lParam, bool wide)
{
    if (wide)
        return Narrow(reinterpret_cast<const WCHAR*>(lParam));
    return lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
}

LRESULT CALLBACK BrowserProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The slot is null until SHBrowseForFolderA fills it and again before the window is destroyed,
    // so messages of creation and destruction take the default path.
    auto* b = reinterpret_cast<Browser*>(GetWindowLongPtrA(hwnd, 0));
    if (!b)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg)
    {
    case BFFM_SETSELECTIONA:
    case BFFM_SETSELECTIONW:
    {
        // A path as text (wParam TRUE) or as an item list.
        std::string path;
        if (wParam)
            path = TextOf(lParam, msg == BFFM_SETSELECTIONW);
        else if (!PathOfList(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
            return FALSE;
        // The new selection is only recorded here; SHBrowseForFolderA reports it to the callback
        // and offers it to the dialog later.
        b->record.selection = path;
        return TRUE;
    }
    case BFFM_SETSTATUSTEXTA:
    case BFFM_SETSTATUSTEXTW:
        b->record.statusTexts.push_back(TextOf(lParam, msg == BFFM_SETSTATUSTEXTW));
        return TRUE;
    case BFFM_ENABLEOK:
    case BFFM_SETOKTEXT:
    case BFFM_SETEXPANDED:
        return TRUE;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

const char* BrowserClass()
{
    // The initialiser of a local static runs once, even with several threads, so the class is
    // registered a single time and before the first window needs it.
    static const char* name = []
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = BrowserProc;
        // Room for the Browser pointer that BrowserProc reads at offset 0.
        wc.cbWndExtra = sizeof(void*);
        wc.lpszClassName = "Win32uiFolderBrowser";
        RegisterClassExA(&wc);
        return "Win32uiFolderBrowser";
    }();
    return name;
}

void TellSelection(const BROWSEINFOA& info, HWND hwnd, const std::string& path)
{
    if (!info.lpfn || path.empty())
        return;
    PIDLIST_ABSOLUTE list = MakeList(path);
    if (!list)
        return;
    // The list belongs to this function and is freed right after the call, so a callback that
    // wants the path later must copy it.
    info.lpfn(hwnd, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(list), info.lParam);
    CoTaskMemFree(list);
}

} // namespace

namespace win32ui
{

void SetShellFolderRoot(const std::string& root)
{
    std::lock_guard lock(g_rootMutex);
    // Trimmed, so that appending "/Desktop" to a root given as "/tmp/x/" makes no double slash.
    g_root = Trimmed(root);
}

std::vector<FolderBrowseRecord> FolderBrowseLog()
{
    auto& l = TheLog();
    std::lock_guard lock(l.mutex);
    return std::vector<FolderBrowseRecord>(l.records.begin(), l.records.end());
}

void ClearFolderBrowseLog()
{
    auto& l = TheLog();
    std::lock_guard lock(l.mutex);
    l.records.clear();
}

} // namespace win32ui

void ILFree(PIDLIST_ABSOLUTE list)
{
    CoTaskMemFree(list);
}

BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE list, LPSTR path)
{
    std::string p;
    if (!path)
        return FALSE;
    // Either failure leaves an empty string, so the caller's buffer is terminated in any case once
    // path is not null.
    if (!PathOfList(list, p) || !CopyPath(p, path))
    {
        path[0] = '\0';
        return FALSE;
    }
    return TRUE;
}

HRESULT SHGetFolderLocation(HWND, int csidl, HANDLE, DWORD reserved, PIDLIST_ABSOLUTE* out)
{
    if (!out || reserved != 0)
        return E_INVALIDARG;
    *out = nullptr;
    std::string path;
    bool exists = false;
    if (!Resolve(csidl, false, path, exists))
        return E_INVALIDARG;
    // A missing folder is an error here, whereas SHGetFolderPathA still gives its path and returns
    // S_FALSE.
    if (!exists)
        return E_FAIL;
    *out = MakeList(path);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, PIDLIST_ABSOLUTE* out)
{
    return SHGetFolderLocation(owner, csidl, nullptr, 0, out);
}

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR path)
{
    if (!path)
        return E_INVALIDARG;
    path[0] = '\0';
    std::string p;
    bool exists = false;
    if (!Resolve(csidl, false, p, exists))
        return E_INVALIDARG;
    if (!CopyPath(p, path))
        return E_FAIL;
    // S_FALSE passes SUCCEEDED, so a caller that needs the folder to exist must compare with S_OK.
    return exists ? S_OK : S_FALSE;
}

BOOL SHGetSpecialFolderPathA(HWND, LPSTR path, int csidl, BOOL create)
{
    if (!path)
        return FALSE;
    path[0] = '\0';
    std::string p;
    bool exists = false;
    if (!Resolve(csidl, create != FALSE, p, exists) || !exists)
        return FALSE;
    return CopyPath(p, path) ? TRUE : FALSE;
}

PIDLIST_ABSOLUTE SHBrowseForFolderA(LPBROWSEINFOA info)
{
    if (!info)
        return nullptr;
    Browser browser;
    browser.record.owner = info->hwndOwner;
    browser.record.title = info->lpszTitle ? info->lpszTitle : "";
    browser.record.flags = info->ulFlags;
    // The result is ignored on purpose of the flow: without a root list of our kind the selection
    // simply starts empty.
    PathOfList(info->pidlRoot, browser.record.selection);

    // The browser is a window of the model, so the callback's messages to
    // it are answered (and kept) as a real browser answers them.
    HWND hwnd = CreateWindowExA(0, BrowserClass(), browser.record.title.c_str(), WS_POPUP, 0, 0, 0, 0, info->hwndOwner,
                                nullptr, nullptr, nullptr);
    if (!hwnd)
        return nullptr;
    // The pointer has to be in place before BFFM_INITIALIZED, because the callback may send
    // BFFM_SETSELECTION from inside that call.
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(&browser));
    if (info->lpfn)
        info->lpfn(hwnd, BFFM_INITIALIZED, 0, info->lParam);
    // Reads the selection after the callback ran, so it reports a folder the callback has just
    // set, or else the root.
    TellSelection(*info, hwnd, browser.record.selection);

    std::string chosen;
    win32ui::ISystemDialogs* dialogs = win32ui::GetSystemDialogs();
    // With no dialogs installed, the browse ends as if cancelled.
    bool ok = dialogs && dialogs->ChooseFolder(info->hwndOwner, browser.record.title, browser.record.selection, chosen);
    if (ok && !chosen.empty())
    {
        chosen = Trimmed(chosen);
        // The callback has already been told of the earlier selection, so it hears only of a
        // different choice.
        if (chosen != browser.record.selection)
            TellSelection(*info, hwnd, chosen);
    }
    else
        chosen.clear();
    // Cleared before DestroyWindow, so messages sent during destruction no longer reach the
    // record.
    SetWindowLongPtrA(hwnd, 0, 0);
    DestroyWindow(hwnd);

    browser.record.chosen = chosen;
    {
        auto& l = TheLog();
        std::lock_guard lock(l.mutex);
        // Cancelled browses are kept too, with chosen empty. Beyond kKeptBrowses the oldest record
        // goes.
        l.records.push_back(browser.record);
        if (l.records.size() > kKeptBrowses)
            l.records.pop_front();
    }
    if (chosen.empty())
        return nullptr;
    if (info->pszDisplayName)
    {
        std::size_t slash = chosen.find_last_of('/');
        // The display name is the last part of the path: "/home/u/Docs" shows "Docs". The root "/"
        // is kept whole, as nothing follows its slash.
        std::string name = slash == std::string::npos || chosen.size() == 1 ? chosen : chosen.substr(slash + 1);
        win32ui::internal::CopyCut(name, info->pszDisplayName, MAX_PATH);
    }
    // The list passes to the caller, who releases it with ILFree or CoTaskMemFree.
    return MakeList(chosen);
}
