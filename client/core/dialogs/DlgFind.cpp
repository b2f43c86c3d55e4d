// The process-wide find dialog: its subscribers, its place on the screen
// and the requests it posts to the table window it serves.
#include "velcore/dialogs/DlgFind.h"
#include "velcore/plugin/CoreTextIds.h"

#include "../plugin/PluginText.h"
#include "velcore/helpers/Helpers.h"

#include "DialogLock.h"
#include "PrivateProfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace
{
constexpr char kSettingsFileName[] = "Tarvel.ini";
constexpr char kSection[] = "Search";
constexpr char kKeyX[] = "X";
constexpr char kKeyY[] = "Y";
constexpr WPARAM kSearchTextLimit = 255;
// Matches the typing limit, so a selection from 0 to this end covers the longest text a user can
// enter.
constexpr LPARAM kSearchTextSelection = 255;
constexpr std::size_t kMessageLimit = 511;

// A saved coordinate: a decimal number, nothing else; -1 when absent or no
// number.
int ReadCoordinate(const char* key, const std::string& file)
{
    char text[64] = {};
    lx_GetPrivateProfileString(kSection, key, "", text, sizeof(text), file.c_str());
    if (text[0] == '\0')
        return -1;
    // strtol reports overflow through errno but never clears it, so an old error would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be consumed: "120" gives 120, while "12px" stops at the "p" and gives
    // -1. A negative number passes here and is turned into -1 by ReadSavedPosition.
    if (end == text || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX)
        return -1;
    return static_cast<int>(value);
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void ShowItem(HWND dialog, int id, bool show)
{
    if (dialog == nullptr)
        return;
    if (HWND item = GetDlgItem(dialog, id))
        ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

} // namespace

// Holds one shared reference to the current dialog. It is empty until CreateInstance or
// SetGlobalDlgFindInstance fills it.
std::shared_ptr<CDlgFind> CDlgFind::m_sharedDlgFind;

// ---------------------------------------------------------------- lifetime

CDlgFind::CDlgFind(SEARCH_PARAMS* params, CGlobalInfo* globalInfo, HWND target)
    : CDlg(IDD_DLG_FIND, globalInfo), m_params(params), m_target(target),
      m_settingsFile(GetWorkingDirectory() + kSettingsFileName), m_lockSplash(dialoglock::MakeSplash(globalInfo))
{
    ReadSavedPosition();
}

// The copy gets its own splash, built from the same global info, but shares the raw parameter
// pointer and target handle with the source.
CDlgFind::CDlgFind(const CDlgFind& other)
    : CDlg(other), m_subscribers(other.m_subscribers), m_savedPos(other.m_savedPos), m_params(other.m_params),
      m_target(other.m_target), m_settingsFile(other.m_settingsFile),
      m_lockSplash(dialoglock::MakeSplash(other.m_globalInfo)), m_savedFocus(other.m_savedFocus),
      m_locked(other.m_locked)
{
}

CDlgFind& CDlgFind::operator=(const CDlgFind& other)
{
    if (this != &other)
    {
        CDlg::operator=(other);
        m_subscribers = other.m_subscribers;
        m_savedPos = other.m_savedPos;
        m_params = other.m_params;
        m_target = other.m_target;
        m_settingsFile = other.m_settingsFile;
        m_lockSplash = dialoglock::MakeSplash(other.m_globalInfo);
        m_savedFocus = other.m_savedFocus;
        m_locked = other.m_locked;
    }
    return *this;
}

// The parameters are not owned but are still used here, so they must outlive every dialog that
// points to them.
CDlgFind::~CDlgFind()
{
    if (m_params != nullptr)
        m_params->ResetSearchParams();
    m_lockSplash.reset();
    m_subscribers.clear();
}

// Leaves -1 for each coordinate that is missing or unusable, which AlignToSavedUserPos takes as a
// request to centre on that axis.
void CDlgFind::ReadSavedPosition()
{
    m_savedPos = RECT{-1, -1, -1, -1};
    std::vector<char> section(4096, '\0');
    if (lx_GetPrivateProfileSection(kSection, section.data(), static_cast<DWORD>(section.size()),
                                    m_settingsFile.c_str()) == 0)
        return;
    RECT desktop{};
    if (!GetWindowRect(GetDesktopWindow(), &desktop))
        return;
    int x = ReadCoordinate(kKeyX, m_settingsFile);
    int y = ReadCoordinate(kKeyY, m_settingsFile);
    // The axes are checked separately. On a desktop 1920 wide, a saved X of 5000 becomes -1 while
    // a valid Y is kept, so only the horizontal place is centred.
    if (x < 0 || x > desktop.right - desktop.left)
        x = -1;
    if (y < 0 || y > desktop.bottom - desktop.top)
        y = -1;
    // Only the corner is known at this point, so the rectangle has no size. AlignToSavedUserPos
    // adds the width and height once there is a window.
    m_savedPos = RECT{x, y, x, y};
}

// Each call builds a new dialog and puts it in the shared pointer. With a null subscriber window
// the object exists but gets neither a window nor a subscriber.
std::shared_ptr<CDlgFind>& CDlgFind::CreateInstance(SEARCH_PARAMS* params, CGlobalInfo* globalInfo,
                                                    Subscriber subscriber)
{
    // The new dialog is complete before the old one is let go. If this was the last reference to
    // the old one, its destructor runs here and resets the parameters it held.
    m_sharedDlgFind = std::make_shared<CDlgFind>(params, globalInfo, subscriber.first);
    CDlgFind& dialog = *m_sharedDlgFind;
    if (subscriber.first != nullptr)
    {
        // Made once for the instance; later subscribers share the window.
        if (dialog.m_hWnd == nullptr)
            dialog.CreateDlg(subscriber.first, 0);
        dialog.Subscribe(subscriber);
        dialog.SetFindAttributes(params, subscriber.first);
    }
    dialog.UpdateControls();
    return m_sharedDlgFind;
}

// Returns the shared pointer itself by reference, so assigning to the result replaces the dialog
// for everyone. It may be empty; test it before use.
std::shared_ptr<CDlgFind>& CDlgFind::GetInstance()
{
    return m_sharedDlgFind;
}

// A non-null instance is switched to the global search parameters, whatever it used before.
// Passing null just drops the shared reference.
void CDlgFind::SetGlobalDlgFindInstance(const std::shared_ptr<CDlgFind>& instance)
{
    m_sharedDlgFind = instance;
    if (m_sharedDlgFind != nullptr)
        m_sharedDlgFind->SetSearchParams(&searchParams);
}

SEARCH_PARAMS* CDlgFind::GetGlobalSearchParams()
{
    return &searchParams;
}

// ------------------------------------------------------------ overrides

void CDlgFind::EndDialog(unsigned result)
{
    // Between searches the dialog is hidden, not destroyed.
    if (!m_modal && m_hWnd != nullptr)
    {
        // The window and its controls survive, so the same dialog can be shown again. A modal
        // dialog must take the base path to end.
        ShowWindow(m_hWnd, SW_HIDE);
        return;
    }
    CDlg::EndDialog(result);
}

// The event value is ignored: any connection event releases the lock at once, without the message
// that Unlock posts.
void CDlgFind::OnConnectionEvent(int)
{
    DoUnlock();
}

int CDlgFind::OnClose()
{
    SaveDlgPosition();
    if (m_hWnd != nullptr)
        ShowWindow(m_hWnd, SW_HIDE);
    return 1;
}

// Text and flags go into the parameters first, because the posted message carries no data and is
// handled later. A modeless dialog stays open for the next search; a modal one goes on to the base
// handler.
int CDlgFind::OnOK()
{
    ActualizeSearchString();
    ActualizeSearchFlags();
    if (m_target != nullptr)
        PostMessageA(m_target, WM_FIND_SEARCH, 0, 0);
    if (m_modal || m_hWnd == nullptr)
        return CDlg::OnOK();
    return 1;
}

int CDlgFind::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == 0)
    {
        if (id == static_cast<unsigned>(IDC_FIND_NEXT) || id == static_cast<unsigned>(IDC_FIND_PREVIOUS))
        {
            // The direction must be set before OnOK posts the search request: 1 for next, 0 for
            // previous.
            if (m_params != nullptr)
                m_params->m_searchDown = id == static_cast<unsigned>(IDC_FIND_NEXT) ? 1 : 0;
            return OnOK();
        }
        // Only a visible modeless dialog is hidden here. In other cases Cancel is left to the base
        // class.
        if (id == IDCANCEL && !m_modal && m_hWnd != nullptr && IsWindowVisible(m_hWnd))
            return OnClose();
    }
    else if (code == EN_CHANGE && id == static_cast<unsigned>(IDC_FIND_TEXT))
    {
        // The old match count and message no longer fit the edited text. The next search counts as
        // a first one, and both direction buttons depend only on whether there is text.
        ResetAndHideStaticTextControls();
        if (m_params != nullptr)
            m_params->SetFirstSearchStatus(true);
        EnableTransitionButtons();
    }
    return CDlg::OnCommand(id, control, code);
}

