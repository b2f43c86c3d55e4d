// The trading firms (table "FIRMS"): an ordered list of firm codes that the
// server keeps in its options. A firm's identifier is its place in that
// order, 1 to n, so the map by identifier is the display order. An
// administrator with the edit right adds and removes firms and moves them,
// by the context menu or by dragging a row onto another one; a move is an
// "UpdateTable" whose key row carries {"UPDATE_FIRM", delta}, and its reply
// rotates the codes over the fixed identifiers as the server did.
// Window thread only; the sends are synchronous.
#pragma once

#include "kit/CatalogTemplate.h"
#include "kit/RowvaneControl.h"

#include "Domain/CInfoFirm.h"

#include <climits>

class CCatalogFirms : public TCatalogBase<Mivo::CInfoFirm, 69, 40600>
{
public:
    static constexpr const char* TABLE_NAME = Mivo::CInfoFirm::TABLE_NAME;
    static constexpr int PERM_ID = 128;
    static constexpr const char* KEY_UPDATE_FIRM = "UPDATE_FIRM";
    // The context menu's move commands and their texts.
    static constexpr int COMMAND_MOVE_TOP = 2400;
    static constexpr int COMMAND_MOVE_UP = 2401;
    static constexpr int COMMAND_MOVE_DOWN = 2402;
    static constexpr int COMMAND_MOVE_BOTTOM = 2403;
    static constexpr unsigned TEXT_MOVE_TOP = 40602;
    static constexpr unsigned TEXT_MOVE_UP = 40603;
    static constexpr unsigned TEXT_MOVE_DOWN = 40604;
    static constexpr unsigned TEXT_MOVE_BOTTOM = 40605;
    static constexpr unsigned TEXT_ADD = 50127;
    static constexpr unsigned TEXT_REMOVE = 50128;
    static constexpr unsigned TEXT_EXPORT = 50116;
    // The deltas the server reads as "to the first place" and "to the last".
    static constexpr int MOVE_TO_TOP = INT_MIN;
    static constexpr int MOVE_TO_BOTTOM = INT_MAX;
    // The drag cursors of the plug-in's resources.
    static constexpr int CURSOR_DROP_ALLOWED = 552;
    static constexpr int CURSOR_DROP_FORBIDDEN = 553;

    // With queryNow the first GetTable goes out at once, without waiting.
    CCatalogFirms(CGlobalInfo* globalInfo, bool queryNow);

    // Wires the list's drag and drop first (once, under the edit right).
    void Fill() override;
    // The firm panel, made once while there is a table window.
    CDlgCatalog* GetDlgEdit() override;
    void OnListContextMenu(int row, int column, int code) override;
    int ShowContextMenu(const void* row) override;
    // The synchronous modify; every "UpdateTable" carries the move delta.
    // A null object sends nothing.
    void SendAlert(const void* row) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    int GetColumnParams(_COLUMN_PARAM** columns) override;
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;
    int GetCatalogPermId() override { return PERM_ID; }
    bool IsEnableMenuItem(int command) override;

    // Sends the request object's record as moved by delta. The delta goes
    // back to 0 once the reply is applied or the send failed, so that a
    // later save from the panel moves nothing.
    void MoveFirm(int delta);

    int GetMoveDelta() const { return m_moveDelta; }
    bool IsDragAndDropWired() const { return m_dragAndDropWired; }
    DNDRowvaneControl& ListControl() { return m_listControl; }

protected:
    // The firm a list row carries, null for none, the empty row or a row
    // past the end.
    const Mivo::CInfoFirm* RowFirm(int row) const;
    // A row that can be dragged or dropped on: a stored firm.
    bool IsMovableRow(int row) const;
    void WireDragAndDrop();
    void OnDrop(int source, int target);
    // The move commands need a connection, the edit right and a stored
    // firm selected that is not already at the end the command goes to.
    bool IsMoveEnabled(int command) const;

    int m_moveDelta = 0;
    bool m_dragAndDropWired = false;
    DNDRowvaneControl m_listControl;
};
