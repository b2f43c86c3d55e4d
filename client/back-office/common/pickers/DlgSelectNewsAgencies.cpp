// The news-agency picker.
#include "common/pickers/DlgSelectNewsAgencies.h"

#include "common/pickers/CheckListCells.h"
#include "tables/CatalogRows.h"
#include "kit/PickerSearch.h"
#include "kit/RowvaneControl.h"
#include "kit/Services.h"

#include "velcore/helpers/ListHelpers.h"

#include <rowvane.h>

#include <array>

namespace
{
using namespace korrin::pickers;
using korrin::checklists::AGENCY_COLUMNS;
} // namespace

// Lists the shared news catalog's agencies with check boxes and turns the checked rows back into a
// set of codes. OnInitDialog copies the catalog into m_agencies, and each row carries a datum made
// from its entry's index, which the callbacks and CheckedCodes resolve back to the entry, so the
// vector must keep its order while rows are shown. The marks stay in the list control until OnOK
// copies them to the caller's set; m_original keeps the starting set for IsChanged.
CDlgSelectNewsAgencies::CDlgSelectNewsAgencies(CGlobalInfo* globalInfo, Codes* codes, bool readOnly)
    : TPickerList(IDD, globalInfo, IDC_LIST, SETTINGS_KIND), m_codes(codes), m_original(codes != nullptr ? *codes : Codes()), m_readOnly(readOnly)
{
}

CDlgSelectNewsAgencies::~CDlgSelectNewsAgencies() = default;

// Compares the caller's set, not the marks on screen: ticking rows makes no difference here until
// OnOK has written them. A null set counts as empty, as in the constructor.
bool CDlgSelectNewsAgencies::IsChanged() const
{
    const Codes now = m_codes != nullptr ? *m_codes : Codes();
    return now != m_original;
}

int CALLBACK CDlgSelectNewsAgencies::CellText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                              tagROWVANE_NUMBER*)
{
    const Agency* agency = OwnedEntry(context, &CDlgSelectNewsAgencies::m_agencies, datum);
    if (agency == nullptr)
        return 0;
    // The check box is the whole of the "Selected" cell.
    return korrin::checklists::AgencyCell(agency->news.m_code, agency->news.m_name, column, buffer, size);
}

int CALLBACK CDlgSelectNewsAgencies::CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int,
                                                 const _SORTFIELD*)
{
    // Codes that differ only in letter case, such as ab and AB, share one upperCode and give 0
    // here.
    return CompareEntries(context, &CDlgSelectNewsAgencies::m_agencies, first, second,
                          [](const Agency& a, const Agency& b) { return a.upperCode.compare(b.upperCode); });
}

int CDlgSelectNewsAgencies::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    if (!OpenPickerList(&CellText, AGENCY_COLUMNS.data(), static_cast<int>(AGENCY_COLUMNS.size()), &CompareRows,
                        korrin::checklists::AGENCY_CHECK_COLUMN))
        return 0;
    m_agencies.clear();
    std::string catalogName;
    if (auto* catalog = korrin::SharedCatalogOf<CCatalogMivoNews>(korrin::ServicesOf(m_globalInfo)))
    {
        catalogName = catalog->GetCatalogTitle();
        m_agencies.reserve(catalog->GetRecords().size());
        for (const auto& [code, news] : catalog->GetRecords())
            m_agencies.push_back({news, UpperText(news.m_code)});
    }
    LoadListSettings(catalogName);
    ListAgencies(m_original);
    if (m_readOnly)
    {
        EnableItem(IDC_LIST, FALSE);
        EnableItem(IDC_SELECT_ALL, FALSE);
        EnableItem(IDC_CLEAR, FALSE);
    }
    return TPickerList::OnInitDialog(wparam, lparam);
}

void CDlgSelectNewsAgencies::ListAgencies(const Codes& checked)
{
    // Row 0 stays. The agencies start at row 1, which is why the selection below needs more than
    // one row.
    DelLines(m_list, 1, -1);
    std::vector<LONG_PTR> keys;
    for (std::size_t i = 0; i < m_agencies.size(); ++i)
    {
        const LONG_PTR datum = DatumOf(i);
        InsLineWithData(m_list, datum);
        // A checked code that no agency has gets no key: with A and X checked and only A listed,
        // just A is marked, and CheckedCodes then returns A alone.
        if (checked.count(m_agencies[i].news.m_code) != 0)
            keys.push_back(datum);
    }
    if (GetNRows(m_list) > 1)
        SetSelection(m_list, korrin::wnd::DefaultIndexByCurrentRow(1, m_list), TRUE);
    SetCheckedKeys(m_list, keys.data(), static_cast<int>(keys.size()));
    SendMessageA(m_list, LIST_REFRESH, 0, 0);
    EnableControls();
}

CDlgSelectNewsAgencies::Codes CDlgSelectNewsAgencies::CheckedCodes() const
{
    Codes codes;
    for (LONG_PTR key : korrin::checklists::CheckedKeys(m_list))
        if (const Agency* agency = EntryOf(m_agencies, key))
            codes.insert(agency->news.m_code);
    return codes;
}

int CDlgSelectNewsAgencies::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == BN_CLICKED && (id == IDC_SELECT_ALL || id == IDC_CLEAR) && m_listReady && !m_readOnly)
    {
        std::vector<LONG_PTR> keys;
        // Clear skips this loop and hands the list an empty key array with a count of 0.
        if (id == IDC_SELECT_ALL)
            for (std::size_t i = 0; i < m_agencies.size(); ++i)
                keys.push_back(DatumOf(i));
        SetCheckedKeys(m_list, keys.data(), static_cast<int>(keys.size()));
        SendMessageA(m_list, LIST_REFRESH, 0, 0);
        EnableControls();
        return 1;
    }
    return TPickerList::OnCommand(id, control, code);
}

void CDlgSelectNewsAgencies::EnableControls()
{
    // Before the list is ready both counts are 0, which disables both buttons. In an editable
    // picker with 5 agencies, 2 checked enables both, 5 checked disables Select all and 0 checked
    // disables Clear.
    const int checked = m_listReady ? GetCheckedCount(m_list) : 0;
    const int listed = m_listReady ? static_cast<int>(m_agencies.size()) : 0;
    EnableItem(IDC_SELECT_ALL, !m_readOnly && checked < listed);
    EnableItem(IDC_CLEAR, !m_readOnly && checked > 0);
    EnableItem(IDOK, !m_readOnly);
    TPickerList::EnableControls();
}

// CheckedCodes must finish before ListAgencies deletes the rows; it returns codes, not keys, so
// the marks can be matched to agencies again.
void CDlgSelectNewsAgencies::OnListNeedRefill()
{
    // The marks a person set so far survive the new rows.
    if (m_listReady)
        ListAgencies(CheckedCodes());
}

int CDlgSelectNewsAgencies::OnOK()
{
    // A read-only picker never writes the caller's set, even when Enter
    // reaches OK past its disabled button.
    if (m_readOnly)
        return 1;
    // Without a ready list there are no marks to read, so the caller's set is left as it was.
    if (m_codes != nullptr && m_listReady)
        *m_codes = CheckedCodes();
    return TPickerList::OnOK();
}
