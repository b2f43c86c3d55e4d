// The edit panel of the module catalogs: one module of the client program
// with its permissions, whether the module is available and which of its
// permissions are granted. Modules are never created here (no insert mode);
// the catalog sends the record when Save runs. Threads: the window thread.
#pragma once

#include "common/panels/DlgMivoModulesIds.h"

#include "kit/DlgEditBase.h"

#include "velcore/catalog/DlgCatalog.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/records/ReferenceRecords.h"

#include <string>

namespace korrin::modules
{
// The name of a module type: 1905 "Mivo application", 3001 "Plugin", 1607
// "Component Mivo", any other "Unknown". The module catalogs' lists show the
// same.
std::string ModuleKindName(int moduleType);
} // namespace korrin::modules

class CDlgMivoModules : public CDlgCatalog, public DlgMivoModulesIds
{
public:
    CDlgMivoModules(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);
    // The list lets go of its callbacks while it still has a window.
    ~CDlgMivoModules() override;

    // The permission list first; a list that cannot be set up fails the
    // dialog.
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void OnDestroy() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    // The list's refill request (F5) shows the request's record again.
    int OnRowvaneNotify(HWND list, unsigned code, LPARAM record) override;

    bool SetInfo(const void* record, bool ask) override;
    void FillFieldsByInfo(const void* record) override;
    void GetInfoFromFields(void* record) override;
    bool IsInsertMode(const void*) override { return false; }
    void EnableControls(const void* record) override;
    // Values, permission counts and each permission's value; owners and
    // names are not compared.
    bool IsChanged(const void* first, const void* second) override;
    void ClearFields() override;
    int CheckInputFields(int) override { return 1; }
    using CDlgCatalog::EnableControls;

    HWND PermissionList() const { return m_list; }

    // The list's cell text (line datum: the permission identifier) and order.
    static int CALLBACK PermissionText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                       tagROWVANE_NUMBER* number);
    static int CALLBACK ComparePermissions(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                           const _SORTFIELD* fields);

private:
    const CInfoMivoModule* RequestRecord() const;
    void ReleaseList();

    HWND m_list = nullptr;
};
