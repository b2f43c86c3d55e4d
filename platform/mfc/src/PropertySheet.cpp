// Property sheets over the tab control: the sheet is a dialog made from a
// template of its own, its pages are child dialogs made from their
// templates with the frame styles taken off.
#include "Internal.h"

#include <algorithm>
#include <cstring>

#include "afxdlgs.h"

// Runs a set of dialog pages inside one sheet window. DoModal or Create builds an empty dialog
// template in memory, and OnInitDialog fills the window with the tab control and buttons and
// activates the start page. Pages get their windows on first activation. ActivatePage carries out
// page changes, and sheet and page talk through WM_NOTIFY: NotifyPage sends a PSN code and
// CPropertyPage::OnNotify turns it into a virtual call whose answer can stop the change.
// m_nCurPage, the order of m_pages and the tab indexes must stay in step.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace
{

// What the sheet needs of a page's template.
struct PageTemplate
{
    // Pointers into this vector are passed on as the dialog template, so it must live until the
    // page window is made.
    std::vector<BYTE> bytes; // a copy, the style made a child's
    // The module the template was found in; the page is created with it.
    HINSTANCE instance = nullptr;
    int cx = 0;
    int cy = 0;
    CString caption;
};

// Copies the bytes because the offset need not be aligned. The caller must have checked that two
// bytes exist at that offset.
WORD ReadWord(const std::vector<BYTE>& b, std::size_t at)
{
    WORD v = 0;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

// Skips a name-or-ordinal field; false when it runs past the end.
bool SkipNameOrOrdinal(const std::vector<BYTE>& b, std::size_t& at)
{
    if (at + 2 > b.size())
    {
        return false;
    }
    // Three encodings are possible: a zero word for none, 0xFFFF followed by an ordinal word, or a
    // zero-terminated UTF-16 string.
    const WORD first = ReadWord(b, at);
    if (first == 0x0000)
    {
        at += 2;
        return true;
    }
    if (first == 0xFFFF)
    {
        // Skips the marker and its ordinal together; the test after it catches an ordinal cut off
        // by the end of the data.
        at += 4;
        return at <= b.size();
    }
    while (at + 2 <= b.size())
    {
        const WORD c = ReadWord(b, at);
        at += 2;
        if (c == 0)
        {
            return true;
        }
    }
    return false;
}

// Copies the page's dialog resource, rewrites its style and reads out size and caption. Returns
// false when the page names no template, or the resource is missing or too short. A damaged or
// absent caption is no failure; the caption just stays empty.
bool LoadPageTemplate(CPropertyPage* page, PageTemplate& out)
{
    if (page->m_lpszTemplateName == nullptr)
    {
        return false;
    }
    out.instance = AfxFindResourceHandle(page->m_lpszTemplateName, RT_DIALOG);
    HRSRC resource = ::FindResourceA(out.instance, page->m_lpszTemplateName, RT_DIALOG);
    if (resource == nullptr)
    {
        return false;
    }
    const DWORD size = ::SizeofResource(out.instance, resource);
    const BYTE* data = static_cast<const BYTE*>(::LockResource(::LoadResource(out.instance, resource)));
    if (data == nullptr || size < sizeof(DLGTEMPLATE))
    {
        return false;
    }
    // Resource memory is not meant to be written, so the style is changed in a copy.
    out.bytes.assign(data, data + size);
    // An extended template starts with version 1 and signature 0xFFFF. Its style sits at 12 and
    // its size at 22, against 0 and 14 in the plain form, and the variable fields begin at 26
    // instead of 18.
    const bool extended = size >= 26 && ReadWord(out.bytes, 0) == 1 && ReadWord(out.bytes, 2) == 0xFFFF;
    const std::size_t styleAt = extended ? 12 : 0;
    const std::size_t sizeAt = extended ? 22 : 14;
    std::size_t at = extended ? 26 : 18;
    if (at > out.bytes.size())
    {
        return false;
    }
    DWORD style = 0;
    std::memcpy(&style, out.bytes.data() + styleAt, sizeof style);
    // WS_VISIBLE goes too, so a page stays hidden until it has accepted PSN_SETACTIVE.
    style &= ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE |
                                 WS_DISABLED | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    // DS_CONTROL lets the sheet's keyboard navigation reach into the page's controls.
    style |= WS_CHILD | DS_CONTROL | DS_3DLOOK;
    std::memcpy(out.bytes.data() + styleAt, &style, sizeof style);
    out.cx = static_cast<short>(ReadWord(out.bytes, sizeAt));
    out.cy = static_cast<short>(ReadWord(out.bytes, sizeAt + 2));
    // The caption after the menu and class fields.
    if (SkipNameOrOrdinal(out.bytes, at) && SkipNameOrOrdinal(out.bytes, at))
    {
        std::u16string title;
        // Stops at the terminator or at the end of the data, whichever comes first.
        while (at + 2 <= out.bytes.size())
        {
            const WORD c = ReadWord(out.bytes, at);
            at += 2;
            if (c == 0)
            {
                break;
            }
            title.push_back(static_cast<char16_t>(c));
        }
        if (!title.empty())
        {
            // The first call measures. The length passed excludes a terminator, so n counts only
            // the caption's own bytes.
            const int n = ::WideCharToMultiByte(CP_ACP, 0, title.data(), static_cast<int>(title.size()), nullptr, 0,
                                                nullptr, nullptr);
            if (n > 0)
            {
                ::WideCharToMultiByte(CP_ACP, 0, title.data(), static_cast<int>(title.size()),
                                      out.caption.GetBufferSetLength(n), n, nullptr, nullptr);
                out.caption.ReleaseBuffer(n);
            }
        }
    }
    return true;
}

// The room the largest page asks for, in dialog units; the sheet is sized to
// hold any of its pages without resizing when the user changes tabs.
CSize LargestPage(const std::vector<CPropertyPage*>& pages)
{
    CSize largest(0, 0);
    for (CPropertyPage* page : pages)
    {
        PageTemplate tpl;
        if (LoadPageTemplate(page, tpl))
        {
            // Width and height are taken separately: pages of 200 x 100 and 150 x 180 ask for 200
            // x 180. A page whose template cannot be loaded does not count.
            largest.cx = std::max(largest.cx, tpl.cx);
            largest.cy = std::max(largest.cy, tpl.cy);
        }
    }
    return largest;
}

// A page's tab text: its own caption string when it names one (captionId,
// the page's m_nIDCaption), else the caption of its dialog template.
CString PageCaption(CPropertyPage* page, UINT captionId)
{
    CString caption;
    PageTemplate tpl;
    // A nonzero id settles the matter: there is no falling back to the template's caption
    // afterwards.
    if (captionId != 0)
    {
        caption.LoadString(captionId);
    }
    else if (LoadPageTemplate(page, tpl))
    {
        caption = tpl.caption;
    }
    return caption;
}

// Low byte first, the order Windows templates use: 0x1234 becomes 34 12.
void PutWord(std::vector<BYTE>& b, WORD v)
{
    b.push_back(static_cast<BYTE>(v & 0xFF));
    b.push_back(static_cast<BYTE>(v >> 8));
}

void PutDword(std::vector<BYTE>& b, DWORD v)
{
    PutWord(b, static_cast<WORD>(v & 0xFFFF));
    PutWord(b, static_cast<WORD>(v >> 16));
}

// Writes text as UTF-16 with a terminator. Null or empty text becomes the lone zero word that
// stands for an absent string.
void PutText(std::vector<BYTE>& b, LPCSTR text)
{
    const int length = text != nullptr ? lstrlenA(text) : 0;
    if (length > 0)
    {
        std::vector<WCHAR> wide(static_cast<std::size_t>(length) + 1);
        // A string of length ANSI bytes never needs more than that many UTF-16 units, so the
        // buffer suffices.
        const int n = ::MultiByteToWideChar(CP_ACP, 0, text, length, wide.data(), length + 1);
        for (int i = 0; i < n; ++i)
        {
            PutWord(b, static_cast<WORD>(wide[static_cast<std::size_t>(i)]));
        }
    }
    PutWord(b, 0);
}

// The buttons' texts in the thread's language.
struct ButtonTexts
{
    const char* ok;
    const char* cancel;
    const char* apply;
    const char* help;
};

ButtonTexts TextsForThread()
{
    // Only the primary language is compared, so regional variants count too; all other languages
    // get the English texts.
    if (PRIMARYLANGID(LANGIDFROMLCID(::GetThreadLocale())) == LANG_RUSSIAN)
    {
        return {"\xCE\xCA", "\xCE\xF2\xEC\xE5\xED\xE0", "\xCF\xF0\xE8\xEC\xE5\xED\xE8\xF2\xFC",
                "\xD1\xEF\xF0\xE0\xE2\xEA\xE0"};
    }
    return {"OK", "Cancel", "Apply", "Help"};
}

// These sizes feed both the first estimate in BuildTemplate and the pixel layout in OnInitDialog.
constexpr int kMargin = 7; // dialog units
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

} // namespace

// --------------------------------------------------------- CPropertyPage
CPropertyPage::CPropertyPage() : m_bFirstSetActive(TRUE), m_nIDCaption(0)
{
}

CPropertyPage::CPropertyPage(UINT idTemplate, UINT idCaption)
    : CDialog(idTemplate), m_bFirstSetActive(TRUE), m_nIDCaption(idCaption)
{
}

CPropertyPage::CPropertyPage(LPCSTR templateName, UINT idCaption)
    : CDialog(templateName), m_bFirstSetActive(TRUE), m_nIDCaption(idCaption)
{
}

// Tells the sheet by message, with the page's window handle as the key that OnPageChanged and
// OnPageUnchanged look up. Before the page has a window there is no parent and nothing is sent.
void CPropertyPage::SetModified(BOOL changed)
{
    HWND sheet = ::GetParent(m_hWnd);
    if (sheet != nullptr)
    {
        ::SendMessageA(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
    }
}

BOOL CPropertyPage::OnSetActive()
{
    // MakePage sets this flag for each new window. The first activation skips the data transfer;
    // later ones refill the controls from the members.
    if (m_bFirstSetActive)
    {
        m_bFirstSetActive = FALSE;
        return TRUE;
    }
    return UpdateData(FALSE);
}

BOOL CPropertyPage::OnKillActive()
{
    // Moves the controls' contents into the members. A failed validation returns FALSE, which
    // OnNotify reports as a refusal to leave the page.
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

void CPropertyPage::OnOK()
{
}

void CPropertyPage::OnCancel()
{
}

BOOL CPropertyPage::PreTranslateMessage(MSG*)
{
    // The sheet's IsDialogMessage serves the pages too.
    return FALSE;
}

// Turns the sheet's notifications into virtual calls and their results into the codes NotifyPage
// returns. The page's message map is asked first, so a handler there replaces the default
// treatment.
BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The page's own map first.
    if (CDialog::OnNotify(wParam, lParam, result))
    {
        return TRUE;
    }
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // Controls on the page send WM_NOTIFY as well. Only codes from the page itself or its sheet
    // are read as PSN codes.
    if (header->hwndFrom != m_hWnd && header->hwndFrom != ::GetParent(m_hWnd))
    {
        return FALSE;
    }
    switch (header->code)
    {
    case PSN_SETACTIVE:
        *result = OnSetActive() ? 0 : -1;
        return TRUE;
    case PSN_KILLACTIVE:
        *result = !OnKillActive();
        return TRUE;
    // A FALSE from OnApply becomes the answer that stops ApplyAll without switching to this page.
    // Only a handler answering PSNRET_INVALID makes the sheet show the page that refused.
    case PSN_APPLY:
        *result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        return TRUE;
    case PSN_RESET:
        OnReset();
        return TRUE;
    case PSN_QUERYCANCEL:
        *result = !OnQueryCancel();
        return TRUE;
    case PSN_HELP:
        SendMessage(WM_COMMAND, ID_HELP);
        return TRUE;
    default:
        return FALSE;
    }
}

// -------------------------------------------------------- CPropertySheet
BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
ON_WM_CLOSE()
ON_NOTIFY(TCN_SELCHANGING, AFX_IDC_TAB_CONTROL, OnTabChanging)
ON_NOTIFY(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, OnTabChanged)
ON_MESSAGE(PSM_CHANGED, OnPageChanged)
ON_MESSAGE(PSM_UNCHANGED, OnPageUnchanged)
ON_MESSAGE(PSM_SETCURSEL, OnSetCurSel)
ON_MESSAGE(PSM_PRESSBUTTON, OnPressButton)
ON_MESSAGE(PSM_GETTABCONTROL, OnGetTabControl)
ON_MESSAGE(PSM_GETCURRENTPAGEHWND, OnGetCurrentPage)
END_MESSAGE_MAP()

void CPropertySheet::CommonConstruct(CWnd* parentWnd, UINT selectPage)
{
    std::memset(&m_psh, 0, sizeof m_psh);
    m_psh.dwSize = sizeof m_psh;
    m_psh.nStartPage = selectPage;
    m_pParentWnd = parentWnd;
    m_bModeless = FALSE;
    // -1 means no active page; GetPage turns it into null, and KillActive then has nobody to ask.
    m_nCurPage = -1;
    m_ending = false;
}

CPropertySheet::CPropertySheet()
{
    CommonConstruct(nullptr, 0);
}

CPropertySheet::CPropertySheet(UINT idCaption, CWnd* parentWnd, UINT selectPage)
{
    CommonConstruct(parentWnd, selectPage);
    m_strCaption.LoadString(idCaption);
}

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parentWnd, UINT selectPage)
{
    CommonConstruct(parentWnd, selectPage);
    m_strCaption = caption;
}

CPropertySheet::~CPropertySheet()
{
    // Destroys the window only while it is still bound to this very object in the permanent map.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
    {
        DestroyWindow();
    }
}

// Stores only the pointer and never deletes the page, so the page must outlive its use here. Null
// and repeated pages are ignored.
void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (page == nullptr || std::find(m_pages.begin(), m_pages.end(), page) != m_pages.end())
    {
        return;
    }
    m_pages.push_back(page);
    if (m_hWnd != nullptr)
    {
        // The same caption OnInitDialog gives the pages present at creation.
        page->m_strCaption = PageCaption(page, page->m_nIDCaption);
        // The new tab takes the same index as the page in m_pages. The page's window follows on
        // its first activation.
        m_tab.InsertItem(static_cast<int>(m_pages.size()) - 1, page->m_strCaption);
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    // An unknown page has index -1, which the overload below ignores.
    RemovePage(GetPageIndex(page));
}

// Works with or without an open window. With one, the active page is replaced before its window is
// destroyed, then tab, change list and page list drop the entry.
void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount())
    {
        return;
    }
    CPropertyPage* page = m_pages[static_cast<std::size_t>(index)];
    if (m_hWnd != nullptr)
    {
        if (index == m_nCurPage)
        {
            // Another page takes its place first.
            const int next = index + 1 < GetPageCount() ? index + 1 : index - 1;
            if (next >= 0)
            {
                ActivatePage(next, true);
            }
            else
            {
                m_nCurPage = -1;
            }
        }
        if (page->m_hWnd != nullptr)
        {
            page->DestroyWindow();
        }
        m_tab.DeleteItem(index);
    }
    m_changed.erase(std::remove(m_changed.begin(), m_changed.end(), page), m_changed.end());
    m_pages.erase(m_pages.begin() + index);
    // Later pages move down by one. Removing active page 1 of three first activates page 2, which
    // becomes index 1 here.
    if (m_nCurPage > index)
    {
        --m_nCurPage;
    }
    if (m_hWnd != nullptr && m_nCurPage >= 0)
    {
        // Deleting a tab can disturb the control's selection, so it is set again from m_nCurPage.
        m_tab.SetCurSel(m_nCurPage);
    }
}

