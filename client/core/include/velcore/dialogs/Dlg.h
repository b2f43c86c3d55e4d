// The dialog base of the client core: dialogs made from templates of the
// plug-in module that owns them, told their plug-in through its global info,
// with the plug-in's fonts. The slot order is part of the contract with the
// plug-ins: never reorder. User-interface thread only.
#pragma once

#include "velcore/plugin/GlobalInfo.h"
#include "velcore/plugin/PluginDescriptors.h"

#include <memory>
#include <string>

class CLockSplash;

// A window rectangle the dialogs and windows are moved to.
class CRectEx : public RECT
{
public:
    CRectEx() : RECT{0, 0, 0, 0} {}
    CRectEx(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    explicit CRectEx(const RECT& rect) : RECT(rect) {}
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
};

class VELCORE_API CDlg
{
public:
    CDlg(unsigned long templateId, CGlobalInfo* globalInfo);
    // Member by member, the window handle included; the GDI object stays
    // with the source so that it is deleted once.
    CDlg(const CDlg& other);
    CDlg& operator=(const CDlg& other);

    // 1-10
    virtual void EndDialog(unsigned result);
    virtual BOOL DestroyWindow();
    virtual INT_PTR DoModal(HWND parent);
    virtual HWND CreateDlg(HWND parent, int show);
    virtual int ReturnValue(int value);
    virtual void MoveWindow(CRectEx* rect, int repaint);
    virtual long GetData(void** data, int* size);
    virtual void OnConnectionEvent(int connected);
    virtual void SetFontSettings(const ZNT_FONT_SETTINGS& fonts);
    virtual unsigned long GetID();
    // 11-20
    virtual ~CDlg();
    virtual int OnClose();
    virtual void EnableControls();
    virtual int OnCancel();
    virtual int OnOK();
    virtual int OnCloseByButton();
    virtual int OnNotify(int id, NMHDR* header);
    virtual int OnSize(unsigned type, int width, int height);
    virtual int OnCommand(unsigned id, HWND control, unsigned code);
    virtual void OnDestroy();
    // 21-30
    virtual void OnNcDestroy();
    virtual int OnInitDialog(WPARAM wparam, LPARAM lparam);
    virtual int OnTimer(int id, TIMERPROC proc);
    virtual int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record);
    virtual int OnNextTabControl();
    virtual void VKOnRowAdd(int listId);
    virtual void VKOnRowDelete(int listId);
    virtual int ListVKey(unsigned short key, int listId);
    virtual int OnHelpInfo(HELPINFO* info);
    virtual LRESULT SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control);
    // 31-34
    virtual LRESULT SetColorForEditControl(HWND window, unsigned message, WPARAM dc, LPARAM control);
    virtual LRESULT OnDrawItem(HWND window, unsigned message, WPARAM wparam, LPARAM lparam);
    virtual INT_PTR WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam);
    virtual void UpdateControls();

    HWND GetHwnd() const { return m_hWnd; }
    // The dialog's child with the id; null without window or child.
    HWND GetDlgItem(int id);
    CGlobalInfo* GetGlobalInfo() const { return m_globalInfo; }
    const ZNT_FONT_SETTINGS& GetFontSet() const { return m_fonts; }

    // The dialog that runs modally at the moment, or null.
    static CDlg* CurrModalDlg();
    // The dialog procedure of every dialog of the family: the object is the
    // creation parameter of WM_INITDIALOG and then the window's user data.
    static INT_PTR CALLBACK WinProcDlgStatic(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

protected:
    // ------------------------------------------------------ control helpers
    BOOL EnableItem(int id, int enable);
    static BOOL EnableDlgItem(HWND dialog, int id, int enable);
    void FocusAndSelectText(int id);
    ULONG_PTR GetCtrlData(int id, const char* name);
    BOOL SetCtrlData(int id, ULONG_PTR value, const char* name);
    int GetDlgItemCheck(unsigned id);
    void SetDlgItemCheck(unsigned id, int check);
    UINT IsDlgButtonChecked(int id);
    static UINT IsDlgButtonChecked(HWND dialog, int id);
    int GetDlgItemTextLen(int id);
    static int GetDlgItemTextLen(HWND dialog, int id);
    UINT GetDlgItemTextA(int id, char* buffer, int size);
    UINT GetDlgItemTextA(int id, std::string* text);
    std::string GetDlgItemTextA(int id);
    std::string GetDlgItemTextA(HWND dialog, int id);
    void GetItemText(int id, std::string& text);
    UINT GetDlgItemInt(int id, BOOL* translated, int isSigned);
    BOOL SetDlgItemInt(int id, unsigned value, int isSigned);
    // The text as a number: trimmed, the first separator that is not the
    // C runtime locale's decimal point (',' when it is '.') read as one; true
    // only for a non-empty text read whole. The output is 0 on failure.
    bool GetDlgItemDouble(int id, double* value);
    bool GetDlgItemFloat(int id, float* value);
    // Six significant digits, '.' as the decimal point.
    BOOL SetDlgItemFloat(int id, const double& value);
    BOOL SetDlgItemTextA(int id, const std::string& text);
    BOOL SetDlgItemTextA(int id, const char* text);
    BOOL SetDlgItemTextA(HWND dialog, int id, const std::string& text);
    LRESULT SendDlgItemMessageA(int id, unsigned message, WPARAM wparam, LPARAM lparam);
    void SetNumberStyle(int id, int on);
    void SetUpperCaseStyle(int id, int on);
    void SetReadOnly(int id, int on);
    // Error box "Window's initialization error: <reason>".
    void ShowInitError(const std::string& reason);
    // Escape in an edit dialog: "Save changes in table "<table>"?" with
    // Yes (OnOK's answer), No (the base OnCancel) and Cancel (1, stays).
    int OnCancelByEsc(const std::string& table);

    HWND m_hWnd = nullptr;
    int m_modal = 1;
    ZNT_FONT_SETTINGS m_fonts;
    CGlobalInfo* m_globalInfo;
    HGDIOBJ m_gdiObject = nullptr;
    unsigned long m_templateId;

    static CDlg* m_pCurrModalDlg;

    // The template in the thread's language from the plug-in module, else
    // from the client core (which holds the templates of its own dialogs);
    // null when neither has it.
    const DLGTEMPLATE* FindTemplate() const;

private:
    UINT GetDlgItemTextA(HWND dialog, int id, std::string* text);
};

// Child-window enumeration: enables (enable != 0) or disables each window.
VELCORE_API BOOL CALLBACK EnumEnableControl(HWND window, LPARAM enable);
// The combo box's drop-down list shows `items` items.
VELCORE_API void SetDropDownHeight(HWND combo, int items);
// A multi-line edit shows its scroll bars only while the text needs them.
VELCORE_API void SetTuneScrollProc(HWND edit);

// A tool window a plug-in opens with ShowToolDlg; the base takes only tools
// that are also CDlg dialogs.
class VELCORE_API IDlgTool
{
public:
    virtual std::string GetTitle() = 0;
    virtual int GetPermId() = 0;

protected:
    ~IDlgTool() = default;
};
