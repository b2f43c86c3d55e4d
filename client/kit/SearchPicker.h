// The one engine of the pickers that offer a catalog's records in a list
// with a search field and give back one record: the list set up or the
// picker closed, the list's settings kept with the catalog's name, the
// typing pause and "Clear" of the search field, the list rebuilt for the
// search with the remembered record selected again, OK enabled only with a
// row selected, a double click on a row choosing it, and the list's
// settings saved when the picker goes. A picker says how many records it
// holds, which it offers, whether one holds the search text and which one
// is remembered; what OK gives back stays its own.
//
// Base is the dialog class the picker stands on (CDlgSelect or one of its
// kind). Modal, user-interface thread only.
#pragma once

#include "kit/PickerList.h"
#include "kit/PickerSearch.h"

#include "velcore/catalog/WndTable.h"
#include "velcore/helpers/ListHelpers.h"

#include <rowvane.h>

#include <cstddef>
#include <string>
#include <utility>

namespace korrin::pickers
{
template <class Base>
class TSearchPicker : public TPickerList<Base>
{
    using List = TPickerList<Base>;

public:
    // Rebuilds the list for the search text; what the search timer runs.
    void Filter(std::string text)
    {
        KillTimer(this->m_hWnd, SEARCH_TIMER_ID);
        if (!this->m_listReady)
            return;
        const std::string search = UpperText(std::move(text));
        DelLines(this->m_list, 1, -1);
        LONG_PTR remembered = 0;
        const std::size_t count = RecordCount();
        for (std::size_t i = 0; i < count; ++i)
        {
            if (!Offered(i))
                continue;
            if (!search.empty() && !Holds(i, search))
                continue;
            const LONG_PTR datum = DatumOf(i);
            InsLineWithData(this->m_list, datum);
            if (IsRemembered(i))
                remembered = datum;
        }
        SelectAfterRefill(this->m_list, remembered);
        this->EnableControls();
    }

    int OnCommand(unsigned id, HWND control, unsigned code) override
    {
        int result = 0;
        if (OnSearchCommand(this->m_hWnd, m_searchId, m_clearId, id, code,
                            [this](const std::string& text) { Filter(text); }, result))
            return result;
        return List::OnCommand(id, control, code);
    }

    int OnTimer(int id, TIMERPROC proc) override
    {
        if (id == static_cast<int>(SEARCH_TIMER_ID))
            Filter(this->GetDlgItemTextA(m_searchId));
        return List::OnTimer(id, proc);
    }

    void EnableControls() override
    {
        this->EnableItem(IDOK, this->m_listReady && GetSelection(this->m_list) > 0);
        List::EnableControls();
    }

    void OnListDblClick(int row, int) override
    {
        if (!this->m_listReady || row < 1 || row >= GetNRows(this->m_list))
            return;
        SetSelection(this->m_list, row, TRUE);
        this->OnOK();
    }

    void OnListNeedRefill() override { Filter(this->GetDlgItemTextA(m_searchId)); }

    void OnDestroy() override
    {
        KillTimer(this->m_hWnd, SEARCH_TIMER_ID);
        List::OnDestroy();
    }

protected:
    struct Controls
    {
        int search;
        int clear;
        int list;
        // The kind the list's settings are kept under.
        int settingsKind;
    };

    TSearchPicker(unsigned long templateId, CGlobalInfo* globalInfo, const Controls& controls)
        : List(templateId, globalInfo, controls.list, controls.settingsKind), m_searchId(controls.search),
          m_clearId(controls.clear)
    {
    }

    // The number of records, whether record i is offered at all, whether
    // one of its shown texts holds the upper-cased search text, and whether
    // it is the record to select again.
    virtual std::size_t RecordCount() const = 0;
    virtual bool Offered(std::size_t) const { return true; }
    virtual bool Holds(std::size_t index, const std::string& upperSearch) const = 0;
    virtual bool IsRemembered(std::size_t index) const = 0;

    // The search field limited and the list set up with the columns; false
    // (the picker has nothing to offer and closes) when the list refuses.
    bool OpenList(ListTextCallback text, const _COLUMN_PARAM* columns, int count, ListCompareCallback compare)
    {
        this->SendDlgItemMessageA(m_searchId, EM_LIMITTEXT, SEARCH_TEXT_LIMIT, 0);
        return this->OpenPickerList(text, columns, count, compare, -1);
    }

    // Once the records are there: the list's settings kept under the
    // catalog's name come back and every offered record is listed.
    void ListRecords(std::string catalogName)
    {
        this->LoadListSettings(std::move(catalogName));
        Filter({});
    }

    // The datum of the selected row; 0 when there is none.
    LONG_PTR ChosenDatum() const
    {
        return this->m_listReady ? reinterpret_cast<LONG_PTR>(GetSelectedObject(this->m_list)) : 0;
    }

private:
    const int m_searchId;
    const int m_clearId;
};
} // namespace korrin::pickers