int CDlgFind::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    UpdateControls();
    return CDlg::OnInitDialog(wparam, lparam);
}

INT_PTR CDlgFind::WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam)
{
    // This is the receiving end of Unlock, so the controls are released while the dialog's own
    // window handles the message.
    if (message == WM_FIND_UNLOCK)
    {
        DoUnlock();
        return 1;
    }
    return CDlg::WinProcDlg(window, message, wparam, lparam);
}

// Copies the parameters into the controls, the reverse of the two Actualize methods. Edits not yet
// stored by OnOK are overwritten.
void CDlgFind::UpdateControls()
{
    SendDlgItemMessageA(IDC_FIND_TEXT, EM_LIMITTEXT, kSearchTextLimit, 0);
    if (m_params != nullptr)
    {
        SetDlgItemTextA(IDC_FIND_TEXT, m_params->GetSearchText());
        SetDlgItemCheck(IDC_FIND_SEARCH_FLAG, m_params->GetSearchFlag());
        SetDlgItemCheck(IDC_FIND_WHOLE_WORD, m_params->GetMatchWholeWord());
    }
    CDlg::UpdateControls();
}

// ---------------------------------------------------------- subscribers

void CDlgFind::SetFindAttributes(SEARCH_PARAMS* params, HWND target)
{
    // Both are kept as plain pointer and handle. The dialog takes no ownership, so the caller must
    // keep the parameters alive.
    m_params = params;
    m_target = target;
}

