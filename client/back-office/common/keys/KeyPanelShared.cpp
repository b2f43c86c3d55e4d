#include "common/keys/KeyPanelShared.h"

#include "common/Vocabulary.h"

#include "velcore/Helpers.h"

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
    std::string filter = korrin::Text(filterText);
    std::replace(filter.begin(), filter.end(), '|', '\0');
    std::string folder;
    CCommonPathes::GetStringByType(group, folder);
    char path[MAX_PATH] = {};
    int filterIndex = 0;
    if (!BrowseFile(owner, korrin::Text(TEXT_CHOOSE_FILE).c_str(), filter.c_str(), folder.c_str(), path, sizeof path,
                    &filterIndex, false))
        return false;
    chosen = path;
    const std::size_t slash = chosen.find_last_of("\\/");
    if (slash != std::string::npos)
        CCommonPathes::SetStringByType(group, chosen.substr(0, slash));
    return true;
}
} // namespace korrin::keys
