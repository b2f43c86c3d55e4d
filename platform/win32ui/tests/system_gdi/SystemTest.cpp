// Metrics, monitors and DPI, the common dialogs, the shell's folders and
// launcher, COM start-up and beeps.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "Fixtures.h"
#include "shellapi.h"
#include "shlobj.h"

namespace
{

// Icon and cursor sizes follow the DPI: 32 * 120 / 96 = 40 and 16 * 120 / 96 = 20. The screen,
// frame, caption, menu and scroll bar rows are the same in both columns. An unknown index gives 0.
TEST(Metrics, MatchTheModelsScreenAndFrames)
{
    struct Row
    {
        int index, at96, at120;
    } rows[] = {
        {SM_CXSCREEN, 1920, 1920},
        {SM_CYSCREEN, 1080, 1080},
        {SM_CXVIRTUALSCREEN, 1920, 1920},
        {SM_CYVIRTUALSCREEN, 1080, 1080},
        {SM_CXBORDER, 1, 1},
        {SM_CXEDGE, 2, 2},
        {SM_CYCAPTION, 23, 23},
        {SM_CXFRAME, 4, 4},
        {SM_CXVSCROLL, 17, 17},
        {SM_CYMENU, 20, 20},
        {SM_CMONITORS, 1, 1},
        {SM_CXICON, 32, 40},
        {SM_CXSMICON, 16, 20},
        {SM_CXCURSOR, 32, 40},
        {9999, 0, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(GetSystemMetrics(r.index), r.at96) << r.index;
    win32ui::SetDpi(120);
    for (const Row& r : rows)
        EXPECT_EQ(GetSystemMetrics(r.index), r.at120) << r.index;
    // The DPI is shared by the whole process, and 0 puts the default back. Leaving 120 behind
    // would break tests that expect 96.
    win32ui::SetDpi(0);
}

TEST(Metrics, SystemParameters)
{
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.right, 1920);
    // 40 less than the screen height of 1080, so the work area is not the whole screen.
    EXPECT_EQ(work.bottom, 1040);
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof(ncm);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));
    // A negative height is that of the characters themselves, without the internal leading.
    EXPECT_EQ(ncm.lfMessageFont.lfHeight, -11);
    // One less than SM_CYCAPTION, which is 23 because the metric includes a border line.
    EXPECT_EQ(ncm.iCaptionHeight, 22);
    // The size field tells which layout the caller has, and a size that fits none makes the call
    // fail.
    ncm.cbSize = 10;
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 10, &ncm, 0));
    LOGFONTA lf{};
    EXPECT_TRUE(SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0));
    EXPECT_STREQ(lf.lfFaceName, "MS Shell Dlg");
    EXPECT_FALSE(SystemParametersInfoA(0x7777, 0, &lf, 0));
}

TEST(Metrics, FramesAgreeWithTheWindowManager)
{
    // A captioned, sizable window with a menu bar: the window manager's
    // frame is what the metrics add up to.
    RECT r{0, 0, 100, 100};
    ASSERT_TRUE(AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_CLIENTEDGE));
    int frame = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXEDGE);
    // AdjustWindowRectEx grows the rectangle outwards from a client area at (0, 0), so the frame
    // shows as a negative left. With the client edge it is 4 + 2 = 6, and the top is 6 + 23 + 20 =
    // 49.
    EXPECT_EQ(-r.left, frame);
    EXPECT_EQ(-r.top, frame + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU));
    // The call changes its rectangle in place, so it is set afresh before the second style.
    r = RECT{0, 0, 100, 100};
    AdjustWindowRectEx(&r, WS_POPUP | WS_DLGFRAME, FALSE, 0);
    EXPECT_EQ(-r.left, GetSystemMetrics(SM_CXDLGFRAME));
}

