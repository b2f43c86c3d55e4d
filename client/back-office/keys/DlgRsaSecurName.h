// The row dialog of the logins for another authorization system (dialog 149,
// beside the list of CCatalogRsaSecurNameMivoModuleKind): it binds one login
// to one user. Its rows are indices of the process-wide logins store (the
// user id; -1 is the store's blank record of a login being added); the
// dialog writes the user, his name and the login into the stored record, and
// the catalog sends the request from there. "Use UID" makes the login the
// user's id. Window thread only.
#pragma once

#include "keys/DlgRsaSecurNameIds.h"
#include "velcore/catalog/DlgCatalog.h"

#include <string>

namespace korrin::keys
{
// The window's ids by their short names.
using enum DlgRsaSecurNameIds::Dialog;
using enum DlgRsaSecurNameIds::Control;

inline constexpr int kLoginLimit = 128;
inline constexpr unsigned TEXT_LOGINS_CATALOG = 50056; // "Logins for another authorization system"
inline constexpr unsigned TEXT_DUPLICATE_KEY = 50202;  // "There is more than one item in catalog ..."

// Registers the dialog as the logins catalog's row dialog.
void RegisterLoginPanel();

// What the dialog reads from its fields while the switch-record rule asks
// whether the shown login changed.
struct LoginFields
{
    int userId = -1;
    std::string userName;
    std::string login;
};
} // namespace korrin::keys

class CDlgRsaSecurName : public CDlgCatalog
{
public:
    CDlgRsaSecurName(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);
    ~CDlgRsaSecurName() override;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    // The row is a store index (see the catalog); ask runs the save-or-
    // discard rule over the login shown before.
    bool SetInfo(const void* row, bool ask) override;
    void FillFieldsByInfo(const void* row) override;
    // Into the stored record of the index; while the rule runs, into the
    // LoginFields it hands over.
    void GetInfoFromFields(void* row) override;
    bool IsInsertMode(const void* row) override;
    void EnableControls(const void* row) override;
    // first: the LoginFields read by the rule; second: the index shown.
    bool IsChanged(const void* first, const void* second) override;
    void ClearFields() override;
    int CheckInputFields(int show) override;
    int OnSave() override;
    using CDlgCatalog::EnableControls;

private:
    bool SwitchRecord(const void* row, bool ask);
    // While "Use UID" is checked, the login is the user id typed.
    void CopyUserIdToLogin();
    bool IsReadOnly(int id);
    bool IsConnected() const;

    bool m_switching = false;
};
