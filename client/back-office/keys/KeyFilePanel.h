// What the key panels that list the keys of a chosen key file (the product
// keys' and the Verba keys') share: the list, made as the dialog starts and
// closed as it goes, its rows and notices, the choice of the key file, and
// the insert and change tests over their records. Window thread only.
#pragma once

#include "common/keys/KeyPanelShared.h"

#include "velcore/helpers/ListHelpers.h"

#include <cstddef>
#include <string>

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
    // A notice of the list shows the selected entry or lists the entries
    // again; every notice goes on to the core.
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override
    {
        m_list.Dispatch(
            code, record, [this] { ShowSelection(); }, [this] { RefillList(); });
        return CDlgCatalog::OnRowvaneNotify(dialog, code, record);
    }
    bool IsInsertMode(const void* row) override
    {
        const auto* key = static_cast<const Record*>(row);
        return key != nullptr && IsNewKey(*key);
    }
    // False unless both records are given.
    bool IsChanged(const void* first, const void* second) override
    {
        const auto* a = static_cast<const Record*>(first);
        const auto* b = static_cast<const Record*>(second);
        return a != nullptr && b != nullptr && KeysDiffer(*a, *b);
    }

    // The key file chosen: false, the panel unchanged, when the panel does
    // not take it.
    virtual bool TakeKeyFile(const std::string& path) = 0;

protected:
    // Whether the record is the one a new key is added on.
    virtual bool IsNewKey(const Record& key) const = 0;
    // Whether saving the second record would change the first.
    virtual bool KeysDiffer(const Record& a, const Record& b) const = 0;
    // The selected entry into the fields.
    virtual void ShowSelection() = 0;
    // The panel's entries into the list anew.
    virtual void RefillList() = 0;

    // The file dialog over the key files of the filter and folder group;
    // the chosen file goes to TakeKeyFile.
    void ChooseKeyFile(unsigned filterText, PATH_BY_GROUPE group)
    {
        std::string chosen;
        if (korrin::keys::ChooseKeyFile(this->m_hWnd, filterText, group, chosen))
            TakeKeyFile(chosen);
    }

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
    korrin::keys::KeyList m_list;
};