int CPropertySheet::GetPageCount() const
{
    return static_cast<int>(m_pages.size());
}

CPropertyPage* CPropertySheet::GetPage(int page) const
{
    return page >= 0 && page < GetPageCount() ? m_pages[static_cast<std::size_t>(page)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page)
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    // Until the window exists, the start page stands in for the active one, which is also what
    // SetActivePage changes then.
    if (m_hWnd == nullptr)
    {
        return GetPage(static_cast<int>(m_psh.nStartPage));
    }
    return GetPage(m_nCurPage);
}

int CPropertySheet::GetActiveIndex() const
{
    return m_hWnd == nullptr ? static_cast<int>(m_psh.nStartPage) : m_nCurPage;
}

BOOL CPropertySheet::SetActivePage(int page)
{
    if (page < 0 || page >= GetPageCount())
    {
        return FALSE;
    }
    if (m_hWnd == nullptr)
    {
        m_psh.nStartPage = static_cast<UINT>(page);
        return TRUE;
    }
    // False makes ActivatePage ask the current page first, so this can fail when that page refuses
    // to be left.
    return ActivatePage(page, false);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

void CPropertySheet::SetTitle(LPCSTR title, UINT)
{
    m_strCaption = title;
    if (m_hWnd != nullptr)
    {
        SetWindowText(title);
    }
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    return m_tab.m_hWnd != nullptr ? const_cast<CTabCtrl*>(&m_tab) : nullptr;
}

// Builds a plain dialog template in memory: fixed header, menu, class, title, then font size and
// face. The order of the writes is the format, so none may be moved or left out.
std::vector<BYTE> CPropertySheet::BuildTemplate(DWORD style, DWORD exStyle) const
{
    // As large as the largest page with the tab control and the button row
    // around it; OnInitDialog fits it exactly once the tab control can say
    // how much room its tabs take.
    const CSize page = LargestPage(m_pages);
    std::vector<BYTE> b;
    // The font size and face at the end are read only when DS_SETFONT is set.
    PutDword(b, style | DS_SETFONT);
    PutDword(b, exStyle);
    // No controls are listed; OnInitDialog creates them as windows.
    PutWord(b, 0);
    PutWord(b, 0);
    PutWord(b, 0);
    PutWord(b, static_cast<WORD>(page.cx + 2 * kMargin + 8));
    PutWord(b, static_cast<WORD>(page.cy + 3 * kMargin + 22 + kButtonHeight));
    PutWord(b, 0); // no menu
    PutWord(b, 0); // the dialog class
    PutText(b, m_strCaption);
    PutWord(b, 8);
    PutText(b, "MS Shell Dlg");
    return b;
}

INT_PTR CALLBACK CPropertySheet::SheetDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
    {
        // The creation hook armed by DoModal or Create binds the window to its sheet, which is how
        // the permanent map can answer here.
        CPropertySheet* sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(hwnd));
        return sheet != nullptr ? sheet->OnInitDialog() : TRUE;
    }
    return FALSE;
}

