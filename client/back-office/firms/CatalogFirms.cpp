/*
 * Keeps the list of firm codes on screen and turns menu choices and row drags into requests to the
 * server. A menu move and a drop on another row both put the firm into m_request and end in
 * MoveFirm, which parks the delta in m_moveDelta and sends through SendAlert. The reply reaches
 * OnModifyReply inside that send, while the delta is still set, and there the codes change places
 * in m_objects. The firm panel works on the same m_request, so a move has to store its own firm
 * there before it sends.
 */
#include "firms/CatalogFirms.h"

#include "firms/DlgFirms.h"
#include "common/Vocabulary.h"

#include "velcore/rights/MyRolePerms.h"

#include <cstdio>
#include <iterator>
#include <utility>

namespace
{
// Not const, because GetColumnParams hands out a plain pointer to it. GetCellData writes text for
// column 1 only; column 0 gets an empty buffer.
_COLUMN_PARAM g_columns[] = {{0, 0, 30, LDT_INT32}, {1, CDlgFirms::TEXT_CODE_LABEL, 200, LDT_TEXT3}};

// The context menu: command and text; 0 is a separator.
using korrin::catalog::MenuRow;
constexpr MenuRow MENU_ROWS[] = {
    {CATALOG_COMMAND_ADD, CCatalogFirms::TEXT_ADD},
    {CATALOG_COMMAND_DELETE, CCatalogFirms::TEXT_REMOVE},
    {0, 0},
    {CCatalogFirms::COMMAND_MOVE_TOP, CCatalogFirms::TEXT_MOVE_TOP},
    {CCatalogFirms::COMMAND_MOVE_UP, CCatalogFirms::TEXT_MOVE_UP},
    {CCatalogFirms::COMMAND_MOVE_DOWN, CCatalogFirms::TEXT_MOVE_DOWN},
    {CCatalogFirms::COMMAND_MOVE_BOTTOM, CCatalogFirms::TEXT_MOVE_BOTTOM},
    {0, 0},
    {CATALOG_COMMAND_EXPORT, CCatalogFirms::TEXT_EXPORT},
};

// The delta of a move command, 0 for any other command.
int MoveDeltaOf(int command)
{
    switch (command)
    {
    case CCatalogFirms::COMMAND_MOVE_TOP:
        return CCatalogFirms::MOVE_TO_TOP;
    case CCatalogFirms::COMMAND_MOVE_UP:
        return -1;
    case CCatalogFirms::COMMAND_MOVE_DOWN:
        return 1;
    case CCatalogFirms::COMMAND_MOVE_BOTTOM:
        return CCatalogFirms::MOVE_TO_BOTTOM;
    default:
        return 0;
    }
}

// Relies on the four move commands being consecutive, 2400 to 2403. A further move command has to
// fall inside that range and get its own case in MoveDeltaOf, or it would be sent with delta 0.
bool IsMoveCommand(int command)
{
    return command >= CCatalogFirms::COMMAND_MOVE_TOP && command <= CCatalogFirms::COMMAND_MOVE_BOTTOM;
}

CAlert Pair(const char* name, int value)
{
    CAlert pair;
    pair << name << value;
    return pair;
}
} // namespace

CCatalogFirms::CCatalogFirms(CGlobalInfo* globalInfo, bool queryNow)
    : TCatalogBase(globalInfo, CATALOG_TYPE, nullptr, queryNow, false),
      m_listControl(korrin::PluginModule(), CURSOR_DROP_ALLOWED, CURSOR_DROP_FORBIDDEN)
{
}

void CCatalogFirms::Fill()
{
    WireDragAndDrop();
    TCatalogBase::Fill();
}

