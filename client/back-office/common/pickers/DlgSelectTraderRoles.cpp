// The trade-role picker.
#include "common/pickers/DlgSelectTraderRoles.h"

#include "kit/RowvaneControl.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace
{
using namespace korrin::pickers;

// Offers the roles of a caller's map that the checker does not report as already held, and leaves
// the chosen role's id in m_result. Fill and Filter build the rows, with the role id itself as the
// datum, and the callbacks look each id up again through RoleOf. The map and the checker are kept
// as pointers, so both must outlive the dialog. Either may be null: no map gives no rows, and no
// checker means nothing is held back, coloured or refused.
constexpr std::array<_COLUMN_PARAM, 4> ROLE_COLUMNS = {{
    {0, 0, 30, 1},
    {1, 40530, 100, 1},
    {2, 2138, 150, 6},
    {3, 25417, 400, 6},
}};
constexpr unsigned TEXT_TITLE = 40552;

CDlgSelectTraderRoles* Self(LONG_PTR context)
{
    // The list's context is the dialog as the list dialog base passes it.
    auto* base = reinterpret_cast<CDlgObjectsList<Mivo::CInfoRolePerm>*>(context);
    // The integer must first become the same base pointer type it was made from; the static_cast
    // then applies any offset between base and dialog. Null stays null, which the callbacks test
    // for.
    return static_cast<CDlgSelectTraderRoles*>(base);
}
} // namespace

CDlgSelectTraderRoles::CDlgSelectTraderRoles(CGlobalInfo* globalInfo, const RolesMap* roles, TradeRoleChecker* checker)
    : CDlgObjectsList(globalInfo, &CellText, &CompareRows, ROLE_COLUMNS.data(), static_cast<int>(ROLE_COLUMNS.size())),
      m_roles(roles), m_checker(checker)
{
}

const Mivo::CInfoRolePerm* CDlgSelectTraderRoles::RoleOf(LONG_PTR datum) const
{
    // LONG_PTR can be wider than int. Without the range test a datum of 4294967297 would be cut to
    // 1 and find the wrong role.
    if (m_roles == nullptr || datum < INT32_MIN || datum > INT32_MAX)
        return nullptr;
    const auto found = m_roles->find(static_cast<int>(datum));
    return found != m_roles->end() ? &found->second : nullptr;
}

std::string CDlgSelectTraderRoles::Cell(const Mivo::CInfoRolePerm* role, int roleId, int column)
{
    if (role == nullptr)
        return {};
    switch (column)
    {
    case 1:
        return std::to_string(roleId);
    case 2:
        return role->Name;
    case 3:
        return role->Value;
    default:
        return {};
    }
}

int CALLBACK CDlgSelectTraderRoles::CellText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                             tagROWVANE_NUMBER* number)
{
    const CDlgSelectTraderRoles* self = Self(context);
    if (self == nullptr || buffer == nullptr || size <= 0)
        return 0;
    // An id missing from the map still gives a blank cell and a return of 1; only its number is
    // left unset.
    const Mivo::CInfoRolePerm* role = self->RoleOf(datum);
    const std::string text = Cell(role, static_cast<int>(datum), column);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    if (column == 1 && role != nullptr && number != nullptr)
        number->asInt64 = datum;
    return 1;
}

int CALLBACK CDlgSelectTraderRoles::CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int,
                                                const _SORTFIELD*)
{
    const CDlgSelectTraderRoles* self = Self(context);
    if (self == nullptr)
        return 0;
    const Mivo::CInfoRolePerm* a = self->RoleOf(first);
    if (a == nullptr)
        return -1;
    const Mivo::CInfoRolePerm* b = self->RoleOf(second);
    if (b == nullptr)
        return 1;
    // This compares bytes, so letter case counts: Zeta comes before alpha, as Z is 90 and a is 97.
    // Roles with equal names fall back to their ids.
    const int names = std::strcmp(a->Name.c_str(), b->Name.c_str());
    if (names != 0)
        return names < 0 ? -1 : 1;
    return Order(first, second);
}

std::string CDlgSelectTraderRoles::Title()
{
    return korrin::Text(TEXT_TITLE);
}

void CDlgSelectTraderRoles::Fill()
{
    Filter({});
}

void CDlgSelectTraderRoles::Filter(const std::string& text)
{
    CDlgObjectsList::Filter(text);
    if (!m_listReady)
        return;
    const std::string search = UpperText(text);
    if (m_roles != nullptr)
        for (const auto& [id, role] : *m_roles)
        {
            if (m_checker != nullptr && m_checker->HasRole(id))
                continue;
            // An empty search offers the role at once and skips the loop; otherwise the first of
            // the three cells that matches ends it.
            bool offered = search.empty();
            for (int column = 1; column <= 3 && !offered; ++column)
                offered = CellHolds(Cell(&role, id, column), search);
            if (!offered)
                continue;
            InsLineWithData(m_list, id);
            // A conflicting role stays in the list and is only coloured. The colour goes on after
            // the insert because it addresses the row by its id.
            if (m_checker != nullptr && m_checker->IsConflicting(id))
                SetPropertyWithData(m_list, id, -1, ROWVANE_P_TEXTCOLOR, CONFLICT_COLOUR);
        }
    if (GetNRows(m_list) > 1)
        SetSelection(m_list, korrin::wnd::DefaultIndexByCurrentRow(1, m_list), TRUE);
    SendMessageA(m_list, LIST_REFRESH, 0, 0);
    EnableControls();
}

int CDlgSelectTraderRoles::OnOK()
{
    const LONG_PTR datum = SelectedDatum();
    // A row without a role ends the choice with none.
    if (datum == ROWVANE_NO_DATA || datum == 0)
    {
        m_result = -1;
        return CResizableDlg::OnOK();
    }
    const int roleId = static_cast<int>(datum);
    // On refusal the base's OnOK is not reached and m_result keeps its value, so another role can
    // be picked.
    if (m_checker != nullptr && !m_checker->CanAddRole(m_hWnd, roleId))
        return 1;
    m_result = roleId;
    return CResizableDlg::OnOK();
}
