// Command routing over the message map chain.
#include "afxwin.h"

// Gives the class its run-time type information, with CObject as the base.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    // The root of the chain: a table with only the terminator, whose null pfn stops
    // AfxFindMessageEntry, and a map without a base getter, which stops the walk in OnCmdMsg.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

// Returns the first entry that fits, so order within a table matters where ranges overlap. nID and
// nLastID are both included. The table must end with a null pfn, since no length is passed.
const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* entries, UINT message, UINT code, UINT id)
{
    for (const AFX_MSGMAP_ENTRY* entry = entries; entry->pfn != nullptr; ++entry)
    {
        if (entry->nMessage == message && entry->nCode == code && id >= entry->nID && id <= entry->nLastID)
        {
            return entry;
        }
    }
    return nullptr;
}

// Walks from the object's own map towards the root and uses the first match, so a derived class's
// entry hides one in its base.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The high word of a notice's code names its message (WM_NOTIFY or a
    // reflected one); commands come with the plain code.
    UINT message = 0;
    UINT code = static_cast<UINT>(nCode);
    // CN_UPDATE_COMMAND_UI has all bits set and must stay whole; split, it would look like message
    // 0xFFFF.
    if (code != CN_UPDATE_COMMAND_UI)
    {
        message = HIWORD(code);
        code = LOWORD(code);
    }
    if (message == 0)
    {
        message = WM_COMMAND;
    }
    const UINT id = LOWORD(nID);
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr)
    {
        const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(map->lpEntries, message, code, id);
        if (entry == nullptr)
        {
            continue;
        }
        // With handlerInfo the caller only asks who would handle the command: the target and
        // function are filled in and the handler is not run.
        if (handlerInfo != nullptr)
        {
            handlerInfo->pTarget = this;
            handlerInfo->pmf = entry->pfn;
            return TRUE;
        }
        AFX_MSGCALL call = {message, 0, 0, nID, code, extra};
        LRESULT ignored = 0;
        // The handler's own result is returned, so a FALSE from it ends the search here without
        // trying the base maps.
        return entry->pfn(this, call, ignored);
    }
    return FALSE;
}
