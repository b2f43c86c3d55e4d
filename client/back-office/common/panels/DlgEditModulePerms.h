// The module rights of one user (dialog 211, modal): which modules of the
// client program the user may use and which of each module's permissions
// the user holds. Every module and permission has a global setting; here a
// line gets an own setting, enabled or disabled, or goes back to the global
// one. The state pictures of the permission list tell which: 1 global, 2
// own and disabled, 3 own and enabled; a click advances 1 -> 2 -> 3 -> 1.
// The user card opens it for the client modules and for the technological
// modules and, after OK, takes Result() as the user's own module settings.
// The caller's sets and user record outlive the dialog. Window thread only.
#pragma once

#include "common/panels/DlgEditModulePermsIds.h"

#include "velcore/dialogs/MivoResizableDialog.h"
#include "velcore/records/ReferenceRecords.h"

#include "Domain/CInfoUser.h"

#include <commctrl.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CDlgEditModulePerms : public MivoResizableDialog, public DlgEditModulePermsIds
{
public:
    static constexpr unsigned TEXT_CLIENT_MODULES = 25416;
    static constexpr unsigned TEXT_TECH_MODULES = 25424;
    static constexpr unsigned TEXT_COLUMN_TYPE = 25434;
    static constexpr unsigned TEXT_COLUMN_NAME = 25433;
    static constexpr unsigned TEXT_COLUMN_AVAILABLE = 25435;
    static constexpr unsigned TEXT_COLUMN_PERMISSION = 25422;
    static constexpr unsigned TEXT_YES = 50184;
    static constexpr unsigned TEXT_NO = 50185;
    static constexpr unsigned TEXT_PLUGIN_ENABLED = 3608;
    static constexpr unsigned TEXT_PERMISSIONS_ON = 2366;

    // The state pictures.
    static constexpr int STATE_GLOBAL = 1;
    static constexpr int STATE_OWN_DISABLED = 2;
    static constexpr int STATE_OWN_ENABLED = 3;
    static constexpr int OWNER_GLOBAL = -1;

    using Modules = std::set<CInfoMivoModule>;

    // working starts as the global set with each of the user's own modules
    // that the global set holds in place of its element.
    CDlgEditModulePerms(CGlobalInfo* globalInfo, const std::string& title, const CInfoMivoModule* preselected,
                        const Mivo::CInfoUser* user, const Modules* global, const Modules& own, bool readOnly,
                        CWnd* parent = nullptr);

    // After OK: the modules that carry an own setting; otherwise the
    // modules as edited.
    Modules Result() const;
    bool IsOkEnabled() const;

    // The picture of an owner and value (for a line of the permissions).
    static int StateOf(int owner, int value);

    int OnNotify(int id, NMHDR* header) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void EnableControls() override;

protected:
    BOOL OnInitDialog() override;
    void InitResizing() override;
    void OnOK() override;

private:
    using Key = std::pair<int, int>;
    static Key KeyOf(const CInfoMivoModule& module) { return {module.m_moduleId, module.m_moduleType}; }

    void FillModules();
    void ShowPerms();
    void UpdateAvailable(int line);
    std::string AvailableText(const CInfoMivoModule& module) const;
    // The module of the selected line of 3272 in working, null for none.
    CInfoMivoModule* SelectedModule();
    int SelectedLine() const;
    const CInfoMivoModule* GlobalOf(const CInfoMivoModule& module) const;
    void OnPermStateChanged(int line, int oldState, int newState);
    void SetAll(bool wholeList, int value);
    int UserId() const { return m_user != nullptr ? m_user->UserId : OWNER_GLOBAL; }
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }

    const Mivo::CInfoUser* m_user;
    const CInfoMivoModule* m_preselected;
    std::map<Key, CInfoMivoModule> m_working;
    std::vector<Key> m_rows;
    std::map<Key, CInfoMivoModule> m_initial;
    const Modules* m_global;
    int m_refilling = 0;
    std::string m_title;
    bool m_readOnly;
};
