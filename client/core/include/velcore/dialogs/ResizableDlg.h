// Dialogs whose controls follow the window when the user resizes it and
// which remember their placement ("WindowPlacement") and their lists' column
// widths in the application profile, one section per dialog: the settings
// path, by default "class " and the dialog's class name.
//
// CResizableDlg does this for the core's own dialog base; the layout work
// (anchors, grip, minimum size, placement text) is the layout kit's, done on
// a class-library window object attached to the dialog's window.
// User-interface thread only.
#pragma once

#include "velcore/dialogs/DlgSelect.h"
#include "velcore/helpers/ListHelpers.h"

#include <ResizableGrip.h>
#include <ResizableLayout.h>
#include <ResizableMinMax.h>
#include <ResizableState.h>

#include <string>

class VELCORE_API CResizableDlg : public CDlgSelect,
                                  public CResizableGrip,
                                  public CResizableLayout,
                                  public CResizableMinMax,
                                  public CResizableState,
                                  public MivoListState
{
public:
    CResizableDlg(unsigned long templateId, CGlobalInfo* globalInfo);
    CResizableDlg(const CResizableDlg&) = delete;
    CResizableDlg& operator=(const CResizableDlg&) = delete;
    ~CResizableDlg() override;

    int OnSize(unsigned type, int width, int height) override;
    void OnDestroy() override;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    INT_PTR WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam) override;

    // 39: derived dialogs add their anchors and call this base, which
    // switches saving on under the settings path.
    virtual void InitResizing();

    // Restores the placement kept in the section now (a value that is not
    // six numbers changes nothing; rectOnly applies position and size only)
    // and the column widths, and saves both when the dialog is destroyed.
    void EnableSaveRestore(const char* section, int rectOnly);
    // The settings path; "class <name>" of the dynamic class until a derived
    // dialog sets its own.
    std::string GetSettingsDefaultPath() override;

    void GetClientRect(RECT* rect);
    void GetWindowRect(RECT* rect);
    DWORD GetStyle();
    DWORD GetExStyle();
    // 0 when the style stays as it was; otherwise it is stored and, with
    // flags, the frame is told (SetWindowPos without move, size, z-order or
    // activation); 1.
    BOOL ModifyStyle(unsigned long remove, unsigned long add, unsigned flags);
    static BOOL ModifyStyle(HWND window, int index, unsigned long remove, unsigned long add, unsigned flags);

protected:
    CWnd* GetResizableWnd() const override;
    HWND GetResizableWnd() override;
    // The dialog frame becomes a sizing frame keeping its client size, and
    // the grip is made; false when the grip could not be.
    bool MakeResizable();

    std::string m_section;
    int m_saveRestore = 0;
    int m_rectOnly = 0;
    std::string m_settingsPath;
    mutable CWnd m_window;
    int m_layoutReady = 0;
};