// The panel gets the catalog's own m_request, so both read and write one request object. Without a
// list window nothing is made and the caller gets null.
CDlgCatalog* CCatalogFirms::GetDlgEdit()
{
    if (!ListWindow())
        return nullptr;
    if (!m_dlgEdit)
        m_dlgEdit = new CDlgFirms(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}

const Mivo::CInfoFirm* CCatalogFirms::RowFirm(int row) const
{
    HWND list = ListWindow();
    if (!list || row < 0 || row >= GetNRows(list))
        return nullptr;
    // The row's user data is the object pointer itself; 0 and -1 both mean that the row carries
    // none and must be ruled out before the cast.
    const LONG_PTR datum = GetUserDataByCurrentRow(list, row);
    if (datum == 0 || datum == -1)
        return nullptr;
    const auto* firm = reinterpret_cast<const Mivo::CInfoFirm*>(datum);
    return IsEmptyRow(firm) ? nullptr : firm;
}

// A unique key of -1 belongs to a firm that has no place in the order, so there is nothing to move
// it from or to.
bool CCatalogFirms::IsMovableRow(int row) const
{
    const Mivo::CInfoFirm* firm = RowFirm(row);
    return firm != nullptr && firm->GetUniqueKey() != -1;
}

void CCatalogFirms::WireDragAndDrop()
{
    // Fill calls this each time. The flag is set only after Attach succeeded, so a call that found
    // no edit right or could not attach leaves the next Fill free to try again, and a wired list
    // is not wired twice.
    if (m_dragAndDropWired || !MyRolePerms::Instance().CanEdit(PERM_ID, false))
        return;
    if (!m_listControl.Attach(m_wndTable))
        return;
    m_dragAndDropWired = true;
    m_listControl.SetDragTest([this](int row) { return IsMovableRow(row); });
    m_listControl.SetDropTest([this](int row) { return IsMovableRow(row); });
    m_listControl.SetDropHandler([this](int source, int target) { OnDrop(source, target); });
}

void CCatalogFirms::OnDrop(int source, int target)
{
    if (source == -1 || target == -1)
        return;
    const Mivo::CInfoFirm* firm = RowFirm(source);
    if (firm == nullptr)
        return;
    if (source == target)
    {
        // Dropped where it was picked up: no move, but the panel shows the
        // firm when it is not the one it holds.
        const auto* held = m_request ? static_cast<const IDomain*>(m_request->GetData()) : nullptr;
        const auto* heldFirm = dynamic_cast<const Mivo::CInfoFirm*>(held);
        if (heldFirm == nullptr || korrin::wnd::CompareNoCase(firm->FirmName, heldFirm->FirmName) != 0)
            if (CDlgCatalog* panel = GetDlgEdit())
                panel->SetInfo(firm, true);
        return;
    }
    if (m_request)
        m_request->SetData(static_cast<const IDomain*>(firm));
    // Rows follow the order of places, so the row distance is the delta: row 2 dropped on row 5
    // gives 3, row 5 dropped on row 2 gives -3. The firm takes the target's place and the rows
    // between shift by one.
    MoveFirm(target - source);
}

// The delta must be set before the send, since SendAlert writes it into the key row and
// OnModifyReply reads it again for the reply.
void CCatalogFirms::MoveFirm(int delta)
{
    m_moveDelta = delta;
    if (m_request)
    {
        m_request->SetFunction(korrin::catalog::FUNCTION_UPDATE);
        // The request object holds an IDomain*; SendAlert takes the firm.
        SendAlert(dynamic_cast<const Mivo::CInfoFirm*>(static_cast<const IDomain*>(m_request->GetData())));
    }
    // The reply (if any) has been applied inside the synchronous send.
    m_moveDelta = 0;
}

void CCatalogFirms::OnListContextMenu(int row, int, int code)
{
    if (code != 2 || row == 0 || !m_wndTable)
        return;
    // The row under the menu becomes the selection first, because IsMoveEnabled and the move below
    // both judge the selected object, not the row number.
    const void* object = m_wndTable->GetObjectA(row);
    if (object && object != SelectedObject())
        m_wndTable->SetSelectedObject(object, 0);
    // While a new firm is being typed the menu would act on the empty row.
    if (m_wndTable->IsObjectInTable(m_emptyRow))
        return;
    const int command = ShowContextMenu(object);
    if (IsMoveCommand(command))
    {
        // The server finds the firm by its code: the request object must
        // hold the firm the menu was opened on, not the last one edited.
        const auto* selected = static_cast<const Mivo::CInfoFirm*>(SelectedObject());
        if (selected == nullptr || IsEmptyRow(selected) || !m_request)
            return;
        m_request->SetData(static_cast<const IDomain*>(selected));
        MoveFirm(MoveDeltaOf(command));
        return;
    }
    switch (command)
    {
    case CATALOG_COMMAND_ADD:
        OnRowAdd();
        break;
    case CATALOG_COMMAND_DELETE:
        OnRowDelete(row);
        break;
    case CATALOG_COMMAND_EXPORT:
        OnExport();
        break;
    default:
        break;
    }
}

int CCatalogFirms::ShowContextMenu(const void*)
{
    HWND list = ListWindow();
    if (!list)
        return 0;
    korrin::wnd::ResourceHandleScope resources;
    return korrin::catalog::TrackContextMenu(list, MENU_ROWS,
                                             [this](int command) { return IsEnableMenuItem(command); });
}

// The request's function must be set beforehand, as it decides the shape of the alert. An update
// gets a key row with the current delta, for example UPDATE_FIRM with -1 for one place up, or 0
// outside a move; other functions go without a key row.
void CCatalogFirms::SendAlert(const void* row)
{
    if (row == nullptr || !m_globalInfo || !m_request)
        return;
    const auto* firm = static_cast<const Mivo::CInfoFirm*>(row);
    const std::string database = m_globalInfo->GetDataBaseName();
    const std::string function = m_request->GetFunction();
    CDomainRequestInfo request(CATALOG_TYPE, database, function, TABLE_NAME, Sender());
    CAlert newRow;
    CToAlertDomainVisitor writer(&newRow);
    firm->Accept(&writer);
    CAlert keyRow;
    const bool update = function == korrin::catalog::FUNCTION_UPDATE;
    if (update)
        keyRow << Pair(KEY_UPDATE_FIRM, m_moveDelta);
    const CAlert alert = korrin::catalog::BuildModifyAlert(database, function, request.GetRequestID(), TABLE_NAME,
                                                           newRow, update ? &keyRow : nullptr);
    request.SetData(static_cast<const IDomain*>(firm));
    korrin::catalog::SendModifyRequest(m_globalInfo, request, alert, true, &m_lastSendResult);
}

// Inserts get their number here and then take the template's path, as do all functions other than
// an update. An update is applied here, unless its firm is no longer in the map.
void CCatalogFirms::OnModifyReply(const IRequestInfo* reply)
{
    if (reply == nullptr)
        return;
    const std::string function = reply->GetFunction();
    if (function == korrin::catalog::FUNCTION_INSERT)
    {
        // The server answers no identifier: a new firm goes to the end.
        const int next = m_objects.empty() ? 1 : m_objects.rbegin()->first + 1;
        // The reply is the registered request the plug-in hands over; the
        // template reads the number from it.
        const_cast<IRequestInfo*>(reply)->SetNewRowID(next);
        TCatalogBase::OnModifyReply(reply);
        return;
    }
    if (function != korrin::catalog::FUNCTION_UPDATE)
    {
        TCatalogBase::OnModifyReply(reply);
        return;
    }
    const auto* moved = dynamic_cast<const Mivo::CInfoFirm*>(static_cast<IDomain*>(reply->GetData()));
    if (moved == nullptr)
        return;
    // The key is the firm's place before the move, so the search finds the starting point of the
    // exchanges below. With delta 0 neither loop runs and the row stays where it is.
    auto at = m_objects.find(moved->GetUniqueKey());
    if (at == m_objects.end())
    {
        TCatalogBase::OnModifyReply(reply);
        return;
    }
    // The identifiers are places: the codes move over them, one neighbour
    // exchange per step, as the server moved the code in its list.
    if (m_moveDelta > 0)
    {
        // With A, B, C, D at 1 to 4, moving A by 2 gives B, A, C, D and then B, C, A, D, and the
        // iterator ends at 3. MOVE_TO_BOTTOM needs no case of its own: the loop stops at the last
        // entry.
        for (long steps = 0; steps < m_moveDelta; ++steps)
        {
            auto next = std::next(at);
            if (next == m_objects.end())
                break;
            std::swap(at->second.FirmName, next->second.FirmName);
            at = next;
        }
    }
    else if (m_moveDelta < 0)
    {
        // Widened before the sign changes, because MOVE_TO_TOP is INT_MIN and its negative does
        // not fit an int. The loop then stops at the first entry.
        const long long steps = -static_cast<long long>(m_moveDelta);
        for (long long step = 0; step < steps && at != m_objects.begin(); ++step)
        {
            auto previous = std::prev(at);
            std::swap(at->second.FirmName, previous->second.FirmName);
            at = previous;
        }
    }
    // Every row between the old and the new place shows another code now.
    if (HWND list = ListWindow())
        InvalidateRect(list, nullptr, TRUE);
    // The iterator has followed the code, so this passes the entry at the new place, not the one
    // named in the reply.
    AfterUpdateInfo(reply, &at->second);
}

int CCatalogFirms::GetColumnParams(_COLUMN_PARAM** columns)
{
    if (columns == nullptr)
        return 0;
    *columns = g_columns;
    return static_cast<int>(sizeof g_columns / sizeof g_columns[0]);
}

// Column and sort field are ignored: the list stays in the order of places, which the row
// arithmetic in OnDrop and the end tests in IsMoveEnabled depend on.
int CCatalogFirms::CompareRows(long first, long second, int, _SORTFIELD*)
{
    return korrin::catalog::CompareByUniqueKey<Mivo::CInfoFirm>(first, second);
}

double CCatalogFirms::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    // Cleared before the tests, so every early return leaves an empty cell, also for a firm not
    // yet stored. A code longer than the buffer is cut: with size 4, "ABCDE" shows as "ABC".
    korrin::catalog::ClearCell(buffer, size);
    const auto* firm = static_cast<const Mivo::CInfoFirm*>(row);
    if (firm == nullptr || columnId != 1 || !firm->IsPermanent() || buffer == nullptr || size == 0)
        return 0;
    std::snprintf(buffer, size, "%s", firm->FirmName.c_str());
    return 0;
}

bool CCatalogFirms::IsMoveEnabled(int command) const
{
    if (!m_globalInfo || !m_globalInfo->Connected() || !MyRolePerms::Instance().CanEdit(PERM_ID, false))
        return false;
    const void* selected = SelectedObject();
    if (selected == nullptr || IsEmptyRow(selected))
        return false;
    HWND list = ListWindow();
    if (!list)
        return false;
    // Row 0 is not a firm row, so the first firm is at row 1 and the last at GetNRows - 1. With a
    // single firm both tests meet the same object and all four moves are disabled.
    if (command == COMMAND_MOVE_TOP || command == COMMAND_MOVE_UP)
        return selected != m_wndTable->GetObjectA(1);
    return selected != m_wndTable->GetObjectA(GetNRows(list) - 1);
}

bool CCatalogFirms::IsEnableMenuItem(int command)
{
    if (IsMoveCommand(command))
        return IsMoveEnabled(command);
    return CCatalog::IsEnableMenuItem(command);
}
