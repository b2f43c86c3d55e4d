// The list dialog of one object (template 50191, "Objects list"): a
// resizable list with a search field over objects of one element type,
// one of which is chosen with "Select". A derived dialog gives the cell
// texts, the order, the columns, the caption and how the list is filled;
// the default choice copies the selected row's object, which the row's
// datum points to.
//
// The plug-in's resource module is the class library's current one for the
// dialog's whole life. Modal, user-interface thread only; the column table
// outlives the dialog.
#pragma once

#include "common/pickers/DlgObjectsListIds.h"

#include "common/Vocabulary.h"
#include "kit/PickerSearch.h"
#include "kit/RowvaneControl.h"

#include "velcore/dialogs/ResizableDlg.h"
#include "velcore/helpers/ListHelpers.h"

#include <afx.h>
#include <rowvane.h>

#include <string>

template <class T>
class CDlgObjectsList : public CResizableDlg, public DlgObjectsListIds
{
public:
    CDlgObjectsList(CGlobalInfo* globalInfo, ListTextCallback text, ListCompareCallback compare,
                    const _COLUMN_PARAM* columns, int columnCount)
        : CResizableDlg(IDD, globalInfo), m_text(text), m_compare(compare), m_columns(columns),
          m_columnCount(columnCount)
    {
    }
    CDlgObjectsList(const CDlgObjectsList&) = delete;
    CDlgObjectsList& operator=(const CDlgObjectsList&) = delete;

    // The object the default choice copied; a default object otherwise.
    const T& GetChosen() const { return m_chosen; }

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override
    {
        SendDlgItemMessageA(IDC_SEARCH, EM_LIMITTEXT, korrin::pickers::SEARCH_TEXT_LIMIT, 0);
        SetWindowTextA(m_hWnd, Title().c_str());
        m_list = GetDlgItem(IDC_LIST);
        if (m_list == nullptr || !InitRowvane(m_globalInfo, m_list, m_text, m_columns, m_columnCount, m_compare, -1,
                                              reinterpret_cast<long>(this), &m_fonts))
        {
            // Without its list the dialog has nothing to offer: it does not
            // open.
            ::EndDialog(m_hWnd, IDCANCEL);
            return 0;
        }
        m_listReady = true;
        Fill();
        return CResizableDlg::OnInitDialog(wparam, lparam);
    }

    int OnCommand(unsigned id, HWND control, unsigned code) override
    {
        int result = 0;
        if (korrin::pickers::OnSearchCommand(m_hWnd, IDC_SEARCH, IDC_CLEAR, id, code,
                                             [this](const std::string& text) { Filter(text); }, result))
            return result;
        return CResizableDlg::OnCommand(id, control, code);
    }

    int OnTimer(int id, TIMERPROC proc) override
    {
        if (id == static_cast<int>(korrin::pickers::SEARCH_TIMER_ID))
            Filter(GetDlgItemTextA(IDC_SEARCH));
        return CResizableDlg::OnTimer(id, proc);
    }

    void EnableControls() override
    {
        EnableItem(IDOK, SelectedDatum() != ROWVANE_NO_DATA);
        CResizableDlg::EnableControls();
    }

    int OnOK() override
    {
        const LONG_PTR datum = SelectedDatum();
        m_chosen = datum != ROWVANE_NO_DATA ? *reinterpret_cast<const T*>(datum) : T();
        return CResizableDlg::OnOK();
    }

    void OnDestroy() override
    {
        KillTimer(m_hWnd, korrin::pickers::SEARCH_TIMER_ID);
        if (m_listReady)
        {
            DestroyRowvane(m_list);
            m_listReady = false;
        }
        CResizableDlg::OnDestroy();
    }

    void InitResizing() override
    {
        SetupLayout();
        CResizableDlg::InitResizing();
    }

    void OnListDblClick(int row, int) override
    {
        HWND select = GetDlgItem(IDOK);
        if (m_listReady && row >= 1 && row < GetNRows(m_list) && select != nullptr && IsWindowEnabled(select))
            SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(select));
    }
    void OnListSelChange(int, int) override { EnableControls(); }
    void OnListNeedRefill() override { Filter(GetDlgItemTextA(IDC_SEARCH)); }

    // ---- the list dialog's own operations, after the resizable base's ----
    virtual void SetupLayout()
    {
        AddAnchor(IDC_LIST, TOP_LEFT, BOTTOM_RIGHT);
        AddAnchor(IDC_SEARCH, TOP_LEFT, TOP_RIGHT);
        AddAnchor(IDC_CLEAR, TOP_RIGHT);
        AddAnchor(IDOK, BOTTOM_CENTER);
        AddAnchor(IDCANCEL, BOTTOM_CENTER);
        if (m_columnCount > 1)
            EnableSaveRestoreList(IDC_LIST, static_cast<unsigned>(m_columnCount - 1), LIST_TYPE_ROWVANE);
    }
    // Shows the list for the current search.
    virtual void Fill() { Filter(GetDlgItemTextA(IDC_SEARCH)); }
    virtual std::string Title() { return {}; }
    // Rebuilds the list for a search text; the base only empties it.
    virtual void Filter(const std::string&)
    {
        if (m_hWnd != nullptr)
            KillTimer(m_hWnd, korrin::pickers::SEARCH_TIMER_ID);
        if (m_listReady)
            DelLines(m_list, 1, -1);
    }

protected:
    // The datum of the selected row, the selection capped at the last row;
    // ROWVANE_NO_DATA without a row or for a row that carries none (the
    // title row's 0 included).
    LONG_PTR SelectedDatum() const
    {
        if (!m_listReady)
            return ROWVANE_NO_DATA;
        int row = GetSelection(m_list);
        const int last = GetNRows(m_list) - 1;
        if (row > last)
            row = last;
        if (row < 1)
            return ROWVANE_NO_DATA;
        const LONG_PTR datum = GetProperty(m_list, row, -1, ROWVANE_P_DATA);
        return datum == 0 ? ROWVANE_NO_DATA : datum;
    }

    // The plug-in's module is the current resource module while the dialog lives.
    korrin::wnd::ResourceHandleScope m_resources;
    T m_chosen{};
    ListTextCallback m_text;
    ListCompareCallback m_compare;
    const _COLUMN_PARAM* m_columns;
    int m_columnCount;
    HWND m_list = nullptr;
    bool m_listReady = false;
};
