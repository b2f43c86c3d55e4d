// The edit panel of the class-groups catalog: a group's name, its security
// classes chosen with check marks from the list of all classes (with a
// quick filter), and its calendar links in an embedded links panel; a
// footer below holds the message label and Save and Cancel. One group may
// stand for all classes: it has no name and no classes of its own and is
// shown as "All MIVO classes"; at most one such group exists.
//
// The working record's class set follows the check marks: every change of
// a mark, "All", "Clear" and each refill of the list take the marks into
// the set, so classes hidden by the filter keep their membership.
// Errors are marks with their message in the footer, never message boxes.
// Window thread only.
#pragma once

#include "classes/DlgGroupClassesIds.h"

#include "classes/DlgShowSecClassesIds.h"

#include "classes/DlgGroupClassesFooterIds.h"

#include "classes/DlgCalendarLinks.h"
#include "classes/PanelSection.h"
#include "kit/DlgEditBase.h"

#include "velcore/records/ReferenceRecords.h"

#include "Domain/CInfoGroupClasses.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CCatalogGroupClasses;
class CDlgGroupClasses;

// The footer under the group panel: its controls, buttons' colours too,
// are the panel's (CPanelSection), so that Save and Cancel act as the panel's.
class CDlgFooter : public CPanelSection, public DlgGroupClassesFooterIds
{
public:
    CDlgFooter(CDlgGroupClasses* owner, CGlobalInfo* globalInfo);
};

// The codes of a group's classes, read-only, in a modal dialog.
class CDlgShowSecClasses : public CDlg, public DlgShowSecClassesIds
{
public:
    static constexpr unsigned TEXT_CAPTION = 30103; // "MIVO classes"

    // The text must outlive the dialog.
    CDlgShowSecClasses(CGlobalInfo* globalInfo, const std::string* text);
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;

private:
    const std::string* m_text;
};

class CDlgGroupClasses : public TDlgEditBaseEx<Mivo::CInfoGroupClasses>, public DlgGroupClassesIds
{
public:
    static constexpr int NAME_LIMIT = 64;
    static constexpr int FILTER_LIMIT = 12;
    static constexpr int FILTER_TIMER = 21;
    static constexpr UINT FILTER_DELAY_MS = 750;
    // Posted to itself after a click on a check mark: the marks are read
    // once the list has toggled the mark.
    static constexpr UINT WM_CHECKS_CHANGED = WM_USER + 3100;
    static_assert(WM_CHECKS_CHANGED == 4124);
    static constexpr COLORREF COUNT_COLOUR = RGB(32, 64, 128);
    static constexpr COLORREF DISABLED_LIST_COLOUR = RGB(240, 240, 240);

    static constexpr unsigned TEXT_NAME_LABEL = 30101;      // "Class group name"
    static constexpr unsigned TEXT_INCLUDE = 30109;         // "Include in group"
    static constexpr unsigned TEXT_ALL_OPTION = 30077;      // "all MIVO classes"
    static constexpr unsigned TEXT_SELECTED_OPTION = 30110; // "selected MIVO classes"
    static constexpr unsigned TEXT_FILTER_CUE = 30057;      // "Quick filter"
    static constexpr unsigned TEXT_CLEAR = 40593;           // "Clear"
    static constexpr unsigned TEXT_ALL = 40613;             // "All"
    static constexpr unsigned TEXT_SELECTED_COUNT = 30105;  // "Classes selected"
    static constexpr unsigned TEXT_VIEW = 30104;            // "View..."
    static constexpr unsigned TEXT_CALENDARS = 30050;       // "Calendars"
    static constexpr unsigned TEXT_ALL_CLASSES = 30111;     // "All MIVO classes"
    static constexpr unsigned TEXT_NO_CLASS = 30106;        // "At least one class must be selected."
    static constexpr unsigned TEXT_BAD_NAME = 30112;        // "Invalid name for the selected class group."
    static constexpr unsigned TEXT_IN_USE = 50293;          // "This value is already in use."

    CDlgGroupClasses(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);
    // The window goes while the footer and the links panel are whole.
    ~CDlgGroupClasses() override;
    CDlgGroupClasses(const CDlgGroupClasses&) = delete;
    CDlgGroupClasses& operator=(const CDlgGroupClasses&) = delete;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    // The list's set-up record goes with the window.
    void OnDestroy() override;
    void LoadTexts() override;
    // The main dialog first, then the footer.
    HWND ItemHandle(int id) override;
    void DataToControls() override;
    void ControlsToData() override;
    bool IsChanged(const void* first, const void* second) override;
    void EnableControls(const void* record) override;
    using TDlgEditBaseEx<Mivo::CInfoGroupClasses>::EnableControls;
    int CheckInputFields(int show) override;
    int OnCancel() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnTimer(int id, TIMERPROC proc) override;
    // 1: the security classes changed.
    void UpdateData(int catalogType) override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    INT_PTR WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam) override;
    LRESULT SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control) override;

    // Whether the text (trimmed) is "All MIVO classes" in Russian or in
    // English, in any letter case.
    static bool IsAllClassesName(const std::string& text);

    // Selected mode: radio 4134 is not checked.
    bool IsSelectedMode();
    // The text dialog 576 shows: the codes of the set's classes, in
    // identifier order, joined by ", ".
    std::string ClassCodesText() const;
    const std::vector<CInfoSecClass>& Classes() const { return m_classes; }
    HWND ListWindow() const { return m_list; }
    CDlgCalendarLinks& LinksPanel() { return m_links; }
    CDlgFooter& Footer() { return m_footer; }

protected:
    CCatalogGroupClasses* GroupsCatalog();
    void ReloadClasses();
    void FillList(bool reload);
    void TakeCheckMarks();
    void SetCheckMarks(const std::set<int>& classes);
    void ShowCount();
    void CheckAllRows(bool check);
    void SwitchMode();
    // The controls of the group's classes (and the name), with the list's
    // background.
    void EnableGroupControls(bool enable);
    // Drops from the working set the classes the list no longer has;
    // whether any went.
    bool DropVanishedClasses();
    void ShowClassCodes();
    const CInfoSecClass* FindClass(int classId) const;

    static int CALLBACK ClassText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                  tagROWVANE_NUMBER* number);
    static int CALLBACK CompareClasses(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                       const _SORTFIELD* fields);

private:
    std::vector<CInfoSecClass> m_classes;
    std::map<int, std::size_t> m_classIndex;
    HWND m_list = nullptr;
    CDlgCalendarLinks m_links;
    CDlgFooter m_footer;
    RECT m_mainRect{};
};
