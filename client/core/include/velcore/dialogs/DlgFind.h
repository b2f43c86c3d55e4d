// The one find dialog of the process, shared by every table window. It never
// searches itself: it keeps the text and options in a SEARCH_PARAMS record
// and posts the search request to the table window it serves (its target),
// which reports the matches back. Table windows subscribe with a title; the
// target is the window that subscribed last. The dialog remembers its place
// in [Search] X/Y of the client program's "Tarvel.ini".
#pragma once

#include "velcore/dialogs/Dlg.h"
#include "velcore/dialogs/DlgFindIds.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

// Posted to the target: search now with the global search parameters.
inline constexpr UINT WM_FIND_SEARCH = WM_USER + 110;
// Posted to the dialog itself: unlock.
inline constexpr UINT WM_FIND_UNLOCK = WM_USER + 112;

class VELCORE_API CDlgFind : public CDlg
{
public:
    using Subscriber = std::pair<HWND, std::string>;

    CDlgFind(SEARCH_PARAMS* params, CGlobalInfo* globalInfo, HWND target);
    // Member by member; the copy gets a splash of its own.
    CDlgFind(const CDlgFind& other);
    CDlgFind& operator=(const CDlgFind& other);
    // Resets the search parameters.
    ~CDlgFind() override;

    // A modeless dialog with a window only hides.
    void EndDialog(unsigned result) override;
    void OnConnectionEvent(int connected) override;
    // Saves the place and hides.
    int OnClose() override;
    // Posts the search request to the target.
    int OnOK() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    INT_PTR WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam) override;
    void UpdateControls() override;

    // A new process-wide dialog; with a subscriber window its window is
    // made (modeless, hidden) and the subscriber subscribed and targeted.
    static std::shared_ptr<CDlgFind>& CreateInstance(SEARCH_PARAMS* params, CGlobalInfo* globalInfo,
                                                     Subscriber subscriber);
    static std::shared_ptr<CDlgFind>& GetInstance();
    // Another module's dialog becomes this one's, searching searchParams.
    static void SetGlobalDlgFindInstance(const std::shared_ptr<CDlgFind>& instance);
    static SEARCH_PARAMS* GetGlobalSearchParams();

    SEARCH_PARAMS* GetSearchParams() const { return m_params; }
    void SetSearchParams(SEARCH_PARAMS* params) { m_params = params; }
    void SetFindAttributes(SEARCH_PARAMS* params, HWND target);
    void Subscribe(const Subscriber& subscriber);
    void Unsubscribe(const Subscriber& subscriber);
    void ActualizeSearchString();
    void ActualizeSearchFlags();
    void ShowDialog(int show);
    // -1 without a window.
    int IsDialogVisible();
    int isModalDlg() const { return m_modal; }
    bool IsLocked() const { return m_locked; }
    void Lock();
    // Asks for the unlock (posted to itself) and a new search.
    void Unlock();
    void SetDlgTitle(std::string title);
    void SetEnableMatchWholeWord(bool enable);
    void SetEnableSearchAllFields(bool enable);
    void SetFocusOnSearchString();
    // "Matches found: <current> of <total>", and the direction buttons.
    void ShowResultMessageInDlg(int current, int total);
    void ShowInfoMessageInDlg(std::string text);
    void HideResultMessageInDlg();
    void HideInfoMessageInDlg();
    void ResetAndHideStaticTextControls();
    // Moves the dialog to the saved place (centred over the client program's
    // main window where none is saved) and shows it; 0 when already there.
    int AlignToSavedUserPos();
    HWND GetCurrentParent() const { return m_target; }
    const std::map<HWND, std::string>& GetSubscribers() const { return m_subscribers; }

protected:
    int SaveDlgPosition();
    void EnableTransitionButtons();

private:
    void ReadSavedPosition();
    void DoUnlock();

    std::map<HWND, std::string> m_subscribers;
    RECT m_savedPos{-1, -1, -1, -1};
    SEARCH_PARAMS* m_params;
    HWND m_target;
    std::string m_settingsFile;
    std::unique_ptr<CLockSplash> m_lockSplash;
    HWND m_savedFocus = nullptr;
    bool m_locked = false;

    static std::shared_ptr<CDlgFind> m_sharedDlgFind;
};
