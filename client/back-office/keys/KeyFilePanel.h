// What the key panels that list the keys of a chosen key file (the product
// keys' and the Verba keys') share: the list, made as the dialog starts and
// closed as it goes, its rows, and the change test over two records.
// Window thread only.
#pragma once

#include "common/keys/KeyPanelShared.h"

#include "velcore/ListHelpers.h"

#include <cstddef>

template <class Record>
class TKeyFilePanel : public CDlgKeyPanel<Record>
{
public:
    using CDlgKeyPanel<Record>::CDlgKeyPanel;

    void OnDestroy() override
    {
        m_list.Close();
        CDlgCatalog::OnDestroy();
    }

protected:
    // The list control of the id with its columns (element 0 the header)
    // and its cell texts.
    template <std::size_t N>
    void OpenList(int id, ListTextCallback text, const _COLUMN_PARAM (&columns)[N])
    {
        m_list.Open(this->GetDlgItem(id),
                    [this, text, &columns](HWND list) {
                        return InitRowvane(list, text, columns, static_cast<int>(N), nullptr, -1, 0, &this->m_fonts,
                                           0) != 0;
                    });
    }
    // The list's rows anew: the record of each of rows, in their order.
    template <class Rows, class RecordOf>
    void ListRows(const Rows& rows, RecordOf recordOf)
    {
        m_list.Clear();
        for (const auto& row : rows)
            m_list.Add(recordOf(row));
        m_list.Refresh();
    }
    // Whether differ finds the two records apart; false unless both are
    // given.
    template <class Differ>
    static bool Changed(const void* first, const void* second, Differ differ)
    {
        const auto* a = static_cast<const Record*>(first);
        const auto* b = static_cast<const Record*>(second);
        return a != nullptr && b != nullptr && differ(*a, *b);
    }

    korrin::keys::KeyList m_list;
};
