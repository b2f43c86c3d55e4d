// Property sheets and pages: a dialog with a tab control, one child dialog
// per page (made when it is first shown), and OK, Cancel and Apply buttons.
// Pages learn of the sheet's steps through WM_NOTIFY records PSHNOTIFY with
// the PSN_ codes, which CPropertyPage turns into its virtuals:
//   PSN_SETACTIVE   OnSetActive    (FALSE / -1 keeps the page from showing)
//   PSN_KILLACTIVE  OnKillActive   (FALSE / TRUE keeps the page current)
//   PSN_APPLY       OnApply        (FALSE / PSNRET_INVALID_NOCHANGEPAGE keeps the sheet open)
//   PSN_RESET       OnReset
//   PSN_QUERYCANCEL OnQueryCancel  (FALSE / TRUE keeps the sheet open)
// OK: the current page's kill-active, then apply on every page made, then
// the sheet ends with IDOK; Apply: the same without ending; Cancel (or
// closing the sheet): query-cancel on the current page, then reset on every
// page made, then IDCANCEL.
#pragma once

#include "afxcmn.h"
#include "afxwin.h"

#include <vector>

#ifndef PSN_FIRST
#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)
#endif
#ifndef PSNRET_NOERROR
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2
#endif
#ifndef PSM_SETCURSEL
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#endif
#ifndef PSBTN_OK
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6
#endif
#ifndef PSH_NOAPPLYNOW
#define PSH_HASHELP 0x00000200
#define PSH_NOAPPLYNOW 0x00000080
#endif

#define AFX_IDC_TAB_CONTROL 0x3020

#ifndef _PSHNOTIFY_DEFINED
#define _PSHNOTIFY_DEFINED
typedef struct _PSHNOTIFY
{
    NMHDR hdr;
    LPARAM lParam;
} PSHNOTIFY, *LPPSHNOTIFY;
#endif

class CPropertySheet;

class CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT idTemplate, UINT idCaption = 0);
    explicit CPropertyPage(LPCSTR templateName, UINT idCaption = 0);

    // Tells the sheet the page has (or no longer has) changes to apply.
    void SetModified(BOOL changed = TRUE);

    // UpdateData(FALSE), except the first time (OnInitDialog did it).
    virtual BOOL OnSetActive();
    // UpdateData(TRUE).
    virtual BOOL OnKillActive();
    // OnOK().
    virtual BOOL OnApply();
    // OnCancel().
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    // A page ends nothing: the sheet does.
    void OnOK() override;
    void OnCancel() override;

    BOOL PreTranslateMessage(MSG* msg) override;

    // The tab's text: the caption string id given, else the template's
    // caption.
    CString m_strCaption;
    BOOL m_bFirstSetActive;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend class CPropertySheet;
    UINT m_nIDCaption;
};

// The part of the sheet's header callers set before DoModal.
struct AFX_PROPSHEETHEADER
{
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    LPCSTR pszCaption;
    UINT nPages;
    UINT nStartPage;
};

class CPropertySheet : public CWnd
{
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT idCaption, CWnd* parentWnd = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(LPCSTR caption, CWnd* parentWnd = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    // The pages stay the caller's; a sheet that runs shows them in order.
    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int page);
    int GetPageCount() const;
    CPropertyPage* GetPage(int page) const;
    int GetPageIndex(CPropertyPage* page);
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Before the sheet runs: the page it starts on. While it runs: the
    // current page's kill-active, then the page's set-active; FALSE (and
    // the old page stays) when either refuses.
    BOOL SetActivePage(int page);
    BOOL SetActivePage(CPropertyPage* page);
    void SetTitle(LPCSTR title, UINT style = 0);
    CTabCtrl* GetTabControl() const;

    // IDOK or IDCANCEL; -1 when the sheet has no pages or could not be made.
    virtual INT_PTR DoModal();
    using CWnd::Create;
    // Modeless (visible unless the style says otherwise).
    virtual BOOL Create(CWnd* parentWnd = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
    void EndDialog(int endId);
    BOOL PressButton(int button);
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* msg) override;

    AFX_PROPSHEETHEADER m_psh;
    BOOL m_bModeless;

protected:
    afx_msg void OnOK();
    afx_msg void OnCancel();
    afx_msg void OnApplyNow();
    afx_msg void OnClose();
    afx_msg void OnTabChanging(NMHDR* header, LRESULT* result);
    afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnPageChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPageUnchanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPressButton(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTabControl(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetCurrentPage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK SheetDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void CommonConstruct(CWnd* parentWnd, UINT selectPage);
    std::vector<BYTE> BuildTemplate(DWORD style, DWORD exStyle) const;
    LRESULT NotifyPage(CPropertyPage* page, UINT code);
    bool MakePage(int index);
    bool ActivatePage(int index, bool oldKilled);
    bool KillActive();
    bool ApplyAll();
    void UpdateApplyButton();

    std::vector<CPropertyPage*> m_pages;
    std::vector<CPropertyPage*> m_changed;
    int m_nCurPage;
    CString m_strCaption;
    CWnd* m_pParentWnd;
    CTabCtrl m_tab;
    CRect m_pageRect;
    bool m_ending;
};
