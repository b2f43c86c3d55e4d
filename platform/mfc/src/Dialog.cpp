// CDialog: modal and modeless dialogs from templates, with the class
// library's own modal loop.
#include "Internal.h"

// Runs a dialog either modeless, where the Create overloads end in CreateDlgIndirect, or modal,
// where DoModal picks a template and brackets the run with PreModal and PostModal. Both paths put
// a CreationHook around the system call and pass AfxDlgProc as the dialog procedure. WM_INITDIALOG
// arrives through the message map first; HandleInitDialog then passes it on by Default to
// AfxDlgProc, which calls OnInitDialog to fill the controls. OnOK and OnCancel finish through
// EndDialog, whose result DoModal returns. An object holds one window at a time, so both paths
// refuse to start while m_hWnd is set.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_MESSAGE(WM_SETFONT, HandleSetFont)
END_MESSAGE_MAP()

void CDialog::Construct()
{
    m_lpszTemplateName = nullptr;
    m_lpDialogTemplate = nullptr;
    m_hDialogTemplate = nullptr;
    m_lpDialogInit = nullptr;
    m_pParentWnd = nullptr;
    m_hWndTop = nullptr;
    m_nIDHelp = 0;
}

CDialog::CDialog()
{
    Construct();
}

CDialog::CDialog(LPCSTR templateName, CWnd* parentWnd)
{
    Construct();
    m_lpszTemplateName = templateName;
    m_pParentWnd = parentWnd;
    // A template id travels as a pointer with only its low 16 bits set, so MAKEINTRESOURCE(130)
    // gives help id 130. A real string leaves m_nIDHelp at 0.
    if (IS_INTRESOURCE(templateName))
    {
        m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(templateName));
    }
}

CDialog::CDialog(UINT idTemplate, CWnd* parentWnd)
{
    Construct();
    m_lpszTemplateName = MAKEINTRESOURCE(idTemplate);
    m_pParentWnd = parentWnd;
    m_nIDHelp = idTemplate;
}

CDialog::~CDialog()
{
    // Only the object that the permanent map names for this window may destroy it. The derived
    // part is already gone here, so virtual calls made during the destruction reach no derived
    // override.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
    {
        DestroyWindow();
    }
}

namespace
{

// The template of a name in a module, or null.
LPCDLGTEMPLATE FindTemplate(HINSTANCE instance, LPCSTR name)
{
    HRSRC resource = ::FindResourceA(instance, name, RT_DIALOG);
    if (resource == nullptr)
    {
        return nullptr;
    }
    HGLOBAL data = ::LoadResource(instance, resource);
    return data != nullptr ? static_cast<LPCDLGTEMPLATE>(::LockResource(data)) : nullptr;
}

} // namespace

INT_PTR CALLBACK CDialog::AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
    {
        // The permanent map alone is searched, so no temporary wrapper is made. A window without a
        // CDialog answers TRUE, which lets the dialog manager set the default focus.
        CDialog* dialog = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hwnd));
        return dialog != nullptr ? dialog->OnInitDialog() : TRUE;
    }
    // FALSE leaves the message to the dialog manager; commands are dispatched by the message map
    // instead.
    return FALSE;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parentWnd, HINSTANCE instance)
{
    if (dialogTemplate == nullptr || m_hWnd != nullptr)
    {
        return FALSE;
    }
    if (instance == nullptr)
    {
        instance = AfxGetResourceHandle();
    }
    m_nModalResult = -1;
    // Must be set before the window exists: OnInitDialog runs inside the creation call, and an
    // EndDialog there is noticed afterwards by this flag being clear.
    m_nFlags |= WF_CONTINUEMODAL;
    HWND hwnd = nullptr;
    {
        mfc_internal::CreationHook hook(this);
        try
        {
            hwnd = ::CreateDialogIndirectParamA(instance, dialogTemplate, AfxGetSafeHwnd(parentWnd),
                                                &CDialog::AfxDlgProc, 0);
        }
        catch (CException* e)
        {
            // The creation call never returned a value, so hwnd is still null and the method
            // answers FALSE after the hook is removed.
            e->Delete();
            m_nModalResult = -1;
        }
        if (!hook.Unhook())
        {
            // The dialog failed before it could take the object.
            PostNcDestroy();
        }
    }
    // EndDialog from OnInitDialog: the dialog goes at once.
    if (hwnd != nullptr && !(m_nFlags & WF_CONTINUEMODAL))
    {
        ::DestroyWindow(hwnd);
        hwnd = nullptr;
    }
    return hwnd != nullptr;
}