// The newest subscriber becomes the search target and gives the window its title. Messages are
// hidden first because they concern the previous target's search.
void CDlgFind::Subscribe(const Subscriber& subscriber)
{
    HideResultMessageInDlg();
    HideInfoMessageInDlg();
    m_subscribers.emplace(subscriber.first, subscriber.second);
    SetDlgTitle(subscriber.second);
    m_target = subscriber.first;
}

// When the last subscriber leaves, the position is saved and the window is hidden. Otherwise the
// first remaining entry takes over as target and title, even if the one that left was not the
// current target.
void CDlgFind::Unsubscribe(const Subscriber& subscriber)
{
    if (m_subscribers.erase(subscriber.first) != 0)
        m_target = nullptr;
    if (m_subscribers.empty())
    {
        SaveDlgPosition();
        if (m_hWnd != nullptr)
            ShowWindow(m_hWnd, SW_HIDE);
        return;
    }
    const auto& first = *m_subscribers.begin();
    m_target = first.first;
    SetDlgTitle(first.second);
    UpdateControls();
}

// ------------------------------------------------------------- controls

void CDlgFind::ActualizeSearchString()
{
    if (m_params != nullptr)
        m_params->SetSearchText(GetDlgItemTextA(IDC_FIND_TEXT));
}

void CDlgFind::ActualizeSearchFlags()
{
    if (m_params == nullptr)
        return;
    // Comparing with BST_CHECKED makes any other state, including indeterminate, count as off.
    m_params->SetAllColumns(GetDlgItemCheck(IDC_FIND_ALL_COLUMNS) == BST_CHECKED);
    m_params->SetSearchFlag(GetDlgItemCheck(IDC_FIND_SEARCH_FLAG) == BST_CHECKED);
    m_params->SetMatchWholeWord(GetDlgItemCheck(IDC_FIND_WHOLE_WORD) == BST_CHECKED);
}

