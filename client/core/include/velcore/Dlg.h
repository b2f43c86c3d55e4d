// The dialog base of the client core: dialogs made from templates of the
// plug-in module that owns them, told their plug-in through its global info.
// The slot order is part of the contract with the plug-ins: never reorder.
#pragma once

#include "velcore/GlobalInfo.h"

#include <memory>
#include <string>

class CRectEx;

class VELCORE_API CDlg
{
public:
    CDlg(unsigned long templateId, CGlobalInfo* globalInfo);
    CDlg(const CDlg& other);
    CDlg& operator=(const CDlg& other);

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
    virtual LRESULT SetColorForEditControl(HWND window, unsigned message, WPARAM dc, LPARAM control);
    virtual LRESULT OnDrawItem(HWND window, unsigned message, WPARAM wparam, LPARAM lparam);
    virtual INT_PTR WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam);
    virtual void UpdateControls();

    HWND GetHwnd() const { return m_hWnd; }
    // The dialog that runs modally at the moment, or null.
    static CDlg* CurrModalDlg();

protected:
    HWND m_hWnd = nullptr;
    int m_modal = 1;
    std::shared_ptr<ZNT_FONT_SETTINGS> m_fonts;
    CGlobalInfo* m_globalInfo;
    HGDIOBJ m_gdiObject = nullptr;
    unsigned long m_templateId;

    static CDlg* m_pCurrModalDlg;
};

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
