// The resizable dialog base of plug-in dialogs written on the class
// library: the layout kit's resizable dialog that also keeps its lists'
// column widths, restores its placement from the settings path ("class " and
// its class name by default) and routes commands, notices and list keys to
// the handlers below. User-interface thread only.
#pragma once

#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/GlobalInfo.h"

#include <ResizableDialog.h>

#include <string>

class VELCORE_API MivoResizableDialog : public CResizableDialog, public MivoListState
{
    DECLARE_DYNAMIC(MivoResizableDialog)

public:
    explicit MivoResizableDialog(CGlobalInfo* globalInfo);
    // The dialog of the template in the resource module.
    MivoResizableDialog(UINT templateId, CGlobalInfo* globalInfo, CWnd* parent = nullptr);
    ~MivoResizableDialog() override;

    using CResizableDialog::OnCommand;
    using CResizableDialog::OnNotify;

    // Appended after the kit's operations, in this order.
    virtual int OnNotify(int id, NMHDR* header);
    // Code 0: id 1 runs OnOK, id 2 OnCancel, then EnableControls; answers
    // whether one ran.
    virtual int OnCommand(unsigned id, HWND control, unsigned code);
    // The list's notices: Insert and Delete keys reach VKOnRowAdd and
    // VKOnRowDelete with the list's id (1); a double click on a data row's
    // first column of a list that asks for it becomes a click there.
    virtual int OnRowvaneNotify(unsigned code, long record);
    virtual void EnableControls();
    virtual void VKOnRowAdd(int listId);
    virtual void VKOnRowDelete(int listId);
    // Switches saving on under the settings path and restores the column
    // widths; derived dialogs add their anchors and call this base.
    virtual void InitResizing();

    BOOL EnableItem(int id, int enable);
    HWND GetHwnd();
    std::string GetSettingsDefaultPath() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) override;
    void DoDataExchange(CDataExchange* exchange) override;
    using CResizableDialog::GetResizableWnd;
    HWND GetResizableWnd() override;

    afx_msg void OnDestroy();
    afx_msg LRESULT OnRowvaneMessage(WPARAM wparam, LPARAM lparam);
    DECLARE_MESSAGE_MAP()

    CGlobalInfo* m_globalInfo;
    std::string m_settingsPath;
};