void CDlgFind::ShowDialog(int show)
{
    if (m_hWnd != nullptr)
        ShowWindow(m_hWnd, show);
}

// Has three results: -1 without a window, 0 when hidden, 1 when visible. Don't test it as a
// boolean, since -1 would count as true.
int CDlgFind::IsDialogVisible()
{
    if (m_hWnd == nullptr)
        return -1;
    return IsWindowVisible(m_hWnd) ? 1 : 0;
}

// Keeps the focus handle that the lock helper returns, so that DoUnlock can give the focus back.
void CDlgFind::Lock()
{
    m_locked = true;
    m_savedFocus = dialoglock::Lock(m_hWnd, m_lockSplash.get(), GetDlgItem(IDC_FIND_TEXT));
}

// Only posts messages and returns at once; DoUnlock runs when the dialog handles its message. If
// both windows belong to one thread, the unlock is taken from the queue before the search request.
void CDlgFind::Unlock()
{
    if (m_hWnd != nullptr)
        PostMessageA(m_hWnd, WM_FIND_UNLOCK, 0, 0);
    if (m_target != nullptr)
        PostMessageA(m_target, WM_FIND_SEARCH, 0, 0);
}

void CDlgFind::DoUnlock()
{
    // Release comes first so that enabling Cancel afterwards holds, whatever state the helper
    // leaves that button in.
    dialoglock::Release(m_hWnd, m_lockSplash.get(), m_globalInfo);
    // Cancel closes the dialog also while the plug-in is not connected.
    EnableItem(IDCANCEL, TRUE);
    dialoglock::RestoreFocus(m_savedFocus);
    m_locked = false;
}

void CDlgFind::SetDlgTitle(std::string title)
{
    if (m_hWnd != nullptr)
        SetWindowTextA(m_hWnd, title.c_str());
}

void CDlgFind::SetEnableMatchWholeWord(bool enable)
{
    ShowItem(m_hWnd, IDC_FIND_WHOLE_WORD, enable);
    // Hides the all-columns box for either value of the argument. To show both boxes, call
    // SetEnableSearchAllFields(true) after this method, not before.
    ShowItem(m_hWnd, IDC_FIND_ALL_COLUMNS, false);
}

void CDlgFind::SetEnableSearchAllFields(bool enable)
{
    ShowItem(m_hWnd, IDC_FIND_ALL_COLUMNS, enable);
}

void CDlgFind::SetFocusOnSearchString()
{
    HWND edit = GetDlgItem(IDC_FIND_TEXT);
    if (edit == nullptr)
        return;
    SetFocus(edit);
    if (m_params != nullptr)
        SendMessageA(edit, EM_SETSEL, 0, kSearchTextSelection);
}