// Runs the sheet until EndDialog and returns its id. An already open window, an empty page list or
// a CException gives -1.
INT_PTR CPropertySheet::DoModal()
{
    if (m_hWnd != nullptr || m_pages.empty())
    {
        return -1;
    }
    m_bModeless = FALSE;
    HWND top = nullptr;
    HWND owner = CWnd::GetSafeOwner_(AfxGetSafeHwnd(m_pParentWnd), &top);
    const std::vector<BYTE> tpl =
        BuildTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP, 0);
    INT_PTR result = -1;
    try
    {
        // Both objects undo themselves in their destructors, so an exception out of the modal loop
        // leaves neither filter nor hook behind.
        mfc_internal::PreTranslateFilter filter;
        mfc_internal::CreationHook hook(this);
        m_nFlags |= WF_MODALLOOP;
        result = ::DialogBoxIndirectParamA(AfxGetResourceHandle(), reinterpret_cast<LPCDLGTEMPLATE>(tpl.data()), owner,
                                           &CPropertySheet::SheetDlgProc, 0);
        m_nFlags &= ~WF_MODALLOOP;
        hook.Unhook();
    }
    catch (CException* e)
    {
        e->Delete();
        result = -1;
    }
    // Clears the flag again because an exception skips the line inside the try block.
    m_nFlags &= ~WF_MODALLOOP;
    if (top != nullptr && ::IsWindow(top))
    {
        ::EnableWindow(top, TRUE);
    }
    m_nModalResult = static_cast<int>(result);
    return result;
}