// Reading fails until attributes have been set, even on a layered window. A later set replaces the
// flags instead of adding to them: after the colour key and then the alpha, LWA_ALPHA alone
// remains.
TEST(Layered, AttributesAreRecordedForLayeredWindowsOnly)
{
    HWND plain = systest::MakeWindow(0, 0, 10, 10);
    EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 128, LWA_ALPHA));
    COLORREF key = 1;
    BYTE alpha = 0;
    DWORD flags = 0;
    EXPECT_FALSE(GetLayeredWindowAttributes(plain, &key, &alpha, &flags));
    HWND layered = systest::MakeWindow(0, 0, 10, 10, nullptr, WS_EX_LAYERED);
    EXPECT_FALSE(GetLayeredWindowAttributes(layered, &key, &alpha, &flags));
    EXPECT_TRUE(SetLayeredWindowAttributes(layered, RGB(255, 255, 255), 255, LWA_COLORKEY));
    ASSERT_TRUE(GetLayeredWindowAttributes(layered, &key, &alpha, &flags));
    EXPECT_EQ(key, RGB(255, 255, 255));
    EXPECT_EQ(alpha, 255);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));
    EXPECT_TRUE(SetLayeredWindowAttributes(layered, 0, 128, LWA_ALPHA));
    GetLayeredWindowAttributes(layered, &key, &alpha, &flags);
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
    DestroyWindow(layered);
    DestroyWindow(plain);
    // The handle is stale after DestroyWindow, and the record of its attributes is gone too.
    EXPECT_FALSE(GetLayeredWindowAttributes(layered, &key, &alpha, &flags));
}

TEST(Monitors, OnePrimaryMonitor)
{
    HWND w = systest::MakeWindow(100, 100, 50, 50);
    ASSERT_NE(w, nullptr);
    HMONITOR m = MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST);
    ASSERT_NE(m, nullptr);
    MONITORINFOEXA info{};
    // The size selects the layout: the larger MONITORINFOEXA also receives the device name, the
    // plain MONITORINFO below does not, and a size of 8 matches neither.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoA(m, &info));
    EXPECT_STREQ(info.szDevice, "\\\\.\\DISPLAY1");
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
    EXPECT_EQ(info.rcMonitor.right, 1920);
    EXPECT_EQ(info.rcWork.bottom, 1040);
    MONITORINFO small{};
    small.cbSize = sizeof(small);
    EXPECT_TRUE(GetMonitorInfoA(m, &small));
    small.cbSize = 8;
    EXPECT_FALSE(GetMonitorInfoA(m, &small));
    // (5000, 5000) is off the 1920 by 1080 screen. The flag decides what such a point gives:
    // nothing, or the nearest monitor.
    EXPECT_EQ(MonitorFromPoint(POINT{5000, 5000}, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromPoint(POINT{5000, 5000}, MONITOR_DEFAULTTONEAREST), m);
    RECT r{10, 10, 20, 20};
    EXPECT_EQ(MonitorFromRect(&r, MONITOR_DEFAULTTONULL), m);
    int calls = 0;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, LPRECT, LPARAM data) -> BOOL
        {
            // The lambda captures nothing, as a callback pointer requires, so the counter travels
            // through the LPARAM. Returning TRUE lets the enumeration go on.
            ++*reinterpret_cast<int*>(data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&calls));
    EXPECT_EQ(calls, 1);
    DestroyWindow(w);
}

TEST(Dpi, TheLookupsByNameFindThePlainNames)
{
    HWND w = systest::MakeWindow(0, 0, 10, 10);
    ASSERT_NE(w, nullptr);
    Dl_info where{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&GetDpiForWindow), &where), 0);
    // RTLD_NOLOAD hands back the library already in the process and never loads a second copy. It
    // still takes a reference, which the dlclose below returns.
    void* library = dlopen(where.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    using DpiFn = UINT (*)(HWND);
    // dlsym looks for the exact symbol name, so this works just as long as the function is
    // exported with C linkage and no C++ name mangling.
    auto byName = reinterpret_cast<DpiFn>(dlsym(library, "GetDpiForWindow"));
    ASSERT_NE(byName, nullptr);
    EXPECT_NE(dlsym(library, "MonitorFromWindow"), nullptr);
    EXPECT_NE(dlsym(library, "GetMonitorInfoA"), nullptr);
    EXPECT_EQ(byName(w), 96u);
    win32ui::SetDpi(144);
    // The pointer found by name sees the new DPI, so it reaches the same state as a direct call.
    EXPECT_EQ(byName(w), 144u);
    EXPECT_EQ(GetDpiForSystem(), 144u);
    win32ui::SetDpi(0);
    EXPECT_EQ(byName(nullptr), 0u);
    dlclose(library);
    // As the client code finds it: "User32.dll" is this library.
    HMODULE user32 = GetModuleHandleA("User32.dll");
    ASSERT_NE(user32, nullptr);
    EXPECT_EQ(GetProcAddress(user32, "GetDpiForWindow"), reinterpret_cast<void*>(&GetDpiForWindow));
    DestroyWindow(w);
}

