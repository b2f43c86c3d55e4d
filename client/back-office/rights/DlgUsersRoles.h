// The edit panel of the administrative roles (dialog 210): the role's name
// and three pages under a tab strip: its users (3630), its administrator
// rights per module and right (3631) and the security classes its users
// may have rights on (3632). The rights are edited through the roles
// catalog's model (a model of its own when the owner is another catalog);
// the panel hears of every change through two delegates it subscribes.
//
// Users with trading rights: Yes at question 40300 adds the user and marks
// it; the trading rights of the marked users still in the role are reset
// one by one only when the role is saved, after the fields passed their
// check. Removing the user again, Cancel or a discarded switch reset
// nobody. A reset the server refuses stops the save (the role stays as
// edited).
// Window thread only.
#pragma once

#include "rights/DlgUsersRolesIds.h"
#include "rights/UserRolesModel.h"

#include "velcore/catalog/DlgCatalog.h"
#include "velcore/records/ReferenceRecords.h"
#include "velcore/records/RoleRecords.h"

#include <rowvane.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CCatalogUsersRoles;

class CDlgUsersRoles : public CDlgCatalog, public DlgUsersRolesIds
{
public:
    static constexpr int NAME_LIMIT = 128;
    static constexpr int CLASS_SCOPE_NONE = -2;
    static constexpr int CLASS_SCOPE_ALL = -1;
    static constexpr int CLASS_SCOPE_LISTED = 0;
    // The rights list's check columns.
    static constexpr int COLUMN_ACCESS = 3;
    static constexpr int COLUMN_MODIFICATION = 4;

    static constexpr unsigned TEXT_ASK_TRADE_RIGHTS = 40300;
    static constexpr unsigned TEXT_ATTENTION = 50125;
    static constexpr unsigned TEXT_ERROR = 50130;
    static constexpr unsigned TEXT_NOT_DEFINED = 50148;
    static constexpr unsigned TEXT_INCORRECT = 50164;
    static constexpr unsigned TEXT_SAME_NAME = 25438;
    static constexpr unsigned TEXT_NO_ENABLED_RIGHTS = 334;

    CDlgUsersRoles(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);
    CDlgUsersRoles(const CDlgUsersRoles&) = delete;
    CDlgUsersRoles& operator=(const CDlgUsersRoles&) = delete;
    ~CDlgUsersRoles() override;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void OnDestroy() override;
    void SetFontSettings(const ZNT_FONT_SETTINGS& fonts) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnNotify(int id, NMHDR* header) override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    void VKOnRowAdd(int listId) override { OnInsertKey(listId); }
    void VKOnRowDelete(int listId) override { OnDeleteKey(listId); }

    bool SetInfo(const void* row, bool ask) override;
    void FillFieldsByInfo(const void* row) override;
    void GetInfoFromFields(void* row) override;
    bool IsInsertMode(const void* row) override;
    using CDlgCatalog::EnableControls;
    void EnableControls(const void* row) override;
    void EnableControls() override { EnableControls(CurrentRow()); }
    bool IsChanged(const void* first, const void* second) override;
    void ClearFields() override;
    int CheckInputFields(int show) override;
    // The record stays shown when the save fails.
    int OnSave() override;
    // Resets the trading rights of the marked users; throws the
    // already-reported error when the server refuses one.
    void BeforSave() override;

    void OnInsertKey(int listId);
    void OnDeleteKey(int listId);

    UserRolesModel& Model() { return *m_model; }
    const std::set<int>& Users() const { return m_users; }
    const std::set<int>& MarkedForReset() const { return m_resetOnSave; }
    int SelectedModule() const { return m_selectedModule; }
    const RolePermMap& ModuleRights() const { return m_moduleRights; }
    std::vector<int> CheckedClasses() const;
    HWND PageWindow(int index) const { return index >= 0 && index < 3 ? m_pages[index] : nullptr; }
    // The same lookup the page controls need: the dialog's own items, then
    // those of its pages.
    HWND Control(int id) const;

protected:
    // What a user selection and the two trading-rights calls do; the user
    // selection dialog and the server by default.
    virtual bool ChooseUser(int preselected, int& chosen);
    // The server's answer to CHECK_TRADE_RIGHTS: below 0 an error.
    virtual int CheckTradeRights(int userId);
    // The server's answer to RESET_TRADE_RIGHTS: 0 or below a refusal.
    virtual int ResetTradeRights(int userId);
    // Whether the plug-in's user store holds the user.
    virtual bool IsKnownUser(int userId) const;

private:
    void AddUser();
    void RemoveSelectedUser();
    void FillUsers();
    void LoadClasses(const CInfoUsersRole& role);
    void CheckClasses(const std::vector<int>& classIds);
    void OnClassCheckChanged(LONG_PTR classId, bool checked);
    void FollowClassBoxes();
    void RefreshModulesAndRights();
    void OnRightsChanged(UserPerm* perm);
    void ListRights();
    void ShowPage(int index);
    bool IsChecked(int id) const;
    void SetRadio(int id);
    const CInfoUsersRole* ShownRole() const { return static_cast<const CInfoUsersRole*>(CurrentRow()); }
    CCatalogUsersRoles* RolesCatalog() const;
    std::string UserName(int userId) const;

    static INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
    static int CALLBACK UserText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                 tagROWVANE_NUMBER* number);
    static int CALLBACK ClassText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                  tagROWVANE_NUMBER* number);
    static int CALLBACK RightText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                  tagROWVANE_NUMBER* number);
    static int CALLBACK CompareUsers(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                     const _SORTFIELD* fields);
    static int CALLBACK CompareClasses(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                       const _SORTFIELD* fields);
    static int CALLBACK CompareRights(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                      const _SORTFIELD* fields);

    std::set<int> m_users;
    std::map<int, CInfoSecClass> m_classes;
    std::set<int> m_checkedClasses;
    HWND m_tabs = nullptr;
    HWND m_pages[3] = {nullptr, nullptr, nullptr};
    HWND m_usersList = nullptr;
    HWND m_classesList = nullptr;
    HWND m_modulesList = nullptr;
    HWND m_rightsList = nullptr;
    UserRolesModel* m_model = nullptr;
    UserRolesModel m_ownModel;
    UserRolesModel::DelegateSlot m_reloadDelegate;
    UserRolesModel::DelegateSlot m_changeDelegate;
    bool m_ready = false;
    RolePermMap m_moduleRights;
    int m_selectedModule = 0;
    bool m_listsReady = false;
    // Users added after Yes at question 40300.
    std::set<int> m_resetOnSave;
};