BOOL CDialog::Create(LPCSTR templateName, CWnd* parentWnd)
{
    m_lpszTemplateName = templateName;
    // A help id set earlier, for instance by a constructor, is kept.
    if (IS_INTRESOURCE(templateName) && m_nIDHelp == 0)
    {
        m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(templateName));
    }
    // The module that holds the template is also the one passed on for the creation, which need
    // not be the default resource module.
    HINSTANCE instance = AfxFindResourceHandle(templateName, RT_DIALOG);
    LPCDLGTEMPLATE dialogTemplate = FindTemplate(instance, templateName);
    if (dialogTemplate == nullptr)
    {
        return FALSE;
    }
    if (parentWnd == nullptr)
    {
        parentWnd = AfxGetMainWnd();
    }
    m_pParentWnd = parentWnd;
    return CreateDlgIndirect(dialogTemplate, parentWnd, instance);
}

BOOL CDialog::Create(UINT idTemplate, CWnd* parentWnd)
{
    return Create(MAKEINTRESOURCE(idTemplate), parentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parentWnd, void* dialogInit)
{
    m_lpDialogInit = dialogInit;
    if (parentWnd == nullptr)
    {
        parentWnd = AfxGetMainWnd();
    }
    m_pParentWnd = parentWnd;
    // The null instance makes CreateDlgIndirect fall back to the default resource module.
    return CreateDlgIndirect(dialogTemplate, parentWnd, nullptr);
}

BOOL CDialog::CreateIndirect(HGLOBAL dialogTemplate, CWnd* parentWnd)
{
    return CreateIndirect(static_cast<LPCDLGTEMPLATE>(::LockResource(dialogTemplate)), parentWnd);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parentWnd, void* dialogInit)
{
    if (dialogTemplate == nullptr)
    {
        return FALSE;
    }
    // Only the pointer is kept, so the template must stay valid until DoModal is done with it.
    // DoModal uses it only when neither a template name nor a template handle is set.
    m_lpDialogTemplate = dialogTemplate;
    m_lpDialogInit = dialogInit;
    m_pParentWnd = parentWnd;
    return TRUE;
}

BOOL CDialog::InitModalIndirect(HGLOBAL dialogTemplate, CWnd* parentWnd)
{
    // The handle is locked later, in DoModal. A null handle is stored as well, but the FALSE
    // result reports it.
    m_hDialogTemplate = dialogTemplate;
    m_pParentWnd = parentWnd;
    return dialogTemplate != nullptr;
}

// Disables the application's modeless windows and finds the owner; m_hWndTop receives the window
// that PostModal has to enable again. Each call needs a matching PostModal, or those windows stay
// disabled.
HWND CDialog::PreModal()
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr)
    {
        app->EnableModeless(FALSE);
    }
    return CWnd::GetSafeOwner_(AfxGetSafeHwnd(m_pParentWnd), &m_hWndTop);
}

void CDialog::PostModal()
{
    // The window is gone by now, and dropping its handle lets the same object run DoModal again.
    Detach();
    // The top window may have been destroyed while the dialog ran, hence the IsWindow test.
    if (m_hWndTop != nullptr && ::IsWindow(m_hWndTop))
    {
        ::EnableWindow(m_hWndTop, TRUE);
    }
    m_hWndTop = nullptr;
    CWinApp* app = AfxGetApp();
    if (app != nullptr)
    {
        app->EnableModeless(TRUE);
    }
}