class FileDialogs : public systest::WithDialogs
{
protected:
    // Builds a request whose preset filter is the second pair, as the index counts from 1. The
    // record keeps the pointer to the caller's buffer, which holds the proposed name going in and
    // the chosen path coming out, so the buffer must outlive the record.
    OPENFILENAMEA Record(char* buffer, DWORD size)
    {
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof(ofn);
        // Pairs of label and pattern, ended by an empty string: the last written NUL closes "*.*"
        // and the literal's own NUL ends the list.
        ofn.lpstrFilter = "Text\0*.txt\0Data\0*.dat\0All\0*.*\0";
        ofn.nFilterIndex = 2;
        ofn.lpstrFile = buffer;
        ofn.nMaxFile = size;
        ofn.lpstrTitle = "Save as";
        ofn.Flags = OFN_HIDEREADONLY | OFN_NOREADONLYRETURN;
        return ofn;
    }
};

TEST_F(FileDialogs, TheFilterIndexGoesInAndComesBack)
{
    char buffer[260] = "Transactions";
    OPENFILENAMEA ofn = Record(buffer, sizeof(buffer));
    // The fixture's dialogs object stands in for the user. The file* fields are the prepared
    // answer, and the asked* fields record what the library passed on.
    dialogs.fileAnswer = true;
    dialogs.fileIndex = 3;
    dialogs.filePath = "/home/u/out.dat";
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_TRUE(dialogs.askedSave);
    EXPECT_EQ(dialogs.askedIndex, 2u);
    // OFN_HIDEREADONLY is 0x4 and OFN_NOREADONLYRETURN is 0x8000, both handed over unchanged.
    EXPECT_EQ(dialogs.askedFlags, static_cast<DWORD>(0x8004));
    EXPECT_EQ(dialogs.askedTitle, "Save as");
    EXPECT_EQ(dialogs.askedPath, "Transactions");
    // The length is given because the text contains NULs, and a plain C string would stop after
    // "Text". The six parts take 5 + 6 + 5 + 6 + 4 + 4 = 30 bytes with their NULs.
    EXPECT_EQ(dialogs.askedFilter, std::string("Text\0*.txt\0Data\0*.dat\0All\0*.*\0", 30));
    EXPECT_EQ(ofn.nFilterIndex, 3u);
    EXPECT_STREQ(buffer, "/home/u/out.dat");
    // Both offsets count characters from the start of the path: "/home/u/" is 8 long, and "out."
    // brings the extension to 12.
    EXPECT_EQ(ofn.nFileOffset, 8);
    EXPECT_EQ(ofn.nFileExtension, 12);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// Just the part after the last slash decides whether there is an extension, so the dot in "v1.2"
// does not count. A name ending in a dot gets nothing added and reports offset 0. Where "txt" is
// added, the offset points behind the new dot, as in 11 + 1 = 12 for the first row.
TEST_F(FileDialogs, TheDefaultExtensionIsAddedWhenTheNameHasNone)
{
    struct Row
    {
        const char* chosen;
        const char* want;
        WORD extension;
    } rows[] = {{"/tmp/report", "/tmp/report.txt", 12},
                {"/tmp/report.csv", "/tmp/report.csv", 12},
                {"/tmp/v1.2/report", "/tmp/v1.2/report.txt", 17},
                {"/tmp/report.", "/tmp/report.", 0}};
    for (const Row& r : rows)
    {
        char buffer[260] = "";
        OPENFILENAMEA ofn = Record(buffer, sizeof(buffer));
        ofn.lpstrDefExt = "txt";
        dialogs.fileAnswer = true;
        dialogs.fileIndex = 1;
        dialogs.filePath = r.chosen;
        ASSERT_TRUE(GetOpenFileNameA(&ofn)) << r.chosen;
        EXPECT_STREQ(buffer, r.want);
        EXPECT_EQ(ofn.nFileExtension, r.extension) << r.chosen;
    }
}

TEST_F(FileDialogs, APathThatDoesNotFitFails)
{
    char buffer[10] = "";
    OPENFILENAMEA ofn = Record(buffer, sizeof(buffer));
    dialogs.fileAnswer = true;
    dialogs.fileIndex = 1;
    dialogs.filePath = "/a/much/longer/path.txt";
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    // On this error the first two bytes of the buffer hold the size needed: 23 characters and the
    // NUL make 24. They are copied out with memcpy because a char buffer need not be aligned for a
    // WORD.
    WORD needed = 0;
    std::memcpy(&needed, buffer, sizeof(needed));
    EXPECT_EQ(needed, 24);
    // A failed call leaves the filter index as the caller set it, although the answer was 1.
    EXPECT_EQ(ofn.nFilterIndex, 2u);
}

TEST_F(FileDialogs, CancelAndBadRecords)
{
    char buffer[260] = "";
    OPENFILENAMEA ofn = Record(buffer, sizeof(buffer));
    dialogs.fileAnswer = false;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // Cancelling also returns FALSE. An extended error of 0 is what separates it from a real
    // failure.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    ofn.lpstrInitialDir = "/srv/in";
    GetOpenFileNameA(&ofn);
    // With no file name proposed, the initial folder is passed on with a slash at its end, so that
    // it reads as a folder.
    EXPECT_EQ(dialogs.askedPath, "/srv/in/");
    ofn.lStructSize = 20;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    // The shorter layout of older programs is accepted. The error of 0 below proves it, since a
    // refused size would give CDERR_STRUCTSIZE. With no dialogs installed the call then ends like
    // a cancel.
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400;
    win32ui::SetSystemDialogs(nullptr);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// On start it selects the folder passed through lParam, where TRUE says that the data is a path
// string and not an item list. At a selection change it turns the item list into a path and shows
// that as status text, skipping lists that have no path.
int CALLBACK BrowseCallback(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data)
{
    if (msg == BFFM_INITIALIZED)
        SendMessageA(hwnd, BFFM_SETSELECTIONA, TRUE, data);
    if (msg == BFFM_SELCHANGED)
    {
        char path[MAX_PATH];
        if (SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
            SendMessageA(hwnd, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

TEST_F(FileDialogs, TheFolderBrowserTalksToItsCallback)
{
    // The log belongs to the process, so entries from earlier calls would spoil the count of one
    // below.
    win32ui::ClearFolderBrowseLog();
    dialogs.folderAnswer = true;
    dialogs.folderPath = "/tmp/chosen";
    char name[MAX_PATH] = "";
    BROWSEINFOA bi{};
    bi.lpszTitle = "Choose directory";
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE | BIF_SHAREABLE;
    bi.lpfn = BrowseCallback;
    bi.lParam = reinterpret_cast<LPARAM>("/tmp/start");
    bi.pszDisplayName = name;
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    PIDLIST_ABSOLUTE list = SHBrowseForFolderA(&bi);
    ASSERT_NE(list, nullptr);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListA(list, path));
    EXPECT_STREQ(path, "/tmp/chosen");
    EXPECT_STREQ(name, "chosen");
    EXPECT_EQ(dialogs.askedInitial, "/tmp/start");
    // The returned list belongs to the caller, who has to free it.
    ILFree(list);
    auto log = win32ui::FolderBrowseLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].title, "Choose directory");
    EXPECT_EQ(log[0].selection, "/tmp/start");
    // Two texts, because the selection changes twice: first through the callback's own request at
    // the start, then through the user's choice.
    std::vector<std::string> status{"/tmp/start", "/tmp/chosen"};
    EXPECT_EQ(log[0].statusTexts, status);
    dialogs.folderAnswer = false;
    EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
    CoUninitialize();
    char junk[8] = "xyz";
    EXPECT_FALSE(SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>("\x08\x00zzzzzz"), junk));
}

class ShellFolders : public ::testing::Test
{
protected:
    // Gives each test a folder of its own and points the library at it, so the real home is not
    // touched. mkdtemp replaces the X characters in place, which is why the template is a writable
    // array.
    void SetUp() override
    {
        char tpl[] = "/tmp/sysgdi-folders-XXXXXX";
        ASSERT_NE(mkdtemp(tpl), nullptr);
        root = tpl;
        win32ui::SetShellFolderRoot(root);
    }
    // rmdir removes empty folders and nothing else, so the order runs from the inside out:
    // ".local/share" before ".local", and the root last. A folder that a test did not make fails
    // to be removed, which is ignored. Files have to be removed by the test that wrote them.
    void TearDown() override
    {
        win32ui::SetShellFolderRoot("");
        for (const char* sub : {"/Documents", "/.config", "/.local/share", "/.local"})
            ::rmdir((root + sub).c_str());
        ::rmdir(root.c_str());
    }
    std::string root;
};

TEST_F(ShellFolders, DocumentsAreMadeWhenMissing)
{
    PIDLIST_ABSOLUTE list = nullptr;
    // No create flag is passed, yet the folder exists afterwards, as the stat below confirms. This
    // differs from the application data folder, which has to be asked for.
    ASSERT_EQ(SHGetFolderLocation(nullptr, CSIDL_PERSONAL, nullptr, 0, &list), S_OK);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListA(list, path));
    EXPECT_EQ(std::string(path), root + "/Documents");
    struct stat st;
    EXPECT_EQ(::stat(path, &st), 0);
    CoTaskMemFree(list);
}

// Without a test root the documents folder is the one the desktop's
// user-dirs.dirs names, else home/Documents.
TEST_F(ShellFolders, DocumentsFollowTheDesktopsUserDirs)
{
    win32ui::SetShellFolderRoot("");
    const char* oldHome = std::getenv("HOME");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // The values are copied because setenv may invalidate what getenv returned. The old pointers
    // serve later just to tell whether the variable was set at all.
    const std::string savedHome = oldHome ? oldHome : "";
    const std::string savedConfig = oldConfig ? oldConfig : "";
    ::setenv("HOME", root.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/.config").c_str(), 1);
    ::mkdir((root + "/.config").c_str(), 0700);
    const std::string dirs = root + "/.config/user-dirs.dirs";
    const auto documents = [&]
    {
        char path[MAX_PATH] = {};
        EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path), S_OK);
        return std::string(path);
    };
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next lookup. Opening it again truncates the file, so no line of an earlier round survives.
    std::ofstream(dirs) << "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                           "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    EXPECT_EQ(documents(), root + "/Papers");
    std::ofstream(dirs) << "XDG_DOCUMENTS_DIR=\"" << root << "/Absolute/\"\n";
    // The slash at the end of the configured value is dropped.
    EXPECT_EQ(documents(), root + "/Absolute");
    // "$HOME" alone, a relative value or none: the usual folder.
    for (const char* text : {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "XDG_DOCUMENTS_DIR=\"Papers\"\n", ""})
    {
        std::ofstream(dirs) << text;
        EXPECT_EQ(documents(), root + "/Documents") << text;
    }
    // These two folders are unknown to TearDown, and like the settings file they would keep the
    // temporary folders from being removed.
    for (const char* sub : {"/Papers", "/Absolute"})
        ::rmdir((root + sub).c_str());
    std::remove(dirs.c_str());
    // A variable that was not set before is removed, since an empty value is not the same as none.
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    if (oldConfig)
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(ShellFolders, OtherFoldersOnlyWhenAsked)
{
    char path[MAX_PATH];
    // S_FALSE means the path is valid but the folder does not exist. The path is filled in all the
    // same, and with the create flag the call returns S_OK.
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, path), S_FALSE);
    EXPECT_EQ(std::string(path), root + "/.config");
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
    // Starting from a value other than null shows that the failing call clears the result.
    PIDLIST_ABSOLUTE list = reinterpret_cast<PIDLIST_ABSOLUTE>(1);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_LOCAL_APPDATA, &list), E_FAIL);
    EXPECT_EQ(list, nullptr);
    // TRUE asks for the folder to be made, which here includes its missing parent ".local".
    EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_LOCAL_APPDATA, TRUE));
    EXPECT_EQ(std::string(path), root + "/.local/share");
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_FONTS, nullptr, 0, path), E_INVALIDARG);
}