BOOL CPropertySheet::Create(CWnd* parentWnd, DWORD style, DWORD exStyle)
{
    if (m_hWnd != nullptr || m_pages.empty())
    {
        return FALSE;
    }
    // -1 asks for the default style. It adds WS_VISIBLE, since nothing else here shows a modeless
    // sheet.
    if (style == static_cast<DWORD>(-1))
    {
        style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP | WS_VISIBLE;
    }
    // Must be set before the window is made: OnInitDialog reads it to decide on centring, and
    // EndDialog uses it to choose how to close.
    m_bModeless = TRUE;
    m_pParentWnd = parentWnd;
    const std::vector<BYTE> tpl = BuildTemplate(style, exStyle);
    HWND hwnd = nullptr;
    {
        mfc_internal::CreationHook hook(this);
        hwnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), reinterpret_cast<LPCDLGTEMPLATE>(tpl.data()),
                                            AfxGetSafeHwnd(parentWnd), &CPropertySheet::SheetDlgProc, 0);
        hook.Unhook();
    }
    return hwnd != nullptr;
}

// Lays out the sheet in a fixed order: tab control, its tabs, the page area, the buttons, then the
// window size. Each step uses the pixels found by the one before it.
BOOL CPropertySheet::OnInitDialog()
{
    // The object can be shown more than once, so state from an earlier run is reset.
    m_ending = false;
    m_changed.clear();
    m_nCurPage = -1;
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    const CSize largest = LargestPage(m_pages);
    // Sizes are in dialog units; MapDialogRect turns them into pixels using the dialog's font.
    CRect pagePixels(0, 0, largest.cx, largest.cy);
    ::MapDialogRect(m_hWnd, &pagePixels);
    CRect margin(0, 0, kMargin, kMargin);
    ::MapDialogRect(m_hWnd, &margin);
    CRect button(0, 0, kButtonWidth, kButtonHeight);
    ::MapDialogRect(m_hWnd, &button);
    CRect gap(0, 0, kButtonGap, kButtonGap);
    ::MapDialogRect(m_hWnd, &gap);

    // The tab control around the page area.
    if (!m_tab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | TCS_TABS, CRect(0, 0, 10, 10), this,
                      AFX_IDC_TAB_CONTROL))
    {
        return FALSE;
    }
    m_tab.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (std::size_t i = 0; i < m_pages.size(); ++i)
    {
        CPropertyPage* page = m_pages[i];
        page->m_strCaption = PageCaption(page, page->m_nIDCaption);
        m_tab.InsertItem(static_cast<int>(i), page->m_strCaption);
    }
    CRect tabRect = pagePixels;
    // TRUE converts a page area to the control's outer rectangle. The tabs must already be
    // inserted and have their font, as both affect the height of the tab row.
    m_tab.AdjustRect(TRUE, &tabRect);
    // The adjusted rectangle may start at negative coordinates. With a margin of 11 and left at
    // -4, the shift is 15 and left becomes 11.
    tabRect.OffsetRect(margin.Width() - tabRect.left, margin.Height() - tabRect.top);
    m_tab.MoveWindow(&tabRect, FALSE);
    m_pageRect = tabRect;
    // FALSE goes the other way and leaves the inner area, where MakePage puts each page.
    m_tab.AdjustRect(FALSE, &m_pageRect);

    // The button row under it, right-aligned.
    const ButtonTexts texts = TextsForThread();
    struct ButtonRow
    {
        int id;
        const char* text;
        DWORD style;
    };
    std::vector<ButtonRow> buttons = {{IDOK, texts.ok, BS_DEFPUSHBUTTON}, {IDCANCEL, texts.cancel, BS_PUSHBUTTON}};
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
    {
        // Apply starts disabled; UpdateApplyButton enables it once a page reports a change.
        buttons.push_back({ID_APPLY_NOW, texts.apply, BS_PUSHBUTTON | WS_DISABLED});
    }
    if (m_psh.dwFlags & PSH_HASHELP)
    {
        buttons.push_back({IDHELP, texts.help, BS_PUSHBUTTON});
    }
    const int clientWidth = tabRect.right + margin.Width();
    const int buttonTop = tabRect.bottom + margin.Height();
    // Places the row so that it ends at the right margin. With client width 400, margin 11 and
    // three buttons of 75 with gaps of 6, x is 400 - 11 - 225 - 12 = 152, and the last button ends
    // at 389.
    int x = clientWidth - margin.Width() - static_cast<int>(buttons.size()) * button.Width() -
            (static_cast<int>(buttons.size()) - 1) * gap.Width();
    for (const ButtonRow& row : buttons)
    {
        HWND hwnd = ::CreateWindowExA(0, "BUTTON", row.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | row.style, x,
                                      buttonTop, button.Width(), button.Height(), m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), nullptr, nullptr);
        ::SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        x += button.Width() + gap.Width();
    }
    ::SendMessageA(m_hWnd, DM_SETDEFID, IDOK, 0);

    // The sheet fits what it holds.
    CRect client(0, 0, clientWidth, buttonTop + button.Height() + margin.Height());
    // Adds caption and borders, so that the client area comes out at exactly the computed size.
    CRect frame = client;
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_bModeless)
    {
        CenterWindow();
    }

    // The start page, or the first after it that agrees to show.
    const int count = GetPageCount();
    const int start = static_cast<int>(m_psh.nStartPage) < count ? static_cast<int>(m_psh.nStartPage) : 0;
    // Wraps round the list: with three pages and start 2 it tries 2, 0, 1 and stops at the first
    // success. If all refuse, m_nCurPage stays -1.
    for (int i = 0; i < count && m_nCurPage < 0; ++i)
    {
        ActivatePage((start + i) % count, true);
    }
    return TRUE;
}

