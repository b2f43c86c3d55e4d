// The edit dialog of one row of a catalog: it shows the row of its request
// object in its fields, reads them back on Save and hands the row to its
// catalog, which sends it to the server; Cancel-changes shows the row again.
// Its controls follow the connection and the administrator's rights. The
// plug-ins derive one dialog per catalog and supply how a row is shown and
// read. CDlgEditNull is the dialog of a catalog without an edit form. The
// slot order continues the dialog base's and is part of the contract with
// the plug-ins: never reorder. User-interface thread only.
#pragma once

#include "velcore/catalog/DlgCatalogIds.h"
#include "velcore/dialogs/Dlg.h"

#include <map>
#include <string>

class CCatalog;

// Which field message ShowMessageError builds.
enum DLG_MSG_TYPE : int
{
    DLG_MSG_VALUE_USED = 0,     // "Value of field ... is incorrect. The entry ... already exists."
    DLG_MSG_VALUE_REQUIRED = 1, // "Specify the required parameter to fill ..."
};

class VELCORE_API CDlgCatalog : public CDlg
{
public:
    // The request object holds the row being edited; neither it nor the
    // catalog is owned.
    CDlgCatalog(CCatalog* catalog, IRequestInfo* request, unsigned long templateId, CGlobalInfo* globalInfo);
    CDlgCatalog(const CDlgCatalog& other) = default;
    CDlgCatalog& operator=(const CDlgCatalog& other) = default;
    ~CDlgCatalog() override;

    // A disconnection disables Save and Cancel-changes; a connection enables
    // as the current row allows.
    void OnConnectionEvent(int connected) override;
    // Cancel-changes: the catalog is told, the fields show the row again and
    // the dialog stays open.
    int OnCancel() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void OnDestroy() override;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;

    using CDlg::EnableControls;

    // 35-48
    // Shows the row (null: none); false when unsaved changes are kept.
    virtual bool SetInfo(const void* row, bool ask) = 0;
    virtual void OnCatalogUpdated(_CATALOG_TYPE type, const void* row);
    virtual void UpdateData(int value);
    virtual void FillFieldsByInfo(const void* row) = 0;
    virtual void GetInfoFromFields(void* row) = 0;
    virtual bool IsInsertMode(const void* row) = 0;
    // The controls by connection, row and rights; the title with them.
    virtual void EnableControls(const void* row);
    virtual bool IsChanged(const void* first, const void* second) = 0;
    virtual void ClearFields();
    // 0 refuses the save (the dialog reports which field itself).
    virtual int CheckInputFields(int show);
    // Reads the fields into the row and hands a copy of it to the catalog;
    // the dialog then holds no row until the catalog gives it one again.
    virtual int OnSave();
    virtual void BeforSave();
    virtual void AfterSave();
    // "Edit (<catalog>)" or "View (<catalog>)" to the host's window title.
    virtual void UpdateTitle(const bool& editable);

    IRequestInfo* GetReqInfo() const { return m_request; }
    CCatalog* GetCatalog() const { return m_catalog; }
    // Enables (SetEnableWindow) or, with disable set, disables a control.
    BOOL SetEnableWindow(unsigned id, int enable) { return EnableItem(static_cast<int>(id), enable); }
    BOOL SetDisableWindow(unsigned id, int disable) { return EnableItem(static_cast<int>(id), disable ? 0 : 1); }

protected:
    // The row of the request object, null without one.
    const void* CurrentRow() const;
    void EnableControlsForCurrentData();
    // Every descendant of window, depth first.
    static void EnableWindow_WithChildren(HWND window, int enable);
    // A message box with the caption text, then the focus on the control.
    int GetMSGBox(unsigned captionId, unsigned type, unsigned focusId, const std::string& text);
    // The field message of the type, with the label control's text; shown
    // (error icon) when show is set; returned either way.
    std::string ShowMessageError(int show, unsigned focusId, unsigned labelId, DLG_MSG_TYPE type);
    // A balloon tip over the control with the text of the plug-in's string
    // table; null when there is no such control or text.
    HWND CreateToolTip(int controlId, unsigned textId);

    CCatalog* m_catalog;
    int m_enabledOnce = 0;
    IRequestInfo* m_request;
    std::map<unsigned, std::string> m_tooltipTexts;
};

// The edit dialog of a catalog without an edit form: an empty child window
// that edits nothing and keeps the title.
class VELCORE_API CDlgEditNull : public CDlgCatalog
{
public:
    CDlgEditNull(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    bool SetInfo(const void* row, bool ask) override;
    void OnCatalogUpdated(_CATALOG_TYPE type, const void* row) override;
    void UpdateData(int value) override;
    void FillFieldsByInfo(const void* row) override;
    void GetInfoFromFields(void* row) override;
    bool IsInsertMode(const void* row) override;
    void EnableControls(const void* row) override;
    bool IsChanged(const void* first, const void* second) override;
    void ClearFields() override;
    int CheckInputFields(int show) override;
    void BeforSave() override;
    void AfterSave() override;
};
