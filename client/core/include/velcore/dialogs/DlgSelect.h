// A dialog that picks objects from a list control: the list's notices become
// the handlers below, and a lock disables the dialog and shows the lock
// splash over a window while a long request runs. The slot order continues
// the dialog base's and is part of the contract with the plug-ins.
#pragma once

#include "velcore/dialogs/Dlg.h"

#include <memory>

class VELCORE_API CDlgSelect : public CDlg
{
public:
    CDlgSelect(unsigned long templateId, CGlobalInfo* globalInfo);
    // Member by member; the copy gets a splash of its own (a splash belongs
    // to the windows it locks) and no GDI object.
    CDlgSelect(const CDlgSelect& other);
    CDlgSelect& operator=(const CDlgSelect& other);
    ~CDlgSelect() override;

    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;

    // 35-38
    // Row -1 does nothing; else the Edit button (50028, or 50029 when there
    // is no 50028) is pressed when it exists and is enabled.
    virtual void OnListDblClick(int row, int column);
    virtual void OnListContextMenu(int row, int column);
    virtual void OnListSelChange(int row, int column);
    virtual void OnListNeedRefill();

protected:
    // Disables every descendant of the dialog and shows the splash over
    // `over`; Unlock enables them again only while the plug-in is connected.
    void Lock(HWND over);
    void Unlock();

    std::unique_ptr<CLockSplash> m_lockSplash;
    HWND m_focusBeforeLock = nullptr;
};