LRESULT CPropertySheet::NotifyPage(CPropertyPage* page, UINT code)
{
    // A page without a window answers 0, which callers read as consent.
    if (page == nullptr || page->m_hWnd == nullptr)
    {
        return 0;
    }
    PSHNOTIFY notice = {};
    // Naming the sheet as sender is what gets the notice past the sender check in
    // CPropertyPage::OnNotify.
    notice.hdr.hwndFrom = m_hWnd;
    notice.hdr.idFrom = 0;
    notice.hdr.code = code;
    return ::SendMessageA(page->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

// Creates the page's window when it is first needed and leaves it hidden. An existing window is
// kept, so its controls hold their contents across tab changes.
bool CPropertySheet::MakePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (page == nullptr)
    {
        return false;
    }
    if (page->m_hWnd != nullptr)
    {
        return true;
    }
    PageTemplate tpl;
    if (!LoadPageTemplate(page, tpl))
    {
        return false;
    }
    page->m_bFirstSetActive = TRUE;
    page->m_pParentWnd = this;
    if (!page->CreateDlgIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tpl.bytes.data()), this, tpl.instance))
    {
        return false;
    }
    // Inserted directly behind the tab control in window order, so the Tab key goes from the tabs
    // to the page and on to the buttons.
    page->SetWindowPos(&m_tab, m_pageRect.left, m_pageRect.top, m_pageRect.Width(), m_pageRect.Height(),
                       SWP_NOACTIVATE | SWP_HIDEWINDOW);
    return true;
}