INT_PTR CDialog::DoModal()
{
    // A dialog that already has a window (made modeless) cannot run modal.
    if (m_hWnd != nullptr)
    {
        return -1;
    }
    // A template name wins over a handle, and a handle over a plain pointer.
    LPCDLGTEMPLATE dialogTemplate = m_lpDialogTemplate;
    HINSTANCE instance = AfxGetResourceHandle();
    if (m_lpszTemplateName != nullptr)
    {
        instance = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
        dialogTemplate = FindTemplate(instance, m_lpszTemplateName);
    }
    else if (m_hDialogTemplate != nullptr)
    {
        dialogTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(m_hDialogTemplate));
    }
    // Tested before PreModal, so this early return has no disabled windows to restore.
    if (dialogTemplate == nullptr)
    {
        return -1;
    }

    HWND owner = PreModal();
    m_nModalResult = -1;
    INT_PTR result = -1;
    try
    {
        // The filter and the hook live only in this block: both are gone before a handler below or
        // PostModal runs.
        mfc_internal::PreTranslateFilter filter;
        mfc_internal::CreationHook hook(this);
        // The dialog manager disables the owner, runs the loop (its message
        // filter hands each message to PreTranslateMessage first), and
        // gives back what EndDialog set; the window is gone when it returns.
        m_nFlags |= WF_MODALLOOP;
        result = ::DialogBoxIndirectParamA(instance, dialogTemplate, owner, &CDialog::AfxDlgProc, 0);
        m_nFlags &= ~WF_MODALLOOP;
        if (!hook.Unhook())
        {
            // The dialog failed before it could take the object.
            PostNcDestroy();
        }
    }
    catch (CException* e)
    {
        // An exception of the class library ends here and becomes -1; any other kind is passed on
        // once the windows are enabled again.
        e->Delete();
        result = -1;
    }
    catch (...)
    {
        m_nFlags &= ~WF_MODALLOOP;
        PostModal();
        throw;
    }
    // Needed for the CException path, which skipped the same step inside the try block.
    m_nFlags &= ~WF_MODALLOOP;
    // The value -1 can mean a missing template, a caught exception or an OnInitDialog that failed
    // to load its data.
    m_nModalResult = static_cast<int>(result);
    PostModal();
    return result;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // Runs before Default, so a derived class can prepare its state before OnInitDialog sees the
    // controls.
    PreInitDialog();
    // The dialog manager calls the dialog procedure, which runs
    // OnInitDialog.
    return Default();
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM)
{
    OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
    return Default();
}

void CDialog::OnSetFont(CFont*)
{
}

BOOL CDialog::OnInitDialog()
{
    // Moves member values into the controls. On failure a modal dialog closes and DoModal returns
    // -1.
    if (!UpdateData(FALSE))
    {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    // Moves the controls' values into the members before closing, so a caller that gets IDOK can
    // read them. OnCancel skips this and leaves the members as they were.
    if (!UpdateData(TRUE))
    {
        // The failing control has the focus and the user has been told.
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result)
{
    // A loop of the library's own (RunModalLoop) ends too.
    if (m_nFlags & WF_CONTINUEMODAL)
    {
        EndModalLoop(result);
    }
    ::EndDialog(m_hWnd, result);
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* wndCtrl)
{
    // The last argument 1 marks the first as a window handle; with 0, as in NextDlgCtrl and
    // PrevDlgCtrl, the first is a direction.
    if (wndCtrl != nullptr)
    {
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(wndCtrl->m_hWnd), 1);
    }
}

void CDialog::SetDefID(UINT id)
{
    ::SendMessageA(m_hWnd, DM_SETDEFID, id, 0);
}

DWORD CDialog::GetDefID() const
{
    // The low word is the id and the high word is DC_HASDEFID; the whole value is 0 when there is
    // no default button.
    return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT rect) const
{
    ::MapDialogRect(m_hWnd, rect);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (CWnd::PreTranslateMessage(msg))
    {
        return TRUE;
    }
    // Escape in a multi-line edit would be eaten by the edit: it still
    // cancels the dialog when the dialog can be cancelled.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_CANCEL) &&
        (::GetWindowLongA(msg->hwnd, GWL_STYLE) & ES_MULTILINE))
    {
        // The ES_MULTILINE bit means something else in other window classes, so the class must be
        // checked too. A name cut to 15 characters cannot become equal to "Edit".
        char className[16] = {};
        ::GetClassNameA(msg->hwnd, className, sizeof className);
        if (lstrcmpiA(className, "Edit") == 0)
        {
            HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
            // A dialog without a Cancel button can still be cancelled; a disabled one blocks this,
            // and the key goes on to PreTranslateInput.
            if (cancel == nullptr || ::IsWindowEnabled(cancel))
            {
                // Goes through the message map to OnCancel, just like a click on the button, so
                // overrides are respected.
                SendMessage(WM_COMMAND, IDCANCEL, 0);
                return TRUE;
            }
        }
    }
    return PreTranslateInput(msg);
}