class Shell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The launcher only notes verb and path and reports success, so no program is started. It
        // captures this, so TearDown has to take it out before the fixture is destroyed.
        win32ui::SetShellLauncher(
            [this](const std::string& verb, const std::string& path)
            {
                launched.emplace_back(verb, path);
                return true;
            });
    }
    void TearDown() override { win32ui::SetShellLauncher(nullptr); }
    std::vector<std::pair<std::string, std::string>> launched;
};

TEST_F(Shell, OpenIsRecordedAndNothingStarts)
{
    std::string dir = ::testing::TempDir();
    std::string file = dir + "/sysgdi-open.xlsx";
    std::ofstream(file) << "x";
    // ShellExecute reports success as a value above 32; lower values are error codes.
    EXPECT_GT(reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, "open", file.c_str(), nullptr, nullptr, 1)), 32);
    EXPECT_GT(reinterpret_cast<std::intptr_t>(
                  ShellExecuteA(nullptr, nullptr, "https://example.org/a?b", nullptr, nullptr, 1)),
              32);
    // Relative to the folder given; a name that reads as an option is made
    // a path.
    std::string dash = dir + "/-rf";
    std::ofstream(dash) << "x";
    ShellExecuteA(nullptr, "open", "-rf", nullptr, dir.c_str(), 1);
    // An assertion that stops the test, because the lines below index into the vector.
    ASSERT_EQ(launched.size(), 3u);
    EXPECT_EQ(launched[0], std::make_pair(std::string("open"), file));
    EXPECT_EQ(launched[1].second, "https://example.org/a?b");
    EXPECT_EQ(launched[2].second, dir + "/-rf");
    EXPECT_NE(launched[2].second[0], '-');
    std::remove(file.c_str());
    std::remove(dash.c_str());
}