bool CPropertySheet::KillActive()
{
    CPropertyPage* page = GetPage(m_nCurPage);
    return page == nullptr || NotifyPage(page, PSN_KILLACTIVE) == 0;
}

// Switches pages in an order that permits refusal: the old page agrees, the new window exists, the
// new page agrees, and only then does m_nCurPage change. Pass oldKilled as true when the old page
// has already been asked or must not be asked.
bool CPropertySheet::ActivatePage(int index, bool oldKilled)
{
    CPropertyPage* page = GetPage(index);
    if (page == nullptr)
    {
        return false;
    }
    if (index == m_nCurPage)
    {
        return true;
    }
    if (!oldKilled && !KillActive())
    {
        return false;
    }
    if (!MakePage(index))
    {
        return false;
    }
    if (NotifyPage(page, PSN_SETACTIVE) == -1)
    {
        if (m_nCurPage >= 0)
        {
            // The user may already have moved the selection to the refused tab, so it is set back.
            m_tab.SetCurSel(m_nCurPage);
        }
        return false;
    }
    CPropertyPage* old = GetPage(m_nCurPage);
    m_nCurPage = index;
    // Setting the selection by message sends no TCN_SELCHANGING or TCN_SELCHANGE, so this does not
    // re-enter the handlers below.
    m_tab.SetCurSel(index);
    // The new page appears before the old one is hidden, so the area is never left empty.
    page->ShowWindow(SW_SHOW);
    if (old != nullptr && old != page && old->m_hWnd != nullptr)
    {
        old->ShowWindow(SW_HIDE);
    }
    return true;
}

