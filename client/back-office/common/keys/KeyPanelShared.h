// What the key catalogs' edit panels share: the panel base over one record
// type, the list of keys a panel shows (its rows point at records the panel
// keeps put while they are listed), and the choice of a key file in the
// folder last used for its kind. Window thread only.
#pragma once

#include "kit/DlgEditBase.h"

#include "velcore/catalog/DlgCatalog.h"
#include "velcore/export/ExportToFile.h"
#include "velcore/plugin/GlobalInfo.h"

#include <rowvane.h>
#include <windows.h>

#include <string>

namespace korrin::keys
{
inline constexpr unsigned TEXT_CHOOSE_FILE = 50144; // "Choose file"

// The list control of a key panel; every call is a no-op while the list is
// not made (a template without it, or its set-up failed).
class KeyList
{
public:
    // The list taken when init(list) sets it up.
    template <class Init>
    void Open(HWND list, Init init)
    {
        m_list = list;
        m_ready = list != nullptr && init(list);
    }
    void Close();
    bool Ready() const { return m_ready; }
    // Every row below the fixed ones gone.
    void Clear();
    void Add(const void* datum);
    void Refresh();
    // The index-th row below the fixed ones selected, quietly.
    void Select(int index);
    // A row below the fixed ones is selected.
    bool HasSelection() const;
    const void* Selected() const;
    template <class T>
    const T* SelectedAs() const
    {
        return static_cast<const T*>(Selected());
    }
    // A list notice for this list: the selection shown anew, or the rows
    // asked for again.
    template <class Show, class Refill>
    void Dispatch(unsigned code, LPARAM record, Show show, Refill refill) const;

private:
    HWND m_list = nullptr;
    bool m_ready = false;
};

// The file dialog over a key file, opened in the folder last used for the
// group and with the filter text's "|"-separated pairs. False on Cancel;
// otherwise the chosen path, its folder remembered for the group.
bool ChooseKeyFile(HWND owner, unsigned filterText, PATH_BY_GROUPE group, std::string& chosen);
} // namespace korrin::keys

// The edit panel of a key catalog over its record type.
template <class Record>
class CDlgKeyPanel : public CDlgCatalog
{
public:
    CDlgKeyPanel(CCatalog* catalog, IRequestInfo* request, unsigned long templateId, CGlobalInfo* globalInfo)
        : CDlgCatalog(catalog, request, templateId, globalInfo)
    {
    }

    bool SetInfo(const void* row, bool ask) override
    {
        return SwitchEditedRecord<Record>(*this, static_cast<const Record*>(row), ask, false);
    }

protected:
    const Record* Current() const { return static_cast<const Record*>(CurrentRow()); }
    bool IsConnected() const { return m_globalInfo != nullptr && m_globalInfo->Connected(); }
};

template <class Show, class Refill>
void korrin::keys::KeyList::Dispatch(unsigned code, LPARAM record, Show show, Refill refill) const
{
    if (!m_ready || RowvaneNotifyList(reinterpret_cast<const ROWVANE_NOTIFY*>(record)) != m_list)
        return;
    if (code == ROWVANE_N_SELCHANGE)
        show();
    else if (code == ROWVANE_N_REFILL)
        refill();
}