TEST_F(Shell, MissingFilesAndOtherVerbsFail)
{
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, "open", "/no/such/file.txt", nullptr, nullptr, 1)),
              SE_ERR_FNF);
    // The verb is what fails here: the target is a web address, which can be opened but not
    // printed.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, "print", "https://x.org", nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof(info);
    info.lpVerb = "open";
    info.lpFile = "mailto:someone@example.org";
    EXPECT_TRUE(ShellExecuteExA(&info));
    // The extended call returns a plain BOOL and puts the value that ShellExecuteA would return
    // into hInstApp.
    EXPECT_GT(reinterpret_cast<std::intptr_t>(info.hInstApp), 32);
    EXPECT_EQ(info.hProcess, nullptr);
    // The two failures above never reached the launcher; just the mail address did.
    EXPECT_EQ(launched.size(), 1u);
}

// A repeated start on one thread answers S_FALSE but still counts, so it needs its own
// CoUninitialize. The refused change of mode does not count, which leaves two to undo. Once both
// are undone, the next start is a first one again and gives S_OK.
TEST(Com, CountsPerThread)
{
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    HRESULT other = E_FAIL;
    // A new thread has no mode yet, so the multithreaded start refused above succeeds here.
    // Joining at once makes sure the result is written before it is read.
    std::thread(
        [&]
        {
            other = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            CoUninitialize();
        })
        .join();
    EXPECT_EQ(other, S_OK);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

TEST(Beep, IsRecorded)
{
    win32ui::ClearBeepLog();
    EXPECT_TRUE(MessageBeep(MB_ICONERROR));
    // This value asks for the simple beep and is logged exactly as passed.
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
    std::vector<UINT> want{MB_ICONERROR, 0xFFFFFFFF};
    EXPECT_EQ(win32ui::BeepLog(), want);
}

} // namespace