// Asks pages in list order and stops at the first refusal; pages before it have already applied
// and are not rolled back.
bool CPropertySheet::ApplyAll()
{
    for (int i = 0; i < GetPageCount(); ++i)
    {
        CPropertyPage* page = GetPage(i);
        // A page never opened has no controls, so the user cannot have edited it.
        if (page->m_hWnd == nullptr)
        {
            continue;
        }
        const LRESULT answer = NotifyPage(page, PSN_APPLY);
        if (answer == PSNRET_INVALID)
        {
            // The page that refused is shown.
            ActivatePage(i, true);
            return false;
        }
        if (answer == PSNRET_INVALID_NOCHANGEPAGE)
        {
            return false;
        }
    }
    m_changed.clear();
    UpdateApplyButton();
    return true;
}

void CPropertySheet::UpdateApplyButton()
{
    HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
    // The button is absent when the sheet was built with PSH_NOAPPLYNOW.
    if (apply != nullptr)
    {
        ::EnableWindow(apply, !m_changed.empty());
    }
}

void CPropertySheet::EndDialog(int endId)
{
    m_nModalResult = endId;
    m_ending = true;
    // The Windows EndDialog call is only for dialogs run by a modal loop; a modeless sheet has to
    // be destroyed instead.
    if (m_bModeless)
    {
        DestroyWindow();
    }
    else
    {
        ::EndDialog(m_hWnd, endId);
    }
}