void CDlgFind::ShowResultMessageInDlg(int current, int total)
{
    // The text resource must take two integers in this order: current match, then total.
    const std::string text =
        velcore::FormatText(kMessageLimit, velcore::CoreText(TEXT_MATCHES_FOUND).c_str(), current, total);
    SetDlgItemTextA(IDC_FIND_RESULT, text);
    ShowItem(m_hWnd, IDC_FIND_RESULT, true);
    // With three matches, the first enables only Next, the second both buttons and the third only
    // Previous. With 0 of 0 both are disabled.
    EnableItem(IDC_FIND_NEXT, current < total);
    EnableItem(IDC_FIND_PREVIOUS, current >= 2);
}

void CDlgFind::ShowInfoMessageInDlg(std::string text)
{
    SetDlgItemTextA(IDC_FIND_INFO, text);
    ShowItem(m_hWnd, IDC_FIND_INFO, true);
}

void CDlgFind::HideResultMessageInDlg()
{
    ShowItem(m_hWnd, IDC_FIND_RESULT, false);
}

void CDlgFind::HideInfoMessageInDlg()
{
    ShowItem(m_hWnd, IDC_FIND_INFO, false);
}

void CDlgFind::ResetAndHideStaticTextControls()
{
    SetDlgItemTextA(IDC_FIND_RESULT, "");
    SetDlgItemTextA(IDC_FIND_INFO, "");
    HideResultMessageInDlg();
    HideInfoMessageInDlg();
}

void CDlgFind::EnableTransitionButtons()
{
    // Replaces the limits set by ShowResultMessageInDlg, since after an edit the position among
    // the old matches means nothing.
    const bool any = GetDlgItemTextLen(IDC_FIND_TEXT) > 0;
    EnableItem(IDC_FIND_NEXT, any);
    EnableItem(IDC_FIND_PREVIOUS, any);
}

// ---------------------------------------------------------------- place

int CDlgFind::AlignToSavedUserPos()
{
    if (m_hWnd == nullptr)
        return 0;
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    // Returns 0 without showing the window when it already stands at the saved place, as it does
    // right after SaveDlgPosition. Use ShowDialog to make it visible then.
    if (SameRect(m_savedPos, window))
        return 0;
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // Takes the size from the live window and keeps the corner. A left of -1 with a width of 300
    // gives a right of 299, and the -1 still marks the axis for centring.
    m_savedPos = RECT{m_savedPos.left, m_savedPos.top, m_savedPos.left + width, m_savedPos.top + height};

    int left = m_savedPos.left;
    int top = m_savedPos.top;
    if (left == -1 || top == -1)
    {
        // Centred over the client program's main window; over the desktop
        // when the program shows none.
        RECT main{};
        HWND mainWindow = FindClientMainWindow();
        if (mainWindow == nullptr || !GetWindowRect(mainWindow, &main))
            GetWindowRect(GetDesktopWindow(), &main);
        // For a main window from 0 to 1000 and a dialog 300 wide, left becomes (1000 - 300) / 2 =
        // 350. The result is not stored in m_savedPos, so the next call can centre again.
        if (left == -1)
            left = main.left + ((main.right - main.left) - width) / 2;
        if (top == -1)
            top = main.top + ((main.bottom - main.top) - height) / 2;
    }
    // SWP_NOSIZE makes Windows ignore the two zeros, so the dialog keeps its size.
    SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(m_hWnd, SW_SHOW);
    return 1;
}

int CDlgFind::SaveDlgPosition()
{
    if (m_hWnd == nullptr)
        return 0;
    RECT window{};
    if (!GetWindowRect(m_hWnd, &window))
        return 0;
    // The place is remembered for this run before the file is written. A negative coordinate is
    // written as it is, but the next start reads it as -1 and centres that axis.
    m_savedPos = window;
    // A place that cannot be written is only forgotten at the next start.
    lx_WritePrivateProfileString(kSection, kKeyX, std::to_string(window.left).c_str(), m_settingsFile.c_str());
    lx_WritePrivateProfileString(kSection, kKeyY, std::to_string(window.top).c_str(), m_settingsFile.c_str());
    return 1;
}
