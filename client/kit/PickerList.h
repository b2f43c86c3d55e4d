// The one list of a picker and its kept settings: the list set up with its
// columns or the picker closed when the list refuses, the list's filters,
// formatting and sort fields kept under the catalog's name and the
// picker's key, saved and the list destroyed when the picker goes.
//
// Base is the dialog class the picker stands on (CDlgSelect or one of its
// kind). Modal, user-interface thread only.
#pragma once

#include "kit/TableSettingsStore.h"

#include "velcore/helpers/ListHelpers.h"

#include <rowvane.h>

#include <string>
#include <utility>

namespace korrin::pickers
{
template <class Base>
class TPickerList : public Base
{
public:
    void OnDestroy() override
    {
        if (m_listReady)
        {
            TableSettingsStore::Save(m_settingsKind, m_catalogName, SettingsKey(), m_list);
            DestroyRowvane(m_list);
            m_listReady = false;
        }
        Base::OnDestroy();
    }

protected:
    // settingsKind: the kind the list's settings are kept under.
    TPickerList(unsigned long templateId, CGlobalInfo* globalInfo, int listId, int settingsKind)
        : Base(templateId, globalInfo), m_listId(listId), m_settingsKind(settingsKind)
    {
    }

    // The key the list's settings are kept under.
    virtual std::string SettingsKey() const = 0;

    // The list set up with the columns (checkColumn: the column of the
    // check boxes, -1 for none); false, with the picker ended as cancelled
    // (it has nothing to offer), when the list refuses.
    bool OpenPickerList(ListTextCallback text, const _COLUMN_PARAM* columns, int count, ListCompareCallback compare,
                        int checkColumn)
    {
        m_list = this->GetDlgItem(m_listId);
        if (m_list == nullptr || !InitRowvane(this->m_globalInfo, m_list, text, columns, count, compare, checkColumn,
                                              reinterpret_cast<long>(this), &this->m_fonts))
        {
            ::EndDialog(this->m_hWnd, IDCANCEL);
            return false;
        }
        m_listReady = true;
        return true;
    }

    // Once the records are there: the list's settings kept under the
    // catalog's name come back.
    void LoadListSettings(std::string catalogName)
    {
        m_catalogName = std::move(catalogName);
        TableSettingsStore::Load(m_settingsKind, m_catalogName, SettingsKey(), m_list);
    }

    HWND m_list = nullptr;
    bool m_listReady = false;

private:
    const int m_listId;
    const int m_settingsKind;
    std::string m_catalogName;
};
} // namespace korrin::pickers