void CPropertySheet::OnOK()
{
    // KillActive comes first because it moves the active page's controls into its members, which
    // OnApply may then use. Either refusal keeps the sheet open.
    if (!KillActive() || !ApplyAll())
    {
        return;
    }
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    CPropertyPage* current = GetPage(m_nCurPage);
    // Only the active page may veto. After that every page with a window gets PSN_RESET, whatever
    // it answers.
    if (current != nullptr && NotifyPage(current, PSN_QUERYCANCEL) != 0)
    {
        return;
    }
    for (CPropertyPage* page : m_pages)
    {
        if (page->m_hWnd != nullptr)
        {
            NotifyPage(page, PSN_RESET);
        }
    }
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow()
{
    if (KillActive())
    {
        ApplyAll();
    }
}

void CPropertySheet::OnClose()
{
    OnCancel();
}

void CPropertySheet::OnTabChanging(NMHDR*, LRESULT* result)
{
    // The user's choice of another tab: refused while the page refuses to
    // be left.
    *result = KillActive() ? FALSE : TRUE;
}

void CPropertySheet::OnTabChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int index = m_tab.GetCurSel();
    // The old page agreed in OnTabChanging, hence true. If the new page fails to open, the tab
    // returns to the one still shown.
    if (!ActivatePage(index, true) && m_nCurPage >= 0)
    {
        m_tab.SetCurSel(m_nCurPage);
    }
}

LRESULT CPropertySheet::OnPageChanged(WPARAM wParam, LPARAM)
{
    CPropertyPage* page = DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam)));
    // A page is listed once however often it reports, so a single PSM_UNCHANGED clears it.
    if (page != nullptr && std::find(m_changed.begin(), m_changed.end(), page) == m_changed.end())
    {
        m_changed.push_back(page);
    }
    UpdateApplyButton();
    return 0;
}

LRESULT CPropertySheet::OnPageUnchanged(WPARAM wParam, LPARAM)
{
    // Needs no downcast, as the pointer is only compared. An unknown window gives null, which is
    // never in the list.
    CWnd* page = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam));
    m_changed.erase(std::remove(m_changed.begin(), m_changed.end(), page), m_changed.end());
    UpdateApplyButton();
    return 0;
}

LRESULT CPropertySheet::OnSetCurSel(WPARAM wParam, LPARAM)
{
    return SetActivePage(static_cast<int>(wParam));
}

BOOL CPropertySheet::PressButton(int button)
{
    int id = 0;
    switch (button)
    {
    case PSBTN_OK:
        id = IDOK;
        break;
    case PSBTN_CANCEL:
        id = IDCANCEL;
        break;
    case PSBTN_APPLYNOW:
        id = ID_APPLY_NOW;
        break;
    case PSBTN_HELP:
        id = IDHELP;
        break;
    default:
        return FALSE;
    }
    HWND control = ::GetDlgItem(m_hWnd, id);
    // A disabled button, such as Apply without changes, cannot be pressed. A button that does not
    // exist passes this test, and its command is still sent.
    if (control != nullptr && !::IsWindowEnabled(control))
    {
        return FALSE;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    return TRUE;
}

LRESULT CPropertySheet::OnPressButton(WPARAM wParam, LPARAM)
{
    return PressButton(static_cast<int>(wParam));
}

LRESULT CPropertySheet::OnGetTabControl(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_tab.m_hWnd);
}

LRESULT CPropertySheet::OnGetCurrentPage(WPARAM, LPARAM)
{
    CPropertyPage* page = GetPage(m_nCurPage);
    return reinterpret_cast<LRESULT>(page != nullptr ? page->m_hWnd : nullptr);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg)
{
    if (CWnd::PreTranslateMessage(msg))
    {
        return TRUE;
    }
    // Ctrl+Tab and Ctrl+PageDown go to the next page, with Shift (or
    // PageUp) to the previous one.
    if (msg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) &&
        (msg->wParam == VK_TAB || msg->wParam == VK_PRIOR || msg->wParam == VK_NEXT) && GetPageCount() > 1)
    {
        const bool back = msg->wParam == VK_PRIOR || (msg->wParam == VK_TAB && (::GetKeyState(VK_SHIFT) & 0x8000));
        const int count = GetPageCount();
        // Going back adds count - 1 to avoid a negative remainder: from page 0 of 3, (0 + 2) % 3
        // is 2. The key is used up even when a page refuses the change.
        ActivatePage((m_nCurPage + (back ? count - 1 : 1)) % count, false);
        return TRUE;
    }
    return PreTranslateInput(msg);
}
