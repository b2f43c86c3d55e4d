// The trade-role picker of the user card: the platform's trade roles the
// user does not hold yet, those that conflict with the user's roles in grey,
// one chosen with "Select" once the card's checker accepts it.
// Modal, user-interface thread only; the role map and the checker outlive
// the dialog.
#pragma once

#include "common/pickers/DlgObjectsList.h"

#include "Domain/CInfoRolePerm.h"

#include <map>
#include <string>

// What the picker asks the card about the user's trade roles.
class TradeRoleChecker
{
public:
    // The user holds the role already.
    virtual bool HasRole(int roleId) const = 0;
    // The role conflicts with one the user holds.
    virtual bool IsConflicting(int roleId) const = 0;
    // Whether the role's rights merge into the user's; a refusal has been
    // shown to the person (over parent) when this answers false.
    virtual bool CanAddRole(HWND parent, int roleId) = 0;

protected:
    ~TradeRoleChecker() = default;
};

class CDlgSelectTraderRoles : public CDlgObjectsList<Mivo::CInfoRolePerm>
{
public:
    using RolesMap = std::map<int, Mivo::CInfoRolePerm>;
    // The text colour of a role that conflicts with the user's.
    static constexpr COLORREF CONFLICT_COLOUR = RGB(128, 128, 128);

    CDlgSelectTraderRoles(CGlobalInfo* globalInfo, const RolesMap* roles, TradeRoleChecker* checker);

    // After OK: the confirmed role, -1 when the chosen row carried none.
    int GetResult() const { return m_result; }

    int OnOK() override;
    void Fill() override;
    std::string Title() override;
    void Filter(const std::string& text) override;

private:
    const Mivo::CInfoRolePerm* RoleOf(LONG_PTR datum) const;
    static std::string Cell(const Mivo::CInfoRolePerm* role, int roleId, int column);
    static int CALLBACK CellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                 tagROWVANE_NUMBER* number);
    static int CALLBACK CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                    const _SORTFIELD* fields);

    const RolesMap* m_roles;
    TradeRoleChecker* m_checker;
    int m_result = -1;
};
