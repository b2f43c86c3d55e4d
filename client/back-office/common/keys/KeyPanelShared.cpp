#include "common/keys/KeyPanelShared.h"

#include "common/ChooseFile.h"
#include "common/Vocabulary.h"

#include "velcore/helpers/Helpers.h"

#include <algorithm>

namespace korrin::keys
{
void KeyList::Close()
{
    if (m_ready)
        DestroyRowvane(m_list);
    m_ready = false;
}

void KeyList::Clear()
{
    if (m_ready)
        DelLines(m_list, GetNFixedRows(m_list), -1);
}

void KeyList::Add(const void* datum)
{
    if (m_ready)
        InsLineWithData(m_list, reinterpret_cast<LONG_PTR>(datum));
}

void KeyList::Refresh()
{
    if (m_ready)
        SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
}

void KeyList::Select(int index)
{
    if (m_ready)
        SetSelection(m_list, GetNFixedRows(m_list) + index, TRUE);
}

bool KeyList::HasSelection() const
{
    return m_ready && GetSelection(m_list) >= GetNFixedRows(m_list);
}

const void* KeyList::Selected() const
{
    if (!HasSelection())
        return nullptr;
    const LONG_PTR datum = GetUserDataByCurrentRow(m_list, GetSelection(m_list));
    return datum == ROWVANE_NO_DATA || datum == 0 ? nullptr : reinterpret_cast<const void*>(datum);
}

bool ChooseKeyFile(HWND owner, unsigned filterText, PATH_BY_GROUPE group, std::string& chosen)
{
    return ChooseRememberedFile(owner, korrin::Text(filterText), group, std::string(), MAX_PATH, 0, chosen);
}
} // namespace korrin::keys
